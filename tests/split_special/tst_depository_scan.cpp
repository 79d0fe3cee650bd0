// The character-scan depository splitters (KPX holding and confirmation, the newer CDSL
// statement) by their golden cases, and the user's input off for each run.
#include "frame/run_state.h"
#include "split_special/depository_scan.h"
#include "support/golden.h"

#include <QFile>
#include <QTest>

namespace {

struct Report {
    const char* folder;
    golden::Command command;
};

const Report kReports[] = {
    {"holding_49c", MnuSplitfilesDmat49C},
    {"confirmation_38c", MnuSplitfilesDmatCnf},
    {"new_cdsl", MnuSplitfilesWJ},
};

}  // namespace

class TstDepositoryScan : public QObject {
    Q_OBJECT
private slots:
    void golden_data() {
        QStringList folders;
        for (const Report& r : kReports)
            folders << QLatin1String(r.folder);
        golden::addCaseRows(QStringLiteral("split_special"), folders);
    }
    void golden() {
        QFETCH(QString, caseDir);
        QFETCH(int, report);
        const QString problems = golden::runCase(caseDir, kReports[report].command);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // SPLIT11dp takes the prefix it is given as the run's default.
    void cdslPrefixFromItsCaller() {
        SplitWorld w;
        w.rs.SplitDone = 1;
        SPLIT11dp(w.rs, w.ui, QStringLiteral("CD"));  // the open dialog is cancelled
        QCOMPARE(w.rs.FilePrefix, QStringLiteral("CD"));
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.ui.openDialogs.last().Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        QVERIFY(w.ui.boxes.isEmpty());
    }

    // Input is off for each run, whatever its end; the message loop runs once per page.
    void inputOffForTheRun_data() {
        QTest::addColumn<QString>("caseDir");
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("pages");
        const QString base = QStringLiteral(VANTRELL_FIXTURES "/split_special/");
        QTest::newRow("holding") << base + "holding_49c/clients_by_email_flag_missing_code_and_print_group" << 0 << 5;
        QTest::newRow("holding wrong format") << base + "holding_49c/second_head_in_a_page_is_a_wrong_format" << 0 << 2;
        QTest::newRow("confirmation 62") << base + "confirmation_38c/input_ends_inside_a_later_code" << 1 << 1;
        QTest::newRow("cdsl") << base + "new_cdsl/unlabelled_page_stays_with_the_client_before" << 2 << 2;
    }
    void inputOffForTheRun() {
        QFETCH(QString, caseDir);
        QFETCH(int, report);
        QFETCH(int, pages);
        SplitWorld w;
        w.addClient(QStringLiteral("A00001"), true);
        QFile in(caseDir + QStringLiteral("/input.prn"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"), in.readAll());
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
        kReports[report].command(w.rs, w.ui);
        QCOMPARE(w.ui.inputStates, (QList<bool>{false, true}));
        QCOMPARE(w.ui.boxesWhileInputOff, 0);
        QCOMPARE(w.ui.doEventsCount, pages);
        QCOMPARE(w.ui.boxes.size(), 1);
    }
};

QTEST_MAIN(TstDepositoryScan)
#include "tst_depository_scan.moc"
