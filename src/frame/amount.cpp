#include "frame/amount.h"

#include "platform/errors.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

namespace amount {

namespace {

constexpr int kOverflow = 6;
constexpr int kMaxDigits = 15;

// A decimal number as digits in one buffer, the whole part then the fraction: no leading
// zeros in the whole part (empty for 0), no trailing zeros in the fraction. One digit is kept
// free in front for a carry. Large enough for every finite double's 15-digit form.
struct Decimal {
    bool negative = false;
    int start = 1;  // where the whole part begins in buf
    int wholeLen = 0;
    int fracLen = 0;
    char buf[720];

    const char* whole() const { return buf + start; }
    const char* fraction() const { return buf + start + wholeLen; }
    bool isZero() const { return wholeLen == 0 && fracLen == 0; }
    void trimZeros() {
        while (wholeLen > 0 && buf[start] == '0') {
            ++start;
            --wholeLen;
        }
        while (fracLen > 0 && fraction()[fracLen - 1] == '0')
            --fracLen;
    }
};

constexpr quint64 kPow10[] = {1ull,
                              10ull,
                              100ull,
                              1000ull,
                              10000ull,
                              100000ull,
                              1000000ull,
                              10000000ull,
                              100000000ull,
                              1000000000ull,
                              10000000000ull,
                              100000000000ull,
                              1000000000000ull,
                              10000000000000ull,
                              100000000000000ull,
                              1000000000000000ull,
                              10000000000000000ull,
                              100000000000000000ull,
                              1000000000000000000ull};

// The 15 significant digits of an amount between 10^-4 and 10^15 and its decimal exponent,
// in integers: the double is m * 2^-shift exactly, its digits the exact quotient of m * 10^s
// by 2^shift rounded half to even, the digits printf gives. False outside that range.
bool exactSignificand(double a, quint64& q, int& exp);

bool exactDigits(double a, char (&digits)[kMaxDigits], int& exp) {
    quint64 q = 0;
    if (!exactSignificand(a, q, exp))
        return false;
    for (int i = kMaxDigits - 1; i >= 0; --i, q /= 10)
        digits[i] = char('0' + q % 10);
    return true;
}

// The same digits as one integer of 15 digits: the amount is q * 10^(exp - 14).
bool exactSignificand(double a, quint64& digitsOut, int& exp) {
    if (!(a >= 1e-4 && a < 1e15))
        return false;
    int e2 = 0;
    const double f = std::frexp(a, &e2);
    const auto m = quint64(std::ldexp(f, 53));
    const int shift = 53 - e2;  // 3..66 in this range
    using U128 = unsigned __int128;
    // A first guess of the exponent from the binary one, then put right on the digits.
    int e10 = int(std::floor((e2 - 1) * 0.30102999566398120));
    U128 n = 0;
    quint64 q = 0;
    for (int tries = 0;; ++tries) {
        const int s = kMaxDigits - 1 - e10;
        if (s < 0 || s > 18 || tries > 3)
            return false;
        n = U128(m) * kPow10[s];
        q = quint64(n >> shift);
        if (q >= kPow10[kMaxDigits])
            ++e10;
        else if (q < kPow10[kMaxDigits - 1])
            --e10;
        else
            break;
    }
    const U128 rest = n - (U128(q) << shift);
    const U128 half = U128(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    if (q == kPow10[kMaxDigits]) {
        q = kPow10[kMaxDigits - 1];
        ++e10;
    }
    digitsOut = q;
    exp = e10;
    return true;
}

// The double's decimal form at 15 significant digits, the digits a user sees for it.
void decimalOf(double v, Decimal& d) {
    if (!std::isfinite(v))
        throw AppError(kOverflow);
    d.negative = std::signbit(v) && v != 0.0;
    d.start = 1;
    char digits[kMaxDigits];
    int n = kMaxDigits;
    int exp = 0;
    if (!exactDigits(std::fabs(v), digits, exp)) {
        char sci[40];
        // d.dddddddddddddde+XX, the digits printf gives.
        const auto r =
            std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific, kMaxDigits - 1);
        n = 0;
        const char* p = sci;
        for (; p < r.ptr && *p != 'e'; ++p)
            if (*p != '.')
                digits[n++] = *p;
        if (p < r.ptr) {
            ++p;
            const bool minus = *p == '-';
            if (*p == '-' || *p == '+')
                ++p;
            std::from_chars(p, r.ptr, exp);
            if (minus)
                exp = -exp;
        }
    }
    char* out = d.buf + d.start;
    if (exp >= 0) {
        const int wholeLen = exp + 1;
        if (wholeLen >= n) {
            std::memcpy(out, digits, size_t(n));
            std::memset(out + n, '0', size_t(wholeLen - n));
            d.wholeLen = wholeLen;
            d.fracLen = 0;
        } else {
            std::memcpy(out, digits, size_t(n));
            d.wholeLen = wholeLen;
            d.fracLen = n - wholeLen;
        }
    } else {
        const int zeros = -exp - 1;
        std::memset(out, '0', size_t(zeros));
        std::memcpy(out + zeros, digits, size_t(n));
        d.wholeLen = 0;
        d.fracLen = zeros + n;
    }
    d.trimZeros();
}

void decimalOf(Fixed v, Decimal& d) {
    d.negative = v.units < 0;
    d.start = 1;
    quint64 u = v.units < 0 ? 0 - quint64(v.units) : quint64(v.units);
    quint64 whole = u / 10000;
    char tmp[24];
    int n = 0;
    for (; whole; whole /= 10)
        tmp[n++] = char('0' + whole % 10);
    char* out = d.buf + d.start;
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    quint64 frac = u % 10000;
    for (int i = 3; i >= 0; --i, frac /= 10)
        out[n + i] = char('0' + frac % 10);
    d.wholeLen = n;
    d.fracLen = 4;
    d.trimZeros();
}

// Rounds to at most `places` fraction digits, a half away from zero.
void roundTo(Decimal& d, qsizetype places) {
    if (d.fracLen <= places)
        return;
    const bool up = d.fraction()[places] >= '5';
    d.fracLen = int(places);
    if (up) {
        // The whole part and the fraction are one run of digits: the carry goes through both.
        char* all = d.buf + d.start;
        int i = d.wholeLen + d.fracLen - 1;
        for (; i >= 0 && all[i] == '9'; --i)
            all[i] = '0';
        if (i < 0) {
            --d.start;
            d.buf[d.start] = '1';
            ++d.wholeLen;
        } else {
            ++all[i];
        }
    }
    d.trimZeros();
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

Shape readShape(QByteArrayView pattern) {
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

// The shape of a pattern, read once per literal: a converter formats every amount of a run with
// the same two or three. The last few are kept by their text.
Shape shapeOf(QByteArrayView pattern) {
    struct Kept {
        char text[24];
        qsizetype size = -1;
        Shape shape;
    };
    thread_local Kept kept[4];
    thread_local unsigned next = 0;
    if (pattern.size() > qsizetype(sizeof kept[0].text))
        return readShape(pattern);
    for (const Kept& k : kept)
        if (k.size == pattern.size() && std::memcmp(k.text, pattern.data(), size_t(k.size)) == 0)
            return k.shape;
    Kept& k = kept[next++ % std::size(kept)];
    std::memcpy(k.text, pattern.data(), size_t(pattern.size()));
    k.size = pattern.size();
    k.shape = readShape(pattern);
    return k.shape;
}

// Writes the n whole digits with Indian grouping when asked:
// a comma before the last three digits, then before every two.
char* putWhole(char* out, const char* digits, qsizetype n, bool grouped) {
    for (qsizetype i = 0; i < n; ++i) {
        *out++ = digits[i];
        const qsizetype left = n - 1 - i;  // digits still to come
        if (grouped && left > 0 && (left == 3 || (left > 3 && (left - 3) % 2 == 0)))
            *out++ = ',';
    }
    return out;
}

QByteArray format(Decimal& d, QByteArrayView pattern) {
    const auto [minWhole, maxFrac, minFrac, grouped, hasPoint] = shapeOf(pattern);

    roundTo(d, maxFrac);
    // The whole part padded to its shown digits, in front of the digits in the buffer.
    const qsizetype pad = qMax<qsizetype>(0, minWhole - d.wholeLen);
    const qsizetype wholeLen = d.wholeLen + pad;
    const qsizetype fracShown = qMax<qsizetype>(d.fracLen, minFrac);
    const qsizetype size = 1 + wholeLen + wholeLen / 2 + 1 + fracShown;
    // Room for the text, and behind it for the padded digits.
    QByteArray text(size + (pad ? wholeLen : 0), Qt::Uninitialized);
    char* out = text.data();
    if (d.negative && !d.isZero())
        *out++ = '-';
    if (pad == 0) {
        out = putWhole(out, d.whole(), wholeLen, grouped);
    } else {
        // Only small numbers are padded: the padded digits go through a copy.
        char* digits = text.data() + size;
        std::memset(digits, '0', size_t(pad));
        std::memcpy(digits + pad, d.whole(), size_t(d.wholeLen));
        out = putWhole(out, digits, wholeLen, grouped);
    }
    if (hasPoint && maxFrac > 0) {
        *out++ = '.';
        std::memcpy(out, d.fraction(), size_t(d.fracLen));
        out += d.fracLen;
        for (qsizetype i = d.fracLen; i < minFrac; ++i)
            *out++ = '0';
    }
    text.truncate(out - text.data());
    return text;
}

QByteArray plain(const Decimal& d) {
    if (d.isZero())
        return "0";
    QByteArray out(d.wholeLen + d.fracLen + 3, Qt::Uninitialized);
    char* o = out.data();
    if (d.negative)
        *o++ = '-';
    if (d.wholeLen == 0) {
        *o++ = '0';
    } else {
        std::memcpy(o, d.whole(), size_t(d.wholeLen));
        o += d.wholeLen;
    }
    if (d.fracLen) {
        *o++ = '.';
        std::memcpy(o, d.fraction(), size_t(d.fracLen));
        o += d.fracLen;
    }
    out.truncate(o - out.data());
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
    // Most amounts: the ten-thousandths straight from the 15 digits, a half away from zero.
    quint64 q = 0;
    int exp = 0;
    if (std::isfinite(v) && exactSignificand(std::fabs(v), q, exp)) {
        const int cut = 10 - exp;  // digits of q below the fourth decimal place
        quint64 n = 0;
        if (cut > 0) {
            const quint64 p = kPow10[cut];
            n = q / p + (q % p >= p - p / 2 ? 1 : 0);
        } else {
            const quint64 p = kPow10[-cut];
            if (q > quint64(std::numeric_limits<qint64>::max()) / p)
                throw AppError(kOverflow);
            n = q * p;
        }
        const qint64 units = qint64(n);
        return Fixed{v < 0 ? -units : units};
    }
    Decimal d;
    decimalOf(v, d);
    roundTo(d, 4);
    // The units are the digits of the whole part and four places; more than a qint64 holds is
    // an overflow.
    quint64 n = 0;
    const char* digits = d.whole();
    const int count = d.wholeLen + 4;
    for (int i = 0; i < count; ++i) {
        const int digit = i < d.wholeLen + d.fracLen ? digits[i] - '0' : 0;
        if (n > (quint64(std::numeric_limits<qint64>::max()) - quint64(digit)) / 10)
            throw AppError(kOverflow);
        n = n * 10 + quint64(digit);
    }
    const qint64 units = qint64(n);
    return Fixed{d.negative ? -units : units};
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

QByteArray formatPattern(double v, QByteArrayView pattern) {
    Decimal d;
    decimalOf(v, d);
    return format(d, pattern);
}
QByteArray formatPattern(Fixed v, QByteArrayView pattern) {
    QByteArray text;
    appendPattern(text, v, pattern);
    return text;
}

void appendPattern(QByteArray& text, Fixed v, QByteArrayView pattern) {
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

    const qsizetype at = text.size();
    text.resize(at + 1 + nWhole + nWhole / 2 + 1 + qMax(nFrac, minFrac));
    char* const buf = text.data();
    char* out = buf + at;
    if (v.units < 0 && !zero)
        *out++ = '-';
    for (qsizetype i = nWhole - 1; i >= 0; --i) {
        *out++ = wholeDigits[i];
        // Indian groups: a comma before the last three digits, then before every two.
        if (grouped && i > 0 && (i == 3 || (i > 3 && (i - 3) % 2 == 0)))
            *out++ = ',';
    }
    if (hasPoint && maxFrac > 0) {
        *out++ = '.';
        std::memcpy(out, fracDigits, size_t(nFrac));
        out += nFrac;
        for (qsizetype i = nFrac; i < minFrac; ++i)
            *out++ = '0';
    }
    text.truncate(out - buf);
}

QByteArray plainNumber(double v) {
    // A whole number below 10^15 is its own 15-digit form.
    if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::trunc(v))
        return QByteArray::number(qint64(v));
    Decimal d;
    decimalOf(v, d);
    return plain(d);
}
QByteArray plainNumber(Fixed v) {
    Decimal d;
    decimalOf(v, d);
    return plain(d);
}

}  // namespace amount
