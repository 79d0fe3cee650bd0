#include "frame/module1.h"
#include "frame/run_state.h"
#include "platform/errors.h"

#include "frame/amount.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

class TstModule1 : public QObject {
    Q_OBJECT
private slots:
    void roundAmount_data();
    void roundAmount();
    void roundAmountHalfDown_data();
    void roundAmountHalfDown();
    void halfDownRefusesTextNotEndingInNumber_data();
    void halfDownRefusesTextNotEndingInNumber();
    void patternAmountsEqualTheTextRoute();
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

namespace {

// What a rounding gave: its ten-thousandths, or the error it raised.
struct Outcome {
    qint64 units = 0;
    int error = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

template <typename F>
Outcome outcomeOf(F f) {
    try {
        return {f().units, 0};
    } catch (const AppError& e) {
        return {0, e.number};
    }
}

// Trade products as the contract notes have them, and the values where the rounding turns:
// exact halves of a hundredth, a hair either side of them, sub-unit and huge values.
std::vector<double> awkwardValues() {
    std::vector<double> values = {0.0, -0.0, 0.00005, -0.00005, 0.000049999999, 0.0000500000001, 0.00015, 0.005,
                                  -0.005, 0.0050, 0.125, 0.135, -0.125, -0.135, 12.345, 1.0e-300,
                                  std::numeric_limits<double>::denorm_min(), 99999999999.9999, 99999999999.99995,
                                  -99999999999.99995, 1e11, -1e11, 123456789012.345, 999999999999999.0, 1e15,
                                  9.2e14, 9.3e14, 1e18, 1e20, -1e20, 1e300, -1e300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    QRandomGenerator gen(1717);
    for (int i = 0; i < 400000; ++i) {
        // Quantity times a net rate of four decimals, as a buy or a sell.
        const double qty = 1 + gen.bounded(100000u);
        const double rate = gen.bounded(100000000u) / 10000.0;
        const double sign = gen.bounded(2u) ? 1.0 : -1.0;
        values.push_back(sign * qty * rate);
        // A rate of two decimals, and the rate that carries the brokerage of a few paise.
        values.push_back(sign * qty * (gen.bounded(1000000u) / 100.0));
        values.push_back(qty * (rate + 0.0125));
    }
    for (int i = 0; i < 200000; ++i) {
        // Halves of a hundredth and their neighbours, at every size up to the limit.
        const qint64 cents = qint64(gen.bounded(quint64(1) << 53) >> gen.bounded(54u));
        const double half = (double(cents) * 100 + 50) / 10000.0;
        values.push_back(half);
        values.push_back(-half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, HUGE_VAL));
        // Any bits at all.
        const quint64 bits = gen.generate64();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    for (int i = 0; i < 50000; ++i) {
        // Exact binary values whose 16th significant digit is a final 5: the 15-digit form is a
        // tie, from 1 to 10^11.
        const int e = int(gen.bounded(11u));
        const int fractionBits = 15 - e;
        const quint64 low = e == 0 ? 1 : quint64(std::pow(10.0, e));
        const double whole = double(low + gen.bounded(quint64(9) * low));
        const double fraction = double(2 * gen.bounded(quint64(1) << (fractionBits - 1)) + 1) / double(quint64(1) << fractionBits);
        values.push_back(whole + fraction);
        values.push_back(-(whole + fraction));
    }
    return values;
}

}  // namespace

void TstModule1::patternAmountsEqualTheTextRoute() {
    // The value goes through its four-decimal text nowhere but where the text is awkward; the
    // text route stays the rule.
    // Every value with the trades' pattern; the charges' pattern and those of other shapes on
    // one value in a hundred, edge values first.
    const std::vector<double> values = awkwardValues();
    for (const QByteArrayView pattern : {QByteArrayView("#######0.0000"), QByteArrayView("######0.0000"),
                                         QByteArrayView("0.0000"), QByteArrayView("#,##,##0.0000"),
                                         QByteArrayView("#######0.00"), QByteArrayView("#######0.000")}) {
        const size_t step = pattern == "#######0.0000" ? 1 : 97;
        for (size_t i = 0; i < values.size(); i += i < 40 ? 1 : step) {
            const double v = values[i];
            const Outcome plain = outcomeOf([&] { return PatternAmount(v, pattern); });
            const Outcome plainText = outcomeOf([&] { return amount::fixedFromText(amount::formatPattern(v, pattern)); });
            const Outcome even = outcomeOf([&] { return PatternAmountRounded(v, pattern); });
            const Outcome evenText = outcomeOf(
                [&] { return amount::fixedFromDouble(RoundAmount(QByteArrayView(amount::formatPattern(v, pattern)))); });
            const Outcome down = outcomeOf([&] { return PatternAmountHalfDown(v, pattern); });
            const Outcome downText = outcomeOf([&] {
                return amount::fixedFromDouble(RoundAmountHalfDown(QByteArrayView(amount::formatPattern(v, pattern))));
            });
            if (!(plain == plainText && even == evenText && down == downText))
                QFAIL(qPrintable(QStringLiteral("%1 with %2: %3/%4 %5/%6 %7/%8")
                                     .arg(v, 0, 'g', 17)
                                     .arg(QString::fromLatin1(pattern))
                                     .arg(plain.units)
                                     .arg(plainText.units)
                                     .arg(even.units)
                                     .arg(evenText.units)
                                     .arg(down.units)
                                     .arg(downText.units)));
        }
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
