#include "frame/amount.h"

#include "platform/errors.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace amount {

namespace {

constexpr int kOverflow = 6;
constexpr int kMaxDigits = 15;

// A decimal number as digit strings: no leading zeros in the whole part (empty for 0), the
// fraction as long as it needs to be.
struct Decimal {
    bool negative = false;
    QByteArray whole;
    QByteArray fraction;
};

void trimZeros(Decimal& d) {
    qsizetype lead = 0;
    while (lead < d.whole.size() && d.whole[lead] == '0')
        ++lead;
    d.whole.remove(0, lead);
    while (!d.fraction.isEmpty() && d.fraction.back() == '0')
        d.fraction.chop(1);
}

// The double's decimal form at 15 significant digits, the digits a user sees for it.
Decimal decimalOf(double v) {
    Decimal d;
    if (!std::isfinite(v))
        throw AppError(kOverflow);
    d.negative = std::signbit(v) && v != 0.0;
    char buf[40];
    // d.dddddddddddddde+XX, the digits printf gives, at a fraction of its cost.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific,
                                 kMaxDigits - 1);
    *r.ptr = '\0';
    QByteArray digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int exp = *p ? std::atoi(p + 1) : 0;
    if (exp >= 0) {
        const qsizetype wholeLen = exp + 1;
        if (wholeLen >= digits.size()) {
            d.whole = digits + QByteArray(wholeLen - digits.size(), '0');
        } else {
            d.whole = digits.left(wholeLen);
            d.fraction = digits.mid(wholeLen);
        }
    } else {
        d.fraction = QByteArray(-exp - 1, '0') + digits;
    }
    trimZeros(d);
    return d;
}

Decimal decimalOf(Fixed v) {
    Decimal d;
    d.negative = v.units < 0;
    const quint64 u = v.units < 0 ? 0 - quint64(v.units) : quint64(v.units);
    d.whole = QByteArray::number(u / 10000);
    d.fraction = QByteArray::number(u % 10000).rightJustified(4, '0');
    trimZeros(d);
    return d;
}

// Rounds to at most `places` fraction digits, a half away from zero.
void roundTo(Decimal& d, qsizetype places) {
    if (d.fraction.size() <= places)
        return;
    const bool up = d.fraction[places] >= '5';
    d.fraction.truncate(places);
    if (up) {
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

bool isZero(const Decimal& d) { return d.whole.isEmpty() && d.fraction.isEmpty(); }

QByteArray indianGroups(const QByteArray& whole) {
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

bool isPlace(char c) { return c == '0' || c == '#'; }

// What a pattern literal asks for.
struct Shape {
    qsizetype minWhole = 0;  // whole digits always shown
    qsizetype maxFrac = 0;   // fraction places
    qsizetype minFrac = 0;   // fraction places always shown
    bool grouped = false;
    bool hasPoint = false;
};

Shape shapeOf(QByteArrayView pattern) {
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

QByteArray format(Decimal d, QByteArrayView pattern) {
    const auto [minWhole, maxFrac, minFrac, grouped, hasPoint] = shapeOf(pattern);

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
    if (d.negative && !isZero(d))
        out += '-';
    out += whole;
    if (hasPoint && maxFrac > 0)
        out += '.' + fraction;
    return out;
}

QByteArray plain(Decimal d) {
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

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }

// The field's value the quick way, for the usual text: at most 15 significant digits and no
// exponent, where the decimal text itself is what a double would give back. Anything else:
// nullopt, and the value goes the long way through the double.
std::optional<Fixed> quickField(QByteArrayView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skip = [&] {
        while (i < n && isSkipped(s[i]))
            ++i;
    };
    auto digit = [&] { return i < n && s[i] >= '0' && s[i] <= '9'; };
    skip();
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    quint64 whole = 0, fraction = 0;
    int significant = 0, fractionDigits = 0, roundDigit = 0;
    bool any = false;
    for (skip(); digit(); skip()) {
        const int d = s[i++] - '0';
        any = true;
        if (significant || d)
            ++significant;
        if (significant > 14)
            return std::nullopt;
        whole = whole * 10 + quint64(d);
    }
    if (i < n && s[i] == '.') {
        ++i;
        for (skip(); digit(); skip()) {
            const int d = s[i++] - '0';
            any = true;
            if (significant || d)
                ++significant;
            if (significant > kMaxDigits)
                return std::nullopt;
            if (fractionDigits < 4)
                fraction = fraction * 10 + quint64(d);
            else if (fractionDigits == 4)
                roundDigit = d;
            ++fractionDigits;
        }
    }
    if (!any)
        return Fixed{};
    skip();
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D'))
        return std::nullopt;
    for (; fractionDigits < 4; ++fractionDigits)
        fraction *= 10;
    const qint64 units = qint64(whole * 10000 + fraction + (roundDigit >= 5 ? 1 : 0));
    return Fixed{negative ? -units : units};
}

}  // namespace

Fixed fixedFromDouble(double v) {
    Decimal d = decimalOf(v);
    roundTo(d, 4);
    const QByteArray units = d.whole + d.fraction.leftJustified(4, '0');
    bool ok = false;
    const qint64 n = units.isEmpty() ? 0 : units.toLongLong(&ok);
    if (!units.isEmpty() && !ok)
        throw AppError(kOverflow);
    return Fixed{d.negative ? -n : n};
}

Fixed fixedFromText(QByteArrayView text) { return fixedFromDouble(text::val(text)); }

Fixed fixedFromField(QByteArrayView field) {
    if (const std::optional<Fixed> quick = quickField(field))
        return *quick;
    QByteArray plainText;
    plainText.reserve(field.size());
    for (char c : field)
        if (c != ',')
            plainText += c;
    return fixedFromText(plainText);
}

QByteArray formatPattern(double v, QByteArrayView pattern) { return format(decimalOf(v), pattern); }
QByteArray formatPattern(Fixed v, QByteArrayView pattern) {
    // The same rules as format(), in integers: rounding is on the decimal value already.
    const auto [minWhole, maxFrac, minFrac, grouped, hasPoint] = shapeOf(pattern);
    const qsizetype places = qMin<qsizetype>(maxFrac, 4);
    quint64 a = v.units < 0 ? 0 - quint64(v.units) : quint64(v.units);
    quint64 scale = 1;
    for (qsizetype i = 0; i < places; ++i)
        scale *= 10;
    if (places < 4) {
        const quint64 d = 10000 / scale;
        a = (a + d / 2) / d;
    }
    quint64 whole = a / scale;
    quint64 frac = a % scale;

    char fracDigits[8];
    qsizetype nFrac = places;
    for (qsizetype i = places - 1; i >= 0; --i, frac /= 10)
        fracDigits[i] = char('0' + frac % 10);
    while (nFrac > 0 && fracDigits[nFrac - 1] == '0')
        --nFrac;
    const bool zero = whole == 0 && nFrac == 0;

    char wholeDigits[24];
    qsizetype nWhole = 0;
    for (; whole; whole /= 10)
        wholeDigits[nWhole++] = char('0' + whole % 10);  // lowest first
    for (; nWhole < minWhole && nWhole < qsizetype(sizeof wholeDigits); )
        wholeDigits[nWhole++] = '0';

    QByteArray out;
    out.reserve(nWhole + nWhole / 2 + maxFrac + 3);
    if (v.units < 0 && !zero)
        out += '-';
    for (qsizetype i = nWhole - 1; i >= 0; --i) {
        out += wholeDigits[i];
        // Indian groups: a comma before the last three digits, then before every two.
        if (grouped && i > 0 && (i == 3 || (i > 3 && (i - 3) % 2 == 0)))
            out += ',';
    }
    if (hasPoint && maxFrac > 0) {
        out += '.';
        out.append(fracDigits, nFrac);
        for (qsizetype i = nFrac; i < minFrac; ++i)
            out += '0';
    }
    return out;
}

QByteArray plainNumber(double v) {
    // A whole number below 10^15 is its own 15-digit form.
    if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::trunc(v))
        return QByteArray::number(qint64(v));
    return plain(decimalOf(v));
}
QByteArray plainNumber(Fixed v) { return plain(decimalOf(v)); }

}  // namespace amount
