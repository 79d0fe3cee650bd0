#pragma once
// The program's databases and record sets, over SQLite, with the behaviour of the Jet engine
// that the commands rely on. Errors are AppError with the engine's numbers (3021 no current
// record, 3022 duplicate key, 3251 not supported on this kind of record set, ...).
//
// Values: a Null field reads as an invalid QVariant, empty text as an empty QString, and an
// invalid QVariant writes Null (any QString, even a null one, writes text). Yes/No fields read
// -1 or 0 (int) and take bool, numbers or "Yes"/"No"/"True"/"False". Text fields compare and
// sort without regard to letter case; `?` parameters are bound, never spliced.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace dao {

namespace detail {
class Connection;
}

enum class RecordsetType { Table, Dynaset, Snapshot };
enum class EditMode { None, Edit, Add };
enum class FieldType { Text, YesNo, Long, Double };

// A field of a new table. Text with size 0 has no length limit.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
};

class Recordset;

// The value as one text literal of the Jet dialect: in single quotes, its own quotes doubled,
// so that nothing in it can end the literal or change the statement around it. For statements
// kept as text (a filter that later sorts extend); everything else binds `?` parameters.
QString textLiteral(const QString& value);

class Database {
public:
    // Opens an existing database. Shared opens wait briefly for the other connections of the
    // program; an exclusive open holds the file locked until close. Never creates a file:
    // 3044 folder missing, 3024 file missing, 3343 not a database (also empty or damaged),
    // 3045 held exclusively by another connection, 3051 not readable.
    static std::shared_ptr<Database> open(const QString& nativePath, bool exclusive);
    // Creates a new, empty database (mode 0600), open shared. 3204 when the file exists.
    static std::shared_ptr<Database> create(const QString& nativePath);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one action statement in the Jet dialect; `?` takes the next parameter.
    // A SELECT gives 3065.
    void execute(const QString& sql, const QVariantList& params = {});
    int recordsAffected() const;

    // Table type: walks the table live (rowid order, or the current index's), so that changes
    // made through any connection are found by the next move or Seek.
    std::unique_ptr<Recordset> openTable(const QString& table);
    // A query (or a bare table name). Table type takes a table name only. A dynaset keeps the
    // records of its open and reads their values as each becomes current; one over several
    // tables, DISTINCT or grouping is read-only (3027). A snapshot is a copy. Without ORDER BY
    // the records come in the table's own order.
    std::unique_ptr<Recordset> openRecordset(const QString& sql, RecordsetType type = RecordsetType::Dynaset,
                                             const QVariantList& params = {});

    // Installation: tables whose text compares without regard to letter case.
    void createTable(const QString& name, const QList<FieldDef>& fields);
    void createIndex(const QString& name, const QString& table, const QStringList& fields, bool unique);

    void beginTrans();
    void commitTrans();
    void rollback();
    // With the write-ahead log: one read transaction for a long run of lookups, so that they
    // take their locks once. The lookups read the database as it stood at the first of them;
    // other connections still write meanwhile. Nothing when a transaction is open already or
    // the database has no write-ahead log: false then. No transaction of its own until
    // endRead().
    bool beginRead();
    void endRead();

    // Releases the file; record sets of this database then give 3420.
    void close();
    bool isOpen() const;
    bool isExclusive() const;
    QString path() const;

private:
    explicit Database(std::shared_ptr<detail::Connection> conn);
    std::shared_ptr<detail::Connection> conn_;
    int affected_ = 0;
};

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType type() const;

    // Table type only (else 3251); 3800 for a name that is not an index of the table. The set
    // then reads in the index's order and stands on its first record.
    void setIndex(const QString& name);
    QString index() const;
    // On the current index (3019 without one): "=", ">=", ">", "<=", "<"; key values for the
    // index's leading fields. Without a match NoMatch is true and there is no current record
    // (EOF is true, so MovePrevious goes to the last record).
    void seek(const QString& op, const QVariantList& key);
    bool noMatch() const;

    // 3021 on an empty set, and for a move beyond BOF or EOF.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool bof() const;
    bool eof() const;
    int recordCount() const;

    // Field names are matched without regard to letter case (3265 for others). Reading needs a
    // current record (3021; 3167 when it was deleted). During AddNew/Edit reads the new values.
    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& v);
    QStringList fieldNames() const;

    // After AddNew + Update the record that was current stays current (see lastModified()).
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    EditMode editMode() const;
    void deleteCurrent();

    // Position of the current record, to come back to it later.
    QVariant bookmark() const;
    void setBookmark(const QVariant& bookmark);
    // The record that the last Update added or changed.
    QVariant lastModified() const;

    void requery();
    void close();

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d;
};

}  // namespace dao
