// The routing grammar of the bill register: the register head (everybody's), the client's rows
// with his code in columns 17-22, a closing credit line or balance pair and the net line (the
// client's), page breaks with the next page's head (nobody's), mutated as real files go wrong:
// blank code columns, a block without its closing line, a credit line without a net line,
// charge lines between the credit and the net line, a page break inside a block, text after the
// last block.
#include "split/bill_register.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};
const QByteArray kNetLine = "       NET TO PAY";

class BillRegisterFile {
public:
    explicit BillRegisterFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        line("                         ACME SHARE BROKERS LIMITED");
        line("                 BILL REGISTER FOR SETTLEMENT 2004001 (57)");
        line("   Period : 01/04/2004 To 07/04/2004");
        line(QByteArray(78, '-'));
        line("BILL NO  DATE   CODE   NAME                    PURCHASE      SALES");
        line(QByteArray(78, '-'));
        for (int i = 0; i < 5; ++i)
            line("");
        const int blocks = 1 + int(r_.bounded(6u));
        for (int b = 0; b < blocks; ++b)
            block(b == 0);
        // The register's own total after the last closed block: nobody's.
        if (closed_ && chance(15))
            owned("GRAND TOTAL                               8450.00", routing::NoOwner);
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    void owned(const QByteArray& l, const QByteArray& owner) {
        line(l.leftJustified(60) + marker(owner, ++serial_));
    }

    void row(const QByteArray& field, const QByteArray& owner) {
        owned("  000101 /04    " + field.leftJustified(6) + " CLIENT " + field + "   1000.00", owner);
    }

    void pageBreak() {
        line("                                        Page 1\f");
        line("                         ACME SHARE BROKERS LIMITED");
        line("                 BILL REGISTER FOR SETTLEMENT 2004001 (57)   Page 2");
        line("   Period : 01/04/2004 To 07/04/2004");
        line(QByteArray(78, '-'));
        line("BILL NO  DATE   CODE   NAME                    PURCHASE      SALES");
        line(QByteArray(78, '-'));
        line("DATE     /04    CODE");
        for (int i = 0; i < 3; ++i)
            line("");
    }

    void block(bool first) {
        const QByteArray code = kCodes[r_.bounded(6u)];
        const int rows = 1 + int(r_.bounded(4u));
        // Some rows lack the code; a block where all do names nobody. Only a coded row can
        // tell the next client's rows from an unclosed block's: a block after one begins
        // with a coded row.
        QList<bool> coded;
        bool anyCoded = false;
        for (int i = 0; i < rows; ++i) {
            coded << ((i == 0 && !closed_) || !chance(12));
            anyCoded = anyCoded || coded.back();
        }
        const QByteArray owner = anyCoded ? code : routing::NoOwner;
        for (int i = 0; i < rows; ++i) {
            row(coded[i] ? code : QByteArray(), owner);
            if (first && i == 0)
                line(QByteArray(78, '-'));  // line 13: dropped
            if (i + 1 < rows && chance(8))
                pageBreak();
        }
        // Rows of nobody in an unclosed block could not be told from the next client's.
        closed_ = !anyCoded || !chance(8);
        if (!closed_)
            return;  // no closing line
        if (chance(70)) {
            owned("CREDIT AMT- S.QTY.     1290.00", owner);
        } else {
            line("BALANCE AMOUNT DUE TO YOU");  // the first of two: dropped
            owned("BALANCE AMOUNT DUE TO YOU              1290.00", owner);
        }
        if (chance(8))
            return;  // no net line follows
        for (int i = int(r_.bounded(4u)); i > 0; --i)
            line("   brokerage      12.50");  // between the closing and the net line: dropped
        owned(kNetLine + "      1302.90", owner);
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
    bool closed_ = true;
};

routing::Grammar billRegister() {
    routing::Grammar g;
    g.name = QStringLiteral("bill_register");
    g.master = {{QStringLiteral("K17"), true, {}},
                {QStringLiteral("B22"), true, QStringLiteral("G1")},
                {QStringLiteral("A05"), false, QStringLiteral("G1")},
                {QStringLiteral("C31"), true, {}},
                {QStringLiteral("D44"), false, {}}};
    g.generate = [](quint32 seed) { return BillRegisterFile(seed).make(); };
    g.command = MnuSplitfilesBillreg;
    return g;
}

const routing::RegisterGrammar registered(billRegister);

}  // namespace
