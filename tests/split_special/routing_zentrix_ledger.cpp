// The routing grammar of the Zentrix party ledger: per account its pages (page header, the
// account line and its opening balance, each printed twice, entries, month totals and balance
// lines, "Continued..." at the foot), every line the ledger copies whole carrying its account's
// marker. Mutated as real files go wrong: a page that ends without "Continued..." (or with
// trailing blanks after it), an account line in the middle of a page, an account again after
// another, a blank code, a stray end-of-report line, no end-of-report line, "Continued..." as
// the file's last line.
#include "split_special/zentrix_ledger.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"P00001", "P00002", "P00003", "P00004"};

QByteArray at(int column, const QByteArray& text) { return QByteArray(column - 1, ' ') + text; }

class LedgerPrintFile {
public:
    explicit LedgerPrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        line("\x1b@\x1bM");
        if (chance(10))
            line("  PARTY LEDGER 2004-05");
        const int accounts = 1 + int(r_.bounded(5u));
        for (int a = 0; a < accounts; ++a) {
            const QByteArray code = chance(8) ? QByteArray("      ") : QByteArray(kCodes[r_.bounded(4u)]);
            const int pages = 1 + int(r_.bounded(3u));
            for (int p = 0; p < pages; ++p) {
                if (!(a == 0 && p == 0))
                    pageFoot();
                if (p == 0 && a > 0 && chance(10)) {
                    // The next account right on this page.
                    accountLines(code, false);
                } else {
                    pageTop(code, p == 0);
                }
                body(code);
            }
            if (chance(5))
                line("  *** End of Report *** printed by mistake");
        }
        if (chance(5)) {
            line(at(61, "Continued..."));
        } else if (!chance(10)) {
            line("*** End of Report ***");
            if (chance(20))
                line("");
        }
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    QByteArray owner(const QByteArray& code) const {
        return code.trimmed().isEmpty() ? routing::NoOwner : code;
    }
    void owned(const QByteArray& code, const QByteArray& start) {
        line(start + " " + marker(owner(code), ++serial_));
    }

    void pageFoot() {
        if (chance(10)) {
            line("  end of page without its mark");
            return;
        }
        line(at(61, chance(5) ? "Continued...  " : "Continued..."));
        if (chance(50))
            line("  page footer");
    }

    void accountLines(const QByteArray& code, bool overprinted) {
        const QByteArray account = "Account : " + code + " CLIENT NAME              Branch : FORT";
        if (overprinted)
            line(account);
        line(account);
        const QByteArray balance = at(44, "Op.Balance") + "            100.00 Dr";
        line(balance);
        line(balance);
    }

    void pageTop(const QByteArray& code, bool first) {
        line("Date : 01/04/2004        ZENTRIX REVARORU SECURITIES LTD");
        for (int i = 1; i <= 10; ++i)
            line("  header line " + QByteArray::number(i));
        if (first) {
            accountLines(code, true);
            return;
        }
        const QByteArray account = "Account : " + code + " CLIENT NAME              Branch : FORT";
        line(account);
        line(account);
        const QByteArray brought = at(44, "B/f.Balance") + "            100.00 Dr";
        line(brought);
        line(brought);
    }

    void body(const QByteArray& code) {
        const int entries = 1 + int(r_.bounded(5u));
        for (int e = 0; e < entries; ++e) {
            owned(code, "  01/04/04  BILL 0001     1000.00");
            if (chance(10)) {
                line(at(44, "Month Total"));
                line("  (dropped)");
                line(at(56, "1000.00     900.00   100.00 Dr"));
                line("  (dropped)");
            }
            if (chance(10)) {
                line(at(44, chance(50) ? "Mth.End Bal" : "C/f.Balance"));
                owned(code, "  balance figures");
                line("  (dropped)");
            }
        }
        if (chance(50)) {
            line(at(44, "Cl.Balance"));
            owned(code, "  closing balance");
            line("  (dropped)");
        }
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
};

routing::Grammar zentrixLedger() {
    routing::Grammar g;
    g.name = QStringLiteral("zentrix_ledger");
    // No master is consulted: these only say whose file is whose.
    for (const char* c : kCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return LedgerPrintFile(seed).make(); };
    g.command = MnuSplitfilesPLZ;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Account : ", 6); };
    return g;
}

const routing::RegisterGrammar registered(zentrixLedger);

}  // namespace
