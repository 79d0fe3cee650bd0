#include "frame/run_state.h"
#include "split/nse_contract.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QTest>

class TstNseContract : public SplitterSuite {
    Q_OBJECT
public:
    TstNseContract() : SplitterSuite(QStringLiteral("nse_contract"), MnuSplitfilesNSE) {}

private slots:
    // A full-width row keeps its bytes between the bars, which replace columns 1, 15, 23, 32,
    // 41, 75, 87, 103, 112, 146, 158 and 174 and close it at 187; a short row still gets all
    // thirteen bars.
    void tableRow_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("full width") << 186;
        QTest::newRow("wider than the table") << 200;
        QTest::newRow("cut inside the fifth column") << 50;
        QTest::newRow("empty") << 0;
    }
    void tableRow() {
        QFETCH(int, width);
        QByteArray line;
        for (int i = 0; i < width; ++i)
            line += char('a' + i % 26);
        const QByteArray row = split::nseTableRow(line);
        const QList<int> bars{1, 15, 23, 32, 41, 75, 87, 103, 112, 146, 158, 174, 187};
        if (width >= 186) {
            QCOMPARE(row.size(), 187);
            for (int col = 1; col <= 187; ++col)
                QCOMPARE(row[col - 1], bars.contains(col) ? char(179) : line[col - 1]);
        } else {
            QCOMPARE(row.count(char(179)), 13);
            QByteArray bare = row;
            bare.replace(char(179), QByteArray());
            QByteArray kept = line;
            for (int col : bars)
                if (col <= kept.size())
                    kept[col - 1] = '\0';
            kept.replace('\0', QByteArray());
            QCOMPARE(bare, kept);
        }
    }
};

QTEST_MAIN(TstNseContract)
#include "tst_nse_contract.moc"
