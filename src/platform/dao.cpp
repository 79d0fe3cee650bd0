/*
 * Implements the Database and Recordset of dao.h over a Connection that the database and its
 * record sets share. Database translates statements with sql::translate, runs them through Query,
 * and builds a Recordset::Impl for each open. A table-type set reads the table live, with one
 * LIMIT 1 query per move, ordered by the current index and then by rowid. A dynaset over one known
 * table stores only row ids at open and reads a record's values when it becomes current; every
 * other set is a copy held in rows. Edits collect converted values until update() writes them by
 * rowid, and nested transactions count their depth on the Connection.
 */
#include "platform/dao.h"

#include "platform/dao_engine.h"
#include "platform/dao_sql.h"
#include "platform/errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <sqlite3.h>

#include <optional>

namespace dao {

using detail::Connection;
using detail::ident;
using detail::Query;
using detail::TableInfo;

namespace {

// A bare table name, as DAO takes it in place of a query.
bool bareName(const QString& s, QString& name) {
    // Matches a bracketed name (any characters but ']') or a plain identifier, with only
    // whitespace around it: "  [Order Details] " gives "Order Details", "Orders" gives "Orders",
    // and "SELECT * FROM x" fails.
    static const QRegularExpression re(QStringLiteral("^\\s*(?:\\[([^\\]]+)\\]|([A-Za-z_]\\w*))\\s*$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    // Group 1 is empty when the unbracketed form matched, so the name then comes from group 2.
    name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    return true;
}

}  // namespace

// The state of one record set. type and keyset choose how it moves: live table queries, row ids
// read at open, or a copy. bof, eof, onRow and deleted describe where it stands.
struct Recordset::Impl {
    std::shared_ptr<Connection> conn;
    RecordsetType type = RecordsetType::Table;
    bool closed = false;
    QString source;  // translated query of a dynaset or snapshot
    QVariantList params;

    QStringList names;
    std::optional<TableInfo> base;
    QVector<int> baseCol;  // column of the base table behind each field, -1 when not writable
    bool updatable = false;
    bool keyset = false;  // a dynaset walked by row id

    // bof and eof both true with no current record mean an empty set; only one of them true means
    // the set has moved off that end.
    bool bof = true, eof = true, noMatch = false;
    // deleted means the record that stood current was removed through this set, or was found gone;
    // onRow is false then.
    bool onRow = false, deleted = false;
    // The current record's row id, which edit, update and delete address. noCurrent() keeps it, so
    // a move after a delete continues from where the deleted record stood.
    qint64 rowid = 0;
    QVariantList key;  // index fields of the current record (table type)
    QVector<QVariant> row;

    int index = -1;  // into base->indexes (table type)

    QString keysetSql, liveSql;
    QVariantList keysetParams, listParams;
    // Row ids in the order of the open. A deleted record stays in the list and is marked in
    // gonePos instead, so positions, which serve as bookmarks, keep their meaning.
    QVector<qint64> keys;
    QSet<qsizetype> gonePos;  // keyset positions this set deleted
    // Position in keys or rows: -1 before the first record, and the list's size after moving past
    // the last.
    qsizetype pos = -1;
    QVector<QVector<QVariant>> rows;  // snapshot copy

    EditMode mode = EditMode::None;
    // Field position to value already converted for its base column; filled by setValue, written
    // by update.
    QHash<int, QVariant> changes;
    QVariant lastModified;

    // Every public entry calls this first. After Recordset::close it throws ObjectInvalid, and it
    // passes through the connection's handle() before any query uses the connection.
    Connection& db() const {
        if (closed)
            throw AppError(err::ObjectInvalid);
        conn->handle();
        return *conn;
    }

    // Linear search ignoring letter case; with duplicate names the first one wins.
    int field(const QString& name) const {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw AppError(err::ItemNotFound);
    }

    QString table() const { return ident(base->name); }

    void dropEdit() {
        mode = EditMode::None;
        changes.clear();
    }

    void noCurrent() {
        onRow = false;
        deleted = false;
        row.clear();
    }

    void landed() {
        onRow = true;
        deleted = false;
        bof = eof = false;
    }

    // ---- table type: live queries on the table, by index order or row id ----

    void landTable(const Query& q) {
        // The query is "SELECT rowid, *", so column 0 is the row id and field i is query column i
        // + 1.
        rowid = q.value(0).toLongLong();
        row.resize(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = q.value(i + 1);
        // The current index's field values are kept so that the next tableScan can start from this
        // record.
        key.clear();
        if (index >= 0)
            for (const QString& c : base->indexes[index].columns)
                key << row[base->column(c)];
        landed();
    }

    // Returns false when no row has that id, leaving the current record as it was.
    bool fetchTable(qint64 id) {
        Query q(db(), QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid=?").arg(table()), {id});
        if (!q.next())
            return false;
        landTable(q);
        return true;
    }

    QStringList indexColumns() const { return index >= 0 ? base->indexes[index].columns : QStringList{}; }

    // Orders by the index columns from orderFrom on and then by rowid, all in one direction, which
    // gives a total order. Columns before orderFrom are already fixed by equality in where.
    // Example: an index (a, b) with orderFrom 1, going forward, gives "ORDER BY b ASC, rowid ASC
    // LIMIT 1".
    bool tryTable(const QStringList& where, const QVariantList& ps, int orderFrom, bool forward) {
        const QStringList cols = indexColumns();
        const QString dir = forward ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        QStringList order;
        for (int j = orderFrom; j < cols.size(); ++j)
            order << ident(cols[j]) + dir;
        order << QStringLiteral("rowid") + dir;
        QString sql = QStringLiteral("SELECT rowid, * FROM ") + table();
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1");
        Query q(db(), sql, ps);
        if (!q.next())
            return false;
        landTable(q);
        return true;
    }

    // The first record (forward) or the last (backward) in index order beyond the given key:
    // records whose leading fields equal the key and whose row id passes the bound (or, with
    // includeEqual and no bound, all records equal to the key), then records whose fields
    // compare beyond it. Null sorts before every value. Each step is one indexed query.
    bool tableScan(bool forward, const QVariantList& k, std::optional<qint64> rowidBound, bool includeEqual) {
        // Tries levels from the full key down to none, and the first hit wins. Example: index (a,
        // b), key (5, 'x'), forward, bound 12. Level 2 tries a IS 5 AND b IS 'x' AND rowid > 12,
        // level 1 tries a IS 5 AND b > 'x', and level 0 tries a > 5. An empty key with
        // includeEqual reads the whole table in index order.
        const QStringList cols = indexColumns();
        const int m = int(k.size());
        for (int level = m; level >= 0; --level) {
            QStringList where;
            QVariantList ps;
            for (int j = 0; j < level; ++j) {
                where << ident(cols[j]) + QStringLiteral(" IS ?");
                ps << k[j];
            }
            // At full depth the rowid bound breaks ties among records equal on every given field.
            // Without a bound, includeEqual decides whether equal records count, as for ">="
            // against ">".
            if (level == m) {
                if (rowidBound) {
                    where << (forward ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?"));
                    ps << *rowidBound;
                } else if (!includeEqual) {
                    continue;
                }
                if (tryTable(where, ps, m, forward))
                    return true;
                continue;
            }
            const QString c = ident(cols[level]);
            const QVariant& v = k[level];
            // An invalid QVariant and a null one both count as Null here.
            const bool null = !v.isValid() || v.isNull();
            if (forward) {
                // Null sorts first, so going forward from Null any non-null value at this column
                // lies beyond it; "> NULL" would match nothing in SQL.
                if (null) {
                    where << c + QStringLiteral(" IS NOT NULL");
                } else {
                    where << c + QStringLiteral(" > ?");
                    ps << v;
                }
                if (tryTable(where, ps, level, true))
                    return true;
            } else if (!null) {
                // In descending order the values below v come first and the Nulls come after all
                // of them. "c < ?" never matches Null, so the Nulls take a second query with c
                // fixed to Null and the order starting at the next column.
                QStringList nullWhere = where;
                const QVariantList nullPs = ps;
                where << c + QStringLiteral(" < ?");
                ps << v;
                if (tryTable(where, ps, level, false))
                    return true;
                nullWhere << c + QStringLiteral(" IS NULL");
                if (tryTable(nullWhere, nullPs, level + 1, false))
                    return true;
            }
        }
        return false;
    }

    // ---- dynaset: row ids fixed at open, values read when a record becomes current ----

    bool fetchLive(qint64 id) {
        // Parameters of the select list come first and the row id fills the final "rowid=?".
        // Returns false once the row is gone.
        QVariantList ps = listParams;
        ps << id;
        Query q(db(), liveSql, ps);
        if (!q.next())
            return false;
        row.resize(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = q.value(i);
        rowid = id;
        landed();
        return true;
    }

    // From position p in steps of +1 or -1, the first record that still exists.
    bool keysetFrom(qsizetype p, int step) {
        // Skips positions this set deleted and rows that other connections removed. pos changes
        // only on success; past either end the result is false.
        for (; p >= 0 && p < keys.size(); p += step) {
            if (gonePos.contains(p))
                continue;
            if (fetchLive(keys[p])) {
                pos = p;
                return true;
            }
        }
        return false;
    }

    // An out-of-range position returns false without touching the state; last() on an empty copy
    // passes -1 here.
    bool snapAt(qsizetype p) {
        if (p < 0 || p >= rows.size())
            return false;
        row = rows[p];
        pos = p;
        landed();
        return true;
    }

    bool first() {
        if (type == RecordsetType::Table)
            return tableScan(true, {}, std::nullopt, true);
        return keyset ? keysetFrom(0, 1) : snapAt(0);
    }

    bool last() {
        if (type == RecordsetType::Table)
            return tableScan(false, {}, std::nullopt, true);
        // With no keys, keys.size() - 1 is -1, so the loop does not run and the result is false.
        return keyset ? keysetFrom(keys.size() - 1, -1) : snapAt(rows.size() - 1);
    }

    // Used on open, setIndex and requery: stands on the first record, or on an empty set has bof
    // and eof true and no current record.
    void positionAtStart() {
        if (!first()) {
            noCurrent();
            bof = eof = true;
        }
    }

    // Copies the whole result. Any statement that is not a SELECT is refused. baseCol is all -1,
    // so every field of a copy refuses setValue.
    void loadRows() {
        Query q(db(), source, params);
        if (!q.isSelect())
            throw AppError(err::InvalidOperation);
        names.clear();
        for (int i = 0; i < q.columns(); ++i)
            names << q.columnName(i);
        rows.clear();
        while (q.next()) {
            QVector<QVariant> r(names.size());
            for (int i = 0; i < names.size(); ++i)
                r[i] = q.value(i);
            rows.push_back(std::move(r));
        }
        baseCol = QVector<int>(names.size(), -1);
    }

    // Re-reads the ids; gonePos is cleared because its positions belonged to the old list.
    void loadKeyset() {
        Query q(db(), keysetSql, keysetParams);
        keys.clear();
        gonePos.clear();
        while (q.next())
            keys.push_back(q.value(0).toLongLong());
    }

    // A snapshot gives NotSupported. A dynaset that was read as a copy keeps updatable false and
    // gives ReadOnlyObject.
    void requireUpdatable() const {
        if (type == RecordsetType::Snapshot)
            throw AppError(err::NotSupported);
        if (!updatable)
            throw AppError(err::ReadOnlyObject);
    }

    // Re-reads the current record by rowid, through the table for the table type or through
    // liveSql for a dynaset; false when it is gone.
    bool refresh() { return type == RecordsetType::Table ? fetchTable(rowid) : fetchLive(rowid); }
};

// ---- Database ----

Database::Database(std::shared_ptr<detail::Connection> conn) : conn_(std::move(conn)) {}

Database::~Database() = default;

std::shared_ptr<Database> Database::open(const QString& nativePath, bool exclusive) {
    return std::shared_ptr<Database>(new Database(Connection::open(nativePath, exclusive)));
}

std::shared_ptr<Database> Database::create(const QString& nativePath) {
    return std::shared_ptr<Database>(new Database(Connection::create(nativePath)));
}

// sqlite3_changes is read right after the run, so the count belongs to this statement.
void Database::execute(const QString& sql, const QVariantList& params) {
    Query q(*conn_, sql::translate(sql), params);
    if (q.isSelect())
        throw AppError(err::CannotExecuteSelect);
    q.run();
    affected_ = sqlite3_changes(conn_->handle());
}

int Database::recordsAffected() const {
    return affected_;
}

// Fields follow the table's column order and every one maps to its own column, so all are
// writable. No index is set, so the set starts in rowid order.
std::unique_ptr<Recordset> Database::openTable(const QString& table) {
    auto d = std::make_unique<Recordset::Impl>();
    d->conn = conn_;
    d->type = RecordsetType::Table;
    d->base = conn_->tableInfo(table);
    for (int i = 0; i < d->base->columns.size(); ++i) {
        d->names << d->base->columns[i].name;
        d->baseCol << i;
    }
    d->updatable = true;
    d->positionAtStart();
    return std::unique_ptr<Recordset>(new Recordset(std::move(d)));
}

// A bare name opens as a table, or else reads as SELECT * FROM [name]. Any other text with the
// table type gives InvalidOperation.
std::unique_ptr<Recordset> Database::openRecordset(const QString& sql, RecordsetType type,
                                                   const QVariantList& params) {
    QString name;
    QString query = sql;
    if (bareName(sql, name)) {
        if (type == RecordsetType::Table)
            return openTable(name);
        query = QStringLiteral("SELECT * FROM [") + name + u']';
    } else if (type == RecordsetType::Table) {
        throw AppError(err::InvalidOperation);
    }
    auto d = std::make_unique<Recordset::Impl>();
    d->conn = conn_;
    d->type = type;
    d->params = params;
    d->source = sql::translate(query);
    // Only a select that sql::simpleSelect splits, over a table the connection has, is rebuilt
    // from its parts; that lets ORDER BY rowid be appended, snapshots included.
    const auto simple = sql::simpleSelect(query);
    if (simple && conn_->hasTable(simple->table)) {
        // Without an ORDER BY the records come in the table's own order, whatever index
        // the engine would pick.
        const QString natural = simple->ordered ? QString() : QStringLiteral(" ORDER BY rowid");
        const QString rest = QStringLiteral(" FROM ") + simple->from + simple->tail + natural;
        d->source = QStringLiteral("SELECT") + simple->selectList + rest;
        // liveSql reads one record's select list by row id; the keyset query below supplies those
        // ids.
        if (type == RecordsetType::Dynaset) {
            d->base = conn_->tableInfo(simple->table);
            d->liveSql = QStringLiteral("SELECT") + simple->selectList + QStringLiteral(" FROM ") +
                         simple->from + QStringLiteral(" WHERE rowid=?");
            // Parameters of the select list come before those of FROM and the tail. Example: three
            // parameters with one in the select list give listParams [p0] and keysetParams [p1,
            // p2].
            d->listParams = params.mid(0, simple->listParams);
            {
                // Row id 0 only fills the parameter, so that the column names can be read. Each
                // name then maps to its column in the base table.
                QVariantList probe = d->listParams;
                probe << 0;
                Query live(*conn_, d->liveSql, probe);
                for (int i = 0; i < live.columns(); ++i) {
                    d->names << live.columnName(i);
                    d->baseCol << d->base->column(d->names.back());
                }
            }
            // The row ids alone, straight from an index where one serves; the whole select list
            // only where the rest of the statement refers to it.
            d->keysetSql = QStringLiteral("SELECT rowid") + rest;
            d->keysetParams = params.mid(simple->listParams);
            // When Query throws because the short form cannot be prepared, the select list is
            // kept, and then every parameter is needed in its original order.
            try {
                Query probe(*conn_, d->keysetSql, d->keysetParams);
            } catch (const AppError&) {
                d->keysetSql = QStringLiteral("SELECT rowid,") + simple->selectList + rest;
                d->keysetParams = params;
            }
            d->keyset = true;
            d->updatable = true;
            d->loadKeyset();
        }
    }
    // Snapshots, and dynasets over anything other than one known table, become copies; such a
    // dynaset keeps updatable false.
    if (!d->keyset)
        d->loadRows();
    d->positionAtStart();
    return std::unique_ptr<Recordset>(new Recordset(std::move(d)));
}

// A sized text field gets a CHECK constraint named "size_" plus the field name, so a statement
// storing longer text fails. NOCASE makes comparing and sorting ignore letter case, and Yes/No
// fields are never Null and start at 0.
void Database::createTable(const QString& name, const QList<FieldDef>& fields) {
    QStringList defs;
    for (const FieldDef& f : fields) {
        QString d = ident(f.name) + u' ';
        switch (f.type) {
            case FieldType::Text:
                if (f.size > 0)
                    d += QStringLiteral("TEXT(%1) COLLATE NOCASE CONSTRAINT %2 CHECK (length(%3) <= %1)")
                             .arg(f.size)
                             .arg(ident(QStringLiteral("size_") + f.name), ident(f.name));
                else
                    d += QStringLiteral("TEXT COLLATE NOCASE");
                break;
            case FieldType::YesNo:
                d += QStringLiteral("YESNO NOT NULL DEFAULT 0");
                break;
            case FieldType::Long:
                d += QStringLiteral("INTEGER");
                break;
            case FieldType::Double:
                d += QStringLiteral("DOUBLE");
                break;
        }
        defs << d;
    }
    conn_->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(ident(name), defs.join(QStringLiteral(", "))));
}

void Database::createIndex(const QString& name, const QString& table, const QStringList& fields,
                           bool unique) {
    QStringList cols;
    for (const QString& f : fields)
        cols << ident(f);
    conn_->exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(unique ? QStringLiteral("UNIQUE ") : QString(), ident(name), ident(table),
                         cols.join(QStringLiteral(", "))));
}

// Depth 0 begins with BEGIN IMMEDIATE, which takes the write lock at once. Deeper levels open a
// savepoint named after the depth before the increment. Trace: begin (BEGIN, depth 1), begin
// (SAVEPOINT t1, depth 2), commit (RELEASE t1, depth 1), commit (COMMIT, depth 0). The depth
// changes only after the statement succeeds.
void Database::beginTrans() {
    Connection& c = *conn_;
    c.exec(c.transDepth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                             : QStringLiteral("SAVEPOINT t%1").arg(c.transDepth));
    ++c.transDepth;
}

void Database::commitTrans() {
    Connection& c = *conn_;
    c.handle();
    if (c.transDepth == 0)
        throw AppError(err::NoTransaction);
    c.exec(c.transDepth == 1 ? QStringLiteral("COMMIT")
                             : QStringLiteral("RELEASE t%1").arg(c.transDepth - 1));
    --c.transDepth;
}

// ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE then closes it and the
// names keep matching the depth.
void Database::rollback() {
    Connection& c = *conn_;
    c.handle();
    if (c.transDepth == 0)
        throw AppError(err::NoTransaction);
    if (c.transDepth == 1) {
        c.exec(QStringLiteral("ROLLBACK"));
    } else {
        c.exec(QStringLiteral("ROLLBACK TO t%1").arg(c.transDepth - 1));
        c.exec(QStringLiteral("RELEASE t%1").arg(c.transDepth - 1));
    }
    --c.transDepth;
}

bool Database::beginRead() {
    Connection& c = *conn_;
    c.handle();
    if (c.transDepth > 0 || c.reading)
        return false;
    {
        Query mode(c, QStringLiteral("PRAGMA journal_mode"));
        if (!mode.next() || mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return false;
    }
    c.exec(QStringLiteral("BEGIN"));
    c.reading = true;
    return true;
}

// reading is cleared before the commit, and a closed connection skips the COMMIT.
void Database::endRead() {
    Connection& c = *conn_;
    if (!c.reading)
        return;
    c.reading = false;
    if (c.isOpen())
        c.exec(QStringLiteral("COMMIT"));
}

void Database::close() {
    conn_->close();
}

bool Database::isOpen() const {
    return conn_->isOpen();
}

bool Database::isExclusive() const {
    return conn_->exclusive();
}

QString Database::path() const {
    return conn_->path();
}

// ---- Recordset ----

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Recordset::~Recordset() = default;

RecordsetType Recordset::type() const {
    return d->type;
}

// A pending edit is dropped, and the set then stands on the index's first record.
void Recordset::setIndex(const QString& name) {
    d->db();
    if (d->type != RecordsetType::Table)
        throw AppError(err::NotSupported);
    const int i = d->base->index(name);
    if (i < 0)
        throw AppError(err::NotAnIndex);
    d->dropEdit();
    d->index = i;
    d->positionAtStart();
}

QString Recordset::index() const {
    return d->index >= 0 ? d->base->indexes[d->index].name : QString();
}

// "=" is one query on equality of the given leading fields, taking the first match in index order.
// The other four map to tableScan with direction and includeEqual: ">=" forward with equal
// records, ">" forward without them, "<=" backward with them, "<" backward without them.
void Recordset::seek(const QString& op, const QVariantList& key) {
    d->db();
    if (d->type != RecordsetType::Table)
        throw AppError(err::NotSupported);
    if (d->index < 0)
        throw AppError(err::NoCurrentIndex);
    const QStringList cols = d->indexColumns();
    if (key.isEmpty() || key.size() > cols.size())
        throw AppError(err::InvalidCall);
    d->dropEdit();
    const QString o = op.trimmed();
    bool found = false;
    if (o == QLatin1String("=")) {
        QStringList where;
        for (int j = 0; j < key.size(); ++j)
            where << ident(cols[j]) + QStringLiteral(" IS ?");
        found = d->tryTable(where, key, int(key.size()), true);
    } else if (o == QLatin1String(">=")) {
        found = d->tableScan(true, key, std::nullopt, true);
    } else if (o == QLatin1String(">")) {
        found = d->tableScan(true, key, std::nullopt, false);
    } else if (o == QLatin1String("<=")) {
        found = d->tableScan(false, key, std::nullopt, true);
    } else if (o == QLatin1String("<")) {
        found = d->tableScan(false, key, std::nullopt, false);
    } else {
        throw AppError(err::InvalidCall);
    }
    // noMatch is set on success too, clearing an earlier miss.
    d->noMatch = !found;
    if (!found) {
        d->noCurrent();
        d->bof = false;
        d->eof = true;
    }
}

bool Recordset::noMatch() const {
    return d->noMatch;
}

void Recordset::moveFirst() {
    d->db();
    d->dropEdit();
    if (!d->first()) {
        d->noCurrent();
        d->bof = d->eof = true;
        throw AppError(err::NoCurrentRecord);
    }
}

void Recordset::moveLast() {
    d->db();
    d->dropEdit();
    if (!d->last()) {
        d->noCurrent();
        d->bof = d->eof = true;
        throw AppError(err::NoCurrentRecord);
    }
}

// Before the first record, with nothing deleted, this goes to the first record. Otherwise it moves
// strictly past the current record or its deleted place: the table type continues from the kept
// key and rowid, and the others from pos.
void Recordset::moveNext() {
    d->db();
    if (d->eof)
        throw AppError(err::NoCurrentRecord);
    d->dropEdit();
    bool found;
    if (d->bof && !d->onRow && !d->deleted)
        found = d->first();
    else if (d->type == RecordsetType::Table)
        found = d->tableScan(true, d->key, d->rowid, false);
    else
        found = d->keyset ? d->keysetFrom(d->pos + 1, 1) : d->snapAt(d->pos + 1);
    // Past the end pos is set to the list's size, so a later movePrevious reaches the last record
    // through last().
    if (!found) {
        d->noCurrent();
        d->eof = true;
        if (d->type != RecordsetType::Table)
            d->pos = d->keyset ? d->keys.size() : d->rows.size();
    }
}

void Recordset::movePrevious() {
    d->db();
    if (d->bof)
        throw AppError(err::NoCurrentRecord);
    d->dropEdit();
    bool found;
    if (d->eof && !d->onRow && !d->deleted)
        found = d->last();
    else if (d->type == RecordsetType::Table)
        found = d->tableScan(false, d->key, d->rowid, false);
    else
        found = d->keyset ? d->keysetFrom(d->pos - 1, -1) : d->snapAt(d->pos - 1);
    // pos -1 marks before the first record; the table type does not use it.
    if (!found) {
        d->noCurrent();
        d->bof = true;
        d->pos = -1;
    }
}

bool Recordset::bof() const {
    return d->bof;
}

bool Recordset::eof() const {
    return d->eof;
}

// Table type: a live count. Dynaset: ids at open, plus records added through this set, minus those
// this set deleted; rows removed by other connections still count. Copy: its row count.
int Recordset::recordCount() const {
    Connection& c = d->db();
    if (d->type == RecordsetType::Table) {
        Query q(c, QStringLiteral("SELECT count(*) FROM ") + d->table());
        q.next();
        return q.value(0).toInt();
    }
    if (d->keyset)
        return int(d->keys.size() - d->gonePos.size());
    return int(d->rows.size());
}

// During an edit a changed field gives its new value. In Add mode an unchanged field gives its
// base column's default, or Null when it is not writable. In Edit mode it falls through to the
// current row.
QVariant Recordset::value(const QString& field) const {
    d->db();
    const int i = d->field(field);
    if (d->mode != EditMode::None) {
        const auto it = d->changes.constFind(i);
        if (it != d->changes.cend())
            return *it;
        if (d->mode == EditMode::Add)
            return d->baseCol[i] >= 0 ? d->base->columns[d->baseCol[i]].defaultValue : QVariant();
    }
    if (d->deleted)
        throw AppError(err::RecordDeleted);
    if (!d->onRow)
        throw AppError(err::NoCurrentRecord);
    return d->row[i];
}

// Mode is checked before writability, so a copy with no edit gives UpdateWithoutEdit, not
// FieldNotUpdatable.
void Recordset::setValue(const QString& field, const QVariant& v) {
    d->db();
    const int i = d->field(field);
    if (d->mode == EditMode::None)
        throw AppError(err::UpdateWithoutEdit);
    if (d->baseCol[i] < 0)
        throw AppError(err::FieldNotUpdatable);
    d->changes[i] = detail::convertFor(d->base->columns[d->baseCol[i]], v);
}

QStringList Recordset::fieldNames() const {
    return d->names;
}

// The current record is left as it is, which is why it stays current after update.
void Recordset::addNew() {
    d->db();
    d->requireUpdatable();
    d->mode = EditMode::Add;
    d->changes.clear();
}

// Re-reads the record first, so the edit starts from the stored values; a record that is gone is
// marked deleted.
void Recordset::edit() {
    d->db();
    d->requireUpdatable();
    if (d->deleted)
        throw AppError(err::RecordDeleted);
    if (!d->onRow)
        throw AppError(err::NoCurrentRecord);
    if (!d->refresh()) {
        d->noCurrent();
        d->deleted = true;
        throw AppError(err::RecordDeleted);
    }
    d->mode = EditMode::Edit;
    d->changes.clear();
}

// Add: INSERT, with DEFAULT VALUES when nothing was set, and the current record is not touched. A
// dynaset appends the new id to keys, and lastModified takes its position; the table type takes
// the row id. Edit: UPDATE by rowid; when no row changes, the record is treated as gone. An edit
// with no changes runs no statement.
void Recordset::update() {
    Connection& c = d->db();
    if (d->mode == EditMode::None)
        throw AppError(err::UpdateWithoutEdit);
    QStringList cols;
    QVariantList ps;
    for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it) {
        cols << ident(d->base->columns[d->baseCol[it.key()]].name);
        ps << it.value();
    }
    if (d->mode == EditMode::Add) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d->table());
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(d->table(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        Query(c, sql, ps).run();
        const qint64 id = sqlite3_last_insert_rowid(c.handle());
        if (d->keyset) {
            d->keys.push_back(id);
            d->lastModified = qlonglong(d->keys.size() - 1);
        } else {
            d->lastModified = qlonglong(id);
        }
        d->dropEdit();
        return;
    }
    if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& col : std::as_const(cols))
            sets << col + QStringLiteral("=?");
        ps << d->rowid;
        Query(
            c,
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(d->table(), sets.join(QStringLiteral(", "))),
            ps)
            .run();
        if (sqlite3_changes(c.handle()) == 0) {
            d->dropEdit();
            d->noCurrent();
            d->deleted = true;
            throw AppError(err::RecordDeleted);
        }
    }
    d->dropEdit();
    d->lastModified = d->keyset ? qlonglong(d->pos) : qlonglong(d->rowid);
    // The re-read shows the stored values. For the table type it also renews key, so the next move
    // continues from the record's new place in index order.
    if (!d->refresh()) {
        d->noCurrent();
        d->deleted = true;
    }
}

void Recordset::cancelUpdate() {
    d->db();
    if (d->mode == EditMode::None)
        throw AppError(err::UpdateWithoutEdit);
    d->dropEdit();
}

EditMode Recordset::editMode() const {
    return d->mode;
}

// The record is marked deleted even when no row was removed, and only then does RecordDeleted
// report that it was already gone.
void Recordset::deleteCurrent() {
    Connection& c = d->db();
    d->requireUpdatable();
    if (d->deleted)
        throw AppError(err::RecordDeleted);
    if (!d->onRow)
        throw AppError(err::NoCurrentRecord);
    d->dropEdit();
    Query(c, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(d->table()), {d->rowid}).run();
    const bool removed = sqlite3_changes(c.handle()) > 0;
    d->noCurrent();
    d->deleted = true;
    if (d->keyset)
        d->gonePos.insert(d->pos);
    if (!removed)
        throw AppError(err::RecordDeleted);
}

// The table type gives the row id and the others a position; setBookmark reads each back the same
// way.
QVariant Recordset::bookmark() const {
    d->db();
    if (d->deleted)
        throw AppError(err::RecordDeleted);
    if (!d->onRow)
        throw AppError(err::NoCurrentRecord);
    return d->type == RecordsetType::Table ? qlonglong(d->rowid) : qlonglong(d->pos);
}

// Table type: a missing row gives RecordDeleted and leaves the current record. Others: the
// position is range-checked first, and a dynaset also refuses positions deleted here or gone
// elsewhere.
void Recordset::setBookmark(const QVariant& bookmark) {
    d->db();
    bool ok = false;
    const qlonglong b = bookmark.toLongLong(&ok);
    if (!ok)
        throw AppError(err::InvalidBookmark);
    d->dropEdit();
    if (d->type == RecordsetType::Table) {
        if (!d->fetchTable(b))
            throw AppError(err::RecordDeleted);
        return;
    }
    const qsizetype n = d->keyset ? d->keys.size() : d->rows.size();
    if (b < 0 || b >= n)
        throw AppError(err::InvalidBookmark);
    if (d->keyset) {
        if (d->gonePos.contains(b) || !d->fetchLive(d->keys[b]))
            throw AppError(err::RecordDeleted);
        d->pos = b;
    } else {
        d->snapAt(b);
    }
}

QVariant Recordset::lastModified() const {
    return d->lastModified;
}

// The table type only repositions, since it reads live; the others re-read their ids or rows.
void Recordset::requery() {
    d->db();
    d->dropEdit();
    d->noMatch = false;
    if (d->keyset)
        d->loadKeyset();
    else if (d->type != RecordsetType::Table)
        d->loadRows();
    d->positionAtStart();
}

// Later calls fail through db(); the database itself stays open.
void Recordset::close() {
    d->closed = true;
    d->dropEdit();
    d->noCurrent();
    d->rows.clear();
    d->keys.clear();
}

// Example: O'Brien gives 'O''Brien'.
QString textLiteral(const QString& value) {
    QString s = value;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

}  // namespace dao
