#include "split/party_ledger.h"

#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";

}  // namespace

const SplitterSpec& partyLedgerSpec() {
    static const SplitterSpec spec{QStringLiteral("PL"), Reading::Lines, TestE | TestB | TestR,
                                   QByteArrayLiteral("42"), PrnFilter};
    return spec;
}

void splitPartyLedger(SplitRun& run) {
    const QByteArray head = run.readLine();
    QByteArray text = run.readLine() + "\r\n";  // the lines since the last write
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;

    auto append = [&](QByteArrayView l) {
        text += l;
        text += kCrLf;
    };

    // A line that the ledger drops, and the one after it, which is taken as the current line,
    // may be missing at the very end: then the file has been read to its end.
    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);

        if (text::fieldIs(line, 1, "ACCOUNT :")) {
            const QByteArrayView field = text::fieldView(line, 11, 6);
            // Another account begins before this one's closing balance: its text goes to its
            // own owner first. An account without a code is nobody's, and neither goes with
            // the one before it nor takes the one after it.
            if (run.isOtherClient(field)) {
                run.write(head, text);
                text.resize(0);
                run.clearTargets();
            }
            append(line);
            run.claim(field);
            if (!run.readLine(line) || !run.readLine(line))
                break;
        }

        if (text::fieldIs(line, 22, "* OPENING BALANCE *")) {
            append(line);
            if (!run.readLine(line) || !run.readLine(line))
                break;
        }

        if (text::fieldIs(line, 22, "* CLOSING BALANCE *")) {
            // Of the line after the closing balance only its last character is kept.
            text += line;
            if (run.readLine(line) && !line.isEmpty())
                text += line.back();
            run.writeOwned(head, text);
            text.resize(0);
            run.clearTargets();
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
