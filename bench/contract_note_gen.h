#pragma once
// Writes an equity contract-note print file (the 63 report the HTML converter reads) of about a
// given size: one note per client with its head lines at their columns, some hundred trades over
// a few scrips, charge and service-tax lines, the total and the due line. Clients are numbered
// from 1 with the codes of clientCode; each takes ~10 KB of print on average.
#include "bse_contract_gen.h"
#include "print_writer.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

namespace bench {

// The layout records the contract-note converters' tests use.
inline QString contractNoteLayout() { return QStringLiteral(VANTRELL_FIXTURES "/html/equity_contract/contract.txt"); }

inline GeneratedFile writeEquityContractNoteFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 63) {
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    // Text at its columns (from 1), blanks between.
    auto at = [](std::initializer_list<std::pair<int, QByteArray>> parts) {
        QByteArray l;
        for (const auto& [col, text] : parts) {
            if (l.size() < col - 1)
                l += QByteArray(col - 1 - l.size(), ' ');
            l += text;
        }
        return l;
    };
    auto num = [](double v, int width, int decimals) {
        return QByteArray::number(v, 'f', decimals).rightJustified(width, ' ');
    };
    static const char* const scrips[] = {"RELIANCE", "TATA STEEL", "INFOSYS", "SBI", "HLL", "ITC", "WIPRO", "BHEL", "ONGC", "L&T"};
    out.line("VANTRELL BACK OFFICE  EQUITY CONTRACT NOTES  63 REPORT");
    int contract = 100000;
    while (out.size() < targetBytes) {
        ++g.clients;
        ++g.pages;
        const QByteArray code = clientCode(g.clients);
        out.line(at({{55, "FORM - A : " + QByteArray::number(++contract)}}));
        out.line(at({{55, "SETT NO. : 2003045"}}));
        out.line("");
        out.line(at({{1, "Code : " + code}, {16, "CLIENT " + code}, {59, "Date : 01/04/2003"}}));
        out.line("12 MG ROAD");
        out.line(at({{1, "FORT, MUMBAI"}, {59, "Perd : 01/04/2003"}}));
        out.line(at({{1, "MAHARASHTRA"}, {66, "07/04/2003"}}));
        out.line(at({{1, "400001"}, {66, "B" + QByteArray::number(g.clients)}}));
        out.line("");
        out.line("Pan  :ABCDE" + QByteArray::number(1000 + g.clients % 9000) + "F");
        out.line("SCRIP        ORDER  TRADE  TIME  BUY QTY SEL QTY        RATE BROKERAGE    NET RATE");
        const int trades = 80 + int(gen.bounded(60u));
        int scrip = int(gen.bounded(10u));
        for (int t = 0; t < trades; ++t) {
            if (gen.bounded(10u) == 0)
                scrip = (scrip + 1) % 10;
            const bool buy = gen.bounded(2u) == 0;
            const double rate = 10 + gen.bounded(200000u) / 100.0;
            const QByteArray qty = QByteArray::number(1 + gen.bounded(500u)).rightJustified(6, ' ');
            const QByteArray time =
                QByteArray::number(9 + t / 60).rightJustified(2, '0') + ':' + QByteArray::number(t % 60).rightJustified(2, '0');
            out.line(at({{1, QByteArray(scrips[scrip]).leftJustified(12, ' ')},
                         {14, QByteArray::number(100000 + t)},
                         {21, QByteArray::number(200000 + t)},
                         {28, time},
                         {34, buy ? qty : QByteArray(6, ' ')},
                         {41, buy ? QByteArray(6, ' ') : qty},
                         {48, num(rate, 11, 4)},
                         {60, num(0.0125, 9, 4)},
                         {70, num(buy ? rate + 0.0125 : rate - 0.0125, 11, 4)}}));
        }
        out.line(at({{1, "(STAMP DUTY)"}, {70, num(5 + gen.bounded(100u), 11, 4)}}));
        out.line(at({{1, "[TURNOVER TAX]"}, {70, num(gen.bounded(10000u) / 100.0, 11, 4)}}));
        out.line(at({{1, "SERVICE TAX"}, {70, num(gen.bounded(100000u) / 100.0, 11, 4)}}));
        out.line("** TOTAL **");
        out.line("DUE TO YOU RS. " + QByteArray::number(gen.bounded(10000000u) / 100.0, 'f', 2));
        out.line("\f");
    }
    out.flush();
    return g;
}

}  // namespace bench
