// The sender, its outbox read back by Python's mailbox and email modules: one message per
// address, the count of rows, the address items, the attachment and its name in both modes,
// the common message after one with an attachment, the empty list, the errors that end a run,
// and the clean-up after a zipped send.
#include "frame/run_state.h"
#include "mail/sender.h"
#include "platform/dao.h"
#include "platform/outbox.h"
#include "support/mail_readers.h"
#include "support/mail_world.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The closing box after a mode-A send of three rows; closingA produces it for other counts.
const QString kClosingA3 = QStringLiteral(
    " Your 3 Mails with attachments has been Appended \r\n"
    " to the OUTBOX of your E-mail Software, If you want \r\n"
    " to send more mails, Select the Mail files (Attachments) \r\n"
    " to be send, else press EXIT ");

// Only the leading " Your 3 " is replaced, so other digits in the text are untouched. Example:
// closingA(1) gives " Your 1 Mails with attachments ...".
QString closingA(int n) {
    return QString(kClosingA3).replace(QStringLiteral(" Your 3 "), QStringLiteral(" Your %1 ").arg(n));
}

// One entry per outbox message, in outbox order; a row with two addresses shows up as two entries.
QStringList recipients(const QList<OutboxMail>& mails) {
    QStringList out;
    for (const OutboxMail& m : mails)
        out << m.to;
    return out;
}

}  // namespace

class TestSender : public QObject {
    Q_OBJECT

private slots:
    void threeRowsFourMessages();
    void addressItems_data();
    void addressItems();
    void zipModeAttachesTheArchive_data();
    void zipModeAttachesTheArchive();
    void zippedSendDeletesOnlyItsArchives();
    void commonMessageAfterAttachment();
    void emptySendList();
    void errorEndsTheRun_data();
    void errorEndsTheRun();
};

// Three rows, the second with two addresses: four messages, the count 3. The list can be sent
// again in the same session.
void TestSender::threeRowsFourMessages() {
    MailWorld w;
    // The form feed and line ends must come back byte for byte in the attachment.
    const QByteArray k17 = "Contract No. : 000101\r\nK17 page\r\n\f\r\n";
    const QByteArray b22 = "Contract No. : 000103\r\nB22 page\r\n";
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), k17);
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_B22.PRN"), b22);
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_A05.PRN"), "A05\r\n");
    w.addRow(QStringLiteral("K17"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"),
             QStringLiteral("Your Report File from ACME"), QStringLiteral("Dear Ravi\r\nregards"));
    w.addRow(QStringLiteral("B22"), QStringLiteral("accounts@bharat.example,owner@bharat.example"),
             QStringLiteral("C:\\REPORTS\\BC_B22.PRN"));
    w.addRow(QStringLiteral("A05"), QStringLiteral("asha@example.com"), QStringLiteral("C:\\REPORTS\\BC_A05.PRN"));
    w.reopenSendList();
    // Mode A with ZipFlag 0 attaches each row's file itself.
    w.rs.SendMode = QStringLiteral("A");
    w.rs.ZipFlag = 0;

    SendMail(w.rs, w.ui);

    QCOMPARE(w.ui.boxes.size(), 1);
    QCOMPARE(w.ui.boxes[0].text, kClosingA3);
    QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Status"));
    QCOMPARE(w.ui.boxes[0].buttons, MsgButtons::Ok);
    const QList<OutboxMail> mails = readOutbox(w.outbox());
    QCOMPARE(recipients(mails), (QStringList{"ravi@example.com", "accounts@bharat.example",
                                             "owner@bharat.example", "asha@example.com"}));
    QCOMPARE(mails[0].subject, QStringLiteral("Your Report File from ACME"));
    // The reader sees the CR LF body as LF lines with a final newline.
    QCOMPARE(mails[0].text, QStringLiteral("Dear Ravi\nregards\n"));
    QCOMPARE(mails[0].receipt, mails[0].from);
    QCOMPARE(mails[0].attachments.size(), 1);
    QCOMPARE(mails[0].attachments[0].name, QStringLiteral("BC_K17.PRN"));
    QCOMPARE(mails[0].attachments[0].data, k17);
    // Both messages of the two-address row carry the same file.
    for (int i : {1, 2}) {
        QCOMPARE(mails[i].attachments.size(), 1);
        QCOMPARE(mails[i].attachments[0].name, QStringLiteral("BC_B22.PRN"));
        QCOMPARE(mails[i].attachments[0].data, b22);
    }
    // One status per message; both messages of the second row show the row's whole address list.
    QCOMPARE(w.ui.statuses.mid(0, 4),
             (QStringList{"Sending File C:\\REPORTS\\BC_K17.PRN To ravi@example.com",
                          "Sending File C:\\REPORTS\\BC_B22.PRN To accounts@bharat.example,owner@bharat.example",
                          "Sending File C:\\REPORTS\\BC_B22.PRN To accounts@bharat.example,owner@bharat.example",
                          "Sending File C:\\REPORTS\\BC_A05.PRN To asha@example.com"}));
    QCOMPARE(w.ui.status(), w.rs.StatusText);
    QCOMPARE(w.ui.progressTexts.first(), QStringLiteral("Send File Progress Bar.."));
    // Progress counts rows, not messages: 3 rows, 4 messages.
    QCOMPARE(w.ui.progressMax, 3);
    QCOMPARE(w.ui.progressValue, 3);
    QVERIFY(!w.ui.progressVisible);
    QCOMPARE(w.rs.SendCount, 3);

    // A second SendMail in the same session reuses the session, doubles the outbox to 8 messages
    // and raises a second closing box.
    const long session = w.rs.MAPISess->SessionID();
    QVERIFY(session != 0);
    SendMail(w.rs, w.ui);
    QCOMPARE(w.rs.MAPISess->SessionID(), session);
    QCOMPARE(readOutbox(w.outbox()).size(), 8);
    QCOMPARE(w.ui.boxes.size(), 2);
}

// The address list of one row: empty items are passed over, a row without any address (an
// empty list, the import's stand-in of earlier versions) and invalid items are named after the
// closing message; the row counts in every case.
void TestSender::addressItems_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("sentTo");
    QTest::addColumn<QString>("warning");  // empty: no warning

    // The warning names the row by its client code.
    const QString none = QStringLiteral("No mail was made for these clients, who have no e-mail address:\r\nK17");
    QTest::newRow("empty list") << "" << QStringList() << none;
    // A lone comma yields no items and is treated like an empty list.
    QTest::newRow("only a comma") << "," << QStringList() << none;
    QTest::newRow("the import's stand-in") << "address.not.set@client-master.invalid" << QStringList() << none;
    QTest::newRow("empty item between two") << "a@x.example,,b@x.example"
                                            << QStringList{"a@x.example", "b@x.example"} << "";
    QTest::newRow("final comma") << "a@x.example," << QStringList{"a@x.example"} << "";
    QTest::newRow("blanks around items") << "  a@x.example ,  b@x.example  "
                                         << QStringList{"a@x.example", "b@x.example"} << "";
    // The invalid item is named with its code; the valid item after the comma is sent without its
    // leading blank.
    QTest::newRow("invalid item") << "ravi kumar at home, a@x.example" << QStringList{"a@x.example"}
                                  << "No mail was made for these addresses, which are not valid:\r\n"
                                     "K17: ravi kumar at home";
    // A semicolon does not separate items, so the whole string is one invalid item.
    QTest::newRow("semicolon list") << "a@x.example;b@x.example" << QStringList()
                                    << "No mail was made for these addresses, which are not valid:\r\n"
                                       "K17: a@x.example;b@x.example";
}

void TestSender::addressItems() {
    QFETCH(QString, email);
    QFETCH(QStringList, sentTo);
    QFETCH(QString, warning);
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17\r\n");
    w.addRow(QStringLiteral("K17"), email, QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");

    SendMail(w.rs, w.ui);

    QCOMPARE(recipients(readOutbox(w.outbox())), sentTo);
    // The closing box comes first and counts the row even when no message was made; any warning
    // follows as a second box.
    QCOMPARE(w.ui.boxes.value(0).text, closingA(1));
    QCOMPARE(w.ui.boxes.size(), warning.isEmpty() ? 1 : 2);
    if (!warning.isEmpty()) {
        QCOMPARE(w.ui.boxes[1].text, warning);
        QCOMPARE(w.ui.boxes[1].title, QStringLiteral("Vantrell Warning"));
    }
}

// In zip mode the row's archive goes out, named as itself, whatever the path looks like.
void TestSender::zipModeAttachesTheArchive_data() {
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("shownName");

    // The expected archive path uses the short folder-name form, and the attachment still shows
    // only the file name.
    QTest::newRow("program folder") << "C:\\Program Files\\Out\\BC_K17.PRN"
                                    << "C:\\Progra~1\\Out\\BC_K17.ZIP" << "BC_K17.ZIP";
    QTest::newRow("one folder") << "C:\\BKFILES\\BC_K17.PRN" << "C:\\BKFILES\\BC_K17.ZIP" << "BC_K17.ZIP";
    QTest::newRow("short path") << "C:\\X\\A_1.PRN" << "C:\\X\\A_1.ZIP" << "A_1.ZIP";
    QTest::newRow("short folder") << "C:\\BK\\BC_K17.PRN" << "C:\\BK\\BC_K17.ZIP" << "BC_K17.ZIP";
    QTest::newRow("deeper folders") << "C:\\BK\\DATA\\BC_K17.PRN" << "C:\\BK\\DATA\\BC_K17.ZIP" << "BC_K17.ZIP";
    // The extension is replaced whatever it was: .HTM becomes .ZIP.
    QTest::newRow("long name") << "C:\\BKFILES\\BC_K17_01012004.HTM" << "C:\\BKFILES\\BC_K17_01012004.ZIP"
                               << "BC_K17_01012004.ZIP";
}

void TestSender::zipModeAttachesTheArchive() {
    QFETCH(QString, attachment);
    QFETCH(QString, archive);
    QFETCH(QString, shownName);
    MailWorld w;
    // The archive path up to its last backslash, for example C:\BK\DATA for C:\BK\DATA\BC_K17.ZIP,
    // created on disk so the archive can be put there.
    const QString folder = archive.left(archive.lastIndexOf(u'\\'));
    QDir().mkpath(w.rs.FileSys().toNative(folder));
    // Only the archive exists; the row's own file is never put, so the send must attach the
    // archive.
    w.putFile(archive, "PK archive bytes");
    w.addRow(QStringLiteral("K17"), QStringLiteral("ravi@example.com"), attachment);
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    w.rs.ZipFlag = -1;

    SendMail(w.rs, w.ui);

    const QList<OutboxMail> mails = readOutbox(w.outbox());
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].attachments.size(), 1);
    QCOMPARE(mails[0].attachments[0].name, shownName);
    QCOMPARE(mails[0].attachments[0].data, QByteArray("PK archive bytes"));
    QCOMPARE(w.ui.statuses.first(), QStringLiteral("Sending File ") + archive + QStringLiteral(" To ravi@example.com"));
    // ZipName holds the path of the archive that was attached.
    QCOMPARE(w.rs.ZipName, archive);
    QCOMPARE(w.ui.boxes.first().text, closingA(1));
}

// After a zipped send the output folder is the settings' one again, and of the archives there
// only those of this send are gone.
void TestSender::zippedSendDeletesOnlyItsArchives() {
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.ZIP"), "K17 archive");
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17");
    // Archives that belong to no row of this send must survive the clean-up.
    w.putFile(QStringLiteral("C:\\REPORTS\\CLIENTS.ZIP"), "the user's own archive");
    w.putFile(QStringLiteral("C:\\REPORTS\\nl_b22.zip"), "an archive of another run");
    // Two addresses make two messages from one archive, which is deleted only after the run.
    w.addRow(QStringLiteral("K17"), QStringLiteral("ravi@example.com, ravi2@example.com"),
             QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    w.rs.ZipFlag = -1;
    w.rs.OutFolder = QStringLiteral("C:\\PRN\\");
    w.ui.CmDialog1.InitDir = w.rs.OutFolder;

    SendMail(w.rs, w.ui);

    QCOMPARE(readOutbox(w.outbox()).size(), 2);
    QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\REPORTS\\"));
    QCOMPARE(w.ui.CmDialog1.InitDir, QStringLiteral("C:\\REPORTS\\"));
    // BC_K17.ZIP is gone, while its .PRN and the two unrelated archives remain.
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).keys(),
             (QStringList{"BC_K17.PRN", "CLIENTS.ZIP", "nl_b22.zip"}));
}

// The common message walks its recipients; a message without attachment after one with
// carries none. A recipient without any address value is left out, and named after the run.
void TestSender::commonMessageAfterAttachment() {
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17");
    w.addRow(QStringLiteral("K17"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    // A first mode-A send leaves one message with an attachment ahead of the common ones.
    SendMail(w.rs, w.ui);

    w.addMasterRow({{"MSACCODE", "K17"}, {"MSEMAIL", "ravi@example.com"}, {"FLAG", true}});
    w.addMasterRow({{"MSACCODE", "B22"}, {"MSEMAIL", "a@bharat.example,b@bharat.example"}, {"FLAG", true}});
    w.addMasterRow({{"MSACCODE", "A05"}, {"MSEMAIL", QVariant()}, {"FLAG", true}});
    // The descending order walks K17, B22, A05, which is the order expected in the outbox and in
    // the statuses.
    w.rs.RecipientRs = w.rs.MainDb->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE FLAG = TRUE ORDER BY MSACCODE DESC"),
                                                  dao::RecordsetType::Dynaset);
    w.rs.SendMode = QStringLiteral("B");
    w.rs.ZipFlag = 0;
    w.rs.MailSubject = QStringLiteral("Holiday notice");
    w.rs.MailText = QStringLiteral("Office closed on Friday");
    // No attachment path and cleared records, so later checks see only the common run.
    w.rs.AttachPath.clear();
    w.ui.clearRecords();

    SendMail(w.rs, w.ui);

    const QList<OutboxMail> mails = readOutbox(w.outbox());
    // The first entry is the earlier mode-A message; the common message then goes to K17 and to
    // both B22 addresses.
    QCOMPARE(recipients(mails), (QStringList{"ravi@example.com", "ravi@example.com", "a@bharat.example",
                                             "b@bharat.example"}));
    // Starts at 1 to skip the mode-A message, which did carry an attachment.
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(mails[i].subject, QStringLiteral("Holiday notice"));
        QCOMPARE(mails[i].text, QStringLiteral("Office closed on Friday\n"));
        QCOMPARE(mails[i].attachments.size(), 0);
    }
    QCOMPARE(w.ui.statuses.mid(0, 2), (QStringList{"Sending Common Message to ravi@example.com",
                                                   "Sending Common Message to a@bharat.example,b@bharat.example"}));
    // The closing box comes first, then the warning naming A05.
    QCOMPARE(w.ui.boxTexts(), (QStringList{QStringLiteral(" Your 3 Mails has been Appended to the \r\n"
                                                          " OUTBOX of E-mail Software, press OK & Exit "),
                                           QStringLiteral("No mail was made for these clients, who have no "
                                                          "e-mail address:\r\nA05")}));
    QCOMPARE(w.ui.boxes[1].title, QStringLiteral("Vantrell Warning"));
}

void TestSender::emptySendList() {
    MailWorld w;
    // No rows were added, so the send list is empty.
    w.rs.SendMode = QStringLiteral("A");
    SendMail(w.rs, w.ui);
    QCOMPARE(w.ui.progressTexts.value(0), QStringLiteral("Send File Progress Bar.."));
    QCOMPARE(w.ui.boxes.size(), 1);
    QCOMPARE(w.ui.boxes[0].text, QStringLiteral("No Record to send"));
    QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Status"));
    QVERIFY(!w.ui.progressVisible);
    // Nothing reaches the maildir's new folder.
    QCOMPARE(maildirFiles(w.outbox(), QStringLiteral("new")), QStringList());
}

// The first error ends the run with its message; messages handed over before it stay.
void TestSender::errorEndsTheRun_data() {
    QTest::addColumn<QString>("secondAttachment");
    QTest::addColumn<QString>("secondSubject");
    QTest::addColumn<QString>("outboxSetting");  // [Mail] Outbox; "file" for a file in its place
    QTest::addColumn<int>("zipFlag");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<QString>("box");

    // The second row fails, so only the first message is delivered and the third row is never
    // sent.
    QTest::newRow("missing attachment") << "C:\\REPORTS\\GONE.PRN" << "Contract" << "" << 0 << 1
                                        << "32103   The attachment C:\\REPORTS\\GONE.PRN does not exist";
    // In zip mode the archive name is taken from the row's path, so the missing file is GONE.ZIP
    // even though BC_K17.ZIP exists.
    QTest::newRow("missing archive") << "C:\\REPORTS\\GONE.PRN" << "Contract" << "" << -1 << 1
                                     << "32103   The attachment C:\\REPORTS\\GONE.ZIP does not exist";
    // Each of CR and LF in the subject shows as a blank in the message: "Contract\r\nBcc:" becomes
    // "Contract  Bcc:".
    QTest::newRow("line break in the subject") << "C:\\REPORTS\\BC_K17.PRN" << "Contract\r\nBcc: x@y.example" << ""
                                               << 0 << 1
                                               << "32105   The mail subject holds a line break: \"Contract  Bcc: x@y.example\"";
    // The expected box is built in the test body, because it holds the run-time path.
    QTest::newRow("outbox folder not writable") << "C:\\REPORTS\\BC_K17.PRN" << "Contract" << "file" << 0 << 0 << "";
}

void TestSender::errorEndsTheRun() {
    QFETCH(QString, secondAttachment);
    QFETCH(QString, secondSubject);
    QFETCH(QString, outboxSetting);
    QFETCH(int, zipFlag);
    QFETCH(int, delivered);
    QFETCH(QString, box);
    MailWorld w;
    QString outbox = w.outbox();
    // A plain file takes the outbox's place, and the ini's [Mail] Outbox points at it. f is closed
    // when the block ends and leaves the empty file behind.
    if (outboxSetting == u"file") {
        outbox = w.folder.path() + QStringLiteral("/taken");
        QFile f(outbox);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QFile ini(w.folder.path() + QStringLiteral("/vantrell.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Mail]\nOutbox=" + QFile::encodeName(outbox) + "\n");
        box = QStringLiteral("32104   The outbox folder %1 cannot be written (Not a directory)").arg(outbox);
    }
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17");
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.ZIP"), "K17 archive");
    w.addRow(QStringLiteral("K17"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.addRow(QStringLiteral("B22"), QStringLiteral("b@bharat.example"), secondAttachment, secondSubject);
    w.addRow(QStringLiteral("A05"), QStringLiteral("asha@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    w.rs.ZipFlag = zipFlag;

    SendMail(w.rs, w.ui);

    QCOMPARE(w.ui.boxTexts(), QStringList{box});
    // Error boxes carry an empty title, unlike status and warning boxes.
    QCOMPARE(w.ui.boxes[0].title, QString());
    // The unwritable case delivers nothing and has no maildir to read.
    if (delivered > 0)
        QCOMPARE(recipients(readOutbox(outbox)), QStringList{QStringLiteral("ravi@example.com")});
    // No half-written message is left in the maildir's tmp folder.
    QCOMPARE(maildirFiles(outbox, QStringLiteral("tmp")), QStringList());
    QVERIFY(!w.ui.progressVisible);
    QCOMPARE(w.ui.status(), w.rs.StatusText);
    // Archives stay after a run that did not close.
    QVERIFY(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_K17.ZIP")));
}

// Uses a core application only: the scripted Ui and the outbox need no widgets.
QTEST_GUILESS_MAIN(TestSender)
#include "tst_sender.moc"
