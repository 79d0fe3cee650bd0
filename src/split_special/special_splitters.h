#pragma once
// The splitting commands of the depository, exchange-file and firm-specific reports: one row
// per command (its menu entry's object name, or the procedure's name), with the run it sets
// (default prefix, filter, format tests, reading, failure style, status at the end) and its
// splitter. A command whose splitter is still to come has a row without one; its menu entry
// stays unconnected until the row gets it.
#include "split/splitter_registry.h"

class CommandHost;

namespace split_special {

split::SplitterTable splitterTable();

}  // namespace split_special

// Connects the menu entries of the table's built commands.
void registerSpecialSplitCommands(CommandHost& host);
