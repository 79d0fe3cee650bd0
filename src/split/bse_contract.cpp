#include "split/bse_contract.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr int kLookAheadLines = 10;
constexpr int kCodeColumn = 8;
constexpr int kCodeWidth = 6;

// Columns 8-13 of a code line, untrimmed, into key's storage.
void setClientKey(QByteArray& key, QByteArrayView codeLine) {
    key.resize(0);
    key.append(text::fieldView(printer::columns(codeLine), kCodeColumn, kCodeWidth));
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
    QByteArray key;       // columns 8-13 of the current client's code line, untrimmed
    QByteArray nextKey;   // the same of a code line just read, or of the look-ahead's last line
    QByteArray namedKey;  // the same of the look-ahead's code line, when it read one
    // Whose text is gathered: nobody's yet (the first page's head, before its name line), a
    // client's named by a code line, or a key the look-ahead guessed from another line.
    enum class Owner { NotYet, Named, Guessed };
    Owner owner = Owner::NotYet;
    qsizetype guessedUpTo = 0;  // the contract text that the look-ahead gathered under its guess
    // Where the head read under the last guess begins, when it repeated the guess before (the
    // text before it is that guess's page): 0 when the text holds one guess's lines only.
    qsizetype guessedFrom = 0;
    QByteArrayView line;
    QByteArray ahead;

    // A blank code looks nobody up: the text under it has no owner.
    auto newClient = [&] {
        run.disown();
        key.swap(nextKey);
        run.lookup(key);
    };
    // A code line that ends the input before its code field does: the code may be cut short,
    // and what it reads as may be another client's code. Nobody can tell whose note begins
    // there: the text before it (from openFrom on) is nobody's, and the run is cut short.
    auto failIfCodeCut = [&](QByteArrayView codeLine, qsizetype openFrom, QByteArrayView readAhead) {
        const QByteArrayView cols = printer::columns(codeLine);
        if (!run.atEnd() || cols.size() >= kCodeColumn + kCodeWidth - 1)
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
            if (!run.readLine(line))
                break;
            setClientKey(nextKey, line);
            const bool sameClient = owner != Owner::NotYet &&
                                    text::trimBlanks(QByteArrayView(nextKey)) ==
                                        text::trimBlanks(QByteArrayView(key));
            // The lines above a page's name line are its head and belong to its client: on the
            // first page, and where the look-ahead stopped just short of the name line.
            const bool pageHead = owner == Owner::NotYet ||
                                  (owner == Owner::Guessed && contract.size() == guessedUpTo);
            // Another client begins while text is gathered: it goes to its owner first. Under
            // a repeated guess only the page before the head is the guess's.
            if (!sameClient && !pageHead)
                flush();
            else if (!sameClient && owner == Owner::Guessed && guessedFrom > 0) {
                run.write(header, contract.first(guessedFrom));
                contract.remove(0, guessedFrom);
            }
            failIfCodeCut(line, sameClient ? contract.size() : 0, {});
            newClient();
            owner = Owner::Named;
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
        // look-ahead starts again at its end as well.
        bool pageEndedAhead = true;
        while (pageEndedAhead) {
            pageEndedAhead = false;
            ahead.resize(0);
            setClientKey(nextKey, line);
            bool onCodeLine = false;
            bool namedAhead = false;  // read the code line below a name line at column 1
            // A page head longer than the look-ahead (the page begins with the report's heading)
            // is read on to its name line: the look-ahead ends on the code line below it, or at
            // the page end, never on a head line. Rows without a head keep the count.
            bool headAhead = false;
            for (int counter = 1; (counter <= kLookAheadLines || (headAhead && !namedAhead)) && !run.atEnd();
                 ++counter) {
                run.readLine(line);
                headAhead = headAhead || (!heading.isEmpty() && headingText(line) == heading);
                bool afterName = false;
                if (text::containsNoCase(line, "FORM")) {
                    if (!run.readLine(line))
                        break;
                    ++counter;
                }
                if (text::containsNoCase(line, "Name :")) {
                    const bool nameLine = isNameLine(line);
                    if (!run.readLine(line))
                        break;
                    ++counter;
                    afterName = true;
                    failIfCodeCut(line, contract.size(), ahead);
                    if (nameLine) {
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
                onCodeLine = afterName;
                if (!afterName && text::isPageEnd(line) && (namedAhead || !run.atEnd())) {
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
            const bool guessed = !(onCodeLine || pageEndedAhead || endedInNote);
            guessedFrom = 0;
            if (nextKey != key) {
                flush();
                contract.swap(ahead);  // ahead's storage is reused by the next look-ahead
                newClient();
                owner = guessed ? Owner::Guessed : Owner::Named;
                guessedUpTo = contract.size();
            } else if (guessed && owner == Owner::Guessed) {
                // The same guess again: the head just read is the next page's as much as a
                // head under another guess would be.
                guessedFrom = contract.size();
                contract += ahead;
                guessedUpTo = contract.size();
            } else {
                contract += ahead;
            }
        }
    }

    // The last client's text is written too.
    flush();
}

}  // namespace split

void MnuSplitfilesBSE(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::bseContractSpec(), split::splitBseContract);
}
