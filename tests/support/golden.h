#pragma once
// Golden-file tests of the splitters. A case is a folder
//   tests/fixtures/<area>/<splitter>/<case>/
// holding
//   input.prn     the print file (small, column exact, CR LF)
//   master.csv    MASTER rows: a header line of field names, then one line per client;
//                 an empty field has no value, "" is empty text, Yes/No fields take Y or N
//                 (no file: an empty master)
//   case.txt      optional "key = value" lines:
//                   open = C:\PRN\INPUT.PRN  where the print file is put and what the open
//                                            dialog answers ("cancel" cancels it)
//                   prefix = bcx             typed into the prefix dialog, then OK
//                   prefix-close = bcx       typed, then the close box
//                   path = \MISSING          the Path setting before the run
//                   date = 2004-01-02        the run's date (RunDate; default today)
//                   reportno = 44            ReportNo before the run
//                   splitdone = 1            SplitDone before the run (default 0)
//                   emailflag = 1            EmailFlag as an earlier command left it
//                   refuse = _B22.           the write layer refuses every file whose native
//                                            path holds this text (70), as a read-only file
//                   (a test may read further keys of its own with caseOption)
//   before/       optional files put into the output folder before the run
//   program/      optional files put into the program folder (ContName.txt, NSECONT.TXT, ...)
//   contract.txt  optional layout records of table `contract`, one "L2|L1|L3" line each
//                 (the vendor files' form; L4 = 0), in table order; without one, the
//                 contract.txt beside the case folders, which a converter's cases share
//   expected/     every file of the output folder after the run, byte for byte
//   outcome.txt   SplitDone, FilePrefix, ReportNo and ContractFirmName (when not empty), the
//                 dialogs, every box shown and the last status
// The run happens in a fresh program folder with the scripted UI; nothing may change outside
// the output folder. With VANTRELL_UPDATE_GOLDEN=1 the case's expected/ and outcome.txt are
// written from the run instead of compared (read them before keeping them).
#include "frame/run_state.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace dao {
class Recordset;
}

// Adds the rows of a master fixture (see above) to a MASTER record set.
void loadMasterRows(dao::Recordset& master, const QString& csvPath);
// Adds the layout records of a contract.txt (see above) to a `contract` record set.
void loadLayoutRows(dao::Recordset& contract, const QString& path);

// A program folder ready for a splitting run: drive C: with C:\REPORTS (the output folder of
// the stored settings) and C:\PRN, the main database open with MASTER (index "MSACCODE") and
// SETTING, the layout database open, OutFolder and the open dialog's start folder set, the firm
// name as the idle status.
class SplitWorld {
public:
    SplitWorld();
    ~SplitWorld();

    TempProgramFolder folder;
    RunState rs;
    ScriptedUi ui;

    // One MASTER row through the run's own table; an empty printFile leaves the field unset.
    void addClient(const QString& code, bool emailFile, const QString& printFile = {});
    void addMasterRow(const QVariantMap& fields);
    // Rows of a master fixture (see above).
    void loadMaster(const QString& csvPath);
    // Layout records of table `contract` from "L2|L1|L3" lines (see above).
    void loadLayout(const QString& path);
    // A file of the program folder.
    void putProgramFile(const QString& name, const QByteArray& bytes);

    QString native(const QString& dosPath);
    void putFile(const QString& dosPath, const QByteArray& bytes);
    QByteArray fileBytes(const QString& dosPath);
    // Name -> bytes of every file in a DOS folder (empty when it does not exist).
    QMap<QString, QByteArray> files(const QString& dosFolder);
    // Relative path -> bytes of every file under drive C:.
    QMap<QString, QByteArray> driveC();
};

namespace golden {

// One QTest row per case folder of tests/fixtures/<area>/<splitter>, with the column "caseDir".
void addCaseRows(const QString& area, const QString& splitter);
// The same for several splitters' folders, with the column "report" as well: the folder's index
// in the list; rows named "<folder>/<case>".
void addCaseRows(const QString& area, const QStringList& folders);

using Command = std::function<void(RunState&, Ui&)>;

// Runs the case and compares; returns the differences, empty when it matches.
QString runCase(const QString& caseDir, const Command& command);

// Runs a File menu entry as the splitting and conversion libraries connect it, its open dialog
// cancelled: the run starts from its default prefix and the PRN filter, shows nothing and
// leaves SplitDone 0. Returns the problems, empty when none.
QString cancelledEntryProblems(const QString& menuName, const QString& prefix);
// Name -> bytes of every file in a folder (native path).
QMap<QString, QByteArray> folderFiles(const QString& path);
// A "key = value" line of the case's case.txt, or otherwise.
QString caseOption(const QString& caseDir, const QString& key, const QString& otherwise = {});

// The outcome text of a run (the form of outcome.txt).
QString outcomeText(const RunState& rs, const ScriptedUi& ui);

// 256 KB of random bytes from the seed, with plenty of line and page ends among them.
QByteArray junkBytes(quint32 seed);
// Input that is no report of the splitter: rows with the column "input" (bytes), one per seed
// of junk bytes, one per other splitter's main case (its
// clients_by_email_flag_and_print_group/input.prn under tests/fixtures/split)
// and, for a converter (area "html"), one per case of every other converter (the folders of
// tests/fixtures/html with a contract.txt).
void addBadInputRows(const QString& splitter, const QString& area = QStringLiteral("split"));
// Runs the command on the input, with the layout records of the file given: one box, SplitDone
// 1 only with the success message, nothing changed outside the output folder. Returns the
// problems, empty when there are none.
QString runOnBadInput(const QByteArray& input, const Command& command, const QString& layout = {});

}  // namespace golden
