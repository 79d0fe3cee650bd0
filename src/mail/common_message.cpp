/*
 * Sends one subject and text, with an optional attachment, to all clients, to one group or to the
 * flagged clients. sendCommonMessage checks for text, asks for confirmation, and copies the
 * message into RunState with ZipFlag 0 and SendMode "B". For a group or for the flagged clients it
 * also opens the client browser and the RecipientRs dynaset on the same statement, and only then
 * calls SendMail. If that setup fails, FilterSql is put back as it was. commonMessageGroups fills
 * the group box, and chooseCommonAttachment runs the attachment dialog.
 */
#include "mail/common_message.h"

#include "frame/command_host.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/sender.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString groupStatement(const QString& group) {
    return QStringLiteral("SELECT * FROM MASTER WHERE MSGROUP LIKE ") + dao::textLiteral(group);
}

// If the snapshot has no rows, an empty list is returned before moveFirst. Null and blank groups
// are skipped, and the others are added untrimmed. DISTINCT keeps duplicates out.
QStringList commonMessageGroups(dao::Database& mainDb) {
    std::unique_ptr<dao::Recordset> r = mainDb.openRecordset(
        QStringLiteral("SELECT DISTINCT MSGROUP FROM MASTER ORDER BY MSGROUP"), dao::RecordsetType::Snapshot);
    QStringList out;
    if (r->recordCount() == 0)
        return out;
    for (r->moveFirst(); !r->eof(); r->moveNext()) {
        const QVariant g = r->value(QStringLiteral("MSGROUP"));
        if (g.isValid() && !text::trimBlanks(g.toString()).isEmpty())
            out << g.toString();
    }
    return out;
}

QString chooseCommonAttachment(CommandHost& host, const QString& current) {
    RunState& rs = host.runState();
    Ui& ui = host.ui();
    try {
        ui.CmDialog1.CancelError = true;
        ui.CmDialog1.DialogTitle = QStringLiteral("Vantrell Attachment File Select");
        // The start folder is DefaultDrive followed by DefaultPath without its first character, at
        // most 99 characters of it.
        ui.CmDialog1.InitDir = rs.DefaultDrive + rs.DefaultPath.mid(1, 99);
        // The filter is description and pattern pairs separated by "|".
        ui.CmDialog1.Filter = QStringLiteral(
            "PRN FILES (*.prn)|*.prn|DBF FILES (*.dbf)|*.DBF|TXT FILES (*.txt)|*.TXT|DOC FILES (*.doc)|*.DOC|"
            "EXCELL FILES (*.XLS)|*.XLS|ALL FILES (*.*)|*.*|");
        ui.showOpen();
        return ui.CmDialog1.FileName;
    } catch (const AppError&) {
        return current;  // a cancel, or any other failure, keeps the attachment chosen before
    }
}

CommonMessageOutcome sendCommonMessage(CommandHost& host, const CommonMessage& m) {
    RunState& rs = host.runState();
    Ui& ui = host.ui();
    // A message of only blanks counts as empty; nothing in RunState changes.
    if (text::trimBlanks(m.message).isEmpty()) {
        ui.msgBox(QStringLiteral(" You must atleast write ") + kCrLf + QStringLiteral(" some message to send. "),
                  MsgButtons::Ok, QStringLiteral("Vantrell Warning"));
        return CommonMessageOutcome::NoText;
    }
    // Answering No still ends as Done: the form closes and nothing is sent.
    if (ui.msgBox(QStringLiteral("    are you sure you want to send ") + kCrLf +
                      QStringLiteral(" this common Message to All the Client "),
                  MsgButtons::YesNo, QStringLiteral("Vantrell Warning")) != MsgAnswer::Yes)
        return CommonMessageOutcome::Done;

    rs.MailSubject = m.subject;
    rs.MailText = m.message;
    rs.AttachPath = m.attachment;
    rs.ZipFlag = 0;
    rs.SendMode = QStringLiteral("B");

    if (m.recipients == CommonMessage::Recipients::All) {
        // No set of its own: the sender walks the client table.
        rs.RecipientRs.reset();
    } else {
        // The old filter is kept so that each failure path below can put it back.
        const QString before = rs.FilterSql;
        try {
            // A missing main database raises the same error path as a statement the database
            // refuses.
            if (!rs.MainDb)
                throw AppError(err::ObjectNotSet);
            QString sql;
            // A group box left blank falls back to the whole client master and leaves FilterSql as
            // it was.
            if (m.recipients == CommonMessage::Recipients::Selective) {
                sql = SelectiveStatement;
                rs.FilterSql = sql;
            } else if (!text::trimBlanks(m.group).isEmpty()) {
                sql = groupStatement(m.group);
                rs.FilterSql = sql;
            } else {
                sql = QStringLiteral("Select * from master");
            }
            // If the browser is not shown, the filter is restored and no recipient set is opened.
            FrmVideo* browser = showFrmVideo(host);
            if (!browser) {
                rs.FilterSql = before;
                return CommonMessageOutcome::Stay;
            }
            // The sender's set and the browser's Data1 each open the statement on their own.
            rs.RecipientRs = rs.MainDb->openRecordset(sql, dao::RecordsetType::Dynaset);
            browser->browser().openData1(sql, dao::RecordsetType::Dynaset);
            browser->activated();
            // With no rows the form stays open. The new FilterSql and the empty RecipientRs are
            // left as they are.
            if (rs.RecipientRs->recordCount() == 0) {
                ui.msgBox(QStringLiteral("No Records to Send"), MsgButtons::Ok, QStringLiteral("Vantrell"));
                return CommonMessageOutcome::Stay;
            }
            rs.RecipientRs->moveLast();
        } catch (const AppError& e) {
            // A statement the database refuses leaves no filter behind for the browser's sorts.
            rs.FilterSql = before;
            rs.RecipientRs.reset();
            ui.msgBox(errorBoxText(e, 3));
            return CommonMessageOutcome::Stay;
        }
    }
    // SendMail takes everything it needs from RunState.
    SendMail(rs, ui);
    return CommonMessageOutcome::Done;
}
