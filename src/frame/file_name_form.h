#pragma once
// The modal file-prefix dialog `FrmFileName`: the only way out is an accepted prefix.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct RunState;
class Ui;

class FrmFileName : public QDialog {
    Q_OBJECT
public:
    // Shows FilePrefix and places itself 4000 twips right of and below the main window's corner.
    FrmFileName(RunState& rs, Ui& ui, QWidget* mainWindow);

public slots:
    void CmdFileName_Click();
    // The close box (and Esc): the same checks and reset as "OK"; a refused text keeps it open.
    void reject() override;

private:
    void tryAccept(bool viaOk);

    RunState& rs_;
    Ui& ui_;
    QLabel* LblFileName;
    QLineEdit* TxtFileName;
    QPushButton* CmdFileName;
};

// Shows the dialog modally over the main window; returns once a prefix is in FilePrefix.
void runFileNameDialog(RunState& rs, Ui& ui, QWidget* mainWindow);
