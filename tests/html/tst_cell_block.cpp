// The amount cells written in place against the pattern formatter they stand in for.
#include "frame/amount.h"
#include "html/cell_block.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using amount::Fixed;

class TstCellBlock : public QObject {
    Q_OBJECT
private slots:
    void groupedEqualsPattern_data() {
        QTest::addColumn<int>("places");
        QTest::addColumn<QByteArray>("pattern");
        QTest::newRow("two places") << 2 << QByteArray("##,##,##0.00");
        QTest::newRow("four places") << 4 << QByteArray("##,##,##0.0000");
    }
    void groupedEqualsPattern() {
        QFETCH(int, places);
        QFETCH(QByteArray, pattern);
        QList<qint64> units = {0,       1,         -1,         49,         50,          -50,        51,
                               -49,     99,        149,        150,        -150,        9950,       -9950,
                               9999,    -9999,     10000,      -10000,     9994999,     9995000,    -9995000,
                               9999999, 10000000, 123456789,  1234567890, -1234567890, 99999950,   -99999949,
                               std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::min() + 1};
        // Every count of whole digits, at the rounding edges of each.
        for (qint64 p = 10000; p <= std::numeric_limits<qint64>::max() / 10; p *= 10)
            for (qint64 d : {-50, -1, 0, 49, 50})
                units << p + d << -(p + d) << p * 9 + 9999 + d;
        QRandomGenerator gen(19);
        for (int i = 0; i < 20000; ++i) {
            const qint64 magnitude = qint64(gen.bounded(19));
            qint64 range = 1;
            for (qint64 j = 0; j < magnitude; ++j)
                range *= 10;
            const qint64 u = qint64(gen.generate64() % quint64(range));
            units << (gen.bounded(2) ? u : -u);
        }
        for (qint64 u : units) {
            QByteArray out("x");
            html::appendGrouped(out, Fixed{u}, places);
            QCOMPARE(out, "x" + amount::formatPattern(Fixed{u}, pattern));
        }
    }
};

QTEST_MAIN(TstCellBlock)
#include "tst_cell_block.moc"
