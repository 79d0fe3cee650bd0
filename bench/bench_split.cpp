// Splits a print file through the real splitter and prints the time beside the physical floor
// (cp of the input plus cp -r of the output folder it produced) and the peak resident memory
// of the split.
//   bench_split [size in MB, default 200] [bse | osbadla | vyaj, default bse] [own]
//       a generated file and master; with own, every client in the master with his own file
//   bench_split FILE MASTER.CSV [bse | osbadla | vyaj]
//       your print file and master: one client a line, code,e-mail flag (1/Y/T/-1 or
//       0/N/F),print group; no header line
#include "print_file_gen.h"

#include "frame/run_state.h"
#include "platform/dao.h"
#include "split/bse_contract.h"
#include "split/outstanding_badla.h"
#include "split/vyaj_badla.h"
#include "support/golden.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

// The scripted UI without the record of status texts, which would grow with the output.
class BenchUi : public ScriptedUi {
public:
    void setStatus(const QString& text) override { last_ = text; }
    QString status() const override { return last_; }

private:
    QString last_;
};

long procStatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(key))
            return l.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool flagOn(QByteArray v) {
    v = v.trimmed().toUpper();
    return v == "1" || v == "-1" || v == "Y" || v == "YES" || v == "T" || v == "TRUE";
}

double cpSeconds(const QString& from, const QString& to) {
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("/bin/cp"), {from, to});
    const double s = t.nsecsElapsed() / 1e9;
    QFile::remove(to);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray("200");
    bool isSize = false;
    const qint64 mb = first.toLongLong(&isSize);
    if (!isSize && argc < 3) {
        std::fprintf(stderr, "usage: bench_split [MB [report [own]]] | FILE MASTER.CSV [report]\n");
        return 2;
    }
    const int reportArg = isSize ? 2 : 3;
    const QByteArray name = argc > reportArg ? QByteArray(argv[reportArg]) : QByteArray("bse");
    const bool everyOwn = isSize && argc > 3 && QByteArray(argv[3]) == "own";
    struct Splitter {
        const char* name;
        bench::Report report;
        void (*command)(RunState&, Ui&);
    };
    const Splitter splitters[] = {{"bse", bench::Report::BseContract, MnuSplitfilesBSE},
                                  {"osbadla", bench::Report::OutstandingBadla, MnuSplitfilesOutstandingBadla},
                                  {"vyaj", bench::Report::VyajBadla, MnuVyajBadla}};
    const Splitter* splitter = nullptr;
    for (const Splitter& s : splitters)
        if (name == s.name)
            splitter = &s;
    if (!splitter) {
        std::fprintf(stderr, "unknown report %s (bse, osbadla, vyaj)\n", name.constData());
        return 2;
    }

    SplitWorld w;
    BenchUi ui;
    ui.CmDialog1 = w.ui.CmDialog1;
    const QString input = w.native(QStringLiteral("C:\\PRN\\INPUT.PRN"));
    int inMaster = 0;
    qint64 inputBytes = 0;
    int clients = 0, pages = 0;
    w.rs.MainDb->beginTrans();
    if (isSize) {
        const bench::GeneratedFile g = bench::writePrintFile(input, mb << 20, splitter->report);
        inputBytes = g.bytes;
        clients = g.clients;
        pages = g.pages;
        // Half the clients with the e-mail flag, one in ten in one of fifty print groups, one
        // in twenty missing from the master; or every client with his own file.
        for (int n = 1; n <= g.clients; ++n) {
            if (!everyOwn && n % 20 == 7)
                continue;
            QVariantMap row{{QStringLiteral("MSACCODE"), QString::fromLatin1(bench::clientCode(n))},
                            {QStringLiteral("MSACNAME"), QStringLiteral("CLIENT %1").arg(n)},
                            {QStringLiteral("EMAILFILE"), everyOwn || n % 2 == 0}};
            if (!everyOwn && n % 10 == 3)
                row.insert(QStringLiteral("PRINTFILE"), QStringLiteral("G%1").arg(n % 50));
            w.addMasterRow(row);
            ++inMaster;
        }
    } else {
        if (QProcess::execute(QStringLiteral("/bin/cp"), {QString::fromLocal8Bit(argv[1]), input}) != 0) {
            std::fprintf(stderr, "bench_split: cannot copy %s\n", argv[1]);
            return 2;
        }
        inputBytes = QFileInfo(input).size();
        QFile csv(QString::fromLocal8Bit(argv[2]));
        if (!csv.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_split: cannot read %s\n", argv[2]);
            return 2;
        }
        while (!csv.atEnd()) {
            const QList<QByteArray> f = csv.readLine().trimmed().split(',');
            if (f.value(0).trimmed().isEmpty())
                continue;
            QVariantMap row{{QStringLiteral("MSACCODE"), QString::fromLatin1(f[0].trimmed())},
                            {QStringLiteral("EMAILFILE"), flagOn(f.value(1))}};
            if (!f.value(2).trimmed().isEmpty())
                row.insert(QStringLiteral("PRINTFILE"), QString::fromLatin1(f[2].trimmed()));
            w.addMasterRow(row);
            ++inMaster;
        }
        clients = inMaster;
    }
    w.rs.MainDb->commitTrans();

    const double cp1 = cpSeconds(input, input + QStringLiteral(".copy"));
    const double cp2 = cpSeconds(input, input + QStringLiteral(".copy"));
    const double cp = qMin(cp1, cp2);

    // Peak memory of the split alone.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const long rssBefore = procStatusKb("VmRSS:");

    // With VANTRELL_BENCH_STOP=1 the program stops before and after the split, so that a
    // profiler can attach to the split alone (continue it with SIGCONT).
    const bool stop = qEnvironmentVariableIntValue("VANTRELL_BENCH_STOP") == 1;
    if (stop) {
        std::fprintf(stderr, "pid %lld stopped before the split\n", (long long)getpid());
        raise(SIGSTOP);
    }
    ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\INPUT.PRN"));
    QElapsedTimer t;
    t.start();
    splitter->command(w.rs, ui);
    const double split = t.nsecsElapsed() / 1e9;
    if (stop)
        raise(SIGSTOP);
    const long peak = procStatusKb("VmHWM:");

    const QDir out(w.native(w.rs.OutFolder));
    qint64 outBytes = 0;
    const QFileInfoList files = out.entryInfoList(QDir::Files, QDir::Name);
    // Names and bytes of every output file, to compare the output of two builds.
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const QFileInfo& fi : files) {
        outBytes += fi.size();
        QFile f(fi.filePath());
        digest.addData(fi.fileName().toUtf8() + '\0');
        if (f.open(QIODevice::ReadOnly))
            digest.addData(&f);
    }

    // What writing the same output files costs by itself: cp -r of the output folder.
    const QString outCopy = out.absolutePath() + QStringLiteral(".copy");
    QElapsedTimer tc;
    tc.start();
    QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-r"), out.absolutePath(), outCopy});
    const double cpOut = tc.nsecsElapsed() / 1e9;
    QDir(outCopy).removeRecursively();

    if (isSize)
        std::printf("input        %.1f MB, %d clients (%d in the master), %d pages\n",
                    inputBytes / 1048576.0, clients, inMaster, pages);
    else
        std::printf("input        %.1f MB, %d clients in the master\n", inputBytes / 1048576.0, inMaster);
    std::printf("output       %lld files, %.1f MB, SplitDone %d\n", (long long)files.size(),
                outBytes / 1048576.0, w.rs.SplitDone);
    std::printf("digest       %s\n", digest.result().toHex().constData());
    std::printf("cp           %.3f s\n", cp);
    std::printf("cp -r output %.3f s  (creating the same output files)\n", cpOut);
    std::printf("floor        %.3f s  (cp + cp -r output)\n", cp + cpOut);
    std::printf("split        %.3f s  (%.2f x cp, %.2f x the floor)\n", split, split / cp,
                split / (cp + cpOut));
    std::printf("peak RSS     %.1f MB during the split (%.1f MB before it)\n", peak / 1024.0,
                rssBefore / 1024.0);
    return w.rs.SplitDone == 1 ? 0 : 1;
}
