#pragma once
// The program's four databases as the installation creates them: each function makes a new
// file (mode 0600) with its tables, indexes and installation rows. 3204 when the file exists.
#include <QString>

namespace schema {

// DRAVO.MDB: MASTER (indexes "MSACCODE", unique, and "MSACNAME"), SETTING with its one row,
// fieldname with the fields the query filter offers.
void createMainDb(const QString& nativePath, const QString& zipFolder);
// CONTRACT.MDB: contract (L1, L2, L3, L4).
void createContractDb(const QString& nativePath);
// system/CLI32.MDB: DRAVO, the send list.
void createSendListDb(const QString& nativePath);
// UPLOAD/PRNFILE.MDB: prnfile with index "FILENAME".
void createUploadDb(const QString& nativePath);

}  // namespace schema
