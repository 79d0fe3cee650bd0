/*
 * Registers the mail menu commands with the host: the split-and-send set, then the common-message,
 * select-files and many-to-one entries. Each opener shows its form, and an AppError raised while
 * creating it becomes a message box instead of leaving the command.
 */
#include "mail/mail_commands.h"

#include "frame/command_host.h"
#include "frame/ui.h"
#include "mail/file_form.h"
#include "mail/frm_common_msg.h"
#include "mail/frm_many.h"
#include "mail/split_send.h"
#include "platform/errors.h"

void registerMailCommands(CommandHost& host) {
    registerSplitSendCommands(host);
    host.setCommand(QStringLiteral("MnuSendfileCommonMessage"), [&host] { MnuSendfileCommonMessage(host); });
    host.setCommand(QStringLiteral("MnuSelectFiles"), [&host] {
        try {
            openFileForm(host);
        } catch (const AppError& e) {
            host.ui().msgBox(errorBoxText(e, 3));
        }
    });
    host.setCommand(QStringLiteral("MnuSendfileMany2One"), [&host] {
        try {
            openFrmMany(host);
        } catch (const AppError& e) {
            host.ui().msgBox(errorBoxText(e, 3));
        }
    });
}
