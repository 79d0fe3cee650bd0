// The long run of the converters' routing check, outside the tests: many generated print
// files per converter grammar, every cut of each, with the figures of the run.
//   bench_convert_routing [inputs per grammar (default 5000)] [first seed (default 1)] [grammar]
//                         [cuts per input (default -1: every one)] [findings kept (default 5)]
//                         [write failures per run cut short (default 2; -1: every one)]
// The input of each finding is written to convroute-<grammar>-<seed>.prn in the current folder.
#include "support/convert_routing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 count = args.size() > 1 ? args[1].toLongLong() : 5000;
    const quint32 first = args.size() > 2 ? args[2].toUInt() : 1;
    const QString only = args.value(3);
    const int cuts = args.size() > 4 ? args[4].toInt() : -1;
    const int keep = args.size() > 5 ? args[5].toInt() : 5;
    const int writeFaults = args.size() > 6 ? args[6].toInt() : 2;
    bool clean = true;
    for (const convroute::Grammar& g : convroute::grammars()) {
        if (!only.isEmpty() && only != u"-" && g.name != only)
            continue;
        convroute::Runner runner(g);
        runner.setWriteFaults(writeFaults);
        QElapsedTimer timer;
        timer.start();
        const convroute::Tally t = runner.checkSeeds(first, count, cuts, keep);
        std::printf("%s: %s in %.1f s\n", qPrintable(g.name), qPrintable(t.summary()), timer.elapsed() / 1000.0);
        for (const convroute::Finding& f : t.findings) {
            const QString file = QStringLiteral("convroute-%1-%2.prn").arg(g.name).arg(f.seed);
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(f.input);
            std::printf("seed %u (%s), %s\n", f.seed, qPrintable(file), qPrintable(f.problem));
        }
        std::fflush(stdout);
        clean = clean && t.clean();
    }
    return clean ? 0 : 1;
}
