#include "frame/module1.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>

namespace {

constexpr int kOverflow = 6;
constexpr qsizetype kLoopIndexMax = 32767;
constexpr qint64 kFourDecimalLimit = 1'000'000'000'000'000;  // 10^15 ten-thousandths

double roundCents(double v) {
    // Two-decimal rounding of the double value: the product is rounded half to even.
    return std::nearbyint(v * 100.0) / 100.0;
}

// The platform compares the last two characters with the number 50 and so converts them to a
// number first; a text such as "", " " or "Cr" cannot be converted.
void requireNumericTail(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+) *$"));
    if (!number.match(text.right(2)).hasMatch())
        throw AppError(err::TypeMismatch);
}

// The value's whole hundredths below it when it lies exactly half-way between two hundredths,
// judged on its 15-significant-digit decimal form (0.135 is stored a little above 0.135).
bool isExactHalf(double v, double* lower) {
    const QString s = QString::number(std::fabs(v), 'g', 15);
    if (s.contains(QLatin1Char('e')))
        return false;
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString frac = s.mid(dot + 1);
    if (frac.size() != 3 || frac[2] != QLatin1Char('5'))
        return false;
    const qint64 cents = s.left(dot).toLongLong() * 100 + frac.left(2).toLongLong();
    *lower = double(v < 0 ? -(cents + 1) : cents) / 100.0;
    return true;
}

// The amount as a pattern of plain four decimals ("#...#0.0000") shows it, in ten-thousandths:
// the value at 15 significant digits rounded half away from zero, which is what fixedFromDouble
// gives. Below 10^11 the text holds at most 15 significant digits, so its value read back is
// units / 10000 exactly (both correctly rounded), and its 15-digit form is the text itself.
// Anything else (another pattern, a huge, infinite or undefined value): nullopt.
std::optional<qint64> fourDecimalUnits(double v, QByteArrayView pattern) {
    constexpr QByteArrayView tail("0.0000");
    if (!pattern.endsWith(tail))
        return std::nullopt;
    for (char c : pattern.first(pattern.size() - tail.size()))
        if (c != '#')
            return std::nullopt;
    if (!(std::fabs(v) < 1e11))
        return std::nullopt;
    const qint64 units = amount::fixedFromDouble(v).units;
    if (units <= -kFourDecimalLimit || units >= kFourDecimalLimit)
        return std::nullopt;
    return units;
}

// RoundAmount's rounding of units / 10000, in ten-thousandths: the double times 100 rounded half
// to even, and k / 100 is its own 15-digit form.
qint64 roundedUnits(qint64 units) {
    const double d = double(units) / 10000.0;
    return qint64(std::nearbyint(d * 100.0)) * 100;
}

template <typename Text>
double countChar(RunState& rs, const Text& text, const Text& ch) {
    const qsizetype n = text::trimBlanksView(text).size();
    if (n > kLoopIndexMax)
        throw AppError(kOverflow);
    // The loop leaves its index one past the length, whatever it counted.
    rs.LoopIndex = int(n + 1);
    if (ch.size() != 1)
        return 0;
    return double(std::count(text.begin(), text.begin() + n, ch[0]));
}

}  // namespace

double RoundAmount(QByteArrayView text) { return roundCents(text::val(text)); }

double RoundAmount(const QString& text) { return roundCents(text::val(text)); }

double RoundAmountHalfDown(const QString& text) {
    const double v = text::val(text);
    requireNumericTail(text);
    double lower = 0;
    if (isExactHalf(v, &lower))
        return lower;
    return roundCents(v);
}

double RoundAmountHalfDown(QByteArrayView text) { return RoundAmountHalfDown(text::fromLatin1(text)); }

amount::Fixed PatternAmount(double v, QByteArrayView pattern) {
    if (const std::optional<qint64> units = fourDecimalUnits(v, pattern))
        return amount::Fixed{*units};
    return amount::fixedFromText(amount::formatPattern(v, pattern));
}

amount::Fixed PatternAmountRounded(double v, QByteArrayView pattern) {
    if (const std::optional<qint64> units = fourDecimalUnits(v, pattern))
        return amount::Fixed{roundedUnits(*units)};
    return amount::fixedFromDouble(RoundAmount(QByteArrayView(amount::formatPattern(v, pattern))));
}

amount::Fixed PatternAmountHalfDown(double v, QByteArrayView pattern) {
    if (const std::optional<qint64> units = fourDecimalUnits(v, pattern)) {
        // The 15-digit form ends in a 5 at the third decimal: the lower hundredth.
        const qint64 a = *units < 0 ? -*units : *units;
        if (a % 100 == 50) {
            const qint64 cents = a / 100;
            return amount::Fixed{(*units < 0 ? -(cents + 1) : cents) * 100};
        }
        return amount::Fixed{roundedUnits(*units)};
    }
    return amount::fixedFromDouble(RoundAmountHalfDown(QByteArrayView(amount::formatPattern(v, pattern))));
}

double CountChar(RunState& rs, const QString& text, const QString& ch) {
    return countChar(rs, text, ch);
}

double CountChar(RunState& rs, QByteArrayView text, QByteArrayView ch) {
    return countChar(rs, text, ch);
}
