/*
 * Runs the shared splitter suite against the sauda summary entry.
 */
#include "split/sauda_summary.h"
#include "support/splitter_suite.h"

int main(int argc, char** argv) {
    return runSplitterSuite(argc, argv, QStringLiteral("sauda_summary"), MnuSplitfilesSummary);
}
