#include "split_special/zentrix_bill.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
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

// Columns are counted from a line's text: the printer's control sequences before it are none.
bool isNameLine(QByteArrayView line) { return text::fieldIs(printer::columns(line), 1, "NAME :"); }
bool isDateLine(QByteArrayView line) { return text::fieldIs(printer::columns(line), 1, "Date :"); }
bool isClientLine(QByteArrayView line) { return text::fieldIs(printer::columns(line), 3, "Client :"); }

QByteArrayView billCode(QByteArrayView line) { return text::fieldView(printer::columns(line), 11, 4); }
QByteArrayView summaryCode(QByteArrayView line) { return text::fieldView(printer::columns(line), 15, 6); }
// A code that runs on past its field is another report's longer code: it names no file. What
// it names is kept for the log (empty: the code is whole).
QByteArray runningOn(QByteArrayView line, qsizetype col, qsizetype width) {
    return split::longerCode(printer::columns(line), col, width);
}

// A client line that ends before its code field does: at the end of the input, the code was
// cut short.
constexpr qsizetype kBillCodeEnd = 14;
constexpr qsizetype kSummaryCodeEnd = 20;
bool endsBefore(QByteArrayView line, qsizetype codeEnd) { return printer::columns(line).size() < codeEnd; }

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
    QByteArray longer;  // the code ran on past its field: the stretch is nobody's
    QByteArray header;  // the "Date :" block that heads the current client's page
    QByteArray block;   // the block read last, until a "NAME :" line claims it
    bool blockRead = false;
    QByteArray text;
    QByteArray line;

    // Each stretch of a client carries the header of its own page.
    auto writeClient = [&] {
        if (!longer.isEmpty())
            return files.writeOwnerless(withLineEnd(header), withLineEnd(text), true, longer);
        showWrite(run, files.target(code));
        files.write(code, withLineEnd(header), withLineEnd(text), true);
    };

    while (!run.atEnd()) {
        run.readNext(line);
        run.testFormat(line);
        bool blockEndsInput = false;  // the block reached the end of the input, no client line after it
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
                blockEndsInput = true;
            }
        }
        if (isNameLine(line) && run.atEnd() && endsBefore(line, kBillCodeEnd)) {
            // The input ends inside the client's code: his page's block is the current
            // client's text, as when no client line follows it; the line is nobody's.
            if (blockRead)
                text += block;
            QByteArray open;
            if (!code.isEmpty())
                writeClient();
            else
                open = text;
            text::appendLine(open, line);
            files.writeOwnerless(kCrLf, withLineEnd(open), false, text::trimBlanks(billCode(line)));
            throw AppError(err::InputPastEnd);
        }
        // The last line of a page's block names no client: it stands there for the end of the
        // input, not for a client line.
        if (code.isEmpty() && !blockEndsInput) {
            code = billCode(line).toByteArray();
            longer = runningOn(line, 11, 4);
        }
        if (isNameLine(line)) {
            if (billCode(line) != code) {
                // The client so far goes with his own page's header, not the next client's.
                writeClient();
                code = billCode(line).toByteArray();
                longer = runningOn(line, 11, 4);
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
    QByteArray longer = runningOn(line, 15, 6);  // the code ran on past its field: nobody's
    QByteArray text;
    text::appendLine(text, line);

    auto writeClient = [&] {
        if (!longer.isEmpty())
            return files.writeOwnerless(header, withLineEnd(text), false, longer);
        showWrite(run, files.target(code));
        files.write(code, header, withLineEnd(text));
    };
    // The input ends inside a client line's code: the client so far goes to his file, the
    // line to nobody's, and the run fails.
    auto endInsideCode = [&](QByteArrayView cut) {
        writeClient();
        files.writeOwnerless(header, withLineEnd(withLineEnd(cut)), false, text::trimBlanks(summaryCode(cut)));
        throw AppError(err::InputPastEnd);
    };
    if (isClientLine(line) && run.atEnd() && endsBefore(line, kSummaryCodeEnd)) {
        // Line 16 itself ends inside its code: nobody's.
        files.writeOwnerless(header, withLineEnd(withLineEnd(line)), false, text::trimBlanks(summaryCode(line)));
        throw AppError(err::InputPastEnd);
    }

    bool held = false;  // line was read past a page break and is still to be taken
    while (held || !run.atEnd()) {
        if (!held)
            run.readNext(line);
        held = false;
        run.testFormat(line);
        const bool clientLine = isClientLine(line);
        if (clientLine && run.atEnd() && endsBefore(line, kSummaryCodeEnd))
            endInsideCode(line);
        if (clientLine && summaryCode(line) != code) {
            writeClient();
            code = summaryCode(line).toByteArray();
            longer = runningOn(line, 15, 6);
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
