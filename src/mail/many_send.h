#pragma once
// The many-files form FrmMany: many files to one recipient, each file a message of its own or,
// "Consolidated", all of them joined into prnfile.prn and attached once. The form's Select and
// send buttons work on its lists and boxes as plain data, so that the window and tests share
// one implementation.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct RunState;
class Ui;

namespace many {

// What Select and the send buttons read and write on FrmMany.
struct ManyState {
    QStringList lstselect;  // bare file names, in the order they were added
    QString LblDir;         // the current folder
    QString recipient;      // the addresses: a chosen client's e-mail field, or the typed text
    QString TxtSubject;
    QString TxtMessage;
    bool OptSingle = false;  // "Consolidated"
    QStringList LstAttach;
    QString LblAttachCount;
    bool CmdOK = true;
    bool CmdSendPrn = false;
    bool CmdSendZip = false;
};

// The sender and the archiver pass behind "Send &Prn" and "Send &Zip"; zipfile receives the
// password typed in the form.
struct ManyCommands {
    std::function<void(RunState&, Ui&)> SendMail;
    std::function<void(RunState&, Ui&, const QString&)> zipfile;
};

// The item of a client in the address list: name, "-->", the e-mail field as stored.
QString addressItem(const QString& name, const QString& email);
// The addresses of a typed text: what follows its first ">", or the whole text.
QString recipientText(const QString& comboText);
// The address check: an at sign and a dot somewhere, and no line break or other control
// character (the text becomes a mail header).
bool acceptableAddress(const QString& text);

// Select: checks the recipient, empties the send list and adds the form's rows; consolidated,
// it first joins the selected files into LblDir\prnfile.prn. False when the recipient was
// refused ("Please Enter Correct Email Address:"), so the form puts the focus back on it.
bool CMDOK_Click(RunState& rs, Ui& ui, ManyState& s);

// Joins the files (bare names in dosFolder) into prnfile.prn there: one empty line, then each
// file's lines with an empty line after every 200 lines of it and after its last. The new file
// replaces the old one only once it is complete. A file holding a NUL byte is no text and ends
// the join with BinaryFile; read errors are the path layer's.
constexpr int BinaryFile = 32301;
void consolidate(RunState& rs, const QString& dosFolder, const QStringList& names);

// "Send &Prn" and "Send &Zip": send the list as the last Select left it; Send Zip packs each
// file first, with the typed password (blanks: none).
void CmdSendPrn_Click(RunState& rs, Ui& ui, ManyState& s, const ManyCommands& commands);
void CmdSendZip_Click(RunState& rs, Ui& ui, ManyState& s, const ManyCommands& commands,
                      const QString& password);

}  // namespace many
