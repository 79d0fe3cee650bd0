// The routing grammar of the estimated bill: the report head (everybody's), each bill's name
// line, scrip and total lines, its closing line and the line after it (the client's), mutated as
// real files go wrong: a blank or missing name line, a bill without its closing line (a blank
// one too, followed by the next bill), a bill of 50 or more totals written in pieces, text after
// the last bill, the file ending right after the last closing line.
#include "split/estimated_bill.h"
#include "support/routing.h"

namespace {

using routing::marker;

class EstimatedBillFile : routing::PrintFileBase {
public:
    explicit EstimatedBillFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        line("                         ACME SHARE BROKERS LIMITED");
        line("ESTIMATED BILL FOR SETTLEMENT 2004001");
        line("   (first bill only)");
        const int bills = 1 + pick(5);
        for (int b = 0; b < bills; ++b)
            bill(b + 1 == bills);
        if (closed_ && !cut_ && chance(15))  // after the last bill: nobody's
            owned("END OF ESTIMATED BILLS", routing::NoOwner);
        return out_;
    }

private:
    void bill(bool last) {
        const QByteArray code = anyCode();
        // Only a name line, even one without a code, tells a new bill from the rest of an
        // unclosed one.
        const int kind = pick(100);
        const bool missing = closed_ && kind >= 94;
        const bool blank = kind >= 80 && !missing;
        const QByteArray owner = missing || blank ? routing::NoOwner : code;
        // The line before the name line goes on with an unclosed bill before it.
        owned(QByteArray(60, '-'), closed_ ? owner : owner_);
        owner_ = owner;
        if (!missing)
            owned("Name     : " + (blank ? QByteArray() : code).leftJustified(6) + "  CLIENT " + code, owner);
        owned("Scrip                 Qty      Rate     Amount", owner);
        const int totals = chance(3) ? 49 + pick(4) : 1 + pick(3);
        for (int t = 0; t < totals; ++t)
            owned("RELIANCE                          * T O T A L *         100", owner);
        // A bill without a name line could not be told from the next bill.
        closed_ = missing || !chance(15);
        if (closed_) {
            owned("      AMOUNT DUE TO YOU               1250.00", owner);
            cut_ = last && chance(8);  // the file ends with the closing line
            if (!cut_)
                owned(QByteArray(60, '-'), owner, "\f");
        }
    }

    QByteArray owner_;
    bool closed_ = true;
    bool cut_ = false;
};

routing::Grammar estimatedBill() {
    return routing::standardGrammar(
        QStringLiteral("estimated_bill"), [](quint32 seed) { return EstimatedBillFile(seed).make(); },
        MnuSplitfilesEstiBill);
}

const routing::RegisterGrammar registered(estimatedBill);

}  // namespace
