/*
 * Two generators build their report files through PrintWriter, drawing trades from randomTrade and
 * formatting amounts with grouped. Both loops test the file size only before each client, so a
 * file ends at the first client end at or beyond targetBytes. Clients 1, 4, 7… open a page and
 * clients 3, 6, 9… close it with a form-feed line. Each row is assembled field by field: at and
 * endingAt pad the line and overwrite it from a column, so fields are placed left to right and a
 * later field covers whatever an earlier one left past its column.
 */
#pragma once
// Writes a confirmation (44) or sauda summary (45) print file in the layout its HTML converter
// reads: printed pages of three clients under a "DATE :" line and its report-number line, each
// client with his rows and his client total.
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
        // Only the first client of each trio gets the page head. The other two get just the code
        // block, which the opening client's block repeats as its last line.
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
            // The transaction number fills columns 1–6. The scrip is cut to 12 characters so it
            // ends at column 19, before the date at column 22.
            QByteArray l = QByteArray::number(500000 + r % 1000);
            l = at(l, 8, QByteArray(kScrips[r % 10]).left(12));
            l = at(l, 22, "02/01");
            // Drops the last three characters, the pattern's ".00", so a quantity of 1234 prints
            // as "1,234".
            l = at(l, 28, grouped(t.qty).chopped(3).rightJustified(6, ' '));
            l = at(l, 35, grouped(t.rate).rightJustified(8, ' '));
            l = at(l, 44, QByteArray("1.25").rightJustified(7, ' '));
            l = at(l, 52, grouped(t.rate + 1.25).rightJustified(8, ' '));
            l = at(l, 61, grouped(t.amount / 10).rightJustified(11, ' '));
            l = at(l, 73, grouped(t.qty * 1.25).rightJustified(8, ' '));
            w.line(l);
        }
        w.line("** CLIENT TOTAL **");
        // The last page ends without a form feed when the loop stops on a client count that is not
        // a multiple of 3.
        if (w.g.clients % 3 == 0)
            w.line("\f");
    }
    return w.done();
}

// The text right-aligned so that it ends at column last.
inline QByteArray endingAt(const QByteArray& l, int last, const QByteArray& text) {
    // The start column is last − size + 1. For example, "12,345.00" (9 characters) ending at 63
    // starts at column 55.
    return at(l, last - int(text.size()) + 1, text);
}

// Report 45: per client the script heading block, his scrips (one in four with a date), his
// client total and his net and market turnover, the two turnover forms in turn.
inline GeneratedFile writeHtmSaudaSummaryFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 4545) {
    PrintWriter w(nativePath);
    QRandomGenerator gen(seed);
    w.line("SAUDA SUMMARY");
    w.line("");
    while (w.size() < targetBytes) {
        ++w.g.clients;
        const QByteArray code = clientCode(w.g.clients);
        // Pages are grouped in threes as in report 44, but this page head has two lines. The
        // script heading block is printed for every client.
        if (w.g.clients % 3 == 1) {
            ++w.g.pages;
            w.line(at(at("DATE : 02/01/2004", 31, "ACME SHARE BROKERS & CO LTD"), 70, "SAUDA SUMMARY"));
            w.line(at(at("SAUDA SUMMARY", 28, "SETT 2004001"), 65, "REPORT NO.:45"));
        }
        w.line("CODE  SCRIPT NAME");
        w.line(QByteArray(132, '-'));
        w.line("");
        w.line(QByteArray(132, '-'));
        w.line(at(code, 7, "CLIENT " + code));
        const int rows = 80 + int(gen.bounded(130u));
        for (int r = 0; r < rows; ++r) {
            const Trade buy = randomTrade(gen);
            const Trade sell = randomTrade(gen);
            // The net quantity is negative when more is sold than bought, and prints with its
            // minus sign.
            const int net = buy.qty - sell.qty;
            QByteArray l = at({}, 7, QByteArray::number(500000 + r % 1000));
            l = at(l, 14, QByteArray(kScrips[r % 10]).left(12));
            // Rows 3, 7, 11… carry a date at column 27. This shifts the first eight numbers right
            // by two to six columns, while the last two still end at 119 and 132.
            if (r % 4 == 3) {
                l = at(l, 27, "02/01/04");
                l = endingAt(l, 42, QByteArray::number(buy.qty));
                l = endingAt(l, 51, grouped(buy.rate));
                l = endingAt(l, 63, grouped(buy.amount));
                l = endingAt(l, 70, QByteArray::number(sell.qty));
                l = endingAt(l, 79, grouped(sell.rate));
                l = endingAt(l, 91, grouped(sell.amount));
                l = endingAt(l, 98, QByteArray::number(net));
                l = endingAt(l, 110, grouped(buy.amount - sell.amount));
                l = endingAt(l, 119, grouped(buy.rate));
                l = endingAt(l, 132, grouped(buy.amount - sell.amount));
            } else {
                l = endingAt(l, 36, QByteArray::number(buy.qty));
                l = endingAt(l, 47, grouped(buy.rate));
                l = endingAt(l, 59, grouped(buy.amount));
                l = endingAt(l, 66, QByteArray::number(sell.qty));
                l = endingAt(l, 77, grouped(sell.rate));
                l = endingAt(l, 89, grouped(sell.amount));
                l = endingAt(l, 96, QByteArray::number(net));
                l = endingAt(l, 108, grouped(buy.amount - sell.amount));
                l = endingAt(l, 119, grouped(buy.rate));
                l = endingAt(l, 132, grouped(buy.amount - sell.amount));
            }
            w.line(l);
        }
        QByteArray total = "* CLIENT TOTAL *";
        // The four totals are random, not sums of the rows. They end at the dated rows'
        // buy-amount, sell-amount and difference columns, and at 131.
        for (int last : {63, 91, 110, 131})
            total = endingAt(total, last, grouped(gen.bounded(10000000.0)));
        w.line(total);
        // Odd clients get the one-line net turnover and a BSE line. Even clients get the two "(ALL
        // EXCHANGES)" headings, each followed by its amount at column 20.
        if (w.g.clients % 2) {
            w.line(endingAt("* NET TURNOVER *", 34, grouped(gen.bounded(10000000.0))));
            w.line(endingAt("  BSE <EQ>", 34, grouped(gen.bounded(10000000.0))));
        } else {
            w.line("* NET TURNOVER *   (ALL EXCHANGES)");
            w.line(at({}, 20, grouped(gen.bounded(10000000.0))));
            w.line("* MKT TURNOVER *   (ALL EXCHANGES)");
            w.line(at({}, 20, grouped(gen.bounded(10000000.0))));
        }
        if (w.g.clients % 3 == 0)
            w.line("\f");
    }
    // Flushes the buffer and closes the file. The returned byte count includes the overshoot of
    // the last client.
    return w.done();
}

}  // namespace bench::nse
