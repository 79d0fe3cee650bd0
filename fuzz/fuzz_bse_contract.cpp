// Any bytes as the print file of the BSE line splitter: no crash, nothing written outside the
// output folder, and the one box shown matches SplitDone.
#include "support/routing.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<routing::Runner> runner;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    runner = std::make_unique<routing::Runner>(*routing::grammar(QStringLiteral("bse_contract")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const routing::Runner::Outcome o = runner->run(input);
    routing::Tally t;
    const QStringList problems = runner->check(input, o, t);
    if (t.of(routing::Kind::Other) > 0) {
        std::fprintf(stderr, "%s\n", qPrintable(problems.join(u'\n')));
        std::abort();
    }
    return 0;
}
