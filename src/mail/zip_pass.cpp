#include "mail/zip_pass.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/archive_password.h"
#include "master/client_row.h"
#include "master/master_table.h"
#include "platform/archiver.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/outbox.h"
#include "platform/text.h"

#include <QFileInfo>
#include <map>
#include <memory>

namespace {

// The idle status text and the first row once the pass ends, whichever way it ends.
struct PassEnd {
    RunState& rs;
    Ui& ui;
    ~PassEnd() {
        try {
            if (rs.SendListRs && rs.SendListRs->recordCount() > 0)
                rs.SendListRs->moveFirst();
        } catch (const AppError&) {
        }
        ui.setStatus(rs.StatusText);
    }
};

// Where the pass creates its archives: each folder is read once for the whole pass.
class ArchiveFolders {
public:
    explicit ArchiveFolders(dos::DosFs& fs) : fs_(fs) {}

    QString nativeForCreate(const QString& dosPath) {
        const QString dosFolder = dosPath.left(dosPath.lastIndexOf(u'\\') + 1);
        auto it = folders_.find(dosFolder.toUpper());
        if (it == folders_.end()) {
            removeLeftovers(dosFolder);
            it = folders_.emplace(dosFolder.toUpper(), std::make_unique<dos::FolderNames>(fs_, dosFolder)).first;
        }
        QString name;
        if (dosFolder.size() < 3 || !it->second->holds(dosPath, &name))
            return fs_.toNativeForCreate(dosPath);
        const QString native = it->second->nativeFor(name);
        it->second->created(QFileInfo(native).fileName());
        return native;
    }

private:
    // What an earlier pass that was killed left behind, before this pass writes there.
    void removeLeftovers(const QString& dosFolder) {
        try {
            if (fs_.folderExists(dosFolder))
                archiver::removeLeftovers(fs_.toNativeFolder(dosFolder));
        } catch (const AppError&) {
            // The archive's own creation reports a folder that cannot be reached.
        }
    }

    dos::DosFs& fs_;
    std::map<QString, std::unique_ptr<dos::FolderNames>> folders_;
};

}  // namespace

QString shortProgramFiles(const QString& path) {
    const QString long_ = QStringLiteral("Program Files");
    const qsizetype at = path.indexOf(long_, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    return path.left(at) + QStringLiteral("Progra~1") + path.mid(at + long_.size());
}

QString clientZipFile(const QString& attachPath) {
    const QString p = shortProgramFiles(attachPath);
    return p.left(qMax<qsizetype>(0, p.size() - 4)) + QStringLiteral(".ZIP");
}

QString rowArchivePassword(RunState& rs, const QString& code, const QString* manyFilesPassword) {
    if (!rs.MasterRs)
        throw AppError(err::ObjectNotSet);
    dao::Recordset& master = *rs.MasterRs;
    master.setIndex(QStringLiteral("MSACCODE"));
    QString password;
    bool client = false;
    if (master.recordCount() > 0 && !code.isEmpty()) {
        master.seek(QStringLiteral("="), {code});
        client = !master.noMatch();
    }
    // A code that names a client is always that client's, even the code of rows without one
    // (a master kept from before that code was reserved).
    if (client) {
        // A password of blanks is none: the default protects the archive then.
        password = master::ClientRow(master).password().value_or(QString());
        if (text::trimBlanks(password).isEmpty())
            password = defaultArchivePassword(rs);
    } else if (master::isNoClientCode(code)) {
        // The many-files form's rows: the password typed there, else the default.
        password = manyFilesPassword && !text::trimBlanks(*manyFilesPassword).isEmpty() ? *manyFilesPassword
                                                                                       : defaultArchivePassword(rs);
    } else {
        password = defaultArchivePassword(rs);
    }
    return text::trimBlanks(password).isEmpty() ? QString() : password;
}

void MsgZip(RunState& rs, Ui& ui) {
    const MsgAnswer answer =
        ui.msgBox(QStringLiteral("Do you Want to ZIP the PRN file") + QStringLiteral("\r\n") +
                      QStringLiteral("          and then Send "),
                  MsgButtons::YesNo, QStringLiteral("Vantrell Option"), MsgIcon::Information);
    if (answer == MsgAnswer::Yes) {
        rs.ZipFlag = -1;
        zipfile(rs, ui);
    } else {
        rs.ZipFlag = 0;
    }
}

namespace {

AppError noPassword(const QString& code) {
    const QString who = master::isNoClientCode(code) ? QStringLiteral("the files of the many-files form")
                                                     : QStringLiteral("client ") + code;
    return AppError(archiver::NoPassword,
                    QStringLiteral("No archive password for ") + who +
                        QStringLiteral(": nothing was sent. Give the client a password in the client "
                                       "master, or set DefaultPassword in the [Archive] section of "
                                       "vantrell.ini"));
}

void pack(RunState& rs, Ui& ui, const QString* manyFilesPassword) {
    if (!rs.SendListRs)
        throw AppError(err::ObjectNotSet);
    PassEnd end{rs, ui};
    dao::Recordset& rows = *rs.SendListRs;
    rs.SendCount = rows.recordCount();
    if (rs.SendMode != QStringLiteral("A") || rs.SendCount == 0)
        return;
    // Every row's password is known before the first archive is made: a zipped send without
    // one stops here, with nothing packed and nothing placed.
    QStringList passwords;
    rows.moveFirst();
    for (int i = 1; i <= rs.SendCount; ++i) {
        const QString code = rows.value(QStringLiteral("MSACCODE")).toString();
        QString password;
        if (!rows.value(QStringLiteral("MSATTACHMENT")).toString().isEmpty()) {
            password = rowArchivePassword(rs, code, manyFilesPassword);
            if (password.isEmpty())
                throw noPassword(code);
        }
        passwords << password;
        if (!rows.eof())
            rows.moveNext();
    }
    // A send list that was sent before stands at its end: every pass packs all its rows.
    rows.moveFirst();
    dos::DosFs& fs = rs.FileSys();
    ArchiveFolders archives(fs);
    archiver::Pass archiver;
    for (rs.LoopIndex = 1; rs.LoopIndex <= rs.SendCount; ++rs.LoopIndex) {
        rs.AttachPath = rows.value(QStringLiteral("MSATTACHMENT")).toString();
        if (!rs.AttachPath.isEmpty()) {
            rs.AttachPath = shortProgramFiles(rs.AttachPath);
            rs.ZipName = clientZipFile(rs.AttachPath);
            ui.setStatus(QStringLiteral("Creating File ") + rs.AttachPath + QStringLiteral(" To ") +
                         rs.ZipName);
            if (!fs.fileExists(rs.AttachPath))
                throw outbox::attachmentMissing(rs.AttachPath);
            try {
                archiver.pack(fs.toNativeExisting(rs.AttachPath), archives.nativeForCreate(rs.ZipName),
                              passwords.at(rs.LoopIndex - 1));
            } catch (AppError& e) {
                e.description += QStringLiteral(": ") + rs.ZipName;
                throw;
            }
        }
        if (!rows.eof())
            rows.moveNext();
    }
}

}  // namespace

void zipfile(RunState& rs, Ui& ui) { pack(rs, ui, nullptr); }

void zipfileWithPassword(RunState& rs, Ui& ui, const QString& manyFilesPassword) {
    pack(rs, ui, &manyFilesPassword);
}
