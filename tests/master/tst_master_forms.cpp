/*
 * Drives the client master's browser window and record form through their widgets inside a fake
 * host, and checks captions, toolbar buttons, grid contents, typing limits and what each action
 * stores. Each test builds a fresh Windows fixture, which seeds two clients, reopens the master
 * table and registers the master commands before any window opens. Windows::open runs the
 * MnuMaster command, then focuses the grid and activates the browser so later key and mouse events
 * reach the grid. The record form is found by its object name and activated through activeMast so
 * that it builds its caption. Results are read back through MasterWorld::stored for stored rows
 * and through the fake UI's recorded boxes for messages.
 */
#include "master/browser_rows.h"
#include "master/frm_video.h"
#include "master/mast_form.h"
#include "master/master_browser.h"
#include "master/master_commands.h"
#include "master/master_grid_model.h"
#include "master/master_world.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

namespace {

// Members are built in declaration order, and host is built from w's run state and UI, so w must
// stay declared first.
struct Windows {
    MasterWorld w;
    FakeHost host{w.rs, w.ui};

    Windows() {
        // The fourth argument sets EMAILFILE: true for K17 and false for A02. A02's column 4
        // therefore starts as No, which browserWindow switches to Yes. Only K17 gets a password,
        // which the column 9 checks rely on.
        w.folder.addClient(QStringLiteral("K17"), QStringLiteral("Kapoor"), QStringLiteral("k@example.com"), true,
                           {}, QStringLiteral("secret"));
        w.folder.addClient(QStringLiteral("A02"), QStringLiteral("Charlie"), QStringLiteral("a@example.com"), false);
        // The master is reopened after both rows are added and before the commands are registered,
        // so the browser opens on two rows.
        w.reopenMaster();
        registerMasterCommands(host);
    }

    // Returns null when no child of that name exists or it is not a FrmVideo. Tests use this to
    // check that the window failed to open or was closed.
    FrmVideo* browser() { return qobject_cast<FrmVideo*>(host.child(QStringLiteral("frmVIDEO"))); }
    MastForm* mast() { return qobject_cast<MastForm*>(host.child(QStringLiteral("Mast"))); }

    // Returns null if the command made no browser. Focus goes to the grid first so key clicks sent
    // there are handled, then activated() runs as when the window becomes active.
    FrmVideo* open() {
        host.command(QStringLiteral("MnuMaster"))();
        FrmVideo* b = browser();
        if (b) {
            b->DBGrid1->setFocus();
            b->activated();
        }
        return b;
    }

    // The tests look rows up by client code instead of using fixed row numbers, so they do not
    // depend on the grid's sort order.
    int rowOf(const QString& code) { return gridRowOf(browser(), code); }

    // Clicks the centre of the client's column 2 cell through the viewport, where a real mouse
    // click lands. Column 2 is the one the program test reads names from.
    void click(const QString& code) {
        QTableView* grid = browser()->DBGrid1;
        const QRect cell = grid->visualRect(grid->model()->index(rowOf(code), 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The record form as it shows itself when it becomes the active window.
    MastForm* activeMast() {
        MastForm* m = mast();
        if (m)
            m->activated();
        return m;
    }
};

// For mode "ADD" this gives the fixed product prefix followed by " -- ADD Mode.".
QString mastCaption(const QString& mode) {
    return QStringLiteral("Vantrell Master 4.1 Orvanti Software Consultants (Prop.) -- ") + mode +
           QStringLiteral(" Mode.");
}

}  // namespace

class TestMasterForms : public QObject {
    Q_OBJECT
private slots:
    void browserWindow();
    void browserFailsToOpen();
    void addThroughTheRecordForm();
    void boxesLimitTyping();
    void gridClickBeforeAnyMode();
    void editAndMoveFollowTheGrid();
    void findBoxAndEnter();
    void escapeClosesBoth();
};

void TestMasterForms::browserWindow() {
    Windows t;
    FrmVideo* b = t.open();
    QVERIFY(b);
    QCOMPARE(b->objectName(), QStringLiteral("frmVIDEO"));
    QCOMPARE(b->windowTitle(), QStringLiteral("Vantrell Master 4.1 Orvanti Software Consultants (Prop.)"));
    QCOMPARE(b->button(1)->objectName(), QStringLiteral("Add"));
    QCOMPARE(b->button(1)->text(), QStringLiteral("Add"));
    QCOMPARE(b->button(1)->toolTip(), QStringLiteral("Add Record (Ctrl+A)"));
    QVERIFY(b->button(4)->isSeparator());
    QCOMPARE(b->button(15)->objectName(), QStringLiteral("Bottom"));
    QCOMPARE(b->button(20)->toolTip(), QStringLiteral("Exit (Esc)"));
    QCOMPARE(b->ChkEmail->text(), QStringLiteral("Email All"));
    QVERIFY(b->ChkEmail->isEnabled());
    QAbstractItemModel* m = b->DBGrid1->model();
    QCOMPARE(m->rowCount(), 2);
    // The grid shows the mask in column 9 for K17, which has a password, and an empty text for
    // A02, which has none. The password text itself is not shown there.
    QCOMPARE(m->data(m->index(t.rowOf(QStringLiteral("K17")), 9)).toString(), MasterGridModel::PasswordMask);
    QCOMPARE(m->data(m->index(t.rowOf(QStringLiteral("A02")), 9)).toString(), QString());
    // The first row is current right after the window opens.
    QCOMPARE(b->DBGrid1->currentIndex().row(), 0);
    // Opening again brings the one window to the front.
    t.host.command(QStringLiteral("MnuMaster"))();
    // created counts constructions per object name, and it stays at 1 after the second MnuMaster.
    QCOMPARE(t.host.created[QStringLiteral("frmVIDEO")], 1);
    // A double click on column 4 switches EMAILFILE.
    {
        const QRect c = b->DBGrid1->visualRect(m->index(t.rowOf(QStringLiteral("A02")), 4));
        // As a user's double click arrives: press, release, double click, release.
        QTest::mouseClick(b->DBGrid1->viewport(), Qt::LeftButton, {}, c.center());
        QTest::mouseDClick(b->DBGrid1->viewport(), Qt::LeftButton, {}, c.center());
        QTest::mouseRelease(b->DBGrid1->viewport(), Qt::LeftButton, {}, c.center());
        QCOMPARE(m->data(m->index(t.rowOf(QStringLiteral("A02")), 4)).toString(), QStringLiteral("Yes"));
    }
    // "Flag All" through its box.
    b->ChkFlag->click();
    // The Flag All box stores FLAG as -1 for A02, the same stored value that EMAILFILE true has,
    // and the grid's column 0 then shows Yes.
    QCOMPARE(t.w.stored()[QStringLiteral("A02")][QStringLiteral("FLAG")].toInt(), -1);
    QCOMPARE(m->data(m->index(t.rowOf(QStringLiteral("A02")), 0)).toString(), QStringLiteral("Yes"));
}

void TestMasterForms::browserFailsToOpen() {
    Windows t;
    // Removing the main database file makes MnuMaster fail. No browser is made, and exactly one
    // box appears whose text starts with the error number and blanks.
    QVERIFY(QFile::remove(t.w.folder.mainDbPath()));
    t.host.command(QStringLiteral("MnuMaster"))();
    QVERIFY(!t.browser());
    QCOMPARE(t.w.ui.boxes.size(), 1);
    QVERIFY2(t.w.ui.boxes[0].text.startsWith(QStringLiteral("3024    ")), qPrintable(t.w.ui.boxes[0].text));
}

void TestMasterForms::addThroughTheRecordForm() {
    Windows t;
    FrmVideo* b = t.open();
    // Ctrl+A on the grid is the Add shortcut named in button 1's tooltip, and it opens the record
    // form in ADD mode.
    QTest::keyClick(b->DBGrid1, Qt::Key_A, Qt::ControlModifier);
    MastForm* m = t.activeMast();
    QVERIFY(m);
    QCOMPARE(m->windowTitle(), mastCaption(QStringLiteral("ADD")));
    // In ADD mode Command7 is hidden, the code box is empty and the password box echoes as
    // password characters.
    QVERIFY(m->Command7->isHidden());
    QCOMPARE(m->TxtCode->text(), QString());
    QCOMPARE(m->TxtCode->accessibleName(), QStringLiteral("Client Code"));
    QVERIFY(m->TxtPwd->echoMode() == QLineEdit::Password);

    QTest::keyClicks(m->TxtCode, QStringLiteral("N55"));
    // The stored count stays at the two seeded clients after Return.
    QTest::keyClick(m->TxtCode, Qt::Key_Return);  // moves on, saves nothing
    QCOMPARE(t.w.stored().size(), 2);
    m->TxtName->setText(QStringLiteral("Newcomer"));
    m->TxtMsg->setPlainText(QStringLiteral("one\ntwo"));
    // Command1 saves without a message. It then empties the boxes for the next entry, stores N55
    // with its name, and the grid grows to three rows.
    m->Command1->click();
    QCOMPARE(t.w.ui.boxes.size(), 0);
    QCOMPARE(m->TxtCode->text(), QString());
    QCOMPARE(m->TxtName->text(), QString());
    QCOMPARE(t.w.stored()[QStringLiteral("N55")][QStringLiteral("MSACNAME")].toString(), QStringLiteral("Newcomer"));
    QCOMPARE(b->DBGrid1->model()->rowCount(), 3);
    // The lookup is given lower-case n55 and still finds N55 straight after the save.
    QVERIFY(t.w.lookupFinds(QStringLiteral("n55")));

    // The same code again is refused and the boxes keep their texts.
    m->TxtCode->setText(QStringLiteral("n55"));
    m->Command1->click();
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"The Client Code n55 is already present."});
    QCOMPARE(m->TxtCode->text(), QStringLiteral("n55"));
    QCOMPARE(t.w.stored().size(), 3);

    // Activation builds the caption anew each time.
    t.activeMast();
    t.activeMast();
    QCOMPARE(m->windowTitle(), mastCaption(QStringLiteral("ADD")));
}

void TestMasterForms::boxesLimitTyping() {
    Windows t;
    // Hkey(CmdAdd) on the browser's MasterBrowser reaches the same Add action as Ctrl+A.
    t.open()->browser().Hkey(MasterBrowser::CmdAdd);
    MastForm* m = t.activeMast();
    // The code box keeps at most six characters, so "ABCDEFGH" leaves "ABCDEF". The name box keeps
    // 40 of the 45 typed.
    QTest::keyClicks(m->TxtCode, QStringLiteral("ABCDEFGH"));
    QCOMPARE(m->TxtCode->text(), QStringLiteral("ABCDEF"));
    QTest::keyClicks(m->TxtName, QString(45, QLatin1Char('n')));
    QCOMPARE(m->TxtName->text().size(), 40);
}

void TestMasterForms::gridClickBeforeAnyMode() {
    Windows t;
    FrmVideo* b = t.open();
    // RecordMode is still empty, so no mode has been chosen when the grid is clicked.
    QVERIFY(t.w.rs.RecordMode.isEmpty());
    t.click(QStringLiteral("A02"));
    // A single click opens the record form only after a delay. QTRY_VERIFY then waits for the form
    // to appear.
    QVERIFY(!t.mast());  // not before a double click could have followed
    QTRY_VERIFY(t.mast());
    MastForm* m = t.activeMast();
    // A form opened this way starts empty with Command6 hidden. A save with code X1 shows no box
    // and stores nothing, and the browser's current record stays A02.
    QCOMPARE(m->TxtCode->text(), QString());
    QVERIFY(m->Command6->isHidden());
    m->TxtCode->setText(QStringLiteral("X1"));
    m->Command1->click();
    QCOMPARE(t.w.ui.boxes.size(), 0);
    QCOMPARE(t.w.stored().size(), 2);
    QCOMPARE(b->browser().Data1().value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("A02"));
}

void TestMasterForms::editAndMoveFollowTheGrid() {
    Windows t;
    FrmVideo* b = t.open();
    // Clicking K17 makes it current, so Ctrl+E edits that client.
    t.click(QStringLiteral("K17"));
    QTest::keyClick(b->DBGrid1, Qt::Key_E, Qt::ControlModifier);
    MastForm* m = t.activeMast();
    QCOMPARE(m->windowTitle(), mastCaption(QStringLiteral("EDIT")));
    QCOMPARE(m->TxtCode->text(), QStringLiteral("K17"));
    // EDIT mode loads the stored password into its box and shows Command6, which ADD mode hides.
    QCOMPARE(m->TxtPwd->text(), QStringLiteral("secret"));
    QVERIFY(!m->Command6->isHidden());
    // The code box then matches column 1 of the grid's last row, and the grid's current row
    // follows the form.
    m->Command9->click();  // "&Last"
    const int last = b->DBGrid1->model()->rowCount() - 1;
    QCOMPARE(m->TxtCode->text(), b->DBGrid1->model()->data(b->DBGrid1->model()->index(last, 1)).toString());
    QCOMPARE(b->DBGrid1->currentIndex().row(), last);
    m->Command6->click();  // "&First"
    QCOMPARE(b->DBGrid1->currentIndex().row(), 0);
    // The code on row 0 is read from the form rather than assumed, since the grid's order decides
    // which client comes first.
    const QString first = m->TxtCode->text();
    m->TxtEmail->setText(QStringLiteral("first@example.com"));
    // Saving in EDIT mode shows the change message once, updates column 3 of row 0 in the grid,
    // and stores MSEMAIL for that same client.
    m->Command1->click();
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"The Current record is Changed "});
    QCOMPARE(b->DBGrid1->model()->data(b->DBGrid1->model()->index(0, 3)).toString(),
             QStringLiteral("first@example.com"));
    QCOMPARE(t.w.stored()[first][QStringLiteral("MSEMAIL")].toString(), QStringLiteral("first@example.com"));
    // Switching between the windows keeps the caption.
    b->activated();
    t.activeMast();
    QCOMPARE(m->windowTitle(), mastCaption(QStringLiteral("EDIT")));
}

void TestMasterForms::findBoxAndEnter() {
    Windows t;
    FrmVideo* b = t.open();
    // Ctrl+S on the grid shows the search box and its label.
    QTest::keyClick(b->DBGrid1, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!b->TxtFindName->isHidden());
    QVERIFY(!b->LblName->isHidden());
    QCOMPARE(b->LblName->text(), QStringLiteral("Enter Search Name"));
    b->TxtFindName->setFocus();
    // Typing "ch" moves the current row to A02, whose name matches. The code is read from column 1
    // of the current row.
    QTest::keyClicks(b->TxtFindName, QStringLiteral("ch"));
    QCOMPARE(b->DBGrid1->model()->data(b->DBGrid1->model()->index(b->DBGrid1->currentIndex().row(), 1)).toString(),
             QStringLiteral("A02"));
    // Return in the search box opens the record form in DISPL mode on the found client, and shows
    // no message.
    QTest::keyClick(b->TxtFindName, Qt::Key_Return);
    QCOMPARE(t.w.rs.RecordMode, QStringLiteral("DISPL"));
    MastForm* m = t.activeMast();
    QCOMPARE(m->TxtCode->text(), QStringLiteral("A02"));
    QCOMPARE(t.w.ui.boxes.size(), 0);
}

void TestMasterForms::escapeClosesBoth() {
    Windows t;
    FrmVideo* b = t.open();
    // Return on the grid opens the record form; Escape on the grid then closes both windows.
    QTest::keyClick(b->DBGrid1, Qt::Key_Return);
    QVERIFY(t.mast());
    QTest::keyClick(b->DBGrid1, Qt::Key_Escape);
    // Closed windows are only removed once their posted deferred deletions run. Sending those
    // events here lets the host lookups return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!t.browser());
    QVERIFY(!t.mast());
    QCOMPARE(t.w.ui.boxes.size(), 0);
}

QTEST_MAIN(TestMasterForms)
#include "tst_master_forms.moc"
