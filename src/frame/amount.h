#pragma once
// Amounts as the converters show them: fixed-point sums, pattern formats and the plain number.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace amount {

// A signed count of ten-thousandths. Sums and differences are exact.
struct Fixed {
    qint64 units = 0;

    Fixed& operator+=(Fixed o) {
        units += o.units;
        return *this;
    }
    Fixed& operator-=(Fixed o) {
        units -= o.units;
        return *this;
    }
    friend Fixed operator+(Fixed a, Fixed b) { return a += b; }
    friend Fixed operator-(Fixed a, Fixed b) { return a -= b; }
    friend Fixed operator-(Fixed a) { return Fixed{-a.units}; }
    friend bool operator==(Fixed a, Fixed b) { return a.units == b.units; }
    friend bool operator<(Fixed a, Fixed b) { return a.units < b.units; }
    Fixed abs() const { return Fixed{units < 0 ? -units : units}; }
    bool isZero() const { return units == 0; }
    double toDouble() const { return double(units) / 10000.0; }
};

// The value rounded to the nearest ten-thousandth, a half away from zero, judged on its
// 15-digit decimal form (so 0.00005 gives 0.0001). Beyond the range of Fixed: overflow (6).
Fixed fixedFromDouble(double v);
// The numeric value of the text, rounded as above.
Fixed fixedFromText(QByteArrayView text);
// The same after every "," is removed: "1,23,456.50" is 123456.5; a blank field gives 0.
Fixed fixedFromField(QByteArrayView field);

// The amount written with a pattern literal: "0" a digit always shown, "#" a digit shown only
// when significant, "." the decimal point, a "," between digit places asks for Indian
// grouping (the last three digits, then twos). Rounded half away from zero on the decimal
// value to the pattern's decimal places; a leading "-" when the shown amount is not zero.
QByteArray formatPattern(double v, QByteArrayView pattern);
QByteArray formatPattern(Fixed v, QByteArrayView pattern);
// The same appended to out, for a row built in one buffer.
void appendPattern(QByteArray& out, Fixed v, QByteArrayView pattern);

// The shortest plain decimal form: no grouping, no trailing zeros, no point for a whole
// number, at most 15 significant digits ("1500", "12.5", "-0.25", "0").
QByteArray plainNumber(double v);
QByteArray plainNumber(Fixed v);

}  // namespace amount
