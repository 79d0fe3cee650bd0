#pragma once
// The output-folder reset that the file-prefix dialog runs when it accepts a prefix.
#include <QString>

struct RunState;
class Ui;

// A file prefix that may reach a file name: 2 to 5 upper-case letters or digits.
bool isFilePrefix(const QString& prefix);

// OutFolder from DefaultDrive and DefaultPath, and the open dialog's start folder with it.
void setOutFolder(RunState& rs, Ui& ui);
// DefaultDrive and DefaultPath read again from the settings row, then setOutFolder: 91 without
// the settings, 94 for a field without value.
void rebuildOutFolder(RunState& rs, Ui& ui);

// Rebuilds OutFolder (and CmDialog1.InitDir) from the stored Drive and Path, then deletes the
// earlier outputs of FilePrefix there ("*.dat", "*.0??", "*.prn", "*.csv", "*.zip", "*.htm",
// in that order). The prefix is taken literally, nothing outside the folder is touched and
// protected files (the run's print file) are spared; a FilePrefix that isFilePrefix refuses
// deletes nothing. Any failure ends it silently; what was done before the failure stays done.
void PthSet(RunState& rs, Ui& ui);
