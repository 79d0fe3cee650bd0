#pragma once
// The query filter's statement: criteria of field, operator and value joined by " and" or
// " or ", each value one quoted text literal, each field one that MASTER has.
#include <QString>
#include <QStringList>

namespace dao {
class Database;
}

namespace qfilter {

// "LIKE", "NOT LIKE", "=", ">", "<", ">=", "<=", "<>", in the list's order.
const QStringList& operators();

// The value box after "Add to Query": a LIKE or NOT LIKE value gets "*" and so matches the
// beginning of the field.
QString valueAfterAdd(const QString& op, const QString& value);
// One criterion: a blank, the field, a blank, the operator, a blank and the quoted value.
QString criterion(const QString& field, const QString& op, const QString& value);

inline const QString AndJoiner = QStringLiteral(" and");
inline const QString OrJoiner = QStringLiteral(" or ");
// The query ends in a joiner (its last four characters, without blanks, are "and" or "or").
bool endsWithJoiner(const QString& query);
// The statement that Set Filter opens: the query without a trailing joiner under
// "select * from MASTER where ".
QString statement(const QString& query);
// The query without its trailing joiner.
QString withoutTrailingJoiner(const QString& query);

// The rows of table fieldname that name a text field of MASTER, in the table's order: a row
// that names anything else (or a Yes/No field) is no field to filter on and is left out.
QStringList fields(dao::Database& db);

}  // namespace qfilter
