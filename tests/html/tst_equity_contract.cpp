/*
 * Tests the equity contract-note converter through the shared splitter suite, which runs its
 * golden cases with the convert command below. The extra slots check that both exchanges' menu
 * entries run CONT and pass the cancelled-entry checks, and that LastScrip still holds the last
 * traded scrip after a direct run over one fixture.
 */
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/equity_contract.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QFile>
#include <QTest>

namespace {

// The first entry of the table that runs the converter, as the menu runs it.
const html::HtmEntry& entry(const char* name) {
    // Only the first matching name is returned; when none matches, qFatal ends the whole test run,
    // so a misspelt name fails at once.
    for (const html::HtmEntry& e : html::htmEntryTable())
        if (qstrcmp(e.name, name) == 0)
            return e;
    qFatal("no entry %s", name);
}

// A case runs through the entry of the exchange its ReportNo names.
void convert(RunState& rs, Ui& ui) {
    // Only the exact text "NSE" picks the NSE entry; "BSE", an empty ReportNo or anything else
    // runs the BSE entry.
    html::runHtmEntry(rs, ui, entry(rs.ReportNo == QLatin1String("NSE") ? "MnuSplitfilesHtmNSE" : "MnuSplitfilesHtmBSE"));
}

}  // namespace

class TstEquityContract : public SplitterSuite {
    Q_OBJECT
public:
    TstEquityContract() : SplitterSuite(QStringLiteral("equity_contract"), convert, QStringLiteral("html")) {}

private slots:
    void entries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("BSE") << "MnuSplitfilesHtmBSE" << "BC";
        QTest::newRow("NSE") << "MnuSplitfilesHtmNSE" << "NC";
    }
    void entries() {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        QVERIFY(entry(qPrintable(name)).converter == &html::CONT);
        const QString problems = golden::cancelledEntryProblems(name, prefix);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // LastScrip outlives the run: the last trade's scrip.
    void lastScripAfterRun() {
        SplitWorld w;
        w.addClient(QStringLiteral("A001"), true);
        w.loadLayout(QStringLiteral(VANTRELL_FIXTURES "/html/equity_contract/contract.txt"));
        QFile in(QStringLiteral(VANTRELL_FIXTURES "/html/equity_contract/buys_sells_charges_and_totals/input.prn"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"), in.readAll());
        // The queued answer is the path the converter gets when it asks for its input, so it reads
        // the print file placed just above.
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
        html::CONT(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        // The scrip keeps the trailing blanks of its fixed-width field.
        QCOMPARE(w.rs.LastScrip, QStringLiteral("INFOSYS     "));
    }
};

QTEST_MAIN(TstEquityContract)
#include "tst_equity_contract.moc"
