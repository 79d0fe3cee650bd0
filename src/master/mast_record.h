#pragma once
// What the record form `Mast` does to the browser's record set, without its widgets: loading
// the eight boxes from the current row, saving them, "&Update" in each mode and the four moves.
#include <QString>

#include <optional>

class MasterBrowser;
struct RunState;
class Ui;

namespace dao {
class Recordset;
}

// The texts of the form's eight boxes.
struct MastFields {
    QString TxtCode;       // MSACCODE
    QString TxtName;       // MSACNAME
    QString TxtEmail;      // MSEMAIL
    QString TxtGroup;      // MSGROUP
    QString TxtPwd;        // PWD
    QString TxtPrintfile;  // PRINTFILE
    QString TxtSub;        // MSSUBJECT
    QString TxtMsg;        // MSMESSAGE
};

inline constexpr int MastCodeLength = 6;
inline constexpr int MastNameLength = 40;

// The current row's values (a field without value as empty text); first moves onto the first
// row from before it, onto the last from after it. nullopt when the set holds no row.
std::optional<MastFields> IniFlds(dao::Recordset& data1);
// Writes the boxes into the row being added or edited; an empty name box leaves the name.
void SaveFlds(dao::Recordset& data1, const MastFields& f);

// Why "&Update" would not save the boxes: empty when they may be saved. In mode "ADD" the code
// must be new; in mode "EDIT" it may be the current row's own code. Letter case is ignored.
// The code of rows without a client is no client's, in either mode.
enum class MastRefusal { None, EmptyCode, BadCode, ReservedCode, CodePresent, BadPrintFile };
MastRefusal mastCheck(MasterBrowser& browser, const QString& mode, const MastFields& f);
QString mastRefusalText(MastRefusal r, const MastFields& f);

enum class MastUpdate {
    Nothing,   // another mode: nothing done
    Refused,   // a refusal box was shown; nothing saved
    Failed,    // the database refused the row: its error was shown, nothing saved
    Added,     // the row is in; Data1 and MasterRs are the table anew; the boxes are to be emptied
    Changed,   // the row is saved and "The Current record is Changed " was shown
};
// "&Update" in RecordMode.
MastUpdate mastUpdate(RunState& rs, Ui& ui, MasterBrowser& browser, const MastFields& f);

enum class MastMove { First, Next, Prev, Last };
// A move in mode "DISPL" or "EDIT" on a set with rows, then IniFlds; nullopt otherwise.
std::optional<MastFields> mastMove(RunState& rs, MasterBrowser& browser, MastMove move);
