#pragma once
// The attachment selector window FILE: drive, folder and file lists, the name pattern and the
// file-type choice, the selection, the default subject and message, and the buttons that turn
// the selection into the send list and send it.
#include <QWidget>

#include "mail/browse_controls.h"
#include "mail/send_list.h"
#include "mail/upload.h"

class CommandHost;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct RunState;
class Ui;

// Reads disclaim.txt of the program folder into rs.DisclaimerLines, line 1 into slot 0, and
// counts the lines in rs.DisclaimerCount; without the file every slot is empty and the count 0.
// A 102nd line raises 9 after the 101 slots are filled.
void readDisclaimer(RunState& rs);

class FileForm : public QWidget, public browse::ControlSet {
    Q_OBJECT
public:
    // Creating the window runs its load steps.
    FileForm(CommandHost& host, selector::SelectorCommands commands, QWidget* parent = nullptr);

    // Select, also run by the split-and-send commands; false when it ended on an error.
    bool CMDOK_Click();
    void CmdSendPrn_Click();
    void CmdSendZip_Click();
    void CmdUpload_Click();
    void CmdCopy_Click();
    void CmdNo_Click();
    void CmdDigital_Click();

    // The window's lists and labels as Select sees them, and back.
    selector::SelectorState state() const;
    void setState(const selector::SelectorState& s);

    // Controls, named as the window names them (the browsing ones come with ControlSet).
    QLabel* lblSubject = nullptr;
    QLineEdit* TxtSubject = nullptr;
    QLabel* lblMessage = nullptr;
    QPlainTextEdit* TxtMessage = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdSendPrn = nullptr;
    QPushButton* CmdSendZip = nullptr;
    QPushButton* CmdDigital = nullptr;
    QPushButton* CmdUpload = nullptr;
    QPushButton* CmdCancel = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CboExch = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CboFileType = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TxtFileDate = nullptr;
    QPushButton* CmdCopy = nullptr;
    QPushButton* CmdNo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void load();
    void unload();
    // The upload frame's lists and boxes from and to the widgets.
    upload::UploadFrame uploadFrame() const;
    void setUploadFrame(const upload::UploadFrame& f);

    CommandHost& host_;
    RunState& rs_;
    Ui& ui_;
    selector::SelectorCommands commands_;
    browse::Controls* browse_ = nullptr;
    bool placed_ = false;
};

// The attachment selector FILE: shown, and created with its load steps (and its sender and
// archiver pass behind "Send &File" and "Send &Zip") at first use.
FileForm* openFileForm(CommandHost& host);
