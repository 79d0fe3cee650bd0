#include "split/party_ledger.h"

#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

#include <utility>

namespace split {

namespace {

// The columns of a line count from its text: printer control bytes before it are none.
using printer::columns;

constexpr QByteArrayView kCrLf = "\r\n";

bool isAccountLine(QByteArrayView line) { return text::fieldIs(columns(line), 1, "ACCOUNT :"); }

}  // namespace

const SplitterSpec& partyLedgerSpec() {
    static const SplitterSpec spec{QStringLiteral("PL"), Reading::Lines, TestE | TestB | TestR,
                                   QByteArrayLiteral("42"), PrnFilter};
    return spec;
}

void splitPartyLedger(SplitRun& run) {
    const QByteArray head = run.readLine();
    QByteArray text;  // the lines since the last write
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    // The second line begins the first account's text untested; an account line there is
    // the first account's own line, read as every account line is.
    run.readNext(line);
    if (isAccountLine(line))
        run.giveBackLine(line);
    else
        text.append(line).append(kCrLf);

    auto append = [&](QByteArrayView l) {
        text += l;
        text += kCrLf;
    };

    // Where the line read stands: free (every test), or one of the lines after an account or
    // opening-balance line, which the ledger drops or reads with fewer tests.
    enum class Slot { Free, DropAfterAccount, AfterAccount, DropAfterOpening, AfterOpening };
    Slot slot = Slot::Free;

    // A line that the ledger drops, and the one after it, which is taken as the current line,
    // may be missing at the very end: then the file has been read to its end.
    while (run.readLine(line)) {
        const bool accountLine = isAccountLine(line);
        const QByteArrayView field = text::fieldView(columns(line), 11, 6);
        const Slot at = std::exchange(slot, Slot::Free);

        // The ledger prints "ACCOUNT :" at column 1 only as an account's first line, and every
        // account runs on to its closing balance. Met in the lines right after an account or
        // opening-balance line with another client's code, it shows that the account before
        // was cut off there: the new account starts at it, and what was gathered goes to its
        // own owner first.
        const bool cutOff = at != Slot::Free && accountLine &&
                            (run.owner() == SplitRun::Owner::NotYet || run.isOtherClient(field));
        if (cutOff) {
            run.writeOwned(head, text);
            text.resize(0);
            run.disown();
        } else if (at == Slot::DropAfterAccount) {
            slot = Slot::AfterAccount;
            continue;
        } else if (at == Slot::DropAfterOpening) {
            slot = Slot::AfterOpening;
            continue;
        } else if (at == Slot::Free && !run.readAgain()) {
            run.testFormat(line);
        }

        if (accountLine && (at == Slot::Free || cutOff)) {
            // Another account begins before this one's closing balance: its text goes to its
            // own owner first. An account without a code is nobody's, and neither goes with
            // the one before it nor takes the one after it.
            if (run.isOtherClient(field)) {
                run.write(head, text);
                text.resize(0);
                run.disown();
            }
            append(line);
            run.claim(field);
            slot = Slot::DropAfterAccount;
            continue;
        }

        if ((at == Slot::Free || at == Slot::AfterAccount) &&
            text::fieldIs(columns(line), 22, "* OPENING BALANCE *")) {
            append(line);
            slot = Slot::DropAfterOpening;
            continue;
        }

        if (text::fieldIs(columns(line), 22, "* CLOSING BALANCE *")) {
            // Of the line after the closing balance only its last character is kept. An
            // account line there is the next account's own: it is read again as one.
            text += line;
            if (run.readLine(line) && !line.isEmpty()) {
                if (isAccountLine(line))
                    run.giveBackLine(line);
                else
                    text += line.back();
            }
            run.writeOwned(head, text);
            text.resize(0);
            run.disown();
            line = {};
        }

        append(line);
    }

    // The last account's text is written too, and text after the last account to the local
    // file.
    if (!text.isEmpty())
        run.writeOwned(head, text);
}

}  // namespace split

void MnuSplitfilesParty(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::partyLedgerSpec(), split::splitPartyLedger);
}
