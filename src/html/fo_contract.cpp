#include "html/fo_contract.h"

#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "html/note_fields.h"
#include "platform/text.h"

namespace html {

namespace {

using namespace note;
using text::fieldIs;
using amount::Fixed;

constexpr int kDetail = 0;
constexpr int kSubtotal = 1;

// A trade's amount, brought to four decimals.
Fixed tradeAmount(double product) { return PatternAmount(product, "#######0.0000"); }

// The head of the F&O note being read, and the client whose note it is.
struct FoHead {
    QByteArray pan, contractNo, date, settNo, code, name, period, add1, add2;
    // Read since the last client line: only then do they belong to the next client.
    bool panFresh = false, contractFresh = false, dateFresh = false;
    QByteArray client;  // trimmed code
    // The client line came and his "Sett. Period:" line has not yet: his page is not started.
    bool pageDue = false;
    // From the line after the note's "Sett. Period:" line to its total or the page's end: the
    // note's trade lines. The lines above a page's head (a letterhead, the client's address
    // with its telephone and fax) are no trades whatever they hold.
    bool trades = false;
    // The line of this pass ended its page with a form feed: the next line is the next page's.
    bool pageEnds = false;
};

// What the head lines of one pass did.
struct HeadSeen {
    bool otherClient = false;  // a client line of another client than the note before
};

// How a layout writes the page's head.
struct FoHeadLayout {
    QByteArray (*brokerTag)(const RunState&);
    const char* billNo;
    void (*columns)(PageFiles&, const RunState&, const QString& page);
};

// A line that one of the head tests acts on.
bool isHeadLine(QByteArrayView line) {
    return fieldIs(line, 91, "Client PANNo:") || fieldIs(line, 91, "Contract No.:") || fieldIs(line, 98, "Date :") ||
           fieldIs(line, 94, "Sett. No.:") || fieldIs(line, 91, "Sett. Period:");
}

// A form feed at the end of a line ends its page there, as one on a line of its own does: it
// is no column of the line. Whether one stood there.
bool pageEndOff(QByteArray& line) {
    const qsizetype n = line.size();
    while (line.endsWith('\f'))
        line.chop(1);
    return line.size() != n;
}

// A line read ahead for the block: a head line there is not the block's but the next note's
// first, so it goes back to be examined as any other line, and the block gets none.
QByteArray unlessHeadLine(ConvertRun& run, QByteArray ahead) {
    if (!isHeadLine(ahead))
        return ahead;
    run.handBack({std::move(ahead)});
    return {};
}

// The page's head for a new page, with the head values read so far.
void writeHead(ConvertRun& run, FoHead& h, const FoHeadLayout& layout) {
    h.pageDue = false;
    if (!run.startPage())
        return;
    PageFiles& pf = run.pages;
    const QString page = run.page();
    const RunState& rs = run.rs;
    Html1(pf, page,
          "CONTRACT NO." + h.contractNo + " CONTRACT DATE: " + h.date + " OF CODE=" + h.code + " NAME=" + h.name);
    CompanyName(pf, text::toLatin1(rs.ContractFirmName), page);
    FOBRK(pf, page, layout.brokerTag(rs));
    CLientName(pf, h.code, h.name, page);
    Add1ContNo(pf, h.add1, h.contractNo, page);
    Add2ContDt(pf, h.add2, h.date, page);
    Add3SettNo(pf, QByteArray(), h.settNo, page);
    Add4SettFromTo(pf, QByteArray(), h.period, page);
    CLPANNO(pf, "PAN NO.: " + h.pan, layout.billNo, page);
    layout.columns(pf, rs, page);
}

// The head lines of a pass: the PAN, contract number, date and client lines set the head's
// values; the client line looks the client up; the settlement period line takes the next
// line as the second address line (it becomes the pass's line) and starts the page.
HeadSeen readHead(ConvertRun& run, FoHead& h, QByteArray& line, const FoHeadLayout& layout) {
    HeadSeen seen;
    // A note over several pages repeats its head on each: its trades go on after that head.
    if (run.pageBegins() || isHeadLine(line))
        h.trades = false;
    h.pageEnds = pageEndOff(line);
    if (fieldIs(line, 91, "Client PANNo:")) {
        h.pan = col(line, 104, 18);
        h.panFresh = true;
    }
    if (fieldIs(line, 91, "Contract No.:")) {
        h.contractNo = col(line, 104, 15);
        h.contractFresh = true;
    }
    if (fieldIs(line, 98, "Date :")) {
        h.date = col(line, 106, 10);
        h.dateFresh = true;
    }
    if (fieldIs(line, 94, "Sett. No.:")) {
        h.settNo = col(line, 104, 15);
        h.code = col(line, 5, 10);
        const QByteArray client = trim(h.code);
        if (client != h.client) {
            seen.otherClient = true;
            // What was read for the note before belongs to that note's client.
            if (!h.panFresh)
                h.pan.clear();
            if (!h.contractFresh)
                h.contractNo.clear();
            if (!h.dateFresh)
                h.date.clear();
            h.period.clear();
            h.add1.clear();
            h.add2.clear();
            h.client = client;
        }
        h.panFresh = h.contractFresh = h.dateFresh = false;
        h.name = col(line, 16, 40);
        run.startClient(h.code, h.date);
        h.pageDue = true;
    }
    if (fieldIs(line, 91, "Sett. Period:")) {
        h.period = col(line, 104, 25);
        h.add1 = col(line, 1, 52);
        // The input may end where the second address line must follow (62): what was read of
        // the head is on his page first.
        line = unlessHeadLine(run, run.readWhole([&] {
            h.add2.clear();
            writeHead(run, h, layout);
        }));
        h.pageEnds = pageEndOff(line) || h.pageEnds;
        h.add2 = col(line, 1, 52);
        writeHead(run, h, layout);
        h.trades = true;
    } else if (h.pageDue && run.atEnd()) {
        // The input ends before his "Sett. Period:" line: his page holds what was read of him.
        writeHead(run, h, layout);
    }
    return seen;
}

bool isBse(const RunState& rs) { return rs.ReportNo == QLatin1String("BSE"); }

// A line of the note's trades with two colons or more (its times).
bool isTradeLine(ConvertRun& run, const FoHead& h, const QByteArray& line) {
    return h.trades && CountChar(run.rs, QByteArrayView(line), QByteArrayView(":")) >= 2;
}

bool isNoteEnd(const QByteArray& line) { return fieldIs(line, 61, "*** TOTAL ***"); }

// The closing line after a note's total, read for every client; none when the file ends with
// the total line. A head line there is not the note's: it starts the next note, so it is
// examined as any other line.
QByteArray lineAfterTotal(ConvertRun& run) {
    if (run.atEnd())
        return {};
    QByteArray closing = unlessHeadLine(run, run.readLine());
    pageEndOff(closing);
    return closing;
}

// After the tests of a pass: a page ended by a form feed at the end of the pass's line ends
// the note's trades there (the line itself is the page's last); its next page's head begins
// them again.
void passEnds(FoHead& h) {
    if (h.pageEnds)
        h.trades = false;
}

// Whether a trade of this contract closes the one before with its total.
bool contractChanges(const RunState& rs, QByteArrayView contract, QByteArrayView previous) {
    return contract != previous && !isBlank(rs.LastScrip);
}

// ---- the standard layout -----------------------------------------------------------------

const ConverterSpec kStandardSpec{
    {}, Loop::TestThenRead, TemplatesAt::AfterPrefix, split::AllFormatTests, PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,6)='NFODET'", 17, "Detail Record Not Found"},
      {"Select * from contract where left(L2,6)='NFOSUB'", 19, "F&O SubTotal Record Not Found"}}}};

const FoHeadLayout kStandardHead{
    [](const RunState& rs) { return QByteArray(isBse(rs) ? "BFOBRK" : "NFOBRK"); }, " ",
    [](PageFiles& pf, const RunState& rs, const QString& page) {
        FOHeader(pf, page, isBse(rs) ? "BFOHDR" : "NFOHDR");
    }};

const QByteArray kRule = "<tr><td colspan=14><hr></td></tr>";

struct StandardNote {
    FoHead head;
    QByteArray previous;  // the last trade's contract
    double scripQty = 0;
    Fixed scripAmount, scripOther, noteAmount, noteOther;

    void clearScrip() {
        scripQty = 0;
        scripAmount = scripOther = {};
    }
    void clearSums() {
        clearScrip();
        noteAmount = noteOther = {};
    }
};

QByteArray standardScripTotal(ConvertRun& run, const StandardNote& n) {
    return run.row(kSubtotal, 0, 16,
                   {{8, "SCRIP TOTAL"}, {10, plain(n.scripQty)}, {14, money(n.scripAmount)},
                    {15, money(n.scripOther)}}) +
           kRule + "\r\n";
}

void standardTrade(ConvertRun& run, StandardNote& n, const QByteArray& line) {
    RunState& rs = run.rs;
    const QByteArrayView contract = view(line, 47, 25);
    if (contractChanges(rs, contract, n.previous) && n.scripQty > 0) {
        run.writeRowBlock(standardScripTotal(run, n));
        n.clearScrip();
    }
    keep(n.previous, contract);
    keep(rs.LastScrip, contract);

    const QByteArrayView mark = view(line, 73, 4), qty = view(line, 78, 7), net = view(line, 110, 12);
    const QByteArrayView other = view(line, 122, 10);
    const double sign = trimmedView(mark) == "B" ? 1.0 : -1.0;
    const double q = num(qty);
    const Fixed amt = tradeAmount(q * num(net) * sign);
    const Fixed otherAmt = amount::fixedFromText(other);
    n.noteOther += otherAmt;
    n.noteAmount += amt;
    n.scripQty += q;
    n.scripAmount += amt;
    n.scripOther += otherAmt;
    if (run.flagged())
        run.writeDetailBlock(run.row(kDetail, 0, 15,
                                {{1, view(line, 1, 6)}, {2, view(line, 8, 8)}, {3, view(line, 17, 6)},
                                 {4, view(line, 24, 8)}, {5, view(line, 33, 6)}, {6, view(line, 40, 6)},
                                 {7, contract}, {8, mark}, {9, qty}, {10, view(line, 87, 12)},
                                 {11, view(line, 99, 11)}, {12, net}, {13, amount::plainNumber(amt)}, {14, other}}));
}

void standardNoteEnd(ConvertRun& run, StandardNote& n, QByteArray& line) {
    n.head.trades = false;
    // The line after the total is the note's closing line for every client, shown in bold.
    const QByteArray closing = lineAfterTotal(run);
    if (run.flagged()) {
        QByteArray rows = standardScripTotal(run, n);
        rows += run.row(kSubtotal, 0, 16,
                        {{8, "*** TOTAL  ***"}, {14, money(n.noteAmount)}, {15, money(n.noteOther)}});
        for (const QByteArray& l :
             {kRule, QByteArray("<tr><td nowrap colspan = '14' align='left'><b>"), escaped(col(closing, 1, 34)) + "<BR>",
              escaped(col(closing, 35, 34)) + "<BR>", escaped(col(closing, 68, 37)) + "</b></td></tr>",
              QByteArray("<tr><td colspan=16><hr></td></tr>")})
            text::appendLine(rows, l);
        run.writeRowBlock(rows);
    }
    n.clearSums();
    const QByteArray firm = text::toLatin1(run.rs.ContractFirmName);
    if (isBse(run.rs))
        BfoNote(run.pages, firm, run.page());
    else
        NfoNote(run.pages, firm, run.page());
    line.clear();
}

void standardPass(ConvertRun& run, StandardNote& n, QByteArray& line) {
    if (readHead(run, n.head, line, kStandardHead).otherClient) {
        n.clearSums();
        n.previous.clear();
    }
    if (isTradeLine(run, n.head, line))
        standardTrade(run, n, line);
    if (isNoteEnd(line))
        standardNoteEnd(run, n, line);
    passEnds(n.head);
}

// ---- the equity layout -------------------------------------------------------------------

const ConverterSpec kEquitySpec{
    {}, Loop::TestThenRead, TemplatesAt::AfterPrefix, split::AllFormatTests, PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,3)='DET'", 17, "Detail Record Not Found"},
      {"Select * from contract where left(L2,6)='SUBTOT'", 19, "SubTotal Record Not Found"}}}};

const FoHeadLayout kEquityHead{[](const RunState&) { return QByteArray("NFOBRK"); }, "",
                               [](PageFiles& pf, const RunState& rs, const QString& page) {
                                   Header1(pf, page, rs.ReportNo);
                               }};

struct EquityLayoutNote : BuySellSums {
    FoHead head;
    QByteArray previous;
};

// The contract's total: slots 0 to 16, and 17 where a change of contract closes it.
QByteArray equityScripTotal(ConvertRun& run, const EquityLayoutNote& n, int last) {
    return run.row(kSubtotal, 0, last,
                   {{2, " "}, {3, " "}, {4, " "}, {5, plain(n.scripBuyQty)}, {9, money(n.scripBuy)},
                    {10, "Scrip Total"}, {11, plain(n.scripSellQty)}, {15, money(n.scripSell)}});
}

void equityTrade(ConvertRun& run, EquityLayoutNote& n, const QByteArray& line) {
    RunState& rs = run.rs;
    const QByteArrayView contract = view(line, 47, 25);
    if (contractChanges(rs, contract, n.previous) && (n.scripBuyQty > 0 || n.scripSellQty > 0)) {
        run.writeRowBlock(equityScripTotal(run, n, 17));
        n.clearScrip();
    }
    keep(n.previous, contract);
    keep(rs.LastScrip, contract);

    const QByteArrayView order = view(line, 1, 6), trade = view(line, 17, 6), time = view(line, 24, 8);
    const QByteArrayView qty = view(line, 78, 7), rate = view(line, 87, 12), brokerage = view(line, 99, 11);
    const QByteArrayView net = view(line, 110, 12);
    const bool buy = trimmedView(view(line, 73, 4)) == "B";
    const double q = num(qty);
    const Fixed amt = tradeAmount(q * num(net) * (buy ? 1.0 : -1.0));
    n.add(buy, amt, q);
    if (!run.flagged())
        return;
    if (buy)
        run.writeDetailBlock(run.row(kDetail, 0, 15,
                                {{1, order}, {2, trade}, {3, time}, {4, qty}, {5, rate}, {6, brokerage}, {7, net},
                                 {8, money(amt)}, {9, contract}}));
    else
        run.writeDetailBlock(run.row(kDetail, 0, 15,
                                {{1, order}, {2, trade}, {3, time}, {9, contract}, {10, qty}, {11, rate},
                                 {12, brokerage}, {13, net}, {14, money(amt)}}));
}

void equityNoteEnd(ConvertRun& run, EquityLayoutNote& n, QByteArray& line) {
    n.head.trades = false;
    if (run.flagged())
        run.writeRowBlock(equityScripTotal(run, n, 16) +
                      run.row(kSubtotal, 0, 17,
                              {{2, " "}, {3, " "}, {4, " "}, {5, " "}, {9, money(n.noteBuy)}, {10, "*** TOTAL ***"},
                               {11, " "}, {15, money(n.noteSell)}}));
    n.clearSums();
    NfoNote(run.pages, text::toLatin1(run.rs.ContractFirmName), run.page());
    // The line after the total is passed over.
    lineAfterTotal(run);
    line.clear();
}

void equityPass(ConvertRun& run, EquityLayoutNote& n, QByteArray& line) {
    if (readHead(run, n.head, line, kEquityHead).otherClient) {
        n.clearSums();
        n.previous.clear();
    }
    if (isTradeLine(run, n.head, line))
        equityTrade(run, n, line);
    if (isNoteEnd(line))
        equityNoteEnd(run, n, line);
    passEnds(n.head);
}

}  // namespace

void FOCONT(RunState& rs, Ui& ui) {
    StandardNote note;
    runConverter(rs, ui, kStandardSpec, [&note](ConvertRun& run, QByteArray& line) { standardPass(run, note, line); });
}

void FOEQFORMATCONT(RunState& rs, Ui& ui) {
    EquityLayoutNote note;
    runConverter(rs, ui, kEquitySpec, [&note](ConvertRun& run, QByteArray& line) { equityPass(run, note, line); });
}

}  // namespace html
