#include "mail/sender.h"

#include "frame/pth_set.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/zip_pass.h"
#include "master/master_table.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/outbox.h"
#include "platform/text.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>


#include <memory>


namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStatus = QStringLiteral("Vantrell Status");

// The progress strip goes away and the status panel shows the idle text however the run ends.
struct RunEnd {
    RunState& rs;
    Ui& ui;
    ~RunEnd() {
        ui.showProgress(false);
        ui.setProgressText(QString());
        ui.setStatus(rs.StatusText);
    }
};

QString closingText(bool modeA, int count) {
    const QString n = QString::number(count);
    if (modeA)
        return QStringLiteral(" Your ") + n + QStringLiteral(" Mails with attachments has been Appended ") + kCrLf +
               QStringLiteral(" to the OUTBOX of your E-mail Software, If you want ") + kCrLf +
               QStringLiteral(" to send more mails, Select the Mail files (Attachments) ") + kCrLf +
               QStringLiteral(" to be send, else press EXIT ");
    return QStringLiteral(" Your ") + n + QStringLiteral(" Mails has been Appended to the ") + kCrLf +
           QStringLiteral(" OUTBOX of E-mail Software, press OK & Exit ");
}

// The clients left out for want of any address value.
const QString kNoAddress = QStringLiteral("No mail was made for these clients, who have no e-mail address:");

// A client as the box of those left out names him: his code, and his name where the rows hold it.
QString clientNamed(dao::Recordset& rows, bool sendList) {
    const QString code = text::trimBlanks(rows.value(QStringLiteral("MSACCODE")).toString());
    if (sendList)
        return code;
    const QString name = text::trimBlanks(rows.value(QStringLiteral("MSACNAME")).toString());
    return name.isEmpty() ? code : code + QStringLiteral("  ") + name;
}

// The native path of a file to attach, refused when it is not there.
QString existingAttachment(RunState& rs, const QString& dosPath) {
    if (!rs.FileSys().fileExists(dosPath))
        throw outbox::attachmentMissing(dosPath);
    return rs.FileSys().toNativeExisting(dosPath);
}

// After a zipped send: the output folder of the settings again, and this send's archives gone.
// Each folder is read once, however many archives it holds.
void afterZippedSend(RunState& rs, Ui& ui, const QStringList& archives) {
    rebuildOutFolder(rs, ui);

    QMap<QString, QPair<QString, QSet<QString>>> byFolder;  // upper-case folder -> folder, names
    for (const QString& archive : archives) {
        const qsizetype cut = archive.lastIndexOf(u'\\');
        if (cut < 2)
            continue;
        const QString folder = cut == 2 ? archive.left(3) : archive.left(cut);
        auto& entry = byFolder[folder.toUpper()];
        entry.first = folder;
        entry.second.insert(archive.mid(cut + 1).toUpper());
    }
    dos::DosFs& fs = rs.FileSys();
    for (const auto& [folder, names] : std::as_const(byFolder)) {
        if (!fs.folderExists(folder))
            continue;
        const QString native = fs.toNativeFolder(folder);
        for (const QString& name : fs.list(folder, QStringLiteral("*"))) {
            const QString path = native + u'/' + name;
            if (!names.contains(name.toUpper()) || fs.isProtected(path))
                continue;
            dos::removeFile(path);
        }
    }
}

}  // namespace

QString attachmentDisplayName(const QString& dosPath) {
    return dosPath.mid(dosPath.lastIndexOf(u'\\') + 1);
}

void SendMail(RunState& rs, Ui& ui) {
    RunEnd end{rs, ui};
    try {
        if (!rs.MAPISess)
            rs.MAPISess = std::make_unique<outbox::Session>(outbox::profileFor(rs.ProgramFolder));
        if (rs.MAPISess->SessionID() == 0)
            rs.MAPISess->signOn();
        outbox::Session& session = *rs.MAPISess;

        ui.showProgress(true);
        ui.setProgressValue(0);
        ui.setProgressText(QStringLiteral("Send File Progress Bar.."));

        const bool modeA = rs.SendMode == QStringLiteral("A");
        dao::Recordset* rows = modeA ? rs.SendListRs.get() : (rs.RecipientRs ? rs.RecipientRs.get() : rs.MasterRs.get());
        if (!rows)
            throw AppError(err::ObjectNotSet);
        rows->moveLast();  // 3021 on an empty set
        const int count = rows->recordCount();
        if (count > 32767)
            throw AppError(6);  // the row count is a 16-bit number
        rs.SendCount = count;
        rows->moveFirst();
        ui.setProgressRange(rs.SendCount);

        const bool zipped = rs.ZipFlag == -1;
        outbox::Message MAPIMess;  // the compose buffer, reused for every message
        QStringList skipped;
        QStringList noAddress;
        QStringList archives;  // this send's, each once
        QSet<QString> seenArchives;
        for (int j = 1; j <= rs.SendCount; ++j) {
            QVariant to;
            if (modeA) {
                rs.MailSubject = rows->value(QStringLiteral("MSSUBJECT")).toString();
                rs.MailText = rows->value(QStringLiteral("MSMESSAGE")).toString();
                to = rows->value(QStringLiteral("msemail"));
                rs.AttachPath = rows->value(QStringLiteral("MSATTACHMENT")).toString();
            } else {
                to = rows->value(QStringLiteral("MSEMAIL"));
            }
            rs.MailTo = to.toString();
            QStringList items;
            for (const QString& raw : rs.MailTo.split(u','))
                if (!master::isNoAddress(raw))
                    items << text::trimBlanks(raw);
            // A client without any address (no value, an empty one, the import's stand-in)
            // gets nothing and is named at the end.
            if (items.isEmpty())
                noAddress << clientNamed(*rows, modeA);
            if (!rs.AttachPath.isEmpty() && zipped) {
                rs.AttachPath = shortProgramFiles(rs.AttachPath);
                rs.ZipName = clientZipFile(rs.AttachPath);
                if (modeA && !seenArchives.contains(rs.ZipName.toUpper())) {
                    seenArchives.insert(rs.ZipName.toUpper());
                    archives << rs.ZipName;
                }
            }
            QString nativeAttachment;  // found once per row, at its first message
            for (const QString& item : items) {
                if (!outbox::isValidAddress(item)) {
                    skipped << (modeA ? rows->value(QStringLiteral("MSACCODE")).toString() + QStringLiteral(": ") + item
                                      : item);
                    continue;
                }
                MAPIMess.subject = rs.MailSubject;
                MAPIMess.noteText = rs.MailText;
                MAPIMess.recipAddress = item;
                MAPIMess.recipDisplayName = item;
                if (!rs.AttachPath.isEmpty()) {
                    const QString file = zipped ? rs.ZipName : rs.AttachPath;
                    ui.setStatus(QStringLiteral("Sending File ") + file + QStringLiteral(" To ") + rs.MailTo);
                    if (nativeAttachment.isEmpty())
                        nativeAttachment = existingAttachment(rs, file);
                    MAPIMess.attachmentPathName = nativeAttachment;
                    MAPIMess.attachmentName = attachmentDisplayName(file);
                } else {
                    // No attachment of an earlier message may travel with this one.
                    MAPIMess.attachmentPathName.clear();
                    MAPIMess.attachmentName.clear();
                    ui.setStatus(QStringLiteral("Sending Common Message to ") + rs.MailTo);
                }
                session.queue(MAPIMess);
            }
            ui.setProgressValue(j);
            if (!rows->eof())
                rows->moveNext();
        }
        session.flush();

        ui.msgBox(closingText(modeA, rs.SendCount), MsgButtons::Ok, kStatus);
        // Those left out, one box for each reason.
        auto leftOut = [&](const QString& why, const QStringList& who) {
            if (!who.isEmpty())
                ui.msgBox(why + kCrLf + who.join(kCrLf), MsgButtons::Ok, QStringLiteral("Vantrell Warning"),
                          MsgIcon::Warning);
        };
        leftOut(QStringLiteral("No mail was made for these addresses, which are not valid:"), skipped);
        leftOut(kNoAddress, noAddress);
        if (modeA && zipped)
            afterZippedSend(rs, ui, archives);
    } catch (const AppError& e) {
        // What was handed over before the error is in the outbox before the error is shown.
        if (rs.MAPISess) {
            try {
                rs.MAPISess->flush();
            } catch (const AppError&) {
            }
        }
        if (e.number == err::NoCurrentRecord)
            ui.msgBox(QStringLiteral("No Record to send"), MsgButtons::Ok, kStatus);
        else
            ui.msgBox(errorBoxText(e, 3));
    }
}
