// The routing grammar of the bill register: the register head (everybody's), the client's rows
// with his code in columns 17-22, a closing credit line or balance pair and the net line (the
// client's), page breaks with the next page's head (nobody's), mutated as real files go wrong:
// blank code columns (a row of them names nobody: the rows under it are nobody's until a coded
// row), a block without its closing line, a credit line without a net line,
// charge lines between the credit and the net line, a page break inside a block, text after the
// last block. Every line carries its owner's marker; the cut classes follow the end of the
// input's rule: only a file without its first row is cut short.
#include "split/bill_register.h"
#include "support/routing.h"

#include <functional>

namespace {

using routing::marker;

const QByteArray kNetLine = "       NET TO PAY";

class BillRegisterFile : routing::PrintFileBase {
public:
    explicit BillRegisterFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        // The register head heads every file the run writes, and no file when the run writes
        // none.
        head([&] { return routing::headerMarker(++serial_); });
        for (int i = 0; i < 5; ++i)
            mark("", routing::headerMarker(++serial_));
        const int blocks = 1 + pick(6);
        for (int b = 0; b < blocks; ++b)
            block(b == 0);
        // The register's own total after the last closed block: nobody's.
        if (closed_ && chance(15))
            owned("GRAND TOTAL                               8450.00", routing::NoOwner, 80);
        return out_;
    }

private:
    void row(const QByteArray& field, const QByteArray& owner) {
        owned("  000101 /04    " + field.leftJustified(6) + " CLIENT " + field + "   1000.00", owner, 80);
    }

    void mark(const QByteArray& l, const QByteArray& mk) { line(l.leftJustified(80, ' ') + mk); }
    QByteArray dropped(const QByteArray& owner) { return routing::droppedMarker(owner, ++serial_); }

    // The register's head, as it begins the file and every page.
    void head(const std::function<QByteArray()>& mk, const QByteArray& page = {}) {
        mark("                         ACME SHARE BROKERS LIMITED", mk());
        mark("                 BILL REGISTER FOR SETTLEMENT 2004001 (57)" + page, mk());
        mark("   Period : 01/04/2004 To 07/04/2004", mk());
        mark(QByteArray(78, '-'), mk());
        mark("BILL NO  DATE   CODE   NAME                    PURCHASE      SALES", mk());
        mark(QByteArray(78, '-'), mk());
    }

    // The page-end line is the block's; the next page's head is dropped.
    void pageBreak(const QByteArray& owner) {
        owned("                                        Page 1", owner, 80, "\f");
        head([&] { return dropped(owner); }, "   Page 2");
        mark("DATE     /04    CODE", dropped(owner));
        for (int i = 0; i < 3; ++i)
            mark("", dropped(owner));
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
                mark(QByteArray(78, '-'), dropped(owner));  // line 13: dropped
            if (i + 1 < rows && chance(8))
                pageBreak(owner);
        }
        closed_ = !chance(8);
        if (!closed_)
            return;  // no closing line
        if (chance(70)) {
            owned("CREDIT AMT- S.QTY.     1290.00", owner, 80);
        } else {
            mark("BALANCE AMOUNT DUE TO YOU", dropped(owner));  // the first of two: dropped
            owned("BALANCE AMOUNT DUE TO YOU              1290.00", owner, 80);
        }
        if (chance(8))
            return;  // no net line follows
        for (int i = pick(4); i > 0; --i)
            // Between the closing and the net line: dropped. Where the input ends before the
            // net line, nothing tells them from text after the last block: the local file's.
            mark("   brokerage      12.50", routing::droppedBelowMarker(owner + '+' + routing::NoOwner, ++serial_));
        owned(kNetLine + "      1302.90", owner, 80);
    }

    bool closed_ = true;
};

// The head and the first row are read whole; every later read (a later row cut inside its
// code too) may meet the end of the input (the line under the first row is read only to be
// dropped).
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    constexpr int kHeadAndFirstRow = 12;
    using E = routing::Grammar::CutEnd;
    // A line the input ends in is read as it stands.
    const QByteArrayView before = QByteArrayView(input).first(cut);
    const qsizetype begun = before.count("\r\n") + (before.endsWith('\n') ? 0 : 1);
    return begun < kHeadAndFirstRow ? E::CutShort : E::Split;
}

routing::Grammar billRegister() {
    routing::Grammar g = routing::standardGrammar(
        QStringLiteral("bill_register"), [](quint32 seed) { return BillRegisterFile(seed).make(); },
        MnuSplitfilesBillreg);
    g.cutEnd = cutEnd;
    // Inside a row's code (K17 cut to K1 reads as another client's code).
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "  000101 /04    ", 6); };
    return g;
}

const routing::RegisterGrammar registered(billRegister);

}  // namespace
