// Writes the head and foot blocks of many client pages through the conversion frame and the
// layout writers (one client line, one head point and one foot per client, every client with
// the e-mail flag) and prints the time and the peak resident memory.
//   bench_html_writer [clients, default 100000]
#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/layout_writer.h"
#include "platform/dao.h"
#include "platform/text.h"
#include "bench_util.h"
#include "bse_contract_gen.h"
#include "support/golden.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Every set of the contract-note head and foot, a few records each, as a vendor file has them.
void loadLayout(RunState& rs) {
    // A tag of the layout and how many numbered records it gets.
    struct Set {
        const char* tag;
        int records;
    };
    const Set sets[] = {{"h1", 6},      {"coname", 5}, {"broker", 6}, {"CLNAME", 4}, {"ADD1", 6},
                        {"ADD2", 6},    {"ADD3", 6},   {"ADD4", 6},   {"PANNO", 5},  {"BHEADER", 12},
                        {"DUETO", 4},   {"FNOTE", 25}};
    rs.ContractDb->beginTrans();
    for (const Set& s : sets)
        for (int i = 1; i <= s.records; ++i) {
            // L2 is the tag with its number, such as "BHEADER12"; L1 is a table cell carrying that
            // class, except "h12", which gets the page title.
            const QString l2 = QLatin1String(s.tag) + QString::number(i);
            const QString l1 = i == 2 && QLatin1String(s.tag) == u"h1"
                                   ? QStringLiteral("<TITLE>Contract note</TITLE>")
                                   : QStringLiteral("<TD class=\"%1\" align=left><FONT size=2>&nbsp;</FONT></TD>").arg(l2);
            // L3 is left empty and L4 set to 0 for each record.
            rs.ContractDb->execute(QStringLiteral("INSERT INTO contract (L2, L1, L3, L4) VALUES (?, ?, '', 0)"),
                                   {l2, l1});
        }
    rs.ContractDb->commitTrans();
}

// Called for each line of the print file; the prefix of the line picks the work done.
void pass(html::ConvertRun& run, QByteArray& line) {
    using namespace html;
    if (line.startsWith("CLIENT ")) {
        // The client code is cut from the line at a fixed field and opens that client with the
        // fixed report date.
        run.startClient(text::field(QByteArrayView(line), 8, 6), "02/01/2004");
    } else if (line.startsWith("HEAD") && run.startPage()) {
        const QString page = run.page();
        PageFiles& p = run.pages;
        // The code is cut from the fixed field after "HEAD " and used in the title, the contract
        // number and the client line.
        const QByteArray c = text::field(QByteArrayView(line), 6, 6);
        Html1(p, page, "CONTRACT NOTE " + c);
        CompanyName(p, "ACME SHARE BROKERS LTD", page);
        BrokerDetail(p, page);
        CLientName(p, c, "CLIENT NAME OF " + c, page);
        Add1ContNo(p, "12 MAHATMA GANDHI ROAD", "C" + c, page);
        Add2ContDt(p, "FORT", "02/01/2004", page);
        Add3SettNo(p, "MUMBAI", "2004001", page);
        Add4SettFromTo(p, "400 001", "02/01/2004 TO 02/01/2004", page);
        CLPANNO(p, "AAAPA1234A", "417", page);
        Header1(p, page, run.rs.ReportNo);
    } else if (line.startsWith("FOOT")) {
        DueTo(run.pages, "Net amount due to us : 1,23,456.50", run.page());
        FootNote(run.pages, "ACME SHARE BROKERS LTD", run.page());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A first argument that is not a number makes toInt return 0, and no clients are added.
    const int clients = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    SplitWorld w;
    bench::BenchUi ui;
    // The bench UI shares the dialog object of the SplitWorld's own UI.
    ui.CmDialog1 = w.ui.CmDialog1;
    loadLayout(w.rs);
    // All master rows go in one transaction, and every one has EMAILFILE set.
    w.rs.MainDb->beginTrans();
    for (int n = 1; n <= clients; ++n)
        w.addMasterRow({{QStringLiteral("MSACCODE"), QString::fromLatin1(bench::clientCode(n))},
                        {QStringLiteral("MSACNAME"), QStringLiteral("CLIENT %1").arg(n)},
                        {QStringLiteral("EMAILFILE"), true}});
    w.rs.MainDb->commitTrans();

    // Writes the input at the native place of the DOS path that the open answer below hands to the
    // converter.
    QFile in(w.native(QStringLiteral("C:\\PRN\\CONT.PRN")));
    in.open(QIODevice::WriteOnly);
    QByteArray buf = "CONTRACT NOTES\r\n";
    for (int n = 1; n <= clients; ++n)
        buf += "CLIENT " + bench::clientCode(n) + "\r\nHEAD " + bench::clientCode(n) + "\r\nFOOT\r\n";
    buf += "END\r\n";
    in.write(buf);
    in.close();

    const html::ConverterSpec spec{QStringLiteral("BC"), html::Loop::TestThenRead, html::TemplatesAt::AfterPrefix,
                                   split::AllFormatTests, html::PageDate::FromReport, html::StatusAt::DetailRow, {}};
    w.rs.ReportNo = QStringLiteral("BSE");
    // The converter's file dialog is answered with the path written above.
    ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\CONT.PRN"));
    QElapsedTimer t;
    t.start();
    html::runConverter(w.rs, ui, spec, pass);
    const double s = t.nsecsElapsed() / 1e9;

    // Sums the sizes of every file in the output folder after the run.
    const QDir out(w.native(w.rs.OutFolder));
    qint64 bytes = 0;
    const QFileInfoList files = out.entryInfoList(QDir::Files);
    for (const QFileInfo& fi : files)
        bytes += fi.size();
    std::printf("clients      %d, every one with the e-mail flag\n", clients);
    std::printf("pages        %lld files, %.1f MB, SplitDone %d\n", (long long)files.size(), bytes / 1048576.0,
                w.rs.SplitDone);
    // The time per page takes one page per client, the layout of the input above.
    std::printf("heads, feet  %.3f s (%.1f us a page)\n", s, s * 1e6 / clients);
    // VmHWM is the peak resident set size, given in kB.
    std::printf("peak RSS     %.1f MB\n", bench::procStatusKb("VmHWM:") / 1024.0);
    // Exits 0 only when SplitDone ends up as 1.
    return w.rs.SplitDone == 1 ? 0 : 1;
}
