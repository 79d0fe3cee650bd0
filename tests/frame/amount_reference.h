/*
 * Slow reference forms of the amount conversions, built on decimal digit strings so that each step
 * can be followed by hand. A double or a Fixed first becomes a Decimal (sign, whole digits,
 * fraction digits). roundTo then cuts it to a number of places, and format, plain and
 * fixedFromDouble build their bytes from the rounded digits. A double always passes through its
 * 15-significant-digit form, so rounding acts on the digits shown for it and not on its exact
 * binary value.
 */
#pragma once
// The amount formats as they were first written, on digit strings: the tests hold the quick
// forms to them on large tables of values.
#include "frame/amount.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QByteArrayView>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace reference {

using amount::Fixed;

namespace detail {

// Error number thrown when there is no amount to give: a non-finite double, or a unit count beyond
// qint64. tst_amount expects it as "error 6".
constexpr int kOverflow = 6;
constexpr int kMaxDigits = 15;

// A decimal number as digit strings: no leading zeros in the whole part (empty for 0), the
// fraction as long as it needs to be.
struct Decimal {
    bool negative = false;
    QByteArray whole;
    QByteArray fraction;
};

inline void trimZeros(Decimal& d) {
    qsizetype lead = 0;
    while (lead < d.whole.size() && d.whole[lead] == '0')
        ++lead;
    d.whole.remove(0, lead);
    while (!d.fraction.isEmpty() && d.fraction.back() == '0')
        d.fraction.chop(1);
}

// The double's decimal form at 15 significant digits, the digits a user sees for it.
inline Decimal decimalOf(double v) {
    Decimal d;
    if (!std::isfinite(v))
        throw AppError(kOverflow);
    // A -0.0 counts as positive, so a negative zero never gets a sign.
    d.negative = std::signbit(v) && v != 0.0;
    char buf[40];
    // d.dddddddddddddde+XX, the digits printf gives, at a fraction of its cost.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific,
                                 kMaxDigits - 1);
    *r.ptr = '\0';
    // Gathers the 15 mantissa digits without the point. p stops on the 'e', and its exponent is
    // the power of ten of the first digit.
    QByteArray digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int exp = *p ? std::atoi(p + 1) : 0;
    // Example 1234.5: the digits are 123450000000000 and exp is 3, so the whole part takes 4
    // digits and the fraction trims to "5". 1e17 has exp 17, so its 15 digits get 3 zeros added to
    // make 18 whole digits.
    if (exp >= 0) {
        const qsizetype wholeLen = exp + 1;
        if (wholeLen >= digits.size()) {
            d.whole = digits + QByteArray(wholeLen - digits.size(), '0');
        } else {
            d.whole = digits.left(wholeLen);
            d.fraction = digits.mid(wholeLen);
        }
    } else {
        // The first digit sits -exp places after the point: 5e-05 gives 0000 followed by the
        // digits, which trims to 00005.
        d.fraction = QByteArray(-exp - 1, '0') + digits;
    }
    // Zero ends with both parts empty, which isZero and plain rely on.
    trimZeros(d);
    return d;
}

inline Decimal decimalOf(Fixed v) {
    Decimal d;
    d.negative = v.units < 0;
    // Negating in unsigned arithmetic keeps even the most negative qint64 representable.
    const quint64 u = v.units < 0 ? 0 - quint64(v.units) : quint64(v.units);
    d.whole = QByteArray::number(u / 10000);
    // Units are ten-thousandths: -1250 gives whole 0, trimmed to empty, and fraction 1250, trimmed
    // to 125, that is -0.125.
    d.fraction = QByteArray::number(u % 10000).rightJustified(4, '0');
    trimZeros(d);
    return d;
}

// Rounds to at most `places` fraction digits, a half away from zero.
inline void roundTo(Decimal& d, qsizetype places) {
    if (d.fraction.size() <= places)
        return;
    // Only the first dropped digit decides. The digits hold the magnitude, so rounding up moves
    // away from zero for either sign.
    const bool up = d.fraction[places] >= '5';
    d.fraction.truncate(places);
    if (up) {
        // The carry runs over whole and fraction as one string. For 9999.995 to 2 places the
        // truncated digits 999999 all turn to 0 and a 1 is put in front, so the whole becomes
        // 10000 and the fraction 00 trims to empty. For 0.5 to 0 places the string is empty and
        // only the added 1 is left.
        QByteArray all = d.whole + d.fraction;
        qsizetype i = all.size() - 1;
        for (; i >= 0 && all[i] == '9'; --i)
            all[i] = '0';
        if (i < 0)
            all.prepend('1');
        else
            ++all[i];
        d.whole = all.left(all.size() - places);
        d.fraction = all.right(places);
    }
    trimZeros(d);
}

inline bool isZero(const Decimal& d) { return d.whole.isEmpty() && d.fraction.isEmpty(); }

// Three digits last, then pairs to the left: 123456789 gives 12,34,56,789 and 1234 gives 1,234.
// Where the pattern puts its commas is not used.
inline QByteArray indianGroups(const QByteArray& whole) {
    if (whole.size() <= 3)
        return whole;
    QByteArray head = whole.left(whole.size() - 3);
    QByteArray out;
    const qsizetype first = head.size() % 2;
    if (first)
        out += head.left(1);
    for (qsizetype i = first; i < head.size(); i += 2) {
        if (!out.isEmpty())
            out += ',';
        out += head.mid(i, 2);
    }
    return out + ',' + whole.right(3);
}

inline bool isPlace(char c) { return c == '0' || c == '#'; }

// What a pattern literal asks for.
struct Shape {
    qsizetype minWhole = 0;  // whole digits always shown
    qsizetype maxFrac = 0;   // fraction places
    qsizetype minFrac = 0;   // fraction places always shown
    bool grouped = false;
    bool hasPoint = false;
};

// Whole places count from the first 0 onward: #,##0 forces 1 whole digit and 000.000000 forces 3.
// minFrac is the position of the last 0 after the point, so #.## allows 2 places and forces none.
// Any comma before the point turns on grouping.
inline Shape shapeOf(QByteArrayView pattern) {
    Shape p;
    const qsizetype dot = pattern.indexOf('.');
    p.hasPoint = dot >= 0;
    const QByteArrayView wholePat = dot < 0 ? pattern : pattern.first(dot);
    const QByteArrayView fracPat = dot < 0 ? QByteArrayView() : pattern.sliced(dot + 1);
    bool zeroSeen = false;
    for (char c : wholePat) {
        zeroSeen = zeroSeen || c == '0';
        if (zeroSeen && isPlace(c))
            ++p.minWhole;
        p.grouped = p.grouped || c == ',';
    }
    for (char c : fracPat) {
        if (!isPlace(c))
            continue;
        ++p.maxFrac;
        if (c == '0')
            p.minFrac = p.maxFrac;
    }
    return p;
}

inline QByteArray format(Decimal d, QByteArrayView pattern) {
    const auto [minWhole, maxFrac, minFrac, grouped, hasPoint] = shapeOf(pattern);

    // Rounding comes before padding and grouping, so a carry such as 999.999 to 1000.00 is laid
    // out as the new value.
    roundTo(d, maxFrac);
    QByteArray whole = d.whole;
    if (whole.size() < minWhole)
        whole = QByteArray(minWhole - whole.size(), '0') + whole;
    if (grouped)
        whole = indianGroups(whole);
    QByteArray fraction = d.fraction;
    if (fraction.size() < minFrac)
        fraction += QByteArray(minFrac - fraction.size(), '0');

    QByteArray out;
    // The sign is tested after rounding, so -0.001 with 0.00 prints 0.00.
    if (d.negative && !isZero(d))
        out += '-';
    out += whole;
    // With no point in the pattern, or no places after it, only the whole part is printed.
    if (hasPoint && maxFrac > 0)
        out += '.' + fraction;
    return out;
}

// No rounding here. An empty whole part prints as 0, so a quarter gives 0.25.
inline QByteArray plain(Decimal d) {
    if (isZero(d))
        return "0";
    QByteArray out;
    if (d.negative)
        out += '-';
    out += d.whole.isEmpty() ? QByteArray("0") : d.whole;
    if (!d.fraction.isEmpty())
        out += '.' + d.fraction;
    return out;
}


}  // namespace detail

inline Fixed fixedFromDouble(double v) {
    detail::Decimal d = detail::decimalOf(v);
    detail::roundTo(d, 4);
    // Pads the fraction on the right to 4 digits, so the joined string is the unit count: 12.3456
    // gives 123456, and 0.00005 rounds to 0.0001, giving 0001, which is 1.
    const QByteArray units = d.whole + d.fraction.leftJustified(4, '0');
    bool ok = false;
    const qint64 n = units.isEmpty() ? 0 : units.toLongLong(&ok);
    // A digit string beyond qint64 fails toLongLong: 1e20 gives 25 digits and the overflow error.
    if (!units.isEmpty() && !ok)
        throw AppError(detail::kOverflow);
    return Fixed{d.negative ? -n : n};
}


inline QByteArray formatPattern(double v, QByteArrayView pattern) { return detail::format(detail::decimalOf(v), pattern); }
inline QByteArray plainNumber(double v) { return detail::plain(detail::decimalOf(v)); }
inline QByteArray plainNumber(Fixed v) { return detail::plain(detail::decimalOf(v)); }

}  // namespace reference
