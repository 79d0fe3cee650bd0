// The Zentrix bill, client summary and client detail commands: their golden cases, other
// reports and junk given to them, and their menu entries.
#include "frame/run_state.h"
#include "split_special/zentrix_bill.h"
#include "support/golden.h"

#include <QTest>

namespace {

void runGolden(const golden::Command& command) {
    QFETCH(QString, caseDir);
    const QString problems = golden::runCase(caseDir, command);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

}  // namespace

class TstZentrixBill : public QObject {
    Q_OBJECT
private slots:
    void bill_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("zentrix_bill")); }
    void bill() { runGolden(MnuSplitfilesCLBill); }
    void summary_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("zentrix_summary")); }
    void summary() { runGolden(MnuSplitfilesCLSum); }
    void detail_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("zentrix_detail")); }
    void detail() { runGolden(MnuSplitfilesCLDet); }

    // Other reports and junk: one box, nothing outside the output folder.
    void badInputBill_data() { golden::addBadInputRows(QStringLiteral("zentrix_bill")); }
    void badInputBill() {
        QFETCH(QByteArray, input);
        const QString problems = golden::runOnBadInput(input, MnuSplitfilesCLBill);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    void badInputSummary_data() { golden::addBadInputRows(QStringLiteral("zentrix_summary")); }
    void badInputSummary() {
        QFETCH(QByteArray, input);
        const QString problems = golden::runOnBadInput(input, MnuSplitfilesCLSum);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstZentrixBill)
#include "tst_zentrix_bill.moc"
