// Every well-formed golden case of the converters, decorated: rulers, boxes, the heading again,
// other clients' codes, labels that are no client line, blanks, page counters and printer
// control sequences at every place of the text that no cell, head value or marker counts, and
// longer page heads. A converter passes such lines over: its pages must be its golden pages,
// byte for byte.
#include "html/convert_frame.h"
#include "platform/printer_control.h"
#include "support/converter_suite.h"
#include "support/golden_decoration.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

using deco::Layout;
using deco::Lines;

// A line as the converter tests it: the printer's control sequences off its start.
QByteArrayView columns(const QByteArray& l) { return QByteArrayView(l).sliced(printer::textStart(l)); }

bool fieldIs(QByteArrayView l, int col, QByteArrayView s) {
    return l.size() >= col - 1 + s.size() && l.sliced(col - 1, s.size()) == s;
}

// A marker line and how many lines after it the converter reads by their place (head values,
// a closing line, lines passed over): nothing may stand among them.
struct Block {
    std::function<bool(QByteArrayView)> marker;
    std::function<int(QByteArrayView)> lines;
};
Block block(int col, QByteArrayView marker, int lines) {
    const QByteArray m = marker.toByteArray();
    return {[=](QByteArrayView l) { return fieldIs(l, col, m); }, [=](QByteArrayView) { return lines; }};
}

struct Reading {
    int firstDropped = 2;       // lines read before the first tested one
    bool lastUntested = false;  // the line that ends the file is read but never tested
    std::vector<Block> blocks;
    // Where a page's head begins (heads are lengthened there).
    std::function<bool(QByteArrayView)> headStart;
};

// The places: before every line but the ones a block reads by place and the first lines the
// frame drops; after the last line unless that line is never tested. Each place is named by
// what follows it.
Layout converterLayout(const Lines& lines, const Reading& r) {
    const int n = int(lines.size());
    std::vector<bool> byPlace(size_t(n) + 1, false);
    for (int i = 0; i <= n && i < r.firstDropped; ++i)
        byPlace[size_t(i)] = true;
    std::vector<bool> blockLine(size_t(n), false), head(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const QByteArrayView t = columns(lines[i]);
        head[size_t(i)] = i >= r.firstDropped && r.headStart(t);
        for (const Block& b : r.blocks)
            if (b.marker(t)) {
                blockLine[size_t(i)] = true;
                for (int k = 1; k <= b.lines(t) && i + k <= n; ++k)
                    byPlace[size_t(i + k)] = true;
            }
    }
    if (r.lastUntested)
        byPlace[size_t(n)] = true;
    Layout layout;
    for (int i = 0; i <= n; ++i) {
        if (byPlace[size_t(i)])
            continue;
        QString what = QStringLiteral("body");
        if (i == n)
            what = QStringLiteral("end");
        else if (head[size_t(i)])
            what = QStringLiteral("page head");
        else if (blockLine[size_t(i)])
            what = QStringLiteral("marker line");
        else if (i > 0 && lines[i].startsWith('\f'))
            what = QStringLiteral("page start");
        deco::Place place;
        place.line = i;
        place.what = what;
        layout.places << place;
        if (i < n && head[size_t(i)])
            layout.heads << deco::Head{i, {}, QStringLiteral("page head")};
    }
    return layout;
}

deco::Rule converter(const QString& name, const QString& folder, golden::Command command, Reading reading,
                     deco::Texts texts) {
    deco::Rule r;
    r.name = name;
    r.area = QStringLiteral("html");
    r.folder = folder;
    r.command = std::move(command);
    r.converter = true;
    r.texts = std::move(texts);
    r.layout = [reading = std::move(reading)](const Lines& lines) { return converterLayout(lines, reading); };
    return r;
}

deco::Texts label(QByteArrayView text, int labelColumn, int codeColumn, int codeWidth) {
    deco::Texts t;
    t.label = text.toByteArray();
    t.labelColumn = labelColumn;
    t.codeColumn = codeColumn;
    t.codeWidth = codeWidth;
    return t;
}

const html::HtmEntry* entryNamed(const QString& name) {
    for (const html::HtmEntry& e : html::htmEntryTable())
        if (QLatin1String(e.name) == name)
            return &e;
    return nullptr;
}

// The contract converters run through the entry of the exchange the case's ReportNo names.
golden::Command byExchange(const char* bse, const char* nse) {
    return [=](RunState& rs, Ui& ui) {
        html::runHtmEntry(rs, ui, *entryNamed(QLatin1String(rs.ReportNo == QLatin1String("NSE") ? nse : bse)));
    };
}

// The statements of 44, 48 and 49 share a converter and its cases; each case names its entry.
golden::Command caseEntry(const QString& caseDir) {
    const QString entry = golden::caseOption(caseDir, QStringLiteral("entry"));
    return [entry](RunState& rs, Ui& ui) { html::runHtmEntry(rs, ui, *entryNamed(entry)); };
}

const QList<deco::Rule>& rules() {
    static const QList<deco::Rule> all = [] {
        QList<deco::Rule> r;
        // Equity contract notes: the note's head block by place after its settlement, client
        // and period lines, the due line after the total; the report's first line is dropped and
        // its last never tested.
        r << converter(QStringLiteral("CONT"), QStringLiteral("equity_contract"),
                       byExchange("MnuSplitfilesHtmBSE", "MnuSplitfilesHtmNSE"),
                       {1,
                        true,
                        {block(55, "SETT NO. :", 2), block(59, "Date :", 1), block(59, "Perd :", 4),
                         block(1, "** TOTAL **", 1)},
                        [](QByteArrayView l) { return fieldIs(l, 55, "FORM - A :") || fieldIs(l, 55, "CONF NO. :"); }},
                       label("Code :", 0, 7, 6));
        // F&O contract notes, both layouts: the second address line after the settlement
        // period, the closing line after the total.
        const Reading fo{1,
                         true,
                         {block(91, "Sett. Period:", 1), block(61, "*** TOTAL ***", 1)},
                         [](QByteArrayView l) { return fieldIs(l, 91, "Client PANNo:"); }};
        // A page end's form feed may end the page's last line or begin the next page's first.
        r << converter(QStringLiteral("FOCONT"), QStringLiteral("fo_contract"),
                       byExchange("MnuSplitfilesHtmFBse", "MnuSplitfilesHtmFNse"), fo, label("Sett. No.:", 93, 4, 10));
        r.last().formFeedsMoved = true;
        r << converter(QStringLiteral("FOEQFORMATCONT"), QStringLiteral("fo_equity_contract"),
                       htmEntryCommand(QStringLiteral("MnuSplitfilesHtmFNseEq")), fo, label("Sett. No.:", 93, 4, 10));
        r.last().formFeedsMoved = true;
        // Confirmation, delivery and outstanding statements: the report-number line after each
        // "DATE :" line, the client line counted from the column heads.
        r << converter(QStringLiteral("Htm444849"), QStringLiteral("htm444849"), {},
                       {2,
                        false,
                        {block(1, "DATE :", 1), block(1, "TRANS.", 4), block(1, "-CODE-", 3)},
                        [](QByteArrayView l) { return fieldIs(l, 1, "DATE :"); }},
                       label("CLIENT", 0, 9, 6));
        r.last().commandFor = caseEntry;
        // Sauda summary: the client line counted from the column heads, the turnover lines.
        Block turnover{[](QByteArrayView l) { return fieldIs(l, 1, "* NET TURNOVER *"); },
                       [](QByteArrayView l) { return fieldIs(l, 32, ".") ? 1 : 3; }};
        r << converter(QStringLiteral("Htm45"), QStringLiteral("htm45"), htmEntryCommand(QStringLiteral("MnuSplitfiles45")),
                       {2,
                        false,
                        {block(1, "DATE :", 1), block(7, "SCRIPT", 4), turnover},
                        [](QByteArrayView l) { return fieldIs(l, 1, "DATE :"); }},
                       [] {
                           // The code column's head word with another client's code in a line of
                           // the body: no dated or amount column of a row.
                           deco::Texts t = label("CODE", 0, 0, 6);
                           t.labelLine = [](const QByteArray& code) {
                               return "  CODE " + code + " : SHARES TRANSFERRED ON 31/03/2004";
                           };
                           return t;
                       }());
        // Party ledger: the report-number line after each "DATE :" line.
        r << converter(QStringLiteral("HtmPtyLed"), QStringLiteral("HtmPtyLed"),
                       htmEntryCommand(QStringLiteral("MnuSplitfilesPL42")),
                       {2, false, {block(1, "DATE :", 1)}, [](QByteArrayView l) { return fieldIs(l, 1, "DATE :"); }},
                       label("ACCOUNT :", 0, 10, 6));
        // Normal bill: the lines after the bill, settlement and client lines, the lines after
        // the total up to the balance, the line after a net delivery.
        r << converter(QStringLiteral("bill"), QStringLiteral("bill"), htmEntryCommand(QStringLiteral("MnuSplitfilesNbill")),
                       {2,
                        false,
                        {block(58, "Bill No.  :", 2), block(58, "Sett No.  :", 4), block(1, "Name :", 1),
                         block(35, "** TOTAL **", 3), block(35, "* NET DEL. *", 1)},
                        [](QByteArrayView l) { return fieldIs(l, 58, "Bill No.  :"); }},
                       label("Name :", 0, 7, 6));
        // F&O bill: the bill date after the bill line, the client's head block, the lines after
        // the grand total up to the balance.
        r << converter(QStringLiteral("FObill"), QStringLiteral("FObill"),
                       htmEntryCommand(QStringLiteral("MnuSplitfilesHtmFOBill")),
                       {2,
                        false,
                        {block(99, "BILL NO.:", 3), block(1, "To,", 8), block(51, "*** GRAND TOTAL ***", 2)},
                        [](QByteArrayView l) { return fieldIs(l, 99, "BILL NO.:"); }},
                       label("To,", 0, 4, 10));
        return r;
    }();
    return all;
}

}  // namespace

class TstGoldenDecorations : public QObject {
    Q_OBJECT
private slots:
    void decorated_data() { deco::addRows(rules()); }
    void decorated() { deco::runRow(rules()); }
    void cleanupTestCase() {
        for (const QString& line : deco::tally())
            qInfo("%s", qPrintable(line));
    }
};

QTEST_MAIN(TstGoldenDecorations)
#include "tst_golden_decorations.moc"
