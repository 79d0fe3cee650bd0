/*
 * Tests the KPX intimation splitter in three ways: the old layout's golden cases through
 * SplitDmatKpx; the SplitterSuite base, set up with kpx_intimation, MnuSplitfilesDmatKpxNew and
 * split_special; and direct checks of the split_special::kpx line cutters and the ruling-row test.
 * The cut checks build lines in which each column can be recognised, so a wrong offset shows up as
 * a wrong character. Each _data slot fills the rows that its paired slot fetches and compares.
 */
#include "frame/run_state.h"
#include "split_special/kpx_intimation.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QTest>

using namespace split_special::kpx;

namespace {

// 135 distinct-looking columns: column n holds the last digit of n, every tenth a letter.
QByteArray columns(qsizetype n = 135) {
    // Column c holds the digit c % 10, except every tenth column, which holds 'A' + (c/10) % 26.
    // For n = 12 this gives "123456789B12", and over 135 columns the letters run from B at column
    // 10 to N at column 130.
    QByteArray l;
    for (qsizetype c = 1; c <= n; ++c)
        l += c % 10 == 0 ? char('A' + (c / 10) % 26) : char('0' + c % 10);
    return l;
}

// Only the letters at every tenth column change case, so those columns are what tell the two lines
// apart.
QByteArray lower(QByteArray l) { return l.toLower(); }

}  // namespace

class TstKpxIntimation : public SplitterSuite {
    Q_OBJECT
public:
    TstKpxIntimation()
        : SplitterSuite(QStringLiteral("kpx_intimation"), MnuSplitfilesDmatKpxNew, QStringLiteral("split_special")) {}

private slots:
    void goldenOld_data() {
        golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("kpx_intimation_old"));
    }
    void goldenOld() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, SplitDmatKpx);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Each cut on lines of 135 columns (the second line in small letters, so that every
    // character shows which line it came from), and on short lines.
    void cuts_data() {
        QTest::addColumn<QByteArray>("got");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray p = columns();
        const QByteArray s = lower(columns());
        // Takes 1-based, inclusive columns, so c(p, 1, 11) is mid(0, 11), the first eleven bytes.
        auto c = [](const QByteArray& l, int from, int to) { return l.mid(from - 1, to - from + 1); };
        // Columns 105–112 of the first line come before columns 112–121 of the second, so column
        // 112 is taken from both lines. The pieces are 11 + 92 + 8 + 10 + 14 blanks, and the bar
        // falls at column 136.
        QTest::newRow("client line") << clientLine(p, s)
                                     << c(p, 1, 11) + c(s, 12, 103) + c(p, 105, 112) + c(s, 112, 121) +
                                            QByteArray(14, ' ') + "|";
        // The second line "  Client : A1" supplies only "A1", and it is too short to supply
        // anything at columns 112–121.
        QTest::newRow("client line, short second line")
            << clientLine(p, "  Client : A1") << c(p, 1, 11) + "A1" + c(p, 105, 112) + QByteArray(14, ' ') + "|";
        // Columns 1–11 of the first line, then the trimmed piece padded to 124, then the bar: 11 +
        // 124 + 1 = 136 bytes.
        QTest::newRow("opening pair: the piece trimmed and padded to 124")
            << openingLine(p, "  Address :     12 DALAL ST   ")
            << c(p, 1, 11) + QByteArray("12 DALAL ST").leftJustified(124, ' ') + "|";
        QTest::newRow("total instructions") << totalInstructionsLine(p, s)
                                            << c(p, 1, 25) + c(s, 26, 29) + QByteArray(106, ' ') + "|";
        // 25 + 45 + 97 = 167 bytes come before the bar, which puts the bar at column 168.
        QTest::newRow("clearing: its bar at column 168")
            << clearingLine(p, s) << c(p, 1, 25) + c(s, 26, 70) + QByteArray(97, ' ') + "|";
        QTest::newRow("market") << marketLine(p, s)
                                << c(p, 1, 17) + c(s, 18, 55) + c(p, 55, 71) + c(s, 72, 97) +
                                       c(p, 98, 114) + c(s, 115, 124) + QByteArray(10, ' ') + "|";
        // 69 + 66 + 2 = 137 bytes come before the bar, which puts the bar at column 138.
        QTest::newRow("acknowledgement: its bar at column 138")
            << acknowledgementLine(p, s) << c(p, 1, 69) + c(s, 70, 135) + "  |";
        QTest::newRow("acknowledgement, short lines") << acknowledgementLine("  Sig", "x") << QByteArray("  Sig  |");
        // An instruction row keeps every character in its column and puts bars between.
        QByteArray row = p;
        // The bars overwrite the characters at these columns, and the final bar is appended at
        // column 136.
        for (int col : {1, 15, 29, 42, 52, 62, 76, 90, 123})
            row[col - 1] = '|';
        QTest::newRow("instruction row") << instructionRow(p) << row + "|";
        // A 95-column line keeps its bars up to column 90. Columns 91–95 are padded to 32 bytes,
        // ending at column 122; the bar goes at 123, then 12 blanks, then the closing bar at 136.
        QTest::newRow("instruction row, short: the last two fields padded")
            << instructionRow(c(p, 1, 95))
            << row.left(90) + c(p, 91, 95).leftJustified(32, ' ') + "|" + QByteArray(12, ' ') + "|";
    }
    void cuts() {
        QFETCH(QByteArray, got);
        QFETCH(QByteArray, expected);
        QCOMPARE(got, expected);
    }

    void rulingRows_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("ruling");
        // Has '+' at columns 1, 15 and 29 and is 41 bytes long. Cutting it at 28 loses the third
        // '+', and replacing index 14 removes the second.
        const QByteArray r = "+" + QByteArray(13, '-') + "+" + QByteArray(13, '-') + "+" + QByteArray(12, '-');
        QTest::newRow("ruling") << r << true;
        QTest::newRow("ends at column 29") << r.left(29) << true;
        QTest::newRow("ends at column 28") << r.left(28) << false;
        QTest::newRow("no plus at 15") << QByteArray(r).replace(14, 1, "-") << false;
        QTest::newRow("data row") << QByteArray(" INE002A01018  RELIANCE") << false;
    }
    void rulingRows() {
        QFETCH(QByteArray, line);
        QFETCH(bool, ruling);
        QCOMPARE(isRulingRow(line), ruling);
    }
};

QTEST_MAIN(TstKpxIntimation)
#include "tst_kpx_intimation.moc"
