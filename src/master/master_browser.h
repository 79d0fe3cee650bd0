#pragma once
// The client master browser's commands (`frmVIDEO` without its widgets): the record set
// `Data1` on the browser's own connection, the toolbar dispatcher `Hkey`, the shortcut keys,
// the sorts, the search by name, "Email All" / "Flag All" and the grid's cell commands.
// The window connects the signals to its widgets; tests drive it directly.
#include "platform/dao.h"

#include <QObject>
#include <QString>

#include <memory>

class AppError;
struct RunState;
class Ui;

class MasterBrowser : public QObject {
    Q_OBJECT
public:
    // Toolbar button numbers.
    enum Command {
        CmdAdd = 1, CmdEdit = 2, CmdDelete = 3, CmdPrint = 5, CmdFilter = 7, CmdFind = 8,
        CmdSortAsc = 9, CmdSortDesc = 10, CmdFirst = 12, CmdNext = 13, CmdPrevious = 14,
        CmdLast = 15, CmdRefresh = 17, CmdZoomin = 18, CmdZoomout = 19, CmdExit = 20
    };

    // What Data1 holds, so that the grid can read the same rows without moving it.
    struct Source {
        dao::RecordsetType type = dao::RecordsetType::Dynaset;
        QString sql;    // query (dynaset, snapshot)
        QString index;  // current index of the table (table type)
    };

    // The window's load: its own connection to the program folder's DRAVO.MDB, shared, and the
    // table MASTER as an updatable record set (a dynaset) in Data1. AppError when it cannot.
    MasterBrowser(RunState& rs, Ui& ui, QObject* parent = nullptr);
    ~MasterBrowser() override;

    RunState& runState() { return rs_; }
    Ui& ui() { return ui_; }
    dao::Database& database() { return *db_; }
    dao::Recordset& Data1() { return *data1_; }
    const Source& source() const { return source_; }

    // Puts a record set into Data1 (the query filter and the common-message form use this).
    void openData1(const QString& sql, dao::RecordsetType type = dao::RecordsetType::Dynaset);
    // Table MASTER as a table into Data1, with that index current (none: row order).
    void openData1Table(const QString& index = {});

    // Data1 holds at least one row.
    bool rowsShown() const;

    // Runs the command of a toolbar button number; errors are shown and end the command.
    void Hkey(int CommandIndex);
    // A key pressed in the window (before the control with the focus gets it).
    void keyDown(int key, bool ctrl, bool alt);
    // Esc typed in the window: asks first while MasterRs has an edit or addition in progress.
    void escapeTyped();
    // The find box's text changed.
    void SeekX(const QString& text);
    // The check boxes: set EMAILFILE / FLAG of every row shown, then back to the first row.
    void emailAll(bool ticked);
    void flagAll(bool ticked);
    // Double click on a cell of the current row: column 0 switches FLAG, column 4 EMAILFILE.
    void gridDoubleClick(int column);
    // Click on a column header.
    void headerClick(int column);

    // The record form (or anything else) moved Data1 or changed its current row.
    void notifyCurrentMoved() { emit currentMoved(); }
    void notifyRowChanged() { emit rowChanged(); }

    QString SortField;
    QString SortOrder;
    QString SortSql;
    QString GridSql;

signals:
    void data1Replaced();        // a new record set is in Data1
    void currentMoved();         // Data1 stands on another record
    void rowChanged();           // the current record's values changed
    void rowsChanged();          // values of many records changed
    void findBoxShown(bool shown);
    void recordFormRequested();  // show the record form in RecordMode, in front
    void filterRequested();      // open the query filter
    void printRequested();       // write and open the client list page
    void closeRequested();
    void checkBoxesEnabled(bool enabled);
    void sortButtonsEnabled();

private:
    void run(int command);
    void setAll(const QString& field, bool ticked);
    void showError(const AppError& e);

    RunState& rs_;
    Ui& ui_;
    std::shared_ptr<dao::Database> db_;
    std::unique_ptr<dao::Recordset> data1_;
    Source source_;
};
