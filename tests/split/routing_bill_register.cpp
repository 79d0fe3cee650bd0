// The routing grammar of the bill register: the register head (everybody's), the client's rows
// with his code in columns 17-22, a closing credit line or balance pair and the net line (the
// client's), page breaks with the next page's head (nobody's), mutated as real files go wrong:
// blank code columns (a row of them names nobody: the rows under it are nobody's until a coded
// row), a block without its closing line, a credit line without a net line,
// charge lines between the credit and the net line, a page break inside a block, text after the
// last block.
#include "split/bill_register.h"
#include "support/routing.h"

namespace {

using routing::marker;

const QByteArray kNetLine = "       NET TO PAY";

class BillRegisterFile : routing::PrintFileBase {
public:
    explicit BillRegisterFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        head("");
        for (int i = 0; i < 5; ++i)
            line("");
        const int blocks = 1 + pick(6);
        for (int b = 0; b < blocks; ++b)
            block(b == 0);
        // The register's own total after the last closed block: nobody's.
        if (closed_ && chance(15))
            owned("GRAND TOTAL                               8450.00", routing::NoOwner);
        return out_;
    }

private:
    void row(const QByteArray& field, const QByteArray& owner) {
        owned("  000101 /04    " + field.leftJustified(6) + " CLIENT " + field + "   1000.00", owner);
    }

    // The register's head, as it begins the file and every page.
    void head(const QByteArray& page) {
        line("                         ACME SHARE BROKERS LIMITED");
        line("                 BILL REGISTER FOR SETTLEMENT 2004001 (57)" + page);
        line("   Period : 01/04/2004 To 07/04/2004");
        line(QByteArray(78, '-'));
        line("BILL NO  DATE   CODE   NAME                    PURCHASE      SALES");
        line(QByteArray(78, '-'));
    }

    void pageBreak() {
        line("                                        Page 1\f");
        head("   Page 2");
        line("DATE     /04    CODE");
        for (int i = 0; i < 3; ++i)
            line("");
    }

    void block(bool first) {
        const QByteArray code = anyCode();
        const int rows = 1 + pick(4);
        // Some rows lack the code: such a row names nobody, and so do the lines under it until
        // a coded row. Any row tells the next client's rows from an unclosed block's.
        QByteArray owner;
        for (int i = 0; i < rows; ++i) {
            const bool coded = !chance(12);
            owner = coded ? code : routing::NoOwner;
            row(coded ? code : QByteArray(), owner);
            if (first && i == 0)
                line(QByteArray(78, '-'));  // line 13: dropped
            if (i + 1 < rows && chance(8))
                pageBreak();
        }
        closed_ = !chance(8);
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
        for (int i = pick(4); i > 0; --i)
            line("   brokerage      12.50");  // between the closing and the net line: dropped
        owned(kNetLine + "      1302.90", owner);
    }

    bool closed_ = true;
};

routing::Grammar billRegister() {
    return routing::standardGrammar(
        QStringLiteral("bill_register"), [](quint32 seed) { return BillRegisterFile(seed).make(); },
        MnuSplitfilesBillreg);
}

const routing::RegisterGrammar registered(billRegister);

}  // namespace
