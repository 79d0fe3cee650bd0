#include "split/nse_contract.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "split/run_frame.h"


namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kLookAheadLines = 14;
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
        return run_.readLine(line);
    }
    // 62 past the end.
    void next(QByteArrayView& line) {
        if (pos_ < back_.size())
            take(line);
        else
            run_.readNext(line);
    }
    bool atEnd() { return pos_ >= back_.size() && run_.atEnd(); }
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

private:
    void take(QByteArrayView& line) {
        const qsizetype end = back_.indexOf(kCrLf, pos_);
        line = QByteArrayView(back_).sliced(pos_, end - pos_);
        pos_ = end + kCrLf.size();
    }

    SplitRun& run_;
    QByteArray back_;
    qsizetype pos_ = 0;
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

namespace {

// What the run has read and not written yet: when the input ends inside a stamp pair, a
// subject block or a table, it goes out before the run fails.
struct Unwritten {
    QByteArray header;
    QByteArray contract;  // the current client's lines since the last write
    QByteArray stamp;     // a stamp line, kept while the line after it is read
    bool stampHeld = false;
};

void readNotes(SplitRun& run, Unwritten& unwritten) {
    RunState& rs = run.rs;
    QByteArray& header = unwritten.header;
    QByteArray& contract = unwritten.contract;
    QByteArray& stamp = unwritten.stamp;
    bool& stampHeld = unwritten.stampHeld;

    header = run.readLine();
    // The first line heads every client's file: a "To," line there would show the first
    // client's name to every other client.
    if (isToLine(header))
        throw AppError(err::WrongFormat);

    QByteArray key;  // columns 6-11 of the current client's "To," line, untrimmed
    // The key came from a look-ahead that met no "To," line: nobody's, until a "To," line
    // names a client.
    bool keyIsGuess = false;
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    QByteArrayView next;
    QByteArray ahead;
    QByteArray aheadKey;
    Lines in(run);

    // The next line is one a look-ahead gave back: the main loop reads it as it would have
    // read it there, without the subject block and the format tests.
    bool held = false;

    for (;;) {
        const bool examine = !held;
        held = false;
        if (!in.read(line))
            break;
        if (examine) {
            if (isSubjectLine(line)) {
                text::appendLine(contract, line);
                for (int i = 0; i < 3; ++i) {
                    in.next(line);
                    text::appendLine(contract, line);
                }
                if (!in.read(line))
                    break;  // the block is whole: the report may end after it
            }
            run.testFormat(line);
        }

        bool ended = false;
        for (const StampMerge& m : kStamps) {
            if (!text::at(line, m.col, m.marker))
                continue;
            stamp.resize(0);
            stamp += line;
            stampHeld = true;
            in.next(next);
            stampHeld = false;
            appendMerged(contract, stamp, next, m);
            if (!in.read(line)) {
                ended = true;
                break;
            }
        }

        // A table right after another is a table too.
        while (!ended && isTableStart(line)) {
            text::appendLine(contract, line);
            for (;;) {
                in.next(line);
                if (startsWith(line, kTee))
                    break;
                if (startsWith(line, ' ')) {
                    appendRow(contract, line);
                    in.next(next);  // the line under every row is dropped
                } else {
                    // Neither a row nor a separator: kept as it is, nothing dropped after it.
                    text::appendLine(contract, line);
                }
            }
            text::appendLine(contract, line);
            in.next(line);
            appendRow(contract, line);
            in.next(next);
            ended = !in.read(line);
        }
        if (ended)
            break;

        const bool toLine = isToLine(line);
        const bool blankKey = toLine && text::isBlank(clientKey(line));
        // A "To," line met while text is gathered: what came before it goes to its own owner
        // first when that is another client, nobody (a page that named no one), or when the
        // line itself names nobody.
        if (toLine && !contract.isEmpty() && (keyIsGuess || blankKey || run.isOtherClient(clientKey(line)))) {
            run.writeClaimed(header, contract);
            contract.resize(0);
        }
        text::appendLine(contract, line);
        if (toLine) {
            key = clientKey(line);
            keyIsGuess = false;
            if (blankKey)
                run.ownerUnknown(key);
            else
                run.claim(key);
        }

        // Look ahead into the next page as far as its "To," line: the 14th line decides, and
        // the lines up to it are the page's as they stand. A "To," line or the client's key
        // above it names the page's client all the same and ends the look-ahead, so that a
        // second client's "To," line is met by the main loop; a page end above it ends it
        // too, and the page after that is looked into in turn.
        // When the 14th line is neither the awaited "To," line nor the client's key, the head
        // is not the one the look-ahead expects: from its first table or stamp line on, the
        // lines are read again as the main loop reads any line, and the line read before that
        // decides. Copied as it stands, a table would be cut in two and the rest read as a
        // table of its own, which drops every other line.
        for (bool pageEnd = text::isPageEnd(line); pageEnd;) {
            const QByteArray pageEndKey = clientKey(line);
            qsizetype starts[kLookAheadLines];
            ahead.resize(0);
            int read = 0;
            int firstBlock = -1;  // the first table or stamp line
            bool table = false;
            bool labelled = false;
            // The client's key above the 14th line: his page after a short head, which the
            // main loop goes on reading (a "To," line right after it is met there).
            const bool ownKey = !keyIsGuess && !text::isBlank(key);
            pageEnd = false;
            while (read < kLookAheadLines && !in.atEnd()) {
                in.next(line);
                starts[read++] = ahead.size();
                text::appendLine(ahead, line);
                const bool tableStart = isTableStart(line);
                table = table || tableStart;
                if (firstBlock < 0 && (tableStart || isStampLine(line)))
                    firstBlock = read - 1;
                labelled = isToLine(line);
                pageEnd = text::isPageEnd(line);
                if (labelled || pageEnd || (ownKey && text::fieldView(line, 6, 6) == key))
                    break;
            }
            aheadKey = read ? clientKey(line) : pageEndKey;

            const bool awaited = read == kLookAheadLines && !table &&
                                 (labelled || (!keyIsGuess && !text::isBlank(key) && aheadKey == key));
            if (firstBlock >= 0 && !awaited) {
                const qsizetype from = starts[firstBlock];
                aheadKey = firstBlock ? clientKey(QByteArrayView(ahead).sliced(
                                            starts[firstBlock - 1], from - kCrLf.size() - starts[firstBlock - 1]))
                                      : pageEndKey;
                in.giveBack(QByteArrayView(ahead).sliced(from));
                ahead.truncate(from);
                held = true;
                read = firstBlock;
                labelled = false;
                pageEnd = false;
            }
            if (read == 0 && !held)
                break;  // nothing follows the page end

            if (aheadKey == key && !(labelled && keyIsGuess)) {
                contract += ahead;
                continue;
            }
            // Text that no "To," line claimed (a first page without one) is nobody's.
            run.writeClaimed(header, contract);
            contract.swap(ahead);  // ahead's storage is reused by the next look-ahead
            rs.ClientMailFile.clear();
            rs.ClientPrintFile.clear();
            key = aheadKey;
            keyIsGuess = !labelled;
            // A "To," line with a blank code names nobody: the page goes to the local file.
            if (labelled && !text::isBlank(key))
                run.claim(key);
            else
                run.ownerUnknown(key);
        }
    }

    // The last client's text is written too.
    if (!contract.isEmpty())
        run.writeClaimed(header, contract);
}

}  // namespace

void splitNseContract(SplitRun& run) {
    Unwritten u;
    run.cutShortWrites([&] { readNotes(run, u); },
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
