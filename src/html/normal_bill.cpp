/*
 * Turns the normal bill print file into HTML pages, one per client and bill date: bill() hands
 * every line to NormalBill::pass through runConverter with kSpec. A pass recognises the
 * bill-number, settlement, client, detail, net-delivery and total lines by text at fixed columns.
 * It keeps head values in head_ and writes rows and the footer through block_. A client line
 * starts the client's page and writes its head when the page is new, and the total line ends the
 * bill.
 */
#include "html/normal_bill.h"

#include "html/bill_core.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "platform/text.h"

#include <optional>

namespace html {

namespace {

using bills::bold;
using bills::cell;
using bills::Head;
using text::field;
using text::fieldIs;
using text::fieldView;

// The spec's two layout sets are the BLD records in L2 order for the rows and the BLF records for
// the footer, each given with the message shown when it is empty.
const ConverterSpec kSpec{
    QStringLiteral("NB"),
    Loop::ReadThenTest,
    TemplatesAt::AfterPrefix,
    split::TestE | split::TestA | split::TestR,
    PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,3)='BLD' ORDER BY L2", 12, "Bill Detail Record Not Found"},
      {"Select * from contract where left(L2,3)='BLF'", 28, "BILL Footer Record Not Found"}}}};

// A client line: what comes after it is the client's.
bool isClientLine(QByteArrayView l) { return fieldIs(l, 1, "Name :"); }

class NormalBill {
public:
    // The tests run one after another on the same line: a block that reads on leaves line at a
    // later line, which the tests after it then examine in this same pass.
    void pass(ConvertRun& run, QByteArray& line) {
        if (fieldIs(line, 58, "Bill No.  :")) {
            head_.set(Head::BillNo, field(line, 70, 11));
            // The line right after the bill-number line is skipped; the one after that becomes the
            // line tested next.
            if (!ahead(run))
                return;
            line = run.readLine();
        }
        if (fieldIs(line, 58, "Sett No.  :")) {
            head_.set(Head::SettNo, field(line, 70, 11));
            // A client line inside the block breaks it off: this bill then has no period.
            head_.set(Head::SettPeriod, {});
            std::optional<QByteArray> start;
            // Of the four lines after the settlement line, the second holds the period's start and
            // the fourth its end; start field "X" and end field "Y" give "X - Y".
            if (!ahead(run) || !(start = ahead(run)) || !ahead(run))
                return;
            line = run.readLine();
            head_.set(Head::SettPeriod, field(*start, 70, 11) + " - " + field(line, 70, 11));
        }
        if (isClientLine(line)) {
            // The untrimmed code goes into the head and to startClient; only atClient gets it
            // trimmed.
            const QByteArray code = field(line, 8, 6);
            head_.atClient(text::trimBlanks(code));
            head_.set(Head::Code, code);
            head_.set(Head::Name, field(line, 15, 40));
            // The bill date is on the line after the client line; readWhole calls
            // endsAfterClientLine when the input ends before it.
            line = run.readWhole([&] { endsAfterClientLine(run); });
            head_.set(Head::BillDate, field(line, 70, 10));
            run.startClient(code, head_[Head::BillDate]);
            // The head is written only when startPage returns true, so a bill added to an existing
            // page gets no second head.
            if (run.startPage())
                writeHead(run);
        }
        // A detail line has a '.' at column 9 or 56; the total and SEBI lines are kept out by
        // their own text.
        if ((fieldIs(line, 9, ".") || fieldIs(line, 56, ".")) && !fieldIs(line, 35, "** TOTAL **") &&
            !fieldIs(line, 1, "SEBI")) {
            // After a net-delivery line, the line that follows it is the one written, in bold.
            if (fieldIs(line, 35, "* NET DEL. *")) {
                std::optional<QByteArray> next = ahead(run);
                if (!next)
                    return;
                line = std::move(*next);
                boldRow(run, line);
            } else {
                detailRow(run, line);
            }
        }
        if (fieldIs(line, 35, "** TOTAL **")) {
            // Both fields are taken before reading on, because line is replaced by the balance
            // line.
            const QByteArray first = field(line, 1, 11);
            const QByteArray second = field(line, 47, 12);
            head_.endBill();
            std::optional<QByteArray> balance;
            // The balance line is the third after the total line; the footer is written only when
            // it holds "BALANCE AMOUNT DUE" in any letter case.
            if (!ahead(run) || !ahead(run) || !(balance = ahead(run)))
                return;
            line = std::move(*balance);
            if (text::containsNoCase(line, "BALANCE AMOUNT DUE"))
                bills::writeFooter(run, block_, 27,
                                   {{2, first, 9},
                                    {7, second, 9},
                                    {14, text::trimBlanks(line), 9},
                                    {19, bills::forFirm(run.rs), 9}});
        }
    }

private:
    // A line read ahead inside a block; a client line is not the block's: it goes back to be
    // examined as any other line, and the block ends there (nullopt).
    static std::optional<QByteArray> ahead(ConvertRun& run) {
        QByteArray l = run.readLine();
        if (!isClientLine(l))
            return l;
        run.handBack({std::move(l)});
        return std::nullopt;
    }

    void writeHead(ConvertRun& run) {
        const Value none = Value::markup("&nbsp;");
        // Every head value this bill has no text for is a non-breaking space.
        bills::writeHead(run, head_, {none, none, none, none}, none, BillHeader);
    }

    // The input ends before the client's bill date, which names his page: what was read of him
    // goes on his page without a date, before the run fails on the missing line.
    void endsAfterClientLine(ConvertRun& run) {
        // With a blank code there is no client to start a page for.
        if (text::isBlank(head_[Head::Code]))
            return;
        run.startUndatedClient(head_[Head::Code]);
        if (run.startPage())
            writeHead(run);
    }

    void detailRow(ConvertRun& run, QByteArrayView l) {
        // Nine cells from fixed columns; the bold row keeps the same nine positions, with blanks
        // in the unused ones.
        bills::writeRow(run, block_,
                        {cell(fieldView(l, 1, 11), true), cell(fieldView(l, 12, 7)), cell(fieldView(l, 19, 8)),
                         cell(fieldView(l, 28, 6)), cell(fieldView(l, 35, 12)), cell(fieldView(l, 47, 12), true),
                         cell(fieldView(l, 59, 7)), cell(fieldView(l, 66, 8)), cell(fieldView(l, 75, 6))},
                        true);
    }
    void boldRow(ConvertRun& run, QByteArrayView l) {
        const bills::Cell b = bills::blank();
        bills::writeRow(run, block_,
                        {bold(fieldView(l, 1, 11), true), b, b, b, bold(fieldView(l, 35, 12)),
                         bold(fieldView(l, 48, 11), true), b, b, b},
                        false);
    }

    bills::BillHead head_;
    CellBlock block_;
};

}  // namespace

void bill(RunState& rs, Ui& ui) {
    NormalBill b;
    // One NormalBill serves the whole run, so head_ and block_ carry over from line to line.
    runConverter(rs, ui, kSpec, [&b](ConvertRun& run, QByteArray& line) { b.pass(run, line); });
}

}  // namespace html
