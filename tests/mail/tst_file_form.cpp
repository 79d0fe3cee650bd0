// The attachment selector window FILE, driven through its widgets: loading, the lists, the
// pattern and type choice, the selection buttons, the focus warning, leaving, and Select.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "frame/run_state.h"
#include "mail/file_form.h"
#include "mail/mail_commands.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/list_boxes.h"
#include "support/fake_host.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

namespace {

// Program folder with drive links, a default folder of C:\REPORTS, open main and send-list
// databases, and five report files plus one in Old. Every test builds a fresh one.
struct Fixture {
    TempProgramFolder pf;
    RunState rs;
    ScriptedUi ui;
    // Declared after rs and ui, so both are already constructed when host is initialised with
    // them.
    FakeHost host{rs, ui};

    Fixture() {
        dos::DosFs::installDriveLinks(pf.path());
        rs.ProgramFolder = pf.path();
        rs.FirmName = QStringLiteral("Acme");
        rs.AppCompany = QStringLiteral("Orvanti Software Consultants (Prop.)");
        rs.DefaultDrive = QStringLiteral("C:\\");
        // The default folder is given in capitals. The form shows it as C:\Reports, the case of
        // the folder created below.
        rs.DefaultPath = QStringLiteral("\\REPORTS");
        rs.MainDb = dao::Database::open(pf.mainDbPath(), false);
        rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
        rs.SendListDb = dao::Database::open(pf.sendListDbPath(), true);
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        // mkpath makes Reports and its Old subfolder in one call. Old holds the single file
        // folderChange expects.
        QDir(pf.path()).mkpath(QStringLiteral("drive_c/Reports/Old"));
        // The mixed case and the leading-dot name test listing order. File1 shows .system.prn,
        // bc_a1.prn, BC_K17.PRN and BC_LOCAL.PRN, sorted without regard to case and with the dot
        // file included. notes.txt is the only non-PRN file.
        for (const char* name :
             {"BC_K17.PRN", "bc_a1.prn", "BC_LOCAL.PRN", "notes.txt", ".system.prn"})
            write(QStringLiteral("drive_c/Reports/") + QLatin1String(name), "x\r\n");
        write(QStringLiteral("drive_c/Reports/Old/BC_OLD.PRN"), "x\r\n");
    }

    // QVERIFY inside this void helper returns only from the helper on failure. The failure is
    // still recorded, but the calling test carries on.
    void write(const QString& rel, const QByteArray& bytes) {
        QFile f(pf.path() + u'/' + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Tests that need chosen send commands construct FileForm directly instead.
    FileForm* open() { return openFileForm(host); }
};

// Item texts of a QListWidget in row order, for comparing with a QStringList.
QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QByteArray lines(int n) {
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += "line " + QByteArray::number(i) + "\r\n";
    return out;
}

}  // namespace

class TestFileForm : public QObject {
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void controlsAtLoad();
    void patternAndType();
    void selectionButtons();
    void driveNotReady();
    void folderChange();
    void focusWarning();
    void leaving_data();
    void leaving();
    void selectInWindow();
    void sendThroughWindow();
    void menuEntryOpensOneWindow();
};

// Each row gives the default drive and folder and the number of disclaim.txt lines. It then gives
// the boxes expected at load, the resulting DisclaimerCount and the label text.
void TestFileForm::load_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("disclaimLines");  // -1: no disclaim.txt
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lblDir");
    const QString pathBox = QStringLiteral("Please Check the default \r\npath in Settings Menu");
    QTest::newRow("no disclaim.txt") << "C:\\"
                                     << "\\REPORTS" << -1 << QStringList{} << 0 << "C:\\Reports";
    // 101 lines exactly fill slots 0 to 100, and no box appears.
    QTest::newRow("101 lines fill every slot")
        << "C:\\"
        << "\\REPORTS" << 101 << QStringList{} << 101 << "C:\\Reports";
    // A 102nd line raises one box, and the count stays at 101.
    QTest::newRow("a 102nd line") << "C:\\"
                                  << "\\REPORTS" << 102
                                  << QStringList{"9    Subscript out of range"} << 101
                                  << "C:\\Reports";
    // With the default folder missing, the path box appears and disclaim.txt is not read, so the
    // count is 0. The label falls back to the drive root, C:\.
    QTest::newRow("missing default folder: disclaim.txt unread")
        << "C:\\"
        << "\\NOWHERE" << 2 << QStringList{pathBox} << 0 << "C:\\";
    // Q: has no drive link, so loading raises one box and again falls back to C:\.
    QTest::newRow("drive without link")
        << "Q:\\"
        << "\\REPORTS" << 2 << QStringList{"68    Device unavailable"} << 0 << "C:\\";
}

void TestFileForm::load() {
    QFETCH(QString, drive);
    QFETCH(QString, path);
    QFETCH(int, disclaimLines);
    QFETCH(QStringList, boxes);
    QFETCH(int, count);
    QFETCH(QString, lblDir);
    Fixture f;
    f.rs.DefaultDrive = drive;
    f.rs.DefaultPath = path;
    if (disclaimLines >= 0)
        f.write(QStringLiteral("disclaim.txt"), lines(disclaimLines));
    // Stale values are planted so the checks below can see that loading resets the count and
    // clears slot 100, rather than keeping what was there.
    f.rs.DisclaimerLines[100] = QStringLiteral("left by an earlier window");
    f.rs.DisclaimerCount = 7;

    FileForm* form = f.open();
    QCOMPARE(f.ui.boxTexts(), boxes);
    if (!boxes.isEmpty())
        QCOMPARE(f.ui.boxes[0].title,
                 boxes[0].startsWith(u'P') ? QStringLiteral("Vantrell Warning") : QString());
    QCOMPARE(f.rs.DisclaimerCount, count);
    QCOMPARE(f.rs.DisclaimerLines[0], count ? QStringLiteral("line 1") : QString());
    QCOMPARE(f.rs.DisclaimerLines[100], count == 101 ? QStringLiteral("line 101") : QString());
    QCOMPARE(form->LblDir->text(), lblDir);
    // The file list always lists the folder that the label names.
    QCOMPARE(form->File1->path(), lblDir);
    QVERIFY(form->isVisible());
}

void TestFileForm::controlsAtLoad() {
    Fixture f;
    FileForm* form = f.open();
    QCOMPARE(form->windowTitle(), QStringLiteral("Vantrell Select Attachment Files"));
    // The pattern box starts at *.PRN, and File1 follows it. The dot file is listed because its
    // extension matches regardless of case.
    QCOMPARE(form->Txtfilename->text(), QStringLiteral("*.PRN"));
    QCOMPARE(form->File1->entries(),
             (QStringList{".system.prn", "bc_a1.prn", "BC_K17.PRN", "BC_LOCAL.PRN"}));
    QCOMPARE(form->Cbofilelist->currentText(), QStringLiteral("PRN Files (*.PRN)"));
    QStringList items;
    for (int i = 0; i < form->Cbofilelist->count(); ++i)
        items << form->Cbofilelist->itemText(i);
    QCOMPARE(items, (QStringList{"Print Files (*.PRN)", "Text Files (*.TXT)",
                                 "Database Files(*.DBF)", "All Files (*.*)"}));
    QCOMPARE(form->Dir1->path(), QStringLiteral("C:\\Reports"));
    // Drive1 reports the drive in lower case with a colon, while Dir1 and LblDir use capitals.
    QCOMPARE(form->Drive1->drive(), QStringLiteral("c:"));

    // Before anything is selected, only Select, Add All and Exit are enabled.
    const QHash<QPushButton*, bool> enabled{
        {form->CmdOK, true},       {form->CmdAdd, true},      {form->CmdCancel, true},
        {form->CmdAddSel, false},  {form->CmdDel, false},     {form->CmdSendPrn, false},
        {form->CmdSendZip, false}, {form->CmdDigital, false}, {form->CmdUpload, false}};
    for (auto it = enabled.begin(); it != enabled.end(); ++it)
        QVERIFY2(it.key()->isEnabled() == it.value(), qPrintable(it.key()->objectName()));
    QVERIFY(form->Frame1->isHidden());

    // Every control by its name, every input with an accessible name.
    for (const char* name :
         {"Lblfile1",   "Txtfilename", "File1",          "Lblfilelist",  "Cbofilelist",
          "CmdAdd",     "CmdAddSel",   "CmdDel",         "Lbldirectory", "LblDir",
          "lblselect",  "lstselect",   "Dir1",           "LblDrive",     "Drive1",
          "LblAttach",  "LstAttach",   "LblAttachCount", "lblSubject",   "TxtSubject",
          "lblMessage", "TxtMessage",  "CmdOK",          "CmdSendPrn",   "CmdSendZip",
          "CmdDigital", "CmdUpload",   "CmdCancel",      "Frame1",       "Label1",
          "CboExch",    "Label2",      "CboFileType",    "Label3",       "TxtFileDate",
          "CmdCopy",    "CmdNo"}) {
        // findChild searches every descendant, so controls inside Frame1 are found too. Labels and
        // Frame1 itself are exempt from the accessible-name check.
        QWidget* w = form->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w, name);
        if (!qobject_cast<QLabel*>(w) && w != form->Frame1)
            QVERIFY2(!w->accessibleName().isEmpty(), name);
    }
}

void TestFileForm::patternAndType() {
    Fixture f;
    FileForm* form = f.open();
    // Clearing the pattern empties the list, so File1 is refiltered on each edit of the text.
    form->Txtfilename->clear();
    QCOMPARE(form->File1->entries(), QStringList{});
    QTest::keyClicks(form->Txtfilename, QStringLiteral("*.t"));
    QCOMPARE(form->File1->entries(), QStringList{});  // "*.t" names no file yet
    QTest::keyClicks(form->Txtfilename, QStringLiteral("xt"));
    QCOMPARE(form->File1->entries(), QStringList{"notes.txt"});

    // Emitting activated stands in for a user choice. setCurrentIndex would not emit this signal.
    emit form->Cbofilelist->activated(3);  // "All Files (*.*)"
    QCOMPARE(form->Txtfilename->text(), QStringLiteral("*.*"));
    QCOMPARE(form->File1->entries(),
             (QStringList{".system.prn", "bc_a1.prn", "BC_K17.PRN", "BC_LOCAL.PRN", "notes.txt"}));
    emit form->Cbofilelist->activated(0);
    QCOMPARE(form->Txtfilename->text(), QStringLiteral("*.PRN"));
    // Choosing the first item restores *.PRN and the four PRN files.
    QCOMPARE(form->File1->entries().size(), 4);
}

void TestFileForm::selectionButtons() {
    Fixture f;
    FileForm* form = f.open();
    QListWidget* sel = form->lstselect;

    // Add All copies every listed file, so the selection equals File1's entries and Del All
    // becomes available.
    form->CmdAdd->click();
    QCOMPARE(entries(sel), form->File1->entries());
    QVERIFY(form->CmdDel->isEnabled());

    // A click in the file list offers Sel.Add; Sel.Add replaces the selection.
    QTest::mouseClick(form->File1->viewport(), Qt::LeftButton, {},
                      form->File1->visualItemRect(form->File1->item(2)).center());
    QVERIFY(form->CmdAddSel->isEnabled());
    form->CmdAddSel->click();
    // Item 2 of the sorted file list is BC_K17.PRN. It alone replaces the four files added before.
    QCOMPARE(entries(sel), QStringList{"BC_K17.PRN"});

    form->File1->clearSelection();
    form->CmdDel->click();
    QVERIFY(!form->CmdDel->isEnabled());
    form->CmdAddSel->click();  // nothing picked: an empty selection, Del All offered all the same
    QCOMPARE(entries(sel), QStringList{});
    QVERIFY(form->CmdDel->isEnabled());

    form->CmdAdd->click();
    // Add All fills the empty selection with the four files again.
    QCOMPARE(sel->count(), 4);
    // One click on an entry removes it.
    QTest::mouseClick(sel->viewport(), Qt::LeftButton, {},
                      sel->visualItemRect(sel->item(1)).center());
    QCoreApplication::processEvents();
    // Row 1 was bc_a1.prn, the one entry missing here. Pending events are processed before the
    // check.
    QCOMPARE(entries(sel), (QStringList{".system.prn", "BC_K17.PRN", "BC_LOCAL.PRN"}));
    QCOMPARE(sel->selectedItems().size(), 0);

    form->CmdDel->click();
    QCOMPARE(sel->count(), 0);
    QVERIFY(!form->CmdDel->isEnabled());
}

// d: is linked to a path that does not exist. Choosing it raises one box, and the form returns to
// drive c: and C:\Reports with its four files.
void TestFileForm::driveNotReady() {
    Fixture f;
    QVERIFY(QFile::link(f.pf.path() + QStringLiteral("/no_disk"),
                        f.pf.path() + QStringLiteral("/dosdevices/d:")));
    FileForm* form = f.open();
    form->Drive1->setCurrentIndex(form->Drive1->findText(QStringLiteral("d:")));
    QCOMPARE(f.ui.boxTexts(), QStringList{"Drive not ready"});
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    QCOMPARE(form->Dir1->path(), QStringLiteral("C:\\Reports"));
    QCOMPARE(form->LblDir->text(), QStringLiteral("C:\\Reports"));
    QCOMPARE(form->Drive1->drive(), QStringLiteral("c:"));
    QCOMPARE(form->File1->entries().size(), 4);
}

void TestFileForm::folderChange() {
    Fixture f;
    FileForm* form = f.open();
    // The relative name "old" is resolved against the current folder and matches Old without
    // regard to case.
    form->Dir1->setPath(QStringLiteral("old"));
    QCOMPARE(form->LblDir->text(), QStringLiteral("C:\\Reports\\Old"));
    QCOMPARE(form->File1->path(), QStringLiteral("C:\\Reports\\Old"));
    QCOMPARE(form->File1->entries(), QStringList{"BC_OLD.PRN"});
    // Switching to z: shows its root, Z:\. Switching back to c: restores the last folder used
    // there, C:\Reports\Old, not the default.
    form->Drive1->setDrive(QStringLiteral("z:"));
    QCOMPARE(form->LblDir->text(), QStringLiteral("Z:\\"));
    form->Drive1->setDrive(QStringLiteral("c:"));
    QCOMPARE(form->LblDir->text(), QStringLiteral("C:\\Reports\\Old"));
}

void TestFileForm::focusWarning() {
    Fixture f;
    FileForm* form = f.open();
    // Focus changes reach widgets only in an active window, hence activating it and waiting.
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));

    form->CmdOK->setFocus(Qt::TabFocusReason);  // with a pattern: nothing happens
    QCOMPARE(f.ui.boxes.size(), 0);

    form->Txtfilename->clear();
    // With the pattern empty, focus must enter the box and then leave it. The warning then appears
    // and focus is sent back to the box.
    form->Txtfilename->setFocus(Qt::TabFocusReason);
    form->CmdOK->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.ui.boxTexts(),
             QStringList{"Please Enter proper filename or \r\nselect the file name 1"});
    QCOMPARE(f.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    QCOMPARE(QApplication::focusWidget(), form->Txtfilename);
}

void TestFileForm::leaving_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byEsc");
    // Esc from any of the three controls closes the form; the last row closes it with the Exit
    // button.
    QTest::newRow("Esc in the pattern box") << "Txtfilename" << true;
    QTest::newRow("Esc on Select") << "CmdOK" << true;
    QTest::newRow("Esc on Exit") << "CmdCancel" << true;
    QTest::newRow("Exit") << "CmdCancel" << false;
}

void TestFileForm::leaving() {
    QFETCH(QString, control);
    QFETCH(bool, byEsc);
    Fixture f;
    // QPointer turns null once the form is deleted. QTRY_VERIFY keeps processing events until that
    // has happened.
    QPointer<FileForm> form = f.open();
    QWidget* w = form->findChild<QWidget*>(control);
    if (byEsc)
        QTest::keyClick(w, Qt::Key_Escape);
    else
        static_cast<QPushButton*>(w)->click();
    QTRY_VERIFY(form.isNull());
    // The next use loads the window anew.
    QVERIFY(f.open() != nullptr);
}

void TestFileForm::selectInWindow() {
    Fixture f;
    f.pf.addClient("K17", "K", "k17@example.com", true);
    f.pf.addClient("A1", "A", "a1@example.com", true);
    // A window without a sender behind its send buttons.
    std::unique_ptr<FileForm> owned(new FileForm(f.host, {}));
    FileForm* form = owned.get();
    form->show();
    form->CmdAdd->click();
    // The \n typed here is stored as \r\n in MSMESSAGE.
    form->TxtMessage->setPlainText(QStringLiteral("Dear client,\nyour bills."));
    form->CmdOK->click();
    // Add All picked four files, yet only bc_a1.prn and BC_K17.PRN are attached, the files named
    // after the clients A1 and K17 added above. They appear in case-insensitive order.
    QCOMPARE(entries(form->LstAttach), (QStringList{"bc_a1.prn", "BC_K17.PRN"}));
    QCOMPARE(form->LblAttachCount->text(), QStringLiteral("2 Files Selected"));
    // The send list's current row holds the message with CRLF and the full DOS path of the first
    // attachment.
    QCOMPARE(f.rs.SendListRs->value("MSMESSAGE").toString(),
             QStringLiteral("Dear client,\r\nyour bills."));
    QCOMPARE(f.rs.SendListRs->value("MSATTACHMENT").toString(),
             QStringLiteral("C:\\Reports\\bc_a1.prn"));
    // The send buttons stay off; the hand-off to the signature folder is offered, the upload
    // only once the program folder has its lists.
    QVERIFY(!form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
    QVERIFY(!form->CmdSendZip->isEnabled());
    QVERIFY(form->CmdDigital->isEnabled());
    QVERIFY(!form->CmdUpload->isEnabled());
}

void TestFileForm::sendThroughWindow() {
    Fixture f;
    f.pf.addClient("K17", "K", "k17@example.com", true);
    QStringList calls;
    selector::SelectorCommands commands;
    // Each lambda records its call, so the order of the calls and the ZipFlag value at the moment
    // SendMail runs can be checked.
    commands.SendMail = [&](RunState& rs, Ui&) {
        calls << "SendMail " + QString::number(rs.ZipFlag);
    };
    commands.zipfile = [&](RunState&, Ui&) { calls << "zipfile"; };
    QPointer<FileForm> form = new FileForm(f.host, commands);
    form->show();

    form->CmdAdd->click();
    form->CmdOK->click();
    QVERIFY(!form->CmdOK->isEnabled());
    QVERIFY(form->CmdSendPrn->isEnabled());
    QVERIFY(form->CmdSendZip->isEnabled());
    form->CmdSendZip->click();
    // Send Zip runs zipfile first and then SendMail with ZipFlag at -1. Afterwards Select is
    // enabled again and both send buttons are off.
    QCOMPARE(calls, (QStringList{"zipfile", "SendMail -1"}));
    QVERIFY(form->CmdOK->isEnabled());
    QVERIFY(!form->CmdSendPrn->isEnabled());
    QVERIFY(!form->CmdSendZip->isEnabled());
    delete form.data();
}

void TestFileForm::menuEntryOpensOneWindow() {
    Fixture f;
    registerMailCommands(f.host);
    // The command is checked for being registered before it is called.
    QVERIFY(f.host.command("MnuSelectFiles"));
    f.host.command("MnuSelectFiles")();
    QPointer<QWidget> first = f.host.child("FILE");
    QVERIFY(qobject_cast<FileForm*>(first.data()));
    first->findChild<QLineEdit*>("Txtfilename")->setText("*.TXT");
    f.host.command("MnuSelectFiles")();
    // A second trigger returns the same FILE window with the edited pattern kept, so the command
    // reuses an open window instead of building a new one.
    QCOMPARE(f.host.child("FILE"), first.data());
    QCOMPARE(static_cast<FileForm*>(first.data())->Txtfilename->text(), QStringLiteral("*.TXT"));
}

QTEST_MAIN(TestFileForm)
#include "tst_file_form.moc"
