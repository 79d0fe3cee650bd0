#pragma once
// The many-files form FrmMany, "Send Many File 2 One": files picked in the browsing lists go
// to one recipient, typed or chosen from the clients with an address, each file a message of
// its own or all joined into one, plain or archived with a typed password.
#include <QWidget>

#include "mail/browse_controls.h"
#include "mail/many_send.h"

class CommandHost;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct RunState;
class Ui;

class FrmMany : public QWidget, public browse::ControlSet {
    Q_OBJECT
public:
    // Creating the window runs its load steps.
    FrmMany(CommandHost& host, many::ManyCommands commands, QWidget* parent = nullptr);

    void CMDOK_Click();
    void CmdSendPrn_Click();
    void CmdSendZip_Click();

    many::ManyState state() const;
    void setState(const many::ManyState& s);

    // Controls, named as the window names them (the browsing ones come with ControlSet).
    QLabel* LblEmailAdd = nullptr;
    QComboBox* CboEmailAdd = nullptr;
    QLabel* lblSubject = nullptr;
    QLineEdit* TxtSubject = nullptr;
    QLabel* lblMessage = nullptr;
    QPlainTextEdit* TxtMessage = nullptr;
    QRadioButton* OptSingle = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdSendPrn = nullptr;
    QPushButton* CmdSendZip = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLabel* LblPassword = nullptr;
    QLineEdit* TxtPassword = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void load();
    // The addresses the combo stands for: a listed client's e-mail field, or the typed text.
    QString recipient() const;
    // The address check; false after its message, with the focus back in the combo.
    bool checkAddress();
    void unload();

    CommandHost& host_;
    RunState& rs_;
    Ui& ui_;
    many::ManyCommands commands_;
    browse::Controls* browse_ = nullptr;
    bool placed_ = false;
};

// The many-files form FrmMany: shown, and created with its load steps (and the sender and
// archiver pass behind its send buttons) at first use.
FrmMany* openFrmMany(CommandHost& host);
