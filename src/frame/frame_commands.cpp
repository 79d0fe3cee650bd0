/*
 * The frame's own menu commands and their registration with the command host. The three form
 * commands go through openForm, which shows or reuses a named child and turns an AppError from it
 * into a message box, including one thrown by the factory. The e-mail and help commands catch
 * their own errors.
 */
#include "frame/frame_commands.h"

#include "frame/about_form.h"
#include "frame/command_host.h"
#include "frame/run_state.h"
#include "frame/setting_form.h"
#include "frame/ui.h"
#include "frame/view_form.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>

namespace {

// blanks is the number of blanks that errorBoxText puts between the error's number and its text.
void openForm(CommandHost& host, const QString& formName, int blanks,
              const std::function<QWidget*()>& factory) {
    try {
        host.showChild(formName, factory);
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, blanks));
    }
}


}  // namespace

void MnuSettings(CommandHost& host) {
    openForm(host, QStringLiteral("Setting"), 3, [&host]() -> QWidget* {
        // Read first: a row that cannot be read means the form is not shown.
        const SettingsValues values = readSettings(host.runState());
        return new Setting(host.runState(), host.ui(), values, host.mainWidget());
    });
}

void MnuFileView(CommandHost& host) {
    openForm(host, QStringLiteral("FrmView"), 3, [&host]() -> QWidget* {
        return new FrmView(host.runState(), host.ui(), host.mainWidget());
    });
}

void MnuAbout(CommandHost& host) {
    // The about box uses four blanks where the other forms use three.
    openForm(host, QStringLiteral("FrmAbout"), 4,
             [&host]() -> QWidget* { return new FrmAbout(host); });
}

void MnuEmail(RunState& rs, Ui& ui) {
    try {
        // The mail path is first turned into a native path that must exist, so a wrong path fails
        // here and gets the same message as a program that will not start.
        shell::startProgram(rs.FileSys().toNativeExisting(rs.MailProgram));
    } catch (const AppError&) {
        ui.msgBox(QStringLiteral("Please Check The Path for Your") + QStringLiteral("\r\n") +
                      QStringLiteral(" E-mail Software is properly Set.") +
                      QStringLiteral("\r\n") + QStringLiteral("      in your SETTINGS menu "),
                  MsgButtons::Ok, QStringLiteral("Vantrell Status"));
    }
}

void MnuHelp(RunState& rs, Ui& ui) {
    ui.CmDialog1.HelpFile = rs.programFile(QStringLiteral("DRNEW.HLP"));
    ui.CmDialog1.HelpCommand = 3;  // the contents
    try {
        // A missing help file is raised as the file-not-found error, so it reaches the same box as
        // a failure of showHelp.
        if (!QFileInfo(ui.CmDialog1.HelpFile).isFile())
            throw AppError(err::FileNotFound);
        ui.showHelp();
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 3));
    }
}

// Each command captures host by reference, so the host must live as long as it holds these
// commands.
void registerFrameCommands(CommandHost& host) {
    host.setCommand(QStringLiteral("MnuSettings"), [&host] { MnuSettings(host); });
    host.setCommand(QStringLiteral("MnuFileView"), [&host] { MnuFileView(host); });
    host.setCommand(QStringLiteral("MnuAbout"), [&host] { MnuAbout(host); });
    host.setCommand(QStringLiteral("MnuEmail"), [&host] { MnuEmail(host.runState(), host.ui()); });
    host.setCommand(QStringLiteral("MnuHelp"), [&host] { MnuHelp(host.runState(), host.ui()); });
}
