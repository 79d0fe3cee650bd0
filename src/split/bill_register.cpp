#include "split/bill_register.h"

#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kHeaderLines = 11;
constexpr int kPageHeadLines = 10;
constexpr QByteArrayView kBalance = "BALANCE AMOUNT DUE TO";

// The columns of a line count from its text: printer control bytes before it are none.
using printer::columns;

QByteArrayView clientKey(QByteArrayView line) { return text::fieldView(columns(line), 17, 6); }
// The key as a client row names its owner: a code running on past column 22 is another
// report's longer code and names nobody.
CodeField clientField(QByteArrayView line) { return codeField(columns(line), 17, 6); }

bool isPageEnd(QByteArrayView line) { return !line.isEmpty() && line.back() == '\f'; }

bool isNetLine(QByteArrayView line) { return text::fieldIs(columns(line), 8, "NET TO PAY"); }

bool isCreditLine(QByteArrayView line) { return text::fieldIs(columns(line), 1, "CREDIT AMT- S.QTY."); }

bool isClientRow(QByteArrayView line) {
    const QByteArrayView row = columns(line);
    return !text::fieldIs(row, 1, "DATE") && row.size() >= 10 && row[9] == '/';
}

}  // namespace

const SplitterSpec& billRegisterSpec() {
    static const SplitterSpec spec{QStringLiteral("BR"), Reading::Lines, 0, {}, PrnFilter};
    return spec;
}

void splitBillRegister(SplitRun& run) {
    const QByteArray header = run.readHeader(kHeaderLines);
    const QByteArray first = run.readLine();
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line = first;
    QByteArray key = clientKey(line).toByteArray();  // columns 17-22, untrimmed
    run.claim(clientField(line));
    QByteArray text = first + "\r\n";  // the lines since the last write
    // The line under the first row is read only to be dropped: the register may end before it,
    // its first row written to its owner.
    if (!run.readLine(line)) {
        run.writeOwned(header, text);
        return;
    }

    enum class Search { NetLine, Other, End };
    // Reads up to n lines for the net line; the line where it stops is held. A client row
    // ends the search too: a block closed without its net line is followed by the next
    // client's rows, which are his, not lines to drop.
    QByteArray searched;  // the lines a search read and dropped
    auto search = [&](int n) {
        searched.resize(0);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                text::appendLine(searched, line);
            if (!run.readLine(line))
                return Search::End;
            if (isNetLine(line))
                return Search::NetLine;
            if (isClientRow(line))
                return Search::Other;
        }
        return Search::Other;
    };
    auto changeClient = [&] {
        run.writeOwned(header, text);
        text.resize(0);
        run.disown();
        key = clientKey(line).toByteArray();
        // A row of blank code columns names nobody.
        if (isClientRow(line))
            run.claim(clientField(line));
        else
            run.lookup(key);
    };

    // A line that closes a block ends the client's text with a form feed.
    auto appendClosing = [&] {
        text += line;
        text += kCrLf;
        text += '\f';
    };

    bool ended = false;
    // The held line is the net line of the block just closed, and goes with that block.
    bool closeWithNet = false;
    // The search after a line that closes a block; false when the input ended inside it.
    auto afterClosing = [&](int n, bool always) {
        switch (search(n)) {
        case Search::End:
            // What was gathered is the closing client's. What the search read after it is
            // not known to be his: with no net line to end it, it is text after the last
            // block.
            run.writeOwned(header, text);
            text.resize(0);
            run.disown();
            run.writeOwned(header, searched);
            ended = true;
            return false;
        case Search::NetLine:
            closeWithNet = true;
            return true;
        case Search::Other:
            if (always || clientKey(line) != key)
                changeClient();
            return true;
        }
        return true;
    };

    while (!ended && !run.atEnd()) {
        run.readLine(line);
        closeWithNet = false;

        if (isCreditLine(line)) {
            appendClosing();
            if (!afterClosing(5, false))
                break;
        }
        // Of two balance lines in a row the first is dropped and the second closes the
        // block; one at a page end closes it whatever follows.
        auto balance = [&] { return !closeWithNet && text::containsNoCase(line, kBalance); };
        bool isBalance = balance();
        if (isBalance) {
            if (!run.readLine(line))
                break;
            isBalance = balance();
        }
        if (isBalance && !isPageEnd(line)) {
            appendClosing();
            if (!afterClosing(5, false))
                break;
            isBalance = balance();
        }
        if (isBalance && isPageEnd(line)) {
            appendClosing();
            if (!afterClosing(12, true))
                break;
        }
        if (!closeWithNet && isClientRow(line)) {
            const QByteArrayView newKey = clientKey(line);
            if (newKey != key) {
                // Another owner's rows begin before this one's block was closed (a row of
                // blank code columns names nobody): his text goes to him first.
                if (run.isOtherClient(newKey) && !text.isEmpty()) {
                    run.write(header, text);
                    text.resize(0);
                }
                key = newKey.toByteArray();
                run.claim(clientField(line));
            }
        }

        text += isPageEnd(line) ? line.chopped(1) : line;
        text += kCrLf;

        if (closeWithNet) {
            // The net line ends the block it closes; the next client is known from his rows.
            run.writeOwned(header, text);
            text.resize(0);
            run.disown();
            key.clear();
        }

        if (isPageEnd(line) && !text::containsNoCase(line, "BALANCE")) {
            for (int i = 0; i < kPageHeadLines && !ended; ++i)
                ended = !run.readLine(line);
        }
    }

    // The last client's text is written too, and text after the last block to the local file.
    if (!text.isEmpty())
        run.writeOwned(header, text);
}

}  // namespace split

void MnuSplitfilesBillreg(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::billRegisterSpec(), split::splitBillRegister);
}
