/*
 * Turns bills into HTML pages, one per client, through runConverter. One FoBill keeps the bill
 * head and a cell block across the passes. A pass picks up the bill number and date, then the
 * client line and the lines read whole after it, then detail and summary rows, then the grand
 * total with its balance line. The head goes on the client's page when startPage finds the page
 * new, and endBill closes the bill after the grand total.
 */
#include "html/fo_bill.h"

#include "html/bill_core.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "platform/text.h"

namespace html {

namespace {

using bills::bold;
using bills::cell;
using bills::Head;
using text::field;
using text::fieldIs;
using text::fieldView;

// The prefix "FB" is fixed here rather than left to the menu entry, only the E, A and R format
// tests apply, and the detail templates come in L2 order.
const ConverterSpec kSpec{
    QStringLiteral("FB"),
    Loop::ReadThenTest,
    TemplatesAt::AfterPrefix,
    split::TestE | split::TestA | split::TestR,
    PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,5)='FBDET' ORDER BY L2", 14, "Bill Detail Record Not Found"},
      {"Select * from contract where left(L2,6)='FBFOOT'", 29, "BILL Footer Record Not Found"}}}};

class FoBill {
public:
    void pass(ConvertRun& run, QByteArray& line) {
        // The date line follows the bill number line and one line is passed over. The next line
        // stays in line, so the client test below sees it in this same pass. These are plain
        // readLine calls, so an end of input here fails with 62 before any head is written.
        if (fieldIs(line, 99, "BILL NO.:")) {
            head_.set(Head::BillNo, field(line, 109, 15));
            line = run.readLine();
            head_.set(Head::BillDate, field(line, 109, 10));
            run.readLine();
            line = run.readLine();
        }
        if (fieldIs(line, 1, "To,")) {
            const QByteArray code = field(line, 5, 10);
            head_.atClient(text::trimBlanks(code));
            head_.set(Head::Code, code);
            head_.set(Head::Name, field(line, 17, 40));
            head_.set(Head::SettNo, field(line, 109, 11));
            // The values of the lines below are this bill's alone, also when the file ends
            // before them.
            for (Head h : {Head::Add1, Head::SettPeriod, Head::Add2, Head::Add3, Head::Add4, Head::Pan})
                head_.set(h, {});
            // The client is started before his address lines are read, so headLine's startPage has
            // his page to write to when the input ends among them.
            run.startClient(code, head_[Head::BillDate]);
            line = headLine(run);
            head_.set(Head::Add1, field(line, 17, 40));
            head_.set(Head::SettPeriod, field(line, 109, 23));
            line = headLine(run);
            head_.set(Head::Add2, field(line, 17, 40));
            line = headLine(run);
            head_.set(Head::Add3, field(line, 17, 40));
            line = headLine(run);
            head_.set(Head::Add4, field(line, 17, 40));
            head_.set(Head::Pan, "PAN NO.: " + field(line, 109, 15));
            // Four lines pass untested; the last one stays in line for the row and grand-total
            // tests of this pass.
            for (int i = 0; i < 4; ++i)
                line = headLine(run);
            startPage(run);
        }
        const bool summary = fieldIs(line, 47, "* Summary *");
        // A row has dots at columns 24 and 42 or at 112 and 131, or "* Summary *" or "[" at column
        // 47. A summary line goes only to summaryRow.
        if ((fieldIs(line, 24, ".") && fieldIs(line, 42, ".")) || (fieldIs(line, 112, ".") && fieldIs(line, 131, ".")) ||
            summary || fieldIs(line, 47, "[")) {
            if (summary)
                summaryRow(run, line);
            else
                detailRow(run, line);
        }
        // The two totals come from columns 13 and 101 and one line is passed over. The footer is
        // written only when the next line holds the balance text, in any case, but endBill runs
        // either way.
        if (fieldIs(line, 51, "*** GRAND TOTAL ***")) {
            const QByteArray first = field(line, 13, 14);
            const QByteArray second = field(line, 101, 14);
            run.readLine();
            line = run.readLine();
            if (text::containsNoCase(line, "BALANCE AMOUNT DUE"))
                bills::writeFooter(run, block_, 29,
                                   {{3, first, 5},
                                    {10, second, 5},
                                    {16, text::trimBlanks(line), 9},
                                    {21, bills::forFirm(run.rs), 9}});
            head_.endBill();
        }
    }

private:
    // The client's page, with its head when it is new.
    void startPage(ConvertRun& run) {
        // startPage is true only for a new page, so each page gets its head once.
        if (run.startPage())
            bills::writeHead(run, head_, {head_[Head::Add1], head_[Head::Add2], head_[Head::Add3], head_[Head::Add4]},
                             head_[Head::Pan], FOBillHeader);
    }
    // The next of the lines after the client line, which are read whole: when the file ends
    // among them the run fails (62), but what was read of the head is on his page first.
    QByteArray headLine(ConvertRun& run) {
        // The callback runs before the read fails, so a head cut short still reaches the page.
        return run.readWhole([&] { startPage(run); });
    }

    void detailRow(ConvertRun& run, QByteArrayView l) {
        bills::writeRow(run, block_,
                        {cell(fieldView(l, 1, 11)), cell(fieldView(l, 13, 14), true),
                         cell(fieldView(l, 28, 8), true), cell(fieldView(l, 37, 8)), cell(fieldView(l, 47, 18)),
                         cell(fieldView(l, 66, 7)), cell(fieldView(l, 74, 4)), cell(fieldView(l, 90, 10)),
                         cell(fieldView(l, 101, 14), true), cell(fieldView(l, 116, 8), true),
                         cell(fieldView(l, 125, 8))},
                        true);
    }
    void summaryRow(ConvertRun& run, QByteArrayView l) {
        const bills::Cell b = bills::blank();
        bills::writeRow(run, block_,
                        {b, bold(fieldView(l, 13, 14), true), bold(fieldView(l, 28, 8), true), b,
                         bold(fieldView(l, 47, 12)), b, b, b, bold(fieldView(l, 101, 14), true),
                         bold(fieldView(l, 116, 8), true), b},
                        false);
    }

    bills::BillHead head_;
    CellBlock block_;
};

}  // namespace

// One FoBill lives through every pass, so a head read at one line serves the rows and footer of
// later lines.
void FObill(RunState& rs, Ui& ui) {
    FoBill b;
    runConverter(rs, ui, kSpec, [&b](ConvertRun& run, QByteArray& line) { b.pass(run, line); });
}

}  // namespace html
