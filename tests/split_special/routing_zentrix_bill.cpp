// The routing grammars of the Zentrix bill and client summary. Bill: four report lines, then
// per client his pages, each a "Date :" block (nobody's) above his "NAME :" line and trade
// lines, all his lines carrying his marker; mutated with two clients on one page, a client
// again after another, a blank code, a page without its client line, a last block without a
// client. Summary: the 15-line head, then per client his "Client :" line and rows, mutated with
// "Continued..." page breaks (his line repeated on the next page, or another client's line
// right after), a client again after another, a blank code, "Continued..." as the last line.
#include "split_special/zentrix_bill.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

class ZentrixPrintFile {
public:
    explicit ZentrixPrintFile(quint32 seed) : r_(seed) {}

    QByteArray bill() {
        static const char* const codes[] = {"C001", "C002", "C003", "C004"};
        for (const char* l : {"ZENTRIX REVARORU SECURITIES LTD", "NORMAL BILL", "SETTLEMENT 2004001", ""})
            line(l);
        const int clients = 1 + int(r_.bounded(5u));
        for (int c = 0; c < clients; ++c) {
            const QByteArray code = chance(8) ? QByteArray("    ") : QByteArray(codes[r_.bounded(4u)]);
            const int pages = 1 + int(r_.bounded(2u));
            for (int p = 0; p < pages; ++p) {
                if (!(c > 0 && p == 0 && chance(15)))
                    dateBlock();
                if (chance(5)) {
                    // A page without its client line.
                    line("  unnamed page line");
                    dateBlock();
                }
                line("NAME :    " + code + " " + marker(owner(code), ++serial_));
                const int trades = 1 + int(r_.bounded(4u));
                for (int t = 0; t < trades; ++t)
                    owned(code, "  RELIANCE   100  2000.00");
            }
        }
        if (chance(10)) {
            dateBlock();
            line("  GRAND TOTAL            2000.00");
        }
        return out_;
    }

    QByteArray summary() {
        static const char* const codes[] = {"S00001", "S00002", "S00003", "S00004"};
        line("ZENTRIX REVARORU SECURITIES LTD");
        for (int i = 2; i <= 15; ++i)
            line("  HEAD LINE " + QByteArray::number(i));
        const int clients = 1 + int(r_.bounded(5u));
        QByteArray last;
        for (int c = 0; c < clients; ++c) {
            // The same client's line right after his own is his heading repeated, not a client.
            QByteArray code = last;
            while (code == last)
                code = chance(8) ? QByteArray("      ") : QByteArray(codes[r_.bounded(4u)]);
            last = code;
            const QByteArray client = "  Client :    " + code + " CLIENT NAME";
            line(client + " " + marker(owner(code), ++serial_));
            const int rows = 1 + int(r_.bounded(4u));
            for (int n = 0; n < rows; ++n) {
                owned(code, "    BSE  EQ   2000.00");
                if (chance(10)) {
                    line(client + " " + marker(owner(code), ++serial_) + "     Continued...");
                    if (chance(80)) {
                        line(client);  // his line again at the top of the next page: read past
                        if (chance(30))
                            line(client);
                    }
                }
            }
        }
        if (chance(5))
            line("  Client :    S00001 CLIENT NAME " + marker("S00001", ++serial_) + "     Continued...");
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    static QByteArray owner(const QByteArray& code) {
        return code.trimmed().isEmpty() ? routing::NoOwner : code;
    }
    void owned(const QByteArray& code, const QByteArray& start) {
        line(start + " " + marker(owner(code), ++serial_));
    }
    void dateBlock() {
        line("Date : 01/04/2004            ZENTRIX REVARORU SECURITIES LTD");
        line("BILL PAGE   SETT 2004001");
        line(QByteArray(40, '-'));
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
};

routing::Grammar zentrixBill() {
    routing::Grammar g;
    g.name = QStringLiteral("zentrix_bill");
    // No master is consulted: these only say whose file is whose.
    for (const char* c : {"C001", "C002", "C003", "C004"})
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return ZentrixPrintFile(seed).bill(); };
    g.command = MnuSplitfilesCLBill;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "NAME :    ", 4); };
    return g;
}

routing::Grammar zentrixSummary() {
    routing::Grammar g;
    g.name = QStringLiteral("zentrix_summary");
    for (const char* c : {"S00001", "S00002", "S00003", "S00004"})
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return ZentrixPrintFile(seed).summary(); };
    g.command = MnuSplitfilesCLSum;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Client :    ", 6); };
    return g;
}

const routing::RegisterGrammar registeredBill(zentrixBill);
const routing::RegisterGrammar registeredSummary(zentrixSummary);

}  // namespace
