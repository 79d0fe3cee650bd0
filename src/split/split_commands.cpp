/*
 * Connects this library's splitter rows to the host's menu commands.
 */
#include "split/split_commands.h"

#include "split/splitter_registry.h"

void registerSplitCommands(CommandHost& host) { split::connectSplitters(host, split::splitterTable()); }
