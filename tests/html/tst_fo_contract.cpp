/*
 * Runs two splitter suites over the F&O contract-note converters from one binary: the standard
 * layout, whose entry depends on each case's exchange, and the NSE equity layout, run through its
 * one entry. Each suite checks that its menu entries pass the cancelled-entry checks. The second
 * also confirms which converter each entry runs and that no BSE equity-format entry exists.
 */
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/fo_contract.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QApplication>
#include <QTest>

namespace {

// Returns the first entry with this name; an absent name ends the run through qFatal.
const html::HtmEntry& entry(const char* name) {
    for (const html::HtmEntry& e : html::htmEntryTable())
        if (qstrcmp(e.name, name) == 0)
            return e;
    qFatal("no entry %s", name);
}

// A case runs through the entry of the exchange its ReportNo names.
void standard(RunState& rs, Ui& ui) {
    // Only the exact text "BSE" picks the BSE entry; any other ReportNo, empty included, runs the
    // NSE one.
    html::runHtmEntry(rs, ui, entry(rs.ReportNo == QLatin1String("BSE") ? "MnuSplitfilesHtmFBse" : "MnuSplitfilesHtmFNse"));
}
void equityFormat(RunState& rs, Ui& ui) { html::runHtmEntry(rs, ui, entry("MnuSplitfilesHtmFNseEq")); }

}  // namespace

// The standard layout's golden cases, bad input and entries.
class TstFoContract : public SplitterSuite {
    Q_OBJECT
public:
    TstFoContract() : SplitterSuite(QStringLiteral("fo_contract"), standard, QStringLiteral("html")) {}

private slots:
    void entries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("BSE standard") << "MnuSplitfilesHtmFBse" << "BC";
        QTest::newRow("NSE standard") << "MnuSplitfilesHtmFNse" << "NC";
    }
    void entries() {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        const QString problems = golden::cancelledEntryProblems(name, prefix);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

// The equity layout over the same notes: its own golden cases and bad input.
class TstFoEquityContract : public SplitterSuite {
    Q_OBJECT
public:
    TstFoEquityContract()
        : SplitterSuite(QStringLiteral("fo_equity_contract"), equityFormat, QStringLiteral("html")) {}

private slots:
    void menuEntry() {
        const QString problems = golden::cancelledEntryProblems(QStringLiteral("MnuSplitfilesHtmFNseEq"), QStringLiteral("NC"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    // Each entry runs its converter; the BSE equity-format entry has none.
    void entriesRunTheirConverters() {
        QVERIFY(entry("MnuSplitfilesHtmFBse").converter == &html::FOCONT);
        QVERIFY(entry("MnuSplitfilesHtmFNse").converter == &html::FOCONT);
        QVERIFY(entry("MnuSplitfilesHtmFNseEq").converter == &html::FOEQFORMATCONT);
        for (const html::HtmEntry& e : html::htmEntryTable())
            QVERIFY(qstrcmp(e.name, "MnuSplitfilesHtmFBseEq") != 0);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TstFoContract standard;
    TstFoEquityContract equity;
    // Both suites always run, because | does not short-circuit; the exit code is nonzero if either
    // suite reports a failure.
    return QTest::qExec(&standard, argc, argv) | QTest::qExec(&equity, argc, argv);
}

#include "tst_fo_contract.moc"
