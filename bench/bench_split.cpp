// Splits a print file through the real splitter, or converts it through a converter, and prints
// the time beside the physical floor (cp of the input plus cp -r of the output folder it
// produced) and the peak resident memory of the split.
//   bench_split [size in MB, default 200] [report[,report...], default bse] [own]
//       a generated file and master per report, each split in a fresh program folder, its
//       time per MB beside the first report's; with own, every client with his own file
//   bench_split FILE MASTER.CSV [report]
//       your print file and master: one client a line, code,e-mail flag (1/Y/T/-1 or
//       0/N/F),print group; no header line
//   bench_split MB report[,report...] window
//       each split run twice: as above, and through a shown main window (its status panel,
//       message loop and menus, offscreen where there is no display), with the ratio of the two
#include "bench_util.h"
#include "bill_reports_gen.h"
#include "contract_note_gen.h"
#include "depository_gen.h"
#include "intimation_gen.h"
#include "nse_contract_gen.h"
#include "page_scan_gen.h"
#include "print_file_gen.h"
#include "statement_gen.h"
#include "statement_html_gen.h"
#include "zentrix_gen.h"
#include "trade_file_gen.h"

#include "frame/main_window.h"
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/statements.h"
#include "platform/dao.h"
#include "split/bill_register.h"
#include "split/bse_contract.h"
#include "split/cumulative_report.h"
#include "split/estimated_bill.h"
#include "split/nse_contract.h"
#include "split/outstanding_badla.h"
#include "split/page_scan.h"
#include "split/party_ledger.h"
#include "split/preprinted_contract.h"
#include "split/sauda_summary.h"
#include "split/statement_split.h"
#include "split/vyaj_badla.h"
#include "split_special/exch_file.h"
#include "split_special/depository_scan.h"
#include "split_special/kpx_intimation.h"
#include "split_special/old_cdsl.h"
#include "split_special/quillon_intimation.h"
#include "split_special/zentrix_ledger.h"
#include "support/golden.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <memory>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using bench::BenchUi;
using bench::procStatusKb;

// Case-insensitive after trimming: 1, -1, Y, YES, T and TRUE are on; anything else, including 0,
// N, F and an absent field, is off, so " yes" is on.
bool flagOn(QByteArray v) {
    v = v.trimmed().toUpper();
    return v == "1" || v == "-1" || v == "Y" || v == "YES" || v == "T" || v == "TRUE";
}

// User and system time of this process so far: on a machine shared with other work they move
// less than the wall time.
struct CpuTime {
    double user = 0;
    double system = 0;
};
// getrusage with RUSAGE_SELF covers every thread of this process; the seconds and microsecond
// fields are folded into seconds.
CpuTime cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec) + double(u.ru_utime.tv_usec) / 1e6,
            double(u.ru_stime.tv_sec) + double(u.ru_stime.tv_usec) / 1e6};
}

// Wall time of one /bin/cp child from start to exit, process start included; the copy is deleted
// afterwards so the next call copies into a missing file again, and the exit status of cp is not
// checked.
double cpSeconds(const QString& from, const QString& to) {
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("/bin/cp"), {from, to});
    const double s = t.nsecsElapsed() / 1e9;
    QFile::remove(to);
    return s;
}

// A menu entry of "Split Files In HTM format" as a command.
golden::Command htmEntry(const char* name) {
    // Linear search of the HTM table by exact name; the command runs that entry through
    // runHtmEntry, and an empty command comes back when no entry has the name.
    for (const html::HtmEntry& e : html::htmEntryTable())
        if (qstrcmp(e.name, name) == 0)
            return [&e](RunState& rs, Ui& ui) { html::runHtmEntry(rs, ui, e); };
    return {};
}

// The bench's answers, with what a run shows on the way (status, message loop, menus,
// progress) done by a real main window.
class WindowUi : public BenchUi {
public:
    // Each override hands the call to the window, so status, progress and input enabling during a
    // split cost what they cost on screen; the window must outlive this object, which holds only a
    // reference.
    explicit WindowUi(VODEzevivudu& w) : w_(w) {}
    void setStatus(const QString& text) override { w_.setStatus(text); }
    QString status() const override { return w_.status(); }
    void doEvents() override { w_.doEvents(); }
    void setInputEnabled(bool enabled) override { w_.setInputEnabled(enabled); }
    void showProgress(bool visible) override { w_.showProgress(visible); }
    void setProgressRange(int max) override { w_.setProgressRange(max); }
    void setProgressValue(int value) override { w_.setProgressValue(value); }
    void setProgressText(const QString& text) override { w_.setProgressText(text); }

private:
    VODEzevivudu& w_;
};

// Copies the NSE generator's bytes, clients and pages into the common result, so those generators
// fit the same table slot as the others.
bench::GeneratedFile asGenerated(const bench::nse::GeneratedFile& g) { return {g.bytes, g.clients, g.pages}; }

}  // namespace

int main(int argc, char** argv) {
    // This has to come before QApplication is built, as the platform plugin is chosen then; with
    // neither display variable set the window is drawn offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A first argument that parses as a whole number selects generated files: "bench_split 50
    // bse,nse" gives mb 50, while "bench_split in.prn m.csv" leaves isSize false and reads the
    // given file.
    const QByteArray first = argc > 1 ? QByteArray(argv[1]) : QByteArray("200");
    bool isSize = false;
    const qint64 mb = first.toLongLong(&isSize);
    // File mode needs at least FILE and MASTER.CSV; with fewer the usage is shown and the exit
    // status is 2.
    if (!isSize && argc < 3) {
        std::fprintf(stderr, "usage: bench_split [MB [report [own]]] | FILE MASTER.CSV [report]\n");
        return 2;
    }
    // The report list is argv[2] after a size and argv[3] after a file and master; when absent it
    // is bse.
    const int reportArg = isSize ? 2 : 3;
    const QByteArray name = argc > reportArg ? QByteArray(argv[reportArg]) : QByteArray("bse");
    // own and window are read from argv[3] only in size mode, where it follows the report list; in
    // file mode argv[3] is the report itself.
    const bool everyOwn = isSize && argc > 3 && QByteArray(argv[3]) == "own";
    const bool windowed = isSize && argc > 3 && QByteArray(argv[3]) == "window";
    RunState windowState;
    std::unique_ptr<VODEzevivudu> window;
    // One window serves every windowed run; it exists only when window was asked for, which runOne
    // relies on when it dereferences it.
    if (windowed) {
        window = std::make_unique<VODEzevivudu>(windowState);
        window->show();
    }
    using bench::GeneratedFile;
    // A report's generator and menu command; a converter also names the layout records it reads.
    struct Splitter {
        const char* name;
        GeneratedFile (*generate)(const QString&, qint64);
        void (*command)(RunState&, Ui&);
        // A converter's layout records (a contract.txt), loaded first.
        QString (*layout)() = nullptr;
    };
    // Names are matched exactly against the command line; generate writes the input file and
    // reports its bytes, clients and pages, and command is what runs as the split.
    static const Splitter splitters[] = {
        {"bse", [](const QString& p, qint64 n) { return bench::writePrintFile(p, n); }, MnuSplitfilesBSE},
        {"osbadla", [](const QString& p, qint64 n) { return bench::writePrintFile(p, n, bench::Report::OutstandingBadla); },
         MnuSplitfilesOutstandingBadla},
        {"vyaj", [](const QString& p, qint64 n) { return bench::writePrintFile(p, n, bench::Report::VyajBadla); }, MnuVyajBadla},
        {"nse", [](const QString& p, qint64 n) { return asGenerated(bench::nse::writeNseContractFile(p, n)); }, MnuSplitfilesNSE},
        {"44", [](const QString& p, qint64 n) { return asGenerated(bench::nse::writeConfirmationFile(p, n)); },
         MnuSplitFilesConfirmation},
        {"45", [](const QString& p, qint64 n) { return asGenerated(bench::nse::writeSaudaSummaryFile(p, n)); },
         MnuSplitfilesSummary},
        {"billreg", [](const QString& p, qint64 n) { return bench::writeBillRegisterFile(p, n); }, MnuSplitfilesBillreg},
        {"cumulative", [](const QString& p, qint64 n) { return bench::writeCumulativeFile(p, n); }, MnuSplitfilesCumD32N},
        {"estbill", [](const QString& p, qint64 n) { return bench::writeEstimatedBillFile(p, n); }, MnuSplitfilesEstiBill},
        {"ledger", [](const QString& p, qint64 n) { return bench::writePartyLedgerFile(p, n); }, MnuSplitfilesParty},
        {"bill", [](const QString& p, qint64 n) { return bench::writeScanReportFile(bench::ScanReport::Bill, p, n); },
         MnuSplitfilesBill},
        {"cumd32", [](const QString& p, qint64 n) { return bench::writeScanReportFile(bench::ScanReport::CumD32, p, n); },
         MnuSplitfilesCumD32},
        {"trial", [](const QString& p, qint64 n) { return bench::writeScanReportFile(bench::ScanReport::FamilyTrial, p, n); },
         MnuSplitfilesFamilyTrial},
        {"partycnf", [](const QString& p, qint64 n) { return bench::writeScanReportFile(bench::ScanReport::PartyCnf, p, n); },
         MnuSplitfilesPartyCnf},
        {"preprinted", [](const QString& p, qint64 n) { return bench::writeScanReportFile(bench::ScanReport::Preprinted, p, n); },
         MnuSplitfilesBSEP},
        {"kpx", [](const QString& p, qint64 n) { return bench::writeKpxIntimationFile(p, n, 38); }, MnuSplitfilesDmatKpxNew},
        {"quillon", [](const QString& p, qint64 n) { return bench::writeQuillonIntimationFile(p, n, 39); }, MnuSplitfilesDmat},
        {"zentrixledger", [](const QString& p, qint64 n) { return bench::writeZentrixLedgerFile(p, n); }, MnuSplitfilesPLZ},
        {"htmledger", [](const QString& p, qint64 n) { return bench::writePartyLedgerHtmFile(p, n); },
         [](RunState& rs, Ui& ui) { htmEntry("MnuSplitfilesPL42")(rs, ui); },
         [] { return QStringLiteral(VANTRELL_FIXTURES "/html/HtmPtyLed/pages_per_flagged_client/contract.txt"); }},
        {"htmbill", [](const QString& p, qint64 n) { return bench::writeNormalBillHtmFile(p, n); },
         [](RunState& rs, Ui& ui) { htmEntry("MnuSplitfilesNbill")(rs, ui); },
         [] { return QStringLiteral(VANTRELL_FIXTURES "/html/bill/pages_per_flagged_client/contract.txt"); }},
        {"htmfobill", [](const QString& p, qint64 n) { return bench::writeFoBillHtmFile(p, n); },
         [](RunState& rs, Ui& ui) { htmEntry("MnuSplitfilesHtmFOBill")(rs, ui); },
         [] { return QStringLiteral(VANTRELL_FIXTURES "/html/FObill/pages_per_flagged_client/contract.txt"); }},
        {"tradecsv", [](const QString& p, qint64 n) { return bench::writeTradeCsvFile(p, n); }, MnuSplitfilesNSECSV},
        {"htm44", [](const QString& p, qint64 n) { return asGenerated(bench::nse::writeHtmConfirmationFile(p, n)); },
         [](RunState& rs, Ui& ui) {
             // The shared converter is given its report number and output file prefix through the
             // run state before it runs; htm45 does the same with 45 and SM.
             rs.ReportNo = QStringLiteral("44");
             rs.FilePrefix = QStringLiteral("CN");
             html::Htm444849(rs, ui);
         },
         [] { return QStringLiteral(VANTRELL_FIXTURES "/html/htm444849/confirmation_44/contract.txt"); }},
        {"htm45", [](const QString& p, qint64 n) { return asGenerated(bench::nse::writeHtmSaudaSummaryFile(p, n)); },
         [](RunState& rs, Ui& ui) {
             rs.ReportNo = QStringLiteral("45");
             rs.FilePrefix = QStringLiteral("SM");
             html::Htm45(rs, ui);
         },
         [] { return QStringLiteral(VANTRELL_FIXTURES "/html/htm45/sauda_summary/contract.txt"); }},
        {"htmcont", [](const QString& p, qint64 n) { return bench::writeEquityContractNoteFile(p, n); },
         [](RunState& rs, Ui& ui) {
             // Runs every table entry named MnuSplitfilesHtmBSE directly, and nothing if there is
             // none.
             for (const html::HtmEntry& e : html::htmEntryTable())
                 if (qstrcmp(e.name, "MnuSplitfilesHtmBSE") == 0)
                     html::runHtmEntry(rs, ui, e);
         },
         bench::contractNoteLayout},
        {"htmfocont", [](const QString& p, qint64 n) { return bench::writeFoContractNoteFile(p, n); },
         [](RunState& rs, Ui& ui) { htmEntry("MnuSplitfilesHtmFNse")(rs, ui); }, bench::foContractNoteLayout},
        {"htmfoeqcont", [](const QString& p, qint64 n) { return bench::writeFoContractNoteFile(p, n); },
         [](RunState& rs, Ui& ui) { htmEntry("MnuSplitfilesHtmFNseEq")(rs, ui); }, bench::foEquityContractNoteLayout},
        {"holding", [](const QString& p, qint64 n) { return bench::writeDepositoryScanFile(bench::DepositoryReport::Holding, p, n); },
         MnuSplitfilesDmat49C},
        {"cdsl", [](const QString& p, qint64 n) { return bench::writeDepositoryScanFile(bench::DepositoryReport::Cdsl, p, n); },
         MnuSplitfilesWJ},
        {"oldcdsl", [](const QString& p, qint64 n) { return bench::writeOldCdslFile(p, n); }, MnuSplitfilesWJDP09},
    };
    // Reports run in the order listed, and a name given twice runs twice; one unknown name stops
    // the program with status 2 before any split.
    std::vector<const Splitter*> runs;
    for (const QByteArray& wanted : name.split(',')) {
        const Splitter* splitter = nullptr;
        for (const Splitter& s : splitters)
            if (wanted == s.name)
                splitter = &s;
        if (!splitter) {
            std::fprintf(stderr, "unknown report %s\n", wanted.constData());
            return 2;
        }
        runs.push_back(splitter);
    }
    // A given file can be split by one report only, so "in.prn m.csv bse,nse" is refused.
    if (!isSize && runs.size() != 1) {
        std::fprintf(stderr, "bench_split: one report for a given file\n");
        return 2;
    }

    // One split in a fresh program folder; its seconds per MB of input, or -1 when it failed.
    auto runOne = [&](const Splitter* splitter, bool throughWindow) -> double {
        // A fresh world per call, so no output or master rows from an earlier run are seen.
        SplitWorld w;
        // Window runs go through WindowUi, the others through the plain bench UI.
        std::unique_ptr<BenchUi> shown = throughWindow ? std::make_unique<WindowUi>(*window) : std::make_unique<BenchUi>();
        BenchUi& ui = *shown;
        ui.CmDialog1 = w.ui.CmDialog1;
        // The split is told the program-side name; native maps it to the real path where the
        // generator writes or the given file is copied.
        const QString input = w.native(QStringLiteral("C:\\PRN\\INPUT.PRN"));
        int inMaster = 0;
        qint64 inputBytes = 0;
        int clients = 0, pages = 0;
        // A converter's layout is loaded before the master rows and the split.
        if (splitter->layout)
            w.loadLayout(splitter->layout());
        // All master rows go in under one transaction, committed before any timing starts.
        w.rs.MainDb->beginTrans();
        if (isSize) {
            // mb << 20 turns megabytes into bytes: 200 gives 209715200.
            const bench::GeneratedFile g = splitter->generate(input, mb << 20);
            inputBytes = g.bytes;
            clients = g.clients;
            pages = g.pages;
            // Half the clients with the e-mail flag, one in ten in one of fifty print groups, one
            // in twenty missing from the master; or every client with his own file.
            for (int n = 1; n <= g.clients; ++n) {
                // Client n is left out of the master when n % 20 == 7 (7, 27, 47, ...), is flagged
                // when n is even, and gets group G(n % 50) when n % 10 == 3, so 3 and 53 both go
                // to G3; grouped clients are odd, hence never flagged and never left out, and with
                // own every client is in, flagged and ungrouped.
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
            // File mode copies the user's file in with cp, leaving the original untouched; a
            // nonzero exit status fails this run.
            if (QProcess::execute(QStringLiteral("/bin/cp"), {QString::fromLocal8Bit(argv[1]), input}) != 0) {
                std::fprintf(stderr, "bench_split: cannot copy %s\n", argv[1]);
                return -1.0;
            }
            // Size is taken from the copy; clients is set to the master's row count and pages
            // stays 0.
            inputBytes = QFileInfo(input).size();
            QFile csv(QString::fromLocal8Bit(argv[2]));
            if (!csv.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "bench_split: cannot read %s\n", argv[2]);
                return -1.0;
            }
            while (!csv.atEnd()) {
                // Each line is trimmed and split on commas: "K01,Y,G3" gives code K01, the flag on
                // and group G3, "K02" just a code with the flag off, and a line with an empty code
                // is skipped.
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

        // With VANTRELL_BENCH_KEEP=DIR the generated file and its master stay there as
        // input.prn and master.csv, to split them again (bench_split FILE MASTER.CSV) or with
        // another program (bench/split_bse.awk).
        if (const QString keep = qEnvironmentVariable("VANTRELL_BENCH_KEEP"); isSize && !keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(keep + QStringLiteral("/input.prn"));
            QFile::copy(input, keep + QStringLiteral("/input.prn"));
            QFile csv(keep + QStringLiteral("/master.csv"));
            if (csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                for (int n = 1; n <= clients; ++n) {
                    if (!everyOwn && n % 20 == 7)
                        continue;
                    const bool own = everyOwn || n % 2 == 0;
                    csv.write(bench::clientCode(n) + (own ? ",1," : ",0,") +
                              (!everyOwn && n % 10 == 3 ? "G" + QByteArray::number(n % 50) : QByteArray()) + "\n");
                }
            }
        }

        // Two copies of the input, the faster one kept as the cost of reading and writing it once.
        const double cp1 = cpSeconds(input, input + QStringLiteral(".copy"));
        const double cp2 = cpSeconds(input, input + QStringLiteral(".copy"));
        const double cp = qMin(cp1, cp2);

        // Peak memory of the split alone.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        // On Linux, writing 5 to clear_refs resets the peak resident size VmHWM to the current
        // size, so the peak read after the split belongs to it; if the file cannot be opened, the
        // peak covers the process so far.
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const long rssBefore = procStatusKb("VmRSS:");

        // With VANTRELL_BENCH_STOP=1 the program stops before and after the split, so that a
        // profiler can attach to the split alone (continue it with SIGCONT).
        const bool stop = qEnvironmentVariableIntValue("VANTRELL_BENCH_STOP") == 1;
        if (stop) {
            std::fprintf(stderr, "pid %lld stopped before the split\n", (long long)getpid());
            // SIGSTOP halts the whole process until SIGCONT; the timer starts only afterwards, so
            // the stop is not counted.
            raise(SIGSTOP);
        }
        // The queued answer for the file the split asks to open, the same program-side path the
        // input was placed at.
        ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\INPUT.PRN"));
        QElapsedTimer t;
        // The CPU and wall readings bracket only the command call, so master loading, the copies
        // and the digest stay outside them.
        const CpuTime cpu0 = cpuSeconds();
        t.start();
        splitter->command(w.rs, ui);
        const double split = t.nsecsElapsed() / 1e9;
        const CpuTime cpu1 = cpuSeconds();
        if (stop)
            raise(SIGSTOP);
        // Read after the second stop, in kB as /proc/self/status gives it.
        const long peak = procStatusKb("VmHWM:");

        const QDir out(w.native(w.rs.OutFolder));
        qint64 outBytes = 0;
        // Only plain files at the top of the output folder, sorted by name so the digest does not
        // depend on directory order.
        const QFileInfoList files = out.entryInfoList(QDir::Files, QDir::Name);
        // Names and bytes of every output file, to compare the output of two builds.
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const QFileInfo& fi : files) {
            outBytes += fi.size();
            QFile f(fi.filePath());
            // Each file adds its name, a NUL byte and then its contents, the NUL keeping a name
            // from running into the bytes after it; a file that cannot be opened adds only its
            // name.
            digest.addData(fi.fileName().toUtf8() + '\0');
            if (f.open(QIODevice::ReadOnly))
                digest.addData(&f);
        }

        // What writing the same output files costs by itself: cp -r of the output folder.
        const QString outCopy = out.absolutePath() + QStringLiteral(".copy");
        QElapsedTimer tc;
        tc.start();
        // The copy is timed and then removed, so the output folder stays as the split left it.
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
        // With cp at 0.4 s, cp -r at 0.6 s and a split of 2.0 s this prints 5.00 x cp and 2.00 x
        // the floor.
        std::printf("split        %.3f s  (%.2f x cp, %.2f x the floor)\n", split, split / cp,
                    split / (cp + cpOut));
        // The total is the user delta plus the system delta.
        std::printf("split cpu    %.3f s  (user %.3f s, system %.3f s)\n",
                    cpu1.user - cpu0.user + cpu1.system - cpu0.system, cpu1.user - cpu0.user,
                    cpu1.system - cpu0.system);
        std::printf("peak RSS     %.1f MB during the split (%.1f MB before it)\n", peak / 1024.0,
                    rssBefore / 1024.0);
        std::printf("\n");
        // Seconds per MB: 2.0 s over 200 MB gives 0.01, printed later as 10.00 ms.
        return w.rs.SplitDone == 1 ? split / (inputBytes / 1048576.0) : -1.0;
    };

    // Set by the first report whose plain run succeeds; later reports are compared with it.
    double firstPerMb = 0;
    int failed = 0;
    for (const Splitter* splitter : runs) {
        std::printf("report       %s\n", splitter->name);
        // Each report first runs without the window.
        const double perMb = runOne(splitter, false);
        if (perMb < 0) {
            ++failed;
            continue;
        }
        // The window run follows only a plain run that succeeded; 0.012 s per MB through the
        // window over 0.010 s without it prints 1.20 x.
        if (windowed) {
            std::printf("through the main window:\n");
            const double shownPerMb = runOne(splitter, true);
            if (shownPerMb < 0)
                ++failed;
            else
                std::printf("window       %.2f x the run without a window\n\n", shownPerMb / perMb);
        }
        if (firstPerMb == 0)
            firstPerMb = perMb;
        // A single report has nothing to compare with, so the per-MB line appears only when
        // several are listed.
        if (runs.size() > 1)
            std::printf("per MB       %.2f ms (%.2f x %s)\n\n", perMb * 1000, perMb / firstPerMb, runs[0]->name);
    }
    // Status 1 when any run, plain or windowed, failed, though every report was still tried.
    return failed == 0 ? 0 : 1;
}
