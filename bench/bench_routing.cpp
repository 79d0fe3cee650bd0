// The long run of the routing check, outside the tests: many generated print files per
// grammar, each cut at every line end and inside every code field, and each run again with the
// e-mail flags flipped, and each cut that ends as a 62 with every client file and the local file
// refused and the disk full from every write; a table of the figures per grammar at the end.
//   bench_routing [inputs per grammar (default 1000)] [first seed (default 1)] [grammar[,grammar]]
// The input of each finding is written to routing-<grammar>-<seed>-<n>.prn in the current folder,
// and the smallest input of each kind of problem to routing-<grammar>-smallest-<kind>.prn (of
// the uncut inputs: routing-<grammar>-smallest-whole-<kind>.prn).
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
        auto save = [&](const QString& file, const QByteArray& bytes) {
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        };
        for (const routing::Finding& f : t.findings) {
            // The input beside the report, to make a test case of it.
            const QString file = QStringLiteral("routing-%1-%2-%3.prn").arg(g.name).arg(f.seed).arg(++n);
            save(file, f.input);
            std::printf("seed %u (%s): %s\n", f.seed, qPrintable(file), qPrintable(f.problem));
        }
        for (const bool whole : {false, true})
            for (auto [kind, f] : (whole ? t.smallestWhole : t.smallest).asKeyValueRange()) {
                QString name = routing::kindName(routing::Kind(kind));
                name.replace(u' ', u'-');
                const QString file =
                    QStringLiteral("routing-%1-smallest%2-%3.prn").arg(g.name, whole ? QStringLiteral("-whole") : QString(), name);
                save(file, f.input);
                std::printf("smallest%s %s, seed %u, %lld bytes (%s): %s\n", whole ? " whole" : "",
                            qPrintable(routing::kindName(routing::Kind(kind))), f.seed, qlonglong(f.input.size()),
                            qPrintable(file), qPrintable(f.problem));
            }
        std::fflush(stdout);
        clean = clean && t.clean();
    }
    const char* heads[] = {"unmarked", "misrouted", "local", "lost", "group", "notwhole", "unclassed", "cutend", "flags", "wrfault", "other"};
    std::printf("\n%-22s %8s %6s", "grammar", "runs", "split");
    for (const char* h : heads)
        std::printf(" %9s", h);
    std::printf(" %8s\n", "seconds");
    for (const Row& r : rows) {
        std::printf("%-22s %8lld %6lld", qPrintable(r.name), r.t.inputs, r.t.succeeded);
        for (int k = 0; k < routing::KindCount; ++k)
            std::printf(" %9lld", r.t.count[k]);
        std::printf(" %8.1f\n", r.seconds);
    }
    return clean ? 0 : 1;
}
