/*
 * Runs the shared splitter suite for the cumulative report's command.
 */
#include "split/cumulative_report.h"
#include "support/splitter_suite.h"

int main(int argc, char** argv) {
    return runSplitterSuite(argc, argv, QStringLiteral("cumulative_report"), MnuSplitfilesCumD32N);
}
