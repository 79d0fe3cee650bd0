// The party ledger converter through its menu entry: its golden cases and bad input.
#include "support/converter_suite.h"

int main(int argc, char** argv) {
    return runConverterSuite(argc, argv, QStringLiteral("HtmPtyLed"), QStringLiteral("MnuSplitfilesPL42"));
}
