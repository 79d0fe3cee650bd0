// The many-files form FrmMany driven through its widgets: the address list and its check, the
// consolidated file, the send list it writes, and its messages read back from the outbox with
// Python's mailbox module, archives opened with unzip -P.
#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "frame/run_state.h"
#include "mail/archive_password.h"
#include "mail/frm_many.h"
#include "mail/mail_commands.h"
#include "mail/many_send.h"
#include "platform/dao.h"
#include "platform/list_boxes.h"
#include "support/fake_host.h"
#include "support/mail_readers.h"
#include "support/mail_world.h"

namespace {

// Box text when the address fails the check. recipientRefused expects this box to have an empty
// title.
const QString kBadAddress = QStringLiteral("Please Enter Correct Email Address:");
// Shown when no selected file can be mailed. Its last word names the button: sendWithoutSelection
// expects the same text ending in "Send Prn".
const QString kNothingSelected =
    QStringLiteral("Please Select the filename first \r\nand then click Select");

// Gives n CRLF lines of the form tag-NNN, the number padded to three digits. For example,
// numberedLines("TEN", 2) is "TEN-001\r\nTEN-002\r\n".
QByteArray numberedLines(const char* tag, int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += tag + QByteArray("-") + QByteArray::number(i).rightJustified(3, '0') + "\r\n";
    return out;
}

// One send-list record as read back by sendList().
struct Row {
    QString code, email, attachment, subject, message;
};

// Clients K17 (two addresses) and K18, files in C:\REPORTS, the main window's mail commands.
struct ManyWorld : MailWorld {
    // Built from MailWorld's members, which exist already because a base is constructed before the
    // derived struct's members.
    FakeHost host{rs, ui};

    ManyWorld() {
        addMasterRow({{"MSACCODE", "K17"},
                      {"MSACNAME", "RAMESH SHAH"},
                      {"MSEMAIL", "ramesh@example.com,accounts@example.com"}});
        // K18's address is only blanks, so the combo does not offer it.
        addMasterRow({{"MSACCODE", "K18"}, {"MSACNAME", "NO MAIL"}, {"MSEMAIL", "  "}});
        addMasterRow({{"MSACCODE", "K19"},
                      {"MSACNAME", "A>B-->evil@example.net,"},
                      {"MSEMAIL", "k19@example.com"}});
        // 10 and 250 lines; the 250-line file spans the line-200 point where consolidation inserts
        // an extra CRLF.
        putFile(QStringLiteral("C:\\REPORTS\\BL_TEN.PRN"), numberedLines("TEN", 10));
        putFile(QStringLiteral("C:\\REPORTS\\BL_TWO50.PRN"), numberedLines("TWO50", 250));
        // An empty file. It is still attached when sent file by file.
        putFile(QStringLiteral("C:\\REPORTS\\BL_NONE.PRN"), QByteArray());
        // A.PRN is never attached: selected alone it gives the nothing-selected box.
        putFile(QStringLiteral("C:\\REPORTS\\A.PRN"), "short name\r\n");
        registerMailCommands(host);
    }

    // Triggers the menu command and fetches the FrmMany child. A second call returns the same
    // window, as controlsAtLoad checks.
    FrmMany* open() {
        host.command(QStringLiteral("MnuSendfileMany2One"))();
        return qobject_cast<FrmMany*>(host.child(QStringLiteral("FrmMany")));
    }

    // Every DRAVO row of the send-list database, in table order.
    QList<Row> sendList() {
        QList<Row> out;
        auto t = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        for (; !t->eof(); t->moveNext())
            out.append({t->value("MSACCODE").toString(), t->value("msemail").toString(),
                        t->value("MSATTACHMENT").toString(), t->value("MSSUBJECT").toString(),
                        t->value("MSMESSAGE").toString()});
        return out;
    }
};

// Fills lstselect directly, bypassing the file list and its Add buttons.
void select(FrmMany* form, const QStringList& names) {
    form->lstselect->clear();
    form->lstselect->addItems(names);
}

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The usual selection, in this order. Send-list rows keep this order, while LstAttach shows its
// entries sorted.
const QStringList kThree{"BL_TEN.PRN", "BL_TWO50.PRN", "BL_NONE.PRN", "A.PRN"};

}  // namespace

class TestFrmMany : public QObject {
    Q_OBJECT

private slots:
    void controlsAtLoad();
    void emptyMaster();
    void consolidatedFile();
    void consolidatedSelect();
    void eachFileItsOwnRow();
    void consolidatedZipToTwoAddresses();
    void eachFileItsOwnMail();
    void recipientRefused_data();
    void recipientRefused();
    void binaryFileNotJoined();
    void nothingEligible_data();
    void nothingEligible();
    void consolidatedOption();
    void addressCheckOnLeaving();
    void addressChosenFromList_data();
    void addressChosenFromList();
    void sendWithoutSelection();
    void leaving_data();
    void leaving();
};

void TestFrmMany::controlsAtLoad() {
    ManyWorld w;
    FrmMany* form = w.open();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Vantrell Send Many Files 2 One Recipient"));
    // Clients without an address are not offered.
    QStringList items;
    for (int i = 0; i < form->CboEmailAdd->count(); ++i)
        items << form->CboEmailAdd->itemText(i);
    // Items read "name-->address". K18, with a blank address, is missing, and no item is chosen at
    // first.
    QCOMPARE(items, (QStringList{"RAMESH SHAH-->ramesh@example.com,accounts@example.com",
                                 "A>B-->evil@example.net,-->k19@example.com"}));
    QCOMPARE(form->CboEmailAdd->currentText(), QString());
    QCOMPARE(form->LblDir->text(), QStringLiteral("C:\\REPORTS"));
    QCOMPARE(form->File1->entries(),
             (QStringList{"A.PRN", "BL_NONE.PRN", "BL_TEN.PRN", "BL_TWO50.PRN"}));
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
    QVERIFY(!form->CmdSendZip->isEnabled());
    QVERIFY(!form->OptSingle->isChecked());
    QCOMPARE(form->CmdSendPrn->text(), QStringLiteral("Send &Prn"));
    QCOMPARE(form->TxtPassword->echoMode(), QLineEdit::Password);
    // The same window comes to the front on the next use of the menu entry.
    QCOMPARE(w.open(), form);
    QCOMPARE(w.host.created.value(QStringLiteral("FrmMany")), 1);
}

void TestFrmMany::emptyMaster() {
    ManyWorld w;
    w.rs.MainDb->execute(QStringLiteral("DELETE * FROM MASTER"));
    FrmMany* form = w.open();
    QCOMPARE(w.ui.boxTexts(), QStringList{});
    // With no clients, no box appears and the combo stays empty.
    QCOMPARE(form->CboEmailAdd->count(), 0);
    // The drive and folder lists are set all the same.
    QCOMPARE(form->LblDir->text(), QStringLiteral("C:\\REPORTS"));
    QCOMPARE(form->File1->entries().size(), 4);
}

void TestFrmMany::consolidatedFile() {
    ManyWorld w;
    // Joins the three files, in the given order, into prnfile.prn in the given folder.
    many::consolidate(w.rs, QStringLiteral("C:\\REPORTS"),
                      {"BL_TEN.PRN", "BL_TWO50.PRN", "BL_NONE.PRN"});
    const QByteArray two50 = numberedLines("TWO50", 250);
    const qsizetype at200 = two50.indexOf("TWO50-201");
    const QByteArray expected = "\r\n" + numberedLines("TEN", 10) + "\r\n" + two50.left(at200) +
                                "\r\n" + two50.mid(at200) + "\r\n" + "\r\n";
    QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\prnfile.prn")), expected);
    QCOMPARE(expected.count("\r\n"), 265);
    // Nothing else is left in the folder.
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).size(), 5);
}

void TestFrmMany::consolidatedSelect() {
    ManyWorld w;
    FrmMany* form = w.open();
    select(form, kThree);
    // A typed address that is not among the combo items is accepted.
    form->CboEmailAdd->setEditText(QStringLiteral("desk@example.org"));
    form->OptSingle->click();
    form->CmdOK->click();
    QCOMPARE(w.ui.boxTexts(), QStringList{});
    // The three BL_ files become the single consolidated file; A.PRN is not among those joined.
    QCOMPARE(entries(form->LstAttach), QStringList{"prnfile.prn"});
    QCOMPARE(form->LblAttachCount->text(), QStringLiteral("1 Files Selected"));
    // The file list shows the new file.
    QCOMPARE(form->File1->entries(),
             (QStringList{"A.PRN", "BL_NONE.PRN", "BL_TEN.PRN", "BL_TWO50.PRN", "prnfile.prn"}));
    const QList<Row> rows = w.sendList();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].code, QStringLiteral("9999"));
    QCOMPARE(rows[0].email, QStringLiteral("desk@example.org"));
    // The attachment path is stored in capitals, PRNFILE.PRN, while the lists show prnfile.prn.
    QCOMPARE(rows[0].attachment, QStringLiteral("C:\\REPORTS\\PRNFILE.PRN"));
    // With no subject or message typed, default texts are written to the row.
    QCOMPARE(rows[0].subject, QStringLiteral("Your Report File from ACME SHARE BROKERS LTD"));
    QCOMPARE(rows[0].message, QStringLiteral("Please Find Attached herewith your Report file \r\n\r\n"
                                             "From : ACME SHARE BROKERS LTD"));
    // After a successful Select, the send buttons take over from Select.
    QVERIFY(!form->CmdOK->isEnabled());
    QVERIFY(form->CmdSendPrn->isEnabled());
    QVERIFY(form->CmdSendZip->isEnabled());
}

void TestFrmMany::eachFileItsOwnRow() {
    ManyWorld w;
    // An existing prnfile.prn must survive a Select made without Consolidated.
    w.putFile(QStringLiteral("C:\\REPORTS\\prnfile.prn"), "the user's own file");
    FrmMany* form = w.open();
    select(form, kThree);
    // Item 0 is K17, whose two addresses are stored as one comma-separated value on every row.
    form->CboEmailAdd->setCurrentIndex(0);
    form->TxtSubject->setText(QStringLiteral("Bills"));
    form->TxtMessage->setPlainText(QStringLiteral("Dear Sir,\nyour bills."));
    form->CmdOK->click();
    // A.PRN is left out and the list is sorted, while the rows below keep the selection order.
    QCOMPARE(entries(form->LstAttach), (QStringList{"BL_NONE.PRN", "BL_TEN.PRN", "BL_TWO50.PRN"}));
    QCOMPARE(form->LblAttachCount->text(), QStringLiteral("3 Files Selected"));
    const QList<Row> rows = w.sendList();
    QCOMPARE(rows.size(), 3);
    QStringList attachments;
    for (const Row& r : rows) {
        QCOMPARE(r.code, QStringLiteral("9999"));
        QCOMPARE(r.email, QStringLiteral("ramesh@example.com,accounts@example.com"));
        QCOMPARE(r.subject, QStringLiteral("Bills"));
        QCOMPARE(r.message, QStringLiteral("Dear Sir,\r\nyour bills."));
        attachments << r.attachment;
    }
    QCOMPARE(attachments, (QStringList{"C:\\REPORTS\\BL_TEN.PRN", "C:\\REPORTS\\BL_TWO50.PRN",
                                       "C:\\REPORTS\\BL_NONE.PRN"}));
    // Without "Consolidated" a file of that name is left alone.
    QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\prnfile.prn")), QByteArray("the user's own file"));
}

void TestFrmMany::consolidatedZipToTwoAddresses() {
    ManyWorld w;
    FrmMany* form = w.open();
    select(form, kThree);
    form->CboEmailAdd->setCurrentIndex(0);
    form->OptSingle->click();
    form->TxtPassword->setText(QStringLiteral("s3cret"));
    form->CmdOK->click();
    form->CmdSendZip->click();

    const QList<OutboxMail> mails = readOutbox(w.outbox());
    // One mail per address of the chosen client, in stored order.
    QCOMPARE(mails.size(), 2);
    QCOMPARE(mails[0].to, QStringLiteral("ramesh@example.com"));
    QCOMPARE(mails[1].to, QStringLiteral("accounts@example.com"));
    const QByteArray joined = w.fileBytes(QStringLiteral("C:\\REPORTS\\prnfile.prn"));
    for (const OutboxMail& m : mails) {
        QVERIFY2(m.defects.isEmpty(), qPrintable(m.defects.join(u',')));
        QCOMPARE(m.subject, QStringLiteral("Your Report File from ACME SHARE BROKERS LTD"));
        QCOMPARE(m.attachments.size(), 1);
        // The archive takes the consolidated file's name in capitals with a ZIP extension.
        QCOMPARE(m.attachments[0].name, QStringLiteral("PRNFILE.ZIP"));
        // The archive the recipient gets opens with the typed password only.
        QTemporaryDir tmp;
        const QString archive = tmp.filePath(QStringLiteral("got.zip"));
        QFile f(archive);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m.attachments[0].data);
        f.close();
        // Its single entry keeps the lower-case name prnfile.prn.
        QCOMPARE(unzipNames(archive), QStringList{"prnfile.prn"});
        const UnzipResult right = unzipEntry(archive, QStringLiteral("prnfile.prn"), QStringLiteral("s3cret"));
        QCOMPARE(right.exitCode, 0);
        // The unpacked entry equals the consolidated file byte for byte.
        QCOMPARE(right.data, joined);
        QVERIFY(unzipEntry(archive, QStringLiteral("prnfile.prn"), QStringLiteral("wrong")).exitCode != 0);
    }
    // The password is nowhere to be seen, and this send's archive is gone again.
    for (const ShownBox& b : w.ui.boxes)
        QVERIFY(!b.text.contains(QStringLiteral("s3cret")));
    for (const QString& s : w.ui.statuses)
        QVERIFY(!s.contains(QStringLiteral("s3cret")));
    // The archive made for this send is removed afterwards.
    QVERIFY(!w.files(QStringLiteral("C:\\REPORTS")).contains(QStringLiteral("PRNFILE.ZIP")));
    // After sending, Select is enabled again and Send Zip is off.
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendZip->isEnabled());
}

void TestFrmMany::eachFileItsOwnMail() {
    ManyWorld w;
    FrmMany* form = w.open();
    select(form, {"BL_TEN.PRN", "BL_TWO50.PRN"});
    // A client whose name holds ">" is mailed at his own address all the same.
    form->CboEmailAdd->setCurrentIndex(1);
    form->CmdOK->click();
    form->CmdSendPrn->click();
    const QList<OutboxMail> mails = readOutbox(w.outbox());
    QCOMPARE(mails.size(), 2);
    // Each file makes its own mail, with the file attached unchanged.
    QCOMPARE(mails[0].to, QStringLiteral("k19@example.com"));
    QCOMPARE(mails[0].attachments[0].name, QStringLiteral("BL_TEN.PRN"));
    QCOMPARE(mails[0].attachments[0].data, numberedLines("TEN", 10));
    QCOMPARE(mails[1].attachments[0].name, QStringLiteral("BL_TWO50.PRN"));
    QCOMPARE(mails[1].attachments[0].data, numberedLines("TWO50", 250));

    // Send Zip without a password typed: the default archive password protects them.
    form->CmdOK->click();
    form->CmdSendZip->click();
    const QList<OutboxMail> zipped = readOutbox(w.outbox());
    // The outbox accumulates: the two zipped mails follow the two plain ones.
    QCOMPARE(zipped.size(), 4);
    QCOMPARE(zipped[2].attachments[0].name, QStringLiteral("BL_TEN.ZIP"));
    QTemporaryDir tmp;
    QFile f(tmp.filePath(QStringLiteral("a.zip")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(zipped[2].attachments[0].data);
    f.close();
    // defaultArchivePassword gives the password used when the box is left empty. An empty password
    // must fail to unpack.
    QCOMPARE(unzipEntry(f.fileName(), QStringLiteral("BL_TEN.PRN"), defaultArchivePassword(w.rs)).data,
             numberedLines("TEN", 10));
    QVERIFY(unzipEntry(f.fileName(), QStringLiteral("BL_TEN.PRN"), QString()).exitCode != 0);
}

void TestFrmMany::recipientRefused_data() {
    // The rejected addresses are empty, missing the @, missing a dot after the @, and two with a
    // line break followed by more text.
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("no at sign") << "desk.example.org";
    QTest::newRow("no dot") << "desk@example";
    QTest::newRow("line break") << "desk@example.org\r\nBcc: all@example.org";
    QTest::newRow("lone line feed") << "desk@example.org\nX: y";
}

void TestFrmMany::recipientRefused() {
    QFETCH(QString, typed);
    ManyWorld w;
    // One existing row lets the check show that the send list is left untouched.
    w.addRow(QStringLiteral("K17"), QStringLiteral("ramesh@example.com"), QStringLiteral("C:\\REPORTS\\BL_TEN.PRN"));
    FrmMany* form = w.open();
    select(form, kThree);
    form->OptSingle->click();
    form->CboEmailAdd->setEditText(typed);
    form->CmdOK->click();
    QCOMPARE(w.ui.boxTexts(), QStringList{kBadAddress});
    // Unlike the warning boxes, this box has an empty title.
    QCOMPARE(w.ui.boxes[0].title, QString());
    // Nothing was changed: the send list, the folder, the buttons.
    QCOMPARE(w.sendList().size(), 1);
    QVERIFY(!w.files(QStringLiteral("C:\\REPORTS")).contains(QStringLiteral("prnfile.prn")));
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
    // The outbox folder may not exist yet; either way it must hold no mail.
    QVERIFY(!QDir(w.outbox()).exists() || readOutbox(w.outbox()).isEmpty());
}

void TestFrmMany::binaryFileNotJoined() {
    ManyWorld w;
    w.putFile(QStringLiteral("C:\\REPORTS\\prnfile.prn"), "last consolidation\r\n");
    // The explicit length of 12 keeps the bytes after the embedded zeros, which the const char*
    // constructor alone would cut off.
    w.putFile(QStringLiteral("C:\\REPORTS\\BL_ARCH.ZIP"), QByteArray("PK\x03\x04\x00\x00 data", 12));
    FrmMany* form = w.open();
    select(form, {"BL_TEN.PRN", "BL_ARCH.ZIP"});
    form->CboEmailAdd->setEditText(QStringLiteral("desk@example.org"));
    form->OptSingle->click();
    form->CmdOK->click();
    QCOMPARE(w.ui.boxTexts(), QStringList{"The file BL_ARCH.ZIP is not a text file.\r\n"
                                          "Only text files can be Consolidated"});
    QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    // The earlier prnfile.prn keeps its contents.
    QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\prnfile.prn")), QByteArray("last consolidation\r\n"));
    QCOMPARE(w.sendList().size(), 0);
    // Six files: the four base files, prnfile.prn and BL_ARCH.ZIP.
    QCOMPARE(w.files(QStringLiteral("C:\\REPORTS")).size(), 6);  // no piece left behind
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
}

void TestFrmMany::nothingEligible_data() {
    QTest::addColumn<bool>("consolidated");
    QTest::newRow("consolidated") << true;
    QTest::newRow("each file") << false;
}

void TestFrmMany::nothingEligible() {
    QFETCH(bool, consolidated);
    ManyWorld w;
    FrmMany* form = w.open();
    select(form, {"A.PRN"});
    form->CboEmailAdd->setEditText(QStringLiteral("desk@example.org"));
    // Both modes must give the same box when only A.PRN is selected.
    form->OptSingle->setChecked(consolidated);
    form->CmdOK->click();
    // No mail of an empty file, and nothing to send.
    QCOMPARE(w.ui.boxTexts(), QStringList{kNothingSelected});
    QCOMPARE(w.sendList().size(), 0);
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
    QVERIFY(!form->CmdSendZip->isEnabled());
    QVERIFY(!w.files(QStringLiteral("C:\\REPORTS")).contains(QStringLiteral("prnfile.prn")));
}

void TestFrmMany::consolidatedOption() {
    ManyWorld w;
    FrmMany* form = w.open();
    QRadioButton* opt = form->OptSingle;
    const QPoint mid = opt->rect().center();
    QTest::mouseClick(opt, Qt::LeftButton, {}, mid);
    QVERIFY(opt->isChecked());
    // Only a double click unchecks the option.
    QTest::mouseClick(opt, Qt::LeftButton, {}, mid);  // a click never clears it
    QVERIFY(opt->isChecked());
    QTest::mouseDClick(opt, Qt::LeftButton, {}, mid);
    QVERIFY(!opt->isChecked());
}

void TestFrmMany::addressCheckOnLeaving() {
    ManyWorld w;
    FrmMany* form = w.open();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->CboEmailAdd->setFocus(Qt::TabFocusReason);
    // "desk" has no @ and no dot, so it fails the check run when the combo loses focus.
    QTest::keyClicks(form->CboEmailAdd, QStringLiteral("desk"));
    // Enter moves on as Tab would, and the check keeps the focus in the combo.
    QTest::keyClick(form->CboEmailAdd, Qt::Key_Return);
    QCOMPARE(w.ui.boxTexts(), QStringList{kBadAddress});
    QCOMPARE(QApplication::focusWidget(), form->CboEmailAdd);
    QTest::keyClicks(form->CboEmailAdd, QStringLiteral("@example.org"));
    QTest::keyClick(form->CboEmailAdd, Qt::Key_Return);
    // Still one box: the corrected address passes and focus moves on.
    QCOMPARE(w.ui.boxes.size(), 1);
    QVERIFY(QApplication::focusWidget() != form->CboEmailAdd);
    // Leaving by Exit asks nothing.
    form->CboEmailAdd->setEditText(QString());
    form->CboEmailAdd->setFocus(Qt::TabFocusReason);
    QPointer<FrmMany> alive = form;
    form->CmdCancel->setFocus(Qt::TabFocusReason);
    form->CmdCancel->click();
    QCOMPARE(w.ui.boxes.size(), 1);
    QTRY_VERIFY(alive.isNull());
}

// A refused address is mended by choosing a client from the box's own list: opening the list
// checks nothing, leaving the box for Select checks the chosen client.
void TestFrmMany::addressChosenFromList_data() {
    QTest::addColumn<bool>("byArrow");  // otherwise F4
    QTest::newRow("arrow") << true;
    QTest::newRow("F4") << false;
}

void TestFrmMany::addressChosenFromList() {
    QFETCH(bool, byArrow);
    ManyWorld w;
    FrmMany* form = w.open();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    select(form, {"BL_TEN.PRN"});
    QComboBox* box = form->CboEmailAdd;
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QStringLiteral("desk"));
    if (byArrow) {
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        // Marked editable so the style places the arrow as it does for this editable combo. The
        // click then lands on the drop-down button in any style.
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    } else {
        QTest::keyClick(box, Qt::Key_F4);
    }
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Opening the list raises no box, though "desk" would fail the address check.
    QCOMPARE(w.ui.boxTexts(), QStringList());
    // The client whose name holds ">", chosen with the mouse a moment later (the list takes
    // no release that comes as quickly as a double click's).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Row 1 is K19.
    const QRect item = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(w.ui.boxTexts(), QStringList());

    // A real mouse click moves focus to Select and runs the leave check on the chosen client,
    // which passes.
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    QCOMPARE(w.ui.boxTexts(), QStringList());
    QCOMPARE(entries(form->LstAttach), QStringList{"BL_TEN.PRN"});
    form->CmdSendPrn->click();
    const QList<OutboxMail> mails = readOutbox(w.outbox());
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].to, QStringLiteral("k19@example.com"));
    // value(0) returns a default entry when there is no attachment, so a missing attachment fails
    // the compare instead of reading out of range.
    QCOMPARE(mails[0].attachments.value(0).name, QStringLiteral("BL_TEN.PRN"));
}

void TestFrmMany::sendWithoutSelection() {
    ManyWorld w;
    FrmMany* form = w.open();
    select(form, {"BL_TEN.PRN"});
    form->CboEmailAdd->setEditText(QStringLiteral("desk@example.org"));
    form->CmdOK->click();
    // Clearing lstselect after Select makes Send Prn refuse with its own box and offer Select
    // again.
    form->lstselect->clear();
    form->CmdSendPrn->click();
    QCOMPARE(w.ui.boxTexts(), QStringList{"Please Select the filename first \r\nand then click Send Prn"});
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendZip->isEnabled());
    QVERIFY(!QDir(w.outbox()).exists() || readOutbox(w.outbox()).isEmpty());
}

void TestFrmMany::leaving_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("Esc in the pattern box") << "Txtfilename";
    QTest::newRow("Esc in the address box") << "CboEmailAdd";
    QTest::newRow("Esc on Select") << "CmdOK";
    QTest::newRow("Esc on Exit") << "CmdCancel";
}

void TestFrmMany::leaving() {
    QFETCH(QString, control);
    ManyWorld w;
    QPointer<FrmMany> form = w.open();
    // Esc from any of these closes the form without a box, even from the address box holding no
    // valid address.
    QTest::keyClick(form->findChild<QWidget*>(control), Qt::Key_Escape);
    QTRY_VERIFY(form.isNull());
    QCOMPARE(w.ui.boxes.size(), 0);
    // The next use loads the window anew.
    QVERIFY(w.open() != nullptr);
}

QTEST_MAIN(TestFrmMany)
#include "tst_frm_many.moc"
