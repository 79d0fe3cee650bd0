// Start-up to the shown main window (an installed program folder, offscreen), beside a bare
// QMainWindow shown the same way. Usage: bench_startup [rounds]
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "platform/dao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the samples by value, so sorting leaves the caller's list as it was; for an even count it
// returns the upper middle, e.g. index 2 of four. It needs at least one sample, which main gives
// as rounds is at least 1.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times one full start in milliseconds from before the RunState is built. It registers the frame
// commands before load, then shows the window and waits until it is exposed. The window is
// destroyed on return, after the time is taken.
double startProgram(const QString& folder) {
    QElapsedTimer t;
    t.start();
    RunState rs;
    rs.ProgramFolder = folder;
    VODEzevivudu w(rs);
    registerFrameCommands(w);
    w.load();
    w.show();
    // A window that is never exposed is reported but still timed, so its figure includes the whole
    // wait.
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "main window not exposed\n");
    return t.nsecsElapsed() / 1e6;
}

// The same shown-and-exposed span for an empty maximized main window, the figure main divides by.
double startBare() {
    QElapsedTimer t;
    t.start();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Vantrell"));
    w.showMaximized();
    if (!QTest::qWaitForWindowExposed(&w))
        std::fprintf(stderr, "bare window not exposed\n");
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is only a default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi and max turn a non-numeric or non-positive count into 1; with no argument 25 rounds
    // run.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 25;

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/home");
    // The program folder lies inside the temporary directory, which is removed with all its
    // contents when dir leaves scope at the end of main.
    installIfMissing(folder, QCoreApplication::applicationDirPath());
    {
        // A set mail program: no box interrupts the start.
        auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
        // Every row of SETTING gets the same value, and the handle is closed before any timed
        // start opens the database.
        db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?"), {QStringLiteral("C:\\mail.exe")});
        db->close();
    }

    startProgram(folder);  // warm-up
    startBare();
    std::vector<double> program, bare;
    // Program and bare starts alternate within each round, so both series share the same
    // conditions over time.
    for (int i = 0; i < rounds; ++i) {
        program.push_back(startProgram(folder));
        bare.push_back(startBare());
    }
    const double p = median(program);
    const double b = median(bare);
    std::printf("start-up to shown main window: %.2f ms (median of %d)\n", p, rounds);
    std::printf("bare QMainWindow shown:        %.2f ms (median of %d)\n", b, rounds);
    // Medians of 120 ms and 40 ms, for example, print 3.00.
    std::printf("ratio:                         %.2f\n", p / b);
    return 0;
}
