#pragma once
// The attachment selector's hand-offs to the steps outside the program: "&Upload" with its
// frame and "&Copy" (dated copies in the program folder's Upload folder, catalogued in table
// prnfile of UPLOAD\PRNFILE.MDB) and "Send &Digital" (every send-list attachment copied into
// the digital-signature folder of the settings).
#include <QDate>
#include <QString>
#include <QStringList>

#include "mail/send_list.h"

struct RunState;
class Ui;

namespace upload {

// What the upload frame Frame1 shows.
struct UploadFrame {
    QStringList CboExchItems;
    QStringList CboFileTypeItems;
    QString CboExch;      // the chosen exchange
    QString CboFileType;  // the chosen file type
    QString TxtFileDate;  // "DD/MM/YYYY" unless the user edited it
    bool shown = false;
};

// The Code of a catalogued file, cut from its name as the upload step expects it: for an HTML
// page of more than 12 characters the text from column 3 up to the first "_", otherwise the
// text from column 3, the name's length less 6 characters long.
QString uploadCode(const QString& name);

// Whether the first two characters of the name and the file type form a pair of the type
// table (letter case counts).
bool fitsFileType(const QString& name, const QString& fileType);

// The day, month and year of a typed date ("14/12/2004", also with "-" or "."); an invalid
// date when the text is none.
QDate parseFileDate(const QString& text);

// The name of the copy in the Upload folder and its name in the catalogue. An HTML page keeps
// its name in both; other files get "_" + ddmmyyyy before their extension, and in the
// catalogue the exchange before the date.
QString uploadCopyName(const QString& name, const QDate& date);
QString uploadCatalogName(const QString& name, const QString& exch, const QDate& date);

// Writes one catalogue row: the row of that name when there is one, a new row otherwise.
void SeekFile(RunState& rs, const QString& code, const QString& fileName, const QString& fileType,
              const QString& fileDate, const QString& exch);

// "&Upload": the send buttons off, "&Select" on, the exchanges and file types of exch.txt and
// FileType.txt added to the frame's lists, today's date, the frame shown.
void CmdUpload_Click(RunState& rs, selector::SelectorState& s, UploadFrame& f, const QDate& today);
// "&Cancel" of the frame: the buttons back as Select left them, the frame hidden.
void CmdNo_Click(selector::SelectorState& s, UploadFrame& f);
// "&Copy": copies and catalogues the selection. The catalogue is open only while it runs. A
// file that cannot be copied ends the copy with its error and gets no catalogue row; files
// before it stay copied and catalogued. False when the frame should stay open (bad date).
bool CmdCopy_Click(RunState& rs, Ui& ui, const selector::SelectorState& s, UploadFrame& f);
// "Send &Digital": copies the attachment of every send-list row into the signature folder.
void CmdDigital_Click(RunState& rs, Ui& ui, selector::SelectorState& s);

// Copies a file onto a target, replacing it whole: the target is either the old file or the
// complete copy, never a part. DOS paths; the path layer's errors.
void copyReplacing(RunState& rs, const QString& fromDosPath, const QString& toDosPath);

}  // namespace upload
