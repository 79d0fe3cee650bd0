// The routing grammar of the party ledger (FA 42): every printed page's "DATE :" line and
// report-number line, "ACCOUNT :" lines (the client's name his, on his page head the first
// time he comes), his opening balance (figures), vouchers with his marker in the particulars
// and his figures, continuation lines of particulars, and his "* TOTAL *" line (whose own
// amounts the converter replaces by its sums: unmarked). Mutated: an account over several
// printed pages, an account without its total, blank codes, codes missing from the master,
// particulars before the first account (nobody's).
#include "support/convert_routing.h"

#include <QSet>

namespace {

class Ledger : convroute::PrintFile {
public:
    explicit Ledger(quint32 seed) : PrintFile(seed) {}

    convroute::Generated make() {
        whole(2);
        line("PARTY LEDGER");
        line("");
        page();
        if (chance(5)) {
            QByteArray l;
            put(l, 22, marked(routing::NoOwner, 29));
            line(l);
        }
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client(c > 0 && chance(60));
        return done();
    }

private:
    static void amountAt(QByteArray& l, int last, const QByteArray& amount) {
        put(l, last - int(amount.size()) + 1, amount);
    }

    void page() {
        decorations(15, 22, 50);
        whole(2);  // the report-number line after it
        if (chance(10))
            controlBytes();
        line("DATE : 01/04/2005       ABC SECURITIES LTD");
        // Every column is read, its last two characters the report number: unmarked.
        bareLine("PARTY LEDGER             01/04/2005 TO 31/03/2006                     FA NO.: 42");
    }

    void account(const QByteArray& field) {
        const QByteArray nameOwner = named_.contains(owner_) ? QByteArray() : owner_;
        named_.insert(owner_);
        QByteArray l = "ACCOUNT :";
        codeCutAt(11);
        put(l, 11, field);
        if (chance(10))
            put(l, 60, "TRANSFERS TO " + anyCode());
        put(l, 17, nameOwner.isEmpty() ? QByteArray("SAME ACCOUNT AGAIN") : marked(nameOwner, 30));
        line(l);
    }

    void vouchers() {
        for (int n = 1 + pick(3); n > 0 && summed_ < 9; --n, ++summed_) {
            QByteArray l = "02/04/05 JV01 000123";
            put(l, 22, marked(owner_, 29));
            amountAt(l, chance(50) ? 65 : 80, convroute::figure(owner_));
            line(l);
            decorations(5, 22, 50);
            if (chance(30)) {
                QByteArray more;
                put(more, 22, marked(owner_, 29));
                line(more);
            }
        }
    }

    void client(bool newPage) {
        const QByteArray code = anyCode();
        owner_ = chance(8) ? routing::NoOwner : code;
        const QByteArray field = owner_ == routing::NoOwner ? QByteArray() : code;
        // The same code again goes on with his sums.
        if (owner_ != summedFor_)
            summed_ = 0;
        summedFor_ = owner_;
        if (newPage)
            page();
        account(field);
        if (chance(80)) {
            QByteArray l;
            put(l, 22, "* OPENING BALANCE *");
            if (chance(80))
                amountAt(l, chance(50) ? 65 : 80, convroute::figure(owner_));
            line(l);
            ++summed_;
        }
        vouchers();
        for (int p = pick(3) == 0 ? 1 + pick(2) : 0; p > 0; --p) {
            page();
            account(field);
            vouchers();
        }
        if (chance(85)) {
            QByteArray l;
            put(l, 27, "* TOTAL *");
            line(l);
            summed_ = 0;
        }
    }

    QByteArray owner_, summedFor_;
    QSet<QByteArray> named_;
    int summed_ = 0;
};

convroute::Grammar ledger() {
    convroute::Grammar g;
    g.name = QStringLiteral("HtmPtyLed");
    g.entry = QStringLiteral("MnuSplitfilesPL42");
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/HtmPtyLed/pages_per_flagged_client/contract.txt");
    g.generate = [](quint32 seed) { return Ledger(seed).make(); };
    g.unmarked = [](QByteArrayView l) { return l.startsWith("PARTY LEDGER   "); };
    return g;
}

const convroute::RegisterGrammar registered(ledger);

}  // namespace
