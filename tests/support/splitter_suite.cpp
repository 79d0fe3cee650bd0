/*
 * Runs the shared Qt Test cases of one splitter or converter: each _data slot fills the rows, and
 * the matching slot fetches a row, runs the command through the golden helpers and fails with the
 * problem text they return whenever it is not empty.
 */
#include "support/splitter_suite.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include <utility>

SplitterSuite::SplitterSuite(QString splitter, golden::Command command, QString area)
    : splitter_(std::move(splitter)), command_(std::move(command)), area_(std::move(area)) {}

void SplitterSuite::golden_data() { golden::addCaseRows(area_, splitter_); }

void SplitterSuite::golden() {
    QFETCH(QString, caseDir);
    const QString problems = golden::runCase(caseDir, command_);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void SplitterSuite::badInput_data() { golden::addBadInputRows(splitter_, area_); }

void SplitterSuite::badInput() {
    QFETCH(QByteArray, input);
    const QString layout = QStringLiteral(VANTRELL_FIXTURES "/%1/%2/contract.txt").arg(area_, splitter_);
    // The layout file is passed only when it exists under the area's fixtures; otherwise an empty
    // path goes through.
    const QString problems = golden::runOnBadInput(input, command_, QFileInfo::exists(layout) ? layout : QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

int runSplitterSuite(int argc, char** argv, const QString& splitter, const golden::Command& command) {
    QApplication app(argc, argv);
    SplitterSuite suite(splitter, command);
    return QTest::qExec(&suite, argc, argv);
}
