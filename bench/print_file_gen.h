#pragma once
// Writes a print file of about a given size: one to three pages of realistic length per client,
// each page's head in the layout its splitter expects. BSE contract notes: name line 9th, code
// line 10th of a page. Outstanding statements (badla option): the code heading 8th, the client
// line 11th. Vyaj badla statements: a title line first, then pages with the heading 2nd and
// the code line 4th. Clients are numbered from 1; their codes are a letter and five digits
// (A00001 ... A99999, B00000, ...), six characters as the master holds them.
#include "bse_contract_gen.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <stdexcept>

namespace bench {

enum class Report { BseContract, OutstandingBadla, VyajBadla };

// Clients take ~10 KB of print each on average; the file stops at the first page end at or
// beyond targetBytes.
inline GeneratedFile writePrintFile(const QString& nativePath, qint64 targetBytes,
                                    Report report = Report::BseContract, quint32 seed = 63) {
    QFile out(nativePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the print file");
    QRandomGenerator gen(seed);
    GeneratedFile g;
    QByteArray buf;
    buf.reserve(1 << 20);
    const QByteArray rule(80, '-');
    auto line = [&](const QByteArray& l) {
        buf += l;
        buf += "\r\n";
    };
    auto flush = [&] {
        if (out.write(buf) != buf.size())
            throw std::runtime_error("disk full");
        g.bytes += buf.size();
        buf.clear();
    };
    static const char* const scrips[] = {"RELIANCE INDUSTRIES LTD", "TATA STEEL LTD",
                                         "INFOSYS TECHNOLOGIES", "STATE BANK OF INDIA",
                                         "HINDUSTAN LEVER LTD", "ITC LTD", "WIPRO LTD",
                                         "BHARAT HEAVY ELECTRICALS", "ONGC LTD", "LARSEN & TOUBRO"};
    int contract = 100;
    while (g.bytes + buf.size() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        const int pages = 1 + int(gen.bounded(3u));
        ++contract;
        for (int p = 1; p <= pages; ++p) {
            ++g.pages;
            switch (report) {
            case Report::BseContract:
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
                break;
            case Report::OutstandingBadla:
                line("                    ACME SHARE BROKERS LIMITED");
                line("              OUTSTANDING STATEMENT - BADLA OPTION");
                line("                                       REPORT NO.: 49");
                line("Settlement   : 2004001");
                line(rule);
                line("Branch : Fort");
                line(rule);
                line("         -QUANTITY  -CODE-   -NAME-");
                line(rule);
                line("                             CLIENT " + code);
                line("                    " + code + "   CLIENT " + code);
                line("         (client details continued)");
                break;
            case Report::VyajBadla:
                if (g.pages == 1)
                    line("VYAJ BADLA STATEMENT PRINTED 02/01/2004");
                line("                 ACME SHARE BROKERS LIMITED");
                line("           VYAJ BADLA ANALYSIS FOR SETTLEMENT 2004001");
                line(rule);
                line("Code : " + code + " Name : CLIENT " + code);
                line("Scrip                      B/S      Qty       Rate   Brokerage        Amount");
                break;
            }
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
            if (buf.size() >= (1 << 20) - 16384)
                flush();
        }
    }
    flush();
    out.close();
    return g;
}

}  // namespace bench
