/*
 * Gives each test its own temporary program folder, built from four databases that are created
 * once per process for each zip folder and copied in. The constructor lays out the folders, copies
 * the cached databases, and points VANTRELL_HOME at the new folder. The destructor puts the
 * variable back as it was, or unsets it if it was unset. MASTER rows are added through one
 * connection to DRAVO.MDB that is opened on the first add and held until destruction.
 */
#include "support/program_folder.h"

#include "frame/schema.h"
#include "platform/dao.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <memory>

namespace {

// Paths relative to the root. freshDatabases matches indices 0 to 3 to their schema creators, so
// their order matters.
const char* const kFiles[] = {"DRAVO.MDB", "CONTRACT.MDB", "system/CLI32.MDB", "UPLOAD/PRNFILE.MDB"};

void makeFolders(const QString& root) {
    // The root and both subfolders get read, write and execute for the owner only.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(root, owner);
    for (const char* sub : {"system", "UPLOAD"}) {
        QDir(root).mkdir(QLatin1String(sub));
        QFile::setPermissions(QDir(root).filePath(QLatin1String(sub)), owner);
    }
}

// The databases as the installation creates them, made once per process and copied into each
// program folder (creating them anew for every test would cost a disk flush per file).
QString freshDatabases(const QString& zipFolder) {
    // The map keeps each cached directory alive for the whole process, so later folders with the
    // same zip folder just copy from it.
    static QHash<QString, std::shared_ptr<QTemporaryDir>> made;
    auto& dir = made[zipFolder];
    if (!dir) {
        auto d = std::make_shared<QTemporaryDir>();
        if (!d->isValid())
            throw AppError(err::PathNotFound, d->errorString());
        makeFolders(d->path());
        schema::createMainDb(d->filePath(QLatin1String(kFiles[0])), zipFolder);
        schema::createContractDb(d->filePath(QLatin1String(kFiles[1])));
        schema::createSendListDb(d->filePath(QLatin1String(kFiles[2])));
        schema::createUploadDb(d->filePath(QLatin1String(kFiles[3])));
        // Stored only after all four databases exist, so a throw leaves the slot empty and the
        // next call tries again.
        dir = d;
    }
    return dir->path();
}

}  // namespace

TempProgramFolder::TempProgramFolder(const QString& zipFolder)
    : oldHome_(qgetenv("VANTRELL_HOME")), hadHome_(qEnvironmentVariableIsSet("VANTRELL_HOME")) {
    if (!dir_.isValid())
        throw AppError(err::PathNotFound, dir_.errorString());
    makeFolders(dir_.path());
    const QDir from(freshDatabases(zipFolder));
    for (const char* f : kFiles) {
        const QString to = dir_.filePath(QLatin1String(f));
        if (!QFile::copy(from.filePath(QLatin1String(f)), to))
            throw AppError(err::PathFileAccess, to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    qputenv("VANTRELL_HOME", QFile::encodeName(dir_.path()));
}

TempProgramFolder::~TempProgramFolder() {
    // Closes the DRAVO.MDB connection while the folder still exists.
    main_.reset();
    if (hadHome_)
        qputenv("VANTRELL_HOME", oldHome_);
    else
        qunsetenv("VANTRELL_HOME");
}

QString TempProgramFolder::path() const {
    return dir_.path();
}

QString TempProgramFolder::nativeRoot() const {
    return dir_.path();
}

QString TempProgramFolder::mainDbPath() const {
    return dir_.filePath(QStringLiteral("DRAVO.MDB"));
}

QString TempProgramFolder::contractDbPath() const {
    return dir_.filePath(QStringLiteral("CONTRACT.MDB"));
}

QString TempProgramFolder::sendListDbPath() const {
    return dir_.filePath(QStringLiteral("system/CLI32.MDB"));
}

QString TempProgramFolder::uploadDbPath() const {
    return dir_.filePath(QStringLiteral("UPLOAD/PRNFILE.MDB"));
}

void TempProgramFolder::addClient(const QString& code, const QString& name, const QString& email,
                                  bool emailFile, const QString& printFile, const QString& pwd,
                                  const QString& group) {
    // A null QString becomes an invalid QVariant, which addMasterRow skips. An empty string is
    // still stored as "".
    auto text = [](const QString& s) { return s.isNull() ? QVariant() : QVariant(s); };
    addMasterRow({{QStringLiteral("MSACCODE"), text(code)},
                  {QStringLiteral("MSACNAME"), text(name)},
                  {QStringLiteral("MSEMAIL"), text(email)},
                  {QStringLiteral("EMAILFILE"), emailFile},
                  {QStringLiteral("PRINTFILE"), text(printFile)},
                  {QStringLiteral("PWD"), text(pwd)},
                  {QStringLiteral("MSGROUP"), text(group)}});
}

void TempProgramFolder::addMasterRow(const QVariantMap& fields) {
    // Opens the connection again if it was never opened or has since been closed.
    if (!main_ || !main_->isOpen())
        main_ = dao::Database::open(mainDbPath(), false);
    auto rs = main_->openTable(QStringLiteral("MASTER"));
    rs->addNew();
    // For example, {MSACCODE: "K17", PWD: QVariant()} sets only MSACCODE.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.value().isValid())
            rs->setValue(it.key(), it.value());
    rs->update();
}
