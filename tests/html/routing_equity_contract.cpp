// The routing grammar of the equity contract note (63, BSE and NSE): each note's contract and
// settlement-number lines, the "Date :" client line at the end of the settlement line's
// look-ahead, the address lines and the "Perd :" block with the PAN line (his, on his page head
// when the page is new), buys and sells with his marker in the scrip and his figures, charge
// and service-tax lines, the total and the due line. Mutated: blank codes, codes missing from
// the master, a note without its total (its sums are not the next client's), a block without
// its PAN line (a trade line ends the look-ahead), and a client line inside the settlement
// line's look-ahead (the note after it is still his).
#include "support/convert_routing.h"

namespace {

class EquityNote : convroute::PrintFile {
public:
    explicit EquityNote(quint32 seed) : PrintFile(seed) {}

    convroute::Generated make() {
        whole(2);
        return blocks({"VANTRELL BACK OFFICE  EQUITY CONTRACT NOTES  63 REPORT"}, [this] { note(); });
    }

private:
    // One more amount in the client's sums (nine at most, so that they keep to his place).
    QByteArray summed() {
        ++summed_;
        return convroute::figure(owner_);
    }

    void clientLine(const QByteArray& field, bool newPage, bool readAhead) {
        if (chance(10))
            controlBytes();
        QByteArray l = "Code :";
        // Read ahead in the settlement line's first slot, a cut client line is no client
        // line, and the slot after it is still awaited.
        codeCutAt(8, readAhead ? CodeCut::ByStretch : CodeCut::NoLabel);
        put(l, 8, field);
        put(l, 16, headText(owner_, newPage, 40));
        put(l, 59, "Date : 01/04/2003");
        line(l);
    }

    void trade() {
        if (chance(5))
            controlBytes();
        QByteArray l = marked(owner_, 12);
        put(l, 14, "000001 000011 10:30");
        const bool buy = chance(60);
        put(l, buy ? 34 : 41, "     1");
        amountAt(l, 56, convroute::figure(owner_, 1 + pick(9)));
        amountAt(l, 66, convroute::figure(owner_, 1 + pick(9)));
        amountAt(l, 78, summed());
        line(l);
    }

    void charge() {
        QByteArray l = chance(50) ? QByteArray("(") : QByteArray("[");
        l += marked(owner_, 11);
        amountAt(l, 78, summed());
        line(l);
    }

    void note() {
        const QByteArray field = nextClient();
        const bool newPage = newPage_;

        decorations(15);
        if (chance(10))
            controlBytes();
        QByteArray l;
        put(l, 55, "FORM - A : 000123");
        line(l);
        l.clear();
        put(l, 55, "SETT NO. : 2003045");
        const bool readAhead = chance(6);
        // The head is read whole, from the settlement line through the line after the
        // address block (the PAN line, or the first trade in its place).
        whole(readAhead ? 8 : 9);
        line(l);
        if (readAhead) {  // the client line read ahead with the settlement line
            clientLine(field, newPage, true);  // the line after it is his first address line
        } else {
            line("");
            clientLine(field, newPage, false);  // the last line of the look-ahead
        }
        line(headText(owner_, newPage, 52));
        l = headText(owner_, newPage, 52);
        put(l, 59, "Perd : 01/04/2003");
        line(l);
        l = headText(owner_, newPage, 52);
        put(l, 66, "07/04/2003");
        line(l);
        l = headText(owner_, newPage, 52);
        put(l, 66, "B0001");
        line(l);
        line("");
        if (chance(85)) {
            line("Pan  :" + headText(owner_, newPage, 20));
            line("SCRIP        ORDER  TRADE  TIME  BUY QTY SEL QTY        RATE "
                 "BROKERAGE    NET RATE");
        }
        // else the first trade ends the look-ahead.

        for (int r = 1 + pick(5); r > 0 && summed_ < 8; --r) {
            decorations(8);
            if (chance(75))
                trade();
            else
                charge();
        }
        if (chance(30) && summed_ < 9) {
            l = "SERVICE TAX";
            amountAt(l, 78, summed());
            line(l);
        }
        if (chance(85)) {
            line("** TOTAL **");
            summed_ = 0;
            // Without its due line the next note's first line is read in its place.
            if (chance(90))
                line("DUE TO YOU RS. " + convroute::figure(owner_, 1 + pick(9)) + ' ' + marked(owner_, 12));
            else
                quiet_ = true;
        }
        if (chance(70))
            line("\f");
    }
};

convroute::Grammar equityNote(const char* exchange, const char* entry) {
    convroute::Grammar g;
    g.name = QStringLiteral("CONT_") + QLatin1String(exchange);
    g.entry = QLatin1String(entry);
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/equity_contract/contract.txt");
    g.generate = [](quint32 seed) { return EquityNote(seed).make(); };
    return g;
}

const convroute::RegisterGrammar bse([] { return equityNote("BSE", "MnuSplitfilesHtmBSE"); });
const convroute::RegisterGrammar nse([] { return equityNote("NSE", "MnuSplitfilesHtmNSE"); });

}  // namespace
