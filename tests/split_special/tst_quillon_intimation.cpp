/*
 * Tests the Quillon intimation splitter through its golden cases under MnuSplitfilesDmat, and
 * through bracketCode. bracketCode takes a fresh RunState and a line, and says whether the line
 * counts and which code it yields.
 */
#include "frame/run_state.h"
#include "split_special/quillon_intimation.h"
#include "support/golden.h"

#include <QTest>

class TstQuillonIntimation : public QObject {
    Q_OBJECT
private slots:
    void golden_data() {
        golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("quillon_intimation"));
    }
    void golden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, MnuSplitfilesDmat);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // The rows trace where the code comes from. "[A00001] " gives "A00001", but a line ending at
    // "]" keeps the opening bracket, giving "[A00001", and "[K17]   " gives "[K17". Eight leading
    // blanks, a second bracket or no bracket at all keep the line from counting.
    void bracketCodes_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("one blank after the bracket") << QByteArray("Name: ALPHA   [A00001] ") << true << QByteArray("A00001");
        QTest::newRow("ends at the bracket: the opening bracket stays")
            << QByteArray("Name: ALPHA   [A00001]") << true << QByteArray("[A00001");
        QTest::newRow("seven leading blanks") << QByteArray("       Name: ALPHA   [A00001]") << true << QByteArray("[A00001");
        QTest::newRow("eight leading blanks: beyond the trimmed length")
            << QByteArray("        Name: ALPHA   [A00001]") << false << QByteArray();
        QTest::newRow("two brackets") << QByteArray("[x] [A00001] ") << false << QByteArray();
        QTest::newRow("no bracket") << QByteArray("Name: ALPHA   A00001 ") << false << QByteArray();
        QTest::newRow("short code: the last 8 take in its bracket") << QByteArray("Id : [K17]   ") << true << QByteArray("[K17");
        QTest::newRow("line shorter than 8") << QByteArray("[K1]") << true << QByteArray("[K1");
    }
    void bracketCodes() {
        QFETCH(QByteArray, line);
        QFETCH(bool, counted);
        QFETCH(QByteArray, code);
        RunState rs;
        QByteArray got;
        // The code is compared only when the line counts, because otherwise got is not checked.
        QCOMPARE(split_special::bracketCode(rs, line, got), counted);
        if (counted)
            QCOMPARE(got, code);
    }
};

QTEST_MAIN(TstQuillonIntimation)
#include "tst_quillon_intimation.moc"
