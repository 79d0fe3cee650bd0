#pragma once
// The send list (table DRAVO of CLI32.MDB) and the attachment selector's buttons that build
// and send it: Select, Send File and Send Zip. They work on the selector's lists and labels as
// plain data, so that the window and tests share one implementation.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

struct RunState;
class Ui;

namespace selector {

// What Select and the send buttons read and write on the window FILE.
struct SelectorState {
    QStringList lstselect;   // the selection: bare file names, in the order they were added
    QString LblDir;          // the selector's current folder
    QString TxtSubject;      // "Enter Default Subject for All"
    QString TxtMessage;      // "Enter Default Message for All"
    QStringList LstAttach;   // the names Select put on the send list, kept sorted
    QString LblAttachCount;  // "3 Files Selected"
    bool CmdOK = true;
    bool CmdSendPrn = false;
    bool CmdSendZip = false;
    bool CmdDigital = false;
    bool CmdUpload = false;
    // Which buttons have a command behind them: Select leaves a button without one disabled,
    // and keeps "&Select" enabled while no enabled button would enable it again.
    bool canSend = false;
    bool canDigital = false;
    bool canUpload = false;
};

// The sender and the archiver pass behind "Send &File" and "Send &Zip".
struct SelectorCommands {
    std::function<void(RunState&, Ui&)> SendMail;
    std::function<void(RunState&, Ui&)> zipfile;
    bool ready() const { return SendMail && zipfile; }
};

// The client code cut out of a file name as the selection lists it: the text after the first
// underscore (up to the next one, or up to the last four characters), or, without underscore,
// the name less its first two and last four characters. Empty when the rule gives a negative
// length: such a name is left out of the send list.
QString ClientCodeFromFileName(RunState& rs, const QString& name);

// The shared files of a split run, which Select never mails: the local file (code LOCAL) and
// the files of the print groups that the client master names.
class SharedFiles {
public:
    explicit SharedFiles(RunState& rs) : rs_(rs) {}
    bool contains(const QString& name, const QString& code);

private:
    RunState& rs_;
    bool loaded_ = false;
    QSet<QString> groups_;  // upper case
};

// Empties the send list and adds one row per selected file whose client is in the master;
// lists those files in LstAttach and sets the count label and the buttons.
// False when it ended on an error (the split-and-send commands then send nothing).
bool CMDOK_Click(RunState& rs, Ui& ui, SelectorState& s);

// Looks rs.ClientCode up and on a match adds the send-list row of the entry at SelIndex.
void SeekX(RunState& rs, SelectorState& s, int SelIndex, SharedFiles& shared);

// Fills the send-list row that SeekX has begun for the file name.
void SaveFields(RunState& rs, const SelectorState& s, const QString& name);

// "Send &File" and "Send &Zip": send the list as the last Select left it.
void CmdSendPrn_Click(RunState& rs, Ui& ui, SelectorState& s, const SelectorCommands& commands);
void CmdSendZip_Click(RunState& rs, Ui& ui, SelectorState& s, const SelectorCommands& commands);

// The mail subject and text of a client without his own.
QString defaultMailSubject(const RunState& rs);
QString defaultMailText(const RunState& rs);
// The default text without the lines of disclaim.txt: "Please Find Attached ... From : firm".
QString plainMailText(const RunState& rs);

// Adds a name to a list kept sorted as the platform's sorted list boxes sort: without regard
// to letter case, a new name after those that compare equal.
void insertSorted(QStringList& list, const QString& name);

// A line of a text file of the program folder: UTF-8 when it reads as such, otherwise one
// byte one character.
QString decodeTextLine(const QByteArray& line);

}  // namespace selector
