#include "split/bse_contract.h"

#include "frame/run_state.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr int kLookAheadLines = 10;

QByteArray clientKey(QByteArrayView codeLine) { return text::field(codeLine, 8, 6); }

}  // namespace

const SplitterSpec& bseContractSpec() {
    static const SplitterSpec spec{QStringLiteral("BC"), Reading::Lines, AllFormatTests, {},
                                   PrnFilter};
    return spec;
}

void splitBseContract(SplitRun& run) {
    RunState& rs = run.rs;
    const QByteArray header = run.readLine();
    QByteArray contract;  // the current client's lines since the last write
    QByteArray key;       // columns 8-13 of the current client's code line, untrimmed
    // The key came from a look-ahead that did not end on a code line: a guess, which the
    // page's own name line corrects.
    bool keyIsGuess = false;
    QByteArray line;
    QByteArray ahead;
    QByteArray kept;

    // A dropped line at the very end of the file leaves nothing to take its place: the file
    // has been read to its end, and the run finishes as split.
    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        if (text::containsNoCase(line, "SEBI REG.NO.:") && !run.readLine(line))
            break;
        if (text::containsNoCase(line, "FORM") && !run.readLine(line))
            break;
        if (line.startsWith("Name :")) {
            if (!run.readLine(line))
                break;
            const QByteArray newKey = clientKey(line);
            const QByteArray oldCode = text::trimBlanks(QByteArrayView(key));
            const QByteArray newCode = text::trimBlanks(QByteArrayView(newKey));
            // Another client begins while the current one's text is gathered: his text goes
            // to him first.
            if (!keyIsGuess && !oldCode.isEmpty() && !newCode.isEmpty() && newCode != oldCode &&
                !contract.isEmpty()) {
                run.write(header, contract);
                contract.resize(0);  // keeps its storage for the next client
            }
            key = newKey;
            keyIsGuess = false;
            run.lookup(key);
        }
        text::appendLine(contract, line);

        if (!text::isPageEnd(line))
            continue;

        // Look ahead into the next page as far as its code line.
        ahead.resize(0);
        kept = line;
        bool onCodeLine = false;
        for (int counter = 1; counter <= kLookAheadLines && !run.atEnd(); ++counter) {
            run.readLine(line);
            bool afterName = false;
            if (text::containsNoCase(line, "FORM")) {
                if (!run.readLine(line))
                    break;
                ++counter;
            }
            if (text::containsNoCase(line, "Name :")) {
                if (!run.readLine(line))
                    break;
                ++counter;
                afterName = true;
            }
            text::appendLine(ahead, line);
            kept = line;
            onCodeLine = afterName;
        }
        if (clientKey(kept) != key) {
            run.write(header, contract);
            contract.swap(ahead);  // ahead's storage is reused by the next look-ahead
            rs.ClientMailFile.clear();
            rs.ClientPrintFile.clear();
            key = clientKey(kept);
            keyIsGuess = !onCodeLine;
            run.lookup(key);
        } else {
            contract += ahead;
        }
    }

    // The last client's text is written too.
    if (!contract.isEmpty())
        run.write(header, contract);
}

}  // namespace split

void MnuSplitfilesBSE(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::bseContractSpec(), split::splitBseContract);
}
