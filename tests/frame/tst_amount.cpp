/*
 * Qt Test cases for the amount module, where a Fixed counts ten-thousandths in its units.
 * Table-driven cases pin reading text and fields, overflow, pattern formatting and plain numbers
 * to known bytes. Randomised cases from fixed seeds hold the amount functions to the digit-string
 * forms in the reference header, and a Fixed's formatting to that of its double. awkwardValue
 * supplies the values: fixed edges first, then random draws of several kinds.
 */
#include "frame/amount.h"
#include "frame/amount_reference.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

using amount::Fixed;

class TstAmount : public QObject {
    Q_OBJECT
private slots:
    void fixedFromText_data();
    void fixedFromText();
    void sumsAreExact();
    void fieldsReadAsTheirDouble_data();
    void fieldsReadAsTheirDouble();
    void overflow();
    void formatDouble_data();
    void formatDouble();
    void formatFixed_data();
    void formatFixed();
    void fixedFormatsAsItsDecimal();
    void plainNumber_data();
    void plainNumber();
    void quickFormsAreTheDigitStringForms();
};

namespace {

// Every pattern the converters use, and a few more shapes: padding, no point, "#" places.
const QByteArray kPatterns[] = {"#,##,##,##0.00", "##,##,##0.00", "##,##,##0.0000", "#######0.0000", "######0.0000",
                                "0", "#", "0.0", "#.##", "000.000000", "#,##0", "0000000000.00"};

// Values that catch rounding and digit faults: halves at every place up to the 15th digit,
// amounts of a few decimals, doubles of any bit pattern, huge and tiny magnitudes, signed zeros.
double awkwardValue(QRandomGenerator& gen, int n) {
    // Signed zeros, ties at the fourth and later places, doubles whose 15-digit form differs from
    // their binary value, values near the qint64 limit in units, and extremes of the double range.
    static const double kEdges[] = {0.0, -0.0, 0.00005, -0.00005, 0.000049999999999999, 0.5, -0.5, 1.005, 2.675,
                                    0.125, 999.995, 9999999.99995, 99999999999999.95, 999999999999999.0,
                                    1e15, 1e16, 1e17, 922337203685477.58, 922337203685477.5807, -922337203685477.5808,
                                    922337203685477.5808, 1e19, 1e20, 1e300, 1.7976931348623157e308, 5e-324,
                                    2.2250738585072014e-308, 1e-5, 9.99999999999995e-5, 0.1 + 0.2, 1.0 / 3.0,
                                    100000000000000.5, 100000000000001.5, 12345678901234.25, 999999999999999.5,
                                    99999999999999.95, 0.0001, 1e-4, 0.00009999999999999999, 999999999999999.9};
    // The first calls return the edges in order, so each edge is tried once when n counts up from
    // 0.
    if (n < int(std::size(kEdges)))
        return kEdges[n];
    // The sign is drawn for every random case, but case 1 returns before it is applied since its
    // bit pattern carries a sign already.
    const bool negative = gen.bounded(2u);
    double v = 0;
    switch (gen.bounded(6u)) {
    case 5: {  // 16 or 17 digits exact in binary, ties at the 15th
        static const double kTails[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625};
        // The whole part is drawn below 10^12 to 10^15, and the tail is a power-of-two fraction,
        // so the value is exact in binary.
        v = double(gen.generate64() % quint64(std::pow(10.0, 12 + int(gen.bounded(4u))))) +
            kTails[gen.bounded(int(std::size(kTails)))];
        break;
    }
    case 0: {  // a decimal amount of up to 15 digits and up to 6 places, often a half
        const int digits = 1 + int(gen.bounded(15u));
        quint64 m = gen.generate64() % quint64(std::pow(10.0, digits));
        if (gen.bounded(3u) == 0)
            m = m / 10 * 10 + 5;
        v = double(m) / std::pow(10.0, double(gen.bounded(7u)));
        break;
    }
    case 1: {  // any finite double
        do
            v = std::bit_cast<double>(gen.generate64());
        while (!std::isfinite(v));
        return v;
    }
    case 2:  // a price times a quantity, as the contracts compute them
        v = (double(gen.bounded(10000000u)) / 100.0) * double(gen.bounded(100000u));
        break;
    case 3:  // next to a half of the fourth place
        // Steps one ulp above or below a value ending in 0.00005, so the exact binary value lies
        // on one side of the tie while its 15-digit form can land on it.
        v = std::nextafter(double(gen.bounded(100000000u)) / 10000.0 + 0.00005, gen.bounded(2u) ? 1e300 : -1e300);
        break;
    default:  // any magnitude
        // A mantissa in [0.5, 1.5) scaled by 2^-100 to 2^99.
        v = std::ldexp(gen.generateDouble() + 0.5, int(gen.bounded(200u)) - 100);
        break;
    }
    return negative ? -v : v;
}

// The units, or the error number.
template <typename F>
QByteArray outcome(F f) {
    // Only AppError is caught, so any other exception fails the test.
    try {
        return QByteArray::number(f().units);
    } catch (const AppError& e) {
        return "error " + QByteArray::number(e.number);
    }
}

}  // namespace

// The formats on buffers give the bytes of the forms on digit strings, on a large table of
// awkward values and every pattern.
void TstAmount::quickFormsAreTheDigitStringForms() {
    // A fixed seed makes a failure repeat with the same values.
    QRandomGenerator gen(44);
    // QFAIL only leaves this lambda, so each caller writes return fail(...) to end the test. The
    // value prints with 17 significant digits so the exact double can be rebuilt.
    auto fail = [](double v, const char* what, const QByteArray& got, const QByteArray& want) {
        QFAIL(qPrintable(QStringLiteral("%1 (%2): %3, expected %4")
                             .arg(v, 0, 'g', 17)
                             .arg(QLatin1String(what), QLatin1String(got), QLatin1String(want))));
    };
    for (int n = 0; n < 300000; ++n) {
        const double v = awkwardValue(gen, n);
        for (const QByteArray& p : kPatterns) {
            const QByteArray got = amount::formatPattern(v, p), want = reference::formatPattern(v, p);
            if (got != want)
                return fail(v, p.constData(), got, want);
        }
        // Results are compared as outcome strings, so an error must match in its number as well.
        const QByteArray fixed = outcome([&] { return amount::fixedFromDouble(v); });
        if (const QByteArray want = outcome([&] { return reference::fixedFromDouble(v); }); fixed != want)
            return fail(v, "fixedFromDouble", fixed, want);
        if (const QByteArray got = amount::plainNumber(v), want = reference::plainNumber(v); got != want)
            return fail(v, "plainNumber", got, want);
        // A random 64-bit value shifted right by 0 to 63 places (arithmetically for a negative
        // one) spreads magnitudes from the full qint64 range down to 0 or -1.
        const Fixed f{qint64(gen.generate64()) >> gen.bounded(64u)};
        if (const QByteArray got = amount::plainNumber(f), want = reference::plainNumber(f); got != want)
            return fail(double(f.units), "plainNumber of units", got, want);
    }
    // Infinities and NaN are no amounts.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        QCOMPARE(outcome([&] { return amount::fixedFromDouble(v); }), QByteArray("error 6"));
}

void TstAmount::fixedFromText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("units");
    QTest::newRow("four places") << QByteArray("12.3456") << qint64(123456);
    QTest::newRow("fifth place half rounds away") << QByteArray("0.00005") << qint64(1);
    QTest::newRow("negative half rounds away") << QByteArray("-0.00005") << qint64(-1);
    QTest::newRow("below half") << QByteArray("1.00004") << qint64(10000);
    QTest::newRow("blank") << QByteArray("   ") << qint64(0);
    // Reading stops at the comma, so only the 1 counts: 10000 units.
    QTest::newRow("comma stops the number") << QByteArray("1,500.25") << qint64(10000);
    QTest::newRow("leading blanks and sign") << QByteArray("  -45.5") << qint64(-455000);
    QTest::newRow("binary-inexact decimal") << QByteArray("1.0005") << qint64(10005);
}

void TstAmount::fixedFromText() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, units);
    QCOMPARE(amount::fixedFromText(text).units, units);
}

void TstAmount::sumsAreExact() {
    // Ten thousand rows of 0.1 sum to exactly 1000, where doubles drift.
    Fixed sum;
    for (int i = 0; i < 10000; ++i)
        sum += amount::fixedFromField("0.1");
    QCOMPARE(sum.units, qint64(10000000));
    QCOMPARE(amount::fixedFromField("1,23,456.50").units, qint64(1234565000));
    QCOMPARE(amount::fixedFromField("").units, qint64(0));
    // 10 - 25 is -15, whose abs is 150000 units.
    QCOMPARE((amount::fixedFromText("10") - amount::fixedFromText("25")).abs().units, qint64(150000));
}

// A field's amount is the value its double gives, whatever the form of its text: grouped,
// signed, blanks inside, an exponent, more digits than a double keeps, junk after the number.
void TstAmount::fieldsReadAsTheirDouble_data() {
    QTest::addColumn<QByteArray>("field");
    for (const char* f : {"1,85,325.00", " -2,000.005", "1,2,3", "ABC", "-", ".5", "5.", "+7", "- 5", "1 500",
                          "12.34567", "12.34565", "-0.00005", "0.000049999999999999", "99999999999999.9999",
                          "999999999999999", "123456789012345.6", "1.5e3", "2D2", "1e", "3.1.4", "0001.00005",
                          "-0", "\t12\n.5", "1,234.5/x", "", "  ", "+-3", "0.00000000000000123"})
        QTest::newRow(f) << QByteArray(f);
}

void TstAmount::fieldsReadAsTheirDouble() {
    QFETCH(QByteArray, field);
    // Commas are taken out before the double is read, so a grouped field must agree with its
    // ungrouped text.
    const QByteArray withoutCommas = QByteArray(field).replace(',', "");
    // The units, or -6 for an amount beyond the range.
    auto units = [](auto read) -> qint64 {
        try {
            return read().units;
        } catch (const AppError& e) {
            // An overflow maps to -6 and any other AppError to -1, so both readings must fail in
            // the same way.
            return e.number == 6 ? -6 : -1;
        }
    };
    QCOMPARE(units([&] { return amount::fixedFromField(field); }),
             units([&] { return amount::fixedFromDouble(text::val(QByteArrayView(withoutCommas))); }));
}

void TstAmount::overflow() {
    try {
        // 1e20 is 10^24 units, far beyond the qint64 limit of about 9.22e18.
        amount::fixedFromDouble(1e20);
        QFAIL("no overflow");
    } catch (const AppError& e) {
        QCOMPARE(e.number, 6);
    }
}

void TstAmount::formatDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("indian grouping") << 123456789.5 << QByteArray("#,##,##,##0.00") << QByteArray("12,34,56,789.50");
    QTest::newRow("four digits") << 1234.0 << QByteArray("#,##,##,##0.00") << QByteArray("1,234.00");
    // 999.999 rounds to 1000.00, and the carry adds a digit that gets grouped.
    QTest::newRow("three digits") << 999.999 << QByteArray("##,##,##0.00") << QByteArray("1,000.00");
    QTest::newRow("zero") << 0.0 << QByteArray("#,##,##,##0.00") << QByteArray("0.00");
    QTest::newRow("negative") << -1234567.0 << QByteArray("##,##,##0.00") << QByteArray("-12,34,567.00");
    // 1.005 as a double lies just below 1.005, but its 15-digit form is 1.005, so it rounds up.
    QTest::newRow("half away on the decimal value") << 1.005 << QByteArray("0.00") << QByteArray("1.01");
    QTest::newRow("negative half away") << -0.125 << QByteArray("0.00") << QByteArray("-0.13");
    QTest::newRow("rounds to zero, no sign") << -0.001 << QByteArray("0.00") << QByteArray("0.00");
    QTest::newRow("no grouping, four places") << 1234567.12345 << QByteArray("#######0.0000") << QByteArray("1234567.1235");
    QTest::newRow("more digits than places") << 123456789.0 << QByteArray("######0.0000") << QByteArray("123456789.0000");
    // 2.5 with no places is a tie and rounds away from zero to 3.
    QTest::newRow("whole pattern") << 2.5 << QByteArray("0") << QByteArray("3");
    QTest::newRow("hash shows no zero") << 0.0 << QByteArray("#") << QByteArray("");
    QTest::newRow("grouped four places") << 1234567.5 << QByteArray("##,##,##0.0000") << QByteArray("12,34,567.5000");
    QTest::newRow("small value") << 0.0000001 << QByteArray("0.0000") << QByteArray("0.0000");
    // Every pair of digits left of the last three takes a comma, up to 16 whole digits.
    QTest::newRow("large value") << 1e15 << QByteArray("#,##,##,##0.00") << QByteArray("1,00,00,00,00,00,00,000.00");
}

void TstAmount::formatDouble() {
    QFETCH(double, value);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, expected);
    QCOMPARE(amount::formatPattern(value, pattern), expected);
}

void TstAmount::formatFixed_data() {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("expected");
    // 1250 units is 0.125, a tie at two places, so it rounds away to 0.13.
    QTest::newRow("exact half away") << qint64(1250) << QByteArray("##,##,##0.00") << QByteArray("0.13");
    QTest::newRow("negative half away") << qint64(-1250) << QByteArray("##,##,##0.00") << QByteArray("-0.13");
    QTest::newRow("four places kept") << qint64(123456789) << QByteArray("##,##,##0.0000") << QByteArray("12,345.6789");
    // 99999950 units is 9999.995, which carries into the whole part at two places.
    QTest::newRow("carry into the whole part") << qint64(99999950) << QByteArray("##,##,##0.00") << QByteArray("10,000.00");
}

void TstAmount::formatFixed() {
    QFETCH(qint64, units);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, expected);
    QCOMPARE(amount::formatPattern(Fixed{units}, pattern), expected);
}

// A fixed amount formats as its decimal value does: every pattern, halves, carries, signs.
void TstAmount::fixedFormatsAsItsDecimal() {
    QRandomGenerator gen(21);
    const QByteArray patterns[] = {"##,##,##0.00", "##,##,##0.0000", "#,##,##,##0.00", "#######0.0000", "0", "#",
                                   "0.0", "#.##", "000.000000", "#,##0"};
    // Units of at most 11 digits give at most 11 significant digits, so the double's 15-digit form
    // is the exact decimal and both results must agree.
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + int(gen.bounded(11u));
        qint64 units = qint64(gen.generate64() % quint64(std::pow(10, digits)));
        if (n % 7 == 0)
            units = units / 50 * 50;  // plenty of exact halves
        if (gen.bounded(2u))
            units = -units;
        for (const QByteArray& p : patterns) {
            const QByteArray fixed = amount::formatPattern(Fixed{units}, p);
            const QByteArray decimal = amount::formatPattern(double(units) / 10000.0, p);
            if (fixed != decimal)
                QFAIL(qPrintable(QStringLiteral("%1 with %2: %3, its decimal %4")
                                     .arg(units).arg(QLatin1String(p), QLatin1String(fixed), QLatin1String(decimal))));
        }
    }
}

void TstAmount::plainNumber_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("whole") << 1500.0 << QByteArray("1500");
    QTest::newRow("fraction") << 12.5 << QByteArray("12.5");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("below one") << -0.25 << QByteArray("-0.25");
    QTest::newRow("fifteen digits") << 0.1 + 0.2 << QByteArray("0.3");
    QTest::newRow("large, no exponent") << 1e17 << QByteArray("100000000000000000");
    QTest::newRow("small, no exponent") << 0.000012 << QByteArray("0.000012");
    QTest::newRow("negative whole") << -1500.0 << QByteArray("-1500");
    // A 16-digit whole keeps 15 significant digits and a 0 is filled in, so it ends in 60.
    QTest::newRow("largest fifteen-digit whole") << 999999999999999.0 << QByteArray("999999999999999");
    QTest::newRow("sixteen-digit whole") << 1234567890123456.0 << QByteArray("1234567890123460");
}

void TstAmount::plainNumber() {
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(amount::plainNumber(value), expected);
    // "1,500.2500" reads as 15002500 units, and the plain form drops the trailing zeros.
    QCOMPARE(amount::plainNumber(amount::fixedFromField("1,500.2500")), QByteArray("1500.25"));
}

// These cases use no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TstAmount)
#include "tst_amount.moc"
