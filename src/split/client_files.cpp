#include "split/client_files.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/client_row.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "platform/text.h"
#include "platform/write_behind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/resource.h>


namespace {

const QString kMasterIndex = QStringLiteral("MSACCODE");

}  // namespace

namespace split {

ClientTargets ClientTargets::of(const RunState& rs) {
    return {rs.ClientMailFile, rs.ClientPrintFile};
}

QString localFile(const RunState& rs) {
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("_") + QStringLiteral("LOCAL.PRN");
}

QString missingCodeLog(const RunState& rs) {
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("Log.txt");
}

void logMissingCode(OutputFolder& folder, const QString& code) {
    folder.append(missingCodeLog(folder.runState()), nullptr,
                  text::toLatin1(code) + QByteArrayLiteral("  Code Not Enter in Master.."), true);
}

namespace {

void toLocalFile(RunState& rs) {
    rs.ClientMailFile = localFile(rs);
    rs.ClientPrintFile.clear();
    rs.EmailFlag = false;
}

// The master, ordered by client code for a seek.
dao::Recordset& masterByCode(RunState& rs) {
    dao::Recordset& master = *rs.MasterRs;
    if (master.index().compare(kMasterIndex, Qt::CaseInsensitive) != 0)
        master.setIndex(kMasterIndex);
    return master;
}

}  // namespace

void unknownOwner(OutputFolder& folder, const QString& code) {
    logMissingCode(folder, code);
    toLocalFile(folder.runState());
}

bool lookupClient(OutputFolder& folder, const QString& Scode) {
    RunState& rs = folder.runState();
    if (!rs.MasterRs)
        throw AppError(err::ObjectNotSet);
    dao::Recordset& master = masterByCode(rs);
    if (Scode.isEmpty())
        return false;

    auto logMissing = [&] { logMissingCode(folder, Scode); };
    const QString code = text::trimBlanks(Scode);

    bool found = false;
    bool wantsOwnFile = false;
    QString printGroup;
    if (const OutputFolder::MasterRow* kept = folder.keptRow(Scode, found)) {
        wantsOwnFile = kept->emailFile;
        printGroup = text::trimBlanks(kept->printFile);
    } else if (!folder.keepsMaster()) {
        master.seek(QStringLiteral("="), {Scode});
        found = !master.noMatch();
        if (found) {
            const master::ClientRow client(master);
            wantsOwnFile = client.emailFile();
            printGroup = text::trimBlanks(client.printFile());
        }
    }
    // An empty master is not an error: the seek simply finds nothing.
    if (!found) {
        logMissing();
        toLocalFile(rs);
        return true;
    }

    // A code or group that cannot be a file name sends its text to the shared local file.
    const bool ownFile = wantsOwnFile && isFileNamePart(code);
    const bool groupFile = printGroup.isEmpty() || isFileNamePart(printGroup);
    const bool logged = (wantsOwnFile && !ownFile) || !groupFile;
    if (logged)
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
    return logged;
}

bool holdsClient(OutputFolder& folder, const QString& code) {
    RunState& rs = folder.runState();
    if (code.isEmpty() || !rs.MasterRs)
        return false;
    bool found = false;
    if (folder.keptRow(code, found) || folder.keepsMaster())
        return found;
    dao::Recordset& master = masterByCode(rs);
    master.seek(QStringLiteral("="), {code});
    return !master.noMatch();
}

void writePage(OutputFolder& folder, Ui& ui, const QString& mfile, const ClientTargets& to,
               const QByteArray& header, const QByteArray& piece, bool clearFirst) {
    const QString* targets[2] = {&to.mailFile, &to.printFile};
    auto counts = [](const QString& t) { return !text::trimBlanks(t).isEmpty(); };

    if (clearFirst) {
        bool any = false;
        for (const QString* t : targets)
            any = any || (counts(*t) && folder.exists(*t));
        if (any)
            folder.deleteOutputs(QStringLiteral("*.prn"));
    }

    for (const QString* t : targets) {
        if (!counts(*t))
            continue;
        ui.setStatus(QStringLiteral("Spliting your ") + mfile + QStringLiteral(" into ") + *t);
        folder.append(*t, &header, piece, true);
    }
}

// ---- OutputFolder ---------------------------------------------------------------------

OutputFolder::OutputFolder(RunState& rs, const QString& dosFolder, const QString& printFile)
    : rs_(rs), names_(rs.FileSys(), dosFolder), printId_(dos::fileId(printFile)) {
    findInput();
}

OutputFolder::~OutputFolder() {
    behind_.reset();  // its work is done before the handles it writes to go
}

void OutputFolder::reload() {
    written_.clear();
    writtenElsewhere_.clear();
    names_.reload();
    findInput();
}

void OutputFolder::findInput() {
    inputNames_.clear();
    if (!printId_ || names_.nativeFolder().isEmpty())
        return;
    // The print file, under whatever name it is linked here.
    for (const QString& name : names_.names())
        if (dos::fileId(names_.nativeFolder() + u'/' + name) == printId_)
            inputNames_.insert(name);
}

bool OutputFolder::exists(const QString& dosPath) {
    QString name;
    if (!names_.holds(dosPath, &name)) {
        settle();
        return rs_.FileSys().fileExists(dosPath);
    }
    return names_.fileExists(name);
}

QString OutputFolder::nativeForCreate(const QString& dosPath) {
    QString name;
    if (!names_.holds(dosPath, &name)) {
        settle();
        return rs_.FileSys().toNativeForCreate(dosPath);
    }
    return names_.nativeFor(name);
}

std::optional<QString> OutputFolder::writtenNative(const QString& dosPath) const {
    QString name;
    if (names_.holds(dosPath, &name)) {
        if (!written_.contains(name))
            return std::nullopt;
        return names_.nativeFor(name);
    }
    if (const auto it = writtenElsewhere_.constFind(dosPath); it != writtenElsewhere_.constEnd())
        return *it;
    return std::nullopt;
}

void OutputFolder::markWritten(const QString& dosPath, const QString& nativePath) {
    QString name;
    if (names_.holds(dosPath, &name))
        written_.insert(names_.spelling(name));  // the very string the folder's names keep
    else
        writtenElsewhere_.insert(dosPath, nativePath);
}

bool OutputFolder::isInput(const QString& nativePath) const {
    if (rs_.FileSys().isProtected(nativePath))
        return true;
    if (!printId_)
        return false;
    const QFileInfo fi(nativePath);
    if (!names_.nativeFolder().isEmpty() && fi.path() == names_.nativeFolder())
        return inputNames_.contains(fi.fileName());
    settle();
    return dos::fileId(nativePath) == printId_;
}

template <class Pieces>
void OutputFolder::appendWith(const QString& dosPath, const QByteArray* header, const Pieces& piecesFor) {
    if (behind_)
        behind_->check();  // a write given earlier failed: this one is not done
    // A file the run has written already is neither new nor the print file: no need to look.
    const std::optional<QString> known = writtenNative(dosPath);
    const bool existed = known || exists(dosPath);
    const QString native = known ? *known : nativeForCreate(dosPath);
    if (!known && existed && isInput(native))
        throw AppError(err::PermissionDenied);
    std::shared_ptr<Handle>& handle = writer(native);
    const std::span<const QByteArrayView> pieces = piecesFor(existed ? nullptr : header);
    if (behind_) {
        // The pieces are copied: the caller's buffers are his again when this returns.
        QByteArray bytes = behind_->buffer();
        qsizetype total = 0;
        for (QByteArrayView p : pieces)
            total += p.size();
        bytes.reserve(total);
        for (QByteArrayView p : pieces)
            bytes.append(p);
        behind_->post(
            [h = handle](QByteArrayView b) {
                const QByteArrayView one[] = {b};
                h->open().writeGathered(one);
            },
            std::move(bytes));
    } else {
        try {
            handle->open().writeGathered(pieces);
        } catch (const AppError&) {
            dropWriter(native);
            throw;
        }
    }
    if (!existed)
        created(native);
    if (!known)
        markWritten(dosPath, native);
}

void OutputFolder::append(const QString& dosPath, const QByteArray* header, QByteArrayView bytes,
                          bool endLine) {
    // Straight from where the bytes lie: a page block of tens of KB is not copied into the
    // handle's buffer first, and a handle that only ever gets whole pieces never needs one.
    const QByteArrayView crlf("\r\n", 2);
    QByteArrayView pieces[4];
    appendWith(dosPath, header, [&](const QByteArray* head) {
        pieces[0] = head ? QByteArrayView(*head) : QByteArrayView();
        pieces[1] = head ? crlf : QByteArrayView();
        pieces[2] = bytes;
        pieces[3] = endLine ? crlf : QByteArrayView();
        return std::span<const QByteArrayView>(pieces);
    });
}

void OutputFolder::appendGathered(const QString& dosPath, std::span<const QByteArrayView> pieces) {
    appendWith(dosPath, nullptr, [&](const QByteArray*) { return pieces; });
}

void OutputFolder::create(const QString& dosPath) {
    if (behind_)
        behind_->check();
    const bool existed = exists(dosPath);
    const QString native = nativeForCreate(dosPath);
    if (existed && isInput(native))
        throw AppError(err::PermissionDenied);
    dropWriter(native);
    if (behind_)
        behind_->post([native](QByteArrayView) { seq::SeqWriter(native, seq::SeqWriter::Mode::Output).close(); });
    else
        seq::SeqWriter(native, seq::SeqWriter::Mode::Output).close();
    if (!existed)
        created(native);
}

int OutputFolder::deleteOutputs(const QString& pattern) {
    closeWriters();
    const int deleted = rs_.FileSys().deleteMatching(rs_.OutFolder, rs_.FilePrefix, pattern);
    reload();
    return deleted;
}

void OutputFolder::keepMaster() {
    KeptMaster byCode;
    try {
        // Only the columns a lookup reads: the copy of a large master stays small (names,
        // addresses and messages are not needed here). Without ORDER BY the rows come in the
        // table's order, as they do for the table itself.
        const QString columns = master::field::Code + u',' + master::field::EmailFile + u',' +
                                master::field::PrintFile;
        const auto rows = rs_.MainDb->openRecordset(
            QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM MASTER"),
            dao::RecordsetType::Snapshot);
        if (rows->recordCount() > 0) {
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            const master::ClientRow row(*rows);
            const QVariant code = rows->value(master::field::Code);
            if (!code.isValid() || code.isNull())
                continue;  // a row without a code is found by no seek
            // Rows come in the table's order: of equal codes the first one is what a seek finds.
            byCode.add(code.toString(), row.emailFile(), row.printFile());
            }
        }
    } catch (const AppError&) {
        return;  // the lookups seek, and report what is wrong with the master there
    }
    master_ = std::move(byCode);
}

const OutputFolder::MasterRow* OutputFolder::keptRow(const QString& code, bool& found) const {
    found = false;
    if (!master_)
        return nullptr;
    const MasterRow* row = master_->find(code);
    found = row != nullptr;
    return row;
}

void OutputFolder::created(const QString& nativePath) {
    names_.created(QFileInfo(nativePath).fileName());
}

seq::SeqWriter& OutputFolder::Handle::open() {
    if (!out)
        out = std::make_unique<seq::SeqWriter>(path, seq::SeqWriter::Mode::Append);
    return *out;
}

std::shared_ptr<OutputFolder::Handle>& OutputFolder::writer(const QString& nativePath) {
    if (auto it = writerOf_.constFind(nativePath); it != writerOf_.constEnd()) {
        writers_.splice(writers_.begin(), writers_, *it);
        return writers_.front();
    }
    if (writers_.size() >= size_t(maxWriters_)) {
        std::shared_ptr<Handle> oldest = std::move(writers_.back());
        writers_.pop_back();
        writerOf_.remove(oldest->path);
        closeHandle(std::move(oldest));
    }
    auto handle = std::make_shared<Handle>();
    handle->path = nativePath;
    if (!behind_)
        handle->open();  // an open that fails is this write's failure
    writers_.push_front(std::move(handle));
    writerOf_.insert(nativePath, writers_.begin());
    return writers_.front();
}

void OutputFolder::closeHandle(std::shared_ptr<Handle> handle) {
    if (behind_)
        behind_->post([h = std::move(handle)](QByteArrayView) {
            if (h->out)
                h->out->close();
        });
    else if (handle->out)
        handle->out->close();
}

void OutputFolder::writeBehind() {
    if (!behind_)
        behind_ = std::make_unique<seq::WriteBehind>();
}

void OutputFolder::writeOnAfterFailure() {
    if (behind_)
        behind_->goOnAfterFailure();
}

void OutputFolder::settle() const {
    // Outside the folder the file system itself is asked, and it must see every write given.
    if (behind_)
        behind_->wait();
}

void OutputFolder::keepWriters(int count) {
    rlimit files{};
    int allowed = count;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        allowed = int(qMin<rlim_t>(rlim_t(count), files.rlim_cur / 2));
    maxWriters_ = qMax(maxWriters_, allowed);
}

void OutputFolder::dropWriter(const QString& nativePath) {
    const auto it = writerOf_.constFind(nativePath);
    if (it == writerOf_.constEnd())
        return;
    std::shared_ptr<Handle> handle = std::move(**it);
    writers_.erase(*it);
    writerOf_.erase(it);
    if (behind_) {
        closeHandle(std::move(handle));
        return;
    }
    handle.reset();  // its destructor closes it; the write's own error is the one raised
}

void OutputFolder::closeWriters() {
    // Every handle is closed even when one fails; the first failure is raised: one of a
    // write behind the reader first, since it was given before any close.
    std::optional<AppError> failure;
    if (behind_) {
        try {
            behind_->wait();
        } catch (const AppError& e) {
            failure = e;
        }
    }
    while (!writers_.empty()) {
        std::shared_ptr<Handle> h = std::move(writers_.front());
        writers_.pop_front();
        try {
            if (h->out)
                h->out->close();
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

// Outside a run: a view of the output folder for this one call.
void SeekCode(RunState& rs, const QString& Scode) {
    split::OutputFolder folder(rs, rs.OutFolder, QString());
    split::lookupClient(folder, Scode);
    folder.closeWriters();
}

void Wfile(RunState& rs, Ui& ui, const QString& mfile, const QString& ZFile, const QString& PFile,
           const QByteArray& Pchr, const QByteArray& Pagefile, const QString& DelOption) {
    split::OutputFolder folder(rs, rs.OutFolder, QString());
    split::writePage(folder, ui, mfile, {ZFile, PFile}, Pchr, Pagefile,
                     DelOption == QLatin1String("Y"));
    folder.closeWriters();
}
