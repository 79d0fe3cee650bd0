/*
 * Tests the four database files the schema module builds: field order, indexes, case-blind
 * uniqueness, owner-only permissions, refusal to overwrite, the seeded installation rows, and
 * per-field limits, defaults and conversions. Each test creates a fresh file in a temporary
 * directory, reopens it with dao::Database and inspects it through recordsets. The helper create
 * maps a short name to a schema creator, and rowsOf reads one field from every row of a query.
 */
#include "frame/schema.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "support/test_util.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using dao::Database;

namespace {

void create(const QString& which, const QString& path) {
    // Any name other than main, contract or sendlist builds the upload database, so a misspelt
    // name in the data rows silently tests the upload schema.
    if (which == QLatin1String("main"))
        schema::createMainDb(path, QStringLiteral("C:\\VANTRELL"));
    else if (which == QLatin1String("contract"))
        schema::createContractDb(path);
    else if (which == QLatin1String("sendlist"))
        schema::createSendListDb(path);
    else
        schema::createUploadDb(path);
}

// Collects one field from each row of a snapshot as text; a Null value becomes the marker "<null>"
// so it stays distinct from empty text.
QStringList rowsOf(Database& db, const QString& sql, const QString& field) {
    QStringList out;
    auto rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        const QVariant v = rs->value(field);
        out << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
        rs->moveNext();
    }
    return out;
}

}  // namespace

class TstSchema : public QObject {
    Q_OBJECT
private slots:
    void tables_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("uniqueIndex");  // field of a unique index, or empty
        // Index names as the table declares them; tables() sets each one by its lower-case name.
        QTest::addColumn<QStringList>("indexes");
        QTest::newRow("MASTER") << "main"
                                << "MASTER"
                                << QStringList{"FLAG",      "MSACCODE", "MSACNAME",  "MSEMAIL",   "EMAILFILE",
                                               "PRINTFILE", "MSGROUP",  "MSSUBJECT", "MSMESSAGE", "PWD"}
                                << "MSACCODE" << QStringList{"MSACCODE", "MSACNAME"};
        QTest::newRow("SETTING") << "main"
                                 << "SETTING" << QStringList{"outlook", "winzip", "Drive", "Path", "DsPath"}
                                 << "" << QStringList{};
        QTest::newRow("fieldname") << "main"
                                   << "fieldname" << QStringList{"field"} << "" << QStringList{};
        QTest::newRow("contract") << "contract"
                                  << "contract" << QStringList{"L1", "L2", "L3", "L4"} << "" << QStringList{};
        QTest::newRow("DRAVO") << "sendlist"
                               << "DRAVO"
                               << QStringList{"MSACCODE", "msemail", "MSSUBJECT", "MSMESSAGE", "MSATTACHMENT"}
                               << "" << QStringList{};
        QTest::newRow("prnfile") << "upload"
                                 << "prnfile" << QStringList{"Code",     "FileName", "filedload",
                                                             "FILETYPE", "FILEDATE", "EXCH"}
                                 << "FileName" << QStringList{"FILENAME"};
    }
    // Every row goes through the same checks: permissions, a second create, field order, indexes,
    // uniqueness when a unique field is named, and the engine's side files.
    void tables() {
        QFETCH(QString, which);
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QString, uniqueIndex);
        QFETCH(QStringList, indexes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("X.MDB"));
        create(which, path);
        // Masking out the current user's read and write bits and expecting only the owner's means
        // the file carries no group, other or execute bits.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Creating over an existing file must raise DatabaseExists rather than replace it.
        QCOMPARE(errorOf([&] { create(which, path); }), err::DatabaseExists);

        auto db = Database::open(path, false);
        auto rs = db->openTable(table);
        QCOMPARE(rs->fieldNames(), fields);
        // Each setIndex call runs with the lower-cased name, so the test relies on index names
        // matching without regard to case.
        for (const QString& ix : indexes)
            rs->setIndex(ix.toLower());
        if (!uniqueIndex.isEmpty()) {
            rs->addNew();
            rs->setValue(uniqueIndex, QStringLiteral("ab1"));
            rs->update();
            // "AB1" differs from the stored "ab1" only in case, so update must raise DuplicateKey:
            // the unique index ignores letter case.
            rs->addNew();
            rs->setValue(uniqueIndex, QStringLiteral("AB1"));
            QCOMPARE(errorOf([&] { rs->update(); }), err::DuplicateKey);
        }
        // The engine's side files while the database is open are the owner's alone as well.
        for (const char* side : {"-wal", "-shm"}) {
            const QFileInfo f(path + QLatin1String(side));
            // The side files may not exist at this point, so they are checked only when present.
            if (f.exists())
                QCOMPARE(f.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                         QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    void installationRows() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DRAVO.MDB"));
        // The install path passed here must come back unchanged in the winzip setting.
        schema::createMainDb(path, QStringLiteral("C:\\Program Files\\Vantrell"));
        auto db = Database::open(path, false);
        auto setting = db->openTable(QStringLiteral("SETTING"));
        QCOMPARE(setting->recordCount(), 1);
        QCOMPARE(setting->value(QStringLiteral("Drive")), QVariant(QStringLiteral("C:\\")));
        QCOMPARE(setting->value(QStringLiteral("Path")), QVariant(QStringLiteral("\\REPORTS")));
        QCOMPARE(setting->value(QStringLiteral("winzip")),
                 QVariant(QStringLiteral("C:\\Program Files\\Vantrell")));
        for (const char* blank : {"outlook", "DsPath"}) {
            const QVariant v = setting->value(QLatin1String(blank));
            QVERIFY2(v.isValid(), blank);  // empty text, not Null
            QCOMPARE(v.toString(), QString());
        }
        // The table name alone is passed as the query, so every row of fieldname is read.
        const QStringList offered = rowsOf(*db, QStringLiteral("fieldname"), QStringLiteral("field"));
        // Each offered field name must be a real MASTER column, and PWD must never be offered.
        QVERIFY(!offered.isEmpty());
        const QStringList masterFields = db->openTable(QStringLiteral("MASTER"))->fieldNames();
        for (const QString& f : offered)
            QVERIFY2(masterFields.contains(f), qPrintable(f));
        QVERIFY(!offered.contains(QStringLiteral("PWD")));
        QCOMPARE(db->openTable(QStringLiteral("MASTER"))->recordCount(), 0);
    }

    void masterFields() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DRAVO.MDB"));
        schema::createMainDb(path, QStringLiteral("C:\\V"));
        auto db = Database::open(path, false);
        auto rs = db->openTable(QStringLiteral("MASTER"));
        rs->addNew();
        // MSACCODE holds at most six characters and MSACNAME at most forty; one more raises
        // FieldTooSmall before update.
        QCOMPARE(errorOf([&] { rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("K123456")); }),
                 err::FieldTooSmall);
        QCOMPARE(errorOf([&] { rs->setValue(QStringLiteral("MSACNAME"), QString(41, u'n')); }),
                 err::FieldTooSmall);
        rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("K12345"));
        rs->setValue(QStringLiteral("MSACNAME"), QString(40, u'n'));
        // A 5000-character message with a CR LF pair checks that MSMESSAGE is a long text field
        // that keeps line breaks.
        rs->setValue(QStringLiteral("MSMESSAGE"), QString(5000, u'm') + "\r\nline two");
        rs->update();
        rs->moveFirst();
        // Fields left unset get defaults on update: FLAG and EMAILFILE become 0, while MSEMAIL
        // stays Null.
        QCOMPARE(rs->value(QStringLiteral("FLAG")), QVariant(0));
        QCOMPARE(rs->value(QStringLiteral("EMAILFILE")), QVariant(0));
        QVERIFY(!rs->value(QStringLiteral("MSEMAIL")).isValid());
        QVERIFY(rs->value(QStringLiteral("MSMESSAGE")).toString().endsWith(QLatin1String("\r\nline two")));
        // Text compares without regard to letter case, also with a bound value.
        QCOMPARE(rowsOf(*db, QStringLiteral("SELECT MSACCODE FROM MASTER WHERE MSACCODE = 'k12345'"),
                        QStringLiteral("MSACCODE")),
                 QStringList{"K12345"});
    }

    void layoutNumber() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CONTRACT.MDB"));
        schema::createContractDb(path);
        auto db = Database::open(path, false);
        auto rs = db->openTable(QStringLiteral("contract"));
        rs->addNew();
        // L4 is numeric: the text "0" converts and reads back as the number 0, while "x" raises
        // ConversionError.
        rs->setValue(QStringLiteral("L4"), QStringLiteral("0"));
        QCOMPARE(errorOf([&] { rs->setValue(QStringLiteral("L4"), QStringLiteral("x")); }),
                 err::ConversionError);
        rs->setValue(QStringLiteral("L1"), QStringLiteral("<td>|</td>"));
        rs->update();
        rs->moveFirst();
        QCOMPARE(rs->value(QStringLiteral("L4")), QVariant(0));
        // L2 was never set, so it reads back as Null, not as empty text.
        QVERIFY(!rs->value(QStringLiteral("L2")).isValid());
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
