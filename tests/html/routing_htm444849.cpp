// The routing grammar of the confirmation, delivery and outstanding statements (44, 48, 49):
// every printed page's "DATE :" line and report-number line, a client heading ("TRANS." or
// "-CODE-") with the client line at the end of its look-ahead, the client's name (his, on
// his page head the first time he comes), column-24 rows with his marker in the script-name
// cell and his figures, script lines with column-4 rows (figures only), and his total.
// Mutated: a client over several printed pages, a client without his total, blank codes after
// either heading, clients missing from the master, two clients on one printed page.
#include "support/convert_routing.h"

#include <QSet>

namespace {

class Statement : convroute::PrintFile {
public:
    Statement(quint32 seed, QByteArray reportNo) : PrintFile(seed), reportNo_(std::move(reportNo)) {}

    convroute::Generated make() {
        whole(2);
        line("STATEMENT " + reportNo_);
        line("");
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c) {
            if (c == 0 || chance(70))
                page();
            client();
        }
        if (chance(20))
            line("END OF REPORT");
        return done();
    }

private:
    void page() {
        whole(2);  // the report-number line after it
        if (chance(10))
            controlBytes();
        line("DATE : 01/04/2005             ABC SECURITIES & CO LTD");
        QByteArray l = "CONFIRMATION OF TRADES    SETT 2005001 <BSE>";
        put(l, 120, "REPORT NO.:" + reportNo_);
        bareLine(l);
    }

    // The heading and the client line at the end of its look-ahead.
    void heading(const QByteArray& field) {
        const bool labelled = chance(50);
        if (chance(10))
            controlBytes();
        if (chance(50)) {
            whole(5);  // the client line the fourth after it
            line("TRANS. SCRIP         DATE    QTY     RATE    BROK. NET RATE      AMOUNT  CHARGES");
            line("--------------------------------------------------------------------------------");
            line("");
            line("--------------------------------------------------------------------------------");
        } else {
            whole(4);
            line("-CODE- -NAME-");
            line("--------------------------------------------------------------------------------");
            line("");
        }
        // His name goes on his page's head only when the page is new.
        const QByteArray nameOwner = named_.contains(owner_) ? QByteArray() : owner_;
        named_.insert(owner_);
        const QByteArray name = nameOwner.isEmpty() ? QByteArray("SAME CLIENT AGAIN") : marked(nameOwner, 30);
        QByteArray l;
        if (labelled) {
            codeCutAt(10);
            put(l, 1, "CLIENT");
            put(l, 10, field);
            put(l, 17, name);
        } else {
            codeCutAt(1);
            put(l, 1, field);
            put(l, 8, name);
        }
        line(l);
    }

    void column24Row() {
        QByteArray l = "500001";
        put(l, 8, marked(owner_, 12));
        put(l, 22, "01/04");
        put(l, 28, "  1500");
        put(l, 35, convroute::figure(owner_, 1 + pick(9)).rightJustified(8));
        put(l, 44, convroute::figure(owner_, 1 + pick(9)).rightJustified(7));
        put(l, 52, convroute::figure(owner_, 1 + pick(9)).rightJustified(8));
        put(l, 61, convroute::figure(owner_).rightJustified(11));
        put(l, 73, convroute::figure(owner_).rightJustified(8));
        line(l);
    }

    void column4Row() {
        QByteArray l = "123/45";
        put(l, 8, "       100");
        put(l, 19, convroute::figure(owner_, 1 + pick(9)).rightJustified(12));
        put(l, 32, convroute::figure(owner_, 1 + pick(9)).rightJustified(11));
        put(l, 44, convroute::figure(owner_, 1 + pick(9)).rightJustified(12));
        put(l, 57, convroute::figure(owner_).rightJustified(15));
        put(l, 73, convroute::figure(owner_).rightJustified(8));
        line(l);
    }

    // Rows of one printed page; at most nine a client, so that his sums keep to his place.
    void rows() {
        const int n = 1 + pick(3);
        for (int i = 0; i < n && summed_ < 9; ++i) {
            decorations(10);
            if (chance(60)) {
                column24Row();
                ++summed_;
            } else {
                QByteArray l = "SCRIPT   500002";
                put(l, 17, marked(owner_, 12));
                line(l);
                for (int r = 1 + pick(2); r > 0 && summed_ < 9; --r, ++summed_)
                    column4Row();
            }
        }
    }

    void client() {
        const QByteArray code = anyCode();
        const bool blank = chance(8);
        owner_ = blank ? routing::NoOwner : code;
        const QByteArray field = blank ? QByteArray() : code;
        // The same code again goes on with his sums.
        if (owner_ != summedFor_)
            summed_ = 0;
        summedFor_ = owner_;
        heading(field);
        rows();
        // The same client on further printed pages: heading and client line again.
        for (int p = pick(3) == 0 ? 1 + pick(2) : 0; p > 0; --p) {
            line("CONTINUED ON NEXT PAGE");
            page();
            heading(field);
            rows();
        }
        if (chance(85)) {
            line("** CLIENT TOTAL **");
            summed_ = 0;
        }
    }

    QByteArray reportNo_;
    QByteArray owner_, summedFor_;
    QSet<QByteArray> named_;
    int summed_ = 0;
};

convroute::Grammar statement(const char* reportNo, const char* entry) {
    convroute::Grammar g;
    g.name = QStringLiteral("htm444849_") + QLatin1String(reportNo);
    g.entry = QLatin1String(entry);
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/htm444849/confirmation_44/contract.txt");
    const QByteArray no(reportNo);
    g.generate = [no](quint32 seed) { return Statement(seed, no).make(); };
    g.heldOnly = [](QByteArrayView line) { return line.startsWith("SCRIPT "); };
    g.unmarked = [](QByteArrayView line) { return line.startsWith("CONFIRMATION OF TRADES"); };
    return g;
}

const convroute::RegisterGrammar r44([] { return statement("44", "MnuSplitfiles44"); });
const convroute::RegisterGrammar r48([] { return statement("48", "MnuSplitfiles48"); });
const convroute::RegisterGrammar r49([] { return statement("49", "MnuSplitfiles49"); });

}  // namespace
