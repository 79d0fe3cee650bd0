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

void splitNseContract(SplitRun& run) {
    RunState& rs = run.rs;
    const QByteArray header = run.readLine();
    // The first line heads every client's file: a "To," line there would show the first
    // client's name to every other client.
    if (isToLine(header))
        throw AppError(err::WrongFormat);

    QByteArray contract;  // the current client's lines since the last write
    QByteArray key;       // columns 6-11 of the current client's "To," line, untrimmed
    // The key came from a look-ahead that met no "To," line: nobody's, until a "To," line
    // names a client.
    bool keyIsGuess = false;
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    QByteArrayView next;
    QByteArray stamp;  // a stamp line, kept while the line after it is read
    QByteArray ahead;
    QByteArray aheadKey;

    // A line the look-ahead stopped at, still to be read as the main loop reads it.
    bool held = false;

    for (;;) {
        if (held) {
            held = false;
        } else {
            if (!run.readLine(line))
                break;
            if (isSubjectLine(line)) {
                text::appendLine(contract, line);
                for (int i = 0; i < 3; ++i) {
                    run.readNext(line);
                    text::appendLine(contract, line);
                }
                run.readNext(line);
            }
            run.testFormat(line);
        }

        for (const StampMerge& m : kStamps) {
            if (!text::at(line, m.col, m.marker))
                continue;
            stamp.resize(0);
            stamp += line;
            run.readNext(next);
            appendMerged(contract, stamp, next, m);
            run.readNext(line);
        }

        // A table right after another is a table too.
        while (isTableStart(line)) {
            text::appendLine(contract, line);
            for (;;) {
                run.readNext(line);
                if (startsWith(line, kTee))
                    break;
                if (startsWith(line, ' ')) {
                    appendRow(contract, line);
                    run.readNext(next);  // the line under every row is dropped
                } else {
                    // Neither a row nor a separator: kept as it is, nothing dropped after it.
                    text::appendLine(contract, line);
                }
            }
            text::appendLine(contract, line);
            run.readNext(line);
            appendRow(contract, line);
            run.readNext(next);
            run.readNext(line);
        }

        const bool toLine = isToLine(line);
        const bool blankKey = toLine && text::trimBlanks(QByteArrayView(clientKey(line))).isEmpty();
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

        if (!text::isPageEnd(line))
            continue;

        // Look ahead into the next page as far as its "To," line: the 14th line decides; a
        // "To," line above it names the page's client all the same and ends the look-ahead,
        // so that a second client's "To," line is met by the main loop.
        // A table or stamp line above it (a page head cut short) ends the look-ahead too, and
        // the line read before it decides: copied as it stands, a table would be cut in two
        // and the rest read as a table of its own, which drops every other line.
        ahead.resize(0);
        aheadKey = clientKey(line);
        bool labelled = false;
        int read = 0;
        while (read < kLookAheadLines && !labelled && !run.atEnd()) {
            run.readNext(line);
            if (isTableStart(line) || isStampLine(line)) {
                held = true;
                break;
            }
            ++read;
            labelled = isToLine(line);
            text::appendLine(ahead, line);
            aheadKey = clientKey(line);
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
        if (labelled)
            run.claim(key);
        else
            run.ownerUnknown(key);
    }

    // The last client's text is written too.
    if (!contract.isEmpty())
        run.writeClaimed(header, contract);
}

}  // namespace split

void MnuSplitfilesNSE(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::nseContractSpec(), split::splitNseContract);
}
