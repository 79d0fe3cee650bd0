// The routing grammar of the sauda summary (45): every printed page's "DATE :" line and
// report-number line, the "SCRIPT" heading with the client line at the end of its look-ahead,
// the client's name (his, on his page head the first time he comes), undated and dated rows
// with his marker in the script-name cell and his figures in the amount cells, his client
// total, and his turnover lines in either form (the line between the two turnovers of the
// second form is dropped by name: unmarked). Mutated: a client over several printed pages,
// a client without his total or turnover, blank codes, clients missing from the master.
#include "support/convert_routing.h"

#include <QSet>

namespace {

class Sauda : convroute::PrintFile {
public:
    explicit Sauda(quint32 seed) : PrintFile(seed) {}

    convroute::Generated make() {
        whole(2);
        line("SAUDA SUMMARY");
        line("");
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client();
        return done();
    }

private:
    void page(const QByteArray& field) {
        decorations(15);
        whole(2);  // the report-number line after it
        if (chance(10))
            controlBytes();
        line("DATE : 01/04/2005             ABC SECURITIES & CO LTD                SAUDA SUMMARY");
        bareLine("SAUDA SUMMARY              SETT 2005001                         REPORT NO.:45");
        whole(5);  // the client line the fourth after it
        line("CODE  SCRIPT NAME");
        line("------------------------------------------------------------------------------------------------------------");
        line("");
        line("------------------------------------------------------------------------------------------------------------");
        const QByteArray nameOwner = named_.contains(owner_) ? QByteArray() : owner_;
        named_.insert(owner_);
        QByteArray l;
        codeCutAt(1);
        put(l, 1, field);
        put(l, 7, nameOwner.isEmpty() ? QByteArray("SAME CLIENT AGAIN") : marked(nameOwner, 30));
        line(l);
    }

    void row() {
        QByteArray l;
        put(l, 7, "500001");
        put(l, 14, marked(owner_, 12));
        if (chance(50)) {  // dated
            put(l, 27, "01/04/05");
            put(l, 37, "   100");
            amountAt(l, 49, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 61, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 89, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 130, convroute::figure(owner_, 1 + pick(9)));
        } else {
            put(l, 31, "   100");
            amountAt(l, 43, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 57, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 106, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 130, convroute::figure(owner_, 1 + pick(9)));
        }
        line(l);
    }

    void client() {
        const QByteArray code = anyCode();
        owner_ = chance(8) ? routing::NoOwner : code;
        const QByteArray field = owner_ == routing::NoOwner ? QByteArray() : code;
        page(field);
        for (int p = pick(3) == 0 ? 1 + pick(2) : 1; p > 0; --p) {
            for (int r = 1 + pick(3); r > 0; --r) {
                decorations(8);
                row();
            }
            if (p > 1)
                page(field);
        }
        if (chance(85)) {
            QByteArray l = "* CLIENT TOTAL *";
            amountAt(l, 60, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 88, convroute::figure(owner_, 1 + pick(9)));
            amountAt(l, 107, convroute::figure(owner_, 1 + pick(9)));
            put(l, 118, marked(owner_, 14));
            line(l);
        }
        if (chance(85)) {
            if (chance(50)) {  // the turnover on the line itself
                QByteArray l = "* NET TURNOVER *";
                amountAt(l, 32, convroute::figure(owner_, 1 + pick(9)));
                put(l, 40, marked(owner_, 14));
                line(l);
                QByteArray next = "  BSE <EQ>";
                amountAt(next, 32, convroute::figure(owner_, 1 + pick(9)));
                put(next, 40, marked(owner_, 14));
                line(next);
            } else {
                line("* NET TURNOVER *   (ALL EXCHANGES)");
                whole(3);  // once its figures begin, through the market turnover
                QByteArray net;
                amountAt(net, 24, convroute::figure(owner_, 1 + pick(9)));
                put(net, 30, marked(owner_, 14));
                line(net);
                line("  -----");
                QByteArray mkt;
                amountAt(mkt, 24, convroute::figure(owner_, 1 + pick(9)));
                put(mkt, 30, marked(owner_, 14));
                line(mkt);
            }
        }
    }

    QByteArray owner_;
    QSet<QByteArray> named_;
};

convroute::Grammar sauda() {
    convroute::Grammar g;
    g.name = QStringLiteral("htm45");
    g.entry = QStringLiteral("MnuSplitfiles45");
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/htm45/sauda_summary/contract.txt");
    g.generate = [](quint32 seed) { return Sauda(seed).make(); };
    g.unmarked = [](QByteArrayView line) { return line.startsWith("SAUDA SUMMARY   "); };
    return g;
}

const convroute::RegisterGrammar registered(sauda);

}  // namespace
