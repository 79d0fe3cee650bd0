/*
 * Builds the send list in table DRAVO and sends it. CMDOK_Click empties the table, cuts a client
 * code out of each selected name and hands it to SeekX. SeekX finds the client in the master, adds
 * a row through SaveFields and files the name into LstAttach. SeekX writes through rs.SendListRs,
 * which must already be open. CMDOK_Click reopens that table after its loop, so the sender reads
 * the rows just written. The send buttons then run the archiver (zip only) and SendMail in mode
 * "A".
 */
#include "mail/send_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "frame/module1.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/archive_password.h"
#include "master/client_row.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace selector {

namespace {

const QString kWarning = QStringLiteral("Vantrell Warning");
const QString kCrLf = QStringLiteral("\r\n");

// Every use of the send-list database goes through here, so a missing database ends the caller
// with ObjectNotSet.
dao::Database& sendListDb(RunState& rs) {
    if (!rs.SendListDb)
        throw AppError(err::ObjectNotSet);
    return *rs.SendListDb;
}

void showUnexpected(Ui& ui, const AppError& e) {
    ui.msgBox(errorBoxText(e, 3));
}

}  // namespace

// upper_bound puts the new name after its equals: inserting "b" into ["a","B"] gives
// ["a","B","b"].
void insertSorted(QStringList& list, const QString& name) {
    const auto at = std::upper_bound(
        list.begin(), list.end(), name,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    list.insert(at, name);
}

// A stateless decoder keeps each line independent. On invalid UTF-8 the raw bytes are read as
// Latin-1 instead, one character per byte.
QString decodeTextLine(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : s;
}

// p is the 1-based position of the first underscore. For "AB_C01_X.PRN", p=3 and next=7, so
// start=4 and length=3, giving "C01". For "AB_C01.PRN" (one underscore), length=10-3-4=3, again
// "C01". For "ABC01.PRN" (none), mid(2,3) gives "C01".
QString ClientCodeFromFileName(RunState& rs, const QString& name) {
    const QString t = text::trimBlanks(name);
    const qsizetype p = t.indexOf(u'_') + 1;  // position from 1; 0 without underscore
    const double k = CountChar(rs, name, QStringLiteral("_"));
    qsizetype start = 0, length = 0;
    if (k >= 2) {
        const qsizetype next = t.indexOf(u'_', p) + 1;
        start = p + 1;
        length = next - p - 1;
    } else if (k == 1) {
        start = p + 1;
        length = t.size() - p - 4;
    } else {
        start = 3;
        length = t.size() - 6;
    }
    // A negative length means the name does not have the form the rule expects.
    if (length < 0)
        return QString();
    return name.mid(start - 1, length);
}

// LOCAL matches in any letter case, without reading the master.
bool SharedFiles::contains(const QString& name, const QString& code) {
    if (code.compare(QStringLiteral("LOCAL"), Qt::CaseInsensitive) == 0)
        return true;
    const QString t = text::trimBlanks(name);
    // Print-group files are the prefix and the group without underscore (neither may hold one).
    if (t.contains(u'_') || t.size() <= 4)
        return false;
    // The print groups are read from MASTER once per instance. CMDOK_Click makes a new instance
    // for each Select, so the query runs at most once per Select.
    if (!loaded_) {
        if (!rs_.MainDb)
            throw AppError(err::ObjectNotSet);
        auto groups = rs_.MainDb->openRecordset(
            QStringLiteral("SELECT DISTINCT PRINTFILE FROM MASTER"), dao::RecordsetType::Snapshot);
        for (; !groups->eof(); groups->moveNext()) {
            const QString g =
                text::trimBlanks(master::ClientRow(*groups).printFile());
            if (!g.isEmpty())
                groups_.insert(g.toUpper());
        }
        loaded_ = true;
    }
    // The prefixes of the split runs have two to five characters.
    const QString stem = t.left(t.size() - 4).toUpper();
    for (qsizetype prefix = 2; prefix <= 5 && prefix < stem.size(); ++prefix)
        if (groups_.contains(stem.mid(prefix)))
            return true;
    return false;
}

QString defaultMailSubject(const RunState& rs) {
    return QStringLiteral("Your Report File from ") + rs.FirmName;
}

QString plainMailText(const RunState& rs) {
    return QStringLiteral("Please Find Attached herewith your Report file ") + kCrLf + kCrLf +
           QStringLiteral("From : ") + rs.FirmName;
}

// With disclaimer lines the text is those lines alone, each preceded by CRLF, so it begins with a
// line break.
QString defaultMailText(const RunState& rs) {
    if (rs.DisclaimerCount == 0)
        return plainMailText(rs);
    QString out;
    for (const QString& line : rs.DisclaimerLines)
        out += kCrLf + line;
    return out;
}


// Writes into the row that addNew has begun, and update follows in SeekX. "C:\OUT" and "X.PRN"
// give "C:\OUT\X.PRN". A typed subject or message overrides the client's own, or the default, for
// every row.
void SaveFields(RunState& rs, const SelectorState& s, const QString& name) {
    dao::Recordset& row = *rs.SendListRs;
    row.setValue(QStringLiteral("MSACCODE"), rs.ClientCode);
    row.setValue(QStringLiteral("msemail"), rs.MailTo);
    const QString folder = s.LblDir.endsWith(u'\\') ? s.LblDir : s.LblDir + u'\\';
    row.setValue(QStringLiteral("MSATTACHMENT"), folder + name);
    row.setValue(QStringLiteral("MSSUBJECT"),
                 s.TxtSubject.isEmpty() ? rs.MailSubject : s.TxtSubject);
    row.setValue(QStringLiteral("MSMESSAGE"), s.TxtMessage.isEmpty() ? rs.MailText : s.TxtMessage);
}

// No row is added when the master is empty, the code is empty, the file is a shared one, or the
// seek finds no client. Each of these returns silently, leaving the name off LstAttach.
void SeekX(RunState& rs, SelectorState& s, int SelIndex, SharedFiles& shared) {
    if (!rs.MasterRs || !rs.SendListRs)
        throw AppError(err::ObjectNotSet);
    dao::Recordset& master = *rs.MasterRs;
    master.setIndex(QStringLiteral("MSACCODE"));
    if (master.recordCount() == 0 || rs.ClientCode.isEmpty())
        return;
    const QString name = s.lstselect.at(SelIndex);
    if (shared.contains(name, rs.ClientCode))
        return;
    // The seek uses the MSACCODE index set above.
    master.seek(QStringLiteral("="), {rs.ClientCode});
    if (master.noMatch())
        return;

    const master::ClientRow client(master);
    // A client without any address value stays on the list with none: the sender leaves him
    // out, as a client with an empty address, and names him.
    const std::optional<QString> email = client.email();
    rs.MailTo = email.value_or(QString());
    rs.MailText.clear();
    rs.ZipPassword = client.password().value_or(defaultArchivePassword(rs));
    const QString subject = client.subject();
    rs.MailSubject = subject.isEmpty() ? defaultMailSubject(rs) : subject;
    const QString message = client.message();
    rs.MailText = text::trimBlanks(message).isEmpty() ? defaultMailText(rs) : message;

    rs.SendListRs->addNew();
    SaveFields(rs, s, name);
    // SaveFields wrote an empty string; a client with no address value gets Null instead, so the
    // sender can tell him apart.
    if (!email)
        rs.SendListRs->setValue(QStringLiteral("msemail"), QVariant());
    rs.SendListRs->update();
    insertSorted(s.LstAttach, name);
}

// The table is emptied before the selection is checked. An empty selection therefore leaves the
// list and LstAttach empty, and still returns true.
bool CMDOK_Click(RunState& rs, Ui& ui, SelectorState& s) {
    try {
        rs.SqlText = QStringLiteral("DELETE * FROM DRAVO");
        sendListDb(rs).execute(rs.SqlText);
        s.LstAttach.clear();
        if (s.lstselect.isEmpty()) {
            ui.msgBox(QStringLiteral("Please Select the filename first ") + kCrLf +
                          QStringLiteral("and then click Select"),
                      MsgButtons::Ok, kWarning);
            return true;
        }
        SharedFiles shared(rs);
        const int SelLast = int(s.lstselect.size()) - 1;
        for (int SelIndex = 0; SelIndex <= SelLast; ++SelIndex) {
            const QString& name = s.lstselect.at(SelIndex);
            // Names of five characters or fewer are skipped without a row.
            if (name.size() <= 5)
                continue;
            rs.ClientCode = ClientCodeFromFileName(rs, name);
            SeekX(rs, s, SelIndex, shared);
        }
        rs.SendListRs = sendListDb(rs).openTable(QStringLiteral("DRAVO"));
        s.LblAttachCount = QString::number(s.LstAttach.size()) + QStringLiteral(" Files Selected");

        const bool listed = !s.LstAttach.isEmpty();
        s.CmdSendPrn = s.CmdSendZip = listed && s.canSend;
        s.CmdDigital = listed && s.canDigital;
        s.CmdUpload = listed && s.canUpload &&
                      (rs.hasProgramFile(QStringLiteral("EXCH.txt")) ||
                       rs.hasProgramFile(QStringLiteral("FILETYPE.txt")));
        // "&Select" waits for a send, unless no button is there to enable it again.
        s.CmdOK = !(s.CmdSendPrn || s.CmdSendZip || s.CmdDigital || s.CmdUpload);
        return true;
    } catch (const AppError& e) {
        showUnexpected(ui, e);
        return false;
    }
}

namespace {

// Send buttons go off and Select comes back before any check, so every path returns the form to
// Select. ready() needs both commands, even for Send Prn. ZipFlag -1 is the value SendMail reads
// as zipped, and zipfile runs first so the archives exist when SendMail attaches them.
void sendClick(RunState& rs, Ui& ui, SelectorState& s, const SelectorCommands& commands, bool zip) {
    try {
        s.CmdSendPrn = s.CmdSendZip = s.CmdDigital = false;
        s.CmdOK = true;
        if (s.lstselect.isEmpty()) {
            ui.msgBox(QStringLiteral("Please Select the filename first ") + kCrLf +
                          (zip ? QStringLiteral("and then click Send Zip")
                               : QStringLiteral("and then click Send Prn")),
                      MsgButtons::Ok, kWarning);
            return;
        }
        if (!commands.ready())
            return;
        rs.SendMode = QStringLiteral("A");
        rs.ZipFlag = zip ? -1 : 0;
        if (zip)
            commands.zipfile(rs, ui);
        commands.SendMail(rs, ui);
    } catch (const AppError& e) {
        showUnexpected(ui, e);
    }
}

}  // namespace

void CmdSendPrn_Click(RunState& rs, Ui& ui, SelectorState& s, const SelectorCommands& commands) {
    sendClick(rs, ui, s, commands, false);
}

void CmdSendZip_Click(RunState& rs, Ui& ui, SelectorState& s, const SelectorCommands& commands) {
    sendClick(rs, ui, s, commands, true);
}

}  // namespace selector
