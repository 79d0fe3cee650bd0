#include "platform/dao_engine.h"

#include "platform/dao_sql.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace dao::detail {
namespace {

// The program's own connections to one file wait this long for each other's short writes.
constexpr int kBusyMs = 1000;
// Upper bound on statements kept by release; when the cache is full, the least recently returned
// one is finalized to make room.
constexpr int kCacheSize = 64;
// Stamped into the header of each file made by create.
constexpr int kApplicationId = 0x56414E54;

// Maps an extended SQLite result code and its message to an error number. A message of the form
// '#n', produced by resultError in the dialect's SQL functions, wins over the code, so '#12'
// yields 12. Otherwise the primary code picks the case and the extended code refines constraint
// failures. The opening flag separates a busy file at open time (FileInUse) from lock contention
// on a later statement (RecordLocked).
int errorNumber(int rc, const QString& msg, bool opening) {
    if (msg.startsWith(u'#')) {  // raised by one of the dialect's functions
        bool ok = false;
        // Text such as '#x' fails toInt, and the result code is used instead.
        const int n = msg.mid(1).toInt(&ok);
        if (ok)
            return n;
    }
    // Masking to the low byte reduces an extended code such as SQLITE_CONSTRAINT_NOTNULL to its
    // primary SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                return err::DuplicateKey;
            if (rc == SQLITE_CONSTRAINT_NOTNULL)
                return err::FieldRequired;
            // A check failure whose message contains size_ is read as a value too long for its
            // field; other check failures fall to ValidationRule.
            if (rc == SQLITE_CONSTRAINT_CHECK && msg.contains(QLatin1String("size_")))
                return err::FieldTooSmall;
            return err::ValidationRule;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return opening ? err::FileInUse : err::RecordLocked;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return err::UnrecognizedFormat;
        case SQLITE_FULL:
            return err::NotEnoughSpace;
        case SQLITE_READONLY:
            return err::ReadOnlyObject;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return err::CannotOpenFile;
        case SQLITE_IOERR:
            return err::DiskOrNetwork;
        case SQLITE_NOMEM:
            return 7;
        case SQLITE_TOOBIG:
            return err::FieldTooSmall;
        case SQLITE_MISMATCH:
            return err::TypeMismatch;
        case SQLITE_RANGE:
            return err::InvalidCall;
        case SQLITE_ERROR:
            // Schema errors are told apart only by message prefix; an unknown column maps to
            // TooFewParameters.
            if (msg.startsWith(QLatin1String("no such table")))
                return err::TableNotFound;
            if (msg.startsWith(QLatin1String("no such column")))
                return err::TooFewParameters;
            if (msg.startsWith(QLatin1String("no such function")) ||
                msg.startsWith(QLatin1String("wrong number of arguments")))
                return err::UndefinedFunction;
            if (msg.contains(QLatin1String("already exists")))
                return err::TableExists;
            return err::SyntaxError;
        default:
            return err::ReservedError;
    }
}

QVariant parseDefault(const QVariant& text) {
    if (!text.isValid() || text.isNull())
        return {};
    const QString s = text.toString().trimmed();
    // Requiring two characters keeps a lone quote from being read as an empty literal.
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\''))
        return s.mid(1, s.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool ok = false;
    // Integers are tried first so that 5 stays an integer rather than 5.0.
    const qlonglong i = s.toLongLong(&ok);
    if (ok)
        return i;
    const double d = s.toDouble(&ok);
    if (ok)
        return d;
    return {};
}

// Classifies a declared type by substring, in the order tested: exactly YESNO, then anything
// containing INT (INTEGER, BIGINT), then REAL, FLOA or DOUB; everything else stays Text. A Text
// column takes its size from the first parenthesised number, so VARCHAR(50) gives 50 and TEXT
// gives 0, no limit.
Column describe(const QString& name, const QString& declType, const QVariant& dflt) {
    Column c;
    c.name = name;
    const QString t = declType.toUpper();
    if (t == QLatin1String("YESNO"))
        c.type = FieldType::YesNo;
    else if (t.contains(QLatin1String("INT")))
        c.type = FieldType::Long;
    else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
             t.contains(QLatin1String("DOUB")))
        c.type = FieldType::Double;
    // Static so the pattern is compiled once for all calls.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    if (c.type == FieldType::Text) {
        const auto m = size.match(t);
        if (m.hasMatch())
            c.size = m.captured(1).toInt();
    }
    c.defaultValue = parseDefault(dflt);
    // A yes/no default is normalized through convertFor, so a missing default becomes 0 and a
    // default of 1 becomes -1.
    if (c.type == FieldType::YesNo)
        c.defaultValue = convertFor(c, c.defaultValue);
    return c;
}

// Binds one parameter by the QVariant's type: booleans as -1/0, every integer type as a 64-bit
// integer, floats as double, byte arrays as blobs and anything else by its string form as UTF-8
// text. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because each temporary
// QByteArray dies at the end of its case. A failed bind throws through the connection's fail.
void bindValue(Connection& c, sqlite3_stmt* st, int i, const QVariant& v) {
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, i);
    } else {
        switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(st, i, v.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(st, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Dates, strings and other types are bound by their toString form.
                const QByteArray u = v.toString().toUtf8();
                rc = sqlite3_bind_text64(st, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
        }
    }
    if (rc != SQLITE_OK)
        c.fail(rc);
}

// True when the SQL left after the first statement holds only whitespace and semicolons, so
// 'SELECT 1;  ' counts as one statement while 'SELECT 1; SELECT 2' does not.
bool onlyBlanks(const char* p) {
    for (; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';')
            return false;
    return true;
}

}  // namespace

// Quotes an identifier by doubling embedded double quotes, so a"b becomes "a""b".
QString ident(const QString& name) {
    QString s = name;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// Case-insensitive linear search; the first match wins.
int TableInfo::column(const QString& field) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Same search over indexes; -1 when absent.
int TableInfo::index(const QString& indexName) const {
    for (int i = 0; i < indexes.size(); ++i)
        if (indexes[i].name.compare(indexName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant convertFor(const Column& c, const QVariant& v) {
    const bool null = !v.isValid() || v.isNull();
    const bool isText = v.typeId() == QMetaType::QString;
    bool ok = false;
    switch (c.type) {
        case FieldType::YesNo: {
            if (null)
                return 0;
            if (v.typeId() == QMetaType::Bool)
                return v.toBool() ? -1 : 0;
            if (isText) {
                const QString t = v.toString().trimmed().toLower();
                if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on"))
                    return -1;
                if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off"))
                    return 0;
            }
            // Numbers and unrecognized text both land here, so 2 and -3.5 give -1 and 'maybe'
            // throws ConversionError.
            const double d = v.toDouble(&ok);
            if (!ok)
                throw AppError(err::ConversionError);
            return d != 0 ? -1 : 0;
        }
        case FieldType::Long: {
            if (null)
                return {};
            // A boolean stored into a Long column keeps the -1/0 convention.
            if (v.typeId() == QMetaType::Bool)
                return v.toBool() ? -1 : 0;
            const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                throw AppError(err::ConversionError);
            return qlonglong(std::nearbyint(d));
        }
        case FieldType::Double: {
            if (null)
                return {};
            const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
            if (!ok)
                throw AppError(err::ConversionError);
            return d;
        }
        case FieldType::Text: {
            if (null)
                return {};
            const QString s = v.typeId() == QMetaType::Bool
                                  ? (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                  : v.toString();
            if (c.size > 0 && s.size() > c.size)
                throw AppError(err::FieldTooSmall);
            return s;
        }
    }
    return v;
}

// ---- Connection ----

Connection::Connection(sqlite3* db, QString path, bool exclusive)
    : db_(db), path_(std::move(path)), exclusive_(exclusive) {
    // Extended codes are switched on so errorNumber can tell a unique violation from a not-null
    // one. The busy timeout and the dialect's SQL functions are installed before any statement
    // runs.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMs);
    sql::registerFunctions(db_);
}

Connection::~Connection() {
    close();
}

// Checks the path on the filesystem before SQLite sees it, so each failure gets its own number: a
// missing folder gives InvalidPath, a missing file CannotFindFile, a folder or unreadable file
// CannotOpenFile. The file is opened without SQLITE_OPEN_CREATE, so it is never made here.
std::shared_ptr<Connection> Connection::open(const QString& path, bool exclusive) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.absoluteDir().exists())
        throw AppError(err::InvalidPath);
    if (!fi.exists())
        throw AppError(err::CannotFindFile);
    if (fi.isDir() || !fi.isReadable())
        throw AppError(err::CannotOpenFile);
    // SQLite would accept a zero-length file as a new empty database, so it is refused here.
    if (fi.size() == 0)
        throw AppError(err::UnrecognizedFormat);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // Without a handle, the primary code is all there is.
        const int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        throw AppError(errorNumber(ext, QString(), true));
    }
    std::shared_ptr<Connection> c(new Connection(db, path, exclusive));
    if (exclusive) {
        c->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // Takes the lock now; in this locking mode it is held until the connection closes.
        c->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        c->exec(QStringLiteral("COMMIT"));
    }
    // With the write-ahead log a commit is safe from corruption without waiting for the disk.
    c->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A negative cache_size is in KiB, so this asks for about 32 MiB of page cache.
    c->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    {
        // quick_check(1) stops at the first problem and returns the single row 'ok' when there is
        // none; anything else is treated as a foreign or damaged file. Throwing here destroys c,
        // which closes the handle, and the scope releases the statement before open returns.
        Query check(*c, QStringLiteral("PRAGMA quick_check(1)"));
        if (!check.next() || check.value(0).toString() != QLatin1String("ok"))
            throw AppError(err::UnrecognizedFormat);
    }
    // From here on, busy errors map to RecordLocked instead of FileInUse.
    c->opening_ = false;
    return c;
}

// O_CREAT|O_EXCL claims the name atomically, so two callers racing for one path cannot both
// succeed, and the file starts with at most owner read/write permissions. Any failure after that
// point removes the file, so no half-made database is left.
std::shared_ptr<Connection> Connection::create(const QString& path) {
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.absoluteDir().exists())
        throw AppError(err::InvalidPath);
    if (fi.exists())
        throw AppError(err::DatabaseExists);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        throw AppError(errno == EEXIST ? err::DatabaseExists : err::CannotOpenFile);
    ::close(fd);
    try {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db);
            throw AppError(errorNumber(rc, QString(), true));
        }
        std::shared_ptr<Connection> c(new Connection(db, path, false));
        // Both settings are written while the file is still empty; WAL mode persists in the file,
        // so later opens use the write-ahead log without setting it again.
        c->exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
        c->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        c->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        c->opening_ = false;
        return c;
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

sqlite3* Connection::handle() const {
    if (!db_)
        throw AppError(err::ObjectInvalid);
    return db_;
}

// Cached statements are finalized before the handle closes; otherwise close_v2 would keep the
// database open until they were. Transaction depth and the read flag are reset because they
// describe the handle that is gone. A second call does nothing.
void Connection::close() {
    if (!db_)
        return;
    for (const Cached& c : std::as_const(cache_))
        sqlite3_finalize(c.stmt);
    cache_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    transDepth = 0;
    reading = false;
}

// Uses the connection's extended code for detail only when its primary part agrees with rc; if the
// last recorded error belongs to another call, rc is used as is. Always throws.
void Connection::fail(int rc) const {
    QString msg;
    int ext = rc;
    if (db_) {
        ext = sqlite3_extended_errcode(db_);
        if ((ext & 0xff) != (rc & 0xff))
            ext = rc;
        msg = QString::fromUtf8(sqlite3_errmsg(db_));
    }
    throw AppError(errorNumber(ext, msg, opening_));
}

// Takes a statement out of the cache, so two live Query objects with the same SQL never share one
// statement; a miss prepares it anew. Only one statement is allowed: a trailing second one gives
// TextAfterStatement, and SQL that prepares to no statement, such as only blanks or comments,
// gives SyntaxError.
sqlite3_stmt* Connection::acquire(const QString& sql) {
    sqlite3* db = handle();
    const auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_stmt* st = it->stmt;
        cache_.erase(it);
        return st;
    }
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!st)
        throw AppError(err::SyntaxError);
    if (tail && !onlyBlanks(tail)) {
        sqlite3_finalize(st);
        throw AppError(err::TextAfterStatement);
    }
    return st;
}

// Resetting and clearing bindings first leaves a cached statement with no read lock and no old
// values. If the same SQL is already cached because two Queries were open at once, or the
// connection has closed, the statement is finalized instead. clock_ stamps each return, so
// eviction picks the least recently returned entry by a linear scan over at most 64 entries.
void Connection::release(const QString& sql, sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!db_ || cache_.contains(sql)) {
        sqlite3_finalize(st);
        return;
    }
    if (cache_.size() >= kCacheSize) {
        auto oldest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->used < oldest->used)
                oldest = it;
        sqlite3_finalize(oldest->stmt);
        cache_.erase(oldest);
    }
    cache_.insert(sql, {st, ++clock_});
}

// Runs a statement to completion and discards its rows; the temporary Query returns the statement
// at the end of the line.
void Connection::exec(const QString& sql) {
    Query(*this, sql).run();
}

// Case-insensitive catalog lookup that skips SQLite's internal sqlite_ tables.
bool Connection::hasTable(const QString& name) {
    Query q(*this,
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE "
                           "AND substr(name,1,7) <> 'sqlite_'"),
            {name});
    return q.next();
}

TableInfo Connection::tableInfo(const QString& name) {
    TableInfo t;
    {
        Query q(*this,
                QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE "
                               "AND substr(name,1,7) <> 'sqlite_'"),
                {name});
        if (!q.next())
            throw AppError(err::TableNotFound);
        t.name = q.value(0).toString();
    }
    {
        Query q(*this,
                QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?1) ORDER BY cid"),
                {t.name});
        while (q.next())
            t.columns.push_back(describe(q.value(0).toString(), q.value(1).toString(), q.value(2)));
    }
    QVector<IndexInfo> indexes;
    {
        Query q(*this, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1)"), {t.name});
        while (q.next())
            indexes.push_back({q.value(0).toString(), {}, q.value(1).toInt() != 0});
    }
    for (IndexInfo& ix : indexes) {
        Query q(*this, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), {ix.name});
        bool plain = true;
        while (q.next()) {
            const QVariant col = q.value(0);
            if (!col.isValid())
                plain = false;  // an expression: not usable for Seek
            ix.columns << col.toString();
        }
        // Indexes with an expression column, or with no columns, are left out.
        if (plain && !ix.columns.isEmpty())
            t.indexes.push_back(ix);
    }
    return t;
}

// ---- Query ----

Query::Query(Connection& c, const QString& sql, const QVariantList& params)
    : c_(c), sql_(sql), st_(c.acquire(sql)) {
    // Parameter counts must match exactly: too few gives TooFewParameters, too many InvalidCall.
    // If binding throws, the destructor will not run, so the statement is handed back here.
    try {
        const int n = sqlite3_bind_parameter_count(st_);
        if (params.size() < n)
            throw AppError(err::TooFewParameters);
        if (params.size() > n)
            throw AppError(err::InvalidCall);
        for (int i = 0; i < n; ++i)
            bindValue(c_, st_, i + 1, params[i]);
    } catch (...) {
        c_.release(sql_, st_);
        throw;
    }
}

Query::~Query() {
    c_.release(sql_, st_);
}

// SQLITE_ROW and SQLITE_DONE are the only non-error outcomes; anything else goes to fail, which
// does not return.
bool Query::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    c_.fail(rc);
}

void Query::run() {
    while (next()) {
    }
}

// Integers that fit in int come back as int and larger ones as qlonglong, so 7 is an int while
// 2^40 is a qlonglong.
QVariant Query::value(int i) const {
    switch (sqlite3_column_type(st_, i)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st_, i);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return int(v);
            return qlonglong(v);
        }
        case SQLITE_FLOAT:
            return sqlite3_column_double(st_, i);
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
            return QByteArray(p, sqlite3_column_bytes(st_, i));
        }
        // Zero-byte text returns an empty but non-null QString, keeping it distinct from SQL NULL.
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
            const int n = sqlite3_column_bytes(st_, i);
            return n > 0 ? QString::fromUtf8(p, n) : QStringLiteral("");
        }
    }
}

int Query::columns() const {
    return sqlite3_column_count(st_);
}

QString Query::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(st_, i));
}

// An UPDATE with RETURNING has result columns but is not read-only, so it fails the second test.
bool Query::isSelect() const {
    return sqlite3_column_count(st_) > 0 && sqlite3_stmt_readonly(st_);
}

}  // namespace dao::detail
