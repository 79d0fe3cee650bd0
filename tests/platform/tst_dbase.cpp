/*
 * Tests the dBASE table reader. A table is written with shapelib's DBF writer, read back through
 * dbase::DbfTable::open, and checked for its field names, live-record count, walking order and the
 * text each field yields. Damaged copies of the same bytes must be refused with
 * err::UnrecognizedFormat: cut short, with header counts or lengths changed, or with a byte
 * overwritten. Missing, folder and unreadable paths get their own error numbers. initTestCase
 * builds master.dbf once and keeps its bytes in goodBytes_, and most damage cases start from those
 * bytes. open reports failure by throwing AppError, and openError turns that into a plain number,
 * 0 when the file opens.
 */
#include "platform/dbase.h"
#include "platform/errors.h"

#include <QtTest>

#include <shapefil.h>
#include <unistd.h>

namespace {

// One record for writeDbf: code, name and place go to the three character fields and balance to
// the numeric field.
struct VendorRow {
    QByteArray code, name, place;
    double balance;  // NaN: left unwritten (blank)
    // When set, writeDbf marks the record deleted after writing it, so the record stays in the
    // file but the reader must skip it.
    bool deleted;
};

// The vendor's list as shapelib's own writer makes it: fields of fixed width, a deleted
// record, a numeric field, a code in lower case, a blank code, a Latin-1 name.
const QList<VendorRow> kVendorRows = {
    {" AB12 ", "ALPHA TRADERS", "  HARBOURSIDE", 1234.5, false},
    {"DEL1", "GONE LTD", "NOWHERE", 1.0, true},
    {"cd34", " Beta & Co", "PUNE", -7.0, false},
    {"", "NO CODE", "", qQNaN(), false},
    {"EF56", "M\xFCller", "K\xD6LN", 0.0, false},
};

// Fields are added at indexes 0 to 3: character widths 8, 20 and 15, then a numeric of width 10
// with 2 decimals. Each QCOMPARE checks that DBFAddField returned the index the attribute writes
// below rely on. Records are written one per row, in list order.
void writeDbf(const QString& path, const QList<VendorRow>& rows) {
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    QVERIFY(h);
    QCOMPARE(DBFAddField(h, "MSACCODE", FTString, 8, 0), 0);
    QCOMPARE(DBFAddField(h, "MSACNAME", FTString, 20, 0), 1);
    QCOMPARE(DBFAddField(h, "MSPLACE", FTString, 15, 0), 2);
    QCOMPARE(DBFAddField(h, "BALANCE", FTDouble, 10, 2), 3);
    for (int i = 0; i < rows.size(); ++i) {
        const VendorRow& r = rows[i];
        QVERIFY(DBFWriteStringAttribute(h, i, 0, r.code.constData()));
        QVERIFY(DBFWriteStringAttribute(h, i, 1, r.name.constData()));
        QVERIFY(DBFWriteStringAttribute(h, i, 2, r.place.constData()));
        // A NaN balance skips the numeric write and leaves that field blank, which the reader must
        // return as an empty string.
        if (!qIsNaN(r.balance))
            QVERIFY(DBFWriteDoubleAttribute(h, i, 3, r.balance));
        // Deletion marks a record that is already written, so it keeps its place and its bytes in
        // the file.
        if (r.deleted)
            QVERIFY(DBFMarkRecordDeleted(h, i, 1));
    }
    // The file is finished by DBFClose, and initTestCase reads its bytes only after this returns.
    DBFClose(h);
}

// Returns an empty array when the file can't be opened, which the size check in initTestCase then
// catches.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Truncates any earlier content, so one path (bad.dbf, cut.dbf, flip.dbf) can be reused across
// data rows and loop turns.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Stores v as two little-endian bytes. For example, v = 0x0123 gives b[at] = 0x23 and b[at+1] =
// 0x01. Used for the header length at offset 8 and the record length at offset 10.
void setLe16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// Stores v as four little-endian bytes, lowest first. Used for the record count at offset 4.
void setLe32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Gives the AppError number that open throws, or 0 when the file opens. The opened table is
// dropped at once.
int openError(const QString& path) {
    try {
        dbase::DbfTable::open(path);
    } catch (const AppError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

// dir_ holds every file the slots write. initTestCase sets good_ and goodBytes_ once, and later
// slots only read them.
class TstDbase : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString good_;
    QByteArray goodBytes_;

    QString pathOf(const QString& name) const { return dir_.filePath(name); }

private slots:
    // Runs before the other slots. More than 32 bytes means at least the fixed part of the header
    // is present.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        good_ = pathOf("master.dbf");
        writeDbf(good_, kVendorRows);
        goodBytes_ = readAll(good_);
        QVERIFY(goodBytes_.size() > 32);
    }

    // The deleted DEL1 row is skipped, leaving 4 of the 5 written rows. Right-hand blanks of "
    // AB12 " go, but its leading blank stays.
    void liveRecordsInFileOrder() {
        auto t = dbase::DbfTable::open(good_);
        QCOMPARE(t->fieldNames(), QStringList({"MSACCODE", "MSACNAME", "MSPLACE", "BALANCE"}));
        QCOMPARE(t->recordCount(), 4);
        QStringList codes;
        for (t->moveFirst(); !t->eof(); t->moveNext())
            codes << t->value("MSACCODE").toString();
        QCOMPARE(codes, QStringList({" AB12", "cd34", "", "EF56"}));
        // a second walk starts over
        t->moveFirst();
        QVERIFY(!t->eof());
        // Field lookup ignores letter case: "msaccode" finds MSACCODE.
        QCOMPARE(t->value("msaccode").toString(), QStringLiteral(" AB12"));
    }

    // Character fields keep leading blanks and lose only their right-hand padding;
    // numeric fields lose the padding on their left.
    void valuesAsTheFileHoldsThem_data() {
        // Record numbers count live records only. Record 1 is the third written row (cd34) because
        // DEL1 is skipped, and record 3 is the fifth.
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("want");
        QTest::newRow("code with blanks around it") << 0 << "MSACCODE" << " AB12";
        QTest::newRow("place with leading blanks") << 0 << "MSPLACE" << "  HARBOURSIDE";
        // The field holds 1234.5 with 2 decimals in width 10, so it reads back as "1234.50" once
        // the left padding is gone.
        QTest::newRow("numeric with decimals") << 0 << "BALANCE" << "1234.50";
        QTest::newRow("name with leading blank") << 1 << "MSACNAME" << " Beta & Co";
        QTest::newRow("negative numeric") << 1 << "BALANCE" << "-7.00";
        QTest::newRow("blank code") << 2 << "MSACCODE" << "";
        QTest::newRow("blank numeric") << 2 << "BALANCE" << "";
        QTest::newRow("blank place") << 2 << "MSPLACE" << "";
        // The stored bytes are Latin-1, so the reader must decode them as Latin-1 to equal
        // fromLatin1 of the same bytes.
        QTest::newRow("Latin-1 name") << 3 << "MSACNAME" << QString::fromLatin1("M\xFCller");
        QTest::newRow("field name in mixed case") << 3 << "MsPlace" << QString::fromLatin1("K\xD6LN");
    }
    void valuesAsTheFileHoldsThem() {
        QFETCH(int, record);
        QFETCH(QString, field);
        QFETCH(QString, want);
        // Each row opens a fresh table and steps record times with moveNext. Every value, blank
        // ones included, must be a non-null QString.
        auto t = dbase::DbfTable::open(good_);
        for (int i = 0; i < record; ++i)
            t->moveNext();
        const QVariant v = t->value(field);
        QCOMPARE(v.typeId(), QMetaType::QString);
        QVERIFY(!v.isNull());
        QCOMPARE(v.toString(), want);
    }

    // An unknown field raises ItemNotFound with the field's name in the text. Once past the end,
    // both value and moveNext raise NoCurrentRecord.
    void fieldLookupAndWalkErrors() {
        auto t = dbase::DbfTable::open(good_);
        QVERIFY(t->hasField("msacname"));
        QVERIFY(!t->hasField("MSEMAIL"));
        try {
            t->value("MSEMAIL");
            QFAIL("unknown field read");
        } catch (const AppError& e) {
            QCOMPARE(e.number, err::ItemNotFound);
            QVERIFY(e.description.contains("MSEMAIL"));
        }
        while (!t->eof())
            t->moveNext();
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    t->value("MSACCODE");
                else
                    t->moveNext();
                QFAIL("no error at the end");
            } catch (const AppError& e) {
                QCOMPARE(e.number, err::NoCurrentRecord);
            }
        }
    }

    // Fields without records: the count is 0, eof holds at once, and the field list is still
    // known.
    void tableWithoutRecords() {
        const QString path = pathOf("empty.dbf");
        writeDbf(path, {});
        auto t = dbase::DbfTable::open(path);
        QCOMPARE(t->recordCount(), 0);
        QVERIFY(t->eof());
        QVERIFY(t->hasField("MSPLACE"));
    }

    // Deleted records don't count: two deleted rows give a count of 0 and eof right after open.
    void onlyDeletedRecords() {
        const QString path = pathOf("alldeleted.dbf");
        writeDbf(path, {{"X1", "A", "B", 1.0, true}, {"X2", "C", "D", 2.0, true}});
        auto t = dbase::DbfTable::open(path);
        QCOMPARE(t->recordCount(), 0);
        QVERIFY(t->eof());
    }

    // The writer ends the file with 0x1A. A copy without that mark must still open with all 4 live
    // records.
    void withoutEndOfFileMark() {
        QVERIFY(goodBytes_.endsWith('\x1A'));
        const QString path = pathOf("noeof.dbf");
        writeBytes(path, goodBytes_.chopped(1));
        auto t = dbase::DbfTable::open(path);
        QCOMPARE(t->recordCount(), 4);
    }

    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        const QByteArray g = goodBytes_;
        // Both lengths are read as little-endian 16-bit values from offsets 8 and 10, the same
        // layout setLe16 writes.
        const int headerLength = uchar(g[8]) | (uchar(g[9]) << 8);
        const int recordLength = uchar(g[10]) | (uchar(g[11]) << 8);

        QTest::newRow("zero bytes") << QByteArray() << err::UnrecognizedFormat;
        QTest::newRow("cut inside the header") << g.left(40) << err::UnrecognizedFormat;
        // Drops the end mark and half a record, so the last record is incomplete.
        QTest::newRow("cut inside the last record") << g.left(g.size() - 1 - recordLength / 2)
                                                     << err::UnrecognizedFormat;
        QByteArray countTooLarge = g;
        // Claims 9 records where 5 are stored.
        setLe32(countTooLarge, 4, 9);
        QTest::newRow("record count too large") << countTooLarge << err::UnrecognizedFormat;
        QByteArray countHuge = g;
        // Claims the largest 32-bit count, far beyond the bytes in the file.
        setLe32(countHuge, 4, 0xFFFFFFFFu);
        QTest::newRow("record count huge") << countHuge << err::UnrecognizedFormat;
        QByteArray recordTooLong = g;
        // Each record would need 40 more bytes than the file holds.
        setLe16(recordTooLong, 10, recordLength + 40);
        QTest::newRow("record length too large") << recordTooLong << err::UnrecognizedFormat;
        QByteArray recordTooShort = g;
        // Makes the record 5 bytes shorter than the sum of its field widths.
        setLe16(recordTooShort, 10, recordLength - 5);
        QTest::newRow("fields longer than the record") << recordTooShort << err::UnrecognizedFormat;
        QByteArray headerTooLong = g;
        // Sets a header length that ends 100 bytes past the end of the file.
        setLe16(headerTooLong, 8, g.size() + 100);
        QTest::newRow("header longer than the file") << headerTooLong << err::UnrecognizedFormat;
        QByteArray noTerminator = g;
        // The last header byte ends the field list, and 'X' takes its place.
        noTerminator[headerLength - 1] = 'X';
        QTest::newRow("field list without its end") << noTerminator << err::UnrecognizedFormat;
        // The header must agree with the file: a count short of the records in it, a header
        // length that starts the records one byte late, a record length off the fields.
        QByteArray countShort = g;
        // Sets 4, one less than the 5 stored records, the deleted one included.
        setLe32(countShort, 4, quint32(kVendorRows.size() - 1));
        QTest::newRow("record count one short") << countShort << err::UnrecognizedFormat;
        QByteArray headerLong = g;
        setLe16(headerLong, 8, headerLength + 1);
        QTest::newRow("header length one byte long") << headerLong << err::UnrecognizedFormat;
        // Adds one blank record before the end mark, past what the count covers.
        QByteArray bytesAfter = g.chopped(1) + QByteArray(recordLength, ' ') + '\x1A';
        QTest::newRow("a record beyond the count") << bytesAfter << err::UnrecognizedFormat;
        QByteArray badType = g;
        // Field descriptors start at offset 32 and hold their type at offset 11, so offset 43 is
        // the first field's type byte.
        badType[32 + 11] = 'Q';
        QTest::newRow("unknown field type") << badType << err::UnrecognizedFormat;
        QTest::newRow("comma-separated text")
            << QByteArray("MSACCODE,MSACNAME,MSPLACE\r\nAB12,ALPHA TRADERS,PUNE\r\n") << err::UnrecognizedFormat;
        QByteArray garbage;
        // A linear congruential step from a fixed seed gives the same 600 bytes on every run.
        // Setting the first byte to 0x03 then makes the file start like a dBASE III table.
        quint32 x = 12345;
        for (int i = 0; i < 600; ++i) {
            x = x * 1103515245u + 12345u;
            garbage.append(char(x >> 16));
        }
        garbage[0] = 0x03;
        QTest::newRow("garbage after a dBASE III byte") << garbage << err::UnrecognizedFormat;
    }
    void badFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        const QString path = pathOf("bad.dbf");
        writeBytes(path, bytes);
        QCOMPARE(openError(path), error);
    }

    // Lengths run from 0 up to two bytes short of the whole file, so every cut is refused. Only
    // the copy that lacks just the end mark is a valid file.
    void everyTruncationIsRefused() {
        const QString path = pathOf("cut.dbf");
        // everything shorter than the file without its end-of-file mark
        for (int n = 0; n < goodBytes_.size() - 1; ++n) {
            writeBytes(path, goodBytes_.left(n));
            QVERIFY2(openError(path) == err::UnrecognizedFormat, qPrintable(QString::number(n)));
        }
    }

    // No single damaged header byte may crash the reader or make it read past the file.
    void damagedHeaderBytesNeverCrash() {
        // Each header byte is set in turn to 0x00, 0xFF and 0x0D, the byte that ends a dBASE field
        // list. Opening may succeed or fail. A failure must be UnrecognizedFormat, and a success
        // must survive reading every field of every record.
        const QString path = pathOf("flip.dbf");
        const int headerLength = uchar(goodBytes_[8]) | (uchar(goodBytes_[9]) << 8);
        for (int at = 0; at < headerLength; ++at) {
            for (char b : {char(0x00), char(0xFF), char(0x0D)}) {
                QByteArray bytes = goodBytes_;
                bytes[at] = b;
                writeBytes(path, bytes);
                try {
                    auto t = dbase::DbfTable::open(path);
                    for (t->moveFirst(); !t->eof(); t->moveNext())
                        for (const QString& f : t->fieldNames())
                            (void)t->value(f);
                } catch (const AppError& e) {
                    QVERIFY2(e.number == err::UnrecognizedFormat, qPrintable(e.description));
                }
            }
        }
    }

    // A missing file, a folder and an empty path all give CannotFindFile.
    void missingOrUnreadable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing file") << "absent.dbf" << err::CannotFindFile;
        QTest::newRow("a folder") << "folder.dbf" << err::CannotFindFile;
        QTest::newRow("empty path") << "" << err::CannotFindFile;
    }
    void missingOrUnreadable() {
        QFETCH(QString, name);
        QFETCH(int, error);
        // Runs in every row. When the folder already exists, mkdir just returns false.
        QDir(dir_.path()).mkdir("folder.dbf");
        // An empty name is passed as an empty QString instead of being joined onto the temporary
        // folder.
        QCOMPARE(openError(name.isEmpty() ? QString() : pathOf(name)), error);
    }

    void unreadableFile() {
        // File mode bits don't stop root from reading, so the permission case can't be tested as
        // root.
        if (geteuid() == 0)
            QSKIP("root reads every file");
        const QString path = pathOf("locked.dbf");
        writeBytes(path, goodBytes_);
        // Leaves only the owner's write bit, so opening for reading is refused.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        QCOMPARE(openError(path), err::PermissionDenied);
    }

    // Only master.dbf exists, so the case-sensitive lookup misses MASTER.DBF. The message names
    // just the file as given, without its folder.
    void missingFileNamesTheFile() {
        try {
            dbase::DbfTable::open(pathOf("MASTER.DBF"));
            QFAIL("opened a missing file");
        } catch (const AppError& e) {
            QCOMPARE(e.description, QStringLiteral("Couldn't find file 'MASTER.DBF'."));
        }
    }
};

// Runs the slots without creating a QCoreApplication.
QTEST_APPLESS_MAIN(TstDbase)
#include "tst_dbase.moc"
