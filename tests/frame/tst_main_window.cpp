// The main window driven offscreen: its menu tree, child windows, boxes, the shared open
// dialog, closing, and the one-instance rule between two processes.
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/outbox.h"
#include "platform/shell.h"
#include "support/counting_session.h"
#include "support/window_world.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// The menu tree as the window shows it: one line per entry, indented by level.
void dumpMenu(const QList<QAction*>& actions, int depth, QStringList& out) {
    // Lines are name|text|shown or hidden|enabled or disabled, indented two spaces per level.
    // Separators are skipped and submenus are walked recursively.
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        out << QString(depth * 2, QLatin1Char(' ')) + a->objectName() + QLatin1Char('|') + a->text() +
                   QLatin1Char('|') + (a->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")) +
                   QLatin1Char('|') +
                   (a->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        if (a->menu())
            dumpMenu(a->menu()->actions(), depth + 1, out);
    }
}

// Gives the texts of the visible top-level entries in bar order, which tells the main menus apart
// from a child form's own menu.
QStringList visibleTopLevel(VODEzevivudu& w) {
    QStringList out;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

class Form : public QWidget {
public:
    explicit Form(const QString& title) { setWindowTitle(title); resize(200, 100); }
};

}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menuTreeMatchesTheTable();
    void commandsRunFromTheirEntries();
    void childFormsAreSingle();
    void childMenuTakesTheMenuBar();
    void menusOffWhileACommandYields();
    void loopTurnsAFewTimesASecond();
    void loadShowsTheMaximisedWindow();
    void keyPanels_data();
    void keyPanels();
    void closing_data();
    void closing();
    void openDialogKeepsWhatTheLastCommandSet();
    void secondStartRaisesTheFirst();
};

void TstMainWindow::menuTreeMatchesTheTable() {
    // Each golden line has five fields: name, text and visibility, then the enabled state before
    // any command is connected and the state after. One file therefore checks both trees.
    QFile golden(QStringLiteral(VANTRELL_FIXTURES "/frame/menu_tree.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QStringList bare, connected;
    for (const QString& line : QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('|'));
        QCOMPARE(f.size(), 5);
        bare << QStringList{f[0], f[1], f[2], f[3]}.join(QLatin1Char('|'));
        connected << QStringList{f[0], f[1], f[2], f[4]}.join(QLatin1Char('|'));
    }

    RunState rs;
    VODEzevivudu w(rs);
    QStringList tree;
    dumpMenu(w.menuBar()->actions(), 0, tree);
    QCOMPARE(tree, bare);

    // Connect every entry the window has, as the libraries will.
    QStringList names;
    // The entry name is the first field of each dumped line once its indentation is trimmed.
    for (const QString& line : std::as_const(tree))
        names << line.trimmed().section(QLatin1Char('|'), 0, 0);
    for (const QString& n : std::as_const(names))
        w.setCommand(n, [] {});
    tree.clear();
    dumpMenu(w.menuBar()->actions(), 0, tree);
    QCOMPARE(tree, connected);
}

void TstMainWindow::commandsRunFromTheirEntries() {
    // The watcher collects the boxes the window shows, so the box raised by a failing command can
    // be read back.
    ModalWatcher watcher;
    RunState rs;
    VODEzevivudu w(rs);
    int runs = 0;
    w.setCommand(QStringLiteral("MnuSplitfilesBSE"), [&] { ++runs; });
    w.menuEntry(QStringLiteral("MnuSplitfilesBSE"))->trigger();
    QCOMPARE(runs, 1);

    // A hidden entry keeps its command for others to call, but stays hidden and off.
    w.setCommand(QStringLiteral("MnuVyajBadla"), [&] { runs += 10; });
    QAction* hidden = w.menuEntry(QStringLiteral("MnuVyajBadla"));
    QVERIFY(!hidden->isVisible() && !hidden->isEnabled());
    // command() returns the stored callable, which runs even though its entry is hidden and
    // disabled: 1 earlier run plus 10 gives 11.
    w.command(QStringLiteral("MnuVyajBadla"))();
    QCOMPARE(runs, 11);

    // Names outside the tree (the about box's entries) are kept the same way.
    QVERIFY(!w.command(QStringLiteral("MnuUpdateMast")));
    w.setCommand(QStringLiteral("MnuUpdateMast"), [&] { ++runs; });
    QVERIFY(bool(w.command(QStringLiteral("MnuUpdateMast"))));

    // A failure a command lets through is shown and the program goes on.
    w.setCommand(QStringLiteral("MnuSplitfilesNSE"),
                 [] { throw AppError(err::FileNotFound, QStringLiteral("File not found")); });
    // The window catches the thrown AppError and shows it as the number, three spaces and the
    // message, so 53 and "File not found" become "53   File not found".
    w.menuEntry(QStringLiteral("MnuSplitfilesNSE"))->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("53   File not found"));
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Vantrell"));

    // Disconnecting turns the entry off again.
    w.setCommand(QStringLiteral("MnuSplitfilesBSE"), {});
    QVERIFY(!w.menuEntry(QStringLiteral("MnuSplitfilesBSE"))->isEnabled());
}

void TstMainWindow::childFormsAreSingle() {
    RunState rs;
    VODEzevivudu w(rs);
    w.show();
    int made = 0;
    // The factory counts how many forms it builds, so reuse of an existing child can be seen.
    auto factory = [&] {
        ++made;
        return new Form(QStringLiteral("View"));
    };
    QWidget* first = w.showChild(QStringLiteral("FrmView"), factory);
    // Asking again for the same name returns the existing form without calling the factory.
    QCOMPARE(w.showChild(QStringLiteral("FrmView"), factory), first);
    QCOMPARE(made, 1);
    QCOMPARE(w.child(QStringLiteral("FrmView")), first);
    QCOMPARE(first->objectName(), QStringLiteral("FrmView"));
    QCOMPARE(w.mdiArea()->subWindowList().size(), 1);

    // Closing destroys it; the next showing makes it anew.
    QPointer<QWidget> gone = first;
    // Closing the sub-window destroys the form only later, so QTRY waits for the QPointer to
    // clear.
    w.mdiArea()->subWindowList().first()->close();
    QTRY_VERIFY(gone.isNull());
    QVERIFY(!w.child(QStringLiteral("FrmView")));
    QWidget* second = w.showChild(QStringLiteral("FrmView"), factory);
    QCOMPARE(made, 2);
    QVERIFY(second);

    // A form that deletes itself takes its window along.
    delete second;
    QTRY_COMPARE(w.mdiArea()->subWindowList().size(), 0);
    QVERIFY(!w.child(QStringLiteral("FrmView")));
}

void TstMainWindow::childMenuTakesTheMenuBar() {
    RunState rs;
    VODEzevivudu w(rs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList mainMenus{QStringLiteral("&File"),   QStringLiteral("&Send Files"), QStringLiteral("&Master"),
                                QStringLiteral("Se&ttings"), QStringLiteral("&E-Mail"),   QStringLiteral("&Help"),
                                QStringLiteral("A&bout"),  QStringLiteral("E&xit")};
    QCOMPARE(visibleTopLevel(w), mainMenus);

    // A form with a QMenu in its childMenu property stands in for the about box. While it is the
    // active child, that menu alone is shown on the bar.
    auto aboutLike = [] {
        auto* f = new Form(QStringLiteral("About"));
        auto* menu = new QMenu(QStringLiteral("Main Menu"), f);
        menu->addAction(QStringLiteral("Update Master"));
        f->setProperty("childMenu", QVariant::fromValue<QObject*>(menu));
        return f;
    };
    QWidget* about = w.showChild(QStringLiteral("FrmAbout"), aboutLike);
    QCOMPARE(visibleTopLevel(w), QStringList{QStringLiteral("Main Menu")});

    // Activating a child without childMenu brings the main menus back. Showing FrmAbout again
    // reactivates the existing form, and its menu returns.
    QWidget* other = w.showChild(QStringLiteral("FrmView"), [] { return new Form(QStringLiteral("View")); });
    QCOMPARE(visibleTopLevel(w), mainMenus);

    w.showChild(QStringLiteral("FrmAbout"), aboutLike);
    QCOMPARE(visibleTopLevel(w), QStringList{QStringLiteral("Main Menu")});

    // Closing the box brings the main menus back.
    QPointer<QWidget> gone = about;
    // The form's parent is its MDI sub-window, so closing that closes the form.
    about->parentWidget()->close();
    QTRY_VERIFY(gone.isNull());
    QTRY_COMPARE(visibleTopLevel(w), mainMenus);
    QVERIFY(other);
}

void TstMainWindow::menusOffWhileACommandYields() {
    RunState rs;
    VODEzevivudu w(rs);
    // Ui is the interface the window offers to commands, and the calls here go through it as
    // commands do.
    Ui& ui = w;
    // Any window of the program: the main window's own and another one.
    QLineEdit other;
    other.show();
    QPushButton button(QStringLiteral("&Send"));
    button.show();
    QSignalSpy clicks(&button, &QPushButton::clicked);
    // Input is blocked for every window of the program, not just the main one: the keys typed into
    // a separate line edit and the click on a separate button are both dropped.
    ui.setInputEnabled(false);
    QVERIFY(!w.menuBar()->isEnabled());
    QTest::keyClicks(&other, QStringLiteral("ab"));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(other.text(), QString());
    QCOMPARE(clicks.count(), 0);
    ui.setInputEnabled(true);
    QVERIFY(w.menuBar()->isEnabled());
    QTest::keyClicks(&other, QStringLiteral("ab"));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(other.text(), QStringLiteral("ab"));
    QCOMPARE(clicks.count(), 1);
}

// A run yields at every page; the loop turns at its first page and then a few times a second,
// and a status text set again unchanged is not set again.
void TstMainWindow::loopTurnsAFewTimesASecond() {
    RunState rs;
    VODEzevivudu w(rs);
    Ui& ui = w;
    int turns = 0;
    QTimer everyTurn;
    connect(&everyTurn, &QTimer::timeout, [&] { ++turns; });
    everyTurn.start(0);
    ui.setInputEnabled(false);
    QElapsedTimer clock;
    clock.start();
    // Each page calls doEvents, but the zero timer only fires when an event loop turn really runs.
    // With the bound of 2 + ms/100, a run of 1000 ms may turn at most 12 times.
    for (int page = 0; page < 200000; ++page) {
        ui.doEvents();
        ui.setStatus(QStringLiteral("Reading file... C:\\PRN\\BILL.PRN"));
    }
    const qint64 ms = clock.elapsed();
    ui.setInputEnabled(true);
    QVERIFY(turns >= 1);
    QVERIFY2(turns <= 2 + ms / 100, qPrintable(QStringLiteral("%1 turns in %2 ms").arg(turns).arg(ms)));
    QCOMPARE(ui.status(), QStringLiteral("Reading file... C:\\PRN\\BILL.PRN"));
}

void TstMainWindow::loadShowsTheMaximisedWindow() {
    Installed home{QString()};
    ModalWatcher watcher;
    RunState rs;
    rs.ProgramFolder = home.folder;
    VODEzevivudu w(rs);
    w.load();
    // Loading with no path set for the mail program shows exactly one box, and it comes before the
    // window is shown.
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Vantrell"));
    QCOMPARE(watcher.boxes[0].text, QStringLiteral("Outlook Path not Defined"));
    QVERIFY(!w.isVisible());  // every box of the load comes before the window

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.isMaximized());
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantrell 4.1 Orvanti Software Consultants (Prop.)"));
    auto* coname = w.findChild<QLineEdit*>(QStringLiteral("TxtConame"));
    QVERIFY(coname);
    // The company name is padded with four leading spaces in a disabled, bold, right-aligned box.
    QCOMPARE(coname->text(), QStringLiteral("    ACME Stock Brokers"));
    QVERIFY(!coname->isEnabled());
    QCOMPARE(coname->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(coname->font().bold());

    QStatusBar* bar = w.findChild<QStatusBar*>(QStringLiteral("StBar1"));
    QVERIFY(bar);
    QStringList panels;
    // There are six status panels: firm name, CAPS, INS, NUM, today's short date in the current
    // locale, and a sixth that only has to be non-empty.
    for (int i = 1; i <= 6; ++i) {
        auto* l = bar->findChild<QLabel*>(QStringLiteral("StBar1Panel%1").arg(i));
        QVERIFY(l);
        panels << l->text();
    }
    QCOMPARE(panels.mid(0, 4), (QStringList{QStringLiteral("ACME Stock Brokers"), QStringLiteral("CAPS"),
                                            QStringLiteral("INS"), QStringLiteral("NUM")}));
    QCOMPARE(panels[4], QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    QVERIFY(!panels[5].isEmpty());

    QWidget* strip = w.findChild<QWidget*>(QStringLiteral("Picture2"));
    QVERIFY(strip && !strip->isVisible());
    Ui& ui = w;
    ui.showProgress(true);
    QVERIFY(strip->isVisible() && w.findChild<QWidget*>(QStringLiteral("pbr"))->isVisible());
    // A long status text does not widen the window.
    const int width = w.width();
    // The 400 letters make the text far wider than the window. The status keeps it whole, yet the
    // width is unchanged after events are processed.
    const QString longText = QStringLiteral("Spliting your C:\\REPORTS\\") + QString(400, u'A') +
                             QStringLiteral(".PRN into BC_K17.PRN");
    ui.setStatus(longText);
    QCOMPARE(ui.status(), longText);
    QApplication::processEvents();
    QCOMPARE(w.width(), width);
}

void TstMainWindow::keyPanels_data() {
    QTest::addColumn<QStringList>("keys");  // lock keys, keypad keys, or a letter typed
    QTest::addColumn<QString>("expect");    // CAPS INS NUM as 0/1
    // At start only INS is on. Typing a capital without shift, or a small letter with shift, turns
    // CAPS on. Once CapsLock is toggled, the opposite combination turns it off. NUM follows the
    // same idea from keypad keys.
    QTest::newRow("start") << QStringList{} << QStringLiteral("010");
    QTest::newRow("caps lock key") << QStringList{QStringLiteral("CapsLock")} << QStringLiteral("110");
    QTest::newRow("capital without shift") << QStringList{QStringLiteral("A")} << QStringLiteral("110");
    QTest::newRow("small with shift") << QStringList{QStringLiteral("shift+a")} << QStringLiteral("110");
    QTest::newRow("capital with shift") << QStringList{QStringLiteral("CapsLock"), QStringLiteral("shift+A")}
                                        << QStringLiteral("010");
    QTest::newRow("small without shift") << QStringList{QStringLiteral("CapsLock"), QStringLiteral("a")}
                                         << QStringLiteral("010");
    QTest::newRow("insert toggles") << QStringList{QStringLiteral("Insert")} << QStringLiteral("000");
    QTest::newRow("num lock key") << QStringList{QStringLiteral("NumLock")} << QStringLiteral("011");
    QTest::newRow("keypad digit") << QStringList{QStringLiteral("keypad+7")} << QStringLiteral("011");
    QTest::newRow("keypad home") << QStringList{QStringLiteral("NumLock"), QStringLiteral("keypad+Home")}
                                 << QStringLiteral("010");
}

void TstMainWindow::keyPanels() {
    QFETCH(QStringList, keys);
    QFETCH(QString, expect);
    RunState rs;
    VODEzevivudu w(rs);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QString& k : keys) {
        Qt::Key key = Qt::Key_A;
        Qt::KeyboardModifiers mods;
        QString text = k;
        // Lock keys are sent without text, while letters carry their text, so the window can infer
        // the caps state from the letter case and the shift modifier.
        if (k == QLatin1String("CapsLock") || k == QLatin1String("Insert") || k == QLatin1String("NumLock")) {
            key = k == QLatin1String("CapsLock") ? Qt::Key_CapsLock
                  : k == QLatin1String("Insert") ? Qt::Key_Insert
                                                 : Qt::Key_NumLock;
            text.clear();
        } else if (k == QLatin1String("keypad+7")) {
            key = Qt::Key_7;
            mods = Qt::KeypadModifier;
            text = QStringLiteral("7");
        } else if (k == QLatin1String("keypad+Home")) {
            key = Qt::Key_Home;
            mods = Qt::KeypadModifier;
            text.clear();
        } else if (k.startsWith(QLatin1String("shift+"))) {
            mods = Qt::ShiftModifier;
            text = k.mid(6);
        }
        // Each key is sent as a press and then a release straight to the window's QWindow handle.
        QTest::sendKeyEvent(QTest::Press, w.windowHandle(), key, text, mods);
        QTest::sendKeyEvent(QTest::Release, w.windowHandle(), key, text, mods);
    }
    QString state;
    // Panels 2 to 4 are read as 1 for enabled and 0 for disabled, in CAPS, INS, NUM order.
    for (int i = 2; i <= 4; ++i)
        state += w.findChild<QLabel*>(QStringLiteral("StBar1Panel%1").arg(i))->isEnabled() ? u'1' : u'0';
    QCOMPARE(state, expect);
}

void TstMainWindow::closing_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("close box signs off") << false;
    QTest::newRow("exit does not") << true;
}

void TstMainWindow::closing() {
    QFETCH(bool, byExit);
    Installed home;
    ShownWindow t(home.folder);
    auto* session = new CountingSession(5);
    // The run state owns the session once it is reset into MAPISess; the test keeps a raw pointer
    // only to read signOffs.
    t.rs.MAPISess.reset(session);
    QSignalSpy ended(&t.w, &VODEzevivudu::programEnded);

    if (byExit)
        t.w.menuEntry(QStringLiteral("MnuExit"))->trigger();
    else
        t.w.close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!t.w.isVisible());
    // Only the close box signs off the mail session. Both ways out emit programEnded once, hide
    // the window, release all four database handles and show no box.
    QCOMPARE(session->signOffs, byExit ? 0 : 1);
    QVERIFY(!t.rs.MainDb && !t.rs.MasterRs && !t.rs.SettingRs && !t.rs.SendListRs);
    QCOMPARE(t.watcher.boxes.size(), 0);
}

void TstMainWindow::openDialogKeepsWhatTheLastCommandSet() {
    Installed home;
    // The files are placed in REPORTS on the fake C drive with mixed-case names, to check that the
    // *.prn filter lists bc_1.PRN but not notes.TXT.
    for (const char* name : {"bc_1.PRN", "BC_2.prn", "notes.TXT"}) {
        QFile f(home.folder + QStringLiteral("/drive_c/REPORTS/") + QString::fromLatin1(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ShownWindow t(home.folder);
    Ui& ui = t.w;

    struct Seen {
        QString title;
        QStringList filters;
        QString folder;
        bool listsPrn;
        bool listsTxt;
    };
    QList<Seen> seen;
    // Records what each open dialog showed before the watcher answers it.
    auto record = [&](forms::OpenFileDialog* d) {
        seen << Seen{d->windowTitle(), d->nameFilters(), d->directory().absolutePath(),
                     d->lists(QStringLiteral("bc_1.PRN")), d->lists(QStringLiteral("notes.TXT"))};
    };

    // The first command sets what it needs and is cancelled.
    t.watcher.onDialog = [&](forms::OpenFileDialog* d) {
        record(d);
        d->reject();
    };
    // The filter is given as description and pattern separated by pipes, and the dialog shows it
    // as "PRN FILES (*.prn) (*.prn)".
    ui.CmDialog1.DialogTitle = QStringLiteral("Vantrell Open View File ");
    ui.CmDialog1.Filter = QStringLiteral("PRN FILES (*.prn)|*.prn|");
    ui.CmDialog1.CancelError = true;
    try {
        ui.showOpen();
        QFAIL("a cancel must raise 32755");
    } catch (const AppError& e) {
        QCOMPARE(e.number, err::CancelSelected);
    }

    // The next one sets nothing and sees the same; it picks a file.
    t.watcher.onDialog = [&](forms::OpenFileDialog* d) {
        record(d);
        chooseInOpenDialog(d, d->directory().absoluteFilePath(QStringLiteral("bc_1.PRN")));
    };
    ui.showOpen();
    // The chosen file comes back in drive form, mapped from the fake drive_c folder to C:\REPORTS.
    QCOMPARE(ui.CmDialog1.FileName, QStringLiteral("C:\\REPORTS\\bc_1.PRN"));

    QCOMPARE(seen.size(), 2);
    const QString reports = QFileInfo(home.folder + QStringLiteral("/drive_c/REPORTS")).canonicalFilePath();
    for (const Seen& s : seen) {
        QCOMPARE(s.title, QStringLiteral("Vantrell Open View File "));
        QCOMPARE(s.filters, QStringList{QStringLiteral("PRN FILES (*.prn) (*.prn)")});
        QCOMPARE(QFileInfo(s.folder).canonicalFilePath(), reports);
        QVERIFY(s.listsPrn);
        QVERIFY(!s.listsTxt);
    }
}

void TstMainWindow::secondStartRaisesTheFirst() {
    Installed home;
    RunState rs;
    rs.ProgramFolder = home.folder;
    VODEzevivudu w(rs);
    // This process takes the lock first and attaches it to the window, so the window hears later
    // starts of the same program folder.
    shell::SingleInstance instance(home.folder);
    QVERIFY(instance.tryAcquire());
    w.attachSingleInstance(instance);
    w.load();
    w.show();
    QSignalSpy raised(&w, &VODEzevivudu::broughtToFront);

    // A row of this run's send list, which a second start must leave alone.
    rs.SendListRs->addNew();
    rs.SendListRs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("K17"));
    rs.SendListRs->update();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTRELL_HOME"), home.folder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    // The test binary starts itself with --second-instance, pointed at the same folder and the
    // offscreen platform. That start is handled in main, not by the test runner.
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-instance")});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    // The second start prints its box, then "ended" because singleInstanceStart refused it, and
    // exits with 0. The first window then emits broughtToFront once.
    QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()),
             QStringLiteral("box:Vantrell Software is already running.... \nended\n"));
    QTRY_COMPARE(raised.count(), 1);
    QCOMPARE(rs.SendListRs->recordCount(), 1);
}

// Run with --second-instance, the program acts as a later start of the program folder in
// VANTRELL_HOME, printing the boxes it shows.
int main(int argc, char** argv) {
    // In second-instance mode each box is printed as a "box:" line, followed by "first" or
    // "ended", so the parent process can compare stdout. Otherwise the tests run as usual.
    if (argc > 1 && qstrcmp(argv[1], "--second-instance") == 0) {
        QApplication app(argc, argv);
        shell::SingleInstance instance(shell::programFolder());
        const bool first = singleInstanceStart(instance, [](const QString& text) {
            std::fprintf(stdout, "box:%s\n", text.toUtf8().constData());
        });
        std::fprintf(stdout, first ? "first\n" : "ended\n");
        return 0;
    }
    QApplication app(argc, argv);
    TstMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
