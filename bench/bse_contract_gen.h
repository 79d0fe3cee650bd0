#pragma once
// Writes a BSE contract-note print file of about a given size: one contract per client, one to
// three pages of realistic length each, the layout the splitter expects (name line 9th, code
// line 10th of a page). Clients are numbered from 1; their codes are a letter and five digits
// (A00001 ... A99999, B00000, ...), six characters as the master holds them.
#include "print_gen.h"

namespace bench {

// Clients take ~10 KB of print each on average; the file stops at the first page end at or
// beyond targetBytes.
inline GeneratedFile writeBseContractFile(const QString& nativePath, qint64 targetBytes,
                                          quint32 seed = 63) {
    PrintWriter w(nativePath);
    QRandomGenerator gen(seed);
    const QByteArray rule(80, '-');
    auto line = [&](const QByteArray& l) { w.line(l); };
    contractPages(w, gen, targetBytes, [&](const QByteArray& code, int contract, int p) {
        line("                         ACME SHARE BROKERS LIMITED");
        line("   Member : The Stock Exchange, Mumbai          SEBI Reg.No.: INB010101010");
        line("                      CONTRACT NOTE CUM BILL (FORM A)");
        line("   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001");
        line(rule);
        line("Contract No. : " + QByteArray::number(contract).rightJustified(6, '0') +
             "                                      Date : 02/01/2004");
        line("Settlement   : 2004001                               Trade Date : 02/01/2004");
        line(rule);
        line("Name : CLIENT " + code);
        line("Code : " + code + " Branch : Fort");
        line(rule);
        line("Scrip                      B/S      Qty       Rate   Brokerage        Amount");
        double total = 0;
        for (int t = 0, trades = tradesOnPage(gen); t < trades; ++t) {
            const auto [qty, rate, amount] = randomTrade(gen);
            total += amount;
            line(QByteArray(kScrips[gen.bounded(10u)]).leftJustified(27, ' ') +
                 (gen.bounded(2u) ? "B" : "S") + QByteArray::number(qty).rightJustified(11, ' ') +
                 QByteArray::number(rate, 'f', 2).rightJustified(11, ' ') +
                 QByteArray::number(amount * 0.001, 'f', 2).rightJustified(12, ' ') +
                 QByteArray::number(amount * 1.001, 'f', 2).rightJustified(14, ' '));
        }
        line(rule);
        line("                                          Net Amount Payable : " +
             QByteArray::number(total * 1.001, 'f', 2).rightJustified(13, ' '));
        line("                                                                      Page " +
             QByteArray::number(p) + "\f");
    });
    return w.done();
}

}  // namespace bench
