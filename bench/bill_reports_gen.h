/*
 * Writes generated print files of several report layouts for the benchmarks to split or convert.
 * Each writer seeds its own QRandomGenerator, so a given seed and target size always produce the
 * same file. Each writer hands its GeneratedFile to a PrintWriter and counts clients and pages in
 * it itself. The size check runs once per client, so a file ends past the target by up to one
 * client's block. The detail helpers supply random amounts and scrip names and place text at fixed
 * columns, and page breaks are written as a form feed at the end of a line.
 */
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

// Returns a value from 10.00 up to just under 90010.00 with two decimals, so its width runs from 5
// characters ("10.00") to 8 ("90009.99"); callers right-justify it to get fixed columns.
inline QByteArray amount(QRandomGenerator& gen) {
    return QByteArray::number(10.0 + gen.bounded(90000.0), 'f', 2);
}

// Picks one of the ten names uniformly; the pointer is to static storage, so a caller may keep it
// past the call.
inline const char* scrip(QRandomGenerator& gen) {
    static const char* const scrips[] = {"RELIANCE INDUSTRIES LTD", "TATA STEEL LTD",
                                         "INFOSYS TECHNOLOGIES", "STATE BANK OF INDIA",
                                         "HINDUSTAN LEVER LTD", "ITC LTD", "WIPRO LTD",
                                         "BHARAT HEAVY ELECTRICALS", "ONGC LTD", "LARSEN & TOUBRO"};
    return scrips[gen.bounded(10u)];
}

// The row count at which the paged writers break a page; their onPage counters are compared
// against it.
constexpr int kPageLines = 60;

// The line with the text put at column col (counted from 1), blanks in between.
inline QByteArray& at(QByteArray& line, int col, const QByteArray& text) {
    // The column is a lower bound: text already past col - 1 characters gets no blanks and the new
    // text follows straight on. On an empty line, at(line, 58, "X") adds 57 blanks, so X lands in
    // column 58. The line is returned by reference so a call can be passed straight to out.line.
    if (line.size() < col - 1)
        line += QByteArray(col - 1 - line.size(), ' ');
    line += text;
    return line;
}

// A value wider than the width is kept whole, since rightJustified does not truncate by default.
inline QByteArray right(const QByteArray& v, int width) { return v.rightJustified(width, ' '); }

}  // namespace detail

inline GeneratedFile writeBillRegisterFile(const QString& nativePath, qint64 targetBytes,
                                           quint32 seed = 57) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    const QByteArray rule(100, '-');
    int onPage = 0;
    // Writes the six head lines, pads with blank lines up to the given total and restarts the row
    // count; the first page's head is 11 lines, later heads 10.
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
    // The target is checked only between clients, so the last client's 40 to 139 rows and four
    // total lines always go out in full.
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        const int rows = 40 + int(gen.bounded(100u));
        for (int r = 0; r < rows; ++r) {
            // After 999999 the number wraps to 100000.
            bill = bill == 999999 ? 100000 : bill + 1;  // six digits: the "/" stays at column 10
            QByteArray row = "  " + QByteArray::number(bill) + " /04    " + code + " " +
                             QByteArray("CLIENT " + code).leftJustified(24, ' ') +
                             amount(gen).rightJustified(14, ' ') + amount(gen).rightJustified(15, ' ');
            // The very first row is followed by a rule and is not counted toward the page.
            if (first) {
                out.line(row);
                out.line(rule);  // line 13, dropped
                first = false;
                continue;
            }
            // The 60th counted row gets a form feed and a new head unless it is the client's last
            // row. In that case the totals stay on the same page and the next client's first row
            // makes the break, so totals never start a page.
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
        // The four total lines count toward the page, so onPage may already be past 60 when the
        // next client begins.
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
    // With a client code, the head repeats that client's line after the rule, so a client
    // continued over a break is named again on the new page.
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
        // Pads the head to 9 lines on the first page and to 12 after a break, where the client
        // line is the seventh.
        for (; n < lines; ++n)
            out.line("");
        onPage = 0;
    };
    head(9, {});
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        out.line("CLIENT   " + code + " CLIENT " + code);
        out.line(rule);
        // Between 50 and 149 scrip rows per client, broken by the same rule as the bill register.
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
        // Five lines counted: the client's two opening lines and its three closing lines, none of
        // which pass the break test.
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
    // Each client takes one page closed by a rule with a form feed, with no break inside a client
    // however long it is.
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        ++g.pages;
        out.line(rule);
        out.line("Name     : " + code + "  CLIENT " + code);
        out.line("Scrip                              Qty       Rate         Amount");
        out.line(rule);
        // Each client has 16 to 55 scrips, each with 1 to 4 trade lines and one total line.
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
    // Each account is one page: a footer line carrying the form feed, then the report head again,
    // so every account starts under a head line.
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        ++g.pages;
        out.line("ACCOUNT : " + code + " CLIENT " + code);
        out.line(rule);
        out.line(QByteArray("01/04/2004").leftJustified(21, ' ') + "* OPENING BALANCE *" +
                 amount(gen).rightJustified(20, ' '));
        out.line(rule);
        // Between 60 and 179 entries; bill numbers restart at 100000 for each account.
        const int entries = 60 + int(gen.bounded(120u));
        for (int e = 0; e < entries; ++e)
            out.line("15/04/2004  BILL " + QByteArray::number(100000 + e) + "  " +
                     QByteArray(scrip(gen)).leftJustified(26, ' ') + amount(gen).rightJustified(12, ' ') +
                     amount(gen).rightJustified(12, ' '));
        out.line(QByteArray("30/04/2004").leftJustified(21, ' ') + "* CLOSING BALANCE *" +
                 amount(gen).rightJustified(20, ' '));
        // The printed page number is always 1, since no account runs over a page.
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
    // Starting at kPageLines makes the first account open a page head, after the two introductory
    // lines.
    int onPage = kPageLines;
    auto field = [](const QByteArray& v, int width) { return v.rightJustified(width, ' '); };
    auto pageHead = [&] {
        ++g.pages;
        out.line("DATE : 30/04/2004       ACME SHARE BROKERS LIMITED");
        out.line("PARTY LEDGER             01/04/2004 TO 30/04/2004                   FA NO.: 42");
        out.line(rule);
        // The three head lines are the new page's first three.
        onPage = 3;
    };
    out.line("                 ACME SHARE BROKERS LIMITED    PARTY LEDGER");
    out.line("");
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        const QByteArray account = "ACCOUNT : " + code + "CLIENT " + code;
        // An account needs room for at least eight lines; once more than 52 are used it starts on
        // a new page, so at 53 the break comes first.
        if (onPage > kPageLines - 8) {
            out.line("\f");
            pageHead();
        }
        out.line(account);
        out.line(QByteArray(21, ' ') + "* OPENING BALANCE *" + QByteArray(11, ' ') + field(amount(gen), 14));
        onPage += 2;
        const int entries = 40 + int(gen.bounded(100u));
        for (int e = 0; e < entries; ++e) {
            // A full page inside an account gets a break, the head and the repeated account line,
            // which is counted as the fourth line.
            if (onPage >= kPageLines) {
                out.line("\f");
                pageHead();
                out.line(account);
                ++onPage;
            }
            const bool debit = gen.bounded(2u) == 0;
            const QByteArray a = field(amount(gen), 14);
            // Scrip names are cut to 29 characters; a coin toss puts the amount in the first or
            // second 15-column field, debit first.
            out.line("15/04/04 JV01 " + QByteArray::number(100000 + e) + " " +
                     QByteArray(scrip(gen)).leftJustified(29, ' ', true) + " " +
                     (debit ? a + QByteArray(15, ' ') : QByteArray(15, ' ') + a));
            ++onPage;
            // Every third entry, from the first (0, 3, 6 ...), gets a continuation line, which can
            // take a page one line past 60 before the next check.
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

// The normal bill (NB) as its HTML converter reads it: per client one bill, its head with the
// bill and settlement numbers and the "Name :" line, trade rows, net delivery lines with their
// bold rows, the "** TOTAL **" line and the balance line.
inline GeneratedFile writeNormalBillHtmFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 58) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    out.line("NORMAL BILL");
    out.line("");
    // Puts right58 at column 58 after the left text; the left texts used are all shorter than 57,
    // so the column holds.
    auto head = [&](const char* left, const QByteArray& right58) {
        QByteArray l = left;
        out.line(at(l, 58, right58));
    };
    // Bill numbers run on across clients, the first bill being B/100001.
    int bill = 100000;
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        ++g.pages;
        head("ABC SECURITIES LTD", "Bill No.  : B/" + QByteArray::number(++bill));
        out.line("");
        head("MEMBER BSE", "Sett No.  : 2004001");
        out.line("");
        head("", "From      : 01/04/2004");
        out.line("");
        head("", "To        : 07/04/2004");
        out.line("Name : " + code + " CLIENT " + code);
        head("", "Bill Date : 08/04/2004");
        // Between 8 and 27 scrips per bill, names cut to their first 12 characters, each with 1 to
        // 6 trade rows.
        const int scrips = 8 + int(gen.bounded(20u));
        for (int s = 0; s < scrips; ++s) {
            const QByteArray name = QByteArray(scrip(gen)).left(12);
            const int trades = 1 + int(gen.bounded(6u));
            for (int t = 0; t < trades; ++t) {
                // The trade number fills 11 columns and the time and date take 15 more. Quantity
                // goes from column 28, name at 35 and amount at 47, then a fixed 7-wide rate and
                // an amount cut to 8. The side letter sits at column 75: odd trades S, even ones
                // B.
                QByteArray l = right(QByteArray::number(100000 + gen.bounded(900000u)), 11) + "10:15  01/04/04";
                at(l, 28, right(QByteArray::number(1 + gen.bounded(1000u)), 6));
                at(l, 35, QByteArray(name).leftJustified(12, ' ', true));
                at(l, 47, right(amount(gen), 12));
                l += right("0.25", 7) + right(amount(gen).left(8), 8);
                out.line(at(l, 75, t % 2 ? "S" : "B"));
            }
            QByteArray net;
            // The net delivery marker at column 35 with its amount; the next line is the bold row
            // of quantity, name and amount.
            out.line(at(net, 35, "* NET DEL. * ") + right(amount(gen), 11));
            QByteArray boldRow = right(QByteArray::number(gen.bounded(1000u)), 11);
            out.line(at(boldRow, 35, QByteArray(name).leftJustified(12, ' ', true)) + " " + right(amount(gen), 11));
        }
        QByteArray total = right(amount(gen), 11);
        out.line(at(total, 35, "** TOTAL **  ") + right(amount(gen), 11));
        out.line("");
        out.line("");
        out.line("         Balance Amount Due to us : " + amount(gen));
    }
    out.flush();
    return g;
}

// The F&O bill (FB) as its HTML converter reads it: per client one bill, its "BILL NO.:" and
// date lines, the "To," block of five lines, contract rows, a summary row per contract, the
// "*** GRAND TOTAL ***" line and the balance line.
inline GeneratedFile writeFoBillHtmFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 52) {
    using namespace detail;
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    out.line("F&O BILL");
    out.line("");
    // Takes the left text by value so that at can extend the copy; the right-hand text goes at the
    // given column.
    auto side = [&](QByteArray left, int col, const QByteArray& right99) { out.line(at(left, col, right99)); };
    int bill = 100000;
    static const char* const contracts[] = {"NIFTY29APR04FUT", "BANKNIFTY29APR04FUT", "RELIANCE29APR04FUT",
                                            "NIFTY29APR041800CE", "INFOSYS29APR04FUT"};
    while (out.size() < targetBytes) {
        const QByteArray code = clientCode(++g.clients);
        ++g.pages;
        side("ABC SECURITIES LTD", 99, "BILL NO.: FB/" + QByteArray::number(++bill));
        side("", 99, "DATE    : 08/04/2004");
        out.line("");
        out.line("");
        QByteArray to = "To, " + code;
        side(at(to, 17, "CLIENT " + code), 99, "SETT NO.: 2004001");
        side("                12 MG ROAD", 99, "PERIOD  : 01/04/2004 - 07/04/2004");
        out.line("                FORT");
        out.line("                MUMBAI 400001");
        side("                INDIA", 99, "PAN     : ABCDE1234F");
        out.line("");
        out.line("");
        out.line("");
        out.line("Contract                                      Particulars");
        // Between 4 and 15 contract groups, each with 1 to 8 trade rows and a summary row.
        const int groups = 4 + int(gen.bounded(12u));
        for (int c = 0; c < groups; ++c) {
            const QByteArray contract = contracts[gen.bounded(5u)];
            const int trades = 1 + int(gen.bounded(8u));
            // The 1-based trade number fills 11 columns. The amount is at 13, the time at 28 and
            // the rate cut to 8 at 37. The contract name, cut to 18, is at 47, and the quantity, a
            // multiple of 50 from 50 to 500, is at 66. The side letter is at 74 and fixed texts at
            // 90, 116 and 125.
            for (int t = 0; t < trades; ++t) {
                QByteArray l = right(QByteArray::number(1 + t), 11);
                at(l, 13, right(amount(gen), 14));
                at(l, 28, "10:15");
                at(l, 37, right(amount(gen).left(8), 8));
                at(l, 47, QByteArray(contract).leftJustified(18, ' ', true));
                at(l, 66, right(QByteArray::number(50 * (1 + gen.bounded(10u))), 7));
                at(l, 74, t % 2 ? "S" : "B");
                at(l, 90, "NOCELL");
                at(l, 101, right(amount(gen), 14));
                at(l, 116, right("12.34", 8));
                out.line(at(l, 125, right("0.00", 8)));
            }
            QByteArray summary;
            at(summary, 13, right(amount(gen), 14));
            at(summary, 47, "* Summary *");
            out.line(at(summary, 101, right(amount(gen), 14)));
        }
        QByteArray total;
        at(total, 13, right(amount(gen), 14));
        at(total, 51, "*** GRAND TOTAL ***");
        out.line(at(total, 101, right(amount(gen), 14)));
        out.line("");
        out.line("                                       BALANCE AMOUNT DUE FROM YOU : " + amount(gen));
    }
    out.flush();
    return g;
}

}  // namespace bench
