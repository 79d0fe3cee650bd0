#pragma once
// The cases every splitter's or converter's test runs: its golden cases under
// tests/fixtures/<area>/<splitter> and the bad input of golden::addBadInputRows (a converter's
// with the layout records its cases share). A test adds its own slots by deriving from it.
#include "support/golden.h"

#include <QObject>
#include <QString>

class SplitterSuite : public QObject {
    Q_OBJECT
public:
    SplitterSuite(QString splitter, golden::Command command, QString area = QStringLiteral("split"));

private slots:
    void golden_data();
    void golden();
    // Bytes of no report and other reports: one message, nothing outside the output folder,
    // and success only with SplitDone 1.
    void badInput_data();
    void badInput();

private:
    QString splitter_;
    golden::Command command_;
    QString area_;
};

// The main of a test that runs only the shared cases.
int runSplitterSuite(int argc, char** argv, const QString& splitter, const golden::Command& command);
