// The Zentrix entries as a new user meets them: the real main window, the submenu "Zentrix
// RevarOru ", the open dialog, the prefix dialog and the closing box, on the print file of
// each splitter's main golden case; the files each entry leaves are the golden case's.
#include "split_special/special_splitters.h"
#include "support/test_util.h"
#include "support/window_world.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Builds a case folder path from the fixture root macro, for example
// "zentrix_ledger/page_break_to_a_new_account".
QString caseDir(const QString& rel) { return QStringLiteral(VANTRELL_FIXTURES "/split_special/") + rel; }

}  // namespace

class TstZentrixProgram : public QObject {
    Q_OBJECT
private slots:
    void fileMenu_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caseName");
        QTest::addColumn<QString>("prefix");
        // Each row gives the action's object name, the golden case whose input.prn is split, and
        // the prefix the run must leave in FilePrefix.
        QTest::newRow("Party Ledger (Zentrix)") << "MnuSplitfilesPLZ" << "zentrix_ledger/page_break_to_a_new_account" << "PL";
        QTest::newRow("Client Summary (Zentrix)") << "MnuSplitfilesCLSum" << "zentrix_summary/clients_in_turn_the_last_at_the_end" << "SM";
        QTest::newRow("Client Detail (Zentrix)") << "MnuSplitfilesCLDet" << "zentrix_detail/report_no_and_prefix_cl" << "CL";
        QTest::newRow("Normal Bill (Zentrix)") << "MnuSplitfilesCLBill" << "zentrix_bill/each_client_with_his_own_page_header" << "BL";
    }
    void fileMenu() {
        QFETCH(QString, entry);
        QFETCH(QString, caseName);
        QFETCH(QString, prefix);
        Installed home;
        // The print file goes to PRN/ZENTRIX.PRN under the installation's drive C, which is the
        // path the closing box names as C:\PRN\ZENTRIX.PRN.
        QVERIFY(QDir().mkpath(home.driveC(QStringLiteral("PRN"))));
        const QString printFile = home.driveC(QStringLiteral("PRN/ZENTRIX.PRN"));
        QVERIFY(QFile::copy(caseDir(caseName) + QStringLiteral("/input.prn"), printFile));
        ShownWindow shown(home.folder);
        registerSpecialSplitCommands(shown.w);
        // Start-up boxes are dropped so that the single box counted below can only come from the
        // triggered entry.
        shown.watcher.boxes.clear();  // the start-up's
        // The open dialog that the entry shows is answered with the copied print file.
        shown.watcher.chooseFile(printFile);

        QAction* submenu = shown.w.menuEntry(QStringLiteral("MnuSplitfilesZentrix"));
        QVERIFY(submenu && submenu->isVisible() && submenu->isEnabled());
        // The trailing space is part of the submenu text and is compared exactly.
        QCOMPARE(submenu->text(), QStringLiteral("Zentrix RevarOru "));
        QAction* action = shown.w.menuEntry(entry);
        QVERIFY(action && action->isVisible() && action->isEnabled());
        action->trigger();

        // The prefix dialog is shown once, and exactly one box reports success.
        QCOMPARE(shown.watcher.prefixDialogs, 1);
        QCOMPARE(shown.watcher.boxes.size(), 1);
        QCOMPARE(shown.watcher.boxes[0].text, QStringLiteral("Your C:\\PRN\\ZENTRIX.PRN file is \r\nSuccessfully Splited"));
        QCOMPARE(shown.watcher.boxes[0].title, QStringLiteral("Vantrell Status"));
        QCOMPARE(shown.rs.SplitDone, 1);
        QCOMPARE(shown.rs.FilePrefix, prefix);
        // Every file in REPORTS must match the golden case's expected folder byte for byte. Key
        // lists are compared first, so an extra or missing file fails by name.
        const QMap<QString, QByteArray> want = folderFiles(caseDir(caseName) + QStringLiteral("/expected"));
        const QMap<QString, QByteArray> got = folderFiles(home.driveC(QStringLiteral("REPORTS")));
        QCOMPARE(got.keys(), want.keys());
        for (auto [name, bytes] : want.asKeyValueRange())
            QVERIFY2(got.value(name) == bytes, qPrintable(name));
    }
};

QTEST_MAIN(TstZentrixProgram)
#include "tst_zentrix_program.moc"
