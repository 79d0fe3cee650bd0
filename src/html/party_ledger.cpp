#include "html/party_ledger.h"

#include "frame/amount.h"
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "html/row_block.h"
#include "platform/text.h"

namespace html {

namespace {

using amount::Fixed;
using text::field;
using text::fieldIs;
using text::fieldView;

const ConverterSpec kSpec{
    {},
    Loop::ReadThenTest,
    TemplatesAt::BeforePrefix,
    split::TestE | split::TestB,
    PageDate::RunDay,
    StatusAt::ClientStart,
    {{{"Select * from contract where left(L2,2)='LD' ORDER BY L2", 12, "Detail Record Not Found"},
      {"Select * from contract where left(L2,2)='LF' order by L2", 12, "FinTotal Record Not Found"}}}};

constexpr QByteArrayView kPattern = "##,##,##0.00";
constexpr int kRowK = 12;
constexpr int kTotalK = 9;

bool isBlank(QByteArrayView v) { return text::trimBlanks(v).isEmpty(); }
Value shown(Fixed v) { return amount::formatPattern(v, kPattern); }

class PartyLedger {
public:
    void pass(ConvertRun& run, QByteArray& line) {
        if (fieldIs(line, 1, "DATE :")) {
            head_.first[0] = field(line, 1, 24);
            head_.first[1] = field(line, 25, 38);
            head_.first[2].clear();
            line = run.readLine();
            run.testReportNo(line);
            head_.second[0] = field(line, 1, 25);
            head_.second[1] = field(line, 26, 32);
            head_.second[2] = field(line, 65, 16);
        }
        if (fieldIs(line, 1, "ACCOUNT :"))
            startAccount(run, line);
        const bool opening = fieldIs(line, 22, "* OPENING BALANCE *");
        const bool total = fieldIs(line, 27, "* TOTAL *");
        if (opening) {
            if (text::val(fieldView(line, 52, 14)) > 0) {
                debit_ = amount::fixedFromField(fieldView(line, 52, 14));
                debitTotal_ += debit_;
                credit_ = {};
            } else {
                credit_ = amount::fixedFromField(fieldView(line, 67, 14));
                creditTotal_ += credit_;
                debit_ = {};
            }
            balance_ = (debitTotal_ - creditTotal_).abs();
            row(run, " ", " ", " ", "* OPENING BALANCE *", shown(debit_), shown(credit_), shown(balance_));
        }
        if (fieldIs(line, 3, "/")) {
            debit_ = amount::fixedFromField(fieldView(line, 52, 14));
            credit_ = amount::fixedFromField(fieldView(line, 67, 14));
            debitTotal_ += debit_;
            creditTotal_ += credit_;
            balance_ = (debitTotal_ - creditTotal_).abs();
            row(run, field(line, 1, 8), field(line, 10, 4), field(line, 15, 6), field(line, 22, 29), shown(debit_),
                shown(credit_), shown(balance_));
            debit_ = credit_ = {};
        }
        // An opening-balance or total line with blank amounts is no continuation of its own.
        if (!opening && !total && !isBlank(fieldView(line, 22, 29)) && isBlank(fieldView(line, 52, 14)) &&
            isBlank(fieldView(line, 67, 14)) && !fieldIs(line, 3, "/") && isBlank(fieldView(line, 10, 4)) &&
            !line.contains('\x0e'))
            row(run, " ", " ", " ", field(line, 22, 29), " ", " ", " ");
        if (total) {
            balance_ = (debitTotal_ - creditTotal_).abs();
            if (run.flagged()) {
                RowBlock block(run, 1);
                block.slot(0).slot(1).slot(2).slot(3);
                block.fill(4, shown(debitTotal_), kTotalK).fill(5, shown(creditTotal_), kTotalK);
                block.fill(6, shown(balance_), kTotalK);
                block.slot(7).slot(8).slot(9).slot(10);
                block.write();
            } else {
                run.ownerless();
            }
            resetTotals();
        }
    }

private:
    void startAccount(ConvertRun& run, QByteArrayView line) {
        const QByteArray code = field(line, 11, 6);
        const QByteArray name = field(line, 17, 40);
        // Sums belong to one client: another client's account starts from nothing, the same
        // client's account continued on a new page goes on.
        const QByteArray bare = text::trimBlanks(code);
        if (!account_ || bare != *account_)
            resetTotals();
        account_ = bare;
        run.startClient(code);
        if (!run.startPage())
            return;
        writeStatementHead(run.pages, run.page(), "Party Ledger of Client Code=" + code + " Name=" + name,
                           text::toLatin1(run.rs.FirmName), head_, code, name, HeadPtyLed);
    }

    void row(ConvertRun& run, const Value& date, const Value& c2, const Value& c3, const Value& particulars,
             const Value& debit, const Value& credit, const Value& balance) {
        if (!run.flagged()) {
            run.ownerless();
            return;
        }
        RowBlock r(run, 0);
        r.slot(0).fill(1, date, kRowK).fill(2, c2, kRowK).fill(3, c3, kRowK).fill(4, particulars, kRowK);
        r.fill(5, debit, kRowK).fill(6, credit, kRowK).fill(6, balance, kRowK).slot(7);
        r.write();
    }

    void resetTotals() { debitTotal_ = creditTotal_ = balance_ = {}; }

    ReportHead head_;
    std::optional<QByteArray> account_;
    Fixed debit_, credit_, debitTotal_, creditTotal_, balance_;
};

}  // namespace

void HtmPtyLed(RunState& rs, Ui& ui) {
    PartyLedger l;
    runConverter(rs, ui, kSpec, [&l](ConvertRun& run, QByteArray& line) { l.pass(run, line); });
}

}  // namespace html
