#pragma once
// The client master's menu entries: "&Master" (the browser) and the about box's "Update Master".
#include <QString>

class CommandHost;

// "&Master": opens the browser; a failure to open it gives its number, four blanks and its text.
void MnuMaster(CommandHost& host);
// "Update Master": the import, showing its progress in the about box's LblMaster when that
// box is open; a failure gives its number, three blanks and its text.
void MnuUpdateMast(CommandHost& host);

// The main window's title strip text (four blanks and the firm name).
QString titleStripText(CommandHost& host);

void registerMasterCommands(CommandHost& host);
