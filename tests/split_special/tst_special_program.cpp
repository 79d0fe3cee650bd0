// The intimation and depository statement entries tried as a new user would, in the real main
// window: each one through its menu entry, the open dialog and the prefix dialog, and "Split and
// Send Files" > the KPX intimation and the KPX confirmation into the outbox, where a client
// without the e-mail flag gets nothing.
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
#include "split_special/special_splitters.h"
#include "support/mail_readers.h"
#include "support/test_util.h"
#include "support/window_world.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/split_special/");

// Answers what comes up modally: boxes by their default button (No to the zip question), the
// open dialog with the file named in `pick` from C:\PRN, the prefix dialog by OK.
class User : public QObject {
public:
    QStringList boxes;
    QString pick;
    QString prnFolder;

    User() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &User::poll);
        timer_.start();
    }

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || handled_.contains(w))
            return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            handled_ << w;
            boxes << box->text();
            QAbstractButton* b = box->text().contains(QStringLiteral("ZIP")) ? box->button(QMessageBox::No)
                                                                            : box->defaultButton();
            if (b)
                b->click();
            else
                box->done(0);
        } else if (auto* dialog = qobject_cast<forms::OpenFileDialog*>(w)) {
            // Answered again at every poll while it stays open.
            chooseInOpenDialog(dialog, QDir(prnFolder).absoluteFilePath(pick));
        } else if (auto* prefix = qobject_cast<FrmFileName*>(w)) {
            handled_ << w;
            prefix->findChild<QPushButton*>(QStringLiteral("CmdFileName"))->click();
        }
    }

    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
};

// A program folder installed in dir, with three clients (the third without the e-mail flag).
QString installWithClients(const QTemporaryDir& dir) {
    const QString folder = dir.path() + QStringLiteral("/home");
    installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
    const char* rows[][4] = {{"A00001", "MR RAVI KUMAR", "ravi@example.com", "-1"},
                             {"B00002", "BHARAT TRADERS", "accounts@bharat.example", "-1"},
                             {"C00003", "MRS ASHA DESAI", "asha@example.com", "0"}};
    for (const auto& r : rows)
        db->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE, MSACNAME, MSEMAIL, EMAILFILE) VALUES (?, ?, ?, ?)"),
                    {QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]), QString::fromLatin1(r[3]).toInt()});
    return folder;
}

// The program's commands in the window, loaded and shown.
void openWindow(VODEzevivudu& window) {
    registerFrameCommands(window);
    registerMasterCommands(window);
    registerSplitCommands(window);
    registerMailCommands(window);
    registerSpecialSplitCommands(window);
    window.load();
    window.show();
}

// A "Split and Send Files" entry on the print file of C:\PRN: the split's message, then the
// zip question (No) and the count of two mails.
void splitAndSend(VODEzevivudu& window, User& user, const char* entry, const QString& file) {
    user.boxes.clear();
    user.pick = file;
    QAction* send = window.menuEntry(QLatin1String(entry));
    QVERIFY(send->isVisible() && send->isEnabled());
    send->trigger();
    QCOMPARE(user.boxes.value(0), QStringLiteral("Your C:\\PRN\\%1 file is \r\nSuccessfully Splited").arg(file));
    QVERIFY2(user.boxes.size() == 3, qPrintable(user.boxes.join(u'\n')));
    QVERIFY(user.boxes[2].contains(QStringLiteral("Your 2 Mails")));
}

// The outbox holds one mail for each of the two flagged clients, with his own file of the
// prefix attached and nothing of the client without the flag.
void expectMails(const QString& folder, const QString& prefix, const QByteArray& notFlagged) {
    const QString reports = folder + QStringLiteral("/drive_c/REPORTS/");
    QStringList to;
    for (const OutboxMail& m : readOutbox(folder + QStringLiteral("/Outbox"))) {
        to << m.to;
        QCOMPARE(m.attachments.size(), 1);
        const QString code = m.to.startsWith(QStringLiteral("ravi")) ? QStringLiteral("A00001") : QStringLiteral("B00002");
        QCOMPARE(m.attachments[0].name, QStringLiteral("%1_%2.PRN").arg(prefix, code));
        QCOMPARE(m.attachments[0].data, contents(reports + m.attachments[0].name));
        QVERIFY(!m.attachments[0].data.contains(notFlagged));
    }
    to.sort();
    QCOMPARE(to, (QStringList{"accounts@bharat.example", "ravi@example.com"}));
}

}  // namespace

class TstSpecialProgram : public QObject {
    Q_OBJECT
private slots:
    void newUser();
    void depositoryStatements();
};

void TstSpecialProgram::newUser() {
    QTemporaryDir dir;
    const QString folder = installWithClients(dir);
    const QString prn = folder + QStringLiteral("/drive_c/PRN");
    QVERIFY(QDir().mkpath(prn));
    // The first letter is of the client without the e-mail flag.
    writeFile(prn + QStringLiteral("/KPX.PRN"),
              contents(kFixtures + QStringLiteral("kpx_intimation_old/first_client_without_email_flag/input.prn")));
    writeFile(prn + QStringLiteral("/QUILLON.TXT"),
              contents(kFixtures + QStringLiteral("quillon_intimation/two_clients_one_letter_each/input.prn")));
    const QString reports = folder + QStringLiteral("/drive_c/REPORTS/");

    User user;
    user.prnFolder = prn;
    {
        RunState rs;
        rs.ProgramFolder = folder;
        VODEzevivudu window(rs);
        openWindow(window);
        user.boxes.clear();  // the start-up's setting warnings

        QAction* quillonSend = window.menuEntry(QStringLiteral("MnuSendfileSplitSendDmat"));
        QVERIFY(quillonSend->isVisible());
        QVERIFY(!quillonSend->isEnabled());

        user.pick = QStringLiteral("QUILLON.TXT");
        QAction* quillon = window.menuEntry(QStringLiteral("MnuSplitfilesDmat"));
        QVERIFY(quillon->isEnabled());
        quillon->trigger();
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Your C:\\PRN\\QUILLON.TXT file is \r\nSuccessfully Splited")});
        QVERIFY(contents(reports + QStringLiteral("DM_A00001.PRN")).contains("MR RAVI KUMAR"));
        QVERIFY(contents(reports + QStringLiteral("DM_B00002.PRN")).contains("BHARAT TRADERS"));
        QCOMPARE(rs.SplitDone, 1);

        user.boxes.clear();
        user.pick = QStringLiteral("KPX.PRN");
        QAction* kpx = window.menuEntry(QStringLiteral("MnuSplitfilesDmatKpxNew"));
        QVERIFY(kpx->isEnabled());
        kpx->trigger();
        QCOMPARE(user.boxes, QStringList{QStringLiteral("Your C:\\PRN\\KPX.PRN file is \r\nSuccessfully Splited")});
        // The Quillon run's files of the same prefix went with the prefix dialog's OK.
        QCOMPARE(contents(reports + QStringLiteral("DM_C00003.PRN")), QByteArray("<missing>"));
        QVERIFY(contents(reports + QStringLiteral("DM_LOCAL.PRN")).contains("MRS ASHA DESAI"));
        QVERIFY(contents(reports + QStringLiteral("DM_A00001.PRN")).contains("MR RAVI KUMAR"));
        QVERIFY(!contents(reports + QStringLiteral("DM_A00001.PRN")).contains("Dear Sir/Madam"));

        splitAndSend(window, user, "MnuSendfileSplitSendDmatKpx", QStringLiteral("KPX.PRN"));
        if (QTest::currentTestFailed())
            return;
        window.close();
    }
    expectMails(folder, QStringLiteral("DM"), "ASHA");
}

// The depository statements: each visible entry through the real menu, then "Split and Send
// Files" > the KPX confirmation into the outbox, the client without the e-mail flag getting nothing.
void TstSpecialProgram::depositoryStatements() {
    QTemporaryDir dir;
    const QString folder = installWithClients(dir);
    const QString prn = folder + QStringLiteral("/drive_c/PRN");
    QVERIFY(QDir().mkpath(prn));
    const struct {
        const char* entry;
        const char* file;
        const char* fixture;
        const char* own;  // a file of client A00001 that the run writes
    } runs[] = {
        {"MnuSplitfilesDmat49C", "HOLD.prn", "holding_49c/clients_by_email_flag_missing_code_and_print_group", "HD_A00001.PRN"},
        {"MnuSplitfilesWJ", "11DP05F.prn", "new_cdsl/unlabelled_page_stays_with_the_client_before", "HD_A00001.PRN"},
        {"MnuSplitfilesWJDP09", "OLD11DP.PRN", "old_cdsl/clients_by_email_flag_missing_code_and_print_group", "HD_A00001.PRN"},
        {"MnuSplitfilesDmatCnf", "CONF.prn", "confirmation_38c/clients_by_email_flag_missing_code_and_print_group", "DC_A00001.PRN"},
    };
    for (const auto& r : runs)
        writeFile(prn + u'/' + QLatin1String(r.file), contents(kFixtures + QLatin1String(r.fixture) + QStringLiteral("/input.prn")));
    const QString reports = folder + QStringLiteral("/drive_c/REPORTS/");

    User user;
    user.prnFolder = prn;
    {
        RunState rs;
        rs.ProgramFolder = folder;
        VODEzevivudu window(rs);
        openWindow(window);
        for (const auto& r : runs) {
            user.boxes.clear();
            user.pick = QLatin1String(r.file);
            QAction* entry = window.menuEntry(QLatin1String(r.entry));
            QVERIFY(entry->isVisible() && entry->isEnabled());
            entry->trigger();
            QCOMPARE(user.boxes, QStringList{QStringLiteral("Your C:\\PRN\\%1 file is \r\nSuccessfully Splited").arg(QLatin1String(r.file))});
            QCOMPARE(rs.SplitDone, 1);
            QVERIFY2(contents(reports + QLatin1String(r.own)).contains("A00001"), r.entry);
        }

        splitAndSend(window, user, "MnuSendfileSplitSendDmatCnf", QStringLiteral("CONF.prn"));
        if (QTest::currentTestFailed())
            return;
        window.close();
    }
    expectMails(folder, QStringLiteral("DC"), "C00003");
}

QTEST_MAIN(TstSpecialProgram)
#include "tst_special_program.moc"
