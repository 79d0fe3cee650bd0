#include "split/sauda_summary.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kHeaderLines = 10;
constexpr int kPageHeadLines = 11;  // dropped after a page break at a client's end
constexpr QByteArrayView kNoCode = "      ";

bool isGrandTotal(QByteArrayView line) {
    return text::at(line, 1, "* GRAND TOTAL *") || text::at(line, 1, "** GRAND TOTAL **");
}
bool isScriptLine(QByteArrayView line) { return text::at(line, 7, "SCRIPT"); }
bool hasProfit(QByteArrayView line) { return text::at(line, 100, "PROFIT/LOSS"); }

}  // namespace

const SplitterSpec& saudaSummarySpec() {
    static const SplitterSpec spec{QStringLiteral("SM"), Reading::Lines, AllFormatTests, "45",
                                   PrnFilter};
    return spec;
}

void splitSaudaSummary(SplitRun& run) {
    QByteArray header;      // lines 1 to 10, each with its line break
    QByteArray clientText;  // the lines gathered since the last write
    // Where the script heading whose client line has not come yet begins.
    qsizetype openScript = -1;
    int headerLines = 0;
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;

    auto toHeader = [&](QByteArrayView l) {
        text::appendLine(header, l);
        ++headerLines;
    };
    // Every piece goes with the header in front (and no header line of the writer's own).
    // A client's end that no client line opened is nobody's.
    auto withHeader = [](const QByteArray& header, QByteArrayView piece) {
        QByteArray page;
        page.reserve(header.size() + piece.size());
        page += header;
        page += piece;
        return page;
    };
    auto writePiece = [&](QByteArrayView piece) { run.writeClaimed({}, withHeader(header, piece)); };
    auto writeAndEmpty = [&] {
        writePiece(clientText);
        clientText.resize(0);
        run.clearTargets();
    };
    // The next page's head, after a page break at a client's end: its last line is the next
    // client's. Nothing follows when the file ends there.
    auto dropPageHead = [&] {
        for (int n = 0; n < kPageHeadLines && !run.atEnd(); ++n)
            run.readNext(line);
        writeAndEmpty();
        if (!run.atEnd())
            run.claim(text::fieldView(line, 1, 6));
    };
    // The line after a net-turnover line: a market-turnover line with the profit column ends
    // the client, and the line two below it names the next one.
    auto clientEnd = [&](QByteArrayView marketMarker) {
        if (!text::at(line, 1, marketMarker) || !hasProfit(line)) {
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
        const QByteArrayView code = text::fieldView(line, 1, 6);
        if (code == kNoCode)
            return;  // the client goes on
        writeAndEmpty();
        run.claim(code);
    };

    run.readNext(line);
    toHeader(line);
    run.readNext(line);
    toHeader(line);

    // One line of the report, and what it reads on.
    auto step = [&] {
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
            text::appendLine(clientText, line);

        if (isScriptLine(line)) {
            const qsizetype scriptStart =
                inHeader ? 0 : clientText.size() - line.size() - kCrLf.size();
            openScript = scriptStart;
            for (int n = 1; n <= 3; ++n) {
                run.readNext(line);
                if (headerLines < kHeaderLines) {
                    // The client's own line would head every client's file.
                    if (n == 3)
                        throw AppError(err::WrongFormat);
                    toHeader(line);
                    continue;
                }
                text::appendLine(clientText, line);
            }
            const QByteArrayView code = text::fieldView(line, 1, 6);
            // Another owner's page while the current client's text is gathered (a blank code's
            // is nobody's): his text goes to him first.
            if (run.isOtherClient(code) && scriptStart > 0) {
                writePiece(QByteArrayView(clientText).first(scriptStart));
                clientText.remove(0, scriptStart);
            }
            openScript = -1;
            run.claim(code);
            run.readNext(line);  // dropped
        }

        if (text::at(line, 1, "* NET TURNOVER *") && line.size() > 16) {
            // A net-turnover line closes the client: the input may end after any line of
            // his totals.
            if (!text::isPageEnd(line)) {
                if (run.readLine(line)) {
                    text::appendLine(clientText, line);
                    if (!text::at(line, 1, "* MKT TURNOVER *") && run.readLine(line))
                        text::appendLine(clientText, line);
                }
                clientEnd("* MKT TURNOVER *");
            }
            if (text::at(line, 1, "* NET TURNOVER *") && text::isPageEnd(line))
                writeAndEmpty();
        } else {
            if (text::at(line, 1, "** NET TURNOVER **") && !text::isPageEnd(line)) {
                if (run.readLine(line))
                    text::appendLine(clientText, line);
                clientEnd("** MKT TURNOVER **");
            }
            if (text::at(line, 1, "** NET TURNOVER **") && text::isPageEnd(line))
                writeAndEmpty();
        }

        if (line == "* NET TURNOVER *") {
            do {
                run.readNext(line);
                text::appendLine(clientText, line);
            } while (!hasProfit(line));
            dropPageHead();
        }
    };
    // The input ends inside a script heading or the totals of form 3: what is gathered is
    // written before the failure shows.
    run.cutShortWrites(
        [&] {
            while (run.readLine(line))
                step();
        },
        [&] {
            run.writeGathered(clientText, openScript,
                              [&](QByteArrayView piece) { run.write({}, withHeader(header, piece)); });
        });

    // The last client's text is written too; what follows the last client names nobody.
    if (run.hasClient() ? !clientText.isEmpty() : !onlyBlankPages(clientText))
        writePiece(clientText);
}

}  // namespace split

void MnuSplitfilesSummary(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::saudaSummarySpec(), split::splitSaudaSummary);
}
