// Sending a large send list into a fresh outbox, plain and zipped, beside the standard
// library's email and mailbox modules (bench/send_compare.py) and a loop of the zip program
// over the same files.
//   bench_send            10,000 rows with a 20 KB file each
//   bench_send ROWS KB    another size
//   bench_send ROWS KB ours    our own figures only
#include "frame/run_state.h"
#include "mail/sender.h"
#include "mail/zip_pass.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/outbox.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

// Subject and text stored in every send-list row.
const QString kSubject = QStringLiteral("Your Report File from ACME SHARE BROKERS LTD");
const QString kText = QStringLiteral("Please Find Attached herewith your Report file \r\n\r\nFrom : ACME SHARE BROKERS LTD");

// A client's contract note: report lines of 80 columns up to the size asked for.
QByteArray report(int client, int bytes) {
    // Seeds a linear congruential generator from the client number, so each client's report
    // differs but is the same on every run.
    quint32 rnd = 2654435761u * quint32(client + 1);
    auto next = [&rnd] { return rnd = rnd * 1664525u + 1013904223u; };
    static const char* const scrips[] = {"RELIANCE INDUSTRIES LTD", "TATA STEEL LTD", "INFOSYS TECHNOLOGIES",
                                         "STATE BANK OF INDIA", "HINDUSTAN LEVER LTD", "ACC LTD"};
    QByteArray out;
    out.reserve(bytes + 100);
    out += QByteArray("Name : CLIENT ") + QByteArray::number(client) + "\r\nCode : C" + QByteArray::number(client) + "\r\n";
    char line[128];
    while (out.size() < bytes) {
        // Each line is a scrip name padded to 26 columns and five numeric fields; snprintf returns
        // the length without the terminating zero, which append uses.
        const int n = std::snprintf(line, sizeof line, "%-26s %c %8u %10u.%02u %10u.%02u %12u.%02u\r\n",
                                    scrips[next() % 6], next() % 2 ? 'B' : 'S', next() % 10000, next() % 5000,
                                    next() % 100, next() % 100, next() % 100, next() % 1000000, next() % 100);
        out.append(line, n);
    }
    // The last line usually runs past the size, so the report is cut to exactly `bytes`, which the
    // write check in main depends on.
    out.truncate(bytes);
    return out;
}

// Ends the whole process with status 1 after the message.
void fail(const char* what) {
    std::fprintf(stderr, "bench_send: %s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi returns 0 for text that is not a number.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int kb = argc > 2 ? std::atoi(argv[2]) : 20;
    try {
        TempProgramFolder folder;
        RunState rs;
        ScriptedUi ui;
        rs.ProgramFolder = folder.path();
        rs.FirmName = QStringLiteral("ACME SHARE BROKERS LTD");
        rs.StatusText = rs.FirmName;
        // Lets the DOS paths stored in the send list (C:\REPORTS\...) reach
        // folder/drive_c/REPORTS.
        dos::DosFs::installDriveLinks(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("drive_c/REPORTS"));
        rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
        rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
        rs.SettingRs = rs.MainDb->openTable(QStringLiteral("SETTING"));
        rs.SendListDb = dao::Database::open(folder.sendListDbPath(), true);
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));

        // The manifest for the comparison: address, password, file, archive (one row a line).
        const QString manifest = folder.path() + QStringLiteral("/manifest.tsv");
        QFile man(manifest);
        if (!man.open(QIODevice::WriteOnly))
            fail("cannot write the manifest");
        QTextStream out(&man);
        // Both transactions stay open over the whole loop and are committed after it, the send
        // list first.
        rs.MainDb->beginTrans();
        rs.SendListDb->beginTrans();
        for (int i = 0; i < rows; ++i) {
            const QString code = QStringLiteral("C%1").arg(i);
            const QString name = QStringLiteral("BC_%1.PRN").arg(code);
            const QString native = folder.path() + QStringLiteral("/drive_c/REPORTS/") + name;
            QFile f(native);
            if (!f.open(QIODevice::WriteOnly) || f.write(report(i, kb * 1024)) != kb * 1024)
                fail("cannot write a report file");
            const QString address = code.toLower() + QStringLiteral("@clients.example");
            // Passwords repeat every 997 clients: p0..p996.
            const QString password = QStringLiteral("p%1").arg(i % 997);
            rs.MasterRs->addNew();
            rs.MasterRs->setValue(QStringLiteral("MSACCODE"), code);
            rs.MasterRs->setValue(QStringLiteral("MSEMAIL"), address);
            rs.MasterRs->setValue(QStringLiteral("PWD"), password);
            rs.MasterRs->update();
            rs.SendListRs->addNew();
            rs.SendListRs->setValue(QStringLiteral("MSACCODE"), code);
            rs.SendListRs->setValue(QStringLiteral("msemail"), address);
            rs.SendListRs->setValue(QStringLiteral("MSSUBJECT"), kSubject);
            rs.SendListRs->setValue(QStringLiteral("MSMESSAGE"), kText);
            rs.SendListRs->setValue(QStringLiteral("MSATTACHMENT"), QStringLiteral("C:\\REPORTS\\") + name);
            rs.SendListRs->update();
            // One tab-separated line per row; left(size - 4) drops ".PRN", so BC_C7.PRN gets the
            // archive name BC_C7.loop.zip.
            out << address << '\t' << password << '\t' << native << '\t'
                << native.left(native.size() - 4) + QStringLiteral(".loop.zip") << '\n';
        }
        rs.SendListDb->commitTrans();
        rs.MainDb->commitTrans();
        out.flush();
        man.close();
        // The send list is opened again after the commit, and that record set is the one SendMail
        // reads.
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
        rs.SendMode = QStringLiteral("A");

        const QString boxPlain = folder.path() + QStringLiteral("/OutPlain");
        const QString boxZip = folder.path() + QStringLiteral("/OutZip");
        // Each send gets a new session on its own outbox and clears the recorded boxes; the run
        // fails unless exactly one box starting " Your " was shown and the outbox holds one
        // message per row.
        auto sendInto = [&](const QString& box, int zipFlag) {
            rs.MAPISess = std::make_unique<outbox::Session>(outbox::Profile{box, QStringLiteral("office@acme.example")});
            rs.ZipFlag = zipFlag;
            ui.clearRecords();
            QElapsedTimer t;
            t.start();
            SendMail(rs, ui);
            const double s = double(t.nsecsElapsed()) / 1e9;
            // Prints the first box's text, or an empty string if none was shown.
            if (ui.boxes.size() != 1 || !ui.boxes[0].text.startsWith(QStringLiteral(" Your ")))
                fail(qPrintable(ui.boxes.value(0).text));
            if (QDir(box + QStringLiteral("/new")).entryList(QDir::Files).size() != rows)
                fail("messages missing from the outbox");
            return s;
        };

        const double plain = sendInto(boxPlain, 0);
        QElapsedTimer t;
        t.start();
        // The archive pass is timed on its own between the plain and zipped sends; the zipped send
        // then runs with ZipFlag -1.
        zipfile(rs, ui);
        const double pass = double(t.nsecsElapsed()) / 1e9;
        const double zipped = sendInto(boxZip, -1);

        std::printf("rows %d, %d KB each\n", rows, kb);
        std::printf("plain send:   %8.2f s  %9.0f messages/s\n", plain, rows / plain);
        std::printf("archiver pass:%8.2f s  %9.0f archives/s\n", pass, rows / pass);
        std::printf("zipped send:  %8.2f s  %9.0f messages/s (after the pass)\n", zipped, rows / zipped);
        std::fflush(stdout);
        // A third argument "ours" stops before the comparison script.
        if (argc > 3 && QByteArray(argv[3]) == "ours")
            return 0;

        QProcess py;
        const QString script = QStringLiteral(VANTRELL_FIXTURES) + QStringLiteral("/../../bench/send_compare.py");
        py.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Uses /usr/bin/python3 when it is executable, otherwise "python3" is looked up on the
        // PATH.
        py.start(QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable() ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3"),
                 {script, manifest, folder.path() + QStringLiteral("/OutPython")});
        // Waits with no timeout; the script's stderr is forwarded and its stdout is kept for the
        // JSON below.
        if (!py.waitForFinished(-1) || py.exitCode() != 0)
            fail("the comparison script failed");
        // A missing key reads as 0.
        const QJsonObject r = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
        const double pySend = r[u"send_seconds"].toDouble();
        const double zipLoop = r[u"zip_loop_seconds"].toDouble();
        // The factor is the script's time over ours, so a value above 1 means our send was faster.
        std::printf("python email+mailbox+fsync:%8.2f s  %9.0f messages/s   ours %.1fx\n", pySend, rows / pySend,
                    pySend / plain);
        std::printf("zip -P loop:  %8.2f s  %9.0f archives/s   ours %.1fx\n", zipLoop, rows / zipLoop, zipLoop / pass);
        rs.SendListRs.reset();
        rs.MasterRs.reset();
        rs.SettingRs.reset();
    } catch (const AppError& e) {
        // An application error ends the run with its number and description.
        fail(qPrintable(QString::number(e.number) + QStringLiteral(" ") + e.description));
    }
    return 0;
}
