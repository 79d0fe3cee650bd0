#pragma once
// Report-text helpers. Print-file text stays bytes from input to output; it becomes
// QString only through Latin-1, one byte one character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>

namespace text {

// The n bytes from column col (counted from 1); a short line gives what is there.
QByteArray field(QByteArrayView line, qsizetype col, qsizetype n);
QString field(const QString& line, qsizetype col, qsizetype n);
inline QByteArray field(const QByteArray& line, qsizetype col, qsizetype n) {
    return field(QByteArrayView(line), col, n);
}
// The same field as a view into the line.
inline QByteArrayView fieldView(QByteArrayView line, qsizetype col, qsizetype n) {
    if (col < 1 || n <= 0 || col > line.size())
        return {};
    return line.sliced(col - 1, qMin(n, line.size() - (col - 1)));
}
// Whether the marker stands exactly at column col (counted from 1); no copy of the line.
inline bool fieldIs(QByteArrayView line, qsizetype col, QByteArrayView marker) {
    // memcmp rather than the view's ==: this runs on every line, and a marker's size is known
    // where it is called, so the compare is a few instructions in place.
    return col >= 1 && line.size() >= col - 1 + marker.size() &&
           (marker.isEmpty() || std::memcmp(line.data() + (col - 1), marker.data(), size_t(marker.size())) == 0);
}
// The same, letter case aside.
inline bool fieldIsNoCase(QByteArrayView line, qsizetype col, QByteArrayView marker) {
    return col >= 1 && line.size() >= col - 1 + marker.size() &&
           line.sliced(col - 1, marker.size()).compare(marker, Qt::CaseInsensitive) == 0;
}
// Whether the characters from column col are the marker (exactly, letter case counting).
bool at(QByteArrayView line, qsizetype col, QByteArrayView marker);
// Appends the line and CR LF.
inline void appendLine(QByteArray& to, QByteArrayView line) {
    const qsizetype at = to.size();
    const char* from = line.data();
    if (from >= to.constData() && from <= to.constData() + at) {  // a line of to itself
        to += line;
        to += QByteArrayView("\r\n");
        return;
    }
    // Every line of a long report comes here: one resize (which grows the storage by
    // doubling) and a copy, in place of two general inserts.
    to.resize(at + line.size() + 2);
    char* p = to.data() + at;
    if (!line.isEmpty())
        std::memcpy(p, from, size_t(line.size()));
    p[line.size()] = '\r';
    p[line.size() + 1] = '\n';
}
// A-Z to a-z, every other character as it is: the letter case that codes and file names
// ignore.
constexpr char16_t foldAZ(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }
// Whether the line's last character is a form feed.
inline bool isPageEnd(QByteArrayView line) { return !line.isEmpty() && line.back() == '\f'; }

// Without leading and trailing blanks (only 0x20: form feeds and tabs stay).
QByteArray trimBlanks(QByteArrayView s);
QString trimBlanks(const QString& s);
inline QByteArray trimBlanks(const QByteArray& s) { return trimBlanks(QByteArrayView(s)); }
QByteArray trimRightBlanks(QByteArrayView s);
QString trimRightBlanks(const QString& s);
// The same as a view into the text, for a test that needs no copy.
QByteArrayView trimBlanksView(QByteArrayView s);
QStringView trimBlanksView(QStringView s);
// Whether the text is blanks only (or empty).
inline bool isBlank(QByteArrayView s) { return trimBlanksView(s).isEmpty(); }
inline bool isBlank(QStringView s) { return trimBlanksView(s).isEmpty(); }

// The number that the text's leading part spells: blanks are skipped, reading stops at
// the first character that cannot continue a number, no number gives 0.
double val(QByteArrayView s);
double val(const QString& s);

bool contains(QByteArrayView hay, QByteArrayView needle);
bool containsNoCase(QByteArrayView hay, QByteArrayView needle);

// A client code or print group that may stand in a file name: letters, digits and "-" only,
// not empty.
bool isFileNamePart(QStringView s);
// A text from a print file as part of a file name: without \ / : * ? " < > | and control
// characters, so that the name stays in its folder.
QByteArray withoutPathCharacters(QByteArrayView s);

QString fromLatin1(QByteArrayView bytes);
// Characters above U+00FF become '?'.
QByteArray toLatin1(const QString& s);

}  // namespace text
