#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "frame/ui.h"
#include "html/html_commands.h"
#include "mail/mail_commands.h"
#include "master/master_commands.h"
#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/shell.h"
#include "split/split_commands.h"
#include "split_special/special_splitters.h"

#include <QApplication>

namespace {

// Each library connects its own menu entries; a library that lands adds its line here, in
// the order of the libraries (frame, master, split, mail, split_special, html).
void registerCommands(CommandHost& host) {
    registerFrameCommands(host);
    registerMasterCommands(host);
    registerSplitCommands(host);
    registerMailCommands(host);
    registerSpecialSplitCommands(host);
    registerHtmlCommands(host);
}

}  // namespace

// Main: one running copy per user, then the main window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrell"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(AppVersionMajor).arg(AppVersionMinor));

    const QString folder = shell::programFolder();
    shell::SingleInstance instance(folder);
    if (!singleInstanceStart(instance, [](const QString& text) {
            forms::messageBox(nullptr, text);
        }))
        return 0;

    try {
        installIfMissing(folder, QCoreApplication::applicationDirPath());
    } catch (const AppError& e) {
        forms::messageBox(nullptr, errorBoxText(e, 3),
                          QMessageBox::Ok, QStringLiteral("Vantrell Warning"), QMessageBox::Warning);
    }

    RunState rs;
    rs.ProgramFolder = folder;
    VODEzevivudu window(rs);
    window.attachSingleInstance(instance);
    registerCommands(window);
    QObject::connect(&window, &VODEzevivudu::programEnded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    window.load();
    window.show();
    return app.exec();
}
