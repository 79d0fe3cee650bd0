/*
 * Runs the shared splitter suite, named party_ledger, against MnuSplitfilesParty, exiting with its
 * result.
 */
#include "split/party_ledger.h"
#include "support/splitter_suite.h"

int main(int argc, char** argv) {
    return runSplitterSuite(argc, argv, QStringLiteral("party_ledger"), MnuSplitfilesParty);
}
