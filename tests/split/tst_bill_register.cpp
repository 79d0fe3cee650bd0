/*
 * Runs the shared splitter suite for the bill register's command.
 */
#include "split/bill_register.h"
#include "support/splitter_suite.h"

int main(int argc, char** argv) {
    return runSplitterSuite(argc, argv, QStringLiteral("bill_register"), MnuSplitfilesBillreg);
}
