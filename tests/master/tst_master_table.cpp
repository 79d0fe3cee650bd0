/*
 * Tests the import of a vendor's MASTER.DBF into the client master: which rows become clients,
 * which are refused and with what reason, the messages shown, and how a missing or damaged file is
 * reported. writeVendorDbf builds real dBASE tables with shapelib, and kVendor gathers the
 * row-level edge cases into one table. Each test uses a fresh MasterWorld and calls UpdateMaster,
 * or MnuUpdateMast through a FakeHost. It then reads the outcome back through stored() and the
 * recorded boxes. fileNamePart checks the character rule the import applies to codes and
 * print-file names.
 */
#include "master/master_commands.h"
#include "master/master_table.h"
#include "master/master_world.h"
#include "platform/errors.h"

#include <QLabel>
#include <QtTest>

#include <shapefil.h>

namespace {

// deleted sets the dBASE deletion flag on that row after its values are written.
struct VendorRow {
    QByteArray code, name, place;
    bool deleted = false;
};

// The vendor's list as shapelib's writer makes a dBASE III table (it names the file
// MASTER.dbf, which the import finds as MASTER.DBF).
QString writeVendorDbf(const QString& folder, const QList<VendorRow>& rows,
                       const QList<QByteArray>& fields = {"MSACCODE", "MSACNAME", "MSPLACE"}) {
    const QString path = QDir(folder).filePath(QStringLiteral("MASTER.dbf"));
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    if (!h)
        qFatal("cannot create %s", qPrintable(path));
    // The widths are wide enough that an eight-character code or a 41-character name reaches the
    // import unshortened, which importTooLongValues needs.
    const int widths[] = {10, 50, 20};
    bool ok = true;
    for (int i = 0; i < fields.size(); ++i)
        ok = ok && DBFAddField(h, fields[i].constData(), FTString, widths[i], 0) == i;
    for (int r = 0; r < rows.size(); ++r) {
        const QByteArray values[] = {rows[r].code, rows[r].name, rows[r].place};
        for (int i = 0; i < fields.size(); ++i)
            ok = ok && DBFWriteStringAttribute(h, r, i, values[i].constData());
        if (rows[r].deleted)
            ok = ok && DBFMarkRecordDeleted(h, r, 1);
    }
    DBFClose(h);
    // A failed write or a missing file stops the whole test run through qFatal, not just the
    // current test.
    if (!ok || !QFileInfo(path).isFile())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A deleted record, a code already in the master in another case, a duplicate code, a blank
// code, a code no file name can carry and a place that is no print group.
const QList<VendorRow> kVendor = {
    {" AB12 ", "ALREADY THERE", "PUNE"},
    {"DL01", "DELETED CLIENT", "PUNE", true},
    {"CD34", "HARBOUR TRADERS", "  HARBOURSIDE"},
    {"EF56", "  Leading Blanks & Co", "GOA"},
    {"CD34", "SECOND COPY", "ELSEWHERE"},
    {"", "NO CODE", "PUNE"},
    {"GH/78", "SLASHED CODE", "PUNE"},
    {"9999", "NO CLIENT", "PUNE"},
    {"IJ90", "DELHI DEALERS", "NEW DELHI"},
    {"KL12", "NO PLACE", ""},
};

}  // namespace

class TestMasterTable : public QObject {
    Q_OBJECT
private slots:
    void fileNamePart_data();
    void fileNamePart();
    void importAddsNewClients();
    void importTwiceAddsNothing();
    void importWithoutFile();
    void importTooLongValues();
    void importBadInput_data();
    void importBadInput();
    void fieldnameRows();
};

// In these rows letters, digits and "-" pass. Empty text, underscore, blank, dot, both slashes, a
// wildcard, a control byte and an accented letter fail.
void TestMasterTable::fileNamePart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("letters and digits") << "Ab12" << true;
    QTest::newRow("dash") << "A-1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("underscore") << "A_1" << false;
    QTest::newRow("blank") << "A 1" << false;
    QTest::newRow("dot") << "A.1" << false;
    QTest::newRow("slash") << "A/1" << false;
    QTest::newRow("backslash") << "A\\1" << false;
    QTest::newRow("wildcard") << "A*" << false;
    QTest::newRow("control byte") << "A\x01" << false;
    QTest::newRow("accented letter") << QString::fromUtf8("M\u00dcL") << false;
}

void TestMasterTable::fileNamePart() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(master::isFileNamePart(text), ok);
}

void TestMasterTable::importAddsNewClients() {
    MasterWorld w;
    // ab12 already exists in lower case. The vendor row " AB12 " is trimmed and matched without
    // case, so it counts as present and overwrites nothing.
    w.folder.addClient(QStringLiteral("ab12"), QStringLiteral("OLD NAME"), QStringLiteral("old@example.com"), true);
    w.reopenMaster();
    writeVendorDbf(w.folder.path(), kVendor);
    QLabel label;
    label.setText(QStringLiteral("before"));

    // Given the label, the import shows progress in it. Afterwards the label is hidden but keeps
    // the last text, which names KL12, the last client added.
    UpdateMaster(w.rs, w.ui, &label);

    const auto rows = w.stored();
    // Four new clients plus the old one are stored. Left out are DL01 (deleted), the second CD34,
    // the blank code, GH/78 and 9999.
    QCOMPARE(rows.keys(), (QStringList{"CD34", "EF56", "IJ90", "KL12", "ab12"}));
    // The existing client is left as it was.
    QCOMPARE(rows["ab12"]["MSACNAME"].toString(), QStringLiteral("OLD NAME"));
    QCOMPARE(rows["ab12"]["EMAILFILE"].toInt(), -1);
    // The first of two rows of one code counts; the place's first six characters, trimmed.
    QCOMPARE(rows["CD34"]["MSACNAME"].toString(), QStringLiteral("HARBOUR TRADERS"));
    // "  HARBOURSIDE" gives "  HARB" as its first six characters, and trimming leaves "HARB".
    QCOMPARE(rows["CD34"]["PRINTFILE"].toString(), QStringLiteral("HARB"));
    // The name is stored as written, leading blanks included, while the place is trimmed.
    QCOMPARE(rows["EF56"]["MSACNAME"].toString(), QStringLiteral("  Leading Blanks & Co"));
    QCOMPARE(rows["EF56"]["PRINTFILE"].toString(), QStringLiteral("GOA"));
    // IJ90's "NEW DELHI" gives "NEW DE", which contains a blank and fails the file-name rule, so
    // PRINTFILE stays empty. KL12 has no place at all.
    QCOMPARE(rows["IJ90"]["PRINTFILE"].toString(), QString());
    QCOMPARE(rows["KL12"]["PRINTFILE"].toString(), QString());
    for (const QString code : {"CD34", "EF56", "IJ90", "KL12"}) {
        const QVariantMap& r = rows[code];
        QCOMPARE(r["FLAG"].toInt(), 0);
        QCOMPARE(r["EMAILFILE"].toInt(), 0);
        // No address: every send skips the client and names him.
        QVERIFY(r["MSEMAIL"].isValid() && r["MSEMAIL"].toString().isEmpty());
        for (const char* unset : {"MSGROUP", "MSSUBJECT", "MSMESSAGE", "PWD"})
            QVERIFY2(!r[QLatin1String(unset)].isValid(), unset);
    }

    // The success box comes first, with no title. The report follows, with CRLF-joined lines:
    // refused codes with their reasons, then clients added without a print file, each with its
    // shortened place in brackets.
    QCOMPARE(w.ui.boxes.size(), 2);
    QCOMPARE(w.ui.boxes[0].text, QStringLiteral("Records Updated Sucessfully...."));
    QCOMPARE(w.ui.boxes[0].title, QString());
    QCOMPARE(w.ui.boxes[1].text,
             QStringLiteral("These clients were not added:\r\n"
                            "GH/78: the code may hold only letters, digits and \"-\"\r\n"
                            "9999: the code is kept for mails without a client\r\n"
                            "These clients were added without a print file, since a print file may "
                            "hold only letters, digits and \"-\":\r\n"
                            "IJ90 (NEW DE)"));
    QVERIFY(label.isHidden());
    QCOMPARE(label.text(), QStringLiteral("Adding Client NO PLACE"));
    // The client lookups find the new clients at once.
    QVERIFY(w.lookupFinds(QStringLiteral("ef56")));
}

void TestMasterTable::importTwiceAddsNothing() {
    MasterWorld w;
    writeVendorDbf(w.folder.path(),
                   {{"AB12", "ONE", "PUNE"}, {"CD34", "TWO", "GOA"}, {"EF56", "THREE", "GOA"}});
    UpdateMaster(w.rs, w.ui);
    QCOMPARE(w.stored().size(), 3);
    // Clearing the recorded boxes leaves only the second run's boxes to compare.
    w.ui.clearRecords();

    UpdateMaster(w.rs, w.ui);
    // The second run finds all three codes present, stores nothing new, and shows only the success
    // box with no report.
    QCOMPARE(w.stored().size(), 3);
    QCOMPARE(w.ui.boxTexts(), QStringList{QStringLiteral("Records Updated Sucessfully....")});
}

void TestMasterTable::importWithoutFile() {
    MasterWorld w;
    QLabel label;
    label.hide();
    // The label is hidden beforehand. With no MASTER.DBF the import shows the not-found message,
    // stores nothing and never writes to the label.
    UpdateMaster(w.rs, w.ui, &label);
    QCOMPARE(w.ui.boxTexts(), QStringList{QStringLiteral("MASTER.DBF NOT FOUND CALL TO THE VENDOR...")});
    QCOMPARE(w.ui.boxes[0].title, QString());
    QVERIFY(w.stored().isEmpty());
    QCOMPARE(label.text(), QString());
}

void TestMasterTable::importTooLongValues() {
    MasterWorld w;
    writeVendorDbf(w.folder.path(),
                   {{"AB12", "FIRST", "PUNE"},
                    {"LONGCODE", "SEVEN PLUS", "PUNE"},
                    {"CD34", QByteArray(41, 'N'), "PUNE"},
                    {"EF56", "LAST", "PUNE"}});
    UpdateMaster(w.rs, w.ui);
    // A row after the refused ones is still imported: EF56 follows both and is stored.
    QCOMPARE(w.stored().keys(), (QStringList{"AB12", "EF56"}));
    QCOMPARE(w.ui.boxTexts().value(1),
             QStringLiteral("These clients were not added:\r\n"
                            "LONGCODE: the code or the name is longer than the client master holds\r\n"
                            "CD34: the code or the name is longer than the client master holds"));
}

// Each kind of damage is paired with the error number the single box must begin with.
void TestMasterTable::importBadInput_data() {
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<int>("number");
    QTest::newRow("truncated") << QByteArray("truncate") << int(err::UnrecognizedFormat);
    QTest::newRow("not a table") << QByteArray("garbage") << int(err::UnrecognizedFormat);
    QTest::newRow("header counts a record less") << QByteArray("count") << int(err::UnrecognizedFormat);
    QTest::newRow("header length a byte long") << QByteArray("header") << int(err::UnrecognizedFormat);
    QTest::newRow("no MSPLACE field") << QByteArray("fields") << int(err::ItemNotFound);
    QTest::newRow("unreadable") << QByteArray("unreadable") << int(err::PermissionDenied);
}

void TestMasterTable::importBadInput() {
    QFETCH(QByteArray, damage);
    QFETCH(int, number);
    MasterWorld w;
    const QList<VendorRow> rows = {{"AB12", "ONE", "PUNE"}, {"CD34", "TWO", "GOA"}};
    if (damage == "fields") {
        // Only two fields are written, so MSPLACE is missing.
        writeVendorDbf(w.folder.path(), rows, {"MSACCODE", "MSACNAME"});
    } else if (damage == "garbage") {
        // A plain text file is written under the exact name the import looks for.
        w.put(QStringLiteral("MASTER.DBF"), QByteArray("This is no dBASE table at all.\r\n").repeated(4));
    } else {
        const QString path = writeVendorDbf(w.folder.path(), rows);
        if (damage == "truncate") {
            QFile f(path);
            // Cutting 30 bytes leaves the file shorter than its header's record count and lengths
            // require.
            QVERIFY(f.resize(f.size() - 30));
        } else if (damage == "count" || damage == "header") {
            // The header's record count (bytes 4-7) or header length (bytes 8-9) changed.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray head = f.read(12);
            // Byte 4 is the low byte of the little-endian record count, so with two records the
            // header now says 1 while the file holds 2.
            if (damage == "count")
                head[4] = char(head[4] - 1);
            else
                head[8] = char(head[8] + 1);
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(head), head.size());
        } else {
            // With every permission removed, opening should fail. If this user can still read the
            // file, the case cannot arise and is skipped.
            QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission");
        }
    }
    // The label is reparented under a widget registered as the host's FrmAbout child, so the
    // command finds LblMaster there.
    FakeHost host(w.rs, w.ui);
    QLabel* label = new QLabel(&host.main);
    label->setObjectName(QStringLiteral("LblMaster"));
    auto* about = new QWidget;
    about->setObjectName(QStringLiteral("FrmAbout"));
    label->setParent(about);
    label->hide();
    host.children[QStringLiteral("FrmAbout")] = about;

    MnuUpdateMast(host);

    // Exactly one box appears, beginning with the number and three blanks and with an empty title.
    // Nothing is stored and the label stays hidden.
    QCOMPARE(w.ui.boxes.size(), 1);
    QVERIFY2(w.ui.boxes[0].text.startsWith(QString::number(number) + QStringLiteral("   ")),
             qPrintable(w.ui.boxes[0].text));
    QCOMPARE(w.ui.boxes[0].title, QString());
    QVERIFY(w.stored().isEmpty());
    QVERIFY(label->isHidden());
}

void TestMasterTable::fieldnameRows() {
    MasterWorld w;
    // fieldnameRows reads the field list from the main database. Every name in it must be a MASTER
    // column, compared without case.
    const QStringList fields = ::fieldnameRows(*w.rs.MainDb);
    QVERIFY(!fields.isEmpty());
    const auto t = w.rs.MainDb->openTable(QStringLiteral("MASTER"));
    for (const QString& f : fields)
        QVERIFY2(t->fieldNames().contains(f, Qt::CaseInsensitive), qPrintable(f));
}

QTEST_MAIN(TestMasterTable)
#include "tst_master_table.moc"
