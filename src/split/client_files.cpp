#include "split/client_files.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace {

const QString kMasterIndex = QStringLiteral("MSACCODE");

// Appends one line to a file, creating it (with the header line first, when there is one).
// The run's print file is never written to, under whatever name it is reached.
void appendLine(RunState& rs, split::OutputFolder* folder, const QString& dosPath,
                const QByteArray* header, const QByteArray& line) {
    dos::DosFs& fs = rs.FileSys();
    const bool existed = folder ? folder->exists(dosPath) : fs.fileExists(dosPath);
    const QString native = folder ? folder->nativeForCreate(dosPath) : fs.toNativeForCreate(dosPath);
    if (existed && (folder ? folder->isInput(native) : fs.isProtected(native)))
        throw AppError(err::PermissionDenied);
    if (!folder) {
        seq::SeqWriter out(native, seq::SeqWriter::Mode::Append);
        if (!existed && header)
            out.print(*header);
        out.print(line);
        out.close();
        return;
    }
    seq::SeqWriter& out = folder->writer(native);
    try {
        if (!existed && header)
            out.print(*header);
        out.print(line);
        out.flush();
    } catch (const AppError&) {
        folder->dropWriter(native);
        throw;
    }
    if (!existed)
        folder->created(native);
}

}  // namespace

namespace split {

bool isFileNamePart(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

QString localFile(const RunState& rs) {
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("_") + QStringLiteral("LOCAL.PRN");
}

QString missingCodeLog(const RunState& rs) {
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("Log.txt");
}

void lookupClient(RunState& rs, const QString& Scode, OutputFolder* folder) {
    if (!rs.MasterRs)
        throw AppError(err::ObjectNotSet);
    dao::Recordset& master = *rs.MasterRs;
    if (master.index().compare(kMasterIndex, Qt::CaseInsensitive) != 0)
        master.setIndex(kMasterIndex);
    if (Scode.isEmpty())
        return;

    auto logMissing = [&] {
        appendLine(rs, folder, missingCodeLog(rs), nullptr,
                   text::toLatin1(Scode) + QByteArrayLiteral("  Code Not Enter in Master.."));
    };
    const QString code = text::trimBlanks(Scode);

    // An empty master is not an error: the seek simply finds nothing.
    master.seek(QStringLiteral("="), {Scode});
    if (master.noMatch()) {
        logMissing();
        rs.ClientMailFile = localFile(rs);
        rs.ClientPrintFile.clear();
        rs.EmailFlag = false;
        return;
    }

    const QVariant flag = master.value(QStringLiteral("EMAILFILE"));
    const bool wantsOwnFile = flag.isValid() && !flag.isNull() && flag.toInt() != 0;
    const QVariant group = master.value(QStringLiteral("PRINTFILE"));
    const QString printGroup =
        group.isValid() && !group.isNull() ? text::trimBlanks(group.toString()) : QString();

    // A code or group that cannot be a file name sends its text to the shared local file.
    const bool ownFile = wantsOwnFile && isFileNamePart(code);
    const bool groupFile = printGroup.isEmpty() || isFileNamePart(printGroup);
    if ((wantsOwnFile && !ownFile) || !groupFile)
        logMissing();

    rs.EmailFlag = ownFile;
    rs.ClientMailFile = ownFile ? rs.OutFolder + rs.FilePrefix + QStringLiteral("_") + code +
                                      QStringLiteral(".PRN")
                                : localFile(rs);
    if (printGroup.isEmpty())
        rs.ClientPrintFile.clear();
    else if (groupFile)
        rs.ClientPrintFile = rs.OutFolder + rs.FilePrefix + printGroup + QStringLiteral(".PRN");
    else
        rs.ClientPrintFile = ownFile ? localFile(rs) : QString();
}

void writePiece(RunState& rs, Ui& ui, OutputFolder* folder, const QString& mfile,
                const QString& ZFile, const QString& PFile, const QByteArray& Pchr,
                const QByteArray& Pagefile, const QString& DelOption) {
    dos::DosFs& fs = rs.FileSys();
    const QString targets[2] = {ZFile, PFile};
    auto counts = [](const QString& t) { return !text::trimBlanks(t).isEmpty(); };
    auto exists = [&](const QString& t) { return folder ? folder->exists(t) : fs.fileExists(t); };

    if (DelOption == QLatin1String("Y")) {
        bool any = false;
        for (const QString& t : targets)
            any = any || (counts(t) && exists(t));
        if (any) {
            if (folder)
                folder->closeWriters();
            fs.deleteMatching(rs.OutFolder, rs.FilePrefix, QStringLiteral("*.prn"));
            if (folder)
                folder->reload();
        }
    }

    for (const QString& t : targets) {
        if (!counts(t))
            continue;
        ui.setStatus(QStringLiteral("Spliting your ") + mfile + QStringLiteral(" into ") + t);
        appendLine(rs, folder, t, &Pchr, Pagefile);
    }
}

// ---- OutputFolder ---------------------------------------------------------------------

OutputFolder::OutputFolder(RunState& rs, const QString& dosFolder, const QString& printFile)
    : rs_(rs), names_(rs.FileSys(), dosFolder) {
    struct stat st;
    if (!printFile.isEmpty() && ::stat(QFile::encodeName(printFile).constData(), &st) == 0) {
        printDev_ = st.st_dev;
        printIno_ = st.st_ino;
        havePrint_ = true;
    }
    findInput();
}

OutputFolder::~OutputFolder() = default;

void OutputFolder::reload() {
    names_.reload();
    findInput();
}

void OutputFolder::findInput() {
    inputNames_.clear();
    if (!havePrint_ || names_.nativeFolder().isEmpty())
        return;
    // The print file, under whatever name it is linked here.
    for (const QString& name : names_.names()) {
        struct stat st;
        const QByteArray path = QFile::encodeName(names_.nativeFolder() + u'/' + name);
        if (::stat(path.constData(), &st) == 0 && st.st_dev == printDev_ && st.st_ino == printIno_)
            inputNames_.insert(name);
    }
}

bool OutputFolder::exists(const QString& dosPath) {
    QString name;
    if (!names_.holds(dosPath, &name))
        return rs_.FileSys().fileExists(dosPath);
    return names_.fileExists(name);
}

QString OutputFolder::nativeForCreate(const QString& dosPath) {
    QString name;
    if (!names_.holds(dosPath, &name))
        return rs_.FileSys().toNativeForCreate(dosPath);
    return names_.nativeFor(name);
}

bool OutputFolder::isInput(const QString& nativePath) const {
    if (!havePrint_)
        return false;
    const QFileInfo fi(nativePath);
    if (!names_.nativeFolder().isEmpty() && fi.path() == names_.nativeFolder())
        return inputNames_.contains(fi.fileName());
    struct stat st;
    return ::stat(QFile::encodeName(nativePath).constData(), &st) == 0 && st.st_dev == printDev_ &&
           st.st_ino == printIno_;
}

void OutputFolder::created(const QString& nativePath) {
    names_.created(QFileInfo(nativePath).fileName());
}

seq::SeqWriter& OutputFolder::writer(const QString& nativePath) {
    if (auto it = writerOf_.constFind(nativePath); it != writerOf_.constEnd()) {
        writers_.splice(writers_.begin(), writers_, *it);
        return *writers_.front();
    }
    if (writers_.size() >= MaxWriters) {
        std::unique_ptr<seq::SeqWriter> oldest = std::move(writers_.back());
        writers_.pop_back();
        writerOf_.remove(oldest->path());
        oldest->close();
    }
    writers_.push_front(std::make_unique<seq::SeqWriter>(nativePath, seq::SeqWriter::Mode::Append));
    writerOf_.insert(nativePath, writers_.begin());
    return *writers_.front();
}

void OutputFolder::dropWriter(const QString& nativePath) {
    const auto it = writerOf_.constFind(nativePath);
    if (it == writerOf_.constEnd())
        return;
    writers_.erase(*it);  // its destructor closes it; the write's own error is the one raised
    writerOf_.erase(it);
}

void OutputFolder::closeWriters() {
    // Every handle is closed even when one fails; the first failure is raised.
    std::optional<AppError> failure;
    while (!writers_.empty()) {
        std::unique_ptr<seq::SeqWriter> w = std::move(writers_.front());
        writers_.pop_front();
        try {
            w->close();
        } catch (const AppError& e) {
            if (!failure)
                failure = e;
        }
    }
    writerOf_.clear();
    if (failure)
        throw *failure;
}

}  // namespace split

void SeekCode(RunState& rs, const QString& Scode) { split::lookupClient(rs, Scode, nullptr); }

void Wfile(RunState& rs, Ui& ui, const QString& mfile, const QString& ZFile, const QString& PFile,
           const QByteArray& Pchr, const QByteArray& Pagefile, const QString& DelOption) {
    split::writePiece(rs, ui, nullptr, mfile, ZFile, PFile, Pchr, Pagefile, DelOption);
}
