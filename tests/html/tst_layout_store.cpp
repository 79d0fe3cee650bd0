/*
 * Tests the loaders that copy vendor layout text files into the contract table, and the helpers
 * that read layout sets back and fill cell templates. Each case builds a fresh MasterWorld through
 * Layouts, places a fixture or hand-made file in its folder and runs a loader. It then checks the
 * boxes shown and the table's records, read back through a separate database handle. The cases
 * cover a first load and a refused second one; missing, empty, unreadable and malformed files;
 * line ends; set order; and fillCell's placement rule.
 */
#include "html/html_commands.h"
#include "html/layout_store.h"
#include "master/master_world.h"
#include "platform/errors.h"

#include <QtTest>

namespace {

using Loader = void (*)(RunState&, Ui&);

const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/html/loaders");

struct Layouts {
    MasterWorld w;

    // QFile::copy never overwrites an existing file, so the old one is removed first; a failed
    // QVERIFY here marks the test failed but returns only from this helper.
    void copy(const QString& fixtureCase, const QString& name) {
        QFile::remove(w.file(name));
        QVERIFY(QFile::copy(kFixtures + u'/' + fixtureCase + u'/' + name, w.file(name)));
    }

    // Seeds a record straight through the run state's database, with an empty L3 and L4 0, so a
    // test can set up a set without any loader.
    void addRecord(const QString& l2, const QString& l1 = QStringLiteral("<TD></TD>")) {
        w.rs.ContractDb->execute(QStringLiteral("INSERT INTO contract (L2, L1, L3, L4) VALUES (?, ?, '', 0)"),
                                 {l2, l1});
    }

    // Every record as "L2|L1|L3|L4", in the table's order.
    QStringList records() {
        // Opens the contract database file anew rather than using rs.ContractDb; an empty table
        // returns before moveFirst is called.
        auto db = dao::Database::open(w.folder.contractDbPath(), false);
        auto t = db->openTable(QStringLiteral("contract"));
        QStringList out;
        if (t->recordCount() == 0)
            return out;
        for (t->moveFirst(); !t->eof(); t->moveNext())
            out << QStringList{t->value(QStringLiteral("L2")).toString(), t->value(QStringLiteral("L1")).toString(),
                               t->value(QStringLiteral("L3")).toString(), t->value(QStringLiteral("L4")).toString()}
                       .join(u'|');
        return out;
    }
};

}  // namespace

// Registers the loader function-pointer type so the data tables can hold it in a column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(Loader)

class TestLayoutStore : public QObject {
    Q_OBJECT
private slots:
    void loadsOnce_data();
    void loadsOnce();
    void missingFile_data();
    void missingFile();
    void presenceTest_data();
    void presenceTest();
    void storesFieldsAsTheyStand();
    void otherSetsAreLoadedAgain();
    void emptyFileAddsNothing();
    void anyLineEnd_data();
    void anyLineEnd();
    void brokenRecordReplaced();
    void failedLoadAddsNothing();
    void unreadableFile();
    void setsOrder();
    void fillCell_data();
    void fillCell();
};

void TestLayoutStore::loadsOnce_data() {
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("present");
    QTest::addColumn<int>("records");
    QTest::newRow("NseContract") << Loader(NseContract) << "NSECONT.TXT"
                                 << "NSE Broker Detail Records Already Present..." << 5;
    QTest::newRow("FOContract") << Loader(FOContract) << "F&OCONT.TXT"
                                << "NSE FO Broker Detail Records Already Present..." << 2;
    QTest::newRow("Bheader") << Loader(Bheader) << "BHEADER.TXT" << "BSE Header Records Already Present..." << 2;
    QTest::newRow("FoBil") << Loader(FoBil) << "FOBILL.TXT" << "F&o Bill Records Already Present..." << 3;
}

void TestLayoutStore::loadsOnce() {
    QFETCH(Loader, loader);
    QFETCH(QString, file);
    QFETCH(QString, present);
    QFETCH(int, records);
    Layouts t;
    t.copy(QStringLiteral("vendor"), file);
    loader(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"Records Updated Sucessfully...."});
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    QCOMPARE(t.records().size(), records);

    // The second run finds the records the first one stored: it shows the "already present" text
    // as the second box and adds nothing.
    loader(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts().value(1), present);
    QCOMPARE(t.w.ui.boxes[1].title, QString());
    QCOMPARE(t.records().size(), records);
}

void TestLayoutStore::missingFile_data() {
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<QString>("message");
    QTest::newRow("NseContract") << Loader(NseContract) << "NSECONT.TXT NOT FOUND CALL TO THE VENDOR...";
    QTest::newRow("FOContract") << Loader(FOContract) << "F&OCONT.TXT NOT FOUND CALL TO THE VENDOR...";
    QTest::newRow("Bheader") << Loader(Bheader) << "BHEADER.TXT NOT FOUND CALL TO THE VENDOR...";
    QTest::newRow("FoBil") << Loader(FoBil) << "FOBILL.TXT NOT FOUND CALL TO THE VENDOR...";
}

void TestLayoutStore::missingFile() {
    QFETCH(Loader, loader);
    QFETCH(QString, message);
    Layouts t;
    // No file was copied, so the loader shows only its not-found message and the table stays
    // empty.
    loader(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{message});
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    QVERIFY(t.records().isEmpty());
}

void TestLayoutStore::presenceTest_data() {
    QTest::addColumn<Loader>("loader");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("l2");
    QTest::addColumn<QString>("message");
    QTest::newRow("nbroker in upper case") << Loader(NseContract) << "NSECONT.TXT" << "NBROKER1"
                                           << "NSE Broker Detail Records Already Present...";
    QTest::newRow("NFOBRK") << Loader(FOContract) << "F&OCONT.TXT" << "NFOBRK1"
                            << "NSE FO Broker Detail Records Already Present...";
    QTest::newRow("BFOBRK") << Loader(FOContract) << "F&OCONT.TXT" << "BFOBRK1"
                            << "NSE FO Broker Detail Records Already Present...";
    QTest::newRow("bheader in lower case") << Loader(Bheader) << "BHEADER.TXT" << "bheader7"
                                           << "BSE Header Records Already Present...";
    QTest::newRow("FBDET") << Loader(FoBil) << "FOBILL.TXT" << "FBDET1" << "F&o Bill Records Already Present...";
}

void TestLayoutStore::presenceTest() {
    QFETCH(Loader, loader);
    QFETCH(QString, file);
    QFETCH(QString, l2);
    QFETCH(QString, message);
    Layouts t;
    t.copy(QStringLiteral("vendor"), file);
    // One seeded record whose L2 begins with the file's tag, in any letter case ("NBROKER1",
    // "bheader7"), stops the load and the count stays at one; the F&O loader treats NFOBRK and
    // BFOBRK records alike.
    t.addRecord(l2);
    loader(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{message});
    QCOMPARE(t.records().size(), 1);
}

void TestLayoutStore::storesFieldsAsTheyStand() {
    Layouts t;
    t.copy(QStringLiteral("vendor"), QStringLiteral("NSECONT.TXT"));
    NseContract(t.w.rs, t.w.ui);
    // Fields are kept as they stand: the blank inside "h1 1" and the blanks around L1 and L3
    // survive, L4 stays 0 and the records keep the file's order.
    QCOMPARE(t.records(), (QStringList{
                              "nbroker1|<TD>NSE Member: Orvanti Stock Brokers</TD>|1|0",
                              "nbroker2|<TD>SEBI Regn. No. INB230000000</TD>|2|0",
                              "h11|<HTML>|x|0",  // the fourth field is dropped
                              "h1 1|<HTML>|z|0",
                              "coname1|<TD>  firm  </TD>| spaced third |0",
                          }));
}

void TestLayoutStore::otherSetsAreLoadedAgain() {
    Layouts t;
    t.addRecord(QStringLiteral("h11"), QStringLiteral("<HTML>"));
    t.copy(QStringLiteral("vendor"), QStringLiteral("NSECONT.TXT"));
    // A seeded h11 record does not stop the load, so the file's own h11 is added beside it and the
    // filter finds two.
    NseContract(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"Records Updated Sucessfully...."});
    QCOMPARE(t.records().filter(QRegularExpression(QStringLiteral("^h11\\|"))).size(), 2);
}

// A vendor file with LF or lone CR line ends loads the same records as one with CR LF.
void TestLayoutStore::anyLineEnd_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestLayoutStore::anyLineEnd() {
    QFETCH(QByteArray, lineEnd);
    Layouts t;
    // The doubled line end makes an empty line between h11 and h12 (it is "\r\r" in the CR row),
    // and that line adds no record.
    t.w.put(QStringLiteral("NSECONT.TXT"), "nbroker1|<TD>NSE Member</TD>|1" + lineEnd + "h11|<HTML>|x" + lineEnd +
                                               lineEnd + "h12|<BODY>|y" + lineEnd);
    NseContract(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"Records Updated Sucessfully...."});
    QCOMPARE(t.records(), (QStringList{"nbroker1|<TD>NSE Member</TD>|1|0", "h11|<HTML>|x|0", "h12|<BODY>|y|0"}));
}

// A record an earlier version made of a whole LF file (its fields holding line breaks) never
// stays: loading the file again puts its records in that record's place.
void TestLayoutStore::brokenRecordReplaced() {
    Layouts t;
    // Although its L2 is nbroker1, this record does not stop the load the way presenceTest's
    // records do; afterwards only the file's two records remain, so the stale one is gone.
    t.w.rs.ContractDb->execute(QStringLiteral("INSERT INTO contract (L2, L1, L3, L4) VALUES (?, ?, ?, 0)"),
                               {QStringLiteral("nbroker1"), QStringLiteral("<TD>NSE Member</TD>"),
                                QStringLiteral("1\nh11")});
    t.w.put(QStringLiteral("NSECONT.TXT"), "nbroker1|<TD>NSE Member</TD>|1\nh11|<HTML>|x\n");
    NseContract(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"Records Updated Sucessfully...."});
    QCOMPARE(t.records(), (QStringList{"nbroker1|<TD>NSE Member</TD>|1|0", "h11|<HTML>|x|0"}));
}

void TestLayoutStore::emptyFileAddsNothing() {
    Layouts t;
    // An empty file still counts as a successful load: the success box is shown and no record is
    // added.
    t.w.put(QStringLiteral("NSECONT.TXT"), {});
    NseContract(t.w.rs, t.w.ui);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"Records Updated Sucessfully...."});
    QVERIFY(t.records().isEmpty());
}

void TestLayoutStore::failedLoadAddsNothing() {
    Layouts t;
    FakeHost host(t.w.rs, t.w.ui);
    registerHtmlCommands(host);
    t.copy(QStringLiteral("short_line"), QStringLiteral("NSECONT.TXT"));
    // The load runs through the registered MnuUpdatedata command, as the menu runs it, so the
    // error is seen as the host shows it.
    host.command(QStringLiteral("MnuUpdatedata"))();
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"9   Subscript out of range: line 3 of NSECONT.TXT has fewer than "
                                            "three fields. Nothing was loaded from NSECONT.TXT."});
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    QVERIFY(t.records().isEmpty());
    // The table takes the mended file afterwards.
    t.copy(QStringLiteral("vendor"), QStringLiteral("NSECONT.TXT"));
    host.command(QStringLiteral("MnuUpdatedata"))();
    QCOMPARE(t.w.ui.boxTexts().value(1), QStringLiteral("Records Updated Sucessfully...."));
    QCOMPARE(t.records().size(), 5);
}

void TestLayoutStore::unreadableFile() {
    Layouts t;
    t.copy(QStringLiteral("vendor"), QStringLiteral("FOBILL.TXT"));
    // Clearing every permission does not stop every user from reading the file; when this probe
    // still opens it, the case is skipped.
    QVERIFY(QFile::setPermissions(t.w.file(QStringLiteral("FOBILL.TXT")), QFile::Permissions()));
    QFile probe(t.w.file(QStringLiteral("FOBILL.TXT")));
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("this user reads files without read permission");
    try {
        // An unreadable file shows no box: the loader throws AppError with PermissionDenied, and
        // the description ends with the nothing-loaded sentence.
        FoBil(t.w.rs, t.w.ui);
        QFAIL("the load went on");
    } catch (const AppError& e) {
        QCOMPARE(e.number, int(err::PermissionDenied));
        QVERIFY(e.description.endsWith(QLatin1String("Nothing was loaded from FOBILL.TXT.")));
    }
    QVERIFY(t.w.ui.boxes.isEmpty());
    QVERIFY(t.records().isEmpty());
}

void TestLayoutStore::setsOrder() {
    Layouts t;
    // Each record's L1 equals its L2, so the lines returned show the order directly. "RH11" and
    // "RH110" sort before "RH12", and "RH2" comes last. "rh13" sorts among the RH records, and the
    // lower-case 'rh' in the query selects upper-case L2s too.
    for (const char* l2 : {"RH2", "RH12", "rh13", "RH110", "RH11", "DET3", "DET1", "DET2"})
        t.addRecord(QLatin1String(l2), QLatin1String(l2));
    // Ordered by L2 as text, letter case ignored.
    QCOMPARE(layoutLines(t.w.rs, QStringLiteral("select * from contract where left(L2,2)='rh' order by L2")),
             (QList<QByteArray>{"RH11", "RH110", "RH12", "rh13", "RH2"}));
    // Without an ordering clause: the order of loading.
    QCOMPARE(layoutLines(t.w.rs, QStringLiteral("select * from contract where left(L2,3)='DET'")),
             (QList<QByteArray>{"DET3", "DET1", "DET2"}));
    // openLayoutSet returns false when the query selects nothing. Otherwise it returns true and
    // leaves rs.ContractRs on the first record of the ordered set: DET1 here, though DET3 was
    // loaded first.
    QVERIFY(!openLayoutSet(t.w.rs, QStringLiteral("select * from contract where left(L2,5)='FNOTE' order by l2")));
    QVERIFY(openLayoutSet(t.w.rs, QStringLiteral("select * from contract where left(L2,3)='det' order by l2")));
    QCOMPARE(t.w.rs.ContractRs->value(QStringLiteral("L2")).toString(), QStringLiteral("DET1"));
}

void TestLayoutStore::fillCell_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("filled");  // empty: error 5
    // fillCell keeps the first (trimmed length − k) characters, then the value, then the last k
    // characters of the cell as it stands. With "<td></td>" (9 characters) and k 5 this gives
    // "<td>12.00</td>". With two trailing blanks the trimmed length is still 9, so the left part
    // is still "<td>" but the right part is "td>  ".
    QTest::newRow("plain cell") << QByteArray("<td></td>") << QByteArray("12.00") << 5 << QByteArray("<td>12.00</td>");
    QTest::newRow("attributes") << QByteArray("<td align=right></td>") << QByteArray("1,234.50") << 5
                                << QByteArray("<td align=right>1,234.50</td>");
    QTest::newRow("trailing blanks") << QByteArray("<td></td>  ") << QByteArray("12.00") << 5
                                     << QByteArray("<td>12.00td>  ");
    QTest::newRow("leading blanks") << QByteArray("  <td></td>") << QByteArray("12.00") << 5
                                    << QByteArray("  <t12.00</td>");
    QTest::newRow("k 9") << QByteArray("<td><b></b></td>") << QByteArray("X") << 9 << QByteArray("<td><b>X</b></td>");
    QTest::newRow("k 12") << QByteArray("<td><font></font></td>") << QByteArray("7") << 12
                          << QByteArray("<td><font>7</font></td>");
    QTest::newRow("exactly k") << QByteArray("</td>") << QByteArray("v") << 5 << QByteArray("v</td>");
    // A cell whose trimmed length is below k ("<td>" is 4 against 5), one of only blanks or an
    // empty one raises InvalidCall; exactly k characters leave an empty left part.
    QTest::newRow("too short") << QByteArray("<td>") << QByteArray("v") << 5 << QByteArray();
    QTest::newRow("blanks only") << QByteArray("        ") << QByteArray("v") << 5 << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray("v") << 5 << QByteArray();
}

void TestLayoutStore::fillCell() {
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, value);
    QFETCH(int, k);
    QFETCH(QByteArray, filled);
    // ::fillCell names the free function rather than this slot.
    if (filled.isEmpty()) {
        try {
            ::fillCell(cell, value, k);
            QFAIL("filled a cell without room");
        } catch (const AppError& e) {
            QCOMPARE(e.number, int(err::InvalidCall));
        }
        return;
    }
    QCOMPARE(::fillCell(cell, value, k), filled);
}

QTEST_MAIN(TestLayoutStore)
#include "tst_layout_store.moc"
