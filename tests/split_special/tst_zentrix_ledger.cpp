// The Zentrix party ledger: its golden cases, other reports and junk given to it.
#include "frame/run_state.h"
#include "split_special/zentrix_ledger.h"
#include "support/golden.h"

#include <QTest>

// Runs the party ledger command against every golden case and every bad-input row registered for
// "zentrix_ledger".
class TstZentrixLedger : public QObject {
    Q_OBJECT
private slots:
    // Each row names one case folder under split_special/zentrix_ledger and hands it to golden()
    // as caseDir.
    void golden_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("zentrix_ledger")); }
    void golden() {
        QFETCH(QString, caseDir);
        // An empty problem text is a pass; otherwise the whole text becomes the failure message.
        const QString problems = golden::runCase(caseDir, MnuSplitfilesPLZ);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void badInput_data() { golden::addBadInputRows(QStringLiteral("zentrix_ledger")); }
    void badInput() {
        QFETCH(QByteArray, input);
        // The same command is fed raw bytes that are not a party ledger.
        const QString problems = golden::runOnBadInput(input, MnuSplitfilesPLZ);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstZentrixLedger)
#include "tst_zentrix_ledger.moc"
