#include "frame/run_state.h"
#include "split/outstanding_badla.h"
#include "split/split_commands.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QTest>

class TstOutstandingBadla : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split"), QStringLiteral("outstanding_badla")); }
    void golden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, MnuSplitfilesOutstandingBadla);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Bytes of no report: one message, nothing outside the output folder, success only
    // with SplitDone 1.
    void binaryJunk_data() { golden::addJunkRows(); }
    void binaryJunk() {
        QFETCH(quint32, seed);
        const QString problems =
            golden::junkRunProblems(MnuSplitfilesOutstandingBadla, seed, {QStringLiteral("K17")});
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void menuEntryRunsTheSplitter() {
        SplitWorld world;
        FakeHost host(world.rs, world.ui);
        registerSplitCommands(host);
        const auto command = host.command(QStringLiteral("MnuSplitfilesOutstandingBadla"));
        QVERIFY(command);
        world.rs.SplitDone = 1;
        world.rs.FilePrefix = QStringLiteral("BC");
        command();  // the open dialog is cancelled
        QCOMPARE(world.rs.SplitDone, 0);
        QCOMPARE(world.rs.FilePrefix, QStringLiteral("OS"));
        QCOMPARE(world.ui.openDialogs.size(), 1);
        QCOMPARE(world.ui.openDialogs[0].Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        QVERIFY(world.ui.boxes.isEmpty());
    }
};

QTEST_MAIN(TstOutstandingBadla)
#include "tst_outstanding_badla.moc"
