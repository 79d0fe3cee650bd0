#include "split_special/exch_file.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

#include <QHash>

#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <sys/mman.h>

namespace split_special {

bool tradeField(QByteArrayView line, QByteArrayView separator, int n, QByteArrayView& field) {
    qsizetype start = 0;
    for (int k = 0; k < n; ++k) {
        const qsizetype at = line.indexOf(separator, start);
        if (at < 0)
            return false;
        start = at + separator.size();
    }
    const qsizetype end = line.indexOf(separator, start);
    field = line.sliced(start, (end < 0 ? line.size() : end) - start);
    return true;
}

int tradeFields(QByteArrayView line, char separator, QByteArrayView* fields, int count) {
    if (count <= 0)
        return 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    const char* start = p;
    int n = 0;
    for (;; ++p) {
        if (p == end || *p == separator) {
            fields[n++] = QByteArrayView(start, p - start);
            if (p == end || n == count)
                return n;
            start = p + 1;
        }
    }
}

QByteArrayView tradeCode(QByteArrayView field) {
    const qsizetype slash = field.indexOf('/');
    if (slash < 0)
        return field;
    return field.sliced(slash + 1).first(qMin<qsizetype>(6, field.size() - slash - 1));
}

namespace {

// Room for the gathered lines, asked for in huge pages where the system gives them: filling
// it then costs a few page faults rather than thousands.
class GatherRoom {
public:
    explicit GatherRoom(size_t size) : size_(size) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(p, size, MADV_HUGEPAGE);
        data_ = static_cast<char*>(p);
    }
    ~GatherRoom() { ::munmap(data_, size_); }
    GatherRoom(const GatherRoom&) = delete;
    GatherRoom& operator=(const GatherRoom&) = delete;

    char* get() const { return data_; }

private:
    char* data_;
    size_t size_;
};

// The client files of one run: where a code's lines go, each file started afresh at its first
// line of the run (a name the prefix dialog's clean-up does not take, such as ".TXT", may hold
// an earlier run's lines) and appended to after that. A trade file names its clients line by
// line in the order of trading, so lines are gathered per file and written a few megabytes at
// a time rather than one open and close a line; each file gets its lines in the order read.
class TradeTargets {
public:
    TradeTargets(split::SplitRun& run, const QString& extension) : run_(run), extension_(extension) {
        pieces_.reserve(kMaxPending / 128);
        // Each write-out goes to every client's file in turn: kept open, they are not opened
        // again at every write-out.
        run_.keepWriters(kKeptFiles);
        // A write-out holds lines read before any of its writes: one file that fails does not
        // keep them from the other clients' files.
        run_.writeOnAfterFailure();
    }

    // The file of the code; a code that cannot name a file sends its lines to the shared local
    // file, with a line in the missing-code log each time.
    int fileOf(QByteArrayView code) {
        const QByteArrayView view = text::trimBlanksView(code);
        // A client's lines often come one after another: those are looked up once.
        const CodeSlot* known = lastCode_ >= 0 && keyOf(codes_[lastCode_]) == view ? &codes_[lastCode_] : nullptr;
        if (!known) {
            const size_t hash = qHash(view, QHashSeed::globalSeed());
            qsizetype at = findCode(view, hash);
            if (codes_[at].keyAt < 0)
                at = addCode(view, hash, at);
            lastCode_ = at;
            known = &codes_[at];
        }
        if (known->local)
            run_.nobody(view);
        return known->file;
    }

    // "Spliting your " + print file + " into " + the record's file. Nothing repaints the panel
    // while the run reads, so it is given the text now and then and at the end only.
    void show(int file) {
        shown_ = file;
        if (++sinceShown_ >= kShowEvery)
            showNow();
    }
    void showNow() {
        sinceShown_ = 0;
        if (shown_ >= 0 && shown_ != showing_)
            run_.ui.setStatus(files_[shown_].status);
        showing_ = shown_;
    }

    void write(int file, QByteArrayView line) {
        const qsizetype n = line.size() + 2;
        if (used_ + n > kMaxPending) {
            flush();
            if (n > kMaxPending) {
                // A line longer than the whole gathering room goes out on its own.
                start(files_[file]);
                run_.appendLine(files_[file].name, line);
                return;
            }
        }
        char* at = arena_.get() + used_;
        std::memcpy(at, line.data(), size_t(line.size()));
        at[line.size()] = '\r';
        at[line.size() + 1] = '\n';
        used_ += n;
        File& f = files_[file];
        if (f.pieces > 0 && f.last == qsizetype(pieces_.size()) - 1) {
            // The file's lines go on where its last piece ends.
            pieces_[f.last].length += quint32(n);
            return;
        }
        f.last = qint32(pieces_.size());
        ++f.pieces;
        pieces_.push_back({quint32(used_ - n), quint32(n), file});
    }

    // Every gathered line to its file, each file in one write. The pieces are put in order of
    // file in one pass (a counting sort: each file's keep the order read), so that each
    // file's are side by side for its write. Every file is tried, also after one failed; the
    // first failure is raised once all are.
    void flush() {
        // A write-out that failed ends the run here: the lines gathered since were read after
        // it. (Its writes were done while those were read: this seldom waits.)
        run_.settleWrites();
        qsizetype at = 0;
        for (File& f : files_) {
            f.slot = at;
            at += f.pieces;
        }
        gathered_.resize(at);
        for (const Piece& p : pieces_) {
            File& f = files_[p.file];
            gathered_[f.slot++] = QByteArrayView(arena_.get() + p.offset, p.length);
        }
        std::optional<AppError> failure;
        for (File& f : files_) {
            if (f.pieces == 0)
                continue;
            // A failure raised here may be an earlier write's, met before this one was given:
            // the file is tried once more.
            for (int tries = 0; tries < 2; ++tries) {
                try {
                    start(f);
                    run_.appendGathered(f.name, std::span(gathered_).subspan(f.slot - f.pieces, f.pieces));
                    break;
                } catch (const AppError& e) {
                    if (!failure)
                        failure = e;
                }
            }
            f.pieces = 0;
        }
        used_ = 0;
        pieces_.clear();  // its room is kept for the next lines
        if (failure)
            throw *failure;
    }

private:
    // The lines read since the last write-out, in the order read, and where each file's are.
    static constexpr qsizetype kMaxPending = 16 << 20;
    static constexpr int kShowEvery = 4096;
    static constexpr int kKeptFiles = 8192;

    struct File {
        QString name;
        QString status;
        qint32 pieces = 0;  // how many pieces of the arena are its
        qint32 last = -1;   // its last piece
        qsizetype slot = 0; // where its pieces end in gathered_ once sorted
        bool started = false;
    };
    // A stretch of the arena that belongs to one file: one line or several read one after
    // another.
    struct Piece {
        quint32 offset;
        quint32 length;
        qint32 file;
    };

    // Codes seen in the run, in an open-addressing table whose keys lie side by side in
    // codeKeys_: a trade file names a few thousand clients a million times.
    struct CodeSlot {
        size_t hash = 0;
        qsizetype keyAt = -1;  // -1: a free slot
        qsizetype keyLength = 0;
        int file = 0;
        bool local = false;
    };

    QByteArrayView keyOf(const CodeSlot& c) const {
        return QByteArrayView(codeKeys_.constData() + c.keyAt, c.keyLength);
    }

    // The slot of the code, or the free slot where it belongs.
    qsizetype findCode(QByteArrayView code, size_t hash) const {
        const size_t mask = codes_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const CodeSlot& c = codes_[i];
            if (c.keyAt < 0 || (c.hash == hash && keyOf(c) == code))
                return qsizetype(i);
        }
    }

    // A code met for the first time: its file (one for names that differ in letter case
    // only) is found once. Returns its slot.
    qsizetype addCode(QByteArrayView code, size_t hash, qsizetype at) {
        QString file = ownFile(run_.rs, code, extension_);
        const bool local = file.isEmpty();
        if (local)
            file = split::localFile(run_.rs);
        const QString key = file.toUpper();
        auto same = byFile_.constFind(key);
        int n;
        if (same != byFile_.constEnd()) {
            n = *same;
        } else {
            n = int(files_.size());
            files_.push_back({file, QStringLiteral("Spliting your ") + run_.printFile() +
                                        QStringLiteral(" into ") + file});
            byFile_.insert(key, n);
        }
        if (2 * (codeCount_ + 1) > qsizetype(codes_.size())) {
            growCodes();
            at = findCode(code, hash);
        }
        CodeSlot& c = codes_[at];
        c = {hash, codeKeys_.size(), code.size(), n, local};
        codeKeys_.append(code);
        ++codeCount_;
        return at;
    }

    void growCodes() {
        std::vector<CodeSlot> old(codes_.size() * 2);
        old.swap(codes_);
        const size_t mask = codes_.size() - 1;
        for (const CodeSlot& c : old) {
            if (c.keyAt < 0)
                continue;
            size_t i = c.hash & mask;
            while (codes_[i].keyAt >= 0)
                i = (i + 1) & mask;
            codes_[i] = c;
        }
    }

    // The file starts afresh at its first write of the run.
    void start(File& f) {
        if (f.started)
            return;
        if (run_.fileExists(f.name))
            run_.createFile(f.name);
        f.started = true;
    }

    split::SplitRun& run_;
    QString extension_;
    std::vector<File> files_;
    QHash<QString, int> byFile_;
    std::vector<CodeSlot> codes_ = std::vector<CodeSlot>(4096);
    QByteArray codeKeys_;
    qsizetype codeCount_ = 0;
    qsizetype lastCode_ = -1;  // the slot of the last code looked up
    GatherRoom arena_{size_t(kMaxPending)};
    qsizetype used_ = 0;
    std::vector<Piece> pieces_;
    std::vector<QByteArrayView> gathered_;
    int shown_ = -1;
    int showing_ = -1;
    int sinceShown_ = kShowEvery - 1;
};

// A line holding a line feed is more than one record read as one (a file whose lines end in
// a line feed alone): its records cannot be told apart, so none of them is given to a client.
void refuseJoinedRecords(QByteArrayView line) {
    if (line.contains('\n'))
        throw AppError(err::WrongFormat);
}

// Fields a and b (a <= b) of the line; false when it has fewer than b + 1.
bool fieldsOf(QByteArrayView line, QByteArrayView separator, int a, QByteArrayView& fieldA, int b,
              QByteArrayView& fieldB) {
    constexpr int MaxFields = 32;
    if (separator.size() != 1 || b >= MaxFields)
        return tradeField(line, separator, a, fieldA) && tradeField(line, separator, b, fieldB);
    QByteArrayView fields[MaxFields];
    if (tradeFields(line, separator.front(), fields, b + 1) <= b)
        return false;
    fieldA = fields[a];
    fieldB = fields[b];
    return true;
}

void splitTrades(split::SplitRun& run, TradeTargets& targets, QByteArrayView Sepr, TradeFile FTYPE,
                 int clm) {
    const bool twoLines = FTYPE == TradeFile::BseBr || FTYPE == TradeFile::BseTr;
    QByteArrayView line;
    while (run.readLine(line)) {
        if (line.isEmpty()) {
            // The end of the data, as long as nothing but blank lines follows.
            while (run.readLine(line))
                if (!text::trimBlanks(line).isEmpty())
                    throw AppError(err::WrongFormat);
            return;
        }
        refuseJoinedRecords(line);
        QByteArrayView field;
        QByteArrayView second;  // NSE TRADE.CSV: the second party, when both are named
        bool twoParties = false;
        if (FTYPE == TradeFile::NseCsv) {
            QByteArrayView first;
            QByteArrayView other;
            if (!fieldsOf(line, Sepr, 8, first, 10, other))
                throw AppError(err::SubscriptRange);
            const bool firstNone = text::trimBlanksView(first) == "0";
            field = firstNone ? other : first;
            twoParties = !firstNone && text::trimBlanksView(other) != "0";
            second = other;
        } else if (!fieldsOf(line, Sepr, clm, field, clm, field)) {
            throw AppError(err::SubscriptRange);
        }
        const int file = targets.fileOf(tradeCode(field));
        targets.show(file);
        if (twoParties) {
            // The second party's file first; his field is taken whole. A party on both sides
            // of his own trade gets the line once.
            const int secondFile = targets.fileOf(second);
            if (secondFile != file)
                targets.write(secondFile, line);
        }
        targets.write(file, line);
        if (twoLines) {
            QByteArrayView next;
            if (!run.readLine(next))
                throw AppError(err::InputPastEnd);
            refuseJoinedRecords(next);
            targets.write(file, next);
        }
    }
}

}  // namespace

void ExchFile(split::SplitRun& run, QByteArrayView Sepr, TradeFile FTYPE, int clm,
              const QString& Fext) {
    TradeTargets targets(run, Fext);
    try {
        splitTrades(run, targets, Sepr, FTYPE, clm);
    } catch (const AppError&) {
        // What was read before the failure goes to its files, as if written line by line: a
        // write of it that fails came before this failure, and is the one the run reports.
        targets.showNow();
        targets.flush();
        throw;
    }
    targets.showNow();
    targets.flush();
}

void splitBseBr(split::SplitRun& run) { ExchFile(run, "|", TradeFile::BseBr, 10, QStringLiteral(".dat")); }
void splitBseTr(split::SplitRun& run) { ExchFile(run, "|", TradeFile::BseTr, 9, QStringLiteral(".001")); }
void splitNseTrade(split::SplitRun& run) { ExchFile(run, ",", TradeFile::NseTxt, 14, QStringLiteral(".TXT")); }
void splitNseCsv(split::SplitRun& run) { ExchFile(run, ",", TradeFile::NseCsv, 20, QStringLiteral(".CSV")); }

}  // namespace split_special

void MnuSplitfilesBSEBR(RunState& rs, Ui& ui) {
    using namespace split_special;
    split::runSplit(rs, ui, tradeFileSpec(TradeFile::BseBr), splitBseBr);
}

void MnuSplitfilesBSETR(RunState& rs, Ui& ui) {
    using namespace split_special;
    split::runSplit(rs, ui, tradeFileSpec(TradeFile::BseTr), splitBseTr);
}

void MnuSplitfilesNSETrade(RunState& rs, Ui& ui) {
    using namespace split_special;
    split::runSplit(rs, ui, tradeFileSpec(TradeFile::NseTxt), splitNseTrade);
}

void MnuSplitfilesNSECSV(RunState& rs, Ui& ui) {
    using namespace split_special;
    split::runSplit(rs, ui, tradeFileSpec(TradeFile::NseCsv), splitNseCsv);
}
