// The routing grammar of the sauda summary: the report's ten header lines and every page's
// head (nobody's), the client lines (which the splitter drops at a client's end and copies
// under a script heading: left unmarked), then each client's scrip lines and turnover totals
// (the client's), ended in one of the report's three forms, mutated as real files go wrong:
// a client without turnover lines joined to the next, a client over several pages, blank codes
// (a new page after a client's end or joined to a client without totals, a later page of a
// client, or the same client going on under his totals), a client line inside the header, a
// grand total at the end, the file ending right after a client's turnover lines.
#include "split/sauda_summary.h"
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
            line("** GRAND TOTAL **         99999.00");
            line("  total brokerage 100.00");
            line("  total stamp 10.00");
        }
        return out_;
    }

private:
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& end = {}) { PrintFileBase::owned(l, owner_, 112, end); }
    // A line whose columns 100-110 hold "PROFIT/LOSS": its marker comes after them.
    void profit(const QByteArray& lead, const QByteArray& end) {
        PrintFileBase::owned(lead.leftJustified(99, ' ') + "PROFIT/LOSS      12.00", owner_, 123, end);
    }

    // The page's head: its 8th line is the script heading, its 11th the client line.
    void head(const QByteArray& field) {
        ++page_;
        line("                    ACME SHARE BROKERS LTD");
        line("                    SAUDA SUMMARY FOR 02/01/2004");
        line("   Settlement 2004001                                      REPORT NO.: 45");
        line("                                                           Page " + QByteArray::number(page_));
        line("--------------------------------------------------------------------------------------------------------------");
        // A head of the first page shorter by a line puts the client line into the header.
        if (!(page_ == 1 && chance(2)))
            line("");
        line("");
        line("      SCRIPT                  BUY QTY   SELL QTY       NET AMOUNT");
        line("--------------------------------------------------------------------------------------------------------------");
        line("");
        clientLine(field);
    }
    void clientLine(const QByteArray& field) { line(field.leftJustified(6, ' ') + " CLIENT"); }

    void scrips() {
        const int rows = 1 + pick(4);
        for (int i = 0; i < rows; ++i)
            owned("      SCRIP 1                     100         50          1234.50");
    }

    void client(bool last) {
        const QByteArray code = anyCode();
        // A page's client line without a code names nobody. (Two lines below the totals six
        // blank columns let the client go on.)
        const bool blankCode = next_ == Next::Page && chance(8);
        owner_ = blankCode ? routing::NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        switch (next_) {
        case Next::Page:
            head(field);
            line("----------------------------------------");  // dropped under a script heading
            break;
        case Next::Line:  // two lines below the totals: the dash line, then the client line
            line("----------------------------------------");
            clientLine(field);
            break;
        }
        const int pages = 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            if (p > 0) {
                owned("      SCRIP 9                     100         50          1234.50", "\f");
                // A later page without the code: from there on nobody's.
                if (owner_ != routing::NoOwner && chance(5)) {
                    owner_ = routing::NoOwner;
                    field = QByteArray();
                }
                head(field);
                line("----------------------------------------");
            }
            scrips();
            // The same client going on under his totals: a blank client line two below them.
            if (chance(8)) {
                owned("* NET TURNOVER *          5000.00");
                profit("* MKT TURNOVER *      9999.00", {});
                line("----------------------------------------");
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
            next_ = Next::Page;  // no totals: the next client's page follows
            return;
        }
        if (form == 3) {
            owned("* NET TURNOVER *");
            owned("  brokerage 10.00");
            profit({}, {});
            next_ = Next::Page;  // the next page's head and client line are dropped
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
            next_ = Next::Page;
        } else {
            profit(mkt, {});
            next_ = Next::Line;
        }
    }

    // How the next client's text begins: a page of his own (or, after a page end at a
    // client's end, the lines that follow its dropped head), or two lines below the totals.
    enum class Next { Page, Line };

    QByteArray owner_;
    int page_ = 0;
    Next next_ = Next::Page;
    bool cut_ = false;
};

routing::Grammar saudaSummary() {
    routing::Grammar g;
    g.name = QStringLiteral("sauda_summary");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return SaudaPrintFile(seed).make(); };
    g.command = MnuSplitfilesSummary;
    return g;
}

const routing::RegisterGrammar registered(saudaSummary);

}  // namespace
