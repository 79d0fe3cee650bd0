#pragma once
// Connects the mail library's menu entries to their commands.
class CommandHost;

void registerMailCommands(CommandHost& host);
