// The report entries of "Split Files in PRN format" and "Split and Send Files" as a new user
// meets them: the real main window, its menu, the open dialog, the prefix dialog and the boxes,
// on the print file of a golden case of each splitter (its main case unless the row names one). The files each entry leaves are the
// golden case's, byte for byte; a split-and-send entry puts one mail per client address with
// the client's own file into the outbox.
#include "mail/mail_commands.h"
#include "platform/dao.h"
#include "split/split_commands.h"
#include "support/golden.h"
#include "support/mail_readers.h"
#include "support/test_util.h"
#include "support/window_world.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The golden case of a splitter of tests/fixtures/split: its main case, or the one named
// after a "/".
QString caseDir(const QString& splitter) {
    const QString path = splitter.contains(u'/') ? splitter
                                                  : splitter + QStringLiteral("/clients_by_email_flag_and_print_group");
    return QStringLiteral(VANTRELL_FIXTURES "/split/") + path;
}

// An installed program folder with the case's client master and its print file in C:\PRN,
// and the main window with the commands of the splitting and mail libraries.
struct Office {
    Installed home;
    std::unique_ptr<ShownWindow> shown;

    explicit Office(const QString& splitter) {
        {
            auto db = dao::Database::open(home.folder + QStringLiteral("/DRAVO.MDB"), false);
            auto master = db->openTable(QStringLiteral("MASTER"));
            loadMasterRows(*master, caseDir(splitter) + QStringLiteral("/master.csv"));
            master.reset();
            db->close();
        }
        QDir().mkpath(home.driveC(QStringLiteral("PRN")));
        QFile::copy(caseDir(splitter) + QStringLiteral("/input.prn"), printFile());
        shown = std::make_unique<ShownWindow>(home.folder);
        registerSplitCommands(shown->w);
        registerMailCommands(shown->w);
        shown->watcher.boxes.clear();  // the start-up's
        shown->watcher.chooseFile(printFile());
    }

    QString printFile() const { return home.driveC(QStringLiteral("PRN/INPUT.PRN")); }
    QString reports() const { return home.driveC(QStringLiteral("REPORTS")); }

    // Chooses the menu entry as a user would.
    void choose(const QString& entry) {
        QAction* action = shown->w.menuEntry(entry);
        QVERIFY2(action && action->isVisible() && action->isEnabled(), qPrintable(entry));
        action->trigger();
    }

    QStringList boxTexts() const {
        QStringList out;
        for (const ModalWatcher::Box& b : shown->watcher.boxes)
            out << b.text;
        return out;
    }
};

const QString kSplit = QStringLiteral("Your C:\\PRN\\INPUT.PRN file is \r\nSuccessfully Splited");

}  // namespace

class TstReportEntries : public QObject {
    Q_OBJECT
private slots:
    void fileMenu_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("splitter");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("Bill Register") << "MnuSplitfilesBillreg" << "bill_register" << "BR";
        QTest::newRow("Cummulative without New Page") << "MnuSplitfilesCumD32N" << "cumulative_report" << "CM";
        QTest::newRow("Estimated Bill") << "MnuSplitfilesEstiBill" << "estimated_bill" << "EB";
        QTest::newRow("Party Ledger") << "MnuSplitfilesParty" << "party_ledger" << "PL";
        QTest::newRow("Contract (NSE)") << "MnuSplitfilesNSE" << "nse_contract" << "NC";
        QTest::newRow("Confirmation Files (44)") << "MnuSplitFilesConfirmation" << "statements" << "CN";
        QTest::newRow("Sauda Summary (45)") << "MnuSplitfilesSummary" << "sauda_summary" << "SM";
        QTest::newRow("Delivery Statement (48)")
            << "MnuSplitfilesDelivery" << "statements/report_number_in_small_letters" << "DL";
        QTest::newRow("Outstanding Statement (49 Fax Option)")
            << "MnuSplitfilesOutstandingNormal" << "statements/outstanding_statement" << "OS";
    }
    void fileMenu() {
        QFETCH(QString, entry);
        QFETCH(QString, splitter);
        QFETCH(QString, prefix);
        Office office(splitter);
        office.choose(entry);

        QCOMPARE(office.shown->watcher.prefixDialogs, 1);
        QCOMPARE(office.boxTexts(), QStringList{kSplit});
        QCOMPARE(office.shown->rs.SplitDone, 1);
        QCOMPARE(office.shown->rs.FilePrefix, prefix);
        const QMap<QString, QByteArray> want = folderFiles(caseDir(splitter) + QStringLiteral("/expected"));
        const QMap<QString, QByteArray> got = folderFiles(office.reports());
        QCOMPARE(got.keys(), want.keys());
        for (auto [name, bytes] : want.asKeyValueRange())
            QVERIFY2(got.value(name) == bytes, qPrintable(name));
    }

    void splitAndSend_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("splitter");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("Bill Register") << "MnuSendfileSplitSendBillreg" << "bill_register" << "BR";
        QTest::newRow("Party Ledger") << "MnuSendfileSplitSendParty" << "party_ledger" << "PL";
        QTest::newRow("Estimated Bill") << "MnuSendfileSplitSendEstBill" << "estimated_bill" << "EB";
        QTest::newRow("Contract (NSE)") << "MnuSendfileSplitSendNSE" << "nse_contract" << "NC";
    }
    void splitAndSend() {
        QFETCH(QString, entry);
        QFETCH(QString, splitter);
        QFETCH(QString, prefix);
        Office office(splitter);
        const QString question = QStringLiteral("Do you Want to ZIP the PRN file\r\n          and then Send ");
        office.shown->watcher.onBox = [&](const ModalWatcher::Box& b) {
            return b.text == question ? QMessageBox::No : QMessageBox::Ok;
        };
        office.choose(entry);

        const QStringList boxes = office.boxTexts();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0], kSplit);
        QCOMPARE(boxes[1], question);
        QVERIFY2(boxes[2].startsWith(QStringLiteral(" Your 2 Mails with attachments")), qPrintable(boxes[2]));

        // K17 and B22 have the e-mail flag; the local file and the group's file go to nobody.
        const QList<OutboxMail> mails = readOutbox(office.home.folder + QStringLiteral("/Outbox"));
        QCOMPARE(mails.size(), 2);
        const QMap<QString, QByteArray> want = folderFiles(caseDir(splitter) + QStringLiteral("/expected"));
        const QString expected[][2] = {{QStringLiteral("accounts@bharat.example"), QStringLiteral("B22")},
                                       {QStringLiteral("ravi@example.com"), QStringLiteral("K17")}};
        for (int i = 0; i < 2; ++i) {
            const QString file = prefix + u'_' + expected[i][1] + QStringLiteral(".PRN");
            QCOMPARE(mails[i].to, expected[i][0]);
            QCOMPARE(mails[i].attachments.size(), 1);
            QCOMPARE(mails[i].attachments[0].name, file);
            QVERIFY(!want.value(file).isEmpty());
            QCOMPARE(mails[i].attachments[0].data, want.value(file));
        }
    }
};

QTEST_MAIN(TstReportEntries)
#include "tst_report_entries.moc"
