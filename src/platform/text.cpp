#include "platform/text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace text {

QByteArray field(QByteArrayView line, qsizetype col, qsizetype n) {
    if (col < 1 || n <= 0 || col > line.size())
        return {};
    return line.sliced(col - 1, qMin(n, line.size() - (col - 1))).toByteArray();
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

QByteArray trimRightBlanks(QByteArrayView s) {
    auto [b, e] = blankBounds(s, false);
    return s.sliced(b, e - b).toByteArray();
}

QString trimRightBlanks(const QString& s) {
    auto [b, e] = blankBounds(s, false);
    return s.left(e);
}

double val(QByteArrayView s) {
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

bool containsNoCase(QByteArrayView hay, QByteArrayView needle) {
    if (needle.isEmpty())
        return true;
    return QByteArray(hay.data(), hay.size()).toUpper().indexOf(QByteArray(needle.data(), needle.size()).toUpper()) >= 0;
}

bool containsNoCase(const QString& hay, const QString& needle) {
    return hay.contains(needle, Qt::CaseInsensitive);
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
