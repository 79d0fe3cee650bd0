#pragma once
// Writes Zentrix party-ledger print files of about a given size: the printer control line,
// then per account one to four pages (page header, the account line and its balance line each
// printed twice, entries, now and then a month total or a month-end balance, the closing
// balance on its last page), "Continued..." at the foot of every page but the last, and the
// end-of-report line. Account codes as bench::clientCode gives them.
#include "bse_contract_gen.h"
#include "print_writer.h"

#include <QRandomGenerator>

namespace bench {

inline GeneratedFile writeZentrixLedgerFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 42) {
    GeneratedFile g;
    PrintWriter w(nativePath, g);
    QRandomGenerator gen(seed);
    auto at = [](int column, const QByteArray& text) { return QByteArray(column - 1, ' ') + text; };
    const QByteArray continued = at(61, "Continued...");
    w.line("\x1b@\x1bM");
    while (w.size() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        const QByteArray account = "Account : " + code + " CLIENT " + QByteArray::number(g.clients).leftJustified(17) +
                                   " Branch : FORT";
        const int pages = 1 + int(gen.bounded(4u));
        for (int p = 0; p < pages; ++p) {
            ++g.pages;
            if (g.pages > 1)
                w.line(continued);
            w.line("Date : 01/04/2004        ZENTRIX REVARORU SECURITIES LTD          Page " + QByteArray::number(g.pages));
            w.line("                              PARTY LEDGER");
            w.line(QByteArray(80, '='));
            w.line("Period : 01/04/2004 to 31/03/2005");
            w.line("");
            w.line(QByteArray(80, '-'));
            w.line("Vch Date  Vch No  Particulars                       Debit      Credit      Balance");
            w.line(QByteArray(80, '-'));
            w.line("");
            w.line("");
            w.line(QByteArray(80, '-'));
            w.line(account);
            w.line(account);
            const QByteArray balance = at(44, p == 0 ? "Op.Balance" : "B/f.Balance") + "          12,345.00 Dr";
            w.line(balance);
            w.line(balance);
            const int entries = 20 + int(gen.bounded(30u));
            for (int e = 0; e < entries; ++e) {
                w.line("  " + QByteArray::number(1 + e % 28).rightJustified(2, '0') + "/04/04  BL" +
                       QByteArray::number(gen.bounded(100000u)).rightJustified(6, '0') +
                       "  Bill for settlement 2004" + QByteArray::number(e).rightJustified(3, '0') +
                       "       " + QByteArray::number(gen.bounded(1000000u)).rightJustified(9) + ".00" +
                       "                 " + QByteArray::number(gen.bounded(9000000u)).rightJustified(10) + ".00 Dr");
                if (e % 17 == 16) {
                    w.line(at(44, "Month Total"));
                    w.line(at(44, "-----------"));
                    w.line(at(56, "   1,23,456.00    98,765.00     24,691.00 Dr"));
                    w.line(QByteArray(80, '-'));
                    w.line(at(44, "Mth.End Bal"));
                    w.line(at(56, "     24,691.00 Dr"));
                    w.line("");
                }
            }
            if (p == pages - 1) {
                w.line(at(44, "Cl.Balance"));
                w.line(at(56, "     24,691.00 Dr"));
                w.line(QByteArray(80, '='));
            }
        }
    }
    w.line("*** End of Report ***");
    w.flush();
    return g;
}

}  // namespace bench
