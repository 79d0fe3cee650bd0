#pragma once
// Writes a BSE contract-note print file of about a given size: one contract per client, one to
// three pages of realistic length each, the layout the splitter expects (name line 9th, code
// line 10th of a page). Clients are numbered from 1; their codes are a letter and five digits
// (A00001 ... A99999, B00000, ...), six characters as the master holds them.
#include "print_writer.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

namespace bench {

inline QByteArray clientCode(int n) {
    return QByteArray(1, char('A' + n / 100000)) + QByteArray::number(n % 100000).rightJustified(5, '0');
}

// Clients take ~10 KB of print each on average; the file stops at the first page end at or
// beyond targetBytes.
inline GeneratedFile writeBseContractFile(const QString& nativePath, qint64 targetBytes,
                                          quint32 seed = 63) {
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(80, '-');
    auto line = [&](const QByteArray& l) { out.line(l); };
    static const char* const scrips[] = {"RELIANCE INDUSTRIES LTD", "TATA STEEL LTD",
                                         "INFOSYS TECHNOLOGIES", "STATE BANK OF INDIA",
                                         "HINDUSTAN LEVER LTD", "ITC LTD", "WIPRO LTD",
                                         "BHARAT HEAVY ELECTRICALS", "ONGC LTD", "LARSEN & TOUBRO"};
    int contract = 100;
    while (out.size() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        const int pages = 1 + int(gen.bounded(3u));
        ++contract;
        for (int p = 1; p <= pages; ++p) {
            ++g.pages;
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
            const int trades = 25 + int(gen.bounded(40u));
            double total = 0;
            for (int t = 0; t < trades; ++t) {
                const int qty = 1 + int(gen.bounded(1000u));
                const double rate = 10.0 + gen.bounded(5000.0);
                const double amount = qty * rate;
                total += amount;
                line(QByteArray(scrips[gen.bounded(10u)]).leftJustified(27, ' ') +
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
        }
    }
    out.flush();
    return g;
}

}  // namespace bench
