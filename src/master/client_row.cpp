/*
 * Turns the current row's field values into text, optional text or a Yes/No flag; a missing or
 * null value counts as absent.
 */
#include "master/client_row.h"

#include "platform/dao.h"

namespace master {

QString ClientRow::text(const QString& name) const { return optionalText(name).value_or(QString()); }

std::optional<QString> ClientRow::optionalText(const QString& name) const {
    const QVariant v = row_.value(name);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

bool ClientRow::yesNo(const QString& name) const {
    const QVariant v = row_.value(name);
    // Any value that converts to a nonzero integer reads as Yes.
    return v.isValid() && !v.isNull() && v.toInt() != 0;
}

}  // namespace master
