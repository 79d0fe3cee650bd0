// The client master tried as a new user would, in the real main window: About > Main Menu >
// Update Master adds the vendor's clients, the Master window shows them, a client is edited and
// flagged, the layout records load, and everything is there again after a restart.
#include "frame/about_form.h"
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "html/html_commands.h"
#include "master/browser_rows.h"
#include "master/frm_video.h"
#include "master/mast_form.h"
#include "master/master_browser.h"
#include "master/master_commands.h"
#include "platform/dao.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <shapefil.h>

namespace {

// Answers every message box with its default button and keeps its text.
class BoxAnswerer : public QObject {
public:
    // Holds each answered box's text in arrival order; the test reads the last entry after each
    // action.
    QStringList texts;
    BoxAnswerer() {
        // A modal box runs its own event loop and blocks the test until it is answered. The timer
        // still fires inside that loop, so polling every 10 ms answers it.
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // Only a QMessageBox that is the active modal widget is answered; any other modal
            // dialog is left alone.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                // The default button is clicked; a box with no default button is ended with result
                // 0 instead.
                if (QAbstractButton* b = box->defaultButton())
                    b->click();
                else
                    box->done(0);
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// One run of the main window on a given program folder. rs comes before window because window is
// built on it.
struct Program {
    RunState rs;
    VODEzevivudu window{rs};

    explicit Program(const QString& folder) {
        // The folder is set before the commands are registered and before load() runs.
        rs.ProgramFolder = folder;
        registerFrameCommands(window);
        registerMasterCommands(window);
        registerHtmlCommands(window);
        window.load();
        window.show();
    }

    // Triggers a main-window menu entry found by its object name, as choosing it from the menu
    // would.
    void run(const char* entry) { window.menuEntry(QLatin1String(entry))->trigger(); }

    // Returns null while the About form is not open, so MnuAbout must run before any update entry
    // is looked up.
    QAction* aboutEntry(const char* name) {
        auto* about = qobject_cast<FrmAbout*>(window.child(QStringLiteral("FrmAbout")));
        return about ? about->MnuUpdate->findChild<QAction*>(QLatin1String(name)) : nullptr;
    }

    FrmVideo* browser() { return qobject_cast<FrmVideo*>(window.child(QStringLiteral("frmVIDEO"))); }

    int rowOf(const QString& code) { return gridRowOf(browser(), code); }

    QString cell(const QString& code, int column) {
        QAbstractItemModel* m = browser()->DBGrid1->model();
        return m->data(m->index(rowOf(code), column)).toString();
    }
};

// Three fields and three rows. The third row has an empty code, and the browser later shows only
// two rows, so the import leaves that row out.
void writeVendorList(const QString& folder) {
    DBFHandle h = DBFCreate(QFile::encodeName(folder + QStringLiteral("/MASTER.DBF")).constData());
    QVERIFY(h);
    DBFAddField(h, "MSACCODE", FTString, 8, 0);
    DBFAddField(h, "MSACNAME", FTString, 30, 0);
    DBFAddField(h, "MSPLACE", FTString, 20, 0);
    const char* rows[][3] = {{"R101", "RAVI SHARES", "MUMBAI"}, {"S202", "SITA TRADING", "PUNE"}, {"", "NONE", ""}};
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 3; ++f)
            DBFWriteStringAttribute(h, r, f, rows[r][f]);
    DBFClose(h);
}

}  // namespace

class TestMasterProgram : public QObject {
    Q_OBJECT
private slots:
    void newUser();
};

void TestMasterProgram::newUser() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home");
    // The program folder is a subfolder of the temporary directory. installIfMissing gets it,
    // together with a binary directory, before anything else opens it.
    installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    {
        // The settings row gets a mail program path and a signature path. The handle lives only
        // inside this block, so it is released before the program opens the same file.
        auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
        db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?, DsPath = ?"),
                    {QStringLiteral("C:\\Mail\\mail.exe"), QStringLiteral("C:\\SIGN")});
    }
    writeVendorList(folder);
    QFile layout(folder + QStringLiteral("/NSECONT.TXT"));
    QVERIFY(layout.open(QIODevice::WriteOnly));
    // Two layout records with CRLF line ends. The first MnuUpdatedata loads them, and the second
    // reports them as already present.
    layout.write("nbroker1|<TD>Member NSE</TD>|1\r\nnbroker2|<TD>Regn.</TD>|2\r\n");
    layout.close();

    // Created before the program starts, so every box from then on is answered and recorded,
    // including those raised during load.
    BoxAnswerer boxes;
    {
        Program p(folder);
        p.run("MnuAbout");
        QAction* update = p.aboutEntry("MnuUpdateMast");
        QVERIFY(update);
        QVERIFY(update->isEnabled());
        update->trigger();
        // value(size - 1) yields an empty string rather than failing if no box came at all.
        QCOMPARE(boxes.texts.value(boxes.texts.size() - 1), QStringLiteral("Records Updated Sucessfully...."));
        p.aboutEntry("MnuUpdatedata")->trigger();
        QCOMPARE(boxes.texts.last(), QStringLiteral("Records Updated Sucessfully...."));
        p.aboutEntry("MnuUpdatedata")->trigger();
        QCOMPARE(boxes.texts.last(), QStringLiteral("NSE Broker Detail Records Already Present..."));

        p.run("MnuMaster");
        QVERIFY(p.browser());
        QCOMPARE(p.browser()->DBGrid1->model()->rowCount(), 2);
        QCOMPARE(p.cell(QStringLiteral("S202"), 2), QStringLiteral("SITA TRADING"));
        QCOMPARE(p.cell(QStringLiteral("S202"), 4), QStringLiteral("No"));

        // Edit S202's address in the record form.
        QTableView* grid = p.browser()->DBGrid1;
        const QRect at = grid->visualRect(grid->model()->index(p.rowOf(QStringLiteral("S202")), 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at.center());
        // After the click on S202, Hkey(CmdEdit) opens the record form in edit mode on that
        // client.
        p.browser()->browser().Hkey(MasterBrowser::CmdEdit);
        auto* mast = qobject_cast<MastForm*>(p.window.child(QStringLiteral("Mast")));
        QVERIFY(mast);
        mast->activated();
        QCOMPARE(mast->TxtCode->text(), QStringLiteral("S202"));
        mast->TxtEmail->setText(QStringLiteral("sita@example.in"));
        mast->Command1->click();
        QCOMPARE(boxes.texts.last(), QStringLiteral("The Current record is Changed "));

        // Flag it and give it its own files with double clicks on columns 0 and 4.
        const int row = p.rowOf(QStringLiteral("S202"));
        for (int column : {0, 4}) {
            const QRect c = grid->visualRect(grid->model()->index(row, column));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, c.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, c.center());
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, c.center());
        }
        QCOMPARE(p.cell(QStringLiteral("S202"), 0), QStringLiteral("Yes"));
        QCOMPARE(p.cell(QStringLiteral("S202"), 4), QStringLiteral("Yes"));
        // Closing ends the first run. The second Program, in a new block, has to find everything
        // again in the files.
        p.window.close();
    }

    {
        Program again(folder);
        again.run("MnuMaster");
        QVERIFY(again.browser());
        QCOMPARE(again.browser()->DBGrid1->model()->rowCount(), 2);
        QCOMPARE(again.cell(QStringLiteral("S202"), 3), QStringLiteral("sita@example.in"));
        QCOMPARE(again.cell(QStringLiteral("S202"), 0), QStringLiteral("Yes"));
        QCOMPARE(again.cell(QStringLiteral("S202"), 4), QStringLiteral("Yes"));
        QCOMPARE(again.cell(QStringLiteral("R101"), 0), QStringLiteral("No"));
        // Seeking lower-case "r101" on the MSACCODE index must find R101, so after the restart the
        // code index matches regardless of case.
        again.rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
        again.rs.MasterRs->seek(QStringLiteral("="), {QStringLiteral("r101")});
        QVERIFY(!again.rs.MasterRs->noMatch());
        again.window.close();
    }
    // Error boxes begin with a number and a blank, as in the forms test. None may have appeared in
    // either run.
    const QStringList unexpected = boxes.texts.filter(QRegularExpression(QStringLiteral("^\\d+ ")));
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

QTEST_MAIN(TestMasterProgram)
#include "tst_master_program.moc"
