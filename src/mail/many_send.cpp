/*
 * Holds the many-files logic apart from the widgets, working on a ManyState copy and the shared
 * RunState. Select empties the DRAVO send table and adds either one row per eligible file or, when
 * consolidated, one row for prnfile.prn joined from the text files; it then reopens the table and
 * sets the list, the count and the buttons. The send buttons need a selection, set the send mode
 * and zip flag, archive with the password when zipping, and call the sender. Errors end in message
 * boxes and are never thrown to the form.
 */
#include "mail/many_send.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/send_list.h"
#include "master/master_table.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"

namespace many {

namespace {

const QString kWarning = QStringLiteral("Vantrell Warning");
const QString kCrLf = QStringLiteral("\r\n");
// Lines of one file between two write-outs of the consolidated file.
constexpr int kChunkLines = 200;

// Example: "C:\DATA" becomes "C:\DATA\"; "C:\" stays as it is.
QString withBackslash(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// Uses the mail fields of rs, which Select sets before adding any row; each call appends and saves
// one row.
void addRow(RunState& rs, const QString& attachment) {
    dao::Recordset& row = *rs.SendListRs;
    row.addNew();
    // The form's rows belong to no client.
    row.setValue(QStringLiteral("MSACCODE"), QString::fromLatin1(master::NoClientCode));
    row.setValue(QStringLiteral("msemail"), rs.MailTo);
    row.setValue(QStringLiteral("MSATTACHMENT"), attachment);
    row.setValue(QStringLiteral("MSSUBJECT"), rs.MailSubject);
    row.setValue(QStringLiteral("MSMESSAGE"), rs.MailText);
    row.update();
}

}  // namespace

QString addressItem(const QString& name, const QString& email) {
    return name + QStringLiteral("-->") + email;
}

QString recipientText(const QString& comboText) {
    const qsizetype at = comboText.indexOf(u'>');
    return at < 0 ? comboText : comboText.mid(at + 1);
}

bool acceptableAddress(const QString& text) {
    if (!text.contains(u'@') || !text.contains(u'.'))
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

void consolidate(RunState& rs, const QString& dosFolder, const QStringList& names) {
    dos::DosFs& fs = rs.FileSys();
    const QString folder = withBackslash(dosFolder);
    // The writer gets the temporary path that replaceWhole supplies for prnfile.prn in the shown
    // folder.
    dos::replaceWhole(fs.toNativeForCreate(folder + QStringLiteral("prnfile.prn")), dos::Whole::File,
                      [&](const QString& temp) {
                          seq::SeqWriter out(temp, seq::SeqWriter::Mode::Output);
                          out.print("");
                          QByteArray line;
                          for (const QString& name : names) {
                              seq::SeqReader in(fs.toNativeExisting(folder + name));
                              int count = 0;
                              while (in.readLine(line)) {
                                  // A NUL byte marks a binary file; the file name goes with the
                                  // error so Select can name it in its warning.
                                  if (line.contains('\0'))
                                      throw AppError(BinaryFile, name);
                                  out.print(line);
                                  if (++count == kChunkLines) {
                                      out.print("");
                                      count = 0;
                                  }
                              }
                              out.print("");
                          }
                          out.close();
                      });
}

// Returns false only for a rejected address; every other end, errors included, returns true.
bool CMDOK_Click(RunState& rs, Ui& ui, ManyState& s) {
    try {
        QStringList eligible;
        // Names shorter than 6 characters are never attached.
        for (const QString& name : s.lstselect)
            if (name.size() >= 6)
                eligible << name;
        // The address is checked only when something would be attached.
        if (!eligible.isEmpty() && !acceptableAddress(s.recipient)) {
            ui.msgBox(QStringLiteral("Please Enter Correct Email Address:"));
            return false;
        }
        if (!rs.SendListDb || !rs.SendListRs)
            throw AppError(err::ObjectNotSet);
        // Every Select empties the table and the list first, so the send list holds this Select's
        // rows only.
        rs.SqlText = QStringLiteral("DELETE * FROM DRAVO");
        rs.SendListDb->execute(rs.SqlText);
        s.LstAttach.clear();
        if (!eligible.isEmpty()) {
            rs.MailTo = s.recipient;
            // An empty subject or message falls back to the defaults the selector supplies.
            rs.MailSubject = s.TxtSubject.isEmpty() ? selector::defaultMailSubject(rs) : s.TxtSubject;
            rs.MailText = s.TxtMessage.isEmpty() ? selector::plainMailText(rs) : s.TxtMessage;
            const QString folder = withBackslash(s.LblDir);
            if (s.OptSingle) {
                consolidate(rs, s.LblDir, eligible);
                addRow(rs, folder + QStringLiteral("PRNFILE.PRN"));
                s.LstAttach << QStringLiteral("prnfile.prn");
            } else {
                for (const QString& name : eligible) {
                    addRow(rs, folder + name);
                    selector::insertSorted(s.LstAttach, name);
                }
            }
            // Reopened after the rows are added, and again on any error, so SendListRs is a fresh
            // table in both cases.
            rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
            s.LblAttachCount = QString::number(s.LstAttach.size()) + QStringLiteral(" Files Selected");
            s.CmdSendPrn = s.CmdSendZip = true;
            s.CmdOK = false;
        }
        // Also warns when the selection held only names too short to attach.
        if (s.LstAttach.isEmpty())
            ui.msgBox(QStringLiteral("Please Select the filename first ") + kCrLf +
                          QStringLiteral("and then click Select"),
                      MsgButtons::Ok, kWarning);
    } catch (const AppError& e) {
        if (rs.SendListDb)
            rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        // A binary file met while consolidating gets its own warning; other errors get the general
        // box.
        if (e.number == BinaryFile)
            ui.msgBox(QStringLiteral("The file ") + e.description +
                          QStringLiteral(" is not a text file.") + kCrLf +
                          QStringLiteral("Only text files can be Consolidated"),
                      MsgButtons::Ok, kWarning);
        else
            ui.msgBox(errorBoxText(e, 3));
    }
    return true;
}

namespace {

void sendClick(RunState& rs, Ui& ui, ManyState& s, const ManyCommands& commands,
               const QString* password) {
    try {
        // The buttons reset before anything else, so after any send, even a failed one, Select
        // must run again.
        s.CmdSendPrn = s.CmdSendZip = false;
        s.CmdOK = true;
        // Tests the browser's selection, not the attachment list.
        if (s.lstselect.isEmpty()) {
            ui.msgBox(QStringLiteral("Please Select the filename first ") + kCrLf +
                          (password ? QStringLiteral("and then click Send Zip")
                                    : QStringLiteral("and then click Send Prn")),
                      MsgButtons::Ok, kWarning);
            return;
        }
        rs.SendMode = QStringLiteral("A");
        // The zip flag is -1 for a zip send and 0 for a plain one, and the archive is made before
        // the sender runs.
        rs.ZipFlag = password ? -1 : 0;
        if (password)
            commands.zipfile(rs, ui, *password);
        commands.SendMail(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 3));
    }
}

}  // namespace

// A plain send: no password, so no archive.
void CmdSendPrn_Click(RunState& rs, Ui& ui, ManyState& s, const ManyCommands& commands) {
    sendClick(rs, ui, s, commands, nullptr);
}

void CmdSendZip_Click(RunState& rs, Ui& ui, ManyState& s, const ManyCommands& commands,
                      const QString& password) {
    // The address of the password is what marks this send as a zip send.
    sendClick(rs, ui, s, commands, &password);
}

}  // namespace many
