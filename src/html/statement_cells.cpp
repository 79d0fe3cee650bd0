#include "html/statement_cells.h"

#include "platform/text.h"

namespace html {

namespace {

constexpr int kMaxDigits = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A field printed as the pattern shows its amount: blanks, "-" for an amount that is not
// zero, whole digits in Indian groups (three last, twos before) with no leading zero, "." and
// exactly places digits, blanks; at most 15 digits, so the value is exact. The shown text
// goes to text.
bool asShown(QByteArrayView field, int places, amount::Fixed& value, QByteArrayView& text) {
    const QByteArrayView f = text::trimBlanksView(field);
    qsizetype i = 0;
    const qsizetype n = f.size();
    const bool negative = i < n && f[i] == '-';
    if (negative)
        ++i;
    const qsizetype point = n - places - 1;
    if (point <= i || f[point] != '.' || (f[i] == '0' && point - i > 1))
        return false;
    qint64 units = 0;
    int digits = 0, group = 0, commas = 0;
    for (qsizetype j = i; j < point; ++j) {
        const char c = f[j];
        if (isDigit(c)) {
            units = units * 10 + (c - '0');
            ++digits;
            if (++group > 3)
                return false;
        } else if (c == ',' && group >= (commas ? 2 : 1) && group <= 2) {
            ++commas;
            group = 0;
        } else {
            return false;
        }
    }
    if (group < (commas ? 3 : 1) || digits + places > kMaxDigits)
        return false;
    for (qsizetype j = point + 1; j < n; ++j) {
        if (!isDigit(f[j]))
            return false;
        units = units * 10 + (f[j] - '0');
    }
    if (negative && units == 0)
        return false;
    for (int p = places; p < 4; ++p)
        units *= 10;
    value.units = negative ? -units : units;
    text = f;
    return true;
}

}  // namespace

amount::Fixed statementAmount(QByteArrayView field, int places, QByteArrayView* shown, QByteArray* spare) {
    amount::Fixed value;
    QByteArrayView text;
    if (asShown(field, places, value, text)) {
        if (shown)
            *shown = text;
        return value;
    }
    value = amount::fixedFromField(field);
    if (shown) {
        *spare = amount::formatPattern(value, places == 4 ? QByteArrayView("##,##,##0.0000")
                                                        : QByteArrayView("##,##,##0.00"));
        *shown = *spare;
    }
    return value;
}

void appendPlainQuantity(QByteArray& out, QByteArrayView field) {
    // Only blanks, "," and digits: the value is the digits read as one number.
    qsizetype first = -1;
    int significant = 0;
    bool plain = true;
    for (qsizetype j = 0; j < field.size() && plain; ++j) {
        const char c = field[j];
        if (isDigit(c)) {
            if (first < 0 && c != '0')
                first = j;
            if (first >= 0)
                ++significant;
        } else {
            plain = c == ' ' || c == ',';
        }
    }
    if (plain && significant <= kMaxDigits) {
        if (first < 0) {
            out += '0';
            return;
        }
        for (qsizetype j = first; j < field.size(); ++j)
            if (isDigit(field[j]))
                out += field[j];
        return;
    }
    const QByteArray digits = field.toByteArray().replace(',', "");
    out += amount::plainNumber(text::val(QByteArrayView(digits)));
}

}  // namespace html
