#pragma once
// Reading a contract note's print lines and writing its amounts, for the contract converters.
#include "frame/amount.h"
#include "frame/module1.h"
#include "platform/text.h"

#include <QByteArray>
#include <QByteArrayView>

namespace html::note {

// The n characters from column c (counted from 1), fewer on a short line.
inline QByteArray col(QByteArrayView line, qsizetype c, qsizetype n) { return text::field(line, c, n); }
// The same as a view into the line.
inline QByteArrayView view(QByteArrayView line, qsizetype c, qsizetype n) { return text::fieldView(line, c, n); }
inline QByteArray trim(QByteArrayView s) { return text::trimBlanks(s); }
inline bool isBlank(QByteArrayView s) { return text::trimBlanks(s).isEmpty(); }
inline double num(QByteArrayView s) { return text::val(s); }
// The shown form of an amount in a row.
inline QByteArray money(amount::Fixed a) { return amount::formatPattern(a, "#,##,##,##0.00"); }
inline QByteArray plain(double v) { return amount::plainNumber(v); }
// RoundAmount and RoundAmountHalfDown of the amount brought to four decimals with the pattern.
inline amount::Fixed rounded(double v, QByteArrayView pattern) { return PatternAmountRounded(v, pattern); }
inline amount::Fixed roundedHalfDown(double v, QByteArrayView pattern) { return PatternAmountHalfDown(v, pattern); }

}  // namespace html::note
