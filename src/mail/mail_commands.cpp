#include "mail/mail_commands.h"

#include "frame/command_host.h"
#include "frame/ui.h"
#include "mail/file_form.h"
#include "mail/frm_common_msg.h"
#include "mail/sender.h"
#include "mail/split_send.h"
#include "mail/zip_pass.h"
#include "platform/errors.h"

namespace {

// The sender and the archiver pass behind the selector's "Send &File" and "Send &Zip". While
// they are empty both buttons stay disabled.
selector::SelectorCommands selectorCommands() {
    return {SendMail, zipfile};
}

}  // namespace

FileForm* openFileForm(CommandHost& host) {
    return static_cast<FileForm*>(host.showChild(
        QStringLiteral("FILE"), [&host] { return new FileForm(host, selectorCommands()); }));
}

void registerMailCommands(CommandHost& host) {
    registerSplitSendCommands(host);
    host.setCommand(QStringLiteral("MnuSendfileCommonMessage"), [&host] { MnuSendfileCommonMessage(host); });
    host.setCommand(QStringLiteral("MnuSelectFiles"), [&host] {
        try {
            openFileForm(host);
        } catch (const AppError& e) {
            host.ui().msgBox(QString::number(e.number) + QStringLiteral("   ") + e.description);
        }
    });
}
