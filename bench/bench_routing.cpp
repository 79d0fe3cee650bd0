// The long run of the routing check, outside the tests: many generated print files per
// grammar, with the figures of the run.
//   bench_routing [inputs per grammar (default 100000)] [first seed (default 1)] [grammar]
// The input of each finding is written to routing-<grammar>-<seed>.prn in the current folder.
#include "support/routing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 count = args.size() > 1 ? args[1].toLongLong() : 100000;
    const quint32 first = args.size() > 2 ? args[2].toUInt() : 1;
    const QString only = args.value(3);
    bool clean = true;
    for (const routing::Grammar& g : routing::grammars()) {
        if (!only.isEmpty() && g.name != only)
            continue;
        routing::Runner runner(g);
        QElapsedTimer timer;
        timer.start();
        const routing::Tally t = runner.checkSeeds(first, count, 5);
        std::printf("%s: %s in %.1f s\n", qPrintable(g.name), qPrintable(t.summary()),
                    timer.elapsed() / 1000.0);
        for (const routing::Finding& f : t.findings) {
            // The input beside the report, to make a test case of it.
            const QString file = QStringLiteral("routing-%1-%2.prn").arg(g.name).arg(f.seed);
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(f.input);
            std::printf("seed %u (%s):\n%s\n", f.seed, qPrintable(file), qPrintable(f.problem));
        }
        clean = clean && t.clean();
    }
    return clean ? 0 : 1;
}
