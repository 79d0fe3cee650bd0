#pragma once
// Writes an NSE contract-note print file of about a given size: one contract per client, one to
// three pages each, in the layout the splitter expects (the "To," line 14th of every page,
// the subject block, the trade table between two separator lines with a line under every row,
// the three stamp-duty lines each followed by the line merged into it).
#include "print_gen.h"

// Kept apart from the other generators: it has a line writer of its own.
namespace bench::nse {

inline GeneratedFile writeNseContractFile(const QString& nativePath, qint64 targetBytes,
                                          quint32 seed = 63) {
    PrintWriter w(nativePath);
    QRandomGenerator gen(seed);
    auto line = [&](const QByteArray& l) { w.line(l); };
    const QByteArray separator = char(195) + QByteArray(185, char(196));
    const QByteArray stamp1 = at(at({}, 125, "Stamp as required under"), 176, "    100.00  ").leftJustified(187, ' ');
    const QByteArray stamp2 = at(at({}, 128, "schedule 1 to the"), 173, "      Rs.      ").leftJustified(187, ' ');
    const QByteArray stamp3 = at({}, 128, "Indian Stamp Act").leftJustified(187, ' ');
    line("NSE CONTRACT NOTES 02/01/2004");
    contractPages(w, gen, targetBytes, [&](const QByteArray& code, int contract, int p) {
        line("                         ACME SHARE BROKERS LIMITED");
        line("   Member : National Stock Exchange of India Ltd.     SEBI Regn. No. INB230000000");
        line(at("   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001", 71, "Subject to Mumbai Jurisdiction"));
        line("   Tel : 022-22720000   Fax : 022-22720001");
        line("   Trade Code : 0707    Clearing No. : 07");
        line("   " + QByteArray(80, '='));
        line("                      CONTRACT NOTE CUM BILL");
        line("Contract No. : N" + QByteArray::number(contract).rightJustified(6, '0') +
             "                Trade Date : 02/01/2004");
        line("Settlement No: 2004001             Settlement Date : 06/01/2004");
        line(QByteArray(80, '-'));
        line("Order No.  Order Time  Trade No.  Trade Time");
        line(QByteArray(80, '-'));
        line(" ");
        line("To,  " + code + "  CLIENT " + code);
        line("     12 Dalal Street, Fort, Mumbai");
        line(separator);
        double total = 0;
        for (int t = 0, trades = tradesOnPage(gen); t < trades; ++t) {
            const auto [qty, rate, amount] = randomTrade(gen);
            total += amount;
            QByteArray row(186, ' ');
            row = at(row, 2, QByteArray::number(1000000 + t));
            row = at(row, 16, "10:01");
            row = at(row, 24, QByteArray::number(2000 + t));
            row = at(row, 33, "10:01:07");
            row = at(row, 42, kScrips[gen.bounded(10u)]);
            row = at(row, 76, QByteArray::number(qty).rightJustified(10, ' '));
            row = at(row, 88, QByteArray::number(rate, 'f', 2).rightJustified(14, ' '));
            row = at(row, 104, QByteArray::number(amount * 0.001, 'f', 2).rightJustified(7, ' '));
            row = at(row, 159, QByteArray::number(amount, 'f', 2).rightJustified(14, ' '));
            row = at(row, 175, gen.bounded(2u) ? "B" : "S");
            line(row);
            line("  order " + QByteArray::number(t));
        }
        line(separator);
        line(at(QByteArray(186, ' '), 159, QByteArray::number(total, 'f', 2).rightJustified(14, ' ')));
        line("  totals");
        line("   Brokerage and charges as per the rules of the exchange");
        line(stamp1);
        line(at({}, 166, QByteArray::number(total * 0.0001, 'f', 2).rightJustified(10, ' ')));
        line(stamp2);
        line(at({}, 166, " paid  "));
        line(stamp3);
        line(at({}, 166, "     on the contract "));
        line("   Net amount payable " + QByteArray::number(total * 1.001, 'f', 2));
        line("                                                           Page " + QByteArray::number(p) + "\f");
    });
    return w.done();
}

}  // namespace bench::nse
