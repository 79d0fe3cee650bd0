#include "platform/text.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text {

namespace {
inline char lowerAscii(char c) { return char(foldAZ(char16_t(uchar(c)))); }
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c; }
}  // namespace

QByteArray field(QByteArrayView line, qsizetype col, qsizetype n) {
    return fieldView(line, col, n).toByteArray();
}


bool at(QByteArrayView line, qsizetype col, QByteArrayView marker) {
    return col >= 1 && line.size() >= col - 1 + marker.size() &&
           line.sliced(col - 1, marker.size()) == marker;
}

QString field(const QString& line, qsizetype col, qsizetype n) {
    if (col < 1 || n <= 0 || col > line.size())
        return {};
    return line.mid(col - 1, n);
}

namespace {
template <typename View>
std::pair<qsizetype, qsizetype> blankBounds(const View& s, bool left) {
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == ' ')
            ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return {b, e};
}
}  // namespace

QByteArray trimBlanks(QByteArrayView s) {
    auto [b, e] = blankBounds(s, true);
    return s.sliced(b, e - b).toByteArray();
}

QString trimBlanks(const QString& s) {
    auto [b, e] = blankBounds(s, true);
    return s.mid(b, e - b);
}

QByteArrayView trimBlanksView(QByteArrayView s) {
    auto [b, e] = blankBounds(s, true);
    return s.sliced(b, e - b);
}

QStringView trimBlanksView(QStringView s) {
    auto [b, e] = blankBounds(s, true);
    return s.sliced(b, e - b);
}

QByteArray trimRightBlanks(QByteArrayView s) {
    auto [b, e] = blankBounds(s, false);
    return s.sliced(b, e - b).toByteArray();
}

QString trimRightBlanks(const QString& s) {
    auto [b, e] = blankBounds(s, false);
    return s.left(e);
}

namespace {

// The usual amount or quantity, [blanks][sign]digits[.digits] with blanks anywhere between
// the digits, without strtod: an integer mantissa below 2^53 divided by a power of ten below
// 10^23 is two exact doubles, and their quotient is correctly rounded, the double strtod gives
// for the text. Anything else (an exponent, more digits, no digits): nullopt.
std::optional<double> quickVal(QByteArrayView s) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 kExact = quint64(1) << 53;
    const char* p = s.data();
    const char* const end = p + s.size();
    auto skip = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n'))
            ++p;
    };
    skip();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    quint64 m = 0;
    bool any = false;
    for (skip(); p < end && *p >= '0' && *p <= '9'; skip()) {
        m = m * 10 + quint64(*p++ - '0');
        if (m >= kExact)
            return std::nullopt;
        any = true;
    }
    int places = 0;
    if (p < end && *p == '.') {
        ++p;
        for (skip(); p < end && *p >= '0' && *p <= '9'; skip()) {
            m = m * 10 + quint64(*p++ - '0');
            if (m >= kExact || ++places >= int(std::size(kPowers)))
                return std::nullopt;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D'))
        return std::nullopt;
    const double v = double(m) / kPowers[places];
    return negative ? -v : v;
}

}  // namespace

double val(QByteArrayView s) {
    if (const std::optional<double> quick = quickVal(s))
        return *quick;
    // Gather the number's characters, skipping blanks, tabs and line feeds as the
    // platform's Val does, then parse the ASCII form independently of the locale.
    std::string num;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skip = [&] {
        while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
            ++i;
    };
    auto digits = [&] {
        bool any = false;
        for (skip(); i < n && s[i] >= '0' && s[i] <= '9'; skip()) {
            num.push_back(s[i++]);
            any = true;
        }
        return any;
    };
    skip();
    if (i < n && (s[i] == '+' || s[i] == '-'))
        num.push_back(s[i++]);
    bool mant = digits();
    if (i < n && s[i] == '.') {
        num.push_back('.');
        ++i;
        mant = digits() || mant;
    }
    if (!mant)
        return 0.0;
    skip();
    if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        const std::string keep = num;
        num.push_back('e');
        ++i;
        skip();
        if (i < n && (s[i] == '+' || s[i] == '-'))
            num.push_back(s[i++]);
        if (!digits())
            num = keep;
    }
    // strtod with the "C" number form: the gathered text holds only ASCII digits, sign,
    // '.' and 'e', and a C++ program starts in the "C" locale for LC_NUMERIC.
    return std::strtod(num.c_str(), nullptr);
}

double val(const QString& s) { return val(QByteArrayView(toLatin1(s))); }

bool contains(QByteArrayView hay, QByteArrayView needle) { return hay.indexOf(needle) >= 0; }

bool isFileNamePart(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

bool containsNoCase(QByteArrayView hay, QByteArrayView needle) {
    // This runs on every line of a long report: no copy of the line, and the scan for a
    // candidate is memchr's, on a byte of the needle that letter case does not change (the
    // last such, ':' in the markers), or on its first letter in both cases.
    const qsizetype n = needle.size();
    const qsizetype hn = hay.size();
    if (n == 0)
        return true;
    if (hn < n)
        return false;
    const char* h = hay.data();
    auto matchesAt = [&](qsizetype start) {
        for (qsizetype i = 0; i < n; ++i)
            if (lowerAscii(h[start + i]) != lowerAscii(needle[i]))
                return false;
        return true;
    };
#if defined(__SSE2__)
    // Sixteen places at a time: a place is a candidate when its first and last byte are the
    // needle's, letter case aside (a letter's case bit is set on both sides first), and only
    // candidates are compared in full. One pass over the line, whatever the needle.
    if (n >= 2 && hn - n + 1 >= 16) {
        auto probe = [](char c, __m128i& fold, __m128i& want) {
            const bool letter = lowerAscii(c) != upperAscii(c);
            fold = _mm_set1_epi8(letter ? char(0x20) : char(0));
            want = _mm_set1_epi8(letter ? lowerAscii(c) : c);
        };
        __m128i foldFirst, wantFirst, foldLast, wantLast;
        probe(needle[0], foldFirst, wantFirst);
        probe(needle[n - 1], foldLast, wantLast);
        const qsizetype lastBlock = hn - n - 15;  // the last block's first place
        for (qsizetype i = 0;; i += 16) {
            if (i > lastBlock)
                i = lastBlock;  // the last block overlaps the one before it
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
            const __m128i both =
                _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(first, foldFirst), wantFirst),
                              _mm_cmpeq_epi8(_mm_or_si128(last, foldLast), wantLast));
            for (unsigned mask = unsigned(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1)
                if (matchesAt(i + __builtin_ctz(mask)))
                    return true;
            if (i == lastBlock)
                return false;
        }
    }
#endif
    auto find = [&](char c, qsizetype from, qsizetype last) -> qsizetype {
        if (from > last)
            return -1;
        const void* p = std::memchr(h + from, static_cast<unsigned char>(c), size_t(last - from + 1));
        return p ? static_cast<const char*>(p) - h : -1;
    };

    qsizetype anchor = -1;
    for (qsizetype i = n - 1; i >= 0; --i)
        if (lowerAscii(needle[i]) == upperAscii(needle[i]) && needle[i] != ' ') {
            anchor = i;
            break;
        }
    if (anchor >= 0) {
        const qsizetype last = hn - n + anchor;
        for (qsizetype pos = find(needle[anchor], anchor, last); pos >= 0;
             pos = find(needle[anchor], pos + 1, last))
            if (matchesAt(pos - anchor))
                return true;
        return false;
    }

    const qsizetype last = hn - n;
    const char lo = lowerAscii(needle[0]), up = upperAscii(needle[0]);
    qsizetype nextLo = find(lo, 0, last);
    qsizetype nextUp = lo == up ? -1 : find(up, 0, last);
    while (nextLo >= 0 || nextUp >= 0) {
        const bool takeLo = nextUp < 0 || (nextLo >= 0 && nextLo < nextUp);
        const qsizetype pos = takeLo ? nextLo : nextUp;
        if (matchesAt(pos))
            return true;
        if (takeLo)
            nextLo = find(lo, pos + 1, last);
        else
            nextUp = find(up, pos + 1, last);
    }
    return false;
}

QByteArray withoutPathCharacters(QByteArrayView s) {
    QByteArray out;
    out.reserve(s.size());
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || QByteArrayView("\\/:*?\"<>|").contains(c))
            continue;
        out += c;
    }
    return out;
}

QString fromLatin1(QByteArrayView bytes) { return QString::fromLatin1(bytes); }

QByteArray toLatin1(const QString& s) {
    QByteArray out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        out[i] = c <= 0xFF ? char(c) : '?';
    }
    return out;
}

}  // namespace text
