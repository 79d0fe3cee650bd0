// The query filter, the client list page and the common message over 50,000 clients: the
// filter's statement opened into the browser with its first screen drawn, Master.htm written,
// and one common message to the 10,000 flagged clients beside Send File of one 1 KB file to each
// of them (the same number of messages, at the same moment, into an outbox of its own).
#include "frame/run_state.h"
#include "mail/common_message.h"
#include "master/client_list_page.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "master/master_grid_model.h"
#include "master/query_filter.h"
#include "mail/sender.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/outbox.h"
#include "support/fake_host.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Clients inserted; at the end of this file, i % 5 == 0 flags 10,000 of them.
constexpr int kRows = 50000;
// Rows of the first screen whose cells draw() reads.
constexpr int kVisibleRows = 40;

// Returns the milliseconds as well as printing them, so callers can work out a rate.
double report(const char* what, const QElapsedTimer& t) {
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("  %-58s %9.1f ms\n", what, ms);
    return ms;
}

// Reads every cell of up to the first 40 rows, as the grid would when it paints its first screen.
void draw(const MasterGridModel& model) {
    for (int r = 0; r < qMin(model.rowCount(), kVisibleRows); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            (void)model.cellText(r, c);
}

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be set before QApplication is built, so that the windows can be made
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempProgramFolder folder;
    RunState rs;
    ScriptedUi ui;
    rs.ProgramFolder = folder.path();
    rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
    // One transaction around all 50,000 inserts.
    rs.MainDb->beginTrans();
    for (int i = 0; i < kRows; ++i)
        rs.MainDb->execute(QStringLiteral("INSERT INTO MASTER (FLAG, MSACCODE, MSACNAME, MSEMAIL, EMAILFILE, MSGROUP, "
                                          "PWD) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {i % 5 == 0, QStringLiteral("C%1").arg(i, 5, 10, QChar(u'0')),
                            QStringLiteral("Client %1 & Sons").arg((i * 7919) % kRows),
                            QStringLiteral("c%1@example.in").arg(i), i % 3 != 0, QStringLiteral("G%1").arg(i % 40),
                            QStringLiteral("pw%1").arg(i)});
    rs.MainDb->commitTrans();
    // The table stays open on MSACCODE for the rest of the run.
    rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
    rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
    FakeHost host(rs, ui);
    std::printf("Query filter, client list page and common message, %d clients\n", kRows);

    // The window's model is what draw() reads after each filter.
    FrmVideo* browser = showFrmVideo(host);
    MasterGridModel& model = browser->model();
    struct Case {
        const char* what;
        QString query;
    };
    const Case cases[] = {
        {"filter MSACNAME LIKE 'Client 1*' (11,111 rows), screen drawn",
         qfilter::criterion(QStringLiteral("MSACNAME"), QStringLiteral("LIKE"), QStringLiteral("Client 1*"))},
        {"filter MSGROUP = 'g7' (1,250 rows), screen drawn",
         qfilter::criterion(QStringLiteral("MSGROUP"), QStringLiteral("="), QStringLiteral("g7"))},
        {"filter two criteria joined by or, screen drawn",
         qfilter::criterion(QStringLiteral("MSGROUP"), QStringLiteral("="), QStringLiteral("G1")) + qfilter::OrJoiner +
             qfilter::criterion(QStringLiteral("MSEMAIL"), QStringLiteral("NOT LIKE"), QStringLiteral("c1*"))},
    };
    for (const Case& c : cases) {
        QElapsedTimer t;
        t.start();
        // The filter's statement is kept in the run state and opened into the browser; each case
        // replaces the rows of the one before.
        rs.FilterSql = qfilter::statement(c.query);
        browser->browser().openData1(rs.FilterSql);
        draw(model);
        report(c.what, t);
        std::printf("    %d rows\n", model.rowCount());
    }

    {
        QElapsedTimer t;
        t.start();
        // The callback returns true for every string it is given.
        PrintMastHtm(rs, ui, QStringLiteral("    ACME SHARE BROKERS LTD"), [](const QString&) { return true; });
        report("Master.htm written", t);
        // Size of the page written into the program folder.
        std::printf("    %lld bytes\n", QFileInfo(folder.path() + QStringLiteral("/Master.htm")).size());
    }

    {
        const QString box = folder.path() + QStringLiteral("/Outbox");
        // Each section gets an outbox of its own, so counting files under /new counts only that
        // section's messages.
        rs.MAPISess = std::make_unique<outbox::Session>(outbox::Profile{box, QStringLiteral("office@acme.example")});
        CommonMessage m;
        m.subject = QStringLiteral("Holiday notice");
        m.message = QStringLiteral("Our office is closed on Friday.\nRegards\nACME SHARE BROKERS LTD");
        m.recipients = CommonMessage::Recipients::Selective;
        // Drops the boxes recorded so far; the list printed at the end holds only what came after
        // this point.
        ui.clearRecords();
        QElapsedTimer t;
        t.start();
        sendCommonMessage(host, m);
        const double ms = report("common message to the flagged clients", t);
        const int sent = int(QDir(box + QStringLiteral("/new")).entryList(QDir::Files).size());
        std::printf("    %d messages, %.0f messages/s\n", sent, sent / (ms / 1000));
    }
    {
        // Send File: the same clients, one file each, through the send list.
        dos::DosFs::installDriveLinks(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("drive_c/REPORTS"));
        rs.SendListDb = dao::Database::open(folder.sendListDbPath(), true);
        rs.SendListDb->beginTrans();
        const QByteArray bytes(1024, 'x');
        // Stepping by 5 picks the same clients as the FLAG column, 10,000 files of 1 KB.
        for (int i = 0; i < kRows; i += 5) {
            // For i = 5 the name is "BC_C00005.PRN", and mid(3, 6) gives "C00005", the MSACCODE of
            // that client.
            const QString name = QStringLiteral("BC_C%1.PRN").arg(i, 5, 10, QChar(u'0'));
            QFile f(folder.path() + QStringLiteral("/drive_c/REPORTS/") + name);
            // Stops with status 1 if a file cannot be opened or is written short.
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return 1;
            rs.SendListDb->execute(QStringLiteral("INSERT INTO DRAVO (MSACCODE, msemail, MSSUBJECT, MSMESSAGE, "
                                                  "MSATTACHMENT) VALUES (?, ?, ?, ?, ?)"),
                                   {name.mid(3, 6), QStringLiteral("c%1@example.in").arg(i), QStringLiteral("Contract"),
                                    QStringLiteral("Please find your contract"),
                                    QStringLiteral("C:\\REPORTS\\") + name});
        }
        rs.SendListDb->commitTrans();
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        const QString box = folder.path() + QStringLiteral("/OutboxFiles");
        rs.MAPISess = std::make_unique<outbox::Session>(outbox::Profile{box, QStringLiteral("office@acme.example")});
        rs.SendMode = QStringLiteral("A");
        rs.ZipFlag = 0;
        QElapsedTimer t;
        t.start();
        SendMail(rs, ui);
        const double ms = report("Send File, the same clients, 1 KB file each", t);
        const int sent = int(QDir(box + QStringLiteral("/new")).entryList(QDir::Files).size());
        std::printf("    %d messages, %.0f messages/s\n", sent, sent / (ms / 1000));
    }
    // Lists every box shown during the common message and Send File runs, with runs of whitespace
    // collapsed.
    for (const ShownBox& b : ui.boxes)
        std::printf("  box: %s\n", qPrintable(b.text.simplified()));
    return 0;
}
