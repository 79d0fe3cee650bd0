#pragma once
// Writes print files of about a given size for the bill register (57), the cumulative report
// without new page (D32), the estimated bill (56) and the party ledger (FA 42), in the layouts
// their splitters expect, with page breaks and repeated page heads. Clients are numbered from
// 1 with the codes of clientCode; each takes ~10 KB of print on average.
#include "bse_contract_gen.h"
#include "print_writer.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace bench {

namespace detail {

inline QByteArray amount(QRandomGenerator& gen) {
    return QByteArray::number(10.0 + gen.bounded(90000.0), 'f', 2);
}

inline const char* scrip(QRandomGenerator& gen) {
    static const char* const scrips[] = {"RELIANCE INDUSTRIES LTD", "TATA STEEL LTD",
                                         "INFOSYS TECHNOLOGIES", "STATE BANK OF INDIA",
                                         "HINDUSTAN LEVER LTD", "ITC LTD", "WIPRO LTD",
                                         "BHARAT HEAVY ELECTRICALS", "ONGC LTD", "LARSEN & TOUBRO"};
    return scrips[gen.bounded(10u)];
}

constexpr int kPageLines = 60;

}  // namespace detail

inline GeneratedFile writeBillRegisterFile(const QString& nativePath, qint64 targetBytes,
                                           quint32 seed = 57) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(100, '-');
    int onPage = 0;
    auto head = [&](int lines) {
        ++g.pages;
        out.line("                         ACME SHARE BROKERS LIMITED");
        out.line("                 BILL REGISTER FOR SETTLEMENT 2004001 (57)         Page " +
                 QByteArray::number(g.pages));
        out.line("   Period : 01/04/2004 To 07/04/2004");
        out.line(rule);
        out.line("BILL NO  DATE   CODE   NAME                          PURCHASE          SALES");
        out.line(rule);
        for (int i = 6; i < lines; ++i)
            out.line("");
        onPage = 0;
    };
    head(11);
    int bill = 100000;
    bool first = true;
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        const int rows = 40 + int(gen.bounded(100u));
        for (int r = 0; r < rows; ++r) {
            bill = bill == 999999 ? 100000 : bill + 1;  // six digits: the "/" stays at column 10
            QByteArray row = "  " + QByteArray::number(bill) + " /04    " + code + " " +
                             QByteArray("CLIENT " + code).leftJustified(24, ' ') +
                             amount(gen).rightJustified(14, ' ') + amount(gen).rightJustified(15, ' ');
            if (first) {
                out.line(row);
                out.line(rule);  // line 13, dropped
                first = false;
                continue;
            }
            if (++onPage >= kPageLines && r + 1 < rows) {
                out.line(row + '\f');
                head(10);
                continue;
            }
            out.line(row);
        }
        out.line("CREDIT AMT- S.QTY.  " + amount(gen).rightJustified(14, ' '));
        out.line("   Brokerage        " + amount(gen).rightJustified(14, ' '));
        out.line("   Service Tax      " + amount(gen).rightJustified(14, ' '));
        out.line("       NET TO PAY   " + amount(gen).rightJustified(14, ' '));
        onPage += 4;
    }
    out.flush();
    return g;
}

inline GeneratedFile writeCumulativeFile(const QString& nativePath, qint64 targetBytes,
                                         quint32 seed = 32) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(80, '-');
    int onPage = 0;
    auto head = [&](int lines, const QByteArray& code) {
        ++g.pages;
        out.line("                         ACME SHARE BROKERS LIMITED");
        out.line("                   CUMMULATIVE REPORT (D32)                Page " + QByteArray::number(g.pages));
        out.line("   From 01/04/2004 To 30/04/2004");
        out.line(rule);
        out.line("SCRIP                          BUY QTY   SELL QTY        NET QTY     AMOUNT");
        out.line(rule);
        int n = 6;
        if (!code.isEmpty()) {
            out.line("CLIENT   " + code + " CLIENT " + code);
            ++n;
        }
        for (; n < lines; ++n)
            out.line("");
        onPage = 0;
    };
    head(9, {});
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        out.line("CLIENT   " + code + " CLIENT " + code);
        out.line(rule);
        const int rows = 50 + int(gen.bounded(100u));
        for (int r = 0; r < rows; ++r) {
            QByteArray row = QByteArray(scrip(gen)).leftJustified(30, ' ') +
                             QByteArray::number(gen.bounded(1000u)).rightJustified(8, ' ') +
                             QByteArray::number(gen.bounded(1000u)).rightJustified(11, ' ') +
                             QByteArray::number(gen.bounded(1000u)).rightJustified(15, ' ') +
                             amount(gen).rightJustified(11, ' ');
            if (++onPage >= kPageLines && r + 1 < rows) {
                out.line(row + '\f');
                head(12, code);
                continue;
            }
            out.line(row);
        }
        out.line("** CLIENT TOTAL **            " + amount(gen).rightJustified(20, ' '));
        out.line(QByteArray(80, '='));
        out.line("");
        onPage += 5;
    }
    out.flush();
    return g;
}

inline GeneratedFile writeEstimatedBillFile(const QString& nativePath, qint64 targetBytes,
                                            quint32 seed = 56) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(80, '-');
    out.line("                         ACME SHARE BROKERS LIMITED");
    out.line("                 ESTIMATED BILL FOR SETTLEMENT 2004001");
    out.line("");
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        ++g.pages;
        out.line(rule);
        out.line("Name     : " + code + "  CLIENT " + code);
        out.line("Scrip                              Qty       Rate         Amount");
        out.line(rule);
        const int scrips = 16 + int(gen.bounded(40u));
        for (int s = 0; s < scrips; ++s) {
            const QByteArray name = scrip(gen);
            const int trades = 1 + int(gen.bounded(4u));
            for (int t = 0; t < trades; ++t)
                out.line(QByteArray(name).leftJustified(30, ' ') +
                         QByteArray::number(1 + gen.bounded(1000u)).rightJustified(9, ' ') +
                         amount(gen).rightJustified(11, ' ') + amount(gen).rightJustified(15, ' '));
            out.line(QByteArray(34, ' ') + "* T O T A L *" + amount(gen).rightJustified(18, ' '));
        }
        out.line(rule);
        out.line("      AMOUNT DUE TO YOU                         " + amount(gen).rightJustified(15, ' '));
        out.line(rule + '\f');
    }
    out.flush();
    return g;
}

inline GeneratedFile writePartyLedgerFile(const QString& nativePath, qint64 targetBytes,
                                          quint32 seed = 42) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(80, '-');
    out.line("                 ACME SHARE BROKERS LIMITED    PARTY LEDGER  REPORT NO.: 42");
    out.line("   From 01/04/2004 To 30/04/2004");
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        ++g.pages;
        out.line("ACCOUNT : " + code + " CLIENT " + code);
        out.line(rule);
        out.line(QByteArray("01/04/2004").leftJustified(21, ' ') + "* OPENING BALANCE *" +
                 amount(gen).rightJustified(20, ' '));
        out.line(rule);
        const int entries = 60 + int(gen.bounded(120u));
        for (int e = 0; e < entries; ++e)
            out.line("15/04/2004  BILL " + QByteArray::number(100000 + e) + "  " +
                     QByteArray(scrip(gen)).leftJustified(26, ' ') + amount(gen).rightJustified(12, ' ') +
                     amount(gen).rightJustified(12, ' '));
        out.line(QByteArray("30/04/2004").leftJustified(21, ' ') + "* CLOSING BALANCE *" +
                 amount(gen).rightJustified(20, ' '));
        out.line("                                                              Page 1\f");
        out.line("                 ACME SHARE BROKERS LIMITED    PARTY LEDGER  REPORT NO.: 42");
    }
    out.flush();
    return g;
}

// The party ledger (FA 42, 80 columns) as the HTML converter reads it: every page opens with
// its "DATE :" line and the line ending in the report number; an account is its "ACCOUNT :"
// line, the opening balance, vouchers with continuation lines and its "* TOTAL *" line, long
// accounts continued on the next page under a repeated "ACCOUNT :" line.
inline GeneratedFile writePartyLedgerHtmFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 42) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(80, '-');
    int onPage = kPageLines;
    auto field = [](const QByteArray& v, int width) { return v.rightJustified(width, ' '); };
    auto pageHead = [&] {
        ++g.pages;
        out.line("DATE : 30/04/2004       ACME SHARE BROKERS LIMITED");
        out.line("PARTY LEDGER             01/04/2004 TO 30/04/2004                   FA NO.: 42");
        out.line(rule);
        onPage = 3;
    };
    out.line("                 ACME SHARE BROKERS LIMITED    PARTY LEDGER");
    out.line("");
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        const QByteArray account = "ACCOUNT : " + code + "CLIENT " + code;
        if (onPage > kPageLines - 8) {
            out.line("\f");
            pageHead();
        }
        out.line(account);
        out.line(QByteArray(21, ' ') + "* OPENING BALANCE *" + QByteArray(11, ' ') + field(amount(gen), 14));
        onPage += 2;
        const int entries = 40 + int(gen.bounded(100u));
        for (int e = 0; e < entries; ++e) {
            if (onPage >= kPageLines) {
                out.line("\f");
                pageHead();
                out.line(account);
                ++onPage;
            }
            const bool debit = gen.bounded(2u) == 0;
            const QByteArray a = field(amount(gen), 14);
            out.line("15/04/04 JV01 " + QByteArray::number(100000 + e) + " " +
                     QByteArray(scrip(gen)).leftJustified(29, ' ', true) + " " +
                     (debit ? a + QByteArray(15, ' ') : QByteArray(15, ' ') + a));
            ++onPage;
            if (e % 3 == 0) {
                out.line(QByteArray(21, ' ') + "BEING SHARES OF THE SETTLEMENT");
                ++onPage;
            }
        }
        out.line(QByteArray(26, ' ') + "* TOTAL *" + QByteArray(16, ' ') + field(amount(gen), 14) + " " +
                 field(amount(gen), 14));
        ++onPage;
    }
    out.flush();
    return g;
}

}  // namespace bench
