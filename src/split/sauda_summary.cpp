#include "split/sauda_summary.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

// The columns of a line count from its text: printer control bytes before it are none.
using printer::columns;

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kHeaderLines = 10;
constexpr int kPageHeadLines = 11;  // dropped after a page break at a client's end
constexpr QByteArrayView kNoCode = "      ";

bool isGrandTotal(QByteArrayView line) {
    return text::at(columns(line), 1, "* GRAND TOTAL *") || text::at(columns(line), 1, "** GRAND TOTAL **");
}
bool isScriptLine(QByteArrayView line) { return text::at(columns(line), 7, "SCRIPT"); }
bool hasProfit(QByteArrayView line) { return text::at(columns(line), 100, "PROFIT/LOSS"); }

}  // namespace

const SplitterSpec& saudaSummarySpec() {
    static const SplitterSpec spec{QStringLiteral("SM"), Reading::Lines, AllFormatTests, "45",
                                   PrnFilter};
    return spec;
}

void splitSaudaSummary(SplitRun& run) {
    QByteArray header;  // lines 1 to 10, each with its line break
    int headerLines = 0;
    // The lines gathered since the last write are the run's unwritten text, with the header in
    // front (every piece goes with it, and no header line of the writer's own), empty while
    // nothing is gathered. A script heading whose client line has not come yet is open: it
    // gets a header of its own, and goes to nobody when the input ends inside it.
    SplitRun::Unwritten& u = run.unwritten();
    QByteArray& page = u.text;
    auto gathered = [&] {
        return page.isEmpty() ? QByteArrayView() : QByteArrayView(page).sliced(header.size());
    };
    auto gather = [&](QByteArrayView l) {
        if (page.isEmpty())
            page = header;
        text::appendLine(page, l);
    };
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;

    auto toHeader = [&](QByteArrayView l) {
        const qsizetype at = header.size();
        text::appendLine(header, l);
        if (!page.isEmpty())
            page.insert(at, QByteArrayView(header).sliced(at));
        ++headerLines;
    };
    // A client's end that no client line opened is nobody's.
    auto writeAndEmpty = [&] {
        run.write({}, page.isEmpty() ? header : page);
        u.clear();
        run.disown();
    };
    // The next page's head, after a page break at a client's end: its last line is the next
    // client's. Nothing follows when the file ends there.
    auto dropPageHead = [&] {
        for (int n = 0; n < kPageHeadLines && !run.atEnd(); ++n)
            run.readNext(line);
        writeAndEmpty();
        if (!run.atEnd())
            run.claim(text::fieldView(columns(line), 1, 6));
    };
    // The line after a net-turnover line: a market-turnover line with the profit column ends
    // the client, and the line two below it names the next one.
    auto clientEnd = [&](QByteArrayView marketMarker) {
        if (!text::at(columns(line), 1, marketMarker) || !hasProfit(line)) {
            writeAndEmpty();
            return;
        }
        if (text::isPageEnd(line)) {
            dropPageHead();
            return;
        }
        // The totals close the client: the input may end after them.
        if (!run.readLine(line) || !run.readLine(line)) {
            writeAndEmpty();
            return;
        }
        const QByteArrayView code = text::fieldView(columns(line), 1, 6);
        if (code == kNoCode)
            return;  // the client goes on
        writeAndEmpty();
        run.claim(code);
    };
    // A script heading and the client line two below it: another owner's page while the
    // current client's text is gathered (a blank code's is nobody's) sends that text to him
    // first. The line after the client line is dropped.
    auto scriptHeading = [&](bool inHeader) {
        const qsizetype scriptStart = inHeader ? 0 : gathered().size() - line.size() - kCrLf.size();
        // Without an owner the frame writes all of it as one piece: no header of its own.
        const bool ownHeader = scriptStart > 0 && run.owner() != SplitRun::Owner::NotYet;
        u.openFrom = header.size() + scriptStart;
        if (ownHeader)
            page.insert(u.openFrom, header);
        else if (scriptStart == 0)
            u.openFrom = 0;
        for (int n = 1; n <= 3; ++n) {
            run.readNext(line);
            if (headerLines < kHeaderLines) {
                // The client's own line would head every client's file.
                if (n == 3)
                    throw AppError(err::WrongFormat);
                toHeader(line);
                continue;
            }
            gather(line);
        }
        const QByteArrayView code = text::fieldView(columns(line), 1, 6);
        if (ownHeader && run.isOtherClient(code)) {
            run.write({}, page.first(u.openFrom));
            page.remove(0, u.openFrom);
        } else if (ownHeader) {
            page.remove(u.openFrom, header.size());
        }
        u.openFrom = -1;
        run.claim(code);
        // The line under the client line is read only to be dropped: the report may end
        // before it (the line is empty then).
        run.readLine(line);
    };

    run.readNext(line);
    toHeader(line);
    run.readNext(line);
    toHeader(line);

    while (run.readLine(line)) {
        const bool inHeader = headerLines < kHeaderLines;
        if (inHeader)
            toHeader(line);
        run.testFormat(line);

        if (isGrandTotal(line)) {
            // The report may end with it.
            for (int n = 0; n < 3 && !text::isPageEnd(line); ++n)
                if (!run.readLine(line))
                    break;
            line = {};  // the block leaves one empty line
        }
        if (!inHeader)
            gather(line);

        if (isScriptLine(line))
            scriptHeading(inHeader);

        if (text::at(columns(line), 1, "* NET TURNOVER *") && columns(line).size() > 16) {
            // A net-turnover line closes the client: the input may end after any line of
            // his totals.
            if (!text::isPageEnd(line)) {
                if (run.readLine(line)) {
                    gather(line);
                    if (!text::at(columns(line), 1, "* MKT TURNOVER *") && run.readLine(line))
                        gather(line);
                }
                clientEnd("* MKT TURNOVER *");
            }
            if (text::at(columns(line), 1, "* NET TURNOVER *") && text::isPageEnd(line))
                writeAndEmpty();
        } else {
            if (text::at(columns(line), 1, "** NET TURNOVER **") && !text::isPageEnd(line)) {
                if (run.readLine(line))
                    gather(line);
                clientEnd("** MKT TURNOVER **");
            }
            if (text::at(columns(line), 1, "** NET TURNOVER **") && text::isPageEnd(line))
                writeAndEmpty();
        }

        if (columns(line) == "* NET TURNOVER *") {
            do {
                run.readNext(line);
                gather(line);
            } while (!hasProfit(line));
            dropPageHead();
        }
    }

    // The last client's text is written too; what follows the last client names nobody.
    if (run.owner() != SplitRun::Owner::NotYet ? !gathered().isEmpty() : !onlyBlankPages(gathered()))
        run.write({}, page);
    u.clear();
}

}  // namespace split

void MnuSplitfilesSummary(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::saudaSummarySpec(), split::splitSaudaSummary);
}
