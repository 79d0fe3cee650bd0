#include "split/bse_contract.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

#include <utility>

namespace split {

namespace {

constexpr int kLookAheadLines = 10;
constexpr int kCodeColumn = 8;
constexpr int kCodeWidth = 6;

// A client's key: columns 8-13 of a code line, untrimmed. Where the code runs on past them
// (another report's longer code) the key names nobody; the log shows the columns as read.
struct Key {
    QByteArray code;
    bool whole = true;
    void swap(Key& other) {
        code.swap(other.code);
        std::swap(whole, other.whole);
    }
    bool operator==(const Key& other) const { return whole == other.whole && code == other.code; }
};

// The key of a code line, into key's storage.
void setClientKey(Key& key, QByteArrayView codeLine) {
    const QByteArrayView columns = printer::columns(codeLine);
    key.code.resize(0);
    key.code.append(text::fieldView(columns, kCodeColumn, kCodeWidth));
    key.whole = codeField(columns, kCodeColumn, kCodeWidth).whole;
}

// A name line at column 1, its columns counted from the text after the printer control bytes.
bool isNameLine(QByteArrayView line) { return printer::columns(line).startsWith("Name :"); }

// The text of a line, printer control bytes and blanks aside: the report's heading (the file's
// first line) tells a page head by it.
QByteArrayView headingText(QByteArrayView line) {
    return text::trimBlanksView(line.sliced(printer::textStart(line, true)));
}

}  // namespace

const SplitterSpec& bseContractSpec() {
    static const SplitterSpec spec{QStringLiteral("BC"), Reading::Lines, AllFormatTests, {},
                                   PrnFilter};
    return spec;
}

void splitBseContract(SplitRun& run) {
    const QByteArray header = run.readLine();
    const QByteArrayView heading = headingText(header);
    // Lines are views of the read buffer, each gone at the next read: what must outlive it is
    // copied into these buffers, whose storage every client reuses.
    QByteArray contract;  // the current client's lines since the last write
    Key key;       // of the current client's code line
    Key nextKey;   // of a code line just read, or of the look-ahead's last line
    Key namedKey;  // of the look-ahead's code line, when it read one
    bool keyed = false;   // a code line or the look-ahead has given the text a key
    // The page being read: where it begins in the contract text, whether a name line has
    // named it, and where the look-ahead's lines of it end. A name line right below them ends
    // the page's head, which is its client's.
    qsizetype pageFrom = 0;
    bool pageNamed = false;
    qsizetype aheadEnd = -1;
    QByteArrayView line;
    QByteArray ahead;

    // A blank code looks nobody up: the text under it has no owner.
    auto newClient = [&] {
        run.disown();
        key.swap(nextKey);
        if (key.whole)
            run.lookup(key.code);
        else
            run.nobody(key.code);
        keyed = true;
    };
    // A code line that the input ends in, without its line end, before its code field does:
    // the code may be cut short, and what it reads as may be another client's code. Nobody
    // can tell whose note begins there: the text before it (from openFrom on) is nobody's, and
    // the run is cut short. A line that ends with its line end holds its field whole.
    auto failIfCodeCut = [&](QByteArrayView codeLine, qsizetype openFrom, QByteArrayView readAhead) {
        const QByteArrayView cols = printer::columns(codeLine);
        if (!run.atEnd() || cols.size() >= kCodeColumn + kCodeWidth - 1 || !run.endsInsideLine())
            return;
        const QByteArrayView code = text::trimBlanksView(text::fieldView(cols, kCodeColumn, kCodeWidth));
        if (code.isEmpty())
            return;  // a blank code names nobody as it is
        SplitRun::Unwritten& u = run.unwritten();
        u.header = header;
        u.text = contract;
        u.text += readAhead;
        u.text += codeLine;
        u.openFrom = openFrom;
        u.openCode = code.toByteArray();
        throw AppError(err::InputPastEnd);
    };
    // The gathered text goes to its owner; without one (a blank code, no code at all) the run
    // writes it as nobody's.
    auto flush = [&] {
        if (contract.isEmpty())
            return;
        run.write(header, contract);
        contract.resize(0);  // keeps its storage for the next client
    };

    // A dropped line at the very end of the file leaves nothing to take its place: the file
    // has been read to its end, and the run finishes as split.
    while (run.readLine(line)) {
        run.testFormat(line);
        if (text::containsNoCase(line, "SEBI REG.NO.:") && !run.readLine(line))
            break;
        if (text::containsNoCase(line, "FORM") && !run.readLine(line))
            break;
        if (isNameLine(line)) {
            if (!run.readLine(line)) {
                // The input ends on a name line right below the look-ahead's lines: the head
                // above it is a client's nobody can name, whatever key those lines gave.
                if (keyed && !pageNamed && contract.size() == aheadEnd) {
                    if (pageFrom > 0)
                        run.write(header, contract.first(pageFrom));
                    contract.remove(0, pageFrom);
                    run.disown();
                }
                break;
            }
            setClientKey(nextKey, line);
            const bool sameClient = keyed && nextKey.whole == key.whole &&
                                    text::trimBlanks(QByteArrayView(nextKey.code)) ==
                                        text::trimBlanks(QByteArrayView(key.code));
            if (!sameClient && keyed) {
                if (pageNamed || contract.size() != aheadEnd) {
                    // Another client begins while text is gathered (a second name line on a
                    // page, or one below lines the look-ahead's key gave an owner): it goes
                    // to its owner first.
                    flush();
                } else if (pageFrom > 0) {
                    // The look-ahead stopped just short of the name line: the page's lines
                    // read so far are its head, the pages before it their owner's.
                    run.write(header, contract.first(pageFrom));
                    contract.remove(0, pageFrom);
                }
            }
            failIfCodeCut(line, sameClient ? contract.size() : 0, {});
            if (!sameClient)
                pageFrom = 0;
            newClient();
            pageNamed = true;
        }
        text::appendLine(contract, line);

        if (!text::isPageEnd(line))
            continue;

        // Look ahead into the next page as far as its code line. A page that ends before the
        // look-ahead reaches a code line has no name line of its own: it continues the client
        // before it, and the look-ahead starts again at its end, so that it is never glued to
        // the next client's page. A page whose name line, code line and end all stand inside
        // the look-ahead is a whole note of its code line's client (a page laid out for the
        // look-ahead has its name line so low that the look-ahead ends on its code line); the
        // look-ahead starts again at its end as well. No look-ahead reads past a page end.
        bool pageEndedAhead = true;
        while (pageEndedAhead) {
            pageEndedAhead = false;
            ahead.resize(0);
            pageFrom = contract.size();
            pageNamed = false;
            setClientKey(nextKey, line);
            bool namedAhead = false;  // read the code line below a name line at column 1
            // A page head longer than the look-ahead (the page begins with the report's heading)
            // is read on, as the main loop reads its lines, to its name line: the search ends
            // on the code line below it, or at the page end. Rows without a head keep the count.
            bool headAhead = false;
            for (int counter = 1; !run.atEnd(); ++counter) {
                const bool pastCount = counter > kLookAheadLines;
                if (pastCount && (!headAhead || namedAhead))
                    break;
                run.readLine(line);
                headAhead = headAhead || (!heading.isEmpty() && headingText(line) == heading);
                bool afterName = false;
                bool nameLine = false;
                if (pastCount) {
                    if (text::containsNoCase(line, "SEBI REG.NO.:") && !run.readLine(line))
                        break;
                    if (text::containsNoCase(line, "FORM") && !run.readLine(line))
                        break;
                    nameLine = isNameLine(line);
                } else {
                    if (text::containsNoCase(line, "FORM")) {
                        if (!run.readLine(line))
                            break;
                        ++counter;
                    }
                    nameLine = text::containsNoCase(line, "Name :");
                }
                if (nameLine) {
                    const bool atColumnOne = isNameLine(line);
                    if (!run.readLine(line))
                        break;
                    ++counter;
                    afterName = true;
                    failIfCodeCut(line, contract.size(), ahead);
                    if (atColumnOne) {
                        setClientKey(namedKey, line);
                        namedAhead = true;
                    }
                }
                // Without a name line the look-ahead's last line gives the key: the input may
                // end inside its columns too (a page end ends the line whole).
                if (!afterName && !namedAhead && !text::isPageEnd(line))
                    failIfCodeCut(line, contract.size(), ahead);
                text::appendLine(ahead, line);
                setClientKey(nextKey, line);
                if (text::isPageEnd(line) && (namedAhead || !run.atEnd())) {
                    pageEndedAhead = true;
                    break;
                }
            }
            if (pageEndedAhead && !namedAhead) {
                contract += ahead;
                continue;
            }
            // A name line read where the input ends inside the look-ahead names the note.
            const bool endedInNote = namedAhead && !pageEndedAhead && run.atEnd();
            if (pageEndedAhead || endedInNote)
                nextKey.swap(namedKey);
            // The input ends inside the look-ahead, before a name line or page end: whom its
            // last line's columns name is a guess (a head cut above its name line looks the
            // same), and a client they name gets none of it.
            if (!namedAhead && !pageEndedAhead && run.atEnd() && nextKey.whole &&
                run.holdsClient(nextKey.code)) {
                flush();
                contract.swap(ahead);
                run.disown();
                key.swap(nextKey);
                run.nobody(key.code);
                keyed = true;
                pageFrom = 0;
            } else if (!(nextKey == key)) {
                flush();
                contract.swap(ahead);  // ahead's storage is reused by the next look-ahead
                newClient();
                pageFrom = 0;
            } else {
                contract += ahead;
            }
            pageNamed = namedAhead;
            aheadEnd = contract.size();
        }
    }

    // The last client's text is written too.
    flush();
}

}  // namespace split

void MnuSplitfilesBSE(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::bseContractSpec(), split::splitBseContract);
}
