#include "split/nse_contract.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "split/run_frame.h"


namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr char kTee = char(195);  // left tee of code page 437: a table separator
constexpr char kBar = char(179);  // vertical bar of code page 437

// Columns 6-11 of a "To," line, untrimmed.
QByteArray clientKey(QByteArrayView line) { return text::field(line, 6, 6); }

bool isToLine(QByteArrayView line) { return text::at(line, 1, "To,"); }
bool isSubjectLine(QByteArrayView line) { return text::at(line, 71, "Subject to"); }
bool startsWith(QByteArrayView line, char c) { return !line.isEmpty() && line.front() == c; }

// A stamp-duty line and what of the line after it takes the place of its right-hand end.
struct StampMerge {
    qsizetype col;
    QByteArrayView marker;
    qsizetype nextCol, nextCount;  // the piece of the line after it
    qsizetype ownCol, ownCount;    // the stamp line's own piece after that; none: a bar
};

constexpr StampMerge kStamps[] = {
    {125, "Stamp as required under", 166, 10, 176, 12},
    {128, "schedule 1 to the", 166, 7, 173, 15},
    {128, "Indian Stamp Act", 166, 21, 0, 0},
};

bool isStampLine(QByteArrayView line) {
    for (const StampMerge& m : kStamps)
        if (text::at(line, m.col, m.marker))
            return true;
    return false;
}

bool isTableStart(QByteArrayView line) { return startsWith(line, kTee); }

void appendMerged(QByteArray& to, QByteArrayView stamp, QByteArrayView next, const StampMerge& m) {
    to += text::fieldView(stamp, 1, 165);
    to += text::fieldView(next, m.nextCol, m.nextCount);
    if (m.ownCount)
        to += text::fieldView(stamp, m.ownCol, m.ownCount);
    else
        to += kBar;
    to += kCrLf;
}

struct Piece {
    qsizetype col, count;
};
constexpr Piece kRowPieces[] = {{2, 13},  {16, 7},   {24, 8},  {33, 8},   {42, 33},  {76, 11},
                                {88, 15}, {104, 8}, {113, 33}, {147, 11}, {159, 15}, {175, 12}};

void appendRow(QByteArray& to, QByteArrayView line) {
    to += kBar;
    for (const Piece& p : kRowPieces) {
        to += text::fieldView(line, p.col, p.count);
        to += kBar;
    }
    to += kCrLf;
}

// The print file's lines, with the lines a look-ahead gave back read again first.
class Lines {
public:
    explicit Lines(SplitRun& run) : run_(run) {}
    // False at the end of the input.
    bool read(QByteArrayView& line) {
        if (pos_ < back_.size()) {
            take(line);
            return true;
        }
        readAhead_ = false;
        return run_.readLine(line);
    }
    // 62 past the end.
    void next(QByteArrayView& line) {
        if (pos_ < back_.size()) {
            take(line);
            return;
        }
        readAhead_ = false;
        run_.readNext(line);
    }
    bool atEnd() { return pos_ >= back_.size() && run_.atEnd(); }
    // Whether the line read last had been read by a look-ahead before (and given back).
    bool readAhead() const { return readAhead_; }
    // Lines, each followed by CR LF, to be read before the rest. A line read from here is
    // gone once lines are given back again.
    void giveBack(QByteArrayView lines) {
        QByteArray rest;
        rest.reserve(lines.size() + back_.size() - pos_);
        rest += lines;
        rest += QByteArrayView(back_).sliced(pos_);
        back_.swap(rest);
        pos_ = 0;
    }
    // The one line read last, to be read again.
    void giveBackLine(QByteArrayView line) {
        QByteArray l;
        text::appendLine(l, line);
        giveBack(l);
    }

private:
    void take(QByteArrayView& line) {
        const qsizetype end = back_.indexOf(kCrLf, pos_);
        line = QByteArrayView(back_).sliced(pos_, end - pos_);
        pos_ = end + kCrLf.size();
        readAhead_ = true;
    }

    SplitRun& run_;
    QByteArray back_;
    qsizetype pos_ = 0;
    bool readAhead_ = false;
};

}  // namespace

QByteArray nseTableRow(QByteArrayView line) {
    QByteArray row;
    appendRow(row, line);
    row.chop(kCrLf.size());
    return row;
}

const SplitterSpec& nseContractSpec() {
    static const SplitterSpec spec{QStringLiteral("NC"), Reading::Lines, AllFormatTests, {},
                                   PrnFilter};
    return spec;
}

NsePageHead nsePageHead(const QList<QByteArrayView>& ahead, QByteArrayView pageEndLine,
                        QByteArrayView ownKey) {
    NsePageHead head;
    int taken = int(ahead.size());
    for (int i = 0; i < ahead.size(); ++i) {
        const QByteArrayView line = ahead[i];
        // The page's label ends its head: what follows is the note, read as the note.
        if (isToLine(line) || (!ownKey.isEmpty() && text::fieldView(line, 6, 6) == ownKey)) {
            head.by = isToLine(line) ? NsePageHead::By::Label : NsePageHead::By::OwnKey;
            head.lines = i + 1;
            head.key = clientKey(line);
            return head;
        }
        // A page shorter than a head: it is decided on its own lines.
        if (text::isPageEnd(line)) {
            taken = i + 1;
            head.pageEnd = true;
            break;
        }
    }
    // No label: as the look-ahead reads any page, but a stamp pair or a table is left whole to
    // the main loop (copied as it stands, a table cut at the last line would be read again as
    // a table of its own, which drops every other line), and the line before it decides.
    for (int i = 0; i < taken; ++i) {
        if (isTableStart(ahead[i]) || isStampLine(ahead[i])) {
            taken = i;
            head.pageEnd = false;
            break;
        }
    }
    head.lines = taken;
    head.key = clientKey(taken ? ahead[taken - 1] : pageEndLine);
    return head;
}

namespace {

// What the run has read and not written yet: when the input ends inside a stamp pair, a
// subject block or a table, it goes out before the run fails.
struct Unwritten {
    QByteArray header;
    QByteArray contract;  // the current client's lines since the last write
    QByteArray stamp;     // a stamp line, kept while the line after it is read
    bool stampHeld = false;
};

// A line where the table awaits a row, the line under one or its close, that shows the table
// was never closed: a new client's "To," line, or a page end (a table never runs across a
// page: the next page's head would be read as rows, every other line of it dropped).
bool endsOpenTable(QByteArrayView line) { return isToLine(line) || text::isPageEnd(line); }

class NoteReader {
public:
    NoteReader(SplitRun& run, Unwritten& u) : run_(run), in_(run), u_(u) {}

    void run() {
        u_.header = run_.readLine();
        // The first line heads every client's file: a "To," line there would show the first
        // client's name to every other client.
        if (isToLine(u_.header))
            throw AppError(err::WrongFormat);

        while (in_.read(line_)) {
            // The look-ahead's lines are not tested, even those it gives back to be read again.
            if (!in_.readAhead()) {
                if (isSubjectLine(line_) && !subjectBlock())
                    break;  // the block is whole: the report may end after it
                run_.testFormat(line_);
            }
            if (!stampMerges() || !tables())
                break;
            if (tableLeftOpen_) {
                tableLeftOpen_ = false;
                continue;  // the line that ended it is read again as any line
            }
            if (isToLine(line_))
                toLine();
            else
                text::appendLine(u_.contract, line_);
            if (text::isPageEnd(line_))
                lookAhead();
        }
        // The last client's text is written too.
        if (!u_.contract.isEmpty())
            run_.writeClaimed(u_.header, u_.contract);
    }

private:
    // The subject line and the three after it, as they stand; false when the input ends
    // right after them.
    bool subjectBlock() {
        text::appendLine(u_.contract, line_);
        for (int i = 0; i < 3; ++i) {
            in_.next(line_);
            text::appendLine(u_.contract, line_);
        }
        return in_.read(line_);
    }

    // Each stamp line merged with the line after it; false when the input ends after them.
    bool stampMerges() {
        for (const StampMerge& m : kStamps) {
            if (!text::at(line_, m.col, m.marker))
                continue;
            u_.stamp.resize(0);
            u_.stamp += line_;
            u_.stampHeld = true;
            QByteArrayView next;
            in_.next(next);
            u_.stampHeld = false;
            appendMerged(u_.contract, u_.stamp, next, m);
            if (!in_.read(line_))
                return false;
        }
        return true;
    }

    // Reads one line of the table into line_; false (the line given back) when it ends the
    // table left open.
    bool tableLine() {
        in_.next(line_);
        if (!endsOpenTable(line_))
            return true;
        in_.giveBackLine(line_);
        tableLeftOpen_ = true;
        return false;
    }

    // The table from its start: rows redrawn, the line under each dropped; false when the
    // input ends right after it. A table right after another is a table too.
    bool tables() {
        while (isTableStart(line_)) {
            text::appendLine(u_.contract, line_);
            for (;;) {
                if (!tableLine())
                    return true;
                if (startsWith(line_, kTee))
                    break;
                if (startsWith(line_, ' ')) {
                    appendRow(u_.contract, line_);
                    if (!tableLine())  // the line under every row is dropped
                        return true;
                } else {
                    // Neither a row nor a separator: kept as it is, nothing dropped after it.
                    text::appendLine(u_.contract, line_);
                }
            }
            text::appendLine(u_.contract, line_);
            if (!tableLine())
                return true;
            appendRow(u_.contract, line_);
            // The line under the last row is read only to be dropped: the report may end
            // before it.
            if (in_.atEnd())
                return false;
            if (!tableLine())
                return true;
            if (!in_.read(line_))
                return false;
        }
        return true;
    }

    // A "To," line: the client it names owns what follows. Text another client gathered
    // before it (a second label where the page awaits its end) goes to him first; the first
    // page's head is its client's.
    void toLine() {
        const QByteArray code = clientKey(line_);
        if (!u_.contract.isEmpty() && run_.isOtherClient(code)) {
            run_.writeClaimed(u_.header, u_.contract);
            u_.contract.resize(0);
        }
        text::appendLine(u_.contract, line_);
        key_ = clientKey(line_);
        named_ = !text::isBlank(key_);
        run_.claim(key_);
    }

    // At a page end: the next page's head decides whose page it is, the lines up to its label
    // taken as they stand; a page that ends inside the look-ahead is decided on its own and
    // the page after it looked into in turn.
    void lookAhead() {
        QByteArray pageEndLine(line_.data(), line_.size());
        for (bool pageEnd = true; pageEnd;) {
            QByteArray read;
            QList<qsizetype> starts;
            for (int i = 0; i < kNseLookAheadLines && !in_.atEnd(); ++i) {
                QByteArrayView l;
                in_.next(l);
                starts << read.size();
                text::appendLine(read, l);
            }
            if (starts.isEmpty())
                return;  // nothing follows the page end
            starts << read.size();
            QList<QByteArrayView> ahead;
            for (int i = 0; i + 1 < starts.size(); ++i)
                ahead << QByteArrayView(read).sliced(starts[i], starts[i + 1] - starts[i] - kCrLf.size());
            const NsePageHead head = nsePageHead(ahead, pageEndLine, named_ ? QByteArrayView(key_) : QByteArrayView());
            const QByteArrayView taken = QByteArrayView(read).first(starts[head.lines]);
            if (head.lines < ahead.size())
                in_.giveBack(QByteArrayView(read).sliced(starts[head.lines]));
            pageEnd = head.pageEnd;
            if (pageEnd)
                pageEndLine = ahead[head.lines - 1].toByteArray();

            if (head.by == NsePageHead::By::OwnKey || head.key == key_) {
                u_.contract += taken;
                named_ = named_ || (head.by == NsePageHead::By::Label && !text::isBlank(key_));
                continue;
            }
            run_.writeClaimed(u_.header, u_.contract);
            u_.contract.resize(0);
            u_.contract += taken;
            run_.clearTargets();
            key_ = head.key;
            // Without a label the code field is the one the layout gives a continuation
            // page's key: looked up as it stands, a blank one names nobody.
            named_ = head.by == NsePageHead::By::Label && !text::isBlank(key_);
            run_.claim(key_);
        }
    }

    SplitRun& run_;
    Lines in_;
    Unwritten& u_;
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line_;
    QByteArray key_;      // columns 6-11 of the current client's "To," line, untrimmed
    bool named_ = false;  // a "To," line with a code named the current client
    bool tableLeftOpen_ = false;
};

}  // namespace

void splitNseContract(SplitRun& run) {
    Unwritten u;
    run.cutShortWrites([&] { NoteReader(run, u).run(); },
                       [&] {
                           if (u.stampHeld)
                               text::appendLine(u.contract, u.stamp);
                           if (!u.contract.isEmpty())
                               run.writeClaimed(u.header, u.contract);
                       });
}

}  // namespace split

void MnuSplitfilesNSE(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::nseContractSpec(), split::splitNseContract);
}
