#pragma once
// The shared text and amount routines of the program's code module.
#include "frame/amount.h"

#include <QByteArrayView>
#include <QString>

struct RunState;

// The numeric value of an amount text rounded to two decimals: the value times 100, rounded to
// the nearest whole number with an exact half going to the even one, divided by 100.
double RoundAmount(QByteArrayView text);
double RoundAmount(const QString& text);

// As RoundAmount, except that an amount lying exactly half-way between two hundredths gives the
// lower of the two (0.1250 -> 0.12, 0.1350 -> 0.13). A text whose last two characters do not
// read as a number raises the type-mismatch error 13.
double RoundAmountHalfDown(QByteArrayView text);
double RoundAmountHalfDown(const QString& text);

// The amount v brought to four decimals with a pattern literal and read back: the value of
// formatPattern(v, pattern). PatternAmount also rounds it as RoundAmount and
// PatternAmountHalfDown as RoundAmountHalfDown, each result as a fixed amount. These are what
// the contract notes do with every trade, without the text in between.
amount::Fixed PatternAmount(double v, QByteArrayView pattern);
amount::Fixed PatternAmountRounded(double v, QByteArrayView pattern);
amount::Fixed PatternAmountHalfDown(double v, QByteArrayView pattern);

// How many of the first n characters of the text equal ch (case counts), n being the text's
// length without leading and trailing blanks. Counts with rs.LoopIndex and leaves it at n + 1.
// A ch of other than one character never matches. n above 32767 raises overflow (6).
double CountChar(RunState& rs, const QString& text, const QString& ch);
double CountChar(RunState& rs, QByteArrayView text, QByteArrayView ch);
