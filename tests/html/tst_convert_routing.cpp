// Every registered converter grammar, a few hundred generated print files each, whole and cut
// short, with the usual e-mail flags and with every flag flipped: no page shows another
// client's text or figures, no flagged client's text is missing from his pages, and the run
// ends in success or 62 alike for both masters. The long run is bench_convert_routing.
#include "support/convert_routing.h"

#include <QTest>

namespace {

constexpr int kInputs = 150;
constexpr int kCutsPerInput = 2;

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
        QVERIFY2(t.succeeded > t.runs / 3, qPrintable(report));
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
