// The common-message form FrmCommonMsg, driven through its widgets: its load, the recipient
// choices, the refusals, the attachment dialog, and the messages read back from the outbox
// with Python's mailbox module.
#include "frame/run_state.h"
#include "mail/common_message.h"
#include "mail/frm_common_msg.h"
#include "mail/mail_commands.h"
#include "master/frm_video.h"
#include "master/master_grid_model.h"
#include "platform/dao.h"
#include "support/fake_host.h"
#include "support/mail_readers.h"
#include "support/mail_world.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// The exact text of the Yes/No question shown before sending, leading spaces and CR LF included;
// tests compare it byte for byte.
const QString kQuestion = QStringLiteral("    are you sure you want to send \r\n this common Message to All the Client ");

// recipients passes the row's count, which follows clients, not addresses: the O'Neil group's two
// clients give 2, though three addresses get mail.
QString closing(int n) {
    return QStringLiteral(" Your %1 Mails has been Appended to the \r\n OUTBOX of E-mail Software, press OK & Exit ")
        .arg(n);
}

// Five clients, each chosen for a case: a group name with an apostrophe shared by two clients, one
// client with two comma-separated addresses, one flagged client (B1, the only selective
// recipient), a blank group with an empty address, and a missing group with an invalid address.
struct Common : MailWorld {
    FakeHost host{rs, ui};

    Common() {
        rs.AppCompany = QStringLiteral("Orvanti Software Consultants (Prop.)");
        addMasterRow({{"MSACCODE", "A1"}, {"MSACNAME", "Anand"}, {"MSGROUP", "O'Neil"}, {"MSEMAIL", "a1@x.in"}});
        addMasterRow({{"MSACCODE", "A2"}, {"MSACNAME", "Bala"}, {"MSGROUP", "O'Neil"},
                      {"MSEMAIL", "a2@x.in, a2b@x.in"}});
        addMasterRow({{"MSACCODE", "B1"}, {"MSACNAME", "Chitra"}, {"MSGROUP", "Beta"}, {"MSEMAIL", "b1@x.in"},
                      {"FLAG", true}});
        addMasterRow({{"MSACCODE", "C1"}, {"MSACNAME", "Dev"}, {"MSGROUP", "  "}, {"MSEMAIL", ""}});
        addMasterRow({{"MSACCODE", "D1"}, {"MSACNAME", "Esha"}, {"MSEMAIL", "not an address"}});
        // Registered after the rows are added; open runs the menu command by name through this
        // host.
        registerMailCommands(host);
    }

    // The open form; a closed one is gone once its deletion has run.
    FrmCommonMsg* form() {
        // Without flushing deferred deletes, a form that was closed but not yet destroyed would
        // still be found here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmCommonMsg*>(host.child(QStringLiteral("FrmCommonMsg")));
    }
    FrmVideo* browser() { return qobject_cast<FrmVideo*>(host.child(QStringLiteral("frmVIDEO"))); }

    FrmCommonMsg* open() {
        // Flushed before the command as well, so the form found afterwards is the one the command
        // opened or kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.command(QStringLiteral("MnuSendfileCommonMessage"))();
        return form();
    }

    // Goes through form() for each field, so it types into whichever form is open now.
    void type(const QString& subject, const QString& message) {
        form()->TxtCommonSubject->setText(subject);
        form()->TxtCommonMessage->setPlainText(message);
    }

    // When the maildir's "new" folder has no files, the result is empty without calling
    // readOutbox; otherwise it holds one "to" for each mail.
    QStringList sentTo() {
        if (maildirFiles(outbox(), QStringLiteral("new")).isEmpty())
            return {};
        QStringList out;
        for (const OutboxMail& m : readOutbox(outbox()))
            out << m.to;
        return out;
    }

    // Needs the browser window to be open; the codes come from column 1 and are sorted, so the
    // grid's row order does not matter.
    QStringList browserCodes() {
        const QAbstractItemModel* m = browser()->DBGrid1->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, 1)).toString();
        out.sort();
        return out;
    }

    // After an "=" seek, noMatch tells whether the client recordset reached the code; recipients
    // uses this to show the send left all five reachable.
    bool lookupFinds(const QString& code) {
        rs.MasterRs->seek(QStringLiteral("="), {code});
        return !rs.MasterRs->noMatch();
    }
};

}  // namespace

class TestCommonMessage : public QObject {
    Q_OBJECT
private slots:
    void load();
    void recipients_data();
    void recipients();
    void refusals();
    void attachment();
    void groupTextCannotChangeTheStatement();
};

void TestCommonMessage::load() {
    Common t;
    FrmCommonMsg* f = t.open();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Vantrell Common Messages 4.1 Orvanti Software Consultants (Prop.)"));
    QCOMPARE(f->OptSel->text(), QStringLiteral("Selective"));
    QCOMPARE(f->OptGrp->text(), QStringLiteral("Group Wise"));
    QCOMPARE(f->CmdEdit->text(), QStringLiteral("Cancel"));
    QCOMPARE(f->CmdExit->text(), QStringLiteral("Send Message"));
    QCOMPARE(f->Label4->text(), QStringLiteral("Select Attachment"));
    QVERIFY(!f->OptSel->isChecked() && !f->OptGrp->isChecked());
    // Blank and missing groups are not offered; each group once.
    QStringList groups;
    for (int i = 0; i < f->CboGroup->count(); ++i)
        groups << f->CboGroup->itemText(i);
    // Five clients give only these two names: A1 and A2 share O'Neil, and C1's blank group and
    // D1's missing group drop out.
    QCOMPARE(groups, (QStringList{"Beta", "O'Neil"}));
    QVERIFY(f->CboGroup->isHidden() && !f->CboGroup->isEnabled() && f->LblGrp->isHidden());
    f->OptGrp->click();
    QVERIFY(!f->CboGroup->isHidden() && f->CboGroup->isEnabled() && !f->LblGrp->isHidden());
    f->OptSel->click();
    QVERIFY(f->CboGroup->isHidden() && !f->CboGroup->isEnabled());
    // One window at a time.
    t.open();
    // created counts how often each form was made; 1 after the second open means the existing form
    // was kept.
    QCOMPARE(t.host.created[QStringLiteral("FrmCommonMsg")], 1);
    f->CmdEdit->click();
    // form() flushes the deferred delete that Cancel leaves, so the form must be gone here.
    QVERIFY(!t.form());
}

void TestCommonMessage::recipients_data() {
    QTest::addColumn<QString>("option");  // "", "sel" or "grp"
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("filterSql");  // "-": as it was
    QTest::addColumn<QStringList>("browser");  // the browser's rows ("-": not opened)

    const QString group = QStringLiteral("SELECT * FROM MASTER WHERE MSGROUP LIKE ");
    // With no option chosen, five clients give four addresses (A2's two are split; C1 and D1 give
    // none), the filter is untouched and no browser opens.
    QTest::newRow("all clients") << "" << "" << QStringList{"a1@x.in", "a2@x.in", "a2b@x.in", "b1@x.in"} << 5
                                 << "-" << QStringList{"-"};
    // The apostrophe is doubled inside the statement's quoted literal.
    QTest::newRow("group with a quote") << "grp" << "O'Neil" << QStringList{"a1@x.in", "a2@x.in", "a2b@x.in"} << 2
                                        << group + "'O''Neil'" << QStringList{"A1", "A2"};
    // The pattern reaches the statement as typed and selects the same two clients as the full
    // name.
    QTest::newRow("group pattern") << "grp" << "o*" << QStringList{"a1@x.in", "a2@x.in", "a2b@x.in"} << 2
                                   << group + "'o*'" << QStringList{"A1", "A2"};
    // A blank group sends like no option and leaves the filter alone, but the browser does open,
    // with all five clients.
    QTest::newRow("blank group: all") << "grp" << "   " << QStringList{"a1@x.in", "a2@x.in", "a2b@x.in", "b1@x.in"}
                                      << 5 << "-" << QStringList{"A1", "A2", "B1", "C1", "D1"};
    QTest::newRow("selective") << "sel" << "" << QStringList{"b1@x.in"} << 1 << SelectiveStatement
                               << QStringList{"B1"};
}

void TestCommonMessage::recipients() {
    QFETCH(QString, option);
    QFETCH(QString, group);
    QFETCH(QStringList, to);
    QFETCH(int, count);
    QFETCH(QString, filterSql);
    QFETCH(QStringList, browser);
    Common t;
    // Preset so a "-" row can show that the send left the filter as it found it.
    t.rs.FilterSql = QStringLiteral("select * from MASTER where  MSACNAME LIKE 'a*'");
    const QString before = t.rs.FilterSql;
    FrmCommonMsg* f = t.open();
    t.type(QString(), QStringLiteral("Office closed on Friday.\nRegards"));
    if (option == QLatin1String("sel"))
        f->OptSel->click();
    else if (option == QLatin1String("grp"))
        f->OptGrp->click();
    f->CboGroup->setEditText(group);
    f->CmdExit->click();

    // Over all clients, Dev's empty address is none and Esha's is not valid: both are named.
    QCOMPARE(t.ui.boxTexts(), (QStringList{kQuestion, closing(count),
                                           "No mail was made for these addresses, which are not valid:\r\n"
                                           "not an address",
                                           "No mail was made for these clients, who have no e-mail address:\r\n"
                                           "C1  Dev"}
                                   .mid(0, to.size() == 4 ? 4 : 2)));
    QCOMPARE(t.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    QVERIFY(t.ui.boxes[0].buttons == MsgButtons::YesNo);
    QCOMPARE(t.sentTo(), to);
    for (const OutboxMail& m : readOutbox(t.outbox())) {
        QCOMPARE(m.subject, QString());
        // The message is typed without a final newline; each mail read back ends with one.
        QCOMPARE(m.text, QStringLiteral("Office closed on Friday.\nRegards\n"));
        QCOMPARE(m.attachments.size(), 0);
        QCOMPARE(m.defects, QStringList());
    }
    QVERIFY(!t.form());
    QCOMPARE(t.rs.SendMode, QStringLiteral("B"));
    QCOMPARE(t.rs.ZipFlag, 0);
    // "-" expects the preset filter; otherwise the exact statement the row gives.
    QCOMPARE(t.rs.FilterSql, filterSql == QLatin1String("-") ? before : filterSql);
    if (browser == QStringList{"-"})
        QVERIFY(!t.browser());
    else
        QCOMPARE(t.browserCodes(), browser);
    // The client lookups still find every client in the client table.
    for (const char* code : {"A1", "A2", "B1", "C1", "D1"})
        QVERIFY(t.lookupFinds(QLatin1String(code)));
}

void TestCommonMessage::refusals() {
    Common t;
    FrmCommonMsg* f = t.open();
    // A message of blanks only: the warning, the form stays, the subject box has the focus.
    f->show();
    // The window must be active before the focus check at the end means anything.
    QVERIFY(QTest::qWaitForWindowActive(f));
    t.type(QStringLiteral("Notice"), QStringLiteral("   "));
    // Focus starts on the message box, so the later check shows the refusal moved it to the
    // subject.
    f->TxtCommonMessage->setFocus();
    f->CmdExit->click();
    QCOMPARE(t.ui.boxTexts(), QStringList{QStringLiteral(" You must atleast write \r\n some message to send. ")});
    QCOMPARE(t.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    QVERIFY(t.form());
    QCOMPARE(QApplication::focusWidget(), f->TxtCommonSubject);

    // A group no client has, and no flagged client: "No Records to Send", the form stays.
    t.ui.clearRecords();
    t.type(QStringLiteral("Notice"), QStringLiteral("Text"));
    f->OptGrp->click();
    f->CboGroup->setEditText(QStringLiteral("Z"));
    f->CmdExit->click();
    // The question comes before the record check, and the "No Records" box carries the plain
    // "Vantrell" title.
    QCOMPARE(t.ui.boxTexts(), (QStringList{kQuestion, QStringLiteral("No Records to Send")}));
    QCOMPARE(t.ui.boxes[1].title, QStringLiteral("Vantrell"));
    QVERIFY(t.form());
    QCOMPARE(t.browserCodes(), QStringList());
    // Clearing FLAG takes away B1, the only selective recipient.
    t.rs.MainDb->execute(QStringLiteral("UPDATE MASTER SET FLAG = 0"));
    t.ui.clearRecords();
    f->OptSel->click();
    f->CmdExit->click();
    QCOMPARE(t.ui.boxTexts(), (QStringList{kQuestion, QStringLiteral("No Records to Send")}));
    QVERIFY(t.form());

    // No to the question: the form goes, nothing is sent.
    t.ui.clearRecords();
    // The queued No answers the question; the form still closes, though nothing is sent.
    t.ui.answers = {MsgAnswer::No};
    f->CmdExit->click();
    QCOMPARE(t.ui.boxTexts(), QStringList{kQuestion});
    QVERIFY(!t.form());
    QCOMPARE(t.sentTo(), QStringList());

    // A pattern the database refuses: its message, no filter left behind, the form stays.
    f = t.open();
    t.type(QStringLiteral("Notice"), QStringLiteral("Text"));
    // Cleared first, so the later check shows that the refused pattern wrote no filter.
    t.rs.FilterSql.clear();
    t.ui.clearRecords();
    f->OptGrp->click();
    f->CboGroup->setEditText(QStringLiteral("[O"));
    f->CmdExit->click();
    QCOMPARE(t.ui.boxes.size(), 2);
    // Only the number at the start of the database's message text is checked.
    QVERIFY2(t.ui.boxes[1].text.startsWith(QStringLiteral("93   ")), qPrintable(t.ui.boxes[1].text));
    QCOMPARE(t.rs.FilterSql, QString());
    QVERIFY(t.form());
    QCOMPARE(t.sentTo(), QStringList());
}

// The attachment dialog; a cancel keeps the file chosen before; each message carries the file
// under its own name, unpacked. A message without attachment after it carries none.
void TestCommonMessage::attachment() {
    Common t;
    // Drive and path combine into the dialog's start folder, C:\PRN, checked below.
    t.rs.DefaultDrive = QStringLiteral("C:\\");
    t.rs.DefaultPath = QStringLiteral("\\PRN");
    t.putFile(QStringLiteral("C:\\PRN\\CIRCULAR.TXT"), "Circular\r\n");
    FrmCommonMsg* f = t.open();
    // Queued answers: the first dialog returns the file, the second returns nothing, which stands
    // for a cancel.
    t.ui.openAnswers = {QStringLiteral("C:\\PRN\\CIRCULAR.TXT"), std::nullopt};
    f->CmdAttach->click();
    QCOMPARE(f->LblAttach->text(), QStringLiteral("C:\\PRN\\CIRCULAR.TXT"));
    f->CmdAttach->click();
    QCOMPARE(f->LblAttach->text(), QStringLiteral("C:\\PRN\\CIRCULAR.TXT"));
    QCOMPARE(t.ui.openDialogs.size(), 2);
    const CommonDialog& d = t.ui.openDialogs[0];
    QCOMPARE(d.DialogTitle, QStringLiteral("Vantrell Attachment File Select"));
    QCOMPARE(d.InitDir, QStringLiteral("C:\\PRN"));
    QVERIFY(d.CancelError);
    QCOMPARE(d.Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|DBF FILES (*.dbf)|*.DBF|TXT FILES (*.txt)|*.TXT|"
                                      "DOC FILES (*.doc)|*.DOC|EXCELL FILES (*.XLS)|*.XLS|ALL FILES (*.*)|*.*|"));
    // Neither the choice nor the cancel shows a box.
    QCOMPARE(t.ui.boxes.size(), 0);

    // After a zipped send the file still goes out as it is, never as an archive.
    t.rs.ZipFlag = -1;
    t.type(QStringLiteral("Circular"), QStringLiteral("See the circular."));
    f->OptSel->click();
    f->CmdExit->click();
    QCOMPARE(t.rs.ZipFlag, 0);
    QList<OutboxMail> mails = readOutbox(t.outbox());
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].to, QStringLiteral("b1@x.in"));
    QCOMPARE(mails[0].subject, QStringLiteral("Circular"));
    QCOMPARE(mails[0].attachments.size(), 1);
    // The attachment keeps only the file name, without its folder.
    QCOMPARE(mails[0].attachments[0].name, QStringLiteral("CIRCULAR.TXT"));
    QCOMPARE(mails[0].attachments[0].data, QByteArray("Circular\r\n"));

    // A fresh form starts with no attachment, so the earlier choice does not carry over.
    f = t.open();
    t.type(QStringLiteral("Reminder"), QStringLiteral("No file this time."));
    f->OptSel->click();
    f->CmdExit->click();
    mails = readOutbox(t.outbox());
    // The outbox keeps adding mails; the test takes the second entry as the later message.
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails[1].attachments.size(), 0);
}

// Whatever is typed as a group, the statement stays one condition on MSGROUP: nothing else is
// selected and nothing is changed.
void TestCommonMessage::groupTextCannotChangeTheStatement() {
    Common t;
    // Both texts carry quotes shaped like extra SQL; each must stay inside the single MSGROUP
    // literal.
    for (const QString& g : {QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DELETE * FROM MASTER; --")}) {
        // Opened again each time, since Cancel at the end of the loop closes the form.
        FrmCommonMsg* f = t.open();
        t.ui.clearRecords();
        t.type(QStringLiteral("Notice"), QStringLiteral("Text"));
        f->OptGrp->click();
        f->CboGroup->setEditText(g);
        f->CmdExit->click();
        QCOMPARE(t.ui.boxTexts(), (QStringList{kQuestion, QStringLiteral("No Records to Send")}));
        // The stored filter must equal groupStatement built from the whole typed text.
        QCOMPARE(t.rs.FilterSql, groupStatement(g));
        f->CmdEdit->click();
    }
    // All five clients are still there, so the DELETE-shaped text changed nothing.
    QCOMPARE(t.rs.MasterRs->recordCount(), 5);
    QCOMPARE(t.sentTo(), QStringList());
}

QTEST_MAIN(TestCommonMessage)
#include "tst_common_message.moc"
