#pragma once
// The common-message form `FrmCommonMsg`: subject, text, the recipients (all clients, one
// group or the flagged clients) and one optional attachment.
#include <QWidget>

class CommandHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class FrmCommonMsg : public QWidget {
    Q_OBJECT
public:
    // The form's load: the group list from the client master. AppError when it cannot be read.
    explicit FrmCommonMsg(CommandHost& host, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* TxtCommonSubject;
    QLabel* Label2;
    QPlainTextEdit* TxtCommonMessage;
    QRadioButton* OptSel;
    QRadioButton* OptGrp;
    QLabel* LblGrp;
    QComboBox* CboGroup;
    QLabel* Label4;
    QToolButton* CmdAttach;
    QLabel* LblAttach;
    QPushButton* CmdEdit;  // Cancel
    QPushButton* CmdExit;  // Send Message

public slots:
    void CmdAttach_Click();
    void CmdExit_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showGroup(bool shown);

    CommandHost& host_;
    bool placed_ = false;
};

// "Send Common Message": opens the form, or brings the open one to the front.
void MnuSendfileCommonMessage(CommandHost& host);
