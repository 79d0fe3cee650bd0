// The routing grammar of the BSE contract note: pages of a firm heading (nobody's), the name
// line, the code line and the trades (the client's), mutated as real files go wrong.
#include "split/bse_contract.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

// Codes with their own file, one in a print group, one without the e-mail flag in that group,
// one without the flag, and one the master does not hold.
const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

const char* const kTrades[] = {
    "RELIANCE INDUSTRIES LTD    B        100     512.50       51.25      51301.25",
    "STATE BANK OF INDIA        B         50     566.25       28.31      28340.81",
    "TATA STEEL LTD             S        250     188.40       47.10      47147.10",
    "INFOSYS TECHNOLOGIES       B         10    4410.00       44.10      44144.10",
    "HDFC BANK LTD              B         25     690.00       17.25      17267.25",
    "                                          Net Amount Payable :      51301.25",
};

class BsePrintFile {
public:
    explicit BsePrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        line("                         ACME SHARE BROKERS LIMITED");
        const int clients = 1 + int(r_.bounded(5u));
        for (int c = 0; c < clients; ++c)
            client();
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        line(l.leftJustified(80, ' ') + marker(owner, ++serial_) + end);
    }

    void head(int extraLines) {
        line("                         ACME SHARE BROKERS LIMITED");
        line("   Member : The Stock Exchange, Mumbai          SEBI Reg.No.: INB010101010");
        line("                      CONTRACT NOTE CUM BILL (FORM A)");
        line("   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001");
        line("--------------------------------------------------------------------------------");
        line("Contract No. : 000101                                      Date : 02/01/2004");
        line("Settlement   : 2004001                               Trade Date : 02/01/2004");
        for (int i = 0; i < extraLines; ++i)  // pushes the name line past the look-ahead
            line("Exchange     : BSE                              Segment : Equity");
        line("--------------------------------------------------------------------------------");
    }

    void client() {
        const QByteArray code = kCodes[r_.bounded(6u)];
        const bool blankCode = chance(8);
        const QByteArray owner = blankCode ? routing::NoOwner : code;
        const int pages = 1 + int(r_.bounded(3u));
        for (int p = 0; p < pages; ++p) {
            // A page of the same client without its head, name and code, longer than the
            // look-ahead.
            const bool continuation = p > 0 && chance(25);
            bool named = false;
            if (!continuation) {
                // A client joined to the page before may come without a head of its own.
                if (!(joined_ && chance(50)))
                    head(chance(20) ? 1 + int(r_.bounded(4u)) : 0);
                // Only a name line tells a joined client: without one no layout rule can.
                named = joined_ || !chance(10);
                if (named)
                    line("Name : CLIENT " + code);
                QByteArray field = blankCode ? QByteArray() : code;
                if (chance(15))
                    field.prepend(' ');  // the code off by a blank
                owned("Code : " + field.leftJustified(6, ' ') + " Branch : Fort", owner);
            }
            const int trades = continuation ? 11 + int(r_.bounded(4u)) : 1 + int(r_.bounded(5u));
            for (int t = 0; t < trades; ++t)
                owned(kTrades[r_.bounded(6u)], owner);
            // A page without its name line, but not one past the look-ahead, ends: a client
            // joined to it could not be told from its own lines.
            const bool mayJoin = named || continuation;
            QByteArray end = "\f";
            if (mayJoin && chance(12))
                end.clear();  // the next page follows without a form feed
            else if (mayJoin && chance(5))
                end += "  ";  // blanks after the form feed: no page end either
            joined_ = !end.endsWith('\f');
            owned("                                                  Page " + QByteArray::number(p + 1),
                  owner, end);
        }
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
    bool joined_ = false;
};

routing::Grammar bseContract() {
    routing::Grammar g;
    g.name = QStringLiteral("bse_contract");
    g.master = {{QStringLiteral("K17"), true, {}},
                {QStringLiteral("B22"), true, QStringLiteral("G1")},
                {QStringLiteral("A05"), false, QStringLiteral("G1")},
                {QStringLiteral("C31"), true, {}},
                {QStringLiteral("D44"), false, {}}};
    g.generate = [](quint32 seed) { return BsePrintFile(seed).make(); };
    g.command = MnuSplitfilesBSE;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Code : ", 6); };
    return g;
}

const routing::RegisterGrammar registered(bseContract);

}  // namespace
