#pragma once
// The cases every HTML converter's test runs through its menu entry: its golden cases under
// tests/fixtures/html/<converter>, and bad input (bytes of no report, the other splitters' and
// converters' main cases) with the layout records of its main case loaded. A converter's test
// adds its own slots by deriving from it.
#include "support/golden.h"

#include <QObject>
#include <QString>

// The case every converter has: its pages for the flagged clients of a small master.
inline const QString kConverterMainCase = QStringLiteral("pages_per_flagged_client");

// The menu entry of "Split Files In HTM format" that runs a converter, as a command.
golden::Command htmEntryCommand(const QString& entryName);

class ConverterSuite : public QObject {
    Q_OBJECT
public:
    ConverterSuite(QString converter, QString entryName);

private slots:
    void golden_data();
    void golden();
    void badInput_data();
    void badInput();

protected:
    QString converter_;
    golden::Command command_;
};

// The main of a test that runs only the shared cases.
int runConverterSuite(int argc, char** argv, const QString& converter, const QString& entryName);
