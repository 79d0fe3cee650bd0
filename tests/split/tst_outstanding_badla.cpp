#include "frame/run_state.h"
#include "split/outstanding_badla.h"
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
        const QString problems = golden::cancelledEntryProblems(QStringLiteral("MnuSplitfilesOutstandingBadla"), QStringLiteral("OS"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstOutstandingBadla)
#include "tst_outstanding_badla.moc"
