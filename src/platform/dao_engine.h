#pragma once
// The SQLite connection under a dao::Database: opening and locking, a small statement cache,
// value binding, table descriptions, and the engine's error numbers.
#include "platform/dao.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

QString ident(const QString& name);

struct Column {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // 0: no limit
    QVariant defaultValue;
};

struct IndexInfo {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableInfo {
    QString name;
    QVector<Column> columns;
    QVector<IndexInfo> indexes;
    int column(const QString& field) const;  // -1 when absent
    int index(const QString& indexName) const;
};

// The value as the column stores it: 3421 when it cannot be converted, 3163 when too long.
QVariant convertFor(const Column& c, const QVariant& v);

class Connection {
public:
    static std::shared_ptr<Connection> open(const QString& path, bool exclusive);
    static std::shared_ptr<Connection> create(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const;  // 3420 once closed
    bool isOpen() const { return db_ != nullptr; }
    void close();
    const QString& path() const { return path_; }
    bool exclusive() const { return exclusive_; }

    sqlite3_stmt* acquire(const QString& sql);
    void release(const QString& sql, sqlite3_stmt* st);
    [[noreturn]] void fail(int rc) const;
    void exec(const QString& sql);

    TableInfo tableInfo(const QString& name);
    bool hasTable(const QString& name);

    int transDepth = 0;
    bool reading = false;  // inside beginRead()

private:
    Connection(sqlite3* db, QString path, bool exclusive);
    sqlite3* db_;
    QString path_;
    bool exclusive_;
    bool opening_ = true;
    struct Cached {
        sqlite3_stmt* stmt;
        quint64 used;
    };
    QHash<QString, Cached> cache_;
    quint64 clock_ = 0;
};

// One use of a statement: bound at construction, reset and returned to the cache at the end,
// so that no read lock outlives the call.
class Query {
public:
    Query(Connection& c, const QString& sql, const QVariantList& params = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool next();
    void run();
    QVariant value(int i) const;
    int columns() const;
    QString columnName(int i) const;
    bool isSelect() const;  // yields rows and changes nothing

private:
    Connection& c_;
    QString sql_;
    sqlite3_stmt* st_;
};

}  // namespace dao::detail
