#pragma once
// Connects the mail library's menu entries to their commands.
class CommandHost;
class FileForm;

void registerMailCommands(CommandHost& host);

// The attachment selector FILE: shown, and created with its load steps at first use.
FileForm* openFileForm(CommandHost& host);
