// Splits a generated BSE contract print file through the real splitter and prints the time
// beside a copy of the same file by cp, and the peak resident memory of the split; then the
// KPX and Quillon client intimations of the same size, with their time per MB beside the BSE
// splitter's.
//   bench_split_bse [size in MB, default 200]
#include "bse_contract_gen.h"
#include "intimation_gen.h"

#include "frame/run_state.h"
#include "platform/dao.h"
#include "split/bse_contract.h"
#include "split_special/kpx_intimation.h"
#include "split_special/quillon_intimation.h"
#include "support/golden.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;

    SplitWorld w;
    BenchUi ui;
    ui.CmDialog1 = w.ui.CmDialog1;
    const QString input = w.native(QStringLiteral("C:\\PRN\\BSE.PRN"));
    const bench::GeneratedFile g = bench::writeBseContractFile(input, mb << 20);

    // Half the clients with the e-mail flag, one in ten in one of fifty print groups, one in
    // twenty missing from the master.
    int inMaster = 0;
    w.rs.MainDb->beginTrans();
    for (int n = 1; n <= g.clients; ++n) {
        if (n % 20 == 7)
            continue;
        QVariantMap row{{QStringLiteral("MSACCODE"), QString::fromLatin1(bench::clientCode(n))},
                        {QStringLiteral("MSACNAME"), QStringLiteral("CLIENT %1").arg(n)},
                        {QStringLiteral("EMAILFILE"), n % 2 == 0}};
        if (n % 10 == 3)
            row.insert(QStringLiteral("PRINTFILE"), QStringLiteral("G%1").arg(n % 50));
        w.addMasterRow(row);
        ++inMaster;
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
    ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\BSE.PRN"));
    QElapsedTimer t;
    t.start();
    MnuSplitfilesBSE(w.rs, ui);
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

    std::printf("input        %.1f MB, %d clients (%d in the master), %d pages\n",
                g.bytes / 1048576.0, g.clients, inMaster, g.pages);
    std::printf("output       %lld files, %.1f MB, SplitDone %d\n", (long long)files.size(),
                outBytes / 1048576.0, w.rs.SplitDone);
    std::printf("digest       %s\n", digest.result().toHex().constData());
    std::printf("cp           %.3f s\n", cp);
    std::printf("cp -r output %.3f s  (creating the same output files)\n", cpOut);
    std::printf("split        %.3f s  (%.2f x cp, %.2f x cp + cp -r output)\n", split, split / cp,
                split / (cp + cpOut));
    std::printf("peak RSS     %.1f MB during the split (%.1f MB before it)\n", peak / 1024.0,
                rssBefore / 1024.0);
    const double bsePerMb = split / (g.bytes / 1048576.0);
    std::printf("BSE          %.4f s/MB\n", bsePerMb);

    // The intimation reports, one after the other in the same world.
    struct Other {
        const char* name;
        const char* dosPath;
        bench::GeneratedFile (*generate)(const QString&, qint64, quint32);
        void (*command)(RunState&, Ui&);
        quint32 seed;
    };
    const Other others[] = {
        {"KPX", "C:\\PRN\\KPX.PRN", bench::writeKpxIntimationFile, MnuSplitfilesDmatKpxNew, 38},
        {"Quillon", "C:\\PRN\\QUILLON.TXT", bench::writeQuillonIntimationFile, MnuSplitfilesDmat, 39},
    };
    int failed = w.rs.SplitDone == 1 ? 0 : 1;
    QFile::remove(input);
    for (const Other& o : others) {
        const QString path = w.native(QString::fromLatin1(o.dosPath));
        const bench::GeneratedFile og = o.generate(path, mb << 20, o.seed);
        // Each run starts from an empty output folder, as the BSE run did.
        for (const QFileInfo& fi : out.entryInfoList(QDir::Files))
            QFile::remove(fi.filePath());
        QFile clearAgain(QStringLiteral("/proc/self/clear_refs"));
        if (clearAgain.open(QIODevice::WriteOnly))
            clearAgain.write("5");
        clearAgain.close();
        ui.openAnswers.push_back(QString::fromLatin1(o.dosPath));
        QElapsedTimer to;
        to.start();
        o.command(w.rs, ui);
        const double secs = to.nsecsElapsed() / 1e9;
        const long oPeak = procStatusKb("VmHWM:");
        const QFileInfoList oFiles = out.entryInfoList(QDir::Files, QDir::Name);
        const double perMb = secs / (og.bytes / 1048576.0);
        std::printf("%-12s %.1f MB, %d clients, %d pages -> %lld files, SplitDone %d\n", o.name,
                    og.bytes / 1048576.0, og.clients, og.pages, (long long)oFiles.size(), w.rs.SplitDone);
        std::printf("%-12s %.3f s, %.4f s/MB (%.2f x BSE), peak RSS %.1f MB\n", o.name, secs, perMb,
                    perMb / bsePerMb, oPeak / 1024.0);
        failed += w.rs.SplitDone == 1 ? 0 : 1;
        QFile::remove(path);
    }
    return failed;
}
