/*
 * Converts the party-ledger print file into HTML client pages. runConverter hands each print line
 * to PartyLedger::pass, which picks out date heads, account lines, opening balances, vouchers,
 * continuation particulars and totals by fixed columns. Debits and credits add up across one
 * client's lines, even across pages, and the running balance is their absolute difference. Each
 * detail row restarts the one CellBlock from template set 0, and the total row restarts it from
 * set 1. A row is written only while the run flags the current client; otherwise the line goes to
 * run.ownerless().
 */
#include "html/party_ledger.h"

#include "frame/amount.h"
#include "frame/run_state.h"
#include "html/cell_block.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "platform/text.h"

namespace html {

namespace {

using amount::Fixed;
using text::field;
using text::fieldIs;
using text::fieldView;

// Detail rows come from the 'LD' contract templates and the total row from the 'LF' ones, 12 slots
// each, each set with its own not-found text.
const ConverterSpec kSpec{
    {},
    Loop::ReadThenTest,
    TemplatesAt::BeforePrefix,
    split::TestE | split::TestB,
    PageDate::RunDay,
    StatusAt::ClientStart,
    {{{"Select * from contract where left(L2,2)='LD' ORDER BY L2", 12, "Detail Record Not Found"},
      {"Select * from contract where left(L2,2)='LF' order by L2", 12, "FinTotal Record Not Found"}}}};

// Passed as k with every detail-row cell, and kTotalK with every total-row cell.
constexpr int kRowK = 12;
constexpr int kTotalK = 9;

// A page counter standing alone on its line ("Page 2", "PAGE NO. : 2", "Page 2 of 3"): a
// printed page's number, no particulars of a voucher.
bool isPageCounter(QByteArrayView line) {
    // Words match as case-insensitive prefixes, and each match trims the blanks after it.
    QByteArrayView t = text::trimBlanksView(line);
    auto word = [&t](QByteArrayView w) {
        if (t.size() < w.size() || t.first(w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        t = text::trimBlanksView(t.sliced(w.size()));
        return true;
    };
    auto number = [&t] {
        qsizetype n = 0;
        while (n < t.size() && t[n] >= '0' && t[n] <= '9')
            ++n;
        t = text::trimBlanksView(t.sliced(n));
        return n > 0;
    };
    // "Page 2 of 3" passes PAGE, finds neither NO nor ":", reads 2, then OF and 3, and leaves
    // nothing. Any leftover text rejects the line.
    if (!word("PAGE"))
        return false;
    word("NO.") || word("NO");
    word(":");
    if (!number())
        return false;
    if (word("OF") && !number())
        return false;
    return t.isEmpty();
}

class PartyLedger {
public:
    void pass(ConvertRun& run, QByteArray& line) {
        // The line after the date line holds the second head values and replaces the current line,
        // so every test below examines it rather than the date line.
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
            // A positive debit field makes the opening a debit. Otherwise the credit field is
            // taken as the opening.
            if (text::val(fieldView(line, 52, 14)) > 0) {
                debit_ = amount::fixedFromField(fieldView(line, 52, 14));
                debitTotal_ += debit_;
                credit_ = {};
            } else {
                credit_ = amount::fixedFromField(fieldView(line, 67, 14));
                creditTotal_ += credit_;
                debit_ = {};
            }
            // The sign is dropped: debits of 500 against credits of 800 show 300, the same as 800
            // against 500.
            balance_ = (debitTotal_ - creditTotal_).abs();
            if (open(run))
                amountRow(" ", " ", " ", "* OPENING BALANCE *");
        }
        // A '/' in column 3 marks a voucher, and its columns 1 to 8 go into the row's date cell.
        const bool voucher = fieldIs(line, 3, "/");
        if (voucher) {
            debit_ = amount::fixedFromField(fieldView(line, 52, 14));
            credit_ = amount::fixedFromField(fieldView(line, 67, 14));
            debitTotal_ += debit_;
            creditTotal_ += credit_;
            balance_ = (debitTotal_ - creditTotal_).abs();
            if (open(run))
                amountRow(fieldView(line, 1, 8), fieldView(line, 10, 4), fieldView(line, 15, 6),
                          fieldView(line, 22, 29));
            // The totals keep this voucher's amounts. Only the per-row values are cleared.
            debit_ = credit_ = {};
        }
        // An opening-balance or total line with blank amounts is no continuation of its own,
        // nor is a page's counter.
        if (!opening && !total && !voucher && !text::isBlank(fieldView(line, 22, 29)) &&
            text::isBlank(fieldView(line, 52, 14)) && text::isBlank(fieldView(line, 67, 14)) &&
            text::isBlank(fieldView(line, 10, 4)) && !line.contains('\x0e') && !isPageCounter(line) && open(run)) {
            block_.slot(0).text(1, " ", kRowK).text(2, " ", kRowK).text(3, " ", kRowK);
            block_.text(4, fieldView(line, 22, 29), kRowK);
            block_.text(5, " ", kRowK).text(6, " ", kRowK).text(6, " ", kRowK).slot(7);
            block_.write();
        }
        // The total row shows the client's accumulated debit, credit and balance. The totals
        // restart afterwards whether or not the row was written.
        if (total) {
            balance_ = (debitTotal_ - creditTotal_).abs();
            if (run.flagged()) {
                block_.start(run, 1);
                block_.slot(0).slot(1).slot(2).slot(3);
                block_.amount(4, debitTotal_, kTotalK).amount(5, creditTotal_, kTotalK);
                block_.amount(6, balance_, kTotalK);
                block_.slot(7).slot(8).slot(9).slot(10);
                block_.write();
            } else {
                run.ownerless();
            }
            resetTotals();
        }
    }

private:
    void startAccount(ConvertRun& run, QByteArrayView line) {
        run.failIfCodeCutShort(line, 11, 6);
        const QByteArray code = field(line, 11, 6);
        const QByteArray name = field(line, 17, 40);
        // Sums belong to one client: another client's account starts from nothing, the same
        // client's account continued on a new page goes on.
        const QByteArray bare = text::trimBlanks(code);
        if (!account_ || bare != *account_)
            resetTotals();
        account_ = bare;
        run.startClient(code);
        // The client is always started, but the page head is written only when startPage reports a
        // page to begin.
        if (!run.startPage())
            return;
        writeStatementHead(run.pages, run.page(), "Party Ledger of Client Code=" + code + " Name=" + name,
                           text::toLatin1(run.rs.FirmName), head_, code, name, HeadPtyLed);
    }

    // A detail row for the current client's page; false (and nothing to write) for a client
    // whose page is not written.
    bool open(ConvertRun& run) {
        if (!run.flagged()) {
            run.ownerless();
            return false;
        }
        // Each detail row restarts the block from template set 0.
        block_.start(run, 0);
        return true;
    }

    // A row with the debit, the credit and the running balance. The balance goes into the
    // credit's cell after the credit.
    void amountRow(QByteArrayView date, QByteArrayView c2, QByteArrayView c3, QByteArrayView particulars) {
        block_.slot(0).text(1, date, kRowK).text(2, c2, kRowK).text(3, c3, kRowK).text(4, particulars, kRowK);
        block_.amount(5, debit_, kRowK).amount(6, credit_, kRowK).amount(6, balance_, kRowK).slot(7);
        block_.write();
    }

    void resetTotals() { debitTotal_ = creditTotal_ = balance_ = {}; }

    ReportHead head_;
    CellBlock block_;
    std::optional<QByteArray> account_;
    Fixed debit_, credit_, debitTotal_, creditTotal_, balance_;
};

}  // namespace

// One PartyLedger serves the whole run, so the head, the account and the sums carry over from line
// to line.
void HtmPtyLed(RunState& rs, Ui& ui) {
    PartyLedger l;
    runConverter(rs, ui, kSpec, [&l](ConvertRun& run, QByteArray& line) { l.pass(run, line); });
}

}  // namespace html
