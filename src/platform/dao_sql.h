#pragma once
// The Jet SQL dialect on SQLite: statement rewriting, the string functions and LIKE.
#include <QString>
#include <QStringView>

#include <optional>

struct sqlite3;

namespace dao::sql {

// The statement in SQLite's dialect: `DELETE * FROM` loses its star, TRUE and FALSE become -1
// and 0, double-quoted texts become single-quoted, `&` joins texts, the Jet string functions
// take their registered names, and every text literal and `?` compares without regard to
// letter case (a function's result carries no column collation).
QString translate(const QString& jetSql);

// A SELECT over one table that can be walked by row id: the parts a keyset needs.
struct SimpleSelect {
    QString selectList;    // translated
    QString from;          // table with its alias, translated
    QString table;         // bare table name
    QString tail;          // WHERE / ORDER BY ... (translated), may be empty
    int listParams = 0;    // `?` in the select list
    bool ordered = false;  // has its own ORDER BY
};
std::optional<SimpleSelect> simpleSelect(const QString& jetSql);

// Jet's LIKE: `*` any run, `?` one character, `#` one digit, `[a-z]`, `[!...]`; letter case
// ignored. An unclosed `[` raises 93.
bool like(QStringView value, QStringView pattern);

// Registers like() and the jet_* functions on a connection.
void registerFunctions(sqlite3* db);

}  // namespace dao::sql
