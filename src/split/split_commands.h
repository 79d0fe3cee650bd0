#pragma once
// Connects the splitters' menu entries to their commands.
class CommandHost;

void registerSplitCommands(CommandHost& host);
