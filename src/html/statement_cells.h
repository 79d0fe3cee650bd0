#pragma once
// The number cells of the statement converters, written straight into a row block. A field
// already printed the way the cell shows it is copied as it is; anything else goes through
// the amount formats.
#include "frame/amount.h"

#include <QByteArray>
#include <QByteArrayView>

namespace html {

// The field's amount, and with out its text in Indian groups at places decimals (2 or 4)
// appended to out.
amount::Fixed appendStatementAmount(QByteArray* out, QByteArrayView field, int places);

// A quantity field's plain number, every "," left out, appended to out.
void appendPlainQuantity(QByteArray& out, QByteArrayView field);

}  // namespace html
