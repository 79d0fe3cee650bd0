/*
 * Connects the shared converter test cases to one "Split Files In HTM format" menu entry.
 * htmEntryCommand finds the entry in the HTML entry table by name and wraps it as a golden
 * command. ConverterSuite holds that command for its golden and bad-input slots, whose _data
 * functions build their rows from the fixture folders. runConverterSuite makes the application and
 * runs the suite.
 */
#include "support/converter_suite.h"

#include "html/convert_frame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <utility>

golden::Command htmEntryCommand(const QString& entryName) {
    for (const html::HtmEntry& e : html::htmEntryTable())
        if (QLatin1String(e.name) == entryName)
            return [&e](RunState& rs, Ui& ui) { html::runHtmEntry(rs, ui, e); };
    // If no entry has that name, the command is empty, and golden() then fails at
    // QVERIFY(command_).
    return {};
}

ConverterSuite::ConverterSuite(QString converter, QString entryName)
    : converter_(std::move(converter)), command_(htmEntryCommand(entryName)) {}

void ConverterSuite::golden_data() { golden::addCaseRows(QStringLiteral("html"), converter_); }

void ConverterSuite::golden() {
    QFETCH(QString, caseDir);
    QVERIFY(command_);
    const QString problems = golden::runCase(caseDir, command_);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void ConverterSuite::badInput_data() {
    golden::addBadInputRows(converter_);
    const QDir html(QStringLiteral(VANTRELL_FIXTURES "/html"));
    for (const QString& other : html.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile f(html.filePath(other + u'/' + kConverterMainCase + QStringLiteral("/input.prn")));
        // Every other converter's main-case input becomes a bad-input row. A folder that has no
        // such case is skipped because its file does not open.
        if (other != converter_ && f.open(QIODevice::ReadOnly))
            QTest::newRow(qPrintable(other)) << f.readAll();
    }
}

void ConverterSuite::badInput() {
    QFETCH(QByteArray, input);
    // Bad input is always read against this converter's own main-case layout records, so the
    // failure comes from the input and not from the layout.
    const QString layout =
        QStringLiteral(VANTRELL_FIXTURES "/html/") + converter_ + u'/' + kConverterMainCase + QStringLiteral("/contract.txt");
    const QString problems = golden::runOnBadInput(input, command_, layout);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

int runConverterSuite(int argc, char** argv, const QString& converter, const QString& entryName) {
    QApplication app(argc, argv);
    ConverterSuite suite(converter, entryName);
    return QTest::qExec(&suite, argc, argv);
}
