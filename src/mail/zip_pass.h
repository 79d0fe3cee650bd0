#pragma once
// The archiver pass before a zipped send, and the question that starts it: one archive per
// send-list row that has a file, each made whole before the sender attaches it.
#include <QString>

struct RunState;
class Ui;

// The path with its first "Program Files" (any mix of letter case) written "Progra~1".
QString shortProgramFiles(const QString& path);
// The archive of a row's file (ClientZipFile): the path after that replacement, less its last
// four characters, followed by ".ZIP".
QString clientZipFile(const QString& attachPath);

// The password of the archive of one send-list row: the client's own, the default archive
// password for a client without one or with blanks (also for a client no longer in the master); for the rows
// of the many-files form (code "9999", unless that code names a client in the master) the
// password typed there, else the default. A password of blanks counts as none (empty).
QString rowArchivePassword(RunState& rs, const QString& code, const QString* manyFilesPassword = nullptr);

// "Do you Want to ZIP the PRN file": Yes sets ZipFlag -1 and runs the pass, No sets 0. An
// error of the pass reaches the caller, which then sends nothing.
void MsgZip(RunState& rs, Ui& ui);

// Packs each row's file into its archive with the row's password, in mode "A" (other modes
// pack nothing); a row whose archive would have no password stops the pass before anything is
// packed (NoPassword, naming the client and the setting), starting from the first row and leaving the send list on its first row and
// the status panel on the idle text. A file that is missing or cannot be packed ends the pass
// with its error. The password never reaches a status text or a message.
void zipfile(RunState& rs, Ui& ui);
// The same pass for the many-files form: its rows (code "9999") are packed with the password
// typed there; without one (blanks count as none) every row gets what zipfile gives it.
void zipfileWithPassword(RunState& rs, Ui& ui, const QString& manyFilesPassword);
