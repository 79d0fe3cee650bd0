#pragma once
// The frame's own menu commands: the settings form, the file viewer, the about box, the e-mail
// program and help.
class CommandHost;
struct RunState;
class Ui;

// Openers: a failure to show the form gives its number, blanks and text in a box without title.
void MnuSettings(CommandHost& host);
void MnuFileView(CommandHost& host);
void MnuAbout(CommandHost& host);

// Starts MailProgram by its exact path, without a shell and without waiting; any failure gives
// the message that asks to check the path in the settings.
void MnuEmail(RunState& rs, Ui& ui);
// Opens DRNEW.HLP of the program folder at its contents; a missing file or a failing viewer
// gives the error's number, three blanks and its text.
void MnuHelp(RunState& rs, Ui& ui);

void registerFrameCommands(CommandHost& host);
