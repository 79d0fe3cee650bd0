/*
 * Holds the record form's logic on the browser's Data1 record set, separate from any widget.
 * IniFlds reads the current row into MastFields, and SaveFlds writes MastFields back into a row
 * already put in addNew or edit. mastCheck validates the code and the print file, and looks the
 * code up in a separate MASTER table on index MSACCODE. mastUpdate combines these according to
 * RecordMode and reports every failure through Ui. IniFlds and mastMove let an AppError propagate
 * to the caller.
 */
#include "master/mast_record.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/client_row.h"
#include "master/master_browser.h"
#include "master/master_table.h"
#include "platform/dao.h"
#include "platform/errors.h"

namespace {

bool inMoveMode(const QString& mode) {
    return mode == QLatin1String("DISPL") || mode == QLatin1String("EDIT");
}

}  // namespace

// Leaves BOF or EOF before reading, so a set standing past either end still yields a row. An email
// or password without a value becomes empty text.
std::optional<MastFields> IniFlds(dao::Recordset& d) {
    if (d.recordCount() == 0)
        return std::nullopt;
    if (d.bof())
        d.moveFirst();
    if (d.eof())
        d.moveLast();
    MastFields f;
    const master::ClientRow client(d);
    f.TxtCode = client.code();
    f.TxtName = client.name();
    f.TxtEmail = client.email().value_or(QString());
    f.TxtGroup = client.group();
    f.TxtPwd = client.password().value_or(QString());
    f.TxtPrintfile = client.printFile();
    f.TxtSub = client.subject();
    f.TxtMsg = client.message();
    return f;
}

void SaveFlds(dao::Recordset& d, const MastFields& f) {
    d.setValue(master::field::Code, f.TxtCode);
    if (!f.TxtName.isEmpty())
        d.setValue(master::field::Name, f.TxtName);
    d.setValue(master::field::Email, f.TxtEmail);
    d.setValue(master::field::Subject, f.TxtSub);
    d.setValue(master::field::Message, f.TxtMsg);
    d.setValue(master::field::Group, f.TxtGroup);
    d.setValue(master::field::PrintFile, f.TxtPrintfile);
    d.setValue(master::field::Password, f.TxtPwd);
}

// The checks run in order and the first failure wins. For example, an empty code gives EmptyCode
// even when the print file is also bad. An empty print file is allowed.
MastRefusal mastCheck(MasterBrowser& browser, const QString& mode, const MastFields& f) {
    if (f.TxtCode.isEmpty())
        return MastRefusal::EmptyCode;
    if (!master::isFileNamePart(f.TxtCode))
        return MastRefusal::BadCode;
    if (master::isNoClientCode(f.TxtCode))
        return MastRefusal::ReservedCode;
    if (!f.TxtPrintfile.isEmpty() && !master::isFileNamePart(f.TxtPrintfile))
        return MastRefusal::BadPrintFile;
    // The code the row keeps in mode "EDIT" is its own, whatever its letter case.
    if (mode == QLatin1String("EDIT")) {
        dao::Recordset& d = browser.Data1();
        // Skips the lookup only when Data1 stands on a row. Example: current row "ab12" and box
        // "AB12" gives None. Any other code falls through to the table lookup, so an edit cannot
        // take another client's code.
        if (!d.bof() && !d.eof() && master::ClientRow(d).code().compare(f.TxtCode, Qt::CaseInsensitive) == 0)
            return MastRefusal::None;
    }
    // A separate table object is opened for the lookup, so Data1's current row is not moved. A
    // match on "=" means the code is taken.
    std::unique_ptr<dao::Recordset> t = browser.database().openTable(QStringLiteral("MASTER"));
    t->setIndex(QStringLiteral("MSACCODE"));
    t->seek(QStringLiteral("="), {f.TxtCode});
    return t->noMatch() ? MastRefusal::None : MastRefusal::CodePresent;
}

// None maps to empty text. The trailing return covers values outside the enum.
QString mastRefusalText(MastRefusal r, const MastFields& f) {
    switch (r) {
    case MastRefusal::None:
        return {};
    case MastRefusal::EmptyCode:
        return QStringLiteral("Please enter the Client Code.");
    case MastRefusal::BadCode:
        return QStringLiteral("The Client Code may hold only letters, digits and \"-\".");
    case MastRefusal::ReservedCode:
        return QStringLiteral("The Client Code ") + f.TxtCode +
               QStringLiteral(" is kept for mails without a client. Please choose another code.");
    case MastRefusal::CodePresent:
        return QStringLiteral("The Client Code ") + f.TxtCode + QStringLiteral(" is already present.");
    case MastRefusal::BadPrintFile:
        return QStringLiteral("The Print File may hold only letters, digits and \"-\".");
    }
    return {};
}

// In EDIT, Data1 must stand on a row; otherwise a NoCurrentRecord error is raised and reported as
// Failed. On any AppError, a pending addNew or edit is cancelled so that Data1 is not left in edit
// mode.
MastUpdate mastUpdate(RunState& rs, Ui& ui, MasterBrowser& browser, const MastFields& f) {
    const QString mode = rs.RecordMode;
    const bool adding = mode == QLatin1String("ADD");
    if (!adding && mode != QLatin1String("EDIT"))
        return MastUpdate::Nothing;
    // Taken before the try block so that the catch block can cancel on the same record set.
    dao::Recordset* d = &browser.Data1();
    try {
        if (!adding && (d->bof() || d->eof()))
            throw AppError(err::NoCurrentRecord);
        const MastRefusal r = mastCheck(browser, mode, f);
        if (r != MastRefusal::None) {
            ui.msgBox(mastRefusalText(r, f));
            return MastUpdate::Refused;
        }
        if (adding)
            d->addNew();
        else
            d->edit();
        SaveFlds(*d, f);
        d->update();
    } catch (const AppError& e) {
        if (d->editMode() != dao::EditMode::None)
            d->cancelUpdate();
        ui.msgBox(errorBoxText(e, 4));
        return MastUpdate::Failed;
    }
    // An edit ends here. After an addition, errors from reopening Data1 or MasterRs are only
    // shown: the row is already saved, so the result is still Added.
    if (!adding) {
        browser.notifyRowChanged();
        ui.msgBox(QStringLiteral("The Current record is Changed "));
        return MastUpdate::Changed;
    }
    try {
        browser.openData1Table();
        // The client lookups find the new client at once.
        if (rs.MainDb) {
            rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
            rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
        }
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 4));
    }
    return MastUpdate::Added;
}

// Next and Prev stop at the ends. Example: with three rows and row 3 current, moveNext reaches EOF
// and moveLast returns to row 3. currentMoved is emitted before the boxes are reloaded.
std::optional<MastFields> mastMove(RunState& rs, MasterBrowser& browser, MastMove move) {
    if (!inMoveMode(rs.RecordMode))
        return std::nullopt;
    dao::Recordset& d = browser.Data1();
    if (d.recordCount() == 0)
        return std::nullopt;
    switch (move) {
    case MastMove::First:
        d.moveFirst();
        break;
    case MastMove::Next:
        if (!d.eof())
            d.moveNext();
        if (d.eof())
            d.moveLast();
        break;
    case MastMove::Prev:
        if (!d.bof())
            d.movePrevious();
        if (d.bof())
            d.moveFirst();
        break;
    case MastMove::Last:
        d.moveLast();
        break;
    }
    browser.notifyCurrentMoved();
    return IniFlds(d);
}
