#pragma once
// Writes a confirmation (44) print file in the layout its HTML converter reads: printed pages
// of three clients under a "DATE :" line and its report-number line, each client with his
// trade lines and his client total.
#include "print_gen.h"

#include "frame/amount.h"

namespace bench::nse {

// An amount as the reports print it, with Indian grouping.
inline QByteArray grouped(double v) { return amount::formatPattern(v, "#,##,##,##0.00"); }

inline GeneratedFile writeHtmConfirmationFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 4444) {
    PrintWriter w(nativePath);
    QRandomGenerator gen(seed);
    w.line("CONFIRMATION OF TRADES");
    w.line("");
    while (w.size() < targetBytes) {
        ++w.g.clients;
        const QByteArray code = clientCode(w.g.clients);
        if (w.g.clients % 3 == 1) {
            ++w.g.pages;
            w.line(at("DATE : 02/01/2004", 31, "ACME SHARE BROKERS LTD"));
            w.line(at(at("CONFIRMATION OF TRADES", 27, "SETT 2004001"), 65, "REPORT NO.:44"));
            w.line("TRANS. SCRIP         DATE    QTY     RATE    BROK. NET RATE      AMOUNT  CHARGES");
            w.line(QByteArray(80, '-'));
            w.line("");
            w.line(QByteArray(80, '-'));
            w.line("CLIENT   " + code + " CLIENT " + code);
        } else {
            w.line("-CODE- -NAME-");
            w.line(QByteArray(80, '-'));
            w.line("");
            w.line(code + " CLIENT " + code);
        }
        const int rows = 80 + int(gen.bounded(130u));
        for (int r = 0; r < rows; ++r) {
            const Trade t = randomTrade(gen);
            QByteArray l = QByteArray::number(500000 + r % 1000);
            l = at(l, 8, QByteArray(kScrips[r % 10]).left(12));
            l = at(l, 22, "02/01");
            l = at(l, 28, grouped(t.qty).chopped(3).rightJustified(6, ' '));
            l = at(l, 35, grouped(t.rate).rightJustified(8, ' '));
            l = at(l, 44, QByteArray("1.25").rightJustified(7, ' '));
            l = at(l, 52, grouped(t.rate + 1.25).rightJustified(8, ' '));
            l = at(l, 61, grouped(t.amount / 10).rightJustified(11, ' '));
            l = at(l, 73, grouped(t.qty * 1.25).rightJustified(8, ' '));
            w.line(l);
        }
        w.line("** CLIENT TOTAL **");
        if (w.g.clients % 3 == 0)
            w.line("\f");
    }
    return w.done();
}

}  // namespace bench::nse
