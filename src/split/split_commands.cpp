#include "split/split_commands.h"

#include "frame/command_host.h"
#include "split/bse_contract.h"

void registerSplitCommands(CommandHost& host) {
    host.setCommand(QStringLiteral("MnuSplitfilesBSE"),
                    [&host] { MnuSplitfilesBSE(host.runState(), host.ui()); });
}
