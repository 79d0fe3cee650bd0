#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/html_commands.h"
#include "html/statements.h"
#include "platform/dao.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QTest>

using namespace html;

namespace {

const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/html");

// Runs the File menu entry that the case names, as the menu connects it.
void runNamedEntry(RunState& rs, Ui& ui, const QString& name) {
    FakeHost host(rs, ui);
    registerHtmlCommands(host);
    const std::function<void()> command = host.command(name);
    if (!command)
        QFAIL(qPrintable(QStringLiteral("no command behind ") + name));
    command();
}

golden::Command caseEntry(const QString& caseDir) {
    const QString name = golden::caseOption(caseDir, QStringLiteral("entry"));
    return [name](RunState& rs, Ui& ui) { runNamedEntry(rs, ui, name); };
}

// A converter with its report number and a complete layout, for input that is not its report.
golden::Command withLayout(void (*converter)(RunState&, Ui&), const char* reportNo, const QString& layout) {
    return [=](RunState& rs, Ui& ui) {
        loadLayoutRows(*rs.ContractDb->openTable(QStringLiteral("contract")), layout);
        rs.ReportNo = QLatin1String(reportNo);
        rs.FilePrefix = QStringLiteral("ST");
        converter(rs, ui);
    };
}

}  // namespace

class TstStatements : public QObject {
    Q_OBJECT
private slots:
    void confirmationDeliveryOutstanding_data() { golden::addCaseRows(QStringLiteral("html"), QStringLiteral("htm444849")); }
    void confirmationDeliveryOutstanding() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, caseEntry(caseDir));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void saudaSummary_data() { golden::addCaseRows(QStringLiteral("html"), QStringLiteral("htm45")); }
    void saudaSummary() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, caseEntry(caseDir));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Junk and the other reports' print files: one box, SplitDone 1 only with the success
    // message, nothing written outside the output folder.
    void badInput_data() { golden::addBadInputRows(QString()); }
    void badInput() {
        QFETCH(QByteArray, input);
        const QString layout44 = kFixtures + QStringLiteral("/htm444849/confirmation_44/contract.txt");
        const QString layout45 = kFixtures + QStringLiteral("/htm45/sauda_summary/contract.txt");
        for (const char* reportNo : {"44", "48", "49"}) {
            const QString problems = golden::runOnBadInput(input, withLayout(Htm444849, reportNo, layout44));
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(reportNo), problems)));
        }
        const QString problems = golden::runOnBadInput(input, withLayout(Htm45, "45", layout45));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void cancelledEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("44") << "MnuSplitfiles44" << "CN";
        QTest::newRow("45") << "MnuSplitfiles45" << "SM";
        QTest::newRow("48") << "MnuSplitfiles48" << "DL";
        QTest::newRow("49") << "MnuSplitfiles49" << "OS";
    }
    void cancelledEntries() {
        QFETCH(QString, entry);
        QFETCH(QString, prefix);
        const QString problems = golden::cancelledEntryProblems(entry, prefix);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstStatements)
#include "tst_statements.moc"
