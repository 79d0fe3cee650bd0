#include "frame/module1.h"
#include "frame/run_state.h"
#include "platform/errors.h"

#include <QTest>

class TstModule1 : public QObject {
    Q_OBJECT
private slots:
    void roundAmount_data();
    void roundAmount();
    void roundAmountHalfDown_data();
    void roundAmountHalfDown();
    void halfDownRefusesTextNotEndingInNumber_data();
    void halfDownRefusesTextNotEndingInNumber();
    void countChar_data();
    void countChar();
};

void TstModule1::roundAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("half to even, down") << "0.1250" << 0.12;
    QTest::newRow("stored above half") << "0.1350" << 0.14;
    QTest::newRow("half to even, up") << "0.3750" << 0.38;
    QTest::newRow("product is exactly half") << "12.3450" << 12.34;
    QTest::newRow("plain rounding") << "12.3456" << 12.35;
    QTest::newRow("negative half") << "-0.1250" << -0.12;
    QTest::newRow("negative above half") << "-0.1350" << -0.14;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("trailing letters") << "12.34Cr" << 12.34;
    QTest::newRow("digit-group comma stops") << "1,234.5000" << 1.0;
    QTest::newRow("leading blanks") << "   45.6789" << 45.68;
}

void TstModule1::roundAmount() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The result must be the very double the two-decimal text gives, not merely close to it.
    QCOMPARE(RoundAmount(text), expected);
    QCOMPARE(RoundAmount(QByteArrayView(text.toLatin1())), expected);
}

void TstModule1::roundAmountHalfDown_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("exact half at even") << "0.1250" << 0.12;
    QTest::newRow("exact half at odd") << "0.1350" << 0.13;
    QTest::newRow("product rounds to half") << "12.3450" << 12.34;
    QTest::newRow("half of a hundredth") << "0.0050" << 0.0;
    QTest::newRow("not a half") << "12.3456" << 12.35;
    QTest::newRow("ends in 50, two decimals") << "12.50" << 12.5;
    QTest::newRow("whole number ending in 50") << "150" << 150.0;
    QTest::newRow("just above half") << "0.1251" << 0.13;
    QTest::newRow("negative half goes lower") << "-0.1250" << -0.13;
}

void TstModule1::roundAmountHalfDown() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(RoundAmountHalfDown(text), expected);
    QCOMPARE(RoundAmountHalfDown(QByteArrayView(text.toLatin1())), expected);
}

void TstModule1::halfDownRefusesTextNotEndingInNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("one blank") << " ";
    QTest::newRow("letters") << "12.34Cr";
    QTest::newRow("blank and letter") << "12 D";
}

void TstModule1::halfDownRefusesTextNotEndingInNumber() {
    QFETCH(QString, text);
    try {
        RoundAmountHalfDown(text);
        QFAIL("no error raised");
    } catch (const AppError& e) {
        QCOMPARE(e.number, err::TypeMismatch);
    }
}

void TstModule1::countChar_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ch");
    QTest::addColumn<double>("count");
    QTest::addColumn<int>("loopIndex");
    QTest::newRow("one underscore") << "BC_123.PRN" << "_" << 1.0 << 11;
    QTest::newRow("two underscores") << "BC_123_01012004.HTM" << "_" << 2.0 << 20;
    QTest::newRow("none") << "BC123.PRN" << "_" << 0.0 << 10;
    QTest::newRow("empty text") << "" << "_" << 0.0 << 1;
    QTest::newRow("trailing blanks") << "A_B   " << "_" << 1.0 << 4;
    // Only the trimmed length is examined, from the first position of the untrimmed text.
    QTest::newRow("leading blanks") << "  A_B" << "_" << 0.0 << 4;
    QTest::newRow("case counts") << "abcA" << "a" << 1.0 << 5;
    QTest::newRow("longer character text") << "A__B" << "__" << 0.0 << 5;
}

void TstModule1::countChar() {
    QFETCH(QString, text);
    QFETCH(QString, ch);
    QFETCH(double, count);
    QFETCH(int, loopIndex);
    RunState rs;
    rs.LoopIndex = 99;
    QCOMPARE(CountChar(rs, text, ch), count);
    QCOMPARE(rs.LoopIndex, loopIndex);
    rs.LoopIndex = 99;
    QCOMPARE(CountChar(rs, QByteArrayView(text.toLatin1()), QByteArrayView(ch.toLatin1())), count);
    QCOMPARE(rs.LoopIndex, loopIndex);
}

QTEST_GUILESS_MAIN(TstModule1)
#include "tst_module1.moc"
