// The older CDSL statement splitter by its golden cases.
#include "frame/run_state.h"
#include "split_special/old_cdsl.h"
#include "support/golden.h"

#include <QTest>

class TstOldCdsl : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("old_cdsl")); }
    void golden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, MnuSplitfilesWJDP09);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstOldCdsl)
#include "tst_old_cdsl.moc"
