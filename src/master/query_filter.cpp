/*
 * Builds the query filter's pieces. These are the operator list, one criterion per field, operator
 * and quoted value, the handling of a trailing joiner, and the final statement. A query grows by
 * appending criteria and joiners, and statement drops a dangling joiner before wrapping. fields
 * offers only the fieldname rows that MASTER really has, leaving out its Yes/No fields.
 */
#include "master/query_filter.h"

#include "master/master_table.h"
#include "platform/dao.h"

#include <memory>

namespace qfilter {

const QStringList& operators() {
    static const QStringList ops{QStringLiteral("LIKE"), QStringLiteral("NOT LIKE"), QStringLiteral("="),
                                 QStringLiteral(">"),    QStringLiteral("<"),        QStringLiteral(">="),
                                 QStringLiteral("<="),   QStringLiteral("<>")};
    return ops;
}

QString valueAfterAdd(const QString& op, const QString& value) {
    if (op == QLatin1String("LIKE") || op == QLatin1String("NOT LIKE"))
        return value + u'*';
    return value;
}

QString criterion(const QString& field, const QString& op, const QString& value) {
    return u' ' + field + u' ' + op + u' ' + dao::textLiteral(value);
}

bool endsWithJoiner(const QString& query) {
    // Both joiners are four characters long, so the trimmed last four characters show either one.
    // " or " trims to "or".
    const QString tail = query.right(4).trimmed();
    return tail == QLatin1String("and") || tail == QLatin1String("or");
}

QString withoutTrailingJoiner(const QString& query) {
    // Exactly the joiner's four characters are cut.
    return endsWithJoiner(query) ? query.left(query.size() - 4) : query;
}

QString statement(const QString& query) {
    return QStringLiteral("select * from MASTER where ") + withoutTrailingJoiner(query);
}

QStringList fields(dao::Database& db) {
    const QStringList master = db.openTable(QStringLiteral("MASTER"))->fieldNames();
    // Every value goes in as text, which a Yes/No field can never be compared with.
    const QStringList yesNo{QStringLiteral("FLAG"), QStringLiteral("EMAILFILE")};
    QStringList out;
    // Both comparisons ignore letter case. A row naming no field of MASTER is left out.
    for (const QString& f : fieldnameRows(db))
        if (master.contains(f, Qt::CaseInsensitive) && !yesNo.contains(f, Qt::CaseInsensitive))
            out << f;
    return out;
}

}  // namespace qfilter
