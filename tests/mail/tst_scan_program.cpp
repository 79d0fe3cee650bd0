// The character-scan entries tried as a new user would, in the real main window: each entry of
// "Split Files in PRN format" through its menu, the open dialog, the prefix dialog and the
// closing box, on a generated print file; then "Split and Send Files" > Normal Bill, which puts
// the bill of every client with the e-mail flag in the outbox.
#include "frame/file_name_form.h"
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "mail/mail_commands.h"
#include "master/master_commands.h"
#include "platform/dao.h"
#include "platform/forms.h"
#include "split/split_commands.h"
#include "support/mail_readers.h"
#include "support/window_world.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the open dialog with the print file, the prefix dialog with its default, the zip
// question with No and every other box with its default button.
class Answerer : public QObject {
public:
    QString printFile;  // native path
    QStringList boxes;
    bool sawMenusOff = false;

    explicit Answerer(QMainWindow& w) : w_(w) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &Answerer::poll);
        timer_.start();
        // At every turn of the loop: a run turns it only a few times a second.
        connect(&everyTurn_, &QTimer::timeout, this, [this] {
            if (!QApplication::activeModalWidget())
                sawMenusOff = sawMenusOff || !w_.menuBar()->isEnabled();
        });
        everyTurn_.start(0);
    }

private:
    void poll() {
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(m)) {
            boxes << box->text();
            QAbstractButton* b = box->text().startsWith(QStringLiteral("Do you Want to ZIP"))
                                     ? box->button(QMessageBox::No)
                                     : box->defaultButton();
            if (b)
                b->click();
            else
                box->done(0);
        } else if (auto* d = qobject_cast<forms::OpenFileDialog*>(m)) {
            if (d->isVisible() && !handled_.contains(d)) {
                handled_ << d;
                chooseInOpenDialog(d, printFile, Qt::QueuedConnection);
            }
        } else if (auto* p = qobject_cast<FrmFileName*>(m)) {
            if (auto* ok = p->findChild<QPushButton*>(QStringLiteral("CmdFileName")))
                ok->click();
        }
    }

    QMainWindow& w_;
    QTimer timer_;
    QTimer everyTurn_;
    QList<QPointer<QWidget>> handled_;
};

QByteArray code(int n) { return "C" + QByteArray::number(n).rightJustified(3, '0'); }

// A report of 40 clients, two pages each: the page head with the client's code, then rows.
QByteArray report(const QByteArray& head, bool preprinted) {
    QByteArray out;
    for (int n = 1; n <= 40; ++n)
        for (int p = 1; p <= 2; ++p) {
            out += preprinted ? "       02/01/2004  " + code(n) + " 000101\r\n"
                              : "  ACME SHARE BROKERS LTD\r\n" + head + " " + code(n).leftJustified(6) + " PAGE\r\n";
            for (int r = 0; r < 30; ++r)
                out += "02/01/2004  RELIANCE INDUSTRIES LTD    100     2500.00 Dr\r\n";
            out += "Page " + QByteArray::number(p) + "\f";
        }
    return out;
}

}  // namespace

class TestScanProgram : public QObject {
    Q_OBJECT
private slots:
    void newUser();
};

void TestScanProgram::newUser() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home");
    installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    {
        auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
        db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?"), {QStringLiteral("C:\\Mail\\mail.exe")});
        // Odd clients have the e-mail flag; client 7 is not in the master.
        for (int n = 1; n <= 40; ++n)
            if (n != 7)
                db->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE, MSACNAME, MSEMAIL, EMAILFILE) VALUES (?, ?, ?, ?)"),
                            {QString::fromLatin1(code(n)), QStringLiteral("CLIENT %1").arg(n),
                             QStringLiteral("c%1@example.com").arg(n), n % 2 == 1 ? -1 : 0});
    }
    QFile ini(iniFilePath(folder));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Install]\nFirmName=ACME Stock Brokers\n");
    ini.close();
    const QString prn = folder + QStringLiteral("/drive_c/PRN");
    QVERIFY(QDir().mkpath(prn));
    const QString reports = folder + QStringLiteral("/drive_c/REPORTS/");

    RunState rs;
    rs.ProgramFolder = folder;
    VODEzevivudu window(rs);
    registerFrameCommands(window);
    registerMasterCommands(window);
    registerSplitCommands(window);
    registerMailCommands(window);
    window.load();
    window.show();
    Answerer answer(window);

    struct Entry {
        const char* name;
        const char* prefix;
        QByteArray head;
    };
    const Entry entries[] = {
        {"MnuSplitfilesBill", "BL", "Bill No. : 000123    Name :"},
        {"MnuSplitfilesCumD32", "CM", "CLIENT :"},
        {"MnuSplitfilesFamilyTrial", "TB", "Family Name :"},
        {"MnuSplitfilesPartyCnf", "PC", "Date : 31/03/2004  Code"},
        {"MnuSplitfilesBSEP", "BC", {}},
        {"MnuSplitfilesNSEP", "NC", {}},
    };
    for (const Entry& e : entries) {
        const QString name = QString::fromLatin1(e.name);
        QByteArray bytes = report(e.head, e.head.isEmpty());
        if (name == u"MnuSplitfilesPartyCnf")  // 23 characters after "Date :": the code is their last 6
            bytes = report("Date : 31/03/2004  Code", false).replace("Code ", "Code");
        answer.printFile = prn + u'/' + name + QStringLiteral(".PRN");
        QFile f(answer.printFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        answer.boxes.clear();
        QAction* a = window.menuEntry(name);
        QVERIFY2(a && a->isEnabled(), e.name);
        a->trigger();
        QTRY_VERIFY2(!answer.boxes.isEmpty(), e.name);
        QCOMPARE(answer.boxes.last(), QStringLiteral("Your C:\\PRN\\") + name + QStringLiteral(".PRN file is \r\nSuccessfully Splited"));
        QCOMPARE(rs.SplitDone, 1);
        QVERIFY(window.menuBar()->isEnabled());
        const QString prefix = QString::fromLatin1(e.prefix);
        // Each flagged client's file holds his own two pages; client 7 is in the log.
        for (int n : {1, 3, 39}) {
            QFile own(reports + prefix + u'_' + QString::fromLatin1(code(n)) + QStringLiteral(".PRN"));
            QVERIFY2(own.open(QIODevice::ReadOnly), qPrintable(own.fileName()));
            const QByteArray got = own.readAll();
            QCOMPARE(got.count(code(n)), 2);
            QCOMPARE(got.count("\f"), 2);
        }
        QVERIFY(!QFile::exists(reports + prefix + QStringLiteral("_C002.PRN")));
        QFile log(reports + prefix + QStringLiteral("Log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().startsWith("C007  Code Not Enter in Master.."));
    }
    QVERIFY(answer.sawMenusOff);

    // Split and Send Files > Normal Bill: the bill of every client with the e-mail flag, no zip.
    answer.printFile = prn + QStringLiteral("/MnuSplitfilesBill.PRN");
    answer.boxes.clear();
    QAction* send = window.menuEntry(QStringLiteral("MnuSendfileSplitSendBill"));
    QVERIFY(send && send->isEnabled());
    send->trigger();
    QTRY_VERIFY(answer.boxes.size() >= 3);
    QVERIFY(answer.boxes[1].startsWith(QStringLiteral("Do you Want to ZIP")));
    QVERIFY(answer.boxes[2].contains(QStringLiteral("Your 19 Mails with attachments has been Appended")));
    const QList<OutboxMail> mails = readOutbox(folder + QStringLiteral("/Outbox"));
    QCOMPARE(mails.size(), 19);  // the odd clients but 7, who is not in the master
    for (const OutboxMail& m : mails) {
        QCOMPARE(m.attachments.size(), 1);
        const QString c = m.attachments[0].name.mid(3, 4);  // BL_C001.PRN
        QCOMPARE(m.to, QStringLiteral("c%1@example.com").arg(c.mid(1).toInt()));
        QFile own(reports + m.attachments[0].name);
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(m.attachments[0].data, own.readAll());
        QCOMPARE(m.attachments[0].data.count(c.toLatin1()), 2);
    }
}

QTEST_MAIN(TestScanProgram)
#include "tst_scan_program.moc"
