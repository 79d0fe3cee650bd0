/*
 * Tests the three statement splitter entries: golden cases choose their command by each case's
 * "entry" option, and a second test checks that each entry sets its report number and file prefix
 * even when its open dialog is cancelled.
 */
#include "frame/run_state.h"
#include "split/statement_split.h"
#include "support/golden.h"

#include <QTest>

// The case's "entry" names the menu entry that runs it.
class TstStatementSplit : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split"), QStringLiteral("statements")); }
    void golden() {
        QFETCH(QString, caseDir);
        const QMap<QString, golden::Command> entries{
            {QStringLiteral("MnuSplitFilesConfirmation"), MnuSplitFilesConfirmation},
            {QStringLiteral("MnuSplitfilesDelivery"), MnuSplitfilesDelivery},
            {QStringLiteral("MnuSplitfilesOutstandingNormal"), MnuSplitfilesOutstandingNormal},
        };
        const QString entry = golden::caseOption(caseDir, QStringLiteral("entry"));
        // An entry name missing from the map fails the case, with the name as message, instead of
        // running some other command.
        QVERIFY2(entries.contains(entry), qPrintable(entry));
        // An empty result means the case's output matched; any text lists what differed.
        const QString problems = golden::runCase(caseDir, entries.value(entry));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Each entry sets the report number it expects beside its prefix.
    void entriesSetTheirReportNumber_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reportNo");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("confirmation") << "MnuSplitFilesConfirmation" << "44" << "CN";
        QTest::newRow("delivery") << "MnuSplitfilesDelivery" << "48" << "DL";
        QTest::newRow("outstanding") << "MnuSplitfilesOutstandingNormal" << "49" << "OS";
    }
    void entriesSetTheirReportNumber() {
        QFETCH(QString, entry);
        QFETCH(QString, reportNo);
        QFETCH(QString, prefix);
        SplitWorld w;  // the open dialog is cancelled
        // SplitDone starts at 1 so the check below shows the entry itself resets it to 0.
        w.rs.SplitDone = 1;
        if (entry == u"MnuSplitFilesConfirmation")
            MnuSplitFilesConfirmation(w.rs, w.ui);
        else if (entry == u"MnuSplitfilesDelivery")
            MnuSplitfilesDelivery(w.rs, w.ui);
        else
            MnuSplitfilesOutstandingNormal(w.rs, w.ui);
        QCOMPARE(w.rs.ReportNo, reportNo);
        QCOMPARE(w.rs.FilePrefix, prefix);
        QCOMPARE(w.rs.SplitDone, 0);
        // A cancelled dialog ends the run without any message box.
        QVERIFY(w.ui.boxes.isEmpty());
    }
};

QTEST_MAIN(TstStatementSplit)
#include "tst_statement_split.moc"
