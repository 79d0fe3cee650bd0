// The routing grammar of the estimated bill: the report head (everybody's), each bill's name
// line, scrip and total lines, its closing line and the line after it (the client's), mutated as
// real files go wrong: a blank or missing name line, a bill without its closing line (a blank
// one too, followed by the next bill), a bill of 50 or more totals written in pieces, text after
// the last bill, the file ending right after the last closing line. Every line carries its
// owner's marker; the cut classes follow the end of the input's rule: the report head and a
// name line's code field are read whole.
#include "split/estimated_bill.h"
#include "support/routing.h"

#include <utility>

namespace {

using routing::marker;

const QByteArray kNameLabel = "Name     : ";

class EstimatedBillFile : routing::PrintFileBase {
public:
    explicit EstimatedBillFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        // The report head's first two lines head every bill the run writes, and no file when
        // the run writes none; its third is the first bill's head (bill below).
        for (const QByteArray& l : {QByteArray("                         ACME SHARE BROKERS LIMITED"),
                                    QByteArray("ESTIMATED BILL FOR SETTLEMENT 2004001")})
            line(l.leftJustified(60, ' ') + routing::headerMarker(++serial_));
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
        // The report head's third line begins the first bill's text; with no line of the bill
        // after it (a cut input) it is head text that no file gets.
        if (std::exchange(first_, false))
            line(QByteArray("   (first bill only)").leftJustified(60, ' ') + routing::optionalMarker(owner, ++serial_) + '^');
        // The line before the name line goes on with an unclosed bill before it; otherwise it
        // is the head of the bill that only its name line names.
        if (closed_)
            line(QByteArray(60, '-') + routing::headMarker(owner, ++serial_));
        else
            owned(QByteArray(60, '-'), owner_);
        owner_ = owner;
        if (!missing)
            owned(kNameLabel + (blank ? QByteArray() : code).leftJustified(6) + "  CLIENT " + code, owner);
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
    bool first_ = true;
    bool closed_ = true;
    bool cut_ = false;
};

// The head is read whole, and so is a name line's code field; every other line may be the
// input's last.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    constexpr int kHeadLines = 3;
    using E = routing::Grammar::CutEnd;
    const QByteArrayView before = QByteArrayView(input).first(cut);
    const bool atLineEnd = before.endsWith('\n') || before.endsWith('\f');
    return before.count("\r\n") < kHeadLines || !atLineEnd ? E::CutShort : E::Split;
}

routing::Grammar estimatedBill() {
    routing::Grammar g = routing::standardGrammar(
        QStringLiteral("estimated_bill"), [](quint32 seed) { return EstimatedBillFile(seed).make(); },
        MnuSplitfilesEstiBill);
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, kNameLabel, 6); };
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(estimatedBill);

}  // namespace
