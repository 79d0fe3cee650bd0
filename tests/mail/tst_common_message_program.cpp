// Filter, list and common message tried as a new user would, in the real main window: the
// browser filtered to one group through the query filter, the client list printed and handed
// to the desktop, the filtered clients flagged, and one common message to them read back from
// the outbox.
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "mail/frm_common_msg.h"
#include "mail/mail_commands.h"
#include "master/frm_valid.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "master/master_commands.h"
#include "platform/dao.h"
#include "support/mail_readers.h"
#include "support/test_util.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

// Answers every message box with its default button and keeps its text.
class BoxAnswerer : public QObject {
public:
    QStringList texts;
    BoxAnswerer() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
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

// What the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

class TestCommonMessageProgram : public QObject {
    Q_OBJECT
private slots:
    void newUser();
    void clientWithoutAddressLeftOut();
};

void TestCommonMessageProgram::newUser() {
    // The temporary directory is removed when the function returns, taking the installed program
    // folder, its database and its outbox with it.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home");
    installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    {
        // The inner block ends this handle's lifetime before the main window loads, so the rows
        // below are written and the handle released first.
        auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
        // Two NORTH and two SOUTH clients. N02 stores two comma-separated addresses in one MSEMAIL
        // value. The names carry &, < and >, which the printed page must escape. FLAG starts at 0
        // on every row.
        const char* rows[][4] = {{"N01", "Nair & Sons", "nair@example.in", "NORTH"},
                                 {"N02", "Naik Capital", "naik@example.in, naik.office@example.in", "NORTH"},
                                 {"S01", "Sen <Shares>", "sen@example.in", "SOUTH"},
                                 {"S02", "Shah Traders", "shah@example.in", "SOUTH"}};
        for (const auto& r : rows)
            db->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE, MSACNAME, MSEMAIL, MSGROUP, FLAG, EMAILFILE) "
                                       "VALUES (?, ?, ?, ?, 0, -1)"),
                        {QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]), QLatin1String(r[3])});
    }
    UrlCatcher desktop;
    // File URLs passed to QDesktopServices::openUrl now reach desktop.open by that slot name, so
    // the printed page is recorded and no viewer starts. The handler is unset before desktop goes
    // out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    // Created before the window so that the boxes raised at start-up are answered as well.
    BoxAnswerer boxes;
    {
        RunState rs;
        rs.ProgramFolder = folder;
        VODEzevivudu window(rs);
        registerFrameCommands(window);
        registerMasterCommands(window);
        registerMailCommands(window);
        window.load();
        window.show();
        boxes.texts.clear();  // the start-up's setting warnings

        window.menuEntry(QStringLiteral("MnuMaster"))->trigger();
        auto* browser = qobject_cast<FrmVideo*>(window.child(QStringLiteral("frmVIDEO")));
        QVERIFY(browser);
        // All four inserted clients are shown before any filter is applied.
        QCOMPARE(browser->DBGrid1->model()->rowCount(), 4);

        // Filter: MSGROUP = NORTH.
        browser->button(MasterBrowser::CmdFilter)->trigger();
        auto* filter = qobject_cast<FrmValid*>(window.child(QStringLiteral("FRMVALID")));
        QVERIFY(filter);
        filter->DBCombo1->setCurrentIndex(filter->DBCombo1->findText(QStringLiteral("MSGROUP")));
        filter->CboOperator->setCurrentIndex(filter->CboOperator->findText(QStringLiteral("=")));
        // The value is typed in lower case while the rows hold NORTH, so the two-row result below
        // shows the filter matching without regard to case.
        QTest::keyClicks(filter->TxtCrit, QStringLiteral("north"));
        // CmdQuery builds the criterion from the three controls and CmdFilter applies it.
        // Afterwards the grid holds only N01 and N02.
        filter->CmdQuery->click();
        filter->CmdFilter->click();
        QCOMPARE(browser->DBGrid1->model()->rowCount(), 2);

        // Print: the whole master as a page, handed to the desktop.
        browser->button(MasterBrowser::CmdPrint)->trigger();
        // Exactly one file URL reaches the handler: the printed page.
        QCOMPARE(desktop.urls.size(), 1);
        const QByteArray page = contents(desktop.urls[0].toLocalFile());
        // A SOUTH client is printed although the grid is filtered to NORTH, so printing covers the
        // whole master. Names are HTML-escaped and each ends with CRLF.
        QVERIFY(page.contains("Sen &lt;Shares&gt;\r\n"));
        QVERIFY(page.contains("Nair &amp; Sons\r\n"));
        // Five <tr> rows for four clients, one row more than the data.
        QCOMPARE(page.count("<tr>"), 5);

        // Flag All on the filtered rows, then the common message to the flagged clients.
        browser->ChkFlag->click();
        window.menuEntry(QStringLiteral("MnuSendfileCommonMessage"))->trigger();
        auto* common = qobject_cast<FrmCommonMsg*>(window.child(QStringLiteral("FrmCommonMsg")));
        QVERIFY(common);
        QTest::keyClicks(common->TxtCommonSubject, QStringLiteral("Holiday on Friday"));
        QTest::keyClicks(common->TxtCommonMessage, QStringLiteral("Our office is closed on Friday."));
        // OptSel limits the message to flagged clients. The second test leaves it unchecked, and
        // every client with an address is mailed.
        common->OptSel->click();
        // CmdExit both sends and closes the form. The two boxes checked next are its confirmation
        // and its count, answered by the BoxAnswerer.
        common->CmdExit->click();
        // The count is per client, not per address. "2 Mails" here still yields three outbox
        // messages, because N02 has two addresses.
        QCOMPARE(boxes.texts, (QStringList{
                                  QStringLiteral("    are you sure you want to send \r\n this common Message to All the Client "),
                                  QStringLiteral(" Your 2 Mails has been Appended to the \r\n OUTBOX of E-mail Software, press OK & Exit ")}));
        // Runs pending deleteLater calls so the closed form is really gone before the child
        // lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window.child(QStringLiteral("FrmCommonMsg")));
        // Sending leaves the NORTH filter in place on the browser.
        QCOMPARE(browser->DBGrid1->model()->rowCount(), 2);
        window.close();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The outbox is read only after the window has been destroyed at the end of the block.
    const QList<OutboxMail> mails = readOutbox(folder + QStringLiteral("/Outbox"));
    QStringList to;
    for (const OutboxMail& m : mails) {
        to << m.to;
        QCOMPARE(m.subject, QStringLiteral("Holiday on Friday"));
        // The stored body gains a trailing newline after the typed text.
        QCOMPARE(m.text, QStringLiteral("Our office is closed on Friday.\n"));
        QCOMPARE(m.defects, QStringList());
    }
    // N02's single MSEMAIL value becomes two recipients, in stored order. The SOUTH clients
    // receive nothing.
    QCOMPARE(to, (QStringList{"nair@example.in", "naik@example.in", "naik.office@example.in"}));
}

// All clients, the middle one without any address value: the others get the message, and the
// box after the closing message names him.
void TestCommonMessageProgram::clientWithoutAddressLeftOut() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home");
    installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    {
        auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
        // A null pointer in the third column becomes a null QVariant, so N02's MSEMAIL is NULL
        // rather than an empty string. No MSGROUP is written for these rows.
        const char* rows[][3] = {{"N01", "Nair & Sons", "nair@example.in"},
                                 {"N02", "Naik Capital", nullptr},
                                 {"N03", "Nath Brothers", "nath@example.in"}};
        for (const auto& r : rows)
            db->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE, MSACNAME, MSEMAIL, FLAG, EMAILFILE) "
                                       "VALUES (?, ?, ?, 0, -1)"),
                        {QLatin1String(r[0]), QLatin1String(r[1]), r[2] ? QVariant(QLatin1String(r[2])) : QVariant()});
    }
    BoxAnswerer boxes;
    {
        RunState rs;
        rs.ProgramFolder = folder;
        VODEzevivudu window(rs);
        registerFrameCommands(window);
        registerMasterCommands(window);
        registerMailCommands(window);
        window.load();
        window.show();
        boxes.texts.clear();

        // Neither a filter nor OptSel is used here, so the message is meant for every client.
        window.menuEntry(QStringLiteral("MnuSendfileCommonMessage"))->trigger();
        auto* common = qobject_cast<FrmCommonMsg*>(window.child(QStringLiteral("FrmCommonMsg")));
        QVERIFY(common);
        QTest::keyClicks(common->TxtCommonSubject, QStringLiteral("Holiday on Friday"));
        QTest::keyClicks(common->TxtCommonMessage, QStringLiteral("Our office is closed on Friday."));
        common->CmdExit->click();
        // The count box reports 3, one per client, while only two mails reach the outbox. A third
        // box names N02 by code and name, separated by two spaces.
        QCOMPARE(boxes.texts,
                 (QStringList{
                     QStringLiteral("    are you sure you want to send \r\n this common Message to All the Client "),
                     QStringLiteral(" Your 3 Mails has been Appended to the \r\n OUTBOX of E-mail Software, press OK & Exit "),
                     QStringLiteral("No mail was made for these clients, who have no e-mail address:\r\nN02  Naik Capital")}));
        window.close();
    }
    QStringList to;
    for (const OutboxMail& m : readOutbox(folder + QStringLiteral("/Outbox")))
        to << m.to;
    // N01 and N03 in table order, with N02 skipped.
    QCOMPARE(to, (QStringList{"nair@example.in", "nath@example.in"}));
}

QTEST_MAIN(TestCommonMessageProgram)
#include "tst_common_message_program.moc"
