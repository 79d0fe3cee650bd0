#include "split_special/zentrix_bill.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/text.h"
#include "split/run_frame.h"
#include "split_special/own_files.h"
#include "split_special/special_names.h"

namespace split_special {

namespace {

constexpr QByteArrayView kCrLf("\r\n");
constexpr QByteArrayView kContinued("Continued...");
constexpr int kBillDroppedLines = 4;
constexpr int kSummaryHeadLines = 15;

bool isNameLine(QByteArrayView line) { return text::fieldIs(line, 1, "NAME :"); }
bool isDateLine(QByteArrayView line) { return text::fieldIs(line, 1, "Date :"); }
bool isClientLine(QByteArrayView line) { return text::fieldIs(line, 3, "Client :"); }

QByteArrayView billCode(QByteArrayView line) { return text::fieldView(line, 11, 4); }
QByteArrayView summaryCode(QByteArrayView line) { return text::fieldView(line, 15, 6); }

QByteArray withLineEnd(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size() + 2);
    out += text;
    out += kCrLf;
    return out;
}

void showWrite(split::SplitRun& run, const QString& target) {
    run.ui.setStatus(QStringLiteral("Spliting your ") + run.printFile() + QStringLiteral(" into ") + target);
}

}  // namespace

void splitZentrixBill(split::SplitRun& run) {
    for (int n = 0; n < kBillDroppedLines; ++n)
        run.readLine();
    OwnFiles files(run);
    QByteArray code;    // as the client's line has it, blanks included
    QByteArray header;  // the "Date :" block that heads the current client's page
    QByteArray block;   // the block read last, until a "NAME :" line claims it
    bool blockRead = false;
    QByteArray text;
    QByteArray line;

    // Each stretch of a client carries the header of its own page.
    auto writeClient = [&] {
        showWrite(run, files.target(code));
        files.write(code, withLineEnd(header), withLineEnd(text), true);
    };

    while (!run.atEnd()) {
        run.readNext(line);
        run.testFormat(line);
        if (isDateLine(line)) {
            block.clear();
            blockRead = true;
            while (!isNameLine(line) && !run.atEnd()) {
                text::appendLine(block, line);
                run.readNext(line);
                // A page without its client line: nobody's, it goes to the local file.
                if (isDateLine(line)) {
                    files.writeOwnerless(kCrLf, withLineEnd(block));
                    block.clear();
                }
            }
            // A block that no client line follows is the current client's text.
            if (!isNameLine(line)) {
                text += block;
                blockRead = false;
            }
        }
        if (code.isEmpty())
            code = billCode(line).toByteArray();
        if (isNameLine(line)) {
            if (billCode(line) != code) {
                // The client so far goes with his own page's header, not the next client's.
                writeClient();
                code = billCode(line).toByteArray();
                text.clear();
                header.clear();
            }
            if (blockRead)
                header = block;
        }
        blockRead = false;
        text::appendLine(text, line);
    }
    if (!code.isEmpty())
        writeClient();
    else if (!split::onlyBlankPages(text))
        files.writeOwnerless(kCrLf, withLineEnd(text));
}

void splitZentrixSummary(split::SplitRun& run) {
    const QByteArray header = withLineEnd(run.readHeader(kSummaryHeadLines));
    OwnFiles files(run);
    // Line 16 is the first client's line, whatever it holds.
    QByteArray line = run.readLine();
    QByteArray code = summaryCode(line).toByteArray();
    QByteArray text;
    text::appendLine(text, line);

    auto writeClient = [&] {
        showWrite(run, files.target(code));
        files.write(code, header, withLineEnd(text));
    };

    bool held = false;  // line was read past a page break and is still to be taken
    while (held || !run.atEnd()) {
        if (!held)
            run.readNext(line);
        held = false;
        run.testFormat(line);
        const bool clientLine = isClientLine(line);
        if (clientLine && summaryCode(line) != code) {
            writeClient();
            code = summaryCode(line).toByteArray();
            text.clear();
        }
        text::appendLine(text, line);
        if (!clientLine || !line.endsWith(kContinued))
            continue;
        // A client continued on the next page: his "Client :" lines there are read past. The
        // first other line, another client's line included, is taken as any other.
        while (run.readLine(line)) {
            if (!isClientLine(line) || summaryCode(line) != code) {
                held = true;
                break;
            }
        }
    }
    writeClient();
}

}  // namespace split_special

void MnuSplitfilesCLBill(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::zentrixBillSpec(), split_special::splitZentrixBill);
}

void MnuSplitfilesCLSum(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::zentrixSummarySpec(), split_special::splitZentrixSummary);
}

void MnuSplitfilesCLDet(RunState& rs, Ui& ui) {
    rs.ReportNo = QStringLiteral("CL");
    split::runSplit(rs, ui, split_special::zentrixDetailSpec(), split_special::splitZentrixSummary);
}
