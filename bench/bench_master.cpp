// The client master browser over 50,000 clients: opening the window's record set and grid,
// the sorts, scrolling to the end, the search by name and "Email All".
#include "frame/run_state.h"
#include "master/master_browser.h"
#include "master/master_grid_model.h"
#include "platform/dao.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

// Rows inserted before the browser is opened.
constexpr int kRows = 50000;
// Rows read for each drawn screen.
constexpr int kVisibleRows = 40;

void report(const char* what, const QElapsedTimer& t) {
    std::printf("  %-52s %9.1f ms\n", what, t.nsecsElapsed() / 1e6);
}

// What the grid draws when it shows the rows from `first` on.
void draw(const MasterGridModel& model, int first) {
    // Rows from first to first + 39, cut short at the model's row count.
    for (int r = first; r < qMin(model.rowCount(), first + kVisibleRows); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            (void)model.cellText(r, c);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TempProgramFolder folder;
    RunState rs;
    ScriptedUi ui;
    rs.ProgramFolder = folder.path();
    rs.MainDb = dao::Database::open(folder.mainDbPath(), false);

    {
        rs.MainDb->beginTrans();
        for (int i = 0; i < kRows; ++i)
            rs.MainDb->execute(QStringLiteral("INSERT INTO MASTER (FLAG, MSACCODE, MSACNAME, MSEMAIL, EMAILFILE, "
                                              "PRINTFILE, PWD) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {i % 5 == 0, QStringLiteral("C%1").arg(i, 5, 10, QChar(u'0')),
                                QStringLiteral("Client %1").arg((i * 7919) % kRows),
                                QStringLiteral("c%1@example.in").arg(i), i % 3 != 0,
                                QStringLiteral("G%1").arg(i % 40), QStringLiteral("pw%1").arg(i)});
        rs.MainDb->commitTrans();
    }
    rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
    std::printf("Client master browser, %d clients\n", kRows);

    QElapsedTimer t;
    t.start();
    // Building the browser and model is inside the timing, so the first open is measured with
    // them.
    auto browser = std::make_unique<MasterBrowser>(rs, ui);
    auto model = std::make_unique<MasterGridModel>(*browser);
    draw(*model, 0);
    report("open: Data1, grid model, first screen drawn", t);

    t.restart();
    // The sort key acts on the column picked by the header click before it.
    browser->headerClick(2);
    browser->Hkey(MasterBrowser::CmdSortAsc);
    draw(*model, 0);
    report("sort ascending by MSACNAME, first screen drawn", t);

    t.restart();
    browser->headerClick(0);
    browser->Hkey(MasterBrowser::CmdSortDesc);
    draw(*model, 0);
    report("sort descending by FLAG, first screen drawn", t);

    t.restart();
    // The step is 1000, so first runs 0..49000 (50 screens); the screen at the end drawn below
    // makes 51.
    for (int first = 0; first < kRows; first += kRows / 50)
        draw(*model, first);
    draw(*model, kRows - kVisibleRows);
    report("scroll: 51 screens across the grid drawn", t);

    t.restart();
    browser->Hkey(MasterBrowser::CmdLast);
    (void)model->currentRow();
    report("Last (Alt+L) with the grid following", t);

    t.restart();
    browser->SeekX(QStringLiteral("Client 4"));
    // qMax keeps the draw at row 0 when the model reports a negative current row.
    draw(*model, qMax(0, model->currentRow()));
    report("search by name (one typed character), screen drawn", t);

    t.restart();
    browser->Hkey(MasterBrowser::CmdRefresh);
    browser->emailAll(true);
    report("Refresh, then \"Email All\" over every row", t);

    // Any box is printed but does not change the exit status.
    if (!ui.boxes.isEmpty())
        std::printf("  unexpected box: %s\n", qPrintable(ui.boxes.first().text));
    return 0;
}
