#include "split_special/exch_file.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

#include <QHash>
#include <QSet>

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

QByteArrayView tradeCode(QByteArrayView field) {
    const qsizetype slash = field.indexOf('/');
    if (slash < 0)
        return field;
    return field.sliced(slash + 1).first(qMin<qsizetype>(6, field.size() - slash - 1));
}

namespace {

// The client files of one run: where a code's lines go, each file started afresh at its first
// line of the run (a name the prefix dialog's clean-up does not take, such as ".TXT", may hold
// an earlier run's lines) and appended to after that. A trade file names its clients line by
// line in the order of trading, so lines are gathered per file and written a few megabytes at
// a time rather than one open and close a line; each file gets its lines in the order read.
class TradeTargets {
public:
    TradeTargets(split::SplitRun& run, const QString& extension) : run_(run), extension_(extension) {}

    // The file of the code; a code that cannot name a file sends its lines to the shared local
    // file, with a line in the missing-code log each time.
    const QString& fileOf(QByteArrayView code) {
        const QByteArray trimmed = text::trimBlanks(code);
        if (haveLast_ && trimmed == lastCode_ && !lastLocal_)
            return lastFile_;
        lastCode_ = trimmed;
        haveLast_ = true;
        lastFile_ = ownFile(run_.rs, trimmed, extension_);
        lastLocal_ = lastFile_.isEmpty();
        if (lastLocal_) {
            lastFile_ = split::localFile(run_.rs);
            run_.logMissing(trimmed);
        }
        return lastFile_;
    }

    // "Spliting your " + print file + " into " + the record's file (shown once while it stays).
    void show(const QString& file) {
        if (file == shown_)
            return;
        shown_ = file;
        run_.ui.setStatus(QStringLiteral("Spliting your ") + run_.printFile() +
                          QStringLiteral(" into ") + file);
    }

    void write(const QString& file, QByteArrayView line) {
        QByteArray& lines = pending_[file];
        text::appendLine(lines, line);
        pendingBytes_ += line.size() + 2;
        if (pendingBytes_ >= kMaxPending)
            flush();
    }

    // Every gathered line to its file.
    void flush() {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            const QString key = it.key().toUpper();
            if (!started_.contains(key)) {
                if (run_.fileExists(it.key()))
                    run_.createFile(it.key());
                started_.insert(key);
            }
            run_.appendBytes(it.key(), it.value());
            it.value().clear();
        }
        pending_.clear();
        pendingBytes_ = 0;
    }

private:
    static constexpr qsizetype kMaxPending = 8 << 20;

    split::SplitRun& run_;
    QString extension_;
    QSet<QString> started_;
    QHash<QString, QByteArray> pending_;
    qsizetype pendingBytes_ = 0;
    QByteArray lastCode_;
    bool haveLast_ = false;
    bool lastLocal_ = false;
    QString lastFile_;
    QString shown_;
};

// A line holding a line feed is more than one record read as one (a file whose lines end in
// a line feed alone): its records cannot be told apart, so none of them is given to a client.
void refuseJoinedRecords(QByteArrayView line) {
    if (line.contains('\n'))
        throw AppError(err::WrongFormat);
}

}  // namespace

namespace {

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
        if (FTYPE == TradeFile::NseCsv) {
            QByteArrayView first;
            QByteArrayView other;
            if (!tradeField(line, Sepr, 8, first) || !tradeField(line, Sepr, 10, other))
                throw AppError(err::SubscriptRange);
            const bool firstNone = text::trimBlanks(first) == "0";
            field = firstNone ? other : first;
            if (!firstNone && text::trimBlanks(other) != "0")
                second = other;
        } else if (!tradeField(line, Sepr, clm, field)) {
            throw AppError(err::SubscriptRange);
        }
        const QString file = targets.fileOf(tradeCode(field));
        targets.show(file);
        if (!second.isEmpty()) {
            // The second party's file first; his field is taken whole. A party on both sides
            // of his own trade gets the line once.
            const QString& secondFile = targets.fileOf(second);
            if (secondFile.compare(file, Qt::CaseInsensitive) != 0)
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
        // What was read before the failure is in its files, as if written line by line.
        try {
            targets.flush();
        } catch (const AppError&) {
            // The first failure is the one the run tells.
        }
        throw;
    }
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
