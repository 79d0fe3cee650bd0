#pragma once
// The first start: a program folder that does not exist yet is made with everything the
// program expects to find in it.
#include <QString>

// Makes the program folder when it does not exist: DRAVO.MDB (its settings row naming the
// archiver folder as the DOS form of installFolder), CONTRACT.MDB, system/CLI32.MDB,
// UPLOAD/PRNFILE.MDB, the drive links, drive_c/REPORTS and vantrell.ini, all the owner's
// alone. The folder appears whole or not at all. Returns false when it existed already
// (nothing is touched then). AppError when it cannot be made.
bool installIfMissing(const QString& programFolder, const QString& installFolder);

// The installation settings file of a program folder.
QString iniFilePath(const QString& programFolder);

// The first three ASCII letters or digits of the firm name, upper-cased; empty without any:
// the default archive password of clients without one of their own.
QString firmNamePassword(const QString& firmName);

// Writes [Archive] DefaultPassword into vantrell.ini, derived from the firm name, when the
// file has no such key yet (a program folder of an earlier version). AppError when the file
// cannot be written.
void writeDefaultPasswordIfMissing(const QString& programFolder, const QString& firmName);
