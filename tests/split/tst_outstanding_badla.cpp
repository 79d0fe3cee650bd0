/*
 * Runs the outstanding badla splitter under the shared splitter suite and checks that the golden
 * helper finds no problems with its menu entry under prefix "OS".
 */
#include "frame/run_state.h"
#include "split/outstanding_badla.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QTest>

class TstOutstandingBadla : public SplitterSuite {
    Q_OBJECT
public:
    TstOutstandingBadla() : SplitterSuite(QStringLiteral("outstanding_badla"), MnuSplitfilesOutstandingBadla) {}

private slots:
    void menuEntryRunsTheSplitter() {
        const QString problems = golden::cancelledEntryProblems(QStringLiteral("MnuSplitfilesOutstandingBadla"), QStringLiteral("OS"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstOutstandingBadla)
#include "tst_outstanding_badla.moc"
