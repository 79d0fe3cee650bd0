/*
 * Backs the attachment selector's Upload, Cancel, Copy and Send Digital buttons by switching the
 * selector's buttons and the upload frame, then copying files. Copy opens the catalogue through
 * OpenCatalogue, which fills rs.UploadDb and rs.UploadRs, the only state SeekFile works on, and
 * closes it however Copy ends. For each selected name, uploadCode, uploadCopyName and
 * uploadCatalogName derive the row's Code, the copy's name and the catalogued name. Both Copy and
 * Send Digital copy through copyReplacing and pass a failed copy's error through copyError, so the
 * message names the path concerned.
 */
#include "mail/upload.h"

#include <QRegularExpression>

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "platform/text.h"

namespace upload {

namespace {

const QString kWarning = QStringLiteral("Vantrell Warning");
const QString kCrLf = QStringLiteral("\r\n");

struct TypePair {
    const char* letters;
    const char* fileType;
};

// The default prefixes of the split commands of each report, and the report's file type.
const TypePair kTypes[] = {
    {"NC", "CONTRACT"}, {"BC", "CONTRACT"},      {"BL", "BILL"},         {"PL", "LEDGER"},
    {"DL", "DELIVERY"}, {"OS", "O/S STATEMENT"}, {"SM", "SUMMARY"},      {"CN", "CONFIRMATION"},
    {"DM", "DEMAT INTIMATION"},
};

// Any name ending in HTM in any letter case counts, so "A.htm" and "A.XHTM" do, while "A.HTML"
// does not.
bool isHtmlPage(const QString& name) {
    return name.endsWith(QStringLiteral("HTM"), Qt::CaseInsensitive);
}

// Adds a backslash only when none is last, so "C:\A" and "C:\A\" both give "C:\A\".
QString withBackslash(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

// The program folder as the path layer names it; its native path when no drive reaches it.
QString programFolderDos(RunState& rs) {
    try {
        return rs.FileSys().toDos(rs.ProgramFolder);
    } catch (const AppError&) {
        return rs.ProgramFolder;
    }
}

// The lines of a list file of the program folder; none without the file.
QStringList readListFile(const RunState& rs, const QString& name) {
    // The file is read line by line, and each line is decoded on its own by the selector's text
    // decoding.
    QStringList out;
    if (!rs.hasProgramFile(name))
        return out;
    seq::SeqReader in(rs.programFile(name));
    QByteArray line;
    while (in.readLine(line))
        out << selector::decodeTextLine(line);
    return out;
}

void showError(Ui& ui, const AppError& e) {
    ui.msgBox(errorBoxText(e, 3));
}

// Takes the error by value and returns the copy with ": " and the path added to its description,
// leaving the caller's error unchanged.
AppError naming(AppError e, const QString& dosPath) {
    e.description += QStringLiteral(": ") + dosPath;
    return e;
}

// A failed copy names the file that is missing, or else the place it was to go.
AppError copyError(RunState& rs, const AppError& e, const QString& from, const QString& to) {
    return naming(e, rs.FileSys().fileExists(from) ? to : from);
}

// The catalogue, open exclusively while one Copy runs, closed however the Copy ends.
struct OpenCatalogue {
    RunState& rs;
    // The table is opened after the database, and a failure there closes the database here,
    // because a constructor that throws never runs the destructor.
    OpenCatalogue(RunState& state, const QString& nativePath) : rs(state) {
        rs.UploadDb = dao::Database::open(nativePath, true);
        try {
            rs.UploadRs = rs.UploadDb->openTable(QStringLiteral("prnfile"));
        } catch (const AppError&) {
            close();
            throw;
        }
    }
    ~OpenCatalogue() { close(); }
    // The recordset is released before its database is closed; a second call finds both empty and
    // does nothing more.
    void close() {
        rs.UploadRs.reset();
        if (rs.UploadDb)
            rs.UploadDb->close();
        rs.UploadDb.reset();
    }
};

}  // namespace

// Worked example: "NCABC123_X.HTM" (14 characters) has "_" at index 8, so the result is mid(2, 6),
// "ABC123".
QString uploadCode(const QString& name) {
    const QString t = text::trimBlanks(name);
    if (isHtmlPage(name) && t.size() > 12) {
        const qsizetype cut = t.indexOf(u'_');
        // A page without "_" after its prefix is cut like any other name.
        if (cut >= 2)
            return t.mid(2, cut - 2);
        // An "_" in the first two columns gives an empty code.
        if (cut >= 0)
            return QString();
    }
    // Drops two leading characters and the last four; "NC12345.PRN" (11 characters) gives mid(2,
    // 5), "12345". A name of 6 characters or fewer gives an empty code.
    return t.mid(2, qMax<qsizetype>(0, t.size() - 6));
}

bool fitsFileType(const QString& name, const QString& fileType) {
    const QString letters = name.left(2);
    // Both strings must match exactly; CONTRACT accepts both NC and BC, so "BL0001.PRN" fits
    // "BILL" but not "bill".
    for (const TypePair& p : kTypes)
        if (letters == QLatin1String(p.letters) && fileType == QLatin1String(p.fileType))
            return true;
    return false;
}

// Day comes first and the separators may be mixed, so "14-12/2004" is also read.
QDate parseFileDate(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    int year = m.captured(3).toInt();
    // Two-digit years as the platform reads them: 00 to 29 this century, the rest the last.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // QDate rejects impossible values, so "31/02/2004" gives an invalid date, and Copy then asks
    // for the date again.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString uploadCopyName(const QString& name, const QDate& date) {
    if (isHtmlPage(name))
        return name;
    // The last four characters are taken as the extension; "NC12345.PRN" dated 14 Dec 2004 becomes
    // "NC12345_14122004.PRN".
    return name.left(name.size() - 4) + u'_' + date.toString(QStringLiteral("ddMMyyyy")) +
           name.right(4);
}

QString uploadCatalogName(const QString& name, const QString& exch, const QDate& date) {
    if (isHtmlPage(name))
        return name;
    // With exchange "EX" the same file is catalogued as "NC12345_EX14122004.PRN".
    return name.left(name.size() - 4) + u'_' + exch + date.toString(QStringLiteral("ddMMyyyy")) +
           name.right(4);
}

void SeekFile(RunState& rs, const QString& code, const QString& fileName, const QString& fileType,
              const QString& fileDate, const QString& exch) {
    // Needs the catalogue that OpenCatalogue opens; outside Copy there is no recordset and
    // ObjectNotSet is thrown.
    if (!rs.UploadRs)
        throw AppError(err::ObjectNotSet);
    dao::Recordset& t = *rs.UploadRs;
    t.setIndex(QStringLiteral("FILENAME"));
    // An empty table adds a row without searching, even for an empty name; a filled table writes
    // nothing for an empty name.
    if (t.recordCount() > 0) {
        if (fileName.isEmpty())
            return;
        t.seek(QStringLiteral("="), {fileName});
        if (t.noMatch())
            t.addNew();
        else
            t.edit();
    } else {
        t.addNew();
    }
    // The same fields are written whether the row is new or edited, and update then commits them.
    t.setValue(QStringLiteral("Code"), code);
    t.setValue(QStringLiteral("FileName"), fileName);
    t.setValue(QStringLiteral("filedload"), fileName);
    t.setValue(QStringLiteral("FILETYPE"), fileType);
    t.setValue(QStringLiteral("FILEDATE"), fileDate);
    t.setValue(QStringLiteral("EXCH"), exch);
    t.update();
}

void copyReplacing(RunState& rs, const QString& fromDosPath, const QString& toDosPath) {
    dos::DosFs& fs = rs.FileSys();
    fs.toNativeExisting(fromDosPath);  // a missing source is reported before anything else
    // The copy goes to the temporary path given by replaceWhole, reached through its DOS name,
    // with overwriting allowed.
    dos::replaceWhole(fs.toNativeForCreate(toDosPath), dos::Whole::File,
                      [&](const QString& temp) { fs.copyFile(fromDosPath, fs.toDos(temp), true); });
}

void CmdUpload_Click(RunState& rs, selector::SelectorState& s, UploadFrame& f, const QDate& today) {
    // The send buttons stay off and Select stays on while the frame is shown; CmdNo_Click restores
    // them from the can flags.
    s.CmdSendPrn = s.CmdSendZip = s.CmdDigital = s.CmdUpload = false;
    s.CmdOK = true;
    // Each Upload adds the lines once more, as the lists have always done.
    f.CboExchItems << readListFile(rs, QStringLiteral("exch.txt"));
    f.CboFileTypeItems << readListFile(rs, QStringLiteral("FileType.txt"));
    // value(0) is empty when the list is, so a missing exch.txt leaves no exchange chosen.
    f.CboExch = f.CboExchItems.value(0);
    f.CboFileType = f.CboFileTypeItems.value(0);
    // The same format that parseFileDate reads back.
    f.TxtFileDate = today.toString(QStringLiteral("dd/MM/yyyy"));
    f.shown = true;
}

void CmdNo_Click(selector::SelectorState& s, UploadFrame& f) {
    s.CmdSendPrn = s.CmdSendZip = s.canSend;
    s.CmdDigital = s.canDigital;
    s.CmdUpload = s.canUpload;
    s.CmdOK = false;
    f.shown = false;
}

bool CmdCopy_Click(RunState& rs, Ui& ui, const selector::SelectorState& s, UploadFrame& f) {
    // Kept outside the try because programFolderDos catches its own errors.
    const QString programDos = programFolderDos(rs);
    try {
        const QString uploadDos = withBackslash(programDos) + QStringLiteral("UPLOAD");
        // The catalogue is opened before the selection is checked, so a missing PRNFILE.MDB is
        // reported even with nothing selected.
        OpenCatalogue catalogue(
            rs, rs.FileSys().toNativeExisting(uploadDos + QStringLiteral("\\PRNFILE.MDB")));
        if (s.lstselect.isEmpty()) {
            ui.msgBox(QStringLiteral("Please Select the filename first ") + kCrLf +
                          QStringLiteral("and then click Send Prn"),
                      MsgButtons::Ok, kWarning);
            return true;
        }
        const QDate date = parseFileDate(f.TxtFileDate);
        if (!date.isValid()) {
            ui.msgBox(QStringLiteral("Please Enter the File Date as DD/MM/YYYY"), MsgButtons::Ok,
                      kWarning);
            // False keeps the frame open for a new date; the catalogue still closes on the way
            // out.
            return false;
        }
        const QString from = withBackslash(text::trimBlanks(s.LblDir));
        int copied = 0;
        for (const QString& name : s.lstselect) {
            // Names under 9 characters are skipped silently and not counted.
            if (name.size() < 9)
                continue;
            const QString code = uploadCode(name);
            // The copy uses the dated name without the exchange; the catalogue row gets the name
            // with it.
            const QString target = uploadDos + u'\\' + uploadCopyName(name, date);
            try {
                copyReplacing(rs, from + name, target);
            } catch (const AppError& e) {
                throw copyError(rs, e, from + name, target);
            }
            ++copied;
            // Files whose prefix does not pair with the chosen type are still copied and counted,
            // but get no row.
            if (fitsFileType(name, f.CboFileType))
                SeekFile(rs, code, uploadCatalogName(name, f.CboExch, date), f.CboFileType,
                         f.TxtFileDate, f.CboExch);
        }
        ui.msgBox(QStringLiteral("Your ") + QString::number(copied) +
                      QStringLiteral(" Files are copied into ") + kCrLf + programDos +
                      QStringLiteral("\\UPLOAD folder .. "),
                  MsgButtons::Ok, QStringLiteral("Vantrell Message"));
        // The frame is hidden only here; an error ends in the catch below, which returns true with
        // the frame still shown.
        f.shown = false;
        return true;
    } catch (const AppError& e) {
        showError(ui, e);
        return true;
    }
}

void CmdDigital_Click(RunState& rs, Ui& ui, selector::SelectorState& s) {
    // Unlike Upload, this leaves CmdUpload as it was.
    s.CmdSendPrn = s.CmdSendZip = s.CmdDigital = false;
    s.CmdOK = true;
    if (s.lstselect.isEmpty()) {
        ui.msgBox(QStringLiteral("Please Select the filename first ") + kCrLf +
                      QStringLiteral("and then click Send Prn"),
                  MsgButtons::Ok, kWarning);
        return;
    }
    // A blank folder would put every client's files at the top of the drive.
    if (text::trimBlanks(rs.SignFolder).isEmpty()) {
        ui.msgBox(QStringLiteral("Digital Signature Path not Defined"), MsgButtons::Ok, kWarning);
        return;
    }
    try {
        // Needs the send-list database to be open already.
        if (!rs.SendListDb)
            throw AppError(err::ObjectNotSet);
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
        dao::Recordset& rows = *rs.SendListRs;
        const QString folder = withBackslash(text::trimBlanks(rs.SignFolder));
        // The folder is checked before any copy, and the error names the trimmed folder without
        // its added backslash.
        if (!rs.FileSys().folderExists(folder))
            throw naming(AppError(err::PathNotFound), text::trimBlanks(rs.SignFolder));
        for (; !rows.eof(); rows.moveNext()) {
            const QString file = rows.value(QStringLiteral("MSATTACHMENT")).toString();
            if (file.isEmpty())
                continue;
            // Keeps only what follows the last backslash: "C:\OUT\NC1.PRN" goes to folder +
            // "NC1.PRN", and a name without one is kept whole.
            const QString target = folder + file.mid(file.lastIndexOf(u'\\') + 1);
            try {
                copyReplacing(rs, file, target);
            } catch (const AppError& e) {
                throw copyError(rs, e, file, target);
            }
        }
        // Leaves the send list on its first row; after an error the catch skips this, and the list
        // stays where the copy stopped.
        if (rows.recordCount() > 0)
            rows.moveFirst();
    } catch (const AppError& e) {
        showError(ui, e);
    }
}

}  // namespace upload
