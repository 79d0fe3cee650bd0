// The routing grammar of the sauda summary: the report's ten header lines (every piece's), each
// client's page heads, client lines, scrip lines and turnover totals, ended in one of the
// report's three forms, mutated as real files go wrong: a client without turnover lines joined
// to the next, a client over several pages, blank codes (a new page after a client's end or
// joined to a client without totals, a later page of a client, or the same client going on
// under his totals), transfers naming another client at the client line's columns among the
// trades, a client line inside the header, a grand total at the end, the file
// ending right after a client's turnover lines. Every line carries the marker of the owner the
// splitter gives it (a page head read on goes with the text before it up to its script
// heading); the cut classes follow the end of the input's rule.
#include "split/sauda_summary.h"
#include "platform/text.h"
#include "support/routing.h"

namespace {


class SaudaPrintFile : routing::PrintFileBase {
public:
    explicit SaudaPrintFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client(c + 1 == clients);
        if (!cut_ && chance(15)) {  // the grand total after the last client: nobody's, dropped
            drop("** GRAND TOTAL **         99999.00", routing::NoOwner);
            drop("  total brokerage 100.00", routing::NoOwner);
            // Below a market-turnover line without a form feed the first two are read as the
            // next client's dash and client lines: the third is the text of the code that
            // client line holds, nobody's.
            if (next_ == Next::Line)
                mark("  total stamp 10.00", routing::marker(routing::NoOwner, ++serial_));
            else
                drop("  total stamp 10.00", routing::NoOwner);
        }
        return out_;
    }

private:
    // The report-number line must end in its number: its marker stands before it.
    void mark(const QByteArray& l, const QByteArray& mk) {
        const qsizetype no = l.indexOf("REPORT NO.:");
        line(no < 0 ? l.leftJustified(112, ' ') + mk : l.first(no) + mk + ' ' + l.sliced(no));
    }
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& end = {}) { PrintFileBase::owned(l, owner_, 112, end); }
    // A line the splitter drops (a page head at a client's end, the lines below the totals).
    void drop(const QByteArray& l, const QByteArray& owner) { mark(l, routing::droppedMarker(owner, ++serial_)); }
    // A line whose columns 100-110 hold "PROFIT/LOSS": its marker comes after them.
    void profit(const QByteArray& lead, const QByteArray& end) {
        PrintFileBase::owned(lead.leftJustified(99, ' ') + "PROFIT/LOSS      12.00", owner_, 123, end);
    }

    // The page's head: its 8th line is the script heading, its 11th the client line. How it
    // is read: the first page's ten lines are the header; after a page end at a client's end
    // the head is dropped; otherwise its lines above the script heading go on with the text
    // before it (before's; none when that text was written: then they are the new owner's),
    // and the script heading and the client line are the new owner's.
    enum class Head { First, Dropped, Read };
    void head(const QByteArray& field, Head how, const QByteArray& before) {
        ++page_;
        int n = 0;
        auto put = [&](const QByteArray& l, bool top) {
            ++n;
            if (l.isEmpty() && how == Head::Read)
                line(l);
            else if (how == Head::First && n <= 10)
                mark(l, routing::headerMarker(++serial_));
            else if (how == Head::Dropped)
                drop(l, owner_);
            else if (top && !before.isEmpty())
                mark(l, routing::marker(before, ++serial_));
            else  // only the client line below names the script heading's owner
                mark(l, routing::headMarker(owner_, ++serial_));
        };
        put("                    ACME SHARE BROKERS LTD", true);
        put("                    SAUDA SUMMARY FOR 02/01/2004", true);
        put("   Settlement 2004001                                      REPORT NO.: 45", true);
        put("                                                           Page " + QByteArray::number(page_), true);
        put("--------------------------------------------------------------------------------------------------------------", true);
        // A head of the first page shorter by a line puts the client line into the header.
        if (!(page_ == 1 && chance(2)))
            put("", true);
        put("", true);
        put("      SCRIPT                  BUY QTY   SELL QTY       NET AMOUNT", false);
        put("--------------------------------------------------------------------------------------------------------------", false);
        put("", false);
        // The client line is copied under a script heading and dropped at a client's end; in
        // the report's ten header lines it heads every piece.
        if (how == Head::First && n < 10)
            mark(field.leftJustified(6, ' ') + " CLIENT", routing::headerMarker(++serial_));
        else if (how == Head::Dropped)
            drop(field.leftJustified(6, ' ') + " CLIENT", owner_);
        else
            mark(field.leftJustified(6, ' ') + " CLIENT", routing::marker(owner_, ++serial_));
    }

    void scrips() {
        const int rows = 1 + pick(4);
        for (int i = 0; i < rows; ++i) {
            // A transfer naming another client at the client line's columns is a line of his
            // trades, as the client line is only where the report puts it.
            if (chance(10))
                owned(anyCode().leftJustified(8, ' ') + "TRANSFER OF SHARES 100 RELIANCE");
            else
                owned("      SCRIP 1                     100         50          1234.50");
        }
    }

    void client(bool last) {
        const QByteArray code = anyCode();
        // A page's client line without a code names nobody. (Two lines below the totals six
        // blank columns let the client go on.)
        const bool blankCode = next_ != Next::Line && chance(8);
        const QByteArray before = owner_;
        owner_ = blankCode ? routing::NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        switch (next_) {
        case Next::Line:  // two lines below the totals: the dash line, then the client line
            drop("----------------------------------------", owner_);
            drop(field.leftJustified(6, ' ') + " CLIENT", owner_);
            break;
        default:
            head(field, next_ == Next::First ? Head::First : next_ == Next::PageEnd ? Head::Dropped : Head::Read,
                 next_ == Next::Written ? QByteArray() : before);
            // Under a script heading the line below the client line is dropped; after a
            // dropped head it is the client's first line.
            if (next_ == Next::PageEnd)
                owned("----------------------------------------");
            else
                drop("----------------------------------------", owner_);
            break;
        }
        const int pages = 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            if (p > 0) {
                owned("      SCRIP 9                     100         50          1234.50", "\f");
                const QByteArray was = owner_;
                // A later page without the code: from there on nobody's.
                if (owner_ != routing::NoOwner && chance(5)) {
                    owner_ = routing::NoOwner;
                    field = QByteArray();
                }
                head(field, Head::Read, was);
                drop("----------------------------------------", owner_);
            }
            scrips();
            // The same client going on under his totals: a blank client line two below them.
            if (chance(8)) {
                owned("* NET TURNOVER *          5000.00");
                profit("* MKT TURNOVER *      9999.00", {});
                drop("----------------------------------------", owner_);
                line("          ");
                scrips();
            }
        }
        end(last);
    }

    // The client's totals in one of the three forms, or none at all: the next client joins.
    void end(bool last) {
        const unsigned form = pick(4);
        if (form == 0) {
            next_ = Next::Joined;  // no totals: the next client's page follows
            return;
        }
        if (form == 3) {
            // Two lines below the net turnover the profit line, no market line: the client
            // is written, and the next page is read on. (The bare form, exactly
            // "* NET TURNOVER *", has no room for a marker: the golden cases pin it.)
            owned("* NET TURNOVER *");
            owned("  brokerage 10.00");
            profit({}, {});
            next_ = Next::Written;
            return;
        }
        const bool doubleStar = form == 2;
        owned(doubleStar ? "** NET TURNOVER **        6000.00" : "* NET TURNOVER *          5000.00");
        // The file may end right after the last client's net turnover.
        cut_ = last && chance(8);
        if (cut_)
            return;
        const QByteArray mkt = doubleStar ? "** MKT TURNOVER **      9999.00" : "* MKT TURNOVER *      9999.00";
        if (chance(50)) {
            profit(mkt, "\f");
            next_ = Next::PageEnd;
        } else {
            profit(mkt, {});
            next_ = Next::Line;
        }
    }

    // How the next client's text begins: the report's first page, a page whose head is
    // dropped (after a page end at a client's end), a page read on from the client before
    // (no totals) or after his text was written, or two lines below the totals.
    enum class Next { First, PageEnd, Joined, Written, Line };

    QByteArray owner_ = routing::NoOwner;
    int page_ = 0;
    Next next_ = Next::First;
    bool cut_ = false;
};

// How a run of the input cut at a line end must end, the lines read as the splitter reads
// them: with 62 inside the first two lines, inside the three lines under a script heading
// and inside a bare net-turnover line's totals; as a split elsewhere (the line under a
// script heading's client line is read only to be dropped).
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    using End = routing::Grammar::CutEnd;
    QList<QByteArrayView> l;
    const QByteArrayView in = QByteArrayView(input).first(cut);
    for (qsizetype at = 0; at < in.size();) {
        const qsizetype e = in.indexOf("\r\n", at);
        l << in.sliced(at, (e < 0 ? in.size() : e) - at);
        at = e < 0 ? in.size() : e + 2;
    }
    const qsizetype n = l.size();
    if (n < 2)
        return End::CutShort;
    auto at = [](QByteArrayView x, qsizetype col, QByteArrayView what) { return text::at(x, col, what); };
    auto profit = [&](QByteArrayView x) { return at(x, 100, "PROFIT/LOSS"); };
    qsizetype i = 2;
    auto dropPageHead = [&] { i = qMin(n, i + 11); };
    auto clientEnd = [&](QByteArrayView line, QByteArrayView mkt) {
        if (!at(line, 1, mkt) || !profit(line))
            return;
        if (text::isPageEnd(line))
            dropPageHead();
        else
            i = qMin(n, i + 2);
    };
    while (i < n) {
        QByteArrayView line = l[i++];
        if (at(line, 1, "* GRAND TOTAL *") || at(line, 1, "** GRAND TOTAL **")) {
            for (int k = 0; k < 3 && !text::isPageEnd(line) && i < n; ++k)
                line = l[i++];
            line = {};
        }
        if (at(line, 7, "SCRIPT")) {
            if (i + 3 > n)
                return End::CutShort;
            i += 3;
            if (i >= n)
                return End::Split;
            line = l[i++];
        }
        if (at(line, 1, "* NET TURNOVER *") && line.size() > 16) {
            if (!text::isPageEnd(line)) {
                if (i < n) {
                    line = l[i++];
                    if (!at(line, 1, "* MKT TURNOVER *") && i < n)
                        line = l[i++];
                }
                clientEnd(line, "* MKT TURNOVER *");
            }
        } else if (at(line, 1, "** NET TURNOVER **") && !text::isPageEnd(line)) {
            if (i < n)
                line = l[i++];
            clientEnd(line, "** MKT TURNOVER **");
        }
        if (line == "* NET TURNOVER *") {
            do {
                if (i >= n)
                    return End::CutShort;
                line = l[i++];
            } while (!profit(line));
            dropPageHead();
        }
    }
    return End::Split;
}

routing::Grammar saudaSummary() {
    routing::Grammar g;
    g.name = QStringLiteral("sauda_summary");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return SaudaPrintFile(seed).make(); };
    g.command = MnuSplitfilesSummary;
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(saudaSummary);

}  // namespace
