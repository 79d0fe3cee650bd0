#pragma once
// The modal file-prefix dialog `FrmFileName`: left by an accepted prefix, or by Escape, which
// cancels the command.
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
    // The close box: the same checks and reset as "OK"; a refused text keeps it open.
    void reject() override;

    // Whether Escape left the dialog: the command ends without a run.
    bool cancelled() const { return cancelled_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tryAccept(bool viaOk);

    RunState& rs_;
    Ui& ui_;
    QLabel* LblFileName;
    QLineEdit* TxtFileName;
    QPushButton* CmdFileName;
    bool cancelled_ = false;
};

// Shows the dialog modally over the main window; returns once a prefix is in FilePrefix.
// Escape raises the cancel error (32755), as a cancelled open dialog does.
void runFileNameDialog(RunState& rs, Ui& ui, QWidget* mainWindow);
