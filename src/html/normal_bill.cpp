#include "html/normal_bill.h"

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

const ConverterSpec kSpec{
    QStringLiteral("NB"),
    Loop::ReadThenTest,
    TemplatesAt::AfterPrefix,
    split::TestE | split::TestA | split::TestR,
    PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,3)='BLD' ORDER BY L2", 12, "Bill Detail Record Not Found"},
      {"Select * from contract where left(L2,3)='BLF'", 28, "BILL Footer Record Not Found"}}}};

class NormalBill {
public:
    void pass(ConvertRun& run, QByteArray& line) {
        if (fieldIs(line, 58, "Bill No.  :")) {
            head_.set(Head::BillNo, field(line, 70, 11));
            run.readLine();
            line = run.readLine();
        }
        if (fieldIs(line, 58, "Sett No.  :")) {
            head_.set(Head::SettNo, field(line, 70, 11));
            run.readLine();
            line = run.readLine();
            const QByteArray start = field(line, 70, 11);
            run.readLine();
            line = run.readLine();
            head_.set(Head::SettPeriod, start + " - " + field(line, 70, 11));
        }
        if (fieldIs(line, 1, "Name :")) {
            const QByteArray code = field(line, 8, 6);
            head_.atClient(text::trimBlanks(code));
            head_.set(Head::Code, code);
            head_.set(Head::Name, field(line, 15, 40));
            line = run.readLine();
            head_.set(Head::BillDate, field(line, 70, 10));
            run.startClient(code, head_[Head::BillDate]);
            if (run.startPage()) {
                const Value none = Value::markup("&nbsp;");
                bills::writeHead(run, head_, {none, none, none, none}, none, BillHeader);
            }
        }
        if ((fieldIs(line, 9, ".") || fieldIs(line, 56, ".")) && !fieldIs(line, 35, "** TOTAL **") &&
            !fieldIs(line, 1, "SEBI")) {
            if (fieldIs(line, 35, "* NET DEL. *")) {
                line = run.readLine();
                boldRow(run, line);
            } else {
                detailRow(run, line);
            }
        }
        if (fieldIs(line, 35, "** TOTAL **")) {
            const QByteArray first = field(line, 1, 11);
            const QByteArray second = field(line, 47, 12);
            run.readLine();
            run.readLine();
            line = run.readLine();
            if (text::containsNoCase(line, "BALANCE AMOUNT DUE"))
                bills::writeFooter(run, block_, 27,
                                   {{2, first, 9},
                                    {7, second, 9},
                                    {14, text::trimBlanks(line), 9},
                                    {19, bills::forFirm(run.rs), 9}});
            head_.endBill();
        }
    }

private:
    void detailRow(ConvertRun& run, QByteArrayView l) {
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
    runConverter(rs, ui, kSpec, [&b](ConvertRun& run, QByteArray& line) { b.pass(run, line); });
}

}  // namespace html
