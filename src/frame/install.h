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
