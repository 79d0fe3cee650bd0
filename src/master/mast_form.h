#pragma once
// The client record form `Mast`: the eight boxes of one client of the browser's record set,
// "&Update" (add or save in the browser's RecordMode) and the four moves.
#include "master/mast_record.h"

#include <QPointer>
#include <QWidget>

class AppError;
class CommandHost;
class FrmVideo;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class MastForm : public QWidget {
    Q_OBJECT
public:
    MastForm(CommandHost& host, FrmVideo& browser, QWidget* parent = nullptr);

    QLineEdit* TxtCode;
    QLineEdit* TxtName;
    QLineEdit* TxtEmail;
    QLineEdit* TxtGroup;
    QLineEdit* TxtPwd;
    QLineEdit* TxtPrintfile;
    QLineEdit* TxtSub;
    QPlainTextEdit* TxtMsg;
    QPushButton* Command1;  // &Update
    QPushButton* Command2;  // E&xit
    QPushButton* Command6;  // &First
    QPushButton* Command7;  // &Next
    QPushButton* Command8;  // &Prev.
    QPushButton* Command9;  // &Last

    MastFields fields() const;
    void setFields(const MastFields& f);

    void IniFlds();
    void ClFlds();

    // Runs each time the form becomes the active window.
    void activated();

public slots:
    void Command1_Click();
    void Command2_Click();
    void moveRow(MastMove m);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showError(const AppError& e);

    CommandHost& host_;
    QPointer<FrmVideo> browser_;
    bool placed_ = false;
};

// Shows the record form over the browser's record set (opening it in the current RecordMode
// when it is not open) and brings it to the front.
MastForm* showMast(CommandHost& host, FrmVideo& browser);
// Closes the record form when it is open.
void closeMast(CommandHost& host);
