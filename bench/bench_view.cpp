// Opens a print file of about 50 MB in the file viewer, as "Open File" does, and reports how
// long it takes until the box shows it. Usage: bench_view [megabytes]
#include "frame/run_state.h"
#include "frame/view_form.h"
#include "platform/dos_path.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With no argument 50 MB is written; non-numeric text gives 0 and an empty file.
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 50;

    TempProgramFolder folder;
    // Installs the drive links for this folder so that the DOS path given to the viewer below can
    // reach drive_c.
    dos::DosFs::installDriveLinks(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("drive_c/REPORTS"));
    {
        QFile f(folder.path() + QStringLiteral("/drive_c/REPORTS/BIG.PRN"));
        // Exit code 1 means the file could not be created, before anything is timed.
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray line(130, ' ');
        // Each line is 130 bytes plus CR LF, 132 in all, so 50 MB (52428800 bytes) takes 397188
        // lines, the last crossing the target.
        for (qint64 n = 0, written = 0; written < qint64(megabytes) << 20; ++n) {
            line.replace(0, 12, QByteArray::number(n).rightJustified(12, '0'));
            line[60] = (n % 60 == 0) ? '\f' : ':';
            f.write(line + "\r\n");
            written += line.size() + 2;
        }
    }

    RunState rs;
    rs.ProgramFolder = folder.path();
    ScriptedUi ui;
    ui.openAnswers = {QStringLiteral("C:\\REPORTS\\BIG.PRN")};
    FrmView view(rs, ui, nullptr);
    view.resize(1000, 700);
    view.show();
    // The window is shown and pending events handled before timing, so only the open is measured.
    app.processEvents();

    QElapsedTimer t;
    t.start();
    view.CmdOpenFile_Click();
    view.TxtView->repaint();
    app.processEvents();
    std::printf("%d MB, %lld lines: shown after %lld ms\n", megabytes,
                qlonglong(view.TxtView->lineCount()), qlonglong(t.elapsed()));
    // Exit code 2 marks a run in which any message box came up.
    return ui.boxes.isEmpty() ? 0 : 2;
}
