#pragma once
// The number cells of the statement converters, written straight into a row block. A field
// already printed the way the cell shows it is copied as it is; anything else goes through
// the amount formats.
#include "frame/amount.h"

#include <QByteArray>
#include <QByteArrayView>

namespace html {

// The field's amount. With shown (and spare), its text in Indian groups at places decimals
// (2 or 4): the field's own text when it is printed that way, else the amount formatted into
// spare.
amount::Fixed statementAmount(QByteArrayView field, int places, QByteArrayView* shown = nullptr,
                              QByteArray* spare = nullptr);

// A quantity field's plain number, every "," left out, appended to out.
void appendPlainQuantity(QByteArray& out, QByteArrayView field);

}  // namespace html
