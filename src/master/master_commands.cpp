/*
 * Binds the client master's menu commands to a command host and runs them. The "Update Master"
 * command looks for the about box's label to show the import's progress, and turns an AppError
 * into a message box. The print command takes its heading from the main window's strip, or builds
 * it from the firm name.
 */
#include "master/master_commands.h"

#include "frame/command_host.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/client_list_page.h"
#include "master/frm_valid.h"
#include "master/frm_video.h"
#include "master/master_table.h"
#include "platform/errors.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

void MnuMaster(CommandHost& host) { showFrmVideo(host); }

void MnuUpdateMast(CommandHost& host) {
    QLabel* label = nullptr;
    // The label is looked up only while an FrmAbout child exists. Otherwise UpdateMaster gets null
    // and shows no progress.
    if (QWidget* about = host.child(QStringLiteral("FrmAbout")))
        label = about->findChild<QLabel*>(QStringLiteral("LblMaster"));
    try {
        UpdateMaster(host.runState(), host.ui(), label);
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, 3));
    }
}

QString titleStripText(CommandHost& host) {
    if (QWidget* main = host.mainWidget())
        if (const auto* strip = main->findChild<QLineEdit*>(QStringLiteral("TxtConame")))
            return strip->text();
    // Used when there is no main widget, or it has no TxtConame box.
    return QStringLiteral("    ") + host.runState().FirmName;
}

void registerMasterCommands(CommandHost& host) {
    // Each lambda holds the host by reference, so the host must outlive the commands it registers.
    host.setCommand(QStringLiteral("MnuMaster"), [&host] { MnuMaster(host); });
    host.setCommand(QStringLiteral("MnuUpdateMast"), [&host] { MnuUpdateMast(host); });
    // The browser's Filter and Print buttons.
    host.setCommand(QStringLiteral("FRMVALID"), [&host] { showFrmValid(host); });
    // The heading is read each time the command runs, so any later edit of the strip is printed.
    host.setCommand(QStringLiteral("PrintMastHtm"), [&host] {
        PrintMastHtm(host.runState(), host.ui(), titleStripText(host), OpenURL);
    });
}
