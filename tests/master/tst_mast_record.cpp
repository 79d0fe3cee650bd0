/*
 * Tests the client record form's reading, saving and moving. IniFlds reads the browser's current
 * MASTER row into form fields. mastUpdate adds or edits a client according to RecordMode. mastMove
 * steps through the browser's records. Each test builds a Form: a fresh MasterWorld with two
 * clients and a MasterBrowser over the same run state and UI. Results are checked three ways: the
 * MastUpdate returned, the boxes the scripted UI collected, and MASTER as a fresh connection reads
 * it through stored().
 */
#include "master/mast_record.h"
#include "master/master_browser.h"
#include "master/master_world.h"

#include <QtTest>

namespace {

// The two codes differ in case style, ab12 lower and CD34 upper. This lets the tests show that
// code clashes are found whatever the case, while storage keeps the case as typed.
struct Form {
    MasterWorld w;
    std::unique_ptr<MasterBrowser> b;

    Form() {
        w.folder.addClient(QStringLiteral("ab12"), QStringLiteral("Alpha"), QStringLiteral("a@example.com"), true,
                           QStringLiteral("GRP1"), QStringLiteral("pw"), QStringLiteral("G"));
        w.folder.addClient(QStringLiteral("CD34"), QStringLiteral("Charlie"), QString(), false);
        // Reopens MasterRs once the rows are written, so the lookups the tests call read the table
        // that now holds both clients.
        w.reopenMaster();
        // The browser is built last, over the same run state and UI, so its Data1 starts on the
        // two seeded rows.
        b = std::make_unique<MasterBrowser>(w.rs, w.ui);
    }

    // mastUpdate takes its mode from rs.RecordMode, not from an argument, so the helper sets it
    // first. The browser is passed as well because a save also changes its Data1, as the add test
    // checks.
    MastUpdate update(const QString& mode, const MastFields& f) {
        w.rs.RecordMode = mode;
        return mastUpdate(w.rs, w.ui, *b, f);
    }
};

// The name has blanks at both ends and the message holds a CRLF, so the add test can show both are
// stored as typed. An empty printFile passes the Print File check; only the code decides whether
// these fields are refused.
MastFields client(const QString& code, const QString& printFile = {}) {
    MastFields f;
    f.TxtCode = code;
    f.TxtName = QStringLiteral(" New Client ");
    f.TxtEmail = QStringLiteral("n@example.com,m@example.com");
    f.TxtGroup = QStringLiteral("west");
    f.TxtPwd = QStringLiteral("zip");
    f.TxtPrintfile = printFile;
    f.TxtSub = QStringLiteral("Your note");
    f.TxtMsg = QStringLiteral("Line one\r\nLine two");
    return f;
}

}  // namespace

class TestMastRecord : public QObject {
    Q_OBJECT
private slots:
    void iniFldsShowsMissingAsEmpty();
    void refusals_data();
    void refusals();
    void addStoresAsTypedAndLookupFindsIt();
    void editKeepsNameWhenBoxEmpty();
    void editMayKeepOwnCode();
    void databaseRefusalSavesNothing();
    void otherModesDoNothing_data();
    void otherModesDoNothing();
    void moves();
};

// CD34 was seeded without email or password, and IniFlds gives both back as empty strings rather
// than failing on the missing values.
void TestMastRecord::iniFldsShowsMissingAsEmpty() {
    Form t;
    t.b->Data1().moveLast();
    const std::optional<MastFields> f = IniFlds(t.b->Data1());
    QVERIFY(f);
    QCOMPARE(f->TxtCode, QStringLiteral("CD34"));
    QCOMPARE(f->TxtEmail, QString());
    QCOMPARE(f->TxtPwd, QString());
    // From after the last row it moves back onto the last.
    t.b->Data1().moveNext();
    QCOMPARE(IniFlds(t.b->Data1())->TxtCode, QStringLiteral("CD34"));
}

// Each row gives a mode, the typed code and print file, and the single message expected. Codes
// clash whatever their case (AB12 against ab12). Code and print file allow only letters, digits
// and "-". 9999 is refused in both modes.
void TestMastRecord::refusals_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("printFile");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty code") << "ADD" << "" << "" << "Please enter the Client Code.";
    QTest::newRow("code present, other case") << "ADD" << "AB12" << ""
                                              << "The Client Code AB12 is already present.";
    QTest::newRow("underscore") << "ADD" << "AB_1" << "" << "The Client Code may hold only letters, digits and \"-\".";
    QTest::newRow("leading blank") << "ADD" << " AB1" << "" << "The Client Code may hold only letters, digits and \"-\".";
    QTest::newRow("print group with a dot") << "ADD" << "EF56" << "GR.1"
                                            << "The Print File may hold only letters, digits and \"-\".";
    // In EDIT the current record is ab12, so cd34 clashes with the other client. The record's own
    // code in another case does not clash, as editMayKeepOwnCode shows.
    QTest::newRow("edit to another client's code") << "EDIT" << "cd34" << ""
                                                   << "The Client Code cd34 is already present.";
    QTest::newRow("code of rows without a client") << "ADD" << "9999" << ""
                                                   << "The Client Code 9999 is kept for mails without a "
                                                      "client. Please choose another code.";
    QTest::newRow("edit to the code of rows without a client")
        << "EDIT" << "9999" << "" << "The Client Code 9999 is kept for mails without a client. Please choose another code.";
    // A path-like code fails the same character rule as an underscore or a leading blank.
    QTest::newRow("edit to a path") << "EDIT" << "..\\X" << "" << "The Client Code may hold only letters, digits and \"-\".";
}

// A refusal shows exactly one untitled box and writes nothing: stored() must be equal field for
// field before and after.
void TestMastRecord::refusals() {
    QFETCH(QString, mode);
    QFETCH(QString, code);
    QFETCH(QString, printFile);
    QFETCH(QString, message);
    Form t;
    const auto before = t.w.stored();
    QCOMPARE(t.update(mode, client(code, printFile)), MastUpdate::Refused);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{message});
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    QCOMPARE(t.w.stored(), before);
}

void TestMastRecord::addStoresAsTypedAndLookupFindsIt() {
    Form t;
    // The filter matches neither the new name nor CD34, so the later count of 3 can only come from
    // the whole table.
    t.w.rs.FilterSql = QStringLiteral("select * from MASTER where  MSACNAME LIKE 'a*'");
    t.b->openData1(t.w.rs.FilterSql);
    QCOMPARE(t.update(QStringLiteral("ADD"), client(QStringLiteral("Ef-56"), QStringLiteral("GRP-2"))),
             MastUpdate::Added);
    QCOMPARE(t.w.ui.boxes.size(), 0);
    const QVariantMap row = t.w.stored().value(QStringLiteral("Ef-56"));
    QCOMPARE(row["MSACNAME"].toString(), QStringLiteral(" New Client "));
    QCOMPARE(row["MSEMAIL"].toString(), QStringLiteral("n@example.com,m@example.com"));
    QCOMPARE(row["MSGROUP"].toString(), QStringLiteral("west"));
    QCOMPARE(row["PWD"].toString(), QStringLiteral("zip"));
    QCOMPARE(row["PRINTFILE"].toString(), QStringLiteral("GRP-2"));
    QCOMPARE(row["MSSUBJECT"].toString(), QStringLiteral("Your note"));
    QCOMPARE(row["MSMESSAGE"].toString(), QStringLiteral("Line one\r\nLine two"));
    // A new client gets FLAG and EMAILFILE 0, which the grid shows as No.
    QCOMPARE(row["FLAG"].toInt(), 0);
    QCOMPARE(row["EMAILFILE"].toInt(), 0);
    // The grid shows the whole table; the filter stays set; the lookups find the client.
    QCOMPARE(t.b->Data1().type(), dao::RecordsetType::Table);
    QCOMPARE(t.b->Data1().recordCount(), 3);
    QCOMPARE(t.w.rs.FilterSql, QStringLiteral("select * from MASTER where  MSACNAME LIKE 'a*'"));
    // Typed as EF-56 but stored as Ef-56, the code is still found by the MSACCODE seek.
    QVERIFY(t.w.lookupFinds(QStringLiteral("EF-56")));
}

// An empty name box leaves MSACNAME as it was, while the other fields are written. An edit ends
// with a confirming box, where an add shows none.
void TestMastRecord::editKeepsNameWhenBoxEmpty() {
    Form t;
    MastFields f = *IniFlds(t.b->Data1());
    f.TxtName.clear();
    f.TxtEmail = QStringLiteral("new@example.com");
    QCOMPARE(t.update(QStringLiteral("EDIT"), f), MastUpdate::Changed);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"The Current record is Changed "});
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    const QVariantMap row = t.w.stored().value(QStringLiteral("ab12"));
    QCOMPARE(row["MSACNAME"].toString(), QStringLiteral("Alpha"));
    QCOMPARE(row["MSEMAIL"].toString(), QStringLiteral("new@example.com"));
    // EMAILFILE stays -1 (Yes) after the edit, not the 0 an add writes.
    QCOMPARE(row["EMAILFILE"].toInt(), -1);
}

// Changing only the case of the record's own code is no clash. The row is then stored under AB12,
// which the QMap's sorted keys list ahead of CD34.
void TestMastRecord::editMayKeepOwnCode() {
    Form t;
    MastFields f = *IniFlds(t.b->Data1());
    f.TxtCode = QStringLiteral("AB12");
    QCOMPARE(t.update(QStringLiteral("EDIT"), f), MastUpdate::Changed);
    QCOMPARE(t.w.stored().keys(), (QStringList{"AB12", "CD34"}));
}

void TestMastRecord::databaseRefusalSavesNothing() {
    Form t;
    // A code longer than the box allows reaches the database only when typed past the form.
    MastFields f = client(QStringLiteral("ABCDEFG"));
    // The database refuses the row: one box opens with the error number, both seeded rows remain,
    // and Data1 is left out of edit mode.
    QCOMPARE(t.update(QStringLiteral("ADD"), f), MastUpdate::Failed);
    QCOMPARE(t.w.ui.boxes.size(), 1);
    QVERIFY2(t.w.ui.boxes[0].text.startsWith(QStringLiteral("3163    ")), qPrintable(t.w.ui.boxes[0].text));
    QCOMPARE(t.w.stored().size(), 2);
    QCOMPARE(t.b->Data1().editMode(), dao::EditMode::None);
}

void TestMastRecord::otherModesDoNothing_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("DISPL") << "DISPL";
    QTest::newRow("none set") << "";
}

// Only ADD and EDIT save. DISPL and an empty mode return Nothing, show no box and leave MASTER
// unchanged, even for a new code.
void TestMastRecord::otherModesDoNothing() {
    QFETCH(QString, mode);
    Form t;
    const auto before = t.w.stored();
    QCOMPARE(t.update(mode, client(QStringLiteral("ZZ9"))), MastUpdate::Nothing);
    QCOMPARE(t.w.ui.boxes.size(), 0);
    QCOMPARE(t.w.stored(), before);
}

// mastMove returns the fields of the record it lands on. Next on the last record and Prev on the
// first stay where they are. In ADD mode it returns nothing and leaves Data1 on CD34, where the
// earlier moves put it.
void TestMastRecord::moves() {
    Form t;
    t.w.rs.RecordMode = QStringLiteral("DISPL");
    QCOMPARE(mastMove(t.w.rs, *t.b, MastMove::Last)->TxtCode, QStringLiteral("CD34"));
    QCOMPARE(mastMove(t.w.rs, *t.b, MastMove::Next)->TxtCode, QStringLiteral("CD34"));
    QCOMPARE(mastMove(t.w.rs, *t.b, MastMove::First)->TxtCode, QStringLiteral("ab12"));
    QCOMPARE(mastMove(t.w.rs, *t.b, MastMove::Prev)->TxtCode, QStringLiteral("ab12"));
    QCOMPARE(mastMove(t.w.rs, *t.b, MastMove::Next)->TxtCode, QStringLiteral("CD34"));
    t.w.rs.RecordMode = QStringLiteral("ADD");
    QVERIFY(!mastMove(t.w.rs, *t.b, MastMove::First));
    QCOMPARE(t.b->Data1().value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("CD34"));
}

QTEST_MAIN(TestMastRecord)
#include "tst_mast_record.moc"
