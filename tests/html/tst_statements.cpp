/*
 * Runs the HTML statement converters under Qt Test in four ways: golden cases started through
 * named File menu entries, bad input fed to each report number with a layout loaded, cancelled
 * entries checked against their file prefixes, and the number cells compared with the general
 * amount formatting. Golden and cancel runs go through a FakeHost on which registerHtmlCommands
 * has registered the commands, so each converter is looked up by entry name. The number-cell tests
 * build the same cell text by two routes, quickCells and slowCells, and require identical bytes,
 * error numbers included. The fields come from a fixed list and from 200000 seeded random amounts.
 */
#include "frame/amount.h"
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/html_commands.h"
#include "html/statement_cells.h"
#include "html/statements.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QRandomGenerator>
#include <QTest>

using namespace html;

namespace {

// Fixture root set at build time through VANTRELL_FIXTURES; badInput builds its layout file paths
// under it.
const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/html");

// Runs the File menu entry that the case names, as the menu connects it.
void runNamedEntry(RunState& rs, Ui& ui, const QString& name) {
    // A new host for each run, so the only commands it knows are those registerHtmlCommands adds,
    // bound to this run's state and ui.
    FakeHost host(rs, ui);
    registerHtmlCommands(host);
    // An empty std::function means no command is registered under the name; QFAIL then returns
    // from this function before the call.
    const std::function<void()> command = host.command(name);
    if (!command)
        QFAIL(qPrintable(QStringLiteral("no command behind ") + name));
    command();
}

// Reads the case's "entry" option now and captures it by value, so runCase can call the command
// later with its own state and ui.
golden::Command caseEntry(const QString& caseDir) {
    const QString name = golden::caseOption(caseDir, QStringLiteral("entry"));
    return [name](RunState& rs, Ui& ui) { runNamedEntry(rs, ui, name); };
}

// A converter with its report number and a complete layout, for input that is not its report.
golden::Command withLayout(void (*converter)(RunState&, Ui&), const char* reportNo, const QString& layout) {
    // The lambda captures by copy; the layout rows go into the contract table before ReportNo and
    // the fixed "ST" prefix are set and the converter runs.
    return [=](RunState& rs, Ui& ui) {
        loadLayoutRows(*rs.ContractDb->openTable(QStringLiteral("contract")), layout);
        rs.ReportNo = QLatin1String(reportNo);
        rs.FilePrefix = QStringLiteral("ST");
        converter(rs, ui);
    };
}

// What the number cells make of a field (text and value at 2 and 4 places, the plain
// quantity), or the error number; quick: as the statement rows write them.
template <typename F>
QByteArray outcome(F&& f) {
    // Turns an AppError into text such as "error n", so a failure compares like any other result;
    // other exception types are not caught.
    try {
        return f();
    } catch (const AppError& e) {
        return "error " + QByteArray::number(e.number);
    }
}

// For 2 and then 4 places, gives "<td>shown|units|units " from statementAmount with and without
// its out-parameters, then "<td>" plus the plain quantity; each of the three pieces is caught on
// its own, so an error at 2 places still lets 4 places run.
QByteArray quickCells(const QByteArray& field) {
    QByteArray all;
    for (int places : {2, 4})
        all += outcome([&] {
                   // The shown view is copied with toByteArray inside the lambda, while spare and
                   // field are still alive.
                   QByteArray spare;
                   QByteArrayView shown;
                   const amount::Fixed v = statementAmount(field, places, &shown, &spare);
                   // The second call, without out-parameters, must give the same units as the
                   // first, since slowCells repeats its single units value twice.
                   return "<td>" + shown.toByteArray() + "|" + QByteArray::number(v.units) + "|" +
                          QByteArray::number(statementAmount(field, places).units);
               }) +
               " ";
    return all + outcome([&] {
               QByteArray out = "<td>";
               appendPlainQuantity(out, field);
               return out;
           });
}

// Reference route with the same shape as quickCells: fixedFromField parses, the two patterns stand
// for 2 and 4 places, and the plain quantity is worked out from the field with its commas removed.
QByteArray slowCells(const QByteArray& field) {
    QByteArray all;
    for (QByteArrayView pattern : {QByteArrayView("##,##,##0.00"), QByteArrayView("##,##,##0.0000")})
        all += outcome([&] {
                   const amount::Fixed v = amount::fixedFromField(field);
                   const QByteArray units = QByteArray::number(v.units);
                   return "<td>" + amount::formatPattern(v, pattern) + "|" + units + "|" + units;
               }) +
               " ";
    return all + outcome([&] {
               // For example "1,234.50" becomes "1234.50" before text::val reads it.
               const QByteArray digits = QByteArray(field).replace(',', "");
               return "<td>" + amount::plainNumber(text::val(QByteArrayView(digits)));
           });
}

}  // namespace

class TstStatements : public QObject {
    Q_OBJECT
private slots:
    // Fills the caseDir column with the case folders of the htm444849 set.
    void confirmationDeliveryOutstanding_data() { golden::addCaseRows(QStringLiteral("html"), QStringLiteral("htm444849")); }
    void confirmationDeliveryOutstanding() {
        QFETCH(QString, caseDir);
        // runCase returns a text of the differences it found; an empty text means the case passed.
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
    // Each bad input runs four times: through Htm444849 as reports 44, 48 and 49 with the
    // confirmation layout, and through Htm45 with the sauda summary layout. The report number is
    // put in the failure text to tell the runs apart.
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

    // Each entry is paired with the prefix its output files carry: 44 CN, 45 SM, 48 DL, 49 OS.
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

    // The number cells' quick copies of fields already in the shown form give what the
    // amount formats give, value, text and failure alike.
    void numberCells_data() {
        // Fields cover blanks, signs placed before, after or apart from the digits, misplaced and
        // doubled commas, short and long groupings, exponent letters, tabs, stray characters and
        // digit strings too long to hold. Each row is named by its field.
        QTest::addColumn<QByteArray>("field");
        const char* const fields[] = {
            "", "      ", "0.00", "   0.00", "0.00   ", "-0.00", "-0.01", "0.005", "0.0050", "0.50", ".50",
            "-.50", "00.50", "1.2", "1.234", "1.23456", "1,234.50", "  1,234.50  ", "-1,234.50", "- 1,234.50",
            "1,234.50-", "1234.50", "12,34.50", "1,23,456.78", "12,34,567.00", "1,23,45,67,890.00",
            "12,34,56,78,901.0000", "1,23,456.7800", "123,456.78", ",123.45", "1,,234.50", "1,234.,50",
            "1.2,3", "1,234.5,", "0,123.00", "01,234.00", "99,99,99,99,99,999.99", "9,99,99,99,99,999.99",
            "999,99,99,99,99,999.99", "1 234.50", "1,234.50 x", "1e3", "1d3", "+1.00", "1.00\t", "\t1.00",
            "&1.00", "12", "1,234", "007", "0", ",", "1,2,3", " 1, 2 ", "1234567890123456", "123456789012345",
            "1e999", "-5", "9999999999999999999.99", "1,00,000.0000", "0.0001", "-0.0001", "0.00005",
        };
        for (const char* f : fields)
            QTest::newRow(f) << QByteArray(f);
    }
    void numberCells() {
        QFETCH(QByteArray, field);
        // On a mismatch QCOMPARE prints both strings, so the cell that differs can be read off.
        QCOMPARE(quickCells(field), slowCells(field));
    }
    // The same on amounts as the reports print them, shifted and broken at random.
    void numberCellsAtRandom() {
        // The fixed seed gives every run the same 200000 fields, so a failure can be repeated.
        QRandomGenerator gen(1818);
        const char alphabet[] = "0123456789,.- ";
        const char* const patterns[] = {"##,##,##0.00", "##,##,##0.0000", "##,##,##0"};
        for (int n = 0; n < 200000; ++n) {
            // The modulus is 2 to the power 4 + k, with k from 0 to 49, so values run from below
            // 16 up to below 2 to the 53; this spreads the digit counts. For example, k = 0 gives
            // units 0 to 15.
            const quint64 units = gen.generate64() % (quint64(1) << (4 + gen.bounded(50)));
            // The sign is negative when bounded(4) gives 0, one time in four; the pattern is one
            // of three, and one of them has no decimals.
            QByteArray f = amount::formatPattern(amount::Fixed{qint64(units) * (gen.bounded(4) ? 1 : -1)},
                                                 patterns[gen.bounded(3)]);
            // One field in three gets one byte replaced; sizeof alphabet - 1 leaves out the
            // terminating NUL.
            if (gen.bounded(3) == 0)
                f[gen.bounded(int(f.size()))] = alphabet[gen.bounded(int(sizeof alphabet - 1))];
            // Zero to two spaces are then added on each side.
            f = QByteArray(int(gen.bounded(3)), ' ') + f + QByteArray(int(gen.bounded(3)), ' ');
            const QByteArray quick = quickCells(f), slow = slowCells(f);
            // Stops at the first mismatch and shows the field and both results.
            if (quick != slow)
                QFAIL(qPrintable("\"" + f + "\": " + quick + " against " + slow));
        }
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstStatements)
#include "tst_statements.moc"
