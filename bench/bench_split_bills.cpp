// Splits generated print files through the real splitters and prints each split's time beside
// a copy of the same file by cp, its time per MB against the BSE contract splitter's in the
// same run, and the peak resident memory of each split.
//   bench_split_bse [size in MB, default 200] [bse|billreg|cumulative|estbill|ledger|all]
// Any report but bse runs after a BSE split of the same size.
#include "bill_reports_gen.h"
#include "bse_contract_gen.h"

#include "frame/run_state.h"
#include "platform/dao.h"
#include "split/bill_register.h"
#include "split/bse_contract.h"
#include "split/cumulative_report.h"
#include "split/estimated_bill.h"
#include "split/party_ledger.h"
#include "support/golden.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <vector>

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
    bench::GeneratedFile (*generate)(const QString&, qint64);
    void (*split)(RunState&, Ui&);
};

const Report kReports[] = {
    {"bse", [](const QString& p, qint64 n) { return bench::writeBseContractFile(p, n); }, MnuSplitfilesBSE},
    {"billreg", [](const QString& p, qint64 n) { return bench::writeBillRegisterFile(p, n); }, MnuSplitfilesBillreg},
    {"cumulative", [](const QString& p, qint64 n) { return bench::writeCumulativeFile(p, n); }, MnuSplitfilesCumD32N},
    {"estbill", [](const QString& p, qint64 n) { return bench::writeEstimatedBillFile(p, n); }, MnuSplitfilesEstiBill},
    {"ledger", [](const QString& p, qint64 n) { return bench::writePartyLedgerFile(p, n); }, MnuSplitfilesParty},
};

// One split in a fresh program folder; returns its seconds per MB of input (0 on failure).
double runReport(const Report& report, qint64 mb) {
    SplitWorld w;
    BenchUi ui;
    ui.CmDialog1 = w.ui.CmDialog1;
    const QString input = w.native(QStringLiteral("C:\\PRN\\REPORT.PRN"));
    const bench::GeneratedFile g = report.generate(input, mb << 20);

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
        std::fprintf(stderr, "pid %lld stopped before the %s split\n", (long long)getpid(), report.name);
        raise(SIGSTOP);
    }
    ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\REPORT.PRN"));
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

    const double inMb = g.bytes / 1048576.0;
    std::printf("[%s]\n", report.name);
    std::printf("input        %.1f MB, %d clients (%d in the master), %d pages\n", inMb,
                g.clients, inMaster, g.pages);
    std::printf("output       %lld files, %.1f MB, SplitDone %d\n", (long long)files.size(),
                outBytes / 1048576.0, w.rs.SplitDone);
    std::printf("digest       %s\n", digest.result().toHex().constData());
    std::printf("cp           %.3f s\n", cp);
    std::printf("cp -r output %.3f s  (creating the same output files)\n", cpOut);
    std::printf("split        %.3f s  (%.2f x cp, %.2f x cp + cp -r output), %.2f ms/MB\n", split,
                split / cp, split / (cp + cpOut), 1000 * split / inMb);
    std::printf("peak RSS     %.1f MB during the split (%.1f MB before it)\n", peak / 1024.0,
                rssBefore / 1024.0);
    return w.rs.SplitDone == 1 ? split / inMb : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const QByteArray which = argc > 2 ? QByteArray(argv[2]) : QByteArray("bse");

    std::vector<const Report*> runs{&kReports[0]};
    for (const Report& r : kReports)
        if (&r != &kReports[0] && (which == "all" || which == r.name))
            runs.push_back(&r);
    if (which != "bse" && runs.size() == 1) {
        std::fprintf(stderr, "unknown report %s\n", which.constData());
        return 2;
    }

    bool ok = true;
    double bsePerMb = 0;
    for (const Report* r : runs) {
        const double perMb = runReport(*r, mb);
        ok = ok && perMb > 0;
        if (r == &kReports[0])
            bsePerMb = perMb;
        else if (bsePerMb > 0)
            std::printf("against bse  %.2f x the BSE splitter's time per MB\n", perMb / bsePerMb);
        std::printf("\n");
    }
    return ok ? 0 : 1;
}
