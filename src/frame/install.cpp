/*
 * Creates a missing program folder on first start and keeps its settings file up to date.
 * installIfMissing builds the whole tree in a temporary folder through replaceWhole, which moves
 * it into place at the end. The tree holds owner-only folders, the four databases and the settings
 * file. writeIni and writeDefaultPasswordIfMissing both take the archive password from
 * firmNamePassword.
 */
#include "frame/install.h"

#include "frame/schema.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/outbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Read, write and enter rights for the owner only; kOwnerFile below leaves out the execute bit.
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner |
                                            QFile::ExeOwner | QFile::ReadUser |
                                            QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions kOwnerFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

AppError cannotMake(const QString& what) {
    return AppError(err::PathFileAccess,
                    QStringLiteral("Path/File access error: cannot make %1").arg(what));
}

void makeFolder(const QString& path) {
    // An existing folder is accepted, but its rights are set to owner-only in either case.
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path, kOwnerFolder))
        throw cannotMake(path);
    if (!QFile::setPermissions(path, kOwnerFolder))
        throw cannotMake(path);
}

void writeIni(const QString& folder, const QString& finalFolder) {
    const QString path = iniFilePath(folder);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Install/FirmName"), QString());
        // The outbox points into the final folder, not into t, which no longer exists once the
        // tree is moved.
        ini.setValue(QStringLiteral("Mail/Outbox"), finalFolder + QStringLiteral("/Outbox"));
        ini.setValue(QStringLiteral("Mail/From"), outbox::defaultFrom());
        // Derived from the firm name, which is not set yet: the firm sets both.
        ini.setValue(QStringLiteral("Archive/DefaultPassword"), firmNamePassword(QString()));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw cannotMake(path);
    }
    if (!QFile::setPermissions(path, kOwnerFile))
        throw cannotMake(path);
}

}  // namespace

QString firmNamePassword(const QString& firmName) {
    QString out;
    // The loop stops after three kept characters. For example, "acme & co" gives "ACM", and
    // "Ünited ab" skips the Ü and gives "NIT".
    for (QChar c : firmName) {
        if (out.size() == 3)
            break;
        // Plain ASCII: every client's zip program reads these bytes alike.
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            out += c.toUpper();
    }
    return out;
}

void writeDefaultPasswordIfMissing(const QString& programFolder, const QString& firmName) {
    const QString path = iniFilePath(programFolder);
    // Only a missing key is written; a key already set, even by hand, is kept.
    if (!ini::value(path, QStringLiteral("Archive"), QStringLiteral("DefaultPassword")))
        ini::setValue(path, QStringLiteral("Archive"), QStringLiteral("DefaultPassword"), firmNamePassword(firmName));
}

QString iniFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/vantrell.ini");
}

bool installIfMissing(const QString& programFolder, const QString& installFolder) {
    const QFileInfo target(programFolder);
    // isSymLink also catches a link whose target is gone, which exists reports as absent, so
    // nothing is built over such a link.
    if (target.exists() || target.isSymLink())
        return false;
    const QString finalFolder = QDir::cleanPath(target.absoluteFilePath());
    const QString parent = QFileInfo(finalFolder).absolutePath();
    // The parent is made first, because the folder is built beside its final place.
    if (!QDir().mkpath(parent))
        throw cannotMake(parent);

    // Built beside its place and moved there whole, so a failed or half-done installation
    // never passes for a program folder.
    bool filled = false;
    try {
        dos::replaceWhole(finalFolder, dos::Whole::Folder, [&](const QString& t) {
            // The drive links are in place before DosFs(t) converts installFolder below.
            dos::DosFs::installDriveLinks(t);
            makeFolder(t + QStringLiteral("/dosdevices"));
            makeFolder(t + QStringLiteral("/drive_c"));
            makeFolder(t + QStringLiteral("/drive_c/REPORTS"));
            makeFolder(t + QStringLiteral("/system"));
            makeFolder(t + QStringLiteral("/UPLOAD"));

            const QString zipFolder =
                dos::DosFs(t).toDos(QDir::cleanPath(QFileInfo(installFolder).absoluteFilePath()));
            // DRAVO.MDB receives the DOS form of installFolder as its archiver folder.
            schema::createMainDb(t + QStringLiteral("/DRAVO.MDB"), zipFolder);
            schema::createContractDb(t + QStringLiteral("/CONTRACT.MDB"));
            schema::createSendListDb(t + QStringLiteral("/system/CLI32.MDB"));
            schema::createUploadDb(t + QStringLiteral("/UPLOAD/PRNFILE.MDB"));
            writeIni(t, finalFolder);
            // This is set only once every file is made, so any later failure comes from moving the
            // tree into place.
            filled = true;
        });
    } catch (const AppError&) {
        // A failure while filling the tree is passed on unchanged.
        if (!filled)
            throw;
        // Another start may have installed it meanwhile.
        if (QFileInfo::exists(finalFolder))
            return false;
        throw cannotMake(finalFolder);
    }
    return true;
}
