/*
 * Builds synthetic contract-note print files for the benchmarks. Each writer seeds a
 * QRandomGenerator, opens a PrintWriter that is given the GeneratedFile g, writes one report title
 * line, and then appends whole client notes until out.size() reaches the target. atColumns and
 * rightNumber lay out every fixed-column line, so each field's position comes from its column
 * number rather than from hand-counted blanks. A fixed seed makes the output repeat byte for byte
 * across runs, and the layout helpers return the fixture paths of the matching converter layout
 * records.
 */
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
// VANTRELL_FIXTURES has to expand to a string literal, because it is joined with the path at
// compile time inside QStringLiteral.
inline QString foContractNoteLayout() { return QStringLiteral(VANTRELL_FIXTURES "/html/fo_contract/contract.txt"); }
inline QString foEquityContractNoteLayout() {
    return QStringLiteral(VANTRELL_FIXTURES "/html/fo_equity_contract/contract.txt");
}

// Text at its columns (from 1), blanks between.
inline QByteArray atColumns(std::initializer_list<std::pair<int, QByteArray>> parts) {
    QByteArray l;
    for (const auto& [col, text] : parts) {
        // Each part is placed by padding the line with blanks up to column col. When the line
        // already reaches or passes that column, the text is appended right after it with no gap,
        // so an over-long field pushes every later field to the right. For example, {{1, "ab"},
        // {5, "c"}} gives "ab  c".
        if (l.size() < col - 1)
            l += QByteArray(col - 1 - l.size(), ' ');
        l += text;
    }
    return l;
}

// Fixed-point text with exactly decimals digits, padded on the left to width. A longer number is
// not cut, so it widens the line: num(0.0125, 9, 4) gives three blanks then 0.0125.
inline QByteArray rightNumber(double v, int width, int decimals) {
    return QByteArray::number(v, 'f', decimals).rightJustified(width, ' ');
}

// The size check runs before each client, so the file ends after the note that crosses
// targetBytes. A target at or below the title line's size yields no clients at all.
inline GeneratedFile writeEquityContractNoteFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 63) {
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const auto at = atColumns;
    const auto num = rightNumber;
    static const char* const scrips[] = {"RELIANCE", "TATA STEEL", "INFOSYS", "SBI", "HLL", "ITC", "WIPRO", "BHEL", "ONGC", "L&T"};
    out.line("VANTRELL BACK OFFICE  EQUITY CONTRACT NOTES  63 REPORT");
    // Pre-incremented at each note, so the first FORM - A number is 100001.
    int contract = 100000;
    while (out.size() < targetBytes) {
        ++g.clients;
        // Each note is counted as one page and ends in its own form-feed line.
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
        // 1000 + clients % 9000 keeps the PAN digits at four: client 1 gives ABCDE1001F, and
        // client 9000 wraps to ABCDE1000F.
        out.line("Pan  :ABCDE" + QByteArray::number(1000 + g.clients % 9000) + "F");
        out.line("SCRIP        ORDER  TRADE  TIME  BUY QTY SEL QTY        RATE BROKERAGE    NET RATE");
        // 80 to 139 trades a note, since bounded(n) returns 0 to n-1.
        const int trades = 80 + int(gen.bounded(60u));
        int scrip = int(gen.bounded(10u));
        for (int t = 0; t < trades; ++t) {
            // Stays on one scrip for runs of trades, moving to the next of the ten (wrapping at
            // the end) with a chance of one in ten per trade.
            if (gen.bounded(10u) == 0)
                scrip = (scrip + 1) % 10;
            const bool buy = gen.bounded(2u) == 0;
            // Rates span 10.00 to 2009.99 in steps of 0.01.
            const double rate = 10 + gen.bounded(200000u) / 100.0;
            const QByteArray qty = QByteArray::number(1 + gen.bounded(500u)).rightJustified(6, ' ');
            // Trade times count minutes from 09:00, so trade 75 prints 10:15.
            const QByteArray time =
                QByteArray::number(9 + t / 60).rightJustified(2, '0') + ':' + QByteArray::number(t % 60).rightJustified(2, '0');
            // The quantity goes under BUY QTY at column 34 or SEL QTY at column 41, with six
            // blanks in the other. The net rate is the rate plus the 0.0125 brokerage on a buy and
            // minus it on a sell.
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
        // Charges and the amount due are drawn at random, not summed from the trades.
        out.line(at({{1, "(STAMP DUTY)"}, {70, num(5 + gen.bounded(100u), 11, 4)}}));
        out.line(at({{1, "[TURNOVER TAX]"}, {70, num(gen.bounded(10000u) / 100.0, 11, 4)}}));
        out.line(at({{1, "SERVICE TAX"}, {70, num(gen.bounded(100000u) / 100.0, 11, 4)}}));
        out.line("** TOTAL **");
        out.line("DUE TO YOU RS. " + QByteArray::number(gen.bounded(10000000u) / 100.0, 'f', 2));
        out.line("\f");
    }
    // Flushes the writer before the counts in g are returned.
    out.flush();
    return g;
}

// The F&O contract-note print file both F&O converters read (the standard and the equity
// layout take the same lines): one note per client, its head at the columns of the 54 report,
// some hundred trades over a few contracts, the total and the closing line.
inline GeneratedFile writeFoContractNoteFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 54) {
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const auto at = atColumns;
    const auto num = rightNumber;
    static const char* const contracts[] = {"NIFTY 29APR2003 FUT", "NIFTY 29MAY2003 FUT", "RELIANCE 29APR2003 FUT",
                                            "INFOSYS 29APR2003 FUT", "SBIN 29APR2003 FUT", "NIFTY 29APR2003 CE 1050",
                                            "NIFTY 29APR2003 PE 1000", "TISCO 29APR2003 FUT"};
    out.line("VANTRELL BACK OFFICE  F&O CONTRACT NOTES  54 REPORT");
    int contract = 100000;
    while (out.size() < targetBytes) {
        ++g.clients;
        ++g.pages;
        const QByteArray code = clientCode(g.clients);
        // Head fields start at column 91 or later, on the same lines as the client code at column
        // 5 and the name at column 16.
        out.line(at({{91, "Client PANNo:ABCDE" + QByteArray::number(1000 + g.clients % 9000) + "F"}}));
        out.line(at({{91, "Contract No.:NC/" + QByteArray::number(++contract)}}));
        out.line(at({{98, "Date :  01/04/2003"}}));
        out.line(at({{5, code}, {16, "CLIENT " + code}, {94, "Sett. No.:2003045"}}));
        out.line(at({{1, "12 MG ROAD"}, {91, "Sett. Period:01/04/2003 - 07/04/2003"}}));
        out.line("FORT, MUMBAI 400001");
        out.line("ORDER  ORD TIME TRADE  TRD TIME                  CONTRACT                  B/S      QTY         RATE  "
                 "BROKERAGE     NET RATE     OTHER");
        // 60 to 99 trades a note. The contract moves to the next of the eight with a chance of one
        // in eight per trade.
        const int trades = 60 + int(gen.bounded(40u));
        int c = int(gen.bounded(8u));
        for (int t = 0; t < trades; ++t) {
            if (gen.bounded(8u) == 0)
                c = (c + 1) % 8;
            const bool buy = gen.bounded(2u) == 0;
            const double rate = 10 + gen.bounded(200000u) / 100.0;
            // Brokerage runs from 0.0000 to 0.4999 and is added to the rate on a buy, or taken
            // from it on a sell, to give the net rate.
            const double brokerage = gen.bounded(5000u) / 10000.0;
            // Order and trade time share one value, counted from 10:00:00: trade 75 gives
            // 10:01:15.
            const QByteArray time = "10:" + QByteArray::number(t / 60).rightJustified(2, '0') + ':' +
                                    QByteArray::number(t % 60).rightJustified(2, '0');
            // Quantities are multiples of 50, from 50 to 2000. XXXXXX and YYYYYY fill columns 33
            // and 40 on every trade.
            out.line(at({{1, QByteArray::number(100000 + t)},
                         {8, time},
                         {17, QByteArray::number(200000 + t)},
                         {24, time},
                         {33, "XXXXXX"},
                         {40, "YYYYYY"},
                         {47, QByteArray(contracts[c]).leftJustified(25, ' ')},
                         {73, buy ? "B" : "S"},
                         {78, QByteArray::number(50 * (1 + gen.bounded(40u))).rightJustified(7, ' ')},
                         {87, num(rate, 12, 4)},
                         {99, num(brokerage, 11, 4)},
                         {110, num(buy ? rate + brokerage : rate - brokerage, 12, 4)},
                         {122, num(gen.bounded(100000u) / 100.0, 10, 2)}}));
        }
        out.line(at({{61, "*** TOTAL ***"}}));
        // The amount due is random, not the sum of the rows.
        out.line("NET AMOUNT DUE TO US RS. " + QByteArray::number(gen.bounded(10000000u) / 100.0, 'f', 2));
        out.line("\f");
    }
    out.flush();
    return g;
}

}  // namespace bench
