// Every registered converter grammar, a few hundred generated print files each, whole and cut
// short, with the usual e-mail flags and with every flag flipped: no page shows another
// client's text or figures, no flagged client's text is missing from his pages, each run ends
// as the grammar classes its cut (success or 62) alike for both masters, the decorations of
// a page move nothing, and a write failure in a run cut short is what it reports. The long
// run is bench_convert_routing.
#include "support/convert_routing.h"

#include <QTest>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kInputs = 150;
constexpr int kCutsPerInput = 2;

// A print file line: texts at their columns (from 1).
QByteArray at(std::initializer_list<std::pair<int, QByteArrayView>> parts) {
    QByteArray l;
    for (const auto& [col, text] : parts) {
        if (l.size() < col - 1 + text.size())
            l = l.leftJustified(col - 1 + text.size(), ' ');
        l.replace(col - 1, text.size(), text.toByteArray());
    }
    return l + "\r\n";
}

QByteArray lines(std::initializer_list<QByteArray> ls) {
    QByteArray out;
    for (const QByteArray& l : ls)
        out += l;
    return out;
}

}  // namespace

class TstConvertRouting : public QObject {
    Q_OBJECT
private slots:
    void grammars_data() {
        QTest::addColumn<QString>("name");
        for (const convroute::Grammar& g : convroute::grammars())
            QTest::newRow(qPrintable(g.name)) << g.name;
    }
    void grammars() {
        QFETCH(QString, name);
        convroute::Runner runner(*convroute::grammar(name));
        const convroute::Tally t = runner.checkSeeds(1, kInputs, kCutsPerInput);
        QString report = t.summary();
        for (const convroute::Finding& f : t.findings)
            report += QStringLiteral("\nseed %1, %2").arg(f.seed).arg(f.problem);
        qInfo("%s: %s", qPrintable(name), qPrintable(t.summary()));
        QVERIFY2(t.clean(), qPrintable(report));
        // The generator gives the converter something to do: many runs convert (most cut
        // files end inside something read as a whole).
        QVERIFY2(t.succeeded > (t.succeeded + t.cutShort) / 3, qPrintable(report));
    }

    // The smallest files of each shape the generated ones found wrong, whole and cut at none
    // of their lines, checked by the same rules.
    void shapes_data() {
        QTest::addColumn<QString>("grammar");
        QTest::addColumn<QByteArray>("input");
        const QByteArray none = at({{1, ""}});
        // The normal bill's client line read ahead inside the settlement block: the rows after
        // it are the new client's, not the client's before.
        QTest::newRow("bill: client line inside the look-ahead")
                << QStringLiteral("bill")
                << lines({at({{1, "NORMAL BILL"}}), none, at({{1, "Name : C31"}, {15, "~C31~1"}}),
                          at({{58, "Bill Date : 08/04/2005"}}),
                          at({{1, "      10.00"}, {35, "~C31~2"}, {47, "       10.00"}}),
                          at({{58, "Sett No.  : 2005001"}}), at({{1, "Name : K17"}, {15, "~K17~3"}}),
                          at({{58, "Bill Date : 08/04/2005"}}), none, at({{58, "To        : 05/04/2005"}}),
                          at({{1, "       0.01"}, {35, "~K17~4"}, {47, "        0.01"}})});
        // The file ends right after a client line: what was read of him is his.
        QTest::newRow("bill: ends after the client line")
                << QStringLiteral("bill")
                << lines({at({{1, "NORMAL BILL"}}), none, at({{1, "Name : K17"}, {15, "~K17~1"}})});
        QTest::newRow("FObill: ends inside the client block")
                << QStringLiteral("FObill")
                << lines({at({{1, "F&O BILL"}}), none, at({{99, "BILL NO.: FB/000045"}}),
                          at({{99, "DATE    : 08/04/2005"}}), none, none,
                          at({{1, "To,"}, {5, "K17"}, {17, "~K17~1"}, {99, "SETT NO.: 2005001"}})});
        // Two flagged clients' bills, then an unflagged client's head that the file ends inside:
        // a failure of a page write still under way (a page refused, the disk full) is what
        // the run reports, not the 62.
        {
            // Amounts in the client's own decimal place (K17 0.0x, B22 0.x0).
            auto bill = [&](const char* code, const char* name, bool whole, QByteArrayView a, QByteArrayView b) {
                QList<QByteArray> ls{at({{99, "BILL NO.: FB/000045"}}), at({{99, "DATE    : 08/04/2005"}}), none, none,
                                     at({{1, "To,"}, {5, code}, {17, name}, {99, "SETT NO.: 2005001"}})};
                for (int a = 0; a < 4; ++a)
                    ls << at({{17, name}});
                ls << none << none << at({{1, "Contract"}});
                if (whole)
                    ls << at({{11, "1"}, {47, "["}, {48, name}, {111, a}})
                       << at({{23, b}, {51, "*** GRAND TOTAL ***"}, {111, a}}) << none
                       << at({{40, "BALANCE AMOUNT DUE FROM YOU :"}, {70, b}, {75, name}});
                QByteArray out;
                for (const QByteArray& l : ls)
                    out += l;
                return out;
            };
            const QByteArray input = lines({at({{1, "F&O BILL"}}), none}) + bill("B22", "~B22~1", true, "0.10", "0.30") +
                                     bill("K17", "~K17~2", true, "0.01", "0.03") +
                                     bill("A05", "~A05~3", false, "1.00", "3.00");
            QTest::newRow("FObill: pages written, file ends in an unflagged head") << QStringLiteral("FObill")
                                                                                  << input.chopped(2);
        }
        QTest::newRow("CONT: client line read with the settlement line")
                << QStringLiteral("CONT_NSE")
                << lines({at({{1, "63 REPORT"}}), at({{1, "Code : C31"}, {16, "~C31~1"}, {59, "Date : 01/04/2003"}}),
                          none, at({{1, "~C31~2"}, {59, "Perd : 01/04/2003"}}), none, none, none,
                          at({{1, "~C31~3"}, {14, "000001 000011 10:30      1"}, {53, "10.00"}, {76, "10.00"}}),
                          at({{55, "SETT NO. : 2003045"}}),
                          at({{1, "Code : K17"}, {16, "~K17~4"}, {59, "Date : 01/04/2003"}}), none,
                          at({{1, "~K17~5"}, {59, "Perd : 01/04/2003"}}), none, none, none,
                          at({{1, "~K17~6"}, {14, "000001 000011 10:30      1"}, {54, "0.01"}, {77, "0.01"}})});
        QTest::newRow("CONT: ends after the first address line")
                << QStringLiteral("CONT_NSE")
                << lines({at({{1, "63 REPORT"}}), at({{1, "Code : K17"}, {16, "~K17~1"}, {59, "Date : 01/04/2003"}}),
                          at({{1, "~K17~2"}})});
        // The next note's PAN line right after a total: examined as any other line, so the PAN
        // is on the next client's page head.
        for (const char* fo : {"FOCONT_NSE", "FOEQFORMATCONT"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1: PAN line after an unflagged total").arg(QLatin1String(fo))))
                    << QString::fromLatin1(fo)
                    << lines({at({{1, "54 REPORT"}}), at({{98, "Date :  01/04/2003"}}),
                              at({{5, "D44"}, {94, "Sett. No.:2003045"}}), at({{91, "Sett. Period:01/04/2003"}}), none,
                              at({{61, "*** TOTAL ***"}}), at({{91, "Client PANNo:"}, {104, "~K17~1"}}),
                              at({{98, "Date :  01/04/2003"}}), at({{5, "K17"}, {16, "~K17~2"}, {94, "Sett. No.:2003045"}}),
                              at({{91, "Sett. Period:01/04/2003"}}), none});
            // The same after a note of nothing but its head: the line after "Sett. Period:".
            QTest::newRow(qPrintable(QStringLiteral("%1: PAN line after Sett. Period").arg(QLatin1String(fo))))
                    << QString::fromLatin1(fo)
                    << lines({at({{1, "54 REPORT"}}), at({{98, "Date :  01/04/2003"}}),
                              at({{5, "D44"}, {94, "Sett. No.:2003045"}}), at({{91, "Sett. Period:01/04/2003"}}),
                              at({{91, "Client PANNo:"}, {104, "~K17~1"}}),
                              at({{98, "Date :  01/04/2003"}}), at({{5, "K17"}, {16, "~K17~2"}, {94, "Sett. No.:2003045"}}),
                              at({{91, "Sett. Period:01/04/2003"}}), none});
            // A form feed that ends the page's last trade: the next page's letterhead, with two
            // colons, is no trade (its dropped marker stands in the contract's columns).
            QByteArray trade = at({{1, "000001 10:00:01 000011 10:00:05"}, {47, "~K17~2"}, {73, "B"}, {84, "1"},
                                   {117, "0.01"}});
            trade.insert(trade.size() - 2, '\f');
            QTest::newRow(qPrintable(QStringLiteral("%1: letterhead after a trade ending its page").arg(QLatin1String(fo))))
                    << QString::fromLatin1(fo)
                    << lines({at({{1, "54 REPORT"}}), at({{98, "Date :  01/04/2003"}}),
                              at({{5, "K17"}, {16, "~K17~1"}, {94, "Sett. No.:2003045"}}),
                              at({{91, "Sett. Period:01/04/2003"}}), none, trade,
                              at({{11, "TEL : 2204 1234          FAX : 2204 5678"}, {60, "~K17~3!"}}), none});
        }
        // A turnover line that ends the file: the same outcome with and without the flag, and
        // the turnover on the client's page.
        QTest::newRow("htm45: ends with the turnover line")
                << QStringLiteral("htm45")
                << lines({at({{1, "SAUDA SUMMARY"}}), none, at({{1, "DATE : 01/04/2005"}}),
                          at({{1, "SAUDA SUMMARY"}, {65, "REPORT NO.:45"}}), at({{1, "CODE  SCRIPT NAME"}}),
                          at({{1, "-----"}}), none, at({{1, "-----"}}), at({{1, "B22"}, {7, "~B22~1"}}),
                          at({{7, "500001"}, {14, "~B22~2"}, {34, "100"}, {42, "0.20"}, {56, "0.60"}, {105, "0.50"},
                              {129, "0.80"}}),
                          at({{1, "* NET TURNOVER *"}, {31, "0.10"}, {40, "~B22~3"}})});
        // The other form cut short after its net turnover: 62 alike, and the net turnover read
        // on the client's page.
        QTest::newRow("htm45: ends after the net turnover")
                << QStringLiteral("htm45")
                << lines({at({{1, "SAUDA SUMMARY"}}), none, at({{1, "DATE : 01/04/2005"}}),
                          at({{1, "SAUDA SUMMARY"}, {65, "REPORT NO.:45"}}), at({{1, "CODE  SCRIPT NAME"}}),
                          at({{1, "-----"}}), none, at({{1, "-----"}}), at({{1, "B22"}, {7, "~B22~1"}}),
                          at({{1, "* NET TURNOVER *   (ALL EXCHANGES)"}}), at({{21, "0.10"}, {30, "~B22~2"}})});
    }
    void shapes() {
        QFETCH(QString, grammar);
        QFETCH(QByteArray, input);
        const convroute::Grammar* g = convroute::grammar(grammar);
        QVERIFY(g);
        convroute::Grammar fixed = *g;
        fixed.generate = [input](quint32) { return convroute::Generated{input, {}, {}}; };
        convroute::Runner runner(fixed);
        // A file that ends in 62 gets every write failure: each page and the log refused, the
        // disk full from each write on.
        runner.setWriteFaults(-1);
        const convroute::Tally t = runner.checkSeeds(1, 1, 0, 1);
        QString report = t.summary();
        for (const convroute::Finding& f : t.findings)
            report += u'\n' + f.problem;
        QVERIFY2(t.clean(), qPrintable(report));
    }

    // The checker sees a figure of another client, and tells a figure from other numbers.
    void figures_data() {
        QTest::addColumn<QByteArray>("owner");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("K17") << QByteArray("K17") << 3 << QByteArray("0.03");
        QTest::newRow("B22") << QByteArray("B22") << 9 << QByteArray("0.90");
        QTest::newRow("C31") << QByteArray("C31") << 1 << QByteArray("10.00");
        QTest::newRow("X99") << QByteArray("X99") << 2 << QByteArray("2000.00");
        QTest::newRow("nobody") << routing::NoOwner << 1 << QByteArray("10000.00");
    }
    void figures() {
        QFETCH(QByteArray, owner);
        QFETCH(int, count);
        QFETCH(QByteArray, text);
        QCOMPARE(convroute::figure(owner, count), text);
    }
};

QTEST_GUILESS_MAIN(TstConvertRouting)
#include "tst_convert_routing.moc"
