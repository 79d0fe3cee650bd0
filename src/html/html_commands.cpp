/*
 * Binds menu command names on the host to actions. Four names run the layout loaders through
 * runLoader, which shows an AppError in a message box instead of letting it leave the command.
 * Each entry of the HTML entry table that has a converter is bound to run that entry. The lambdas
 * hold a reference to host, so host must outlive the commands.
 */
#include "html/html_commands.h"

#include "frame/command_host.h"
#include "frame/ui.h"
#include "html/convert_frame.h"
#include "html/layout_store.h"
#include "platform/errors.h"

namespace {

// A loader's failure is reported and the program goes on.
void runLoader(CommandHost& host, void (*loader)(RunState&, Ui&)) {
    // Only AppError is caught here; any other exception leaves the command.
    try {
        loader(host.runState(), host.ui());
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, 3));
    }
}

}  // namespace

void registerHtmlCommands(CommandHost& host) {
    host.setCommand(QStringLiteral("MnuUpdatedata"), [&host] { runLoader(host, NseContract); });
    host.setCommand(QStringLiteral("MnuUpdateFOdata"), [&host] { runLoader(host, FOContract); });
    host.setCommand(QStringLiteral("MnuUpdateBheader"), [&host] { runLoader(host, Bheader); });
    host.setCommand(QStringLiteral("MnuUpdateFOBillData"), [&host] { runLoader(host, FoBil); });
    // An entry whose converter is not there stays disabled.
    for (const html::HtmEntry& e : html::htmEntryTable())
        if (e.converter)
            host.setCommand(QString::fromLatin1(e.name),
                            [&host, &e] { html::runHtmEntry(host.runState(), host.ui(), e); });
}
