// The long run of the routing check, outside the tests: many generated print files per
// grammar, each cut at every line end and inside every code field, and each run again with the
// e-mail flags flipped; a table of the figures per grammar at the end.
//   bench_routing [inputs per grammar (default 1000)] [first seed (default 1)] [grammar[,grammar]]
// The input of each finding is written to routing-<grammar>-<seed>-<n>.prn in the current folder.
#include "support/routing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 count = args.size() > 1 ? args[1].toLongLong() : 1000;
    const quint32 first = args.size() > 2 ? args[2].toUInt() : 1;
    const QStringList only = args.value(3).split(u',', Qt::SkipEmptyParts);
    struct Row {
        QString name;
        routing::Tally t;
        double seconds;
    };
    QList<Row> rows;
    bool clean = true;
    for (const routing::Grammar& g : routing::grammars()) {
        if (!only.isEmpty() && !only.contains(g.name))
            continue;
        routing::Runner runner(g);
        QElapsedTimer timer;
        timer.start();
        const routing::Tally t = runner.checkSeeds(first, count, routing::everyCut(), 5);
        rows << Row{g.name, t, timer.elapsed() / 1000.0};
        std::printf("%s: %s in %.1f s\n", qPrintable(g.name), qPrintable(t.summary()), rows.last().seconds);
        int n = 0;
        for (const routing::Finding& f : t.findings) {
            // The input beside the report, to make a test case of it.
            const QString file = QStringLiteral("routing-%1-%2-%3.prn").arg(g.name).arg(f.seed).arg(++n);
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(f.input);
            std::printf("seed %u (%s): %s\n", f.seed, qPrintable(file), qPrintable(f.problem));
        }
        std::fflush(stdout);
        clean = clean && t.clean();
    }
    std::printf("\n%-22s %9s %9s %9s %9s %7s %9s %6s %6s %6s %6s %8s\n", "grammar", "inputs", "generated", "cut",
                "flipped", "split", "misrouted", "lost", "other", "ends", "flags", "seconds");
    for (const Row& r : rows)
        std::printf("%-22s %9lld %9lld %9lld %9lld %7lld %9lld %6lld %6lld %6lld %6lld %8.1f\n", qPrintable(r.name),
                    r.t.inputs, r.t.generated, r.t.cuts, r.t.flipped, r.t.succeeded, r.t.leaks, r.t.lost,
                    r.t.otherFaults, r.t.outcomeFaults, r.t.flagFaults, r.seconds);
    return clean ? 0 : 1;
}
