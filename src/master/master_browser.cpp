/*
 * Owns a database connection and the record set Data1 over the MASTER table. It turns toolbar
 * numbers, shortcut keys, find text, the check boxes and grid clicks into record-set operations,
 * and reports the results through signals. Data1 is replaced only through openData1 or
 * openData1Table, which also record Source and emit data1Replaced. Hkey is the entry point for
 * toolbar commands and turns an AppError into a message box. RunState's RecordMode, FilterSql,
 * SortColumn and MasterRs are shared with the record form and the filter.
 */
#include "master/master_browser.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/master_table.h"
#include "platform/errors.h"

namespace {

const QString kWarning = QStringLiteral("Vantrell Warning");

// A flag counts as ticked only when it holds a valid, non-null value whose integer is nonzero.
bool yes(const QVariant& v) { return v.isValid() && !v.isNull() && v.toInt() != 0; }

}  // namespace

MasterBrowser::MasterBrowser(RunState& rs, Ui& ui, QObject* parent)
    : QObject(parent), rs_(rs), ui_(ui) {
    db_ = dao::Database::open(rs.programFile(QStringLiteral("DRAVO.MDB")), false);
    openData1(QStringLiteral("MASTER"), dao::RecordsetType::Dynaset);
}

MasterBrowser::~MasterBrowser() = default;

// A Table type ignores sql and opens MASTER without an index. The new set is opened before Data1
// is replaced, so if the open throws, the old Data1 and source_ stay in place.
void MasterBrowser::openData1(const QString& sql, dao::RecordsetType type) {
    if (type == dao::RecordsetType::Table) {
        openData1Table();
        return;
    }
    std::unique_ptr<dao::Recordset> next = db_->openRecordset(sql, type);
    data1_ = std::move(next);
    source_ = Source{type, sql, {}};
    emit data1Replaced();
}

void MasterBrowser::openData1Table(const QString& index) {
    std::unique_ptr<dao::Recordset> next = db_->openTable(QStringLiteral("MASTER"));
    if (!index.isEmpty())
        next->setIndex(index);
    data1_ = std::move(next);
    source_ = Source{dao::RecordsetType::Table, QStringLiteral("MASTER"), index};
    emit data1Replaced();
}

bool MasterBrowser::rowsShown() const {
    return data1_ && data1_->recordCount() > 0;
}

// NotSupported gets its own text about deleting in sorted order; any other error uses
// errorBoxText.
void MasterBrowser::showError(const AppError& e) {
    if (e.number == err::NotSupported)
        ui_.msgBox(QStringLiteral("You can not delete the record when you are in Sorted Order"));
    else
        ui_.msgBox(errorBoxText(e, 2));
}

void MasterBrowser::Hkey(int CommandIndex) {
    try {
        run(CommandIndex);
    } catch (const AppError& e) {
        showError(e);
    }
}

// The first switch handles commands that work on an empty Data1. All remaining commands need at
// least one row.
void MasterBrowser::run(int command) {
    dao::Recordset& d = *data1_;
    switch (command) {
    case CmdAdd:
        emit findBoxShown(false);
        rs_.RecordMode = QStringLiteral("ADD");
        // Data1 is reopened as the plain table before the form is requested in ADD mode.
        openData1Table();
        emit recordFormRequested();
        return;
    case CmdEdit:
        emit findBoxShown(false);
        if (rowsShown()) {
            rs_.RecordMode = QStringLiteral("EDIT");
            emit recordFormRequested();
        }
        return;
    case CmdDelete:
        emit findBoxShown(false);
        if (rowsShown()) {
            // Only Yes deletes. When the delete fails, the check boxes are updated before the
            // error is rethrown to Hkey. After a delete, Data1 is reopened over all rows, which
            // drops any filter or sort.
            const MsgAnswer a = ui_.msgBox(QStringLiteral("Are you sure you want to delete ?"),
                                           MsgButtons::YesNoCancel, kWarning);
            if (a == MsgAnswer::Yes) {
                try {
                    d.deleteCurrent();
                } catch (const AppError&) {
                    emit checkBoxesEnabled(rowsShown());
                    throw;
                }
                GridSql = QStringLiteral("SELECT * FROM MASTER ");
                openData1(GridSql, dao::RecordsetType::Dynaset);
            }
        }
        emit checkBoxesEnabled(rowsShown());
        return;
    case CmdPrint:
        emit printRequested();
        return;
    case CmdExit:
        emit closeRequested();
        return;
    default:
        break;
    }

    if (!rowsShown())
        return;
    switch (command) {
    case CmdFilter:
        emit filterRequested();
        // The signal is emitted synchronously, so a FilterSql set by a connected slot is applied
        // here. An empty FilterSql leaves Data1 as it is.
        if (!rs_.FilterSql.isEmpty())
            openData1(rs_.FilterSql, dao::RecordsetType::Dynaset);
        return;
    case CmdFind:
        emit findBoxShown(true);
        return;
    case CmdSortAsc:
    case CmdSortDesc: {
        emit findBoxShown(false);
        SortOrder = command == CmdSortAsc ? QStringLiteral("ASC") : QStringLiteral("DESC");
        const QStringList& fields = master::gridFields();
        // A SortColumn outside gridFields falls back to the first grid field. Example: with no
        // filter, the ascending command and field F, the query becomes "SELECT * FROM MASTER ORDER
        // BY F ASC".
        SortField = fields.value(rs_.SortColumn, fields.first());
        SortSql = rs_.FilterSql.isEmpty() ? QStringLiteral("SELECT * FROM MASTER ORDER BY ")
                                          : rs_.FilterSql + QStringLiteral(" ORDER BY ");
        SortSql += SortField + QLatin1Char(' ') + SortOrder;
        openData1(SortSql, dao::RecordsetType::Dynaset);
        return;
    }
    case CmdFirst:
        emit findBoxShown(false);
        d.moveFirst();
        emit currentMoved();
        return;
    case CmdNext:
        emit findBoxShown(false);
        if (!d.eof())
            d.moveNext();
        if (d.eof())
            d.moveLast();
        emit currentMoved();
        return;
    case CmdPrevious:
        if (!d.bof())
            d.movePrevious();
        if (d.bof())
            d.moveFirst();
        emit currentMoved();
        return;
    case CmdLast:
        d.moveLast();
        emit currentMoved();
        return;
    // Refresh clears the filter and the sort field, then reopens all rows.
    case CmdRefresh:
        rs_.FilterSql.clear();
        SortField.clear();
        GridSql = QStringLiteral("SELECT * FROM MASTER ");
        openData1(GridSql, dao::RecordsetType::Dynaset);
        return;
    default:
        return;  // separators and the two zoom buttons
    }
}

// Return or Enter opens the form in DISPL mode. Ctrl entries need Ctrl and the others need Alt, so
// Ctrl+A adds a row while Alt+A sorts ascending. Every matching entry runs through Hkey.
void MasterBrowser::keyDown(int key, bool ctrl, bool alt) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        rs_.RecordMode = QStringLiteral("DISPL");
        emit recordFormRequested();
    }
    struct Shortcut {
        bool ctrl;
        int key;
        int command;
    };
    static const Shortcut shortcuts[] = {
        {true, Qt::Key_A, CmdAdd},        {true, Qt::Key_E, CmdEdit},      {true, Qt::Key_D, CmdDelete},
        {true, Qt::Key_F, CmdFilter},     {true, Qt::Key_S, CmdFind},      {false, Qt::Key_A, CmdSortAsc},
        {false, Qt::Key_D, CmdSortDesc},  {false, Qt::Key_T, CmdFirst},    {false, Qt::Key_N, CmdNext},
        {false, Qt::Key_P, CmdPrevious},  {false, Qt::Key_L, CmdLast},     {true, Qt::Key_R, CmdRefresh},
    };
    for (const Shortcut& s : shortcuts)
        if (s.key == key && (s.ctrl ? ctrl : alt))
            Hkey(s.command);
}

void MasterBrowser::escapeTyped() {
    // Asks first only while MasterRs exists and has an edit pending. Any answer other than No
    // closes the window.
    if (rs_.MasterRs && rs_.MasterRs->editMode() != dao::EditMode::None) {
        if (ui_.msgBox(QStringLiteral("Are You Sure You Want to Cancel Editing"), MsgButtons::YesNo) ==
            MsgAnswer::No)
            return;
    }
    emit closeRequested();
}

// Every call reopens Data1 as the table on MSACNAME, which drops any filter or sort; empty text
// stops after that reopen. A ">=" seek lands on the first name not below the text. currentMoved is
// emitted even when nothing matches, and the warning follows.
void MasterBrowser::SeekX(const QString& text) {
    try {
        openData1Table(QStringLiteral("MSACNAME"));
        if (data1_->recordCount() > 0 && !text.isEmpty()) {
            data1_->seek(QStringLiteral(">="), {text});
            emit currentMoved();
            if (data1_->noMatch())
                ui_.msgBox(QStringLiteral("Name not found!"), MsgButtons::Ok, kWarning);
        }
    } catch (const AppError& e) {
        ui_.msgBox(errorBoxText(e, 2));
    }
}

void MasterBrowser::setAll(const QString& field, bool ticked) {
    if (!rowsShown())
        return;
    dao::Recordset& d = *data1_;
    // One transaction: the rows shown change together or not at all.
    db_->beginTrans();
    try {
        for (d.moveFirst(); !d.eof(); d.moveNext()) {
            d.edit();
            d.setValue(field, ticked);
            d.update();
        }
        db_->commitTrans();
    } catch (const AppError& e) {
        // On failure, any pending edit is cancelled and the transaction rolled back, and
        // rowsChanged is emitted so the grid reads the restored values again.
        if (d.editMode() != dao::EditMode::None)
            d.cancelUpdate();
        db_->rollback();
        emit rowsChanged();
        ui_.msgBox(errorBoxText(e, 2));
        return;
    }
    // Only a successful run returns to the first row.
    d.moveFirst();
    emit rowsChanged();
    emit currentMoved();
}

void MasterBrowser::emailAll(bool ticked) { setAll(QStringLiteral("EMAILFILE"), ticked); }

void MasterBrowser::flagAll(bool ticked) { setAll(QStringLiteral("FLAG"), ticked); }

// Only columns 0 and 4 map to a field. The value is flipped on the current row, and nothing
// happens when Data1 is at BOF or EOF.
void MasterBrowser::gridDoubleClick(int column) {
    QString field;
    if (column == 0)
        field = QStringLiteral("FLAG");
    else if (column == 4)
        field = QStringLiteral("EMAILFILE");
    else
        return;
    dao::Recordset& d = *data1_;
    try {
        if (d.bof() || d.eof())
            return;
        const bool was = yes(d.value(field));
        d.edit();
        d.setValue(field, !was);
        d.update();
    } catch (const AppError& e) {
        if (d.editMode() != dao::EditMode::None)
            d.cancelUpdate();
        ui_.msgBox(errorBoxText(e, 2));
        return;
    }
    emit rowChanged();
}

// Only stores the column and field for the next sort command; Data1 is not reopened. Columns
// outside gridFields are ignored.
void MasterBrowser::headerClick(int column) {
    const QStringList& fields = master::gridFields();
    if (column < 0 || column >= fields.size())
        return;
    rs_.SortColumn = column;
    SortField = fields[column];
    emit sortButtonsEnabled();
}
