#pragma once
// Table MASTER of the main database: the client master, its field list for the query filter,
// and the import of new clients from the vendor's dBASE III list MASTER.DBF.
#include <QString>
#include <QStringList>

class QLabel;
struct RunState;
class Ui;

namespace dao {
class Database;
}

namespace master {

// The address every imported client gets until the operator types his own: none (empty text),
// which every send skips and names. The import leaves EMAILFILE at No.
inline constexpr char ImportPlaceholderEmail[] = "";
// What imports of earlier versions wrote there: as much no address as an empty one.
inline constexpr char FormerImportPlaceholderEmail[] = "address.not.set@client-master.invalid";
// Whether an address item is none: blank, or an import's stand-in.
bool isNoAddress(const QString& item);

// A client code or print group that may become part of a file name (text::isFileNamePart).
bool isFileNamePart(const QString& text);

// The code of send-list rows that belong to no client (the many-files form's rows). No client
// may have it: such rows are sent as no client's, their archives without a password.
inline constexpr char NoClientCode[] = "9999";
bool isNoClientCode(const QString& code);

// The grid's columns of MASTER, in the browser's order (FLAG first, PWD last).
const QStringList& gridFields();

}  // namespace master

// The rows of table `fieldname` (column `field`) in the table's own order: the MASTER fields
// the query filter offers.
QStringList fieldnameRows(dao::Database& db);

// Adds every client of the program folder's MASTER.DBF whose code MasterRs lacks (letter case
// ignored), with FLAG and EMAILFILE No and the placeholder address, and ends with one box.
// LblMaster (the about box's label, may be null) shows "Adding Client " and the name while it
// runs. A client whose code could not be part of a file name or is NoClientCode, or whose code
// or name is longer than its field, is not added; a print group that could not be part of a
// file name is left empty; a second box lists both. Errors (a damaged file, a file without MSACCODE, MSACNAME or
// MSPLACE, a database refusal) are raised as AppError: the vendor's file is closed, the label
// hidden, and the rows added before the failure stay.
void UpdateMaster(RunState& rs, Ui& ui, QLabel* LblMaster = nullptr);
