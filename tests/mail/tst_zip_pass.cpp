// The zip question and the archiver pass, the archives opened with Info-ZIP's unzip: each row's
// own password, a fresh archive, the pass after an earlier send, and a failure that stops the
// send.
#include "frame/run_state.h"
#include "mail/send_list.h"
#include "mail/sender.h"
#include "mail/split_send.h"
#include "mail/zip_pass.h"
#include "support/mail_readers.h"
#include "support/mail_world.h"

#include <QFile>
#include <QTest>

namespace {

// Same question text that the main-window split-and-send test expects.
const QString kQuestion = QStringLiteral("Do you Want to ZIP the PRN file\r\n          and then Send ");

}  // namespace

class TestZipPass : public QObject {
    Q_OBJECT

private slots:
    void question_data();
    void question();
    void rowPassword_data();
    void rowPassword();
    void passAfterAnEarlierSend();
    void archiveOfAnotherCaseReplaced();
    void leftoverOfAKilledPassRemoved();
    void failedArchiveSendsNothing_data();
    void failedArchiveSendsNothing();
    void noPasswordSendsNothing_data();
    void noPasswordSendsNothing();
};

// Yes sets ZipFlag to -1 and No sets it to 0, whatever was there before (7 here). Only Yes creates
// the archive next to the PRN.
void TestZipPass::question_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("zipFlag");
    QTest::newRow("Yes") << true << -1;
    QTest::newRow("No") << false << 0;
}

void TestZipPass::question() {
    QFETCH(bool, yes);
    QFETCH(int, zipFlag);
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17 contract\r\n");
    // Code 9999 marks the many-files row, as the row names below call it.
    w.addRow(QStringLiteral("9999"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    w.rs.ZipFlag = 7;
    w.ui.answers = {yes ? MsgAnswer::Yes : MsgAnswer::No};

    MsgZip(w.rs, w.ui);

    QCOMPARE(w.ui.boxes.size(), 1);
    QCOMPARE(w.ui.boxes[0].text, kQuestion);
    QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Option"));
    QCOMPARE(w.ui.boxes[0].buttons, MsgButtons::YesNo);
    QCOMPARE(w.ui.boxes[0].icon, MsgIcon::Information);
    QCOMPARE(w.rs.ZipFlag, zipFlag);
    QCOMPARE(w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_K17.ZIP")), zipFlag == -1);
}

// Each archive carries the password of its own row's client.
void TestZipPass::rowPassword_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("inMaster");
    QTest::addColumn<QVariant>("pwd");        // the client's PWD; invalid: no value
    QTest::addColumn<QString>("iniDefault");  // [Archive] DefaultPassword; "-": not set
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("password");    // expected

    const QString file = QStringLiteral("C:\\REPORTS\\BC_K17.PRN");
    QTest::newRow("client's own") << "K17" << true << QVariant("k17#Pw") << "-" << file << "k17#Pw";
    QTest::newRow("client without one: from the firm name") << "K17" << true << QVariant() << "-" << file << "ACM";
    QTest::newRow("client without one: the setting") << "K17" << true << QVariant() << "Secret9" << file << "Secret9";
    QTest::newRow("blanks: the default") << "K17" << true << QVariant("   ") << "-" << file << "ACM";
    QTest::newRow("empty: the default") << "K17" << true << QVariant("") << "Secret9" << file << "Secret9";
    QTest::newRow("many-files row: the default") << "9999" << false << QVariant() << "-" << file << "ACM";
    // A master kept from before the code was reserved: the client's archive is still his.
    QTest::newRow("client whose code is 9999") << "9999" << true << QVariant("nine#Pw") << "-" << file << "nine#Pw";
    QTest::newRow("client 9999 without one") << "9999" << true << QVariant() << "-" << file << "ACM";
    QTest::newRow("client gone from the master") << "K17" << false << QVariant() << "-" << file << "ACM";
    QTest::newRow("program folder path") << "K17" << true << QVariant("pf") << "-"
                                         << "C:\\Program Files\\Out\\BC_K17.PRN" << "pf";
}

void TestZipPass::rowPassword() {
    QFETCH(QString, code);
    QFETCH(bool, inMaster);
    QFETCH(QVariant, pwd);
    QFETCH(QString, iniDefault);
    QFETCH(QString, attachment);
    QFETCH(QString, password);
    MailWorld w;
    // A05 is always the first master row, with its own password, so the lookup must find the row's
    // own client rather than take the first master row.
    w.addMasterRow({{"MSACCODE", "A05"}, {"MSEMAIL", "asha@example.com"}, {"PWD", "other"}});
    if (inMaster)
        w.addMasterRow({{"MSACCODE", code}, {"MSEMAIL", "ravi@example.com"}, {"PWD", pwd}});
    if (iniDefault != u"-") {
        QFile ini(w.folder.path() + QStringLiteral("/vantrell.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Archive]\nDefaultPassword=" + iniDefault.toUtf8() + "\n");
    }
    const QByteArray bytes = "Contract No. : 000101\r\n\fK17\r\n";
    w.putFile(attachment, bytes);
    w.addRow(code, QStringLiteral("ravi@example.com"), attachment);
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    w.rs.StatusText = QStringLiteral("ACME SHARE BROKERS LTD");

    zipfile(w.rs, w.ui);

    // The archive's DOS path is derived from the attachment path by clientZipFile; the native path
    // is needed to run unzip on it.
    const QString archiveDos = clientZipFile(attachment);
    const QString archive = w.native(archiveDos);
    QCOMPARE(unzipNames(archive), QStringList{QStringLiteral("BC_K17.PRN")});
    const UnzipResult right = unzipEntry(archive, QStringLiteral("BC_K17.PRN"), password);
    QCOMPARE(right.exitCode, 0);
    QCOMPARE(right.data, bytes);
    // One extra character in the password must make extraction fail, showing the entry is really
    // encrypted with that password.
    if (!password.isEmpty())
        QVERIFY(unzipEntry(archive, QStringLiteral("BC_K17.PRN"), password + u'0').exitCode != 0);
    // Two statuses: the creation message, which uses the short Program Files form of the path, and
    // then the original StatusText restored.
    QCOMPARE(w.ui.statuses,
             (QStringList{QStringLiteral("Creating File ") + shortProgramFiles(attachment) + QStringLiteral(" To ") +
                              archiveDos,
                          w.rs.StatusText}));
    // With a single row, the pass must leave the recordset on the row it packed.
    QCOMPARE(w.rs.SendListRs->value(QStringLiteral("MSACCODE")).toString(), code);
}

// A send list that was sent before stands at its end; the next pass still packs every row.
void TestZipPass::passAfterAnEarlierSend() {
    MailWorld w;
    for (const char* c : {"K17", "B22"}) {
        const QString code = QLatin1String(c);
        w.putFile(QStringLiteral("C:\\REPORTS\\BC_%1.PRN").arg(code), code.toLatin1());
        w.addRow(QStringLiteral("9999"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_%1.PRN").arg(code));
    }
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");
    w.rs.ZipFlag = 0;
    // ZipFlag 0 sends the PRN files, and SendMail leaves the send list at eof; zipfile must start
    // again from the first row.
    SendMail(w.rs, w.ui);
    QVERIFY(w.rs.SendListRs->eof());

    zipfile(w.rs, w.ui);
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).keys(),
             (QStringList{"BC_B22.PRN", "BC_B22.ZIP", "BC_K17.PRN", "BC_K17.ZIP"}));
}

// An old archive whose name differs only in letter case is that archive: it is replaced, and
// the zipped send attaches and then deletes it.
void TestZipPass::archiveOfAnotherCaseReplaced() {
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "fresh");
    w.putFile(QStringLiteral("C:\\REPORTS\\bc_k17.zip"), "stale archive");
    w.addRow(QStringLiteral("9999"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");

    zipfile(w.rs, w.ui);
    // The stale archive is overwritten under its existing lower-case name rather than added beside
    // it. It opens with ACM and holds the fresh bytes.
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).keys(), (QStringList{"BC_K17.PRN", "bc_k17.zip"}));
    const QString archive = w.native(QStringLiteral("C:\\REPORTS\\bc_k17.zip"));
    QCOMPARE(unzipEntry(archive, QStringLiteral("BC_K17.PRN"), QStringLiteral("ACM")).data, QByteArray("fresh"));

    w.rs.ZipFlag = -1;
    SendMail(w.rs, w.ui);
    const QList<OutboxMail> mails = readOutbox(w.outbox());
    QCOMPARE(mails.size(), 1);
    // The attachment is named BC_K17.ZIP even though the file on disk is bc_k17.zip, and the
    // archive is gone after the send.
    QCOMPARE(mails[0].attachments.value(0).name, QStringLiteral("BC_K17.ZIP"));
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).keys(), QStringList{"BC_K17.PRN"});
}

// What a pass that was killed left of an unfinished archive goes with the next pass.
void TestZipPass::leftoverOfAKilledPassRemoved() {
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "mine");
    // A leftover named as an archive with an extra suffix is removed by the next pass, while
    // NOTES.TXT is kept.
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_C555.ZIP.x7Qa2b"), "half an archive");
    w.putFile(QStringLiteral("C:\\REPORTS\\NOTES.TXT"), "the user's");
    w.addRow(QStringLiteral("9999"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    w.reopenSendList();
    w.rs.SendMode = QStringLiteral("A");

    zipfile(w.rs, w.ui);
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).keys(),
             (QStringList{"BC_K17.PRN", "BC_K17.ZIP", "NOTES.TXT"}));
}

// A row whose archive cannot be made stops the send before anything goes out, through each of
// the commands that run the pass, and names the row's file.
void TestZipPass::failedArchiveSendsNothing_data() {
    QTest::addColumn<QString>("via");
    QTest::newRow("Send Selected Files") << "selected";
    QTest::newRow("the selector's Send Zip") << "selector";
}

void TestZipPass::failedArchiveSendsNothing() {
    QFETCH(QString, via);
    MailWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17");
    w.addRow(QStringLiteral("9999"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    // The first row is valid, yet the missing second file must stop the send before anything goes
    // out.
    w.addRow(QStringLiteral("9999"), QStringLiteral("asha@example.com"), QStringLiteral("C:\\REPORTS\\GONE.PRN"));
    w.reopenSendList();

    if (via == u"selected") {
        // One answer: Yes to the zip question.
        w.ui.answers = {MsgAnswer::Yes};
        MnuSendfileSendSelected(w.rs, w.ui);
    } else {
        selector::SelectorState s;
        s.lstselect = QStringList{QStringLiteral("BC_K17.PRN")};
        // The selector receives the send and zip functions it runs.
        selector::CmdSendZip_Click(w.rs, w.ui, s, {SendMail, zipfile});
    }

    // The box has error number 32103, names the missing attachment and carries an empty title. The
    // status line is back at StatusText afterwards.
    const QString message = QStringLiteral("32103   The attachment C:\\REPORTS\\GONE.PRN does not exist");
    QCOMPARE(w.ui.boxTexts().last(), message);
    QCOMPARE(w.ui.boxes.last().title, QString());
    QCOMPARE(maildirFiles(w.outbox(), QStringLiteral("new")), QStringList());
    QCOMPARE(w.ui.status(), w.rs.StatusText);
}

// A zipped send in which one archive would have no password (the client's blank, the default
// empty) packs nothing and places nothing, and names the client and the setting.
void TestZipPass::noPasswordSendsNothing_data() {
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("who");
    QTest::newRow("Send Selected Files, client") << "selected" << "B22" << "client B22";
    QTest::newRow("the selector's Send Zip, client") << "selector" << "B22" << "client B22";
    QTest::newRow("Send Selected Files, many-files row") << "selected" << "9999" << "the files of the many-files form";
}

void TestZipPass::noPasswordSendsNothing() {
    QFETCH(QString, via);
    QFETCH(QString, code);
    QFETCH(QString, who);
    MailWorld w;
    // DefaultPassword is present but empty, so there is no fallback password. K17 has its own
    // password and B22 has only blanks.
    QFile ini(w.folder.path() + QStringLiteral("/vantrell.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Archive]\nDefaultPassword=\n");
    ini.close();
    w.addMasterRow({{"MSACCODE", "K17"}, {"MSEMAIL", "ravi@example.com"}, {"PWD", "k17#Pw"}});
    w.addMasterRow({{"MSACCODE", "B22"}, {"MSEMAIL", "asha@example.com"}, {"PWD", "  "}});
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_K17.PRN"), "K17");
    w.putFile(QStringLiteral("C:\\REPORTS\\BC_B22.PRN"), "B22");
    w.addRow(QStringLiteral("K17"), QStringLiteral("ravi@example.com"), QStringLiteral("C:\\REPORTS\\BC_K17.PRN"));
    // With code 9999 the second row has no master client at all, so only the empty default is
    // left.
    w.addRow(code, QStringLiteral("asha@example.com"), QStringLiteral("C:\\REPORTS\\BC_B22.PRN"));
    w.reopenSendList();

    if (via == u"selected") {
        w.ui.answers = {MsgAnswer::Yes};
        MnuSendfileSendSelected(w.rs, w.ui);
    } else {
        selector::SelectorState s;
        s.lstselect = QStringList{QStringLiteral("BC_K17.PRN"), QStringLiteral("BC_B22.PRN")};
        selector::CmdSendZip_Click(w.rs, w.ui, s, {SendMail, zipfile});
    }

    const QString last = w.ui.boxTexts().last();
    // The message names the client or the many-files form and points to the setting.
    QVERIFY2(last.startsWith(QStringLiteral("32202   No archive password for ") + who), qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("DefaultPassword in the [Archive] section of vantrell.ini")));
    // K17 had a password, yet its archive was not made either: the check stops the whole pass
    // before any packing.
    QVERIFY(!w.rs.FileSys().fileExists(QStringLiteral("C:\\REPORTS\\BC_K17.ZIP")));
    QCOMPARE(maildirFiles(w.outbox(), QStringLiteral("new")), QStringList());
}

QTEST_GUILESS_MAIN(TestZipPass)
#include "tst_zip_pass.moc"
