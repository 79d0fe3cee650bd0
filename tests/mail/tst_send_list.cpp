// Select and the send list: the code cut from file names, the lookup in the client master, the
// rows of DRAVO, the default subject and text, the boxes that override them, the buttons.
#include <QFile>
#include <QSettings>
#include <QTest>
#include <memory>

#include "frame/run_state.h"
#include "mail/archive_password.h"
#include "mail/file_form.h"
#include "mail/send_list.h"
#include "platform/dao.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

using selector::SelectorState;

namespace {

// One DRAVO row reduced to five strings; the defaulted equality lets QCOMPARE compare whole
// QList<Row> values field by field.
struct Row {
    QString code, email, subject, message, attachment;
    bool operator==(const Row&) const = default;
};

// QTest picks up this overload when a QCOMPARE of rows fails, and prints the five fields joined by
// '|'. QTest::toString hands back a new[] string that the framework deletes.
char* toString(const Row& r) {
    return QTest::toString(
        QStringList{r.code, r.email, r.subject, r.message, r.attachment}.join(u'|'));
}

// The Fixture copies this into RunState::FirmName, and both expected defaults below end with it,
// so they stay in step if it changes.
const QString kFirm = QStringLiteral("Acme Shares & Stock Brokers");
const QString kDefaultText =
    QStringLiteral("Please Find Attached herewith your Report file \r\n\r\nFrom : ") + kFirm;
const QString kDefaultSubject = QStringLiteral("Your Report File from ") + kFirm;

// A program folder with its databases open as start-up opens them.
struct Fixture {
    // Members are destroyed in reverse order, so the folder outlives the databases that rs opens
    // inside it.
    TempProgramFolder pf;
    RunState rs;
    // Records every message box the code under test raises (boxes, boxTexts) instead of showing
    // it, so tests can assert on text, title and count.
    ScriptedUi ui;

    // Opens MASTER and DRAVO the way start-up does, before any test calls Select, which reads the
    // client master and writes the send list through rs.
    Fixture() {
        rs.ProgramFolder = pf.path();
        rs.FirmName = kFirm;
        rs.MainDb = dao::Database::open(pf.mainDbPath(), false);
        rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
        rs.SendListDb = dao::Database::open(pf.sendListDbPath(), true);
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
    }

    void client(const QString& code, const QVariant& subject = {}, const QVariant& message = {},
                const QString& printFile = {}) {
        pf.addMasterRow({{"MSACCODE", code},
                         {"MSACNAME", QStringLiteral("Client ") + code},
                         {"MSEMAIL", code.toLower() + QStringLiteral("@example.com")},
                         {"EMAILFILE", true},
                         {"MSSUBJECT", subject},
                         {"MSMESSAGE", message},
                         {"PRINTFILE", printFile.isNull() ? QVariant() : QVariant(printFile)}});
    }

    // Builds the form state for one Select: the given names as the selection, folder C:\REPORTS,
    // and all three commands available. Tests override fields afterwards.
    SelectorState selection(const QStringList& names) const {
        SelectorState s;
        s.lstselect = names;
        s.LblDir = QStringLiteral("C:\\REPORTS");
        s.canSend = s.canDigital = s.canUpload = true;
        return s;
    }

    // Opens DRAVO afresh on every call, so it sees what the last Select wrote, in table order.
    // toString turns a null value into an empty string, so a missing address and an empty one read
    // back the same here.
    QList<Row> rows() {
        QList<Row> out;
        auto t = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        for (; !t->eof(); t->moveNext())
            out << Row{t->value("MSACCODE").toString(), t->value("msemail").toString(),
                       t->value("MSSUBJECT").toString(), t->value("MSMESSAGE").toString(),
                       t->value("MSATTACHMENT").toString()};
        return out;
    }

    // QVERIFY failing here returns from this helper only, but the test is still marked failed.
    void writeProgramFile(const QString& name, const QByteArray& bytes) {
        QFile f(pf.path() + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

Row rowOf(const QString& code, const QString& file, const QString& subject = kDefaultSubject,
          const QString& message = kDefaultText) {
    return Row{code, code.toLower() + QStringLiteral("@example.com"), subject, message,
               QStringLiteral("C:\\REPORTS\\") + file};
}

}  // namespace

class TestSendList : public QObject {
    Q_OBJECT

private slots:
    void cutAndLookup_data();
    void cutAndLookup();
    void uncuttableNameLeftOut();
    void defaults_data();
    void defaults();
    void boxesOverrideEveryRow();
    void twoFilesOfOneClient();
    void emptySelection();
    void clientWithoutAddressStaysListed();
    void attachmentPath_data();
    void attachmentPath();
    void buttons_data();
    void buttons();
    void sendButtons_data();
    void sendButtons();
    void archivePassword_data();
    void archivePassword();
};

// One file selected at a time. The master holds K17, LOCAL, XG1 and G1, and G1 is also the
// print group of K17: the local file and the group's files are never mailed.
void TestSendList::cutAndLookup_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("listed");
    // A two-character prefix, an underscore and a four-character ending leave the code K17.
    QTest::newRow("client file") << "BC_K17.PRN"
                                 << "K17" << true;
    QTest::newRow("HTML page") << "BC_K17_01012004.HTM"
                               << "K17" << true;
    // HTML names still give the code between the underscores when the prefix is five characters
    // long.
    QTest::newRow("HTML page, five-character prefix") << "ABCDE_K17_01012004.HTM"
                                                      << "K17" << true;
    // The blanks do not reach the code. The test expects them to stay in the listed name and in
    // the attachment path, which are built from the file name as selected.
    QTest::newRow("trailing blanks") << "BC_K17.PRN  "
                                     << "K17" << true;
    QTest::newRow("local file, though a client LOCAL exists") << "BC_LOCAL.PRN"
                                                              << "LOCAL" << false;
    // Without the underscore after the prefix, the file is not listed even though G1 and XG1 are
    // master clients; BC_G1.PRN below is listed.
    QTest::newRow("print-group file, though a client G1 exists") << "BCG1.PRN"
                                                                 << "G1" << false;
    QTest::newRow("print-group file of a three-character prefix") << "BCXG1.PRN"
                                                                  << "XG1" << false;
    QTest::newRow("client file of a code that is also a group") << "BC_G1.PRN"
                                                                << "G1" << true;
    QTest::newRow("client missing from the master") << "BC_K99.PRN"
                                                    << "K99" << false;
    QTest::newRow("six characters: empty code") << "AB.PRN"
                                                << "" << false;
    QTest::newRow("five characters: not looked up") << "A.PRN"
                                                    << "" << false;
    // Rows with an empty expected code are never listed, whether the name is too short or holds an
    // underscore near its end.
    QTest::newRow("underscore in the last four characters") << "ABCDEF_RN"
                                                            << "" << false;
    // The cut keeps the case of the file name, and the row stores "k17" as cut, yet the file is
    // still listed.
    QTest::newRow("code in another case") << "bc_k17.prn"
                                          << "k17" << true;
}

// Checks the cut on its own through ClientCodeFromFileName, then a whole Select of that one file.
// No row of the data may raise a box, so unlisted files are dropped silently.
void TestSendList::cutAndLookup() {
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(bool, listed);
    Fixture f;
    // K17 is added through addClient so that it can carry G1 as its print group.
    f.pf.addClient("K17", "Client K17", "k17@example.com", true, "G1");
    f.client("LOCAL");
    f.client("XG1");
    f.client("G1");

    QCOMPARE(selector::ClientCodeFromFileName(f.rs, file), code);

    SelectorState s = f.selection({file});
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.ui.boxes.size(), 0);
    QCOMPARE(s.LstAttach, listed ? QStringList{file} : QStringList{});
    // The label counts listed files only, so an unlisted file gives "0 Files Selected".
    QCOMPARE(s.LblAttachCount,
             listed ? QStringLiteral("1 Files Selected") : QStringLiteral("0 Files Selected"));
    const QList<Row> rows = f.rows();
    QCOMPARE(rows.size(), listed ? 1 : 0);
    if (listed) {
        QCOMPARE(rows[0].code, code);
        QCOMPARE(rows[0].attachment, QStringLiteral("C:\\REPORTS\\") + file);
    }
}

void TestSendList::uncuttableNameLeftOut() {
    Fixture f;
    f.client("K17");
    f.client("A1");
    // A1 and K17 cut cleanly. "ABCDEF_RN" and "  A.PRN" cut to nothing, so they are skipped
    // without a box, and the remaining rows keep their selection order.
    SelectorState s = f.selection({"BC_A1.PRN", "ABCDEF_RN", "  A.PRN", "BC_K17.PRN"});
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.ui.boxTexts(), QStringList{});
    QCOMPARE(f.rows(), (QList<Row>{rowOf("A1", "BC_A1.PRN"), rowOf("K17", "BC_K17.PRN")}));
    QCOMPARE(s.LblAttachCount, QStringLiteral("2 Files Selected"));
}

void TestSendList::defaults_data() {
    QTest::addColumn<QByteArray>("disclaim");  // "-" for no disclaim.txt
    QTest::addColumn<QVariant>("subject");
    QTest::addColumn<QVariant>("message");
    QTest::addColumn<QString>("wantSubject");
    QTest::addColumn<QString>("wantMessage");
    // Expected message when disclaim.txt holds L1 and L2: CR LF, L1, CR LF, L2, then 99 CR LF
    // pairs. It replaces the default text rather than following it.
    const QString twoLines = QStringLiteral("\r\nL1\r\nL2") + QStringLiteral("\r\n").repeated(99);
    QTest::newRow("no disclaim.txt, no own texts")
        << QByteArray("-") << QVariant() << QVariant() << kDefaultSubject << kDefaultText;
    // An empty disclaim.txt acts as if the file were absent.
    QTest::newRow("empty disclaim.txt")
        << QByteArray("") << QVariant() << QVariant() << kDefaultSubject << kDefaultText;
    QTest::newRow("disclaim.txt of two lines")
        << QByteArray("L1\r\nL2\r\n") << QVariant() << QVariant() << kDefaultSubject << twoLines;
    // A bare CR counts as a line end, and a missing final line end makes no difference: the result
    // equals the CR LF case.
    QTest::newRow("disclaim.txt without last line end")
        << QByteArray("L1\rL2") << QVariant() << QVariant() << kDefaultSubject << twoLines;
    // The client's own texts win over the disclaimer.
    QTest::newRow("own subject and message")
        << QByteArray("L1\r\nL2\r\n") << QVariant("Contract note")
        << QVariant("Dear client,\r\nsee attached.") << "Contract note"
        << "Dear client,\r\nsee attached.";
    // A subject of blanks is kept, while a message of blanks falls back to the default; the two
    // fields treat blanks differently.
    QTest::newRow("blank subject kept, blank message replaced")
        << QByteArray("-") << QVariant("   ") << QVariant("   ") << "   " << kDefaultText;
    QTest::newRow("empty subject and message")
        << QByteArray("-") << QVariant("") << QVariant("") << kDefaultSubject << kDefaultText;
}

// The order matters: the file is written, readDisclaimer loads it into rs, and only then does
// Select build the rows. After Select, rs.MailSubject and rs.MailText hold the same texts the row
// received.
void TestSendList::defaults() {
    QFETCH(QByteArray, disclaim);
    QFETCH(QVariant, subject);
    QFETCH(QVariant, message);
    QFETCH(QString, wantSubject);
    QFETCH(QString, wantMessage);
    Fixture f;
    // The "-" marker tells an absent file apart from the empty one in the "empty disclaim.txt"
    // row.
    if (disclaim != "-")
        f.writeProgramFile("disclaim.txt", disclaim);
    readDisclaimer(f.rs);
    f.client("K17", subject, message);
    SelectorState s = f.selection({"BC_K17.PRN"});
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.rows(), QList<Row>{rowOf("K17", "BC_K17.PRN", wantSubject, wantMessage)});
    QCOMPARE(f.rs.MailSubject, wantSubject);
    QCOMPARE(f.rs.MailText, wantMessage);
}

void TestSendList::boxesOverrideEveryRow() {
    Fixture f;
    f.client("K17", "Own subject", "Own text");
    f.client("A1");
    SelectorState s = f.selection({"BC_K17.PRN", "BC_A1.PRN"});
    // Text in the form's boxes replaces both K17's own texts and A1's defaults in every row.
    s.TxtSubject = QStringLiteral("March bills");
    s.TxtMessage = QStringLiteral(" ");  // blanks count as text
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.rows(), (QList<Row>{rowOf("K17", "BC_K17.PRN", "March bills", " "),
                                   rowOf("A1", "BC_A1.PRN", "March bills", " ")}));
}

void TestSendList::twoFilesOfOneClient() {
    Fixture f;
    f.client("K17");
    f.client("A1");
    // Two files of one client give two rows with the same code and address.
    SelectorState s = f.selection({"BC_K17_01012004.HTM", "BC_K17.PRN", "BC_A1.PRN"});
    selector::CMDOK_Click(f.rs, f.ui, s);
    // Rows in selection order; the list sorted.
    QCOMPARE(f.rows(), (QList<Row>{rowOf("K17", "BC_K17_01012004.HTM"), rowOf("K17", "BC_K17.PRN"),
                                   rowOf("A1", "BC_A1.PRN")}));
    // The list is sorted as plain strings, and '.' sorts before '_', so BC_K17.PRN comes before
    // BC_K17_01012004.HTM.
    QCOMPARE(s.LstAttach, (QStringList{"BC_A1.PRN", "BC_K17.PRN", "BC_K17_01012004.HTM"}));
    QCOMPARE(s.LblAttachCount, QStringLiteral("3 Files Selected"));
    // The send list is opened again for the sender, at its first row.
    QCOMPARE(f.rs.SendListRs->value("MSATTACHMENT").toString(),
             QStringLiteral("C:\\REPORTS\\BC_K17_01012004.HTM"));
}

// The first Select leaves one row; the second, with nothing selected, only warns.
void TestSendList::emptySelection() {
    Fixture f;
    f.client("K17");
    SelectorState s = f.selection({"BC_K17.PRN"});
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.rows().size(), 1);

    s.lstselect.clear();
    // A copy taken so the button states after the warning can be compared with those before it.
    const SelectorState before = s;
    selector::CMDOK_Click(f.rs, f.ui, s);
    // The earlier row is gone even though this Select stops at the warning.
    QCOMPARE(f.rows().size(), 0);
    QCOMPARE(s.LstAttach, QStringList{});
    // The label still shows the count from the earlier Select.
    QCOMPARE(s.LblAttachCount, QStringLiteral("1 Files Selected"));
    QCOMPARE(s.CmdOK, before.CmdOK);
    QCOMPARE(s.CmdSendPrn, before.CmdSendPrn);
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text,
             QStringLiteral("Please Select the filename first \r\nand then click Select"));
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
}

// A client without any address value is listed like one with an empty address; his row keeps
// the missing value, so that the sender can name him.
void TestSendList::clientWithoutAddressStaysListed() {
    Fixture f;
    f.client("A1");
    // A null QString gives K17 no address value at all, unlike the empty string.
    f.pf.addClient("K17", "No address", QString(), true);
    f.client("B2");
    SelectorState s = f.selection({"BC_A1.PRN", "BC_K17.PRN", "BC_B2.PRN"});
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.ui.boxTexts(), QStringList());
    Row none = rowOf("K17", "BC_K17.PRN");
    // rows() reads the null address as empty, so the expected row is cleared to match; the check
    // below tells null apart.
    none.email.clear();
    QCOMPARE(f.rows(), (QList<Row>{rowOf("A1", "BC_A1.PRN"), none, rowOf("B2", "BC_B2.PRN")}));
    auto t = f.rs.SendListDb->openTable(QStringLiteral("DRAVO"));
    // Steps to the second row, K17, to confirm the stored address is null rather than an empty
    // string.
    t->moveNext();
    QVERIFY(!t->value("msemail").isValid());
    QCOMPARE(s.LblAttachCount, QStringLiteral("3 Files Selected"));
    QVERIFY(s.CmdSendPrn);
}

void TestSendList::attachmentPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("attachment");
    QTest::newRow("folder") << "C:\\REPORTS"
                            << "C:\\REPORTS\\BC_K17.PRN";
    // A folder that already ends in a backslash gets no second one: "C:\" plus BC_K17.PRN gives
    // C:\BC_K17.PRN.
    QTest::newRow("drive root") << "C:\\"
                                << "C:\\BC_K17.PRN";
}

void TestSendList::attachmentPath() {
    QFETCH(QString, folder);
    QFETCH(QString, attachment);
    Fixture f;
    f.client("K17");
    SelectorState s = f.selection({"BC_K17.PRN"});
    s.LblDir = folder;
    selector::CMDOK_Click(f.rs, f.ui, s);
    // value(0) yields an empty Row if nothing was written, so a missing row fails the comparison
    // instead of crashing.
    QCOMPARE(f.rows().value(0).attachment, attachment);
}

void TestSendList::buttons_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("wired");        // the sender and the other buttons have commands
    QTest::addColumn<QString>("listFile");  // a program-folder file that offers the upload
    QTest::addColumn<QString>("enabled");  // O Select, F Send File, Z Send Zip, D Digital, U Upload
    // Without exch.txt or FileType.txt, Upload stays off after a Select that lists files.
    QTest::newRow("files listed") << QStringList{"BC_K17.PRN"} << true << ""
                                  << "FZD";
    QTest::newRow("files listed, exch.txt present")
        << QStringList{"BC_K17.PRN"} << true << "exch.txt"
        << "FZDU";
    QTest::newRow("files listed, FileType.txt present")
        << QStringList{"BC_K17.PRN"} << true << "FileType.txt"
        << "FZDU";
    // With nothing listed only Select stays on, and Upload too is off despite exch.txt.
    QTest::newRow("nothing listed") << QStringList{"BC_LOCAL.PRN"} << true << "exch.txt"
                                    << "O";
    // Without commands none of the four other buttons is enabled, even with files and exch.txt.
    QTest::newRow("files listed, nothing wired") << QStringList{"BC_K17.PRN"} << false << "exch.txt"
                                                 << "O";
}

void TestSendList::buttons() {
    QFETCH(QStringList, files);
    QFETCH(bool, wired);
    QFETCH(QString, listFile);
    QFETCH(QString, enabled);
    Fixture f;
    f.client("K17");
    if (!listFile.isEmpty())
        f.writeProgramFile(listFile, "BSE\r\n");
    SelectorState s = f.selection(files);
    // The selection() default of all commands available is replaced by the row's value.
    s.canSend = s.canDigital = s.canUpload = wired;
    // The state a Send left: Select enabled, the others disabled, and the reverse.
    for (bool sent : {true, false}) {
        s.CmdOK = sent;
        s.CmdSendPrn = s.CmdSendZip = s.CmdDigital = s.CmdUpload = !sent;
        selector::CMDOK_Click(f.rs, f.ui, s);
        // Letters are appended in the fixed order O, F, Z, D, U, so the result compares directly
        // with the data's string.
        QString got;
        got += s.CmdOK ? "O" : "";
        got += s.CmdSendPrn ? "F" : "";
        got += s.CmdSendZip ? "Z" : "";
        got += s.CmdDigital ? "D" : "";
        got += s.CmdUpload ? "U" : "";
        QCOMPARE(got, enabled);
    }
}

void TestSendList::sendButtons_data() {
    QTest::addColumn<bool>("zip");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("warning");
    // Each call is recorded as name, SendMode and ZipFlag. Send File runs only SendMail in mode A
    // with ZipFlag 0.
    QTest::newRow("Send File") << false << false << QStringList{"SendMail A 0"} << "";
    // Send Zip runs zipfile first and then SendMail, both with ZipFlag -1.
    QTest::newRow("Send Zip") << true << false << QStringList{"zipfile A -1", "SendMail A -1"}
                              << "";
    // An empty selection runs neither command; the warning names the button that was clicked.
    QTest::newRow("Send File, empty selection")
        << false << true << QStringList{}
        << "Please Select the filename first \r\nand then click Send Prn";
    QTest::newRow("Send Zip, empty selection")
        << true << true << QStringList{}
        << "Please Select the filename first \r\nand then click Send Zip";
}

void TestSendList::sendButtons() {
    QFETCH(bool, zip);
    QFETCH(bool, empty);
    QFETCH(QStringList, calls);
    QFETCH(QString, warning);
    Fixture f;
    f.client("K17");
    QStringList got;
    // The commands are lambdas that record rs at the moment each is called, so the order of calls
    // and the state of each are both checked.
    selector::SelectorCommands commands;
    commands.SendMail = [&](RunState& rs, Ui&) {
        got << "SendMail " + rs.SendMode + ' ' + QString::number(rs.ZipFlag);
    };
    commands.zipfile = [&](RunState& rs, Ui&) {
        got << "zipfile " + rs.SendMode + ' ' + QString::number(rs.ZipFlag);
    };
    SelectorState s = f.selection({"BC_K17.PRN"});
    // Select first, to reach the state a send starts from, which the next line asserts.
    selector::CMDOK_Click(f.rs, f.ui, s);
    QVERIFY(!s.CmdOK && s.CmdSendPrn && s.CmdSendZip && s.CmdDigital);
    // Only the form's list is cleared; DRAVO keeps its row, so the warning depends on the
    // selection and not on the table.
    if (empty)
        s.lstselect.clear();
    // Select left Upload off here because there is no list file, so it is turned on to make the
    // check below show that it is left unchanged.
    s.CmdUpload = true;
    zip ? selector::CmdSendZip_Click(f.rs, f.ui, s, commands)
        : selector::CmdSendPrn_Click(f.rs, f.ui, s, commands);
    QCOMPARE(got, calls);
    QCOMPARE(f.ui.boxTexts(), warning.isEmpty() ? QStringList{} : QStringList{warning});
    // Whatever follows: the send buttons off, Select on; Upload is not theirs to change.
    QVERIFY(s.CmdOK && !s.CmdSendPrn && !s.CmdSendZip && !s.CmdDigital && s.CmdUpload);
    // The send list stays as Select left it.
    QCOMPARE(f.rows().size(), 1);
}

void TestSendList::archivePassword_data() {
    QTest::addColumn<QString>("pwd");      // null: no value
    QTest::addColumn<QString>("setting");  // null: no setting in vantrell.ini
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("password");
    // The client's own value wins over both the setting and the firm name.
    QTest::newRow("own password") << "s3cret"
                                  << "x" << kFirm << "s3cret";
    // An empty own value is used as it is, without falling back.
    QTest::newRow("empty own password") << ""
                                        << "x" << kFirm << "";
    QTest::newRow("none: the setting") << QString() << "Zq9,7" << kFirm << "Zq9,7";
    // The fixture's firm name gives ACM, and " & j.k. 2 ltd" gives JK2, so blanks, '&' and dots
    // are passed over.
    QTest::newRow("none, no setting: from the firm name")
        << QString() << QString() << kFirm << "ACM";
    QTest::newRow("firm name with blanks and signs") << QString() << QString() << " & j.k. 2 ltd"
                                                     << "JK2";
    // An empty setting is used as is, giving an empty password rather than the firm-name one.
    QTest::newRow("empty setting: none") << QString() << "" << kFirm << "";
}

void TestSendList::archivePassword() {
    QFETCH(QString, pwd);
    QFETCH(QString, setting);
    QFETCH(QString, firm);
    QFETCH(QString, password);
    Fixture f;
    f.rs.FirmName = firm;
    // A null setting writes no key at all. QSettings writes the file when ini is destroyed at the
    // end of this block, before Select reads it.
    if (!setting.isNull()) {
        QSettings ini(f.pf.path() + QStringLiteral("/vantrell.ini"), QSettings::IniFormat);
        ini.setValue("Archive/DefaultPassword", setting);
    }
    // A null pwd stores no value for the client, which selects the fallback rows.
    f.pf.addClient("K17", "Client", "k17@example.com", true, QString(), pwd);
    SelectorState s = f.selection({"BC_K17.PRN"});
    selector::CMDOK_Click(f.rs, f.ui, s);
    QCOMPARE(f.rs.ZipPassword, password);
    // defaultArchivePassword ignores the client: it gives the setting if the key exists, and
    // otherwise the firm-name password.
    QCOMPARE(defaultArchivePassword(f.rs), setting.isNull() ? firmNamePassword(firm) : setting);
}

QTEST_MAIN(TestSendList)
#include "tst_send_list.moc"
