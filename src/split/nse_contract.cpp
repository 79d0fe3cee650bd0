#include "split/nse_contract.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

#include <utility>

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr char kTee = char(195);  // left tee of code page 437: a table separator
constexpr char kBar = char(179);  // vertical bar of code page 437

// Columns 6-11 of a "To," line, untrimmed.
// A line's columns count from its text: printer control bytes before it are none.
using printer::columns;

QByteArray clientKey(QByteArrayView line) { return text::field(columns(line), 6, 6); }
// A code in columns 6-11 that runs on past them is another report's longer code: no key.
bool wholeKey(QByteArrayView line) { return codeField(columns(line), 6, 6).whole; }

bool isToLine(QByteArrayView line) { return text::at(columns(line), 1, "To,"); }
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

bool isTableStart(QByteArrayView line) { return startsWith(columns(line), kTee); }

// Whether a line is one of a subject block (the subject line or one of the three under it,
// copied as they stand); left: the block's lines still to come, kept from line to line.
bool inSubjectBlock(QByteArrayView line, int& left) {
    if (left > 0) {
        --left;
        return true;
    }
    if (!isSubjectLine(line))
        return false;
    left = 3;
    return true;
}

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

SplitRun::AheadLine NseHeadSearch::next(QByteArrayView line, int index) {
    using Line = SplitRun::AheadLine;
    const bool past = index >= kNseLookAheadLines;
    // Below a table the head has ended: past the head's lines the table is the note's.
    if (past && table_)
        return ended(Line::Before);
    if (isToLine(line)) {
        label_ = index;
        return Line::Last;
    }
    // The client's key names his continuation page wherever his head puts it; a "To," line
    // below it is a new note's label all the same (a head may name the client before).
    if (ownKeyAt_ < 0 && !ownKey_.isEmpty() && text::fieldView(columns(line), 6, 6) == ownKey_ &&
        wholeKey(line))
        ownKeyAt_ = index;
    // The three lines under a subject line are copied as they stand, a box ruler among them
    // no table. A stamp line is the head's as well as the body's: it ends nothing.
    const bool inBlock = inSubjectBlock(line, subjectLines_);
    const bool table = !inBlock && isTableStart(line);
    if (past)
        return table ? ended(Line::Before) : Line::More;
    if (bodyAt_ < 0 && !inBlock && (table || isStampLine(line)))
        bodyAt_ = index;
    table_ = table_ || table;
    return Line::More;
}

NsePageHead NseHeadSearch::head(const SplitRun::Ahead& ahead, QByteArrayView pageEndLine) const {
    NsePageHead head = whose(ahead, pageEndLine);
    // The lines given back are read again within the subject block they belong to: its box
    // ruler is none of the note's tables.
    head.subjectLines = subjectFrom_;
    for (int i = 0; i < head.lines; ++i)
        inSubjectBlock(ahead.line(i), head.subjectLines);
    return head;
}

NsePageHead NseHeadSearch::whose(const SplitRun::Ahead& ahead, QByteArrayView pageEndLine) const {
    NsePageHead head;
    // The page's label ends its head, whatever its length: what follows is the note. Above
    // it the head may name anyone, the client before included.
    if (label_ >= 0) {
        head.by = NsePageHead::By::Label;
        head.lines = label_ + 1;
        head.key = clientKey(ahead.line(label_));
        head.whole = wholeKey(ahead.line(label_));
        return head;
    }
    // No label: the client's key in his head names his continuation page.
    if (ownKeyAt_ >= 0) {
        head.by = NsePageHead::By::OwnKey;
        head.lines = ownKeyAt_ + 1;
        head.key = ownKey_.toByteArray();
        return head;
    }
    // Nothing names the page: the head's 14 lines are taken, the last decides, as for any page;
    // a page shorter than a head is decided on its own lines. But where the input ends before
    // the page's structure ended the search (a page end, a table), its label may be what was
    // cut away: the lines read name nobody, whatever code-like line stands among them.
    const bool cut = ahead.lines() > 0 && !ended_ && !text::isPageEnd(ahead.last());
    int taken = qMin(ahead.lines(), kNseLookAheadLines);
    head.pageEnd = taken == ahead.lines() && taken > 0 && text::isPageEnd(ahead.last());
    // A stamp pair or a table is left whole to the main loop (copied as it stands, a table cut
    // at the last line would be read again as a table of its own, which drops every other
    // line), and the line before it decides.
    if (bodyAt_ >= 0 && bodyAt_ < taken) {
        taken = bodyAt_;
        head.pageEnd = false;
    }
    head.lines = taken;
    const QByteArrayView deciding = taken ? ahead.line(taken - 1) : pageEndLine;
    head.key = cut ? QByteArray(6, ' ') : clientKey(deciding);
    head.whole = cut || wholeKey(deciding);
    return head;
}

NsePageHead nsePageHead(std::span<const QByteArrayView> following, QByteArrayView pageEndLine,
                        QByteArrayView ownKey, int subjectLines) {
    NseHeadSearch search(ownKey, subjectLines);
    SplitRun::Ahead ahead;
    for (QByteArrayView l : following) {
        const SplitRun::AheadLine said = search.next(l, ahead.lines());
        if (said == SplitRun::AheadLine::Before || !ahead.take(l, said))
            break;
    }
    return search.head(ahead, pageEndLine);
}

namespace {

// A line where the table awaits a row, the line under one or its close, that shows the table
// was never closed: a new client's "To," line, or a page end (a table never runs across a
// page: the next page's head would be read as rows, every other line of it dropped).
bool endsOpenTable(QByteArrayView line) { return isToLine(line) || text::isPageEnd(line); }

}  // namespace

void splitNseContract(SplitRun& run) {
    // The current client's lines since the last write are the run's unwritten text: when the
    // input ends inside a stamp pair, a subject block or a table, the run writes them.
    SplitRun::Unwritten& u = run.unwritten();
    QByteArray& note = u.text;
    u.header = run.readLine();
    // The first line heads every client's file: a "To," line there would show the first
    // client's name to every other client.
    if (isToLine(u.header))
        throw AppError(err::WrongFormat);
    QByteArray key;       // columns 6-11 of the current client's "To," line, untrimmed
    bool wholeCode = true;  // the key's code ends inside its columns (else it names nobody)
    bool named = false;   // a "To," line with a code named the current client
    QByteArray stamp;     // a stamp line, while the line after it is merged into it
    QByteArrayView line;  // a view of the read buffer, gone at the next read
    bool tableLeftOpen = false;

    auto writeNote = [&] {
        run.write(u.header, note);
        note.resize(0);  // keeps its storage for the next client
    };
    // A subject block's lines from the one held, `lines` of them (the subject line and the
    // three under it, or the rest of a block a look-ahead read into), as they stand; false
    // when the input ends right after them.
    auto subjectBlock = [&](int lines) {
        for (;;) {
            text::appendLine(note, line);
            if (--lines == 0)
                break;
            run.readNext(line);
        }
        return run.readLine(line);
    };
    // Each stamp line merged with the line after it; false when the input ends after them.
    // A stamp line stands in the note as it is while the line after it is read.
    auto stampMerges = [&] {
        for (const StampMerge& m : kStamps) {
            if (!text::at(line, m.col, m.marker))
                continue;
            const qsizetype at = note.size();
            text::appendLine(note, line);
            QByteArrayView next;
            run.readNext(next);
            stamp.resize(0);
            stamp += QByteArrayView(note).sliced(at, note.size() - at - kCrLf.size());
            note.resize(at);
            appendMerged(note, stamp, next, m);
            if (!run.readLine(line))
                return false;
        }
        return true;
    };
    // One line of the table into line; false (the line given back) when it ends the table
    // left open.
    auto tableLine = [&] {
        run.readNext(line);
        if (!endsOpenTable(line))
            return true;
        run.giveBackLine(line);
        tableLeftOpen = true;
        return false;
    };
    // The table from its start: rows redrawn, the line under each dropped; false when the
    // input ends right after it. A table right after another is a table too.
    auto tables = [&] {
        while (isTableStart(line)) {
            text::appendLine(note, line);
            for (;;) {
                if (!tableLine())
                    return true;
                if (startsWith(columns(line), kTee))
                    break;
                if (startsWith(line, ' ')) {
                    appendRow(note, line);
                    if (!tableLine())  // the line under every row is dropped
                        return true;
                } else {
                    // Neither a row nor a separator: kept as it is, nothing dropped after it.
                    text::appendLine(note, line);
                }
            }
            text::appendLine(note, line);
            if (!tableLine())
                return true;
            appendRow(note, line);
            // The line under the last row is read only to be dropped: the report may end
            // before it.
            if (run.atEnd())
                return false;
            if (!tableLine())
                return true;
            if (!run.readLine(line))
                return false;
        }
        return true;
    };
    // A "To," line: the client it names owns what follows. Text another client gathered
    // before it (a second label where the page awaits its end) goes to him first; the first
    // page's head is its client's.
    auto claimKey = [&] {
        if (wholeCode)
            run.claim(key);
        else
            run.nobody(key);
    };
    auto toLine = [&] {
        key = clientKey(line);
        wholeCode = wholeKey(line);
        if (!note.isEmpty() && (!wholeCode || run.isOtherClient(key)))
            writeNote();
        text::appendLine(note, line);
        named = wholeCode && !text::isBlank(key);
        claimKey();
    };
    // At a page end: the next page's head decides whose page it is, the lines up to its label
    // taken as they stand, the rest read again as the note; a page that ends inside the head's
    // lines is decided on its own and the page after it looked into in turn.
    SplitRun::Ahead ahead;
    QByteArray pageEndLine;
    int subjectLines = 0;  // lines of a subject block the look-ahead read into, still to come
    auto lookAhead = [&] {
        pageEndLine.resize(0);
        pageEndLine += line;
        for (bool pageEnd = true; pageEnd;) {
            NseHeadSearch search(named ? QByteArrayView(key) : QByteArrayView(), subjectLines);
            run.readAhead(ahead, [&search](QByteArrayView l, int i) { return search.next(l, i); });
            if (ahead.lines() == 0)
                return;  // nothing follows the page end
            const NsePageHead head = search.head(ahead, pageEndLine);
            run.giveBackFrom(ahead, head.lines);
            subjectLines = head.subjectLines;
            pageEnd = head.pageEnd;
            if (pageEnd) {
                pageEndLine.resize(0);
                pageEndLine += ahead.last();
            }
            if (head.by == NsePageHead::By::OwnKey || (head.key == key && head.whole == wholeCode)) {
                note += ahead.text;
                named = named || (head.by == NsePageHead::By::Label && wholeCode && !text::isBlank(key));
                continue;
            }
            writeNote();
            note += ahead.text;
            run.disown();
            key = head.key;
            wholeCode = head.whole;
            // Without a label the code field is the one the layout gives a continuation
            // page's key: looked up as it stands, a blank one names nobody.
            named = head.by == NsePageHead::By::Label && wholeCode && !text::isBlank(key);
            claimKey();
        }
    };

    while (run.readLine(line)) {
        // A line read again is read as any line, a subject block's included; but the lines a
        // look-ahead read, taken or given back, are not tested against the report's format.
        // The rest of a subject block the look-ahead ended inside is the block's, as it stands.
        if (const int rest = std::exchange(subjectLines, 0); rest > 0 ? !subjectBlock(rest)
                                                                     : isSubjectLine(line) && !subjectBlock(4))
            break;  // the block is whole: the report may end after it
        if (!run.readAgain())
            run.testFormat(line);
        if (!stampMerges() || !tables())
            break;
        if (std::exchange(tableLeftOpen, false))
            continue;  // the line that ended it is read again as any line
        if (isToLine(line))
            toLine();
        else
            text::appendLine(note, line);
        if (text::isPageEnd(line))
            lookAhead();
    }
    // The last client's text is written too.
    if (!note.isEmpty())
        writeNote();
}

}  // namespace split

void MnuSplitfilesNSE(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::nseContractSpec(), split::splitNseContract);
}
