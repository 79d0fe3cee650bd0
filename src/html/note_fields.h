#pragma once
// Reading a contract note's print lines and writing its amounts, for the contract converters.
#include "frame/amount.h"
#include "frame/module1.h"
#include "platform/text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace html::note {

// The n characters from column c (counted from 1), fewer on a short line.
inline QByteArray col(QByteArrayView line, qsizetype c, qsizetype n) { return text::field(line, c, n); }
// The same as a view into the line.
inline QByteArrayView view(QByteArrayView line, qsizetype c, qsizetype n) { return text::fieldView(line, c, n); }
inline QByteArray trim(QByteArrayView s) { return text::trimBlanks(s); }
// The field without its leading and trailing blanks, as a view: for a test on every row.
inline QByteArrayView trimmedView(QByteArrayView s) { return text::trimBlanksView(s); }
using text::isBlank;
// Keeps a value that outlives the run (as the last scrip) equal to the field, converting the
// field only when it differs.
inline void keep(QString& kept, QByteArrayView field) {
    if (kept != QLatin1StringView(field.data(), field.size()))
        kept = text::fromLatin1(field);
}
// The same for a copy of the field kept between rows.
inline void keep(QByteArray& kept, QByteArrayView field) {
    if (kept != field)
        kept = field.toByteArray();
}
inline double num(QByteArrayView s) { return text::val(s); }
// The shown form of an amount in a row.
inline QByteArray money(amount::Fixed a) { return amount::formatPattern(a, "#,##,##,##0.00"); }
inline QByteArray plain(double v) { return amount::plainNumber(v); }
// RoundAmount and RoundAmountHalfDown of the amount brought to four decimals with the pattern.
inline amount::Fixed rounded(double v, QByteArrayView pattern) { return PatternAmountRounded(v, pattern); }
inline amount::Fixed roundedHalfDown(double v, QByteArrayView pattern) { return PatternAmountHalfDown(v, pattern); }

// The buy and sell sums of a note and of its current scrip or contract: exact sums of the
// rounded trade amounts, quantities as the report prints them.
struct BuySellSums {
    double scripBuyQty = 0, scripSellQty = 0;
    amount::Fixed scripBuy, scripSell, noteBuy, noteSell;

    // A trade of the quantity at the rounded amount.
    void add(bool buy, amount::Fixed amt, double qty) {
        if (buy) {
            noteBuy += amt;
            scripBuy += amt;
            scripBuyQty += qty;
        } else {
            noteSell += amt;
            scripSell += amt;
            scripSellQty += qty;
        }
    }
    void clearScrip() {
        scripBuyQty = scripSellQty = 0;
        scripBuy = scripSell = {};
    }
    void clearSums() {
        clearScrip();
        noteBuy = noteSell = {};
    }
};

}  // namespace html::note
