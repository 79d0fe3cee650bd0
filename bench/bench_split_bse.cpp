// Splits generated print files through the real splitters and prints each split's time beside
// a copy of the same file by cp, its time per MB against the BSE contract splitter's, and the
// peak resident memory of the split.
//   bench_split_bse [size in MB, default 200] [bse|nse|44|45 ..., default all]
#include "bse_contract_gen.h"
#include "nse_contract_gen.h"
#include "statement_gen.h"

#include "frame/run_state.h"
#include "platform/dao.h"
#include "split/bse_contract.h"
#include "split/nse_contract.h"
#include "split/sauda_summary.h"
#include "split/statement_split.h"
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


struct Report {
    const char* name;
    bench::GeneratedFile (*generate)(const QString&, qint64, quint32);
    void (*split)(RunState&, Ui&);
};

const Report kReports[] = {
    {"bse", bench::writeBseContractFile, MnuSplitfilesBSE},
    {"nse", bench::writeNseContractFile, MnuSplitfilesNSE},
    {"44", bench::writeConfirmationFile, MnuSplitFilesConfirmation},
    {"45", bench::writeSaudaSummaryFile, MnuSplitfilesSummary},
};

// One report: generated, split in a fresh program folder, measured. Returns seconds per MB.
double benchReport(const Report& report, qint64 mb) {
    SplitWorld w;
    BenchUi ui;
    ui.CmDialog1 = w.ui.CmDialog1;
    const QString input = w.native(QStringLiteral("C:\\PRN\\INPUT.PRN"));
    const bench::GeneratedFile g = report.generate(input, mb << 20, 63);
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
    ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\INPUT.PRN"));
    QElapsedTimer t;
    t.start();
    report.split(w.rs, ui);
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

    std::printf("\n%s\n", report.name);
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
    if (w.rs.SplitDone != 1)
        std::printf("FAILED       %s\n", qPrintable(ui.boxTexts().join(u'|')));
    return split / (g.bytes / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    QList<const Report*> chosen;
    for (int i = 2; i < argc; ++i)
        for (const Report& r : kReports)
            if (qstrcmp(argv[i], r.name) == 0)
                chosen << &r;
    if (chosen.isEmpty())
        for (const Report& r : kReports)
            chosen << &r;
    // The BSE contract splitter is the measure of the others.
    double bsePerMb = 0;
    QList<QPair<const char*, double>> perMb;
    for (const Report* r : chosen) {
        const double t = benchReport(*r, mb);
        if (qstrcmp(r->name, "bse") == 0)
            bsePerMb = t;
        perMb << qMakePair(r->name, t);
    }
    std::printf("\n");
    for (const auto& [name, t] : perMb)
        std::printf("%-4s %.2f ms/MB%s\n", name, t * 1000,
                    bsePerMb > 0 ? qPrintable(QStringLiteral("  (%1 x bse)").arg(t / bsePerMb, 0, 'f', 2)) : "");
    return 0;
}
