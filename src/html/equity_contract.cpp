#include "html/equity_contract.h"

#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "html/note_fields.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace html {

namespace {

using namespace note;
using text::fieldIs;
using Cell = ConvertRun::Cell;

constexpr int kDetail = 0;
constexpr int kSubtotal = 1;

const ConverterSpec kSpec{
    {}, Loop::TestThenRead, TemplatesAt::AfterPrefix, split::AllFormatTests, PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,3)='DET'", 17, "Detail Record Not Found"},
      {"Select * from contract where left(L2,6)='SUBTOT'", 19, "SubTotal Record Not Found"}}}};

// The note being read. Amounts are exact sums of the rounded trade amounts.
struct EquityNote : BuySellSums {
    // Head values of the note.
    QByteArray contractNo, settNo, code, name, date, add1, add2, add3, add4, period, billNo, pan;
    // Whether the contract and settlement numbers were read since the last client line: only
    // then do they belong to the next client.
    bool contractFresh = false, settFresh = false;
    // From a client line to his page start: the head being read, which the page gets also when
    // the file ends inside it.
    bool headOpen = false;
    QByteArray client;  // trimmed code of the client whose note this is

    QByteArray previous;  // scrip or charge name of the last row line

    // The head values a client line and its head block read: none of them carries over to
    // the next note's head.
    void clearAddress() { add1 = add2 = add3 = add4 = period = billNo = pan = {}; }
};

void writeHead(ConvertRun& run, const EquityNote& n) {
    PageFiles& pf = run.pages;
    const QString page = run.page();
    const RunState& rs = run.rs;
    const QByteArray firm = text::toLatin1(rs.ContractFirmName);
    const bool bse = rs.ReportNo == QLatin1String("BSE");
    Html1(pf, page,
          "CONTRACT NO." + n.contractNo + " CONTRACT DATE: " + n.date + " OF CODE=" + n.code + " NAME=" + n.name);
    CompanyName(pf, firm, page);
    if (bse)
        BrokerDetail(pf, page);
    else
        nBrokerDetail(pf, page);
    CLientName(pf, n.code, n.name, page);
    Add1ContNo(pf, n.add1, n.contractNo, page);
    Add2ContDt(pf, n.add2, n.date, page);
    Add3SettNo(pf, n.add3, n.settNo, page);
    Add4SettFromTo(pf, n.add4, n.period, page);
    CLPANNO(pf, "PAN NO.: " + n.pan, n.billNo, page);
    Header1(pf, page, rs.ReportNo);
}

// The file ends inside a note's head, which is read whole: what was read of the head goes on
// the client's page before the run ends as cut short.
[[noreturn]] void headCutShort(ConvertRun& run, const EquityNote& n) {
    if (n.headOpen && run.startPage())
        writeHead(run, n);
    throw AppError(err::InputPastEnd);
}

// The next line inside a note's head (62 when the file ends before it).
QByteArray headLine(ConvertRun& run, const EquityNote& n) {
    return run.readWhole([&] { headCutShort(run, n); });
}

// A line that opens a note's head: the next note starts there, wherever it is read.
bool opensNote(QByteArrayView line) {
    return fieldIs(line, 55, "FORM - A :") || fieldIs(line, 55, "CONF NO. :") || fieldIs(line, 55, "SETT NO. :") ||
           fieldIs(line, 59, "Date :");
}

// A line read ahead for a note that opens the next one instead: handed back to be examined as
// any other line. True when it was.
bool handBackOpening(ConvertRun& run, QByteArray& line) {
    if (!opensNote(line))
        return false;
    run.handBack({std::move(line)});
    line.clear();
    return true;
}

QByteArray scripTotalRow(ConvertRun& run, const EquityNote& n) {
    return run.row(kSubtotal, 0, 17,
                   {{2, " "}, {3, " "}, {4, " "}, {5, plain(n.scripBuyQty)}, {9, money(n.scripBuy)},
                    {10, "Scrip Total"}, {11, plain(n.scripSellQty)}, {15, money(n.scripSell)}});
}

QByteArray chargeRow(ConvertRun& run, const QByteArray& name, amount::Fixed charge) {
    return run.row(kDetail, 0, 15,
                   {{1, "&nbsp;", true}, {2, "&nbsp;", true}, {3, "&nbsp;", true}, {8, money(charge)}, {9, name}});
}

void tradeLine(ConvertRun& run, EquityNote& n, const QByteArray& line) {
    RunState& rs = run.rs;
    const QByteArrayView scrip = view(line, 1, 12);
    if ((n.scripBuyQty > 0 || n.scripSellQty > 0) && !isBlank(rs.LastScrip) && scrip != n.previous) {
        run.writeRowBlock(scripTotalRow(run, n));
        n.clearScrip();
    }
    keep(n.previous, scrip);
    keep(rs.LastScrip, scrip);

    const QByteArrayView order = view(line, 14, 6), trade = view(line, 21, 6), time = view(line, 28, 5);
    const QByteArrayView buyQty = view(line, 34, 6), sellQty = view(line, 41, 6);
    const QByteArrayView rate = view(line, 48, 11), brokerage = view(line, 60, 9), net = view(line, 70, 11);
    // A line with a buy quantity is a buy, in its sums and in its row alike.
    const bool buy = !isBlank(buyQty);
    const double qty = num(buy ? buyQty : sellQty);
    const double product = num(net) * qty;
    const amount::Fixed amt = buy ? rounded(product, "#######0.0000") : roundedHalfDown(product, "#######0.0000");
    n.add(buy, amt, qty);
    if (!run.flagged())
        return;
    if (buy)
        run.writeDetailBlock(run.row(kDetail, 0, 15,
                                {{1, order}, {2, trade}, {3, time}, {4, buyQty}, {5, rate}, {6, brokerage},
                                 {7, net}, {8, money(amt)}, {9, scrip}}));
    else
        run.writeDetailBlock(run.row(kDetail, 0, 15,
                                {{1, order}, {2, trade}, {3, time}, {9, scrip}, {10, sellQty}, {11, rate},
                                 {12, brokerage}, {13, net}, {14, money(amt)}}));
}

// A charge or service-tax line: its amount counts as bought.
amount::Fixed chargeAmount(const QByteArray& line) {
    return rounded(num(view(line, 70, 11)), "######0.0000");
}

void pass(ConvertRun& run, EquityNote& n, QByteArray& line) {
    if (fieldIs(line, 55, "FORM - A :") || fieldIs(line, 55, "CONF NO. :")) {
        n.contractNo = col(line, 66, 12);
        n.contractFresh = true;
    }
    if (fieldIs(line, 55, "SETT NO. :")) {
        n.settNo = col(line, 66, 12);
        n.settFresh = true;
        // The line passed over may be the client line itself.
        line = headLine(run, n);
        if (!handBackOpening(run, line))
            line = headLine(run, n);
    }
    if (fieldIs(line, 59, "Date :")) {
        n.code = col(line, 8, 6);
        const QByteArray client = trim(n.code);
        // Another client's note: nothing of the last one carries over to it.
        if (client != n.client) {
            n.clearSums();
            n.previous.clear();
            if (!n.contractFresh)
                n.contractNo.clear();
            if (!n.settFresh)
                n.settNo.clear();
            n.client = client;
        }
        n.contractFresh = n.settFresh = false;
        n.clearAddress();
        n.name = col(line, 16, 40);
        n.date = col(line, 66, 10);
        run.startClient(n.code, n.date);
        n.headOpen = true;
        line = headLine(run, n);
        n.add1 = col(line, 1, 52);
        // His head block must follow.
        if (run.atEnd())
            headCutShort(run, n);
        // The line read is the client's first address line, never a row.
        return;
    }
    if (fieldIs(line, 59, "Perd :")) {
        n.add2 = col(line, 1, 52);
        n.period = col(line, 66, 10);
        line = headLine(run, n);
        n.add3 = col(line, 1, 52);
        n.period += " - " + col(line, 66, 10);
        line = headLine(run, n);
        n.add4 = col(line, 1, 52);
        n.billNo = col(line, 66, 10);
        headLine(run, n);
        line = headLine(run, n);
        n.pan = fieldIs(line, 1, "Pan  :") ? col(line, 7, 20) : QByteArray();
        n.headOpen = false;
        if (run.startPage())
            writeHead(run, n);
    }
    if (line.size() >= 30 && line[29] == ':' && (line.size() == 30 || line[30] != ' '))
        tradeLine(run, n, line);
    if (!line.isEmpty() && (line[0] == '[' || line[0] == '{' || line[0] == '(')) {
        n.previous = col(line, 1, 12);
        const amount::Fixed charge = chargeAmount(line);
        n.noteBuy += charge;
        if (run.flagged())
            run.writeRowBlock(scripTotalRow(run, n) + chargeRow(run, n.previous, charge));
        n.clearScrip();
    }
    if (fieldIs(line, 1, "SERVICE TAX")) {
        n.previous = col(line, 1, 12);
        const amount::Fixed charge = chargeAmount(line);
        n.noteBuy += charge;
        if (run.flagged())
            run.writeRowBlock(chargeRow(run, n.previous, charge));
    }
    if (fieldIs(line, 1, "** TOTAL **")) {
        n.previous = col(line, 1, 11);
        if (run.flagged())
            run.writeRowBlock(run.row(kSubtotal, 0, 17,
                                  {{2, " "}, {3, " "}, {4, " "}, {5, plain(n.scripBuyQty)},
                                   {9, money(n.noteBuy)}, {10, " TOTAL "}, {11, plain(n.scripSellQty)},
                                   {15, money(n.noteSell)}}));
        n.clearSums();
        // The due line, never tested; a file that ends with the total line still gets its foot,
        // and so does a note whose total the next note's head follows directly.
        QByteArray due = run.atEnd() ? QByteArray() : run.readLine();
        handBackOpening(run, due);
        line.clear();
        const QString page = run.page();
        const QByteArray firm = text::toLatin1(run.rs.ContractFirmName);
        DueTo(run.pages, col(due, 1, 50), page);
        if (run.rs.ReportNo == QLatin1String("BSE"))
            FootNote(run.pages, firm, page);
        else
            nFootNote(run.pages, firm, page);
    }
}

}  // namespace

void CONT(RunState& rs, Ui& ui) {
    EquityNote note;
    runConverter(rs, ui, kSpec, [&note](ConvertRun& run, QByteArray& line) { pass(run, note, line); });
}

}  // namespace html
