// The NSE contract, statement and sauda summary entries tried as a new user would, in the real
// main window: each File menu entry splits its report into the files the golden cases expect,
// and Split and Send > Contract (NSE) puts one mail per client address into the outbox.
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
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Ends in a slash so that a case directory can be appended directly, as fileMenuEntries does.
const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/split/");

// Gives an empty array instead of failing when the file cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers what comes up as a user would: the open dialog picks the print file, the prefix
// dialog keeps the default, the zip question gets No, every other box its default button.
class User : public QObject {
public:
    QString printFile;  // native path the open dialog picks
    // Texts of the message boxes answered, in the order they came up; run() clears it before each
    // entry is chosen.
    QStringList boxes;

    // Modal dialogs run their own event loop, so this 10 ms timer keeps firing while a dialog
    // blocks the triggered menu action.
    User() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &User::poll);
        timer_.start();
    }

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        // Each modal widget is answered once; hidden widgets are skipped until they show.
        if (!w || !w->isVisible() || handled_.contains(w))
            return;
        handled_ << w;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << box->text();
            QAbstractButton* b = box->button(QMessageBox::No);
            // No is clicked only when the box has that button and its text mentions ZIP; otherwise
            // the default button is used, and a box without one is closed with done(0).
            if (!b || !box->text().contains(QStringLiteral("ZIP")))
                b = box->defaultButton();
            if (b)
                b->click();
            else
                box->done(0);
        } else if (auto* dialog = qobject_cast<forms::OpenFileDialog*>(w)) {
            // Answered again at every poll while it stays open.
            handled_.removeLast();
            chooseInOpenDialog(dialog, printFile);
        } else if (w->objectName() == u"FrmFileName") {
            if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("CmdFileName")))
                ok->click();
        } else {
            // Unknown modal widgets are not recorded, so later polls look at them again.
            handled_.removeLast();
        }
    }

    QTimer timer_;
    // QPointer turns null when a dialog is deleted, so a later dialog at the same address is not
    // taken as already handled.
    QList<QPointer<QWidget>> handled_;
};

// Members are destroyed in reverse order, so the window goes before the RunState it was built on,
// and the temporary directory goes last. User exists before the window is shown, so it already
// polls when the first dialog appears.
struct Program {
    QTemporaryDir dir;
    QString folder;
    User user;
    std::unique_ptr<RunState> rs;
    std::unique_ptr<VODEzevivudu> window;

    Program() {
        folder = dir.path() + QStringLiteral("/home");
        installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
        {
            auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
            db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?"), {QStringLiteral("C:\\Mail\\mail.exe")});
            // The clients of the golden cases.
            const QVariantList rows[] = {
                {QStringLiteral("K17"), QStringLiteral("MR RAVI KUMAR"), QStringLiteral("ravi@example.com"), -1, QVariant()},
                {QStringLiteral("A05"), QStringLiteral("MRS ASHA DESAI"), QVariant(), 0, QStringLiteral(" G1 ")},
                {QStringLiteral("B22"), QStringLiteral("BHARAT TRADERS"),
                 QStringLiteral("accounts@bharat.example,owner@bharat.example"), -1, QStringLiteral("G1")},
            };
            // K17 and B22 carry the flag -1 and addresses; A05 has flag 0 and no address. With
            // that data, splitAndSendNseContract expects three mails: one for each comma-separated
            // address of B22 and one for K17.
            for (const QVariantList& r : rows)
                db->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE, MSACNAME, MSEMAIL, EMAILFILE, PRINTFILE) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            r);
            db->close();
        }
        QFile ini(iniFilePath(folder));
        if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ini.write("[Install]\nFirmName=ACME SHARE BROKERS LTD\n");
        ini.close();
        // QFile::copy does not create directories, so run() needs this folder before it copies the
        // print file.
        QDir().mkpath(folder + QStringLiteral("/drive_c/PRN"));

        rs = std::make_unique<RunState>();
        rs->ProgramFolder = folder;
        window = std::make_unique<VODEzevivudu>(*rs);
        registerFrameCommands(*window);
        registerMasterCommands(*window);
        registerSplitCommands(*window);
        registerMailCommands(*window);
        window->load();
        window->show();
    }

    // The folder where the split files are compared with the case's expected folder.
    QString reports() const { return folder + QStringLiteral("/drive_c/REPORTS"); }

    // Puts the case's print file where the user keeps them and chooses the entry.
    void run(const QString& entry, const QString& caseDir) {
        user.printFile = folder + QStringLiteral("/drive_c/PRN/INPUT.PRN");
        // QFile::copy refuses to overwrite an existing file, so an earlier copy is removed first.
        QFile::remove(user.printFile);
        QVERIFY(QFile::copy(caseDir + QStringLiteral("/input.prn"), user.printFile));
        user.boxes.clear();
        QAction* a = window->menuEntry(entry);
        // Only an entry that is present, enabled and visible can be chosen by a user. On failure,
        // the entry name is printed.
        QVERIFY2(a && a->isEnabled() && a->isVisible(), qPrintable(entry));
        // The checks follow trigger() directly, so the run and all its dialogs finish inside this
        // call.
        a->trigger();
    }
};

}  // namespace

class TstSplitProgram : public QObject {
    Q_OBJECT
private slots:
    // Each row name is the menu caption, and entry is the menu object name. caseDir is relative to
    // kFixtures; two rows use different cases under statements.
    void fileMenuEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caseDir");
        QTest::newRow("Contract (NSE)") << "MnuSplitfilesNSE" << "nse_contract/clients_by_email_flag_and_print_group";
        QTest::newRow("Confirmation (44)") << "MnuSplitFilesConfirmation" << "statements/clients_by_email_flag_and_print_group";
        QTest::newRow("Sauda Summary (45)") << "MnuSplitfilesSummary" << "sauda_summary/clients_by_email_flag_and_print_group";
        QTest::newRow("Delivery (48)") << "MnuSplitfilesDelivery" << "statements/report_number_in_small_letters";
        QTest::newRow("Outstanding (49)") << "MnuSplitfilesOutstandingNormal" << "statements/outstanding_statement";
    }
    void fileMenuEntries() {
        QFETCH(QString, entry);
        QFETCH(QString, caseDir);
        Program p;
        p.run(entry, kFixtures + caseDir);
        // Exactly one box means that no warning or question came up besides the success message.
        QCOMPARE(p.user.boxes, QStringList{QStringLiteral("Your C:\\PRN\\INPUT.PRN file is \r\nSuccessfully Splited")});
        QCOMPARE(p.rs->SplitDone, 1);
        const QDir expected(kFixtures + caseDir + QStringLiteral("/expected"));
        // File names are compared first, so a missing or extra file fails before any content is
        // compared.
        QCOMPARE(QDir(p.reports()).entryList(QDir::Files), expected.entryList(QDir::Files));
        for (const QString& name : expected.entryList(QDir::Files))
            QVERIFY2(readAll(p.reports() + u'/' + name) == readAll(expected.filePath(name)), qPrintable(name));
    }

    void splitAndSendNseContract() {
        Program p;
        p.run(QStringLiteral("MnuSendfileSplitSendNSE"), kFixtures + QStringLiteral("nse_contract/clients_by_email_flag_and_print_group"));
        // The boxes are: the split message, the ZIP question (User answers No), and the closing
        // message. The closing message counts 2 because it counts clients with files, while B22's
        // two addresses make three mails.
        QCOMPARE(p.user.boxes.size(), 3);
        QCOMPARE(p.user.boxes[0], QStringLiteral("Your C:\\PRN\\INPUT.PRN file is \r\nSuccessfully Splited"));
        QVERIFY(p.user.boxes[1].startsWith(QStringLiteral("Do you Want to ZIP the PRN file")));
        QVERIFY(p.user.boxes[2].contains(QStringLiteral("Your 2 Mails with attachments")));

        // B22's two mails, one per address, come before K17's.
        const QList<OutboxMail> mails = readOutbox(p.folder + QStringLiteral("/Outbox"));
        QCOMPARE(mails.size(), 3);
        const QString files[] = {QStringLiteral("NC_B22.PRN"), QStringLiteral("NC_B22.PRN"), QStringLiteral("NC_K17.PRN")};
        const QString to[] = {QStringLiteral("accounts@bharat.example"), QStringLiteral("owner@bharat.example"),
                              QStringLiteral("ravi@example.com")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(mails[i].to, to[i]);
            QCOMPARE(mails[i].attachments.size(), 1);
            QCOMPARE(mails[i].attachments[0].name, files[i]);
            // Without zipping, each attachment equals the client's split file in the reports
            // folder byte for byte.
            QCOMPARE(mails[i].attachments[0].data, readAll(p.reports() + u'/' + files[i]));
        }
    }
};

QTEST_MAIN(TstSplitProgram)
#include "tst_split_program.moc"
