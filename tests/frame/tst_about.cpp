/*
 * Qt Test cases for the about box and the frame's menu commands, each run on a fresh FrameWorld.
 * The box cases create it through MnuAbout or directly on a FakeHost, connect named commands with
 * setCommand, and check which Main Menu entries are enabled and what runs when one is triggered.
 * The email and help cases call MnuEmail and MnuHelp on the run state. They then check the message
 * boxes, help requests and started programs that the world's scripted ui records.
 */
#include "frame/about_form.h"
#include "frame/frame_commands.h"
#include "frame_world.h"
#include "platform/errors.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

// The box text expected whenever the stored mail program cannot be started. It is compared byte
// for byte, CR LF pairs and spacing included.
const QString kMailMessage = QStringLiteral(
    "Please Check The Path for Your\r\n E-mail Software is properly Set.\r\n      in your "
    "SETTINGS menu ");

}  // namespace

class TstAbout : public QObject {
    Q_OBJECT
private slots:
    void mainMenuRunsConnectedEntries();
    void failingEntryIsReported();
    void rightClickOnSurfacePopsUpMainMenu();
    void okCloses();
    void email_data();
    void email();
    void help_data();
    void help();
    void registersFrameCommands();
};

void TstAbout::mainMenuRunsConnectedEntries() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    QStringList ran;
    host.setCommand("MnuUpdateMast", [&] { ran << "master"; });
    host.setCommand("MnuUpdateBheader", [&] { ran << "header"; });
    // A second MnuAbout must not build another box, as the created count of 1 checks.
    MnuAbout(host);
    MnuAbout(host);
    QCOMPARE(host.created.value("FrmAbout"), 1);
    auto* about = qobject_cast<FrmAbout*>(host.child("FrmAbout"));
    QVERIFY(about);
    QCOMPARE(about->windowTitle(),
             QStringLiteral("Vantrell  4.1 Orvanti Software Consultants (Prop.)"));
    QVERIFY(about->LblDevelop->text().startsWith("Developed by \n\n Orvanti Software Services \n"));
    QVERIFY(!about->LblMaster->isVisibleTo(about));

    // The main window puts this menu in place of its own while the box is active.
    QCOMPARE(about->property("childMenu").value<QObject*>(), about->MnuUpdate);
    QCOMPARE(about->MnuUpdate->objectName(), QStringLiteral("MnuUpdate"));
    QCOMPARE(about->MnuUpdate->title(), QStringLiteral("Main Menu"));
    QStringList entries;
    for (QAction* a : about->MnuUpdate->actions())
        entries << a->objectName() + "=" + a->text() + (a->isEnabled() ? "" : " (off)");
    // Only the entries whose command the host holds are enabled, Mast and Bheader here. The
    // trailing blank in the Bheader text is part of what is expected.
    QCOMPARE(entries, (QStringList{"MnuUpdateMast=Update Master",
                                   "MnuUpdatedata=Update Data (off)",
                                   "MnuUpdateFOdata=Update FO Contract Record (off)",
                                   "MnuUpdateBheader=Update BSE Header ",
                                   "MnuUpdateFOBillData=Update FO Bill Record (off)"}));
    about->findChild<QAction*>("MnuUpdateBheader")->trigger();
    about->findChild<QAction*>("MnuUpdateMast")->trigger();
    // The list follows the order of the triggers, header first, not the order of the menu.
    QCOMPARE(ran, (QStringList{"header", "master"}));

    // A command connected later is offered when the menu opens next.
    host.setCommand("MnuUpdatedata", [&] { ran << "data"; });
    // Entries are enabled again from the host's commands at this call, so a command connected
    // after the box was made counts once this runs.
    about->refreshEntries();
    QVERIFY(about->findChild<QAction*>("MnuUpdatedata")->isEnabled());
}

// Errors thrown by an entry are caught and shown in a box: an AppError as its number, padding and
// message, any other exception as its what() text, with an empty title. Both triggers return
// normally.
void TstAbout::failingEntryIsReported() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    host.setCommand("MnuUpdatedata", [] { throw AppError(err::FileNotFound); });
    host.setCommand("MnuUpdateFOdata", [] { throw std::runtime_error("disk gone"); });
    FrmAbout about(host);
    about.findChild<QAction*>("MnuUpdatedata")->trigger();
    about.findChild<QAction*>("MnuUpdateFOdata")->trigger();
    QCOMPARE(w.ui.boxTexts(), (QStringList{"53   File not found", "disk gone"}));
    QCOMPARE(w.ui.boxes[0].title, QString());
}

void TstAbout::rightClickOnSurfacePopsUpMainMenu() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    FrmAbout about(host);
    about.resize(500, 400);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // On the label the click belongs to the label.
    QTest::mouseClick(about.LblDevelop, Qt::RightButton);
    QVERIFY(!about.MnuUpdate->isVisible());
    // The point (2, 2) lies on the form itself and off every label, so the right click reaches the
    // form. The popup may appear only after events run, hence QTRY_VERIFY.
    QTest::mouseClick(&about, Qt::RightButton, {}, QPoint(2, 2));
    QTRY_VERIFY(about.MnuUpdate->isVisible());
    // Closes the popup before the form goes out of scope.
    about.MnuUpdate->hide();
}

void TstAbout::okCloses() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    MnuAbout(host);
    auto* about = qobject_cast<FrmAbout*>(host.child("FrmAbout"));
    about->CmdOk1->click();
    // Polls because the child may go away only after the event loop has run.
    QTRY_VERIFY(!host.child("FrmAbout"));
}

void TstAbout::email_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("started");
    QTest::newRow("empty path") << "" << false;
    QTest::newRow("missing program") << "C:\\MAIL\\NONE.EXE" << false;
    QTest::newRow("not executable") << "C:\\MAIL\\PLAIN.TXT" << false;
    QTest::newRow("folder") << "C:\\MAIL" << false;
    // Found by its exact path in whatever letter case it is stored, started without a shell.
    QTest::newRow("program") << "c:\\mail\\mail prog.sh" << true;
}

void TstAbout::email() {
    QFETCH(QString, program);
    QFETCH(bool, started);
    FrameWorld w;
    // Lays out C:\MAIL with a script that creates "started" beside itself, plus a readable file
    // that lacks execute permission. Every row then differs only in the stored MailProgram.
    QDir(w.native("C:\\")).mkdir("MAIL");
    const QString marker = w.native("C:\\MAIL") + "/started";
    w.put("C:\\MAIL\\Mail Prog.sh", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    QFile::setPermissions(w.native("C:\\MAIL\\Mail Prog.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    w.put("C:\\MAIL\\PLAIN.TXT", "text\n");
    w.rs.MailProgram = program;

    MnuEmail(w.rs, w.ui);

    if (started) {
        QVERIFY(w.ui.boxes.isEmpty());
        // The script runs as its own process, so the marker is polled for.
        QTRY_VERIFY(QFile::exists(marker));
    } else {
        QCOMPARE(w.ui.boxTexts(), QStringList{kMailMessage});
        QCOMPARE(w.ui.boxes[0].title, QStringLiteral("Vantrell Status"));
        QVERIFY(!QFile::exists(marker));
    }
}

void TstAbout::help_data() {
    QTest::addColumn<QString>("stored");  // the help file's name in the program folder
    QTest::newRow("missing") << "";
    QTest::newRow("present") << "DRNEW.HLP";
    QTest::newRow("other letter case") << "drnew.hlp";
}

void TstAbout::help() {
    QFETCH(QString, stored);
    FrameWorld w;
    if (!stored.isEmpty()) {
        QFile f(w.folder.path() + "/" + stored);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    MnuHelp(w.rs, w.ui);
    // The help command number is set on the dialog whether or not the file exists.
    QCOMPARE(w.ui.CmDialog1.HelpCommand, 3);
    if (stored.isEmpty()) {
        QCOMPARE(w.ui.boxTexts(), QStringList{"53   File not found"});
        QCOMPARE(w.ui.boxes[0].title, QString());
        QVERIFY(w.ui.helpShown.isEmpty());
    } else {
        QVERIFY(w.ui.boxes.isEmpty());
        // The help shown is the file under the name it is stored with, so a lower-case name is
        // still found.
        QCOMPARE(w.ui.helpShown, QStringList{w.folder.path() + "/" + stored});
    }
}

void TstAbout::registersFrameCommands() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    // Each of the five command names must be registered, and running MnuAbout through the host
    // must leave a live about box.
    registerFrameCommands(host);
    for (const char* name : {"MnuSettings", "MnuFileView", "MnuAbout", "MnuEmail", "MnuHelp"})
        QVERIFY2(host.command(name), name);
    host.command("MnuAbout")();
    QVERIFY(qobject_cast<FrmAbout*>(host.child("FrmAbout")));
}

QTEST_MAIN(TstAbout)
#include "tst_about.moc"
