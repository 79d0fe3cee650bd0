#pragma once
// Writes a confirmation (44) or sauda summary (45) print file of about a given size, one
// statement or summary per client in the layout its splitter expects, clients about as long
// as those of the contract generators, so that times per MB compare.
#include "print_gen.h"

// Kept apart from the other generators: it has a line writer of its own.
namespace bench::nse {


// Report 44: per client a report-number line, the code block naming him, his deliveries and
// his client total.
inline GeneratedFile writeConfirmationFile(const QString& nativePath, qint64 targetBytes,
                                           quint32 seed = 44) {
    PrintWriter w(nativePath);
    QRandomGenerator gen(seed);
    w.line("CONFIRMATION   Statement as on 02/01/2004");
    w.line("   Period 01/01/2004 to 02/01/2004");
    while (w.size() < targetBytes) {
        ++w.g.clients;
        ++w.g.pages;
        const QByteArray code = clientCode(w.g.clients);
        w.line(at("                    ACME SHARE BROKERS LTD", 60, "REPORT NO.: 44"));
        w.line("-CODE-  -NAME-                -ADDRESS-");
        w.line(QByteArray(60, '-'));
        w.line("");
        w.line("CLIENT   " + code + "    CLIENT " + code);
        w.line("         12 Dalal Street, Mumbai");
        w.line(QByteArray(60, '-'));
        const int rows = 80 + int(gen.bounded(130u));
        for (int r = 0; r < rows; ++r)
            w.line("INE" + QByteArray::number(100 + r) + "  SCRIP " + QByteArray::number(r).leftJustified(12, ' ') +
                   QByteArray::number(1 + gen.bounded(1000u)).rightJustified(8, ' ') + "  BUY " +
                   QByteArray::number(10.0 + gen.bounded(5000.0), 'f', 2).rightJustified(12, ' '));
        w.line("** CLIENT TOTAL **          " + QByteArray::number(gen.bounded(100000.0), 'f', 2));
        w.line(QByteArray(60, '=') + (w.g.clients % 3 == 0 ? "\f" : ""));
    }
    return w.done();
}

// Report 45: ten header lines with the script heading at line 8; per client his scrips and his
// net and market turnover, the next client's line two lines below; every few clients a page
// break after the market-turnover line and a page head whose 11th line names the next client.
inline GeneratedFile writeSaudaSummaryFile(const QString& nativePath, qint64 targetBytes,
                                           quint32 seed = 45) {
    PrintWriter w(nativePath);
    QRandomGenerator gen(seed);
    auto pageHead = [&](int page) {
        w.line("                    ACME SHARE BROKERS LTD");
        w.line("                    SAUDA SUMMARY FOR 02/01/2004");
        w.line(at("   Settlement 2004001", 60, "REPORT NO.: 45"));
        w.line(at({}, 60, "Page " + QByteArray::number(page)));
        w.line(QByteArray(110, '-'));
        w.line("");
        w.line("");
        w.line("      SCRIPT                  BUY QTY   SELL QTY       NET AMOUNT");
        w.line(QByteArray(110, '-'));
        w.line("");
    };
    int page = 1;
    pageHead(page);
    w.g.clients = 1;
    w.line(clientCode(1) + " CLIENT " + clientCode(1));
    w.line(QByteArray(40, '-'));
    for (;;) {
        const QByteArray code = clientCode(w.g.clients);
        const int rows = 80 + int(gen.bounded(130u));
        for (int r = 0; r < rows; ++r)
            w.line("      SCRIP " + QByteArray::number(r).leftJustified(14, ' ') +
                   QByteArray::number(gen.bounded(1000u)).rightJustified(8, ' ') +
                   QByteArray::number(gen.bounded(1000u)).rightJustified(11, ' ') +
                   QByteArray::number(gen.bounded(100000.0), 'f', 2).rightJustified(17, ' '));
        w.line("* NET TURNOVER *          " + QByteArray::number(gen.bounded(100000.0), 'f', 2));
        const bool last = w.size() >= targetBytes;
        const bool pageBreak = last || w.g.clients % 4 == 0;
        w.line(at("* MKT TURNOVER *      " + QByteArray::number(gen.bounded(100000.0), 'f', 2), 100,
                          "PROFIT/LOSS      12.00") + (pageBreak ? "\f" : ""));
        if (last)
            break;
        ++w.g.clients;
        const QByteArray next = clientCode(w.g.clients) + " CLIENT " + clientCode(w.g.clients);
        if (pageBreak) {
            ++w.g.pages;
            pageHead(++page);
        } else {
            w.line(QByteArray(40, '-'));
        }
        w.line(next);
        w.line(QByteArray(40, '-'));
    }
    return w.done();
}

}  // namespace bench::nse
