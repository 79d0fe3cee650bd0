// The routing grammar of the F&O bill (52): each bill's "BILL NO.:" block, its "To," block
// (the client's name and address lines his, on his page head when the page is new), detail
// rows with his marker in the particulars and his figures, "[" rows, the summary row (figures),
// and the grand total with his balance line. Mutated: blank codes, codes missing from the
// master, a bill without its grand total, a grand total without its balance line, the same
// client's second bill of the day (no second head).
#include "support/convert_routing.h"

namespace {

class FoBill : convroute::PrintFile {
public:
    explicit FoBill(quint32 seed) : PrintFile(seed) {}

    convroute::Generated make() {
        whole(2);
        return blocks({"F&O BILL", ""}, [this] { bill(); });
    }

private:
    void bill() {
        const QByteArray field = nextClient();
        const bool newPage = newPage_;

        decorations(15);
        whole(4);  // the bill date's line and two more
        if (chance(10))
            controlBytes();
        QByteArray l = "ABC SECURITIES LTD";
        put(l, 99, "BILL NO.: FB/000045");
        line(l);
        l.clear();
        put(l, 99, "DATE    : 08/04/2005");
        line(l);
        line("");
        line("");
        whole(9);  // the eight head lines after it
        if (chance(10))
            controlBytes();
        l = "To,";
        codeCutAt(5);
        put(l, 5, field);
        put(l, 17, headText(owner_, newPage, 30));
        put(l, 99, "SETT NO.: 2005001");
        line(l);
        for (int a = 0; a < 4; ++a) {
            l.clear();
            put(l, 17, headText(owner_, newPage, 30));
            line(l);
        }
        line("");
        line("");
        line("Contract                                      Particulars");

        for (int r = 1 + pick(4); r > 0; --r) {
            decorations(8);
            l = "          1";
            if (chance(80)) {
                amountAt(l, 24, convroute::figure(owner_, 1 + pick(9)));
                amountAt(l, 42, convroute::figure(owner_, 1 + pick(9)));
            } else {
                put(l, 47, "[");
            }
            put(l, 48, marked(owner_, 17));
            amountAt(l, 112, convroute::figure(owner_, 1 + pick(9)));
            line(l);
        }
        if (chance(80)) {
            l.clear();
            amountAt(l, 24, convroute::figure(owner_, 1 + pick(9)));
            put(l, 47, "* Summary *");
            amountAt(l, 112, convroute::figure(owner_, 1 + pick(9)));
            line(l);
        }
        if (chance(85)) {
            l.clear();
            amountAt(l, 24, convroute::figure(owner_, 1 + pick(9)));
            put(l, 51, "*** GRAND TOTAL ***");
            whole(3);  // a line dropped and the balance line
            amountAt(l, 112, convroute::figure(owner_, 1 + pick(9)));
            line(l);
            line("");
            if (chance(85)) {
                l.clear();
                put(l, 40, "BALANCE AMOUNT DUE FROM YOU : " + convroute::figure(owner_, 1 + pick(9)) + ' ' +
                               marked(owner_, 10));
                line(l);
            } else {
                line("NO BALANCE");
            }
        }
    }
};

convroute::Grammar foBill() {
    convroute::Grammar g;
    g.name = QStringLiteral("FObill");
    g.entry = QStringLiteral("MnuSplitfilesHtmFOBill");
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/FObill/pages_per_flagged_client/contract.txt");
    g.generate = [](quint32 seed) { return FoBill(seed).make(); };
    return g;
}

const convroute::RegisterGrammar registered(foBill);

}  // namespace
