#include "frame/run_state.h"
#include "split/sauda_summary.h"
#include "support/golden.h"

#include <QTest>

class TstSaudaSummary : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split"), QStringLiteral("sauda_summary")); }
    void golden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, MnuSplitfilesSummary);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstSaudaSummary)
#include "tst_sauda_summary.moc"
