// The client list page Master.htm: the page byte for byte on a small master, an empty master,
// a desktop without a handler for HTML pages, a page that cannot be written, and the
// browser's Print button.
#include "frame/run_state.h"
#include "master/client_list_page.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "master/master_commands.h"
#include "master/master_world.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QUrl>
#include <QtTest>

namespace {

const QString kStrip = QStringLiteral("    ACME SHARE BROKERS LTD");

struct Page {
    MasterWorld w;
    QStringList opened;
    bool handlerThere = true;

    QString page() const { return w.file(QStringLiteral("Master.htm")); }

    void print() {
        PrintMastHtm(w.rs, w.ui, kStrip, [this](const QString& path) {
            opened << path;
            return handlerThere;
        });
    }

    void smallMaster() {
        w.folder.addClient(QStringLiteral("C01"), QStringLiteral("B Traders"), QStringLiteral("b@x.in"), true);
        w.folder.addClient(QStringLiteral("C02"), QStringLiteral("a shares"), QStringLiteral("a1@x.in,a2@x.in"), true);
        w.folder.addClient(QStringLiteral("C03"), QStringLiteral("C & <Sons>"), QString(), false);
        w.folder.addClient(QStringLiteral("C04"), QString(), QStringLiteral("n@x.in"), false);
        w.folder.addClient(QStringLiteral("C05"), QStringLiteral("Zo\u00eb \u20b9 Caf\u00e9"), QStringLiteral("z@x.in"),
                           true);
    }
};

// Receives what the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

class TestClientListPage : public QObject {
    Q_OBJECT
private slots:
    void pageByteForByte();
    void emptyMasterKeepsOlderPage();
    void noHandlerForPages();
    void pageCannotBeWritten();
    void printButton();
};

void TestClientListPage::pageByteForByte() {
    Page t;
    t.smallMaster();
    t.w.put(QStringLiteral("Master.htm"), "an older page");
    t.print();
    const QString golden = QStringLiteral(VANTRELL_FIXTURES "/master/client_list_page/Master.htm");
    const QByteArray written = contents(t.page());
    if (qEnvironmentVariableIntValue("VANTRELL_UPDATE_GOLDEN"))
        writeFile(golden, written);
    QCOMPARE(written, contents(golden));
    QCOMPARE(t.w.ui.boxes.size(), 0);
    QCOMPARE(t.opened, QStringList{t.page()});
}

void TestClientListPage::emptyMasterKeepsOlderPage() {
    Page t;
    t.w.put(QStringLiteral("Master.htm"), "an older page");
    t.print();
    QCOMPARE(t.w.ui.boxTexts(), QStringList{QStringLiteral("No records...")});
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    QCOMPARE(contents(t.page()), QByteArray("an older page"));
    QCOMPARE(t.opened, QStringList());
}

void TestClientListPage::noHandlerForPages() {
    Page t;
    t.smallMaster();
    t.handlerThere = false;
    t.print();
    QCOMPARE(t.opened.size(), 1);
    QCOMPARE(t.w.ui.boxes.size(), 1);
    QVERIFY2(t.w.ui.boxes[0].text.contains(QStringLiteral("no program is set up on this desktop to show HTML pages")),
             qPrintable(t.w.ui.boxes[0].text));
    QVERIFY(t.w.ui.boxes[0].text.contains(t.page()));
    QVERIFY(contents(t.page()).startsWith("<HTML>\r\n"));
}

void TestClientListPage::pageCannotBeWritten() {
    Page t;
    t.smallMaster();
    QVERIFY(QDir(t.w.folder.path()).mkdir(QStringLiteral("Master.htm")));
    t.print();
    QCOMPARE(t.w.ui.boxes.size(), 1);
    // A folder in the page's place: the path layer's error for a folder.
    QVERIFY2(t.w.ui.boxes[0].text.startsWith(QStringLiteral("75  ")), qPrintable(t.w.ui.boxes[0].text));
    QCOMPARE(t.opened, QStringList());
    // No half page is left beside it.
    QCOMPARE(QDir(t.w.folder.path()).entryList({QStringLiteral("*Master.htm*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

// The Print button writes the page under the main window's title strip and hands it to the
// desktop, which opens it as a local file.
void TestClientListPage::printButton() {
    Page t;
    t.smallMaster();
    FakeHost host(t.w.rs, t.w.ui);
    auto* strip = new QLineEdit(&host.main);
    strip->setObjectName(QStringLiteral("TxtConame"));
    strip->setText(QStringLiteral("    Firm <&> Name"));
    registerMasterCommands(host);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    host.command(QStringLiteral("MnuMaster"))();
    auto* browser = qobject_cast<FrmVideo*>(host.child(QStringLiteral("frmVIDEO")));
    QVERIFY(browser);
    browser->button(MasterBrowser::CmdPrint)->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(t.w.ui.boxes.size(), 0);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(t.page())});
    QVERIFY(contents(t.page()).contains("<strong>\r\n    Firm &lt;&amp;&gt; Name\r\n</font>\r\n"));
}

QTEST_MAIN(TestClientListPage)
#include "tst_client_list_page.moc"
