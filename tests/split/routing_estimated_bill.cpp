// The routing grammar of the estimated bill: the report head (everybody's), each bill's name
// line, scrip and total lines, its closing line and the line after it (the client's), mutated as
// real files go wrong: a blank or missing name line, a bill without its closing line, a bill of
// 50 or more totals written in pieces, text after the last bill.
#include "split/estimated_bill.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

class EstimatedBillFile {
public:
    explicit EstimatedBillFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        line("                         ACME SHARE BROKERS LIMITED");
        line("ESTIMATED BILL FOR SETTLEMENT 2004001");
        line("   (first bill only)");
        const int bills = 1 + int(r_.bounded(5u));
        for (int b = 0; b < bills; ++b)
            bill();
        if (closed_ && chance(15))  // after the last bill: nobody's
            owned("END OF ESTIMATED BILLS", routing::NoOwner);
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        line(l.leftJustified(60) + marker(owner, ++serial_) + end);
    }

    void bill() {
        const QByteArray code = kCodes[r_.bounded(6u)];
        // Only a name line tells a new bill from the rest of an unclosed one.
        const int kind = closed_ ? int(r_.bounded(100u)) : 0;
        const bool missing = kind >= 94;
        const bool blank = kind >= 88 && !missing;
        const QByteArray owner = missing || blank ? routing::NoOwner : code;
        // The line before the name line goes on with an unclosed bill before it.
        owned(QByteArray(60, '-'), closed_ ? owner : owner_);
        owner_ = owner;
        if (!missing)
            owned("Name     : " + (blank ? QByteArray() : code).leftJustified(6) + "  CLIENT " + code, owner);
        owned("Scrip                 Qty      Rate     Amount", owner);
        const int totals = chance(3) ? 49 + int(r_.bounded(4u)) : 1 + int(r_.bounded(3u));
        for (int t = 0; t < totals; ++t)
            owned("RELIANCE                          * T O T A L *         100", owner);
        // A bill of nobody without its closing line could not be told from the next bill.
        closed_ = owner == routing::NoOwner || !chance(10);
        if (closed_) {
            owned("      AMOUNT DUE TO YOU               1250.00", owner);
            owned(QByteArray(60, '-'), owner, "\f");
        }
    }

    QRandomGenerator r_;
    QByteArray out_;
    QByteArray owner_;
    int serial_ = 0;
    bool closed_ = true;
};

routing::Grammar estimatedBill() {
    routing::Grammar g;
    g.name = QStringLiteral("estimated_bill");
    g.master = {{QStringLiteral("K17"), true, {}},
                {QStringLiteral("B22"), true, QStringLiteral("G1")},
                {QStringLiteral("A05"), false, QStringLiteral("G1")},
                {QStringLiteral("C31"), true, {}},
                {QStringLiteral("D44"), false, {}}};
    g.generate = [](quint32 seed) { return EstimatedBillFile(seed).make(); };
    g.command = MnuSplitfilesEstiBill;
    return g;
}

const routing::RegisterGrammar registered(estimatedBill);

}  // namespace
