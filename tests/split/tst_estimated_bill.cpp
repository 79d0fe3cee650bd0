/*
 * Runs the shared splitter suite for the estimated bill's command.
 */
#include "split/estimated_bill.h"
#include "support/splitter_suite.h"

int main(int argc, char** argv) {
    return runSplitterSuite(argc, argv, QStringLiteral("estimated_bill"), MnuSplitfilesEstiBill);
}
