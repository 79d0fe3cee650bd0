/*
 * Tests MasterBrowser, the client master grid's logic, and MasterGridModel, which turns the
 * browser's Data1 into grid text. Commands are driven through Hkey (with Cmd constants or raw
 * numbers), header clicks, double clicks, keyDown and SeekX. Browser seeds four clients, then
 * builds the browser and a model on it over one MasterWorld. After each step, codes() and
 * current() therefore read what the grid would show. Outcomes are checked on SortSql, FilterSql,
 * RecordMode, Data1's recordset type, the browser's signals, the scripted UI's boxes, and MASTER
 * as a fresh connection stores it.
 */
#include "master/master_browser.h"
#include "master/master_grid_model.h"
#include "master/master_world.h"
#include "platform/errors.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Four clients in code order; names, flags and passwords chosen so that every sort differs.
struct Browser {
    MasterWorld w;
    std::unique_ptr<MasterBrowser> b;
    std::unique_ptr<MasterGridModel> model;

    // K17 is inserted first, so the table's own order (K17, A02, B33, C44) differs from code
    // order. The browser is created only after all four rows exist.
    Browser() {
        add("K17", "mehta & sons", "k@example.com", true, false, "s3cret");
        add("A02", "Zed Traders", "a@example.com", false, true, "");
        add("B33", "Apex Shares", "b@example.com", true, true, QString());
        add("C44", "ab finance", "c@example.com", false, false, "pw");
        b = std::make_unique<MasterBrowser>(w.rs, w.ui);
        model = std::make_unique<MasterGridModel>(*b);
    }

    // A null pwd becomes a null QVariant, so B33's PWD has no value at all, unlike A02's empty
    // text. The grid test needs both cases.
    void add(const char* code, const char* name, const char* email, bool emailFile, bool flag,
             const QString& pwd) {
        w.folder.addMasterRow({{"MSACCODE", code}, {"MSACNAME", name}, {"MSEMAIL", email},
                               {"EMAILFILE", emailFile}, {"FLAG", flag},
                               {"PWD", pwd.isNull() ? QVariant() : QVariant(pwd)}});
    }

    // The codes of the grid's rows in code order (a query without ORDER BY comes in the
    // database's order).
    QStringList sortedCodes() const {
        QStringList out = codes();
        out.sort();
        return out;
    }

    // The codes of the grid's rows, top to bottom.
    QStringList codes() const {
        QStringList out;
        // Column 1 holds MSACCODE, as the header check in opensWholeTable shows.
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->cellText(r, 1);
        return out;
    }

    // Empty when the model has no current row, as after a name search past the last name.
    QString current() const {
        const int r = model->currentRow();
        return r < 0 ? QString() : model->cellText(r, 1);
    }
};

}  // namespace

class TestMasterBrowser : public QObject {
    Q_OBJECT
private slots:
    void opensWholeTable();
    void gridShowsYesNoAndMaskedPassword();
    void sorts_data();
    void sorts();
    void moves();
    void emptyResultDisablesRowCommands();
    void deleteAsks_data();
    void deleteAsks();
    void deleteOnNotUpdatableSet();
    void doubleClickSwitches_data();
    void doubleClickSwitches();
    void emailAllAndFlagAllOnRowsShown();
    void searchByName_data();
    void searchByName();
    void escape();
    void shortcutKeys();
    void refreshClearsFilter();
};

// On opening, every client is shown in an order the test leaves open, and the first row is
// current. The ten columns come in the listed order, with FLAG ahead of the code.
void TestMasterBrowser::opensWholeTable() {
    Browser t;
    QCOMPARE(t.sortedCodes(), (QStringList{"A02", "B33", "C44", "K17"}));
    QCOMPARE(t.current(), t.codes().first());
    QVERIFY(t.b->rowsShown());
    for (int c = 0; c < t.model->columnCount(); ++c)
        QCOMPARE(t.model->headerData(c, Qt::Horizontal).toString(),
                 QStringList({"FLAG", "MSACCODE", "MSACNAME", "MSEMAIL", "EMAILFILE", "PRINTFILE", "MSGROUP",
                              "MSSUBJECT", "MSMESSAGE", "PWD"})[c]);
}

// K17 has FLAG false and EMAILFILE true, so row 0 shows No in column 0 and Yes in column 4. Any
// password text (K17, C44) shows as the mask, while empty text and no value both show blank.
void TestMasterBrowser::gridShowsYesNoAndMaskedPassword() {
    Browser t;
    t.b->openData1Table();  // row order: K17, A02, B33, C44
    QCOMPARE(t.codes(), (QStringList{"K17", "A02", "B33", "C44"}));
    QCOMPARE(t.model->cellText(0, 0), QStringLiteral("No"));
    QCOMPARE(t.model->cellText(0, 4), QStringLiteral("Yes"));
    QCOMPARE(t.model->cellText(0, 9), MasterGridModel::PasswordMask);
    QCOMPARE(t.model->cellText(1, 9), QString());  // empty text
    QCOMPARE(t.model->cellText(2, 9), QString());  // no value
    QCOMPARE(t.model->cellText(3, 9), MasterGridModel::PasswordMask);
    // The password text is in no role of the model.
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::UserRole)})
        QVERIFY(!t.model->data(t.model->index(0, 9), role).toString().contains(QLatin1String("s3cret")));
}

// The SQL is FilterSql, or SELECT * FROM MASTER when empty, with ORDER BY appended on the clicked
// column's field and the command's direction. Without a header click the field is FLAG. An
// expected entry with "|" accepts either code where a sort tie leaves the order open.
void TestMasterBrowser::sorts_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("header");  // -1: no header clicked
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("codes");
    // Yes is -1: the flagged clients come first (in either order among themselves).
    QTest::newRow("before any header click") << QString() << -1 << int(MasterBrowser::CmdSortAsc)
                                             << "SELECT * FROM MASTER ORDER BY FLAG ASC"
                                             << QStringList{"A02|B33", "A02|B33", "C44|K17", "C44|K17"};
    // Case is ignored: ab finance, Apex Shares, mehta & sons, Zed Traders, giving C44, B33, K17,
    // A02.
    QTest::newRow("name ascending, any case") << QString() << 2 << int(MasterBrowser::CmdSortAsc)
                                              << "SELECT * FROM MASTER ORDER BY MSACNAME ASC"
                                              << QStringList{"C44", "B33", "K17", "A02"};
    // The 'a*' filter keeps Apex Shares and ab finance, and column 1 (MSACCODE) descending orders
    // them C44, B33.
    QTest::newRow("code descending within a filter")
        << "select * from MASTER where  MSACNAME LIKE 'a*'" << 1 << int(MasterBrowser::CmdSortDesc)
        << "select * from MASTER where  MSACNAME LIKE 'a*' ORDER BY MSACCODE DESC"
        << QStringList{"C44", "B33"};
}

// A sort shows no box and makes the first row it shows current.
void TestMasterBrowser::sorts() {
    QFETCH(QString, filter);
    QFETCH(int, header);
    QFETCH(int, command);
    QFETCH(QString, sql);
    QFETCH(QStringList, codes);
    Browser t;
    t.w.rs.FilterSql = filter;
    if (header >= 0)
        t.b->headerClick(header);
    t.b->Hkey(command);
    QCOMPARE(t.w.ui.boxTexts(), QStringList());
    QCOMPARE(t.b->SortSql, sql);
    const QStringList shown = t.codes();
    QCOMPARE(shown.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i)
        QVERIFY2(codes[i].split(QLatin1Char('|')).contains(shown[i]), qPrintable(shown.join(u' ')));
    QCOMPARE(t.current(), shown.first());
}

// Five commands give five currentMoved signals, including the two that end where they started.
void TestMasterBrowser::moves() {
    Browser t;
    t.b->openData1Table();  // row order: K17, A02, B33, C44
    QSignalSpy moved(t.b.get(), &MasterBrowser::currentMoved);
    t.b->Hkey(MasterBrowser::CmdLast);
    QCOMPARE(t.current(), QStringLiteral("C44"));
    t.b->Hkey(MasterBrowser::CmdNext);  // past the last: back on the last
    QCOMPARE(t.current(), QStringLiteral("C44"));
    t.b->Hkey(MasterBrowser::CmdPrevious);
    QCOMPARE(t.current(), QStringLiteral("B33"));
    t.b->Hkey(MasterBrowser::CmdFirst);
    t.b->Hkey(MasterBrowser::CmdPrevious);  // before the first: back on the first
    QCOMPARE(t.current(), QStringLiteral("K17"));
    QCOMPARE(moved.count(), 5);
    // The grid's row chosen by a click becomes the current record.
    t.model->setCurrentRow(2);
    QCOMPARE(t.b->Data1().value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("B33"));
}

// With a filter matching no name, none of these raw command numbers opens the form, a filter or
// the find box. None replaces Data1, shows a box, or clears FilterSql.
void TestMasterBrowser::emptyResultDisablesRowCommands() {
    Browser t;
    t.w.rs.FilterSql = QStringLiteral("select * from MASTER where  MSACNAME LIKE 'q*'");
    t.b->openData1(t.w.rs.FilterSql);
    QVERIFY(!t.b->rowsShown());
    QSignalSpy form(t.b.get(), &MasterBrowser::recordFormRequested);
    QSignalSpy find(t.b.get(), &MasterBrowser::findBoxShown);
    QSignalSpy filter(t.b.get(), &MasterBrowser::filterRequested);
    QSignalSpy replaced(t.b.get(), &MasterBrowser::data1Replaced);
    for (int c : {2, 3, 7, 8, 9, 10, 12, 13, 14, 15, 17})
        t.b->Hkey(c);
    QCOMPARE(form.count(), 0);
    QCOMPARE(filter.count(), 0);
    QCOMPARE(replaced.count(), 0);
    // findBoxShown may be emitted, but never with true.
    QVERIFY(!find.contains(QVariantList{true}));
    QCOMPARE(t.w.ui.boxes.size(), 0);
    QCOMPARE(t.w.rs.FilterSql, QStringLiteral("select * from MASTER where  MSACNAME LIKE 'q*'"));
    // Add still works and puts the whole table back.
    t.b->Hkey(MasterBrowser::CmdAdd);
    QCOMPARE(form.count(), 1);
    QCOMPARE(t.w.rs.RecordMode, QStringLiteral("ADD"));
    QCOMPARE(t.b->Data1().type(), dao::RecordsetType::Table);
    QCOMPARE(t.codes(), (QStringList{"K17", "A02", "B33", "C44"}));
}

// Only Yes deletes. No and Cancel leave all four clients, in the grid and in MASTER.
void TestMasterBrowser::deleteAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("yes") << int(MsgAnswer::Yes) << QStringList{"B33", "C44", "K17"};
    QTest::newRow("no") << int(MsgAnswer::No) << QStringList{"A02", "B33", "C44", "K17"};
    QTest::newRow("cancel") << int(MsgAnswer::Cancel) << QStringList{"A02", "B33", "C44", "K17"};
}

// The ORDER BY MSACCODE query puts A02 first and current, so A02 is the row Delete removes.
// Whatever the answer, checkBoxesEnabled is emitted once, with true.
void TestMasterBrowser::deleteAsks() {
    QFETCH(int, answer);
    QFETCH(QStringList, codes);
    Browser t;
    t.b->openData1(QStringLiteral("SELECT * FROM MASTER ORDER BY MSACCODE"));
    QSignalSpy enabled(t.b.get(), &MasterBrowser::checkBoxesEnabled);
    t.w.ui.answers = {MsgAnswer(answer)};
    t.b->Hkey(MasterBrowser::CmdDelete);
    QCOMPARE(t.w.ui.boxes.size(), 1);
    QCOMPARE(t.w.ui.boxes[0].text, QStringLiteral("Are you sure you want to delete ?"));
    QCOMPARE(t.w.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    QCOMPARE(t.w.ui.boxes[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(t.sortedCodes(), codes);
    QCOMPARE(t.w.stored().keys(), codes);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled.first().first().toBool(), true);
}

// Over a Snapshot the delete is still asked first. The refusal follows as the second, untitled
// box, and all four rows remain stored.
void TestMasterBrowser::deleteOnNotUpdatableSet() {
    Browser t;
    t.b->openData1(QStringLiteral("SELECT * FROM MASTER ORDER BY MSACNAME"), dao::RecordsetType::Snapshot);
    t.w.ui.answers = {MsgAnswer::Yes};
    t.b->Hkey(MasterBrowser::CmdDelete);
    QCOMPARE(t.w.ui.boxTexts().value(1), QStringLiteral("You can not delete the record when you are in Sorted Order"));
    QCOMPARE(t.w.ui.boxes.value(1).title, QString());
    QCOMPARE(t.w.stored().size(), 4);
}

// A double click on column 0 switches FLAG of the current row, and one on column 4 switches
// EMAILFILE. Other columns change nothing.
void TestMasterBrowser::doubleClickSwitches_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("emailFile");
    QTest::newRow("column 0 switches FLAG") << 0 << "Yes" << "No";
    QTest::newRow("column 4 switches EMAILFILE") << 4 << "Yes" << "Yes";
    QTest::newRow("column 2 changes nothing") << 2 << "Yes" << "No";
}

void TestMasterBrowser::doubleClickSwitches() {
    QFETCH(int, column);
    QFETCH(QString, flag);
    QFETCH(QString, emailFile);
    Browser t;
    t.b->openData1Table();
    t.b->Hkey(MasterBrowser::CmdNext);  // A02: FLAG Yes, EMAILFILE No
    QCOMPARE(t.model->cellText(1, 0), QStringLiteral("Yes"));
    t.b->gridDoubleClick(column);
    // Every row's flag is Yes, so flagYes reduces to column != 0: a double click on column 0 turns
    // A02's Yes into No.
    const bool flagYes = flag == QLatin1String("Yes") ? column != 0 : column == 0;
    QCOMPARE(t.model->cellText(1, 0), flagYes ? QStringLiteral("Yes") : QStringLiteral("No"));
    QCOMPARE(t.model->cellText(1, 4), emailFile);
    // Compared as nonzero, since Yes is stored as -1 and No as 0.
    QCOMPARE(t.w.stored()["A02"]["EMAILFILE"].toInt() != 0, emailFile == QLatin1String("Yes"));
    QCOMPARE(t.w.stored()["A02"]["FLAG"].toInt() != 0, flagYes);
}

// emailAll and flagAll write every row Data1 holds, here the two 'a*' names. B33 is left current.
void TestMasterBrowser::emailAllAndFlagAllOnRowsShown() {
    Browser t;
    t.b->openData1(QStringLiteral("select * from MASTER where  MSACNAME LIKE 'a*'"));
    t.b->emailAll(true);
    t.b->flagAll(false);
    QCOMPARE(t.current(), QStringLiteral("B33"));
    const auto rows = t.w.stored();
    QCOMPARE(rows["B33"]["EMAILFILE"].toInt(), -1);
    QCOMPARE(rows["C44"]["EMAILFILE"].toInt(), -1);
    QCOMPARE(rows["B33"]["FLAG"].toInt(), 0);
    QCOMPARE(rows["C44"]["FLAG"].toInt(), 0);
    // Rows outside the filter keep their values.
    QCOMPARE(rows["A02"]["EMAILFILE"].toInt(), 0);
    QCOMPARE(rows["A02"]["FLAG"].toInt(), -1);
    // The grid reflects the new EMAILFILE at once, with no reopen.
    QCOMPARE(t.model->cellText(1, 4), QStringLiteral("Yes"));
    // What the splitters' lookup reads sees it at once.
    QVERIFY(t.w.lookupFinds(QStringLiteral("C44")));
    QCOMPARE(t.w.rs.MasterRs->value(QStringLiteral("EMAILFILE")).toInt(), -1);
}

// SeekX reopens Data1 as a Table in name order. It makes current the first name at or after the
// typed text, compared without case. Past the last name nothing is current, and a titled warning
// box appears.
void TestMasterBrowser::searchByName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");  // empty: no current row
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("beginning, other case") << "AB" << "C44" << QStringList();
    // "b" falls between Apex Shares and mehta & sons, so K17 is found.
    QTest::newRow("between names") << "b" << "K17" << QStringList();
    // Empty text lands on the first name, ab finance.
    QTest::newRow("empty text") << "" << "C44" << QStringList();
    QTest::newRow("after the last name") << "zz" << "" << QStringList{"Name not found!"};
}

void TestMasterBrowser::searchByName() {
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QStringList, boxes);
    Browser t;
    t.b->SeekX(typed);
    QCOMPARE(t.b->Data1().type(), dao::RecordsetType::Table);
    QCOMPARE(t.codes(), (QStringList{"C44", "B33", "K17", "A02"}));  // name order
    QCOMPARE(t.current(), found);
    QCOMPARE(t.w.ui.boxTexts(), boxes);
    if (!boxes.isEmpty())
        QCOMPARE(t.w.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
}

// With no pending edit, Escape closes without asking. Once MasterRs is in addNew, Escape asks with
// an untitled Yes/No box; No keeps the form open and Yes closes it.
void TestMasterBrowser::escape() {
    Browser t;
    QSignalSpy closing(t.b.get(), &MasterBrowser::closeRequested);
    t.b->escapeTyped();
    QCOMPARE(closing.count(), 1);
    QCOMPARE(t.w.ui.boxes.size(), 0);

    t.w.rs.MasterRs->addNew();
    t.w.ui.answers = {MsgAnswer::No};
    t.b->escapeTyped();
    QCOMPARE(closing.count(), 1);
    QCOMPARE(t.w.ui.boxTexts(), QStringList{"Are You Sure You Want to Cancel Editing"});
    QCOMPARE(t.w.ui.boxes[0].buttons, MsgButtons::YesNo);
    QCOMPARE(t.w.ui.boxes[0].title, QString());
    t.w.ui.answers = {MsgAnswer::Yes};
    t.b->escapeTyped();
    QCOMPARE(closing.count(), 2);
}

// keyDown takes the key, then the Ctrl state, then the Alt state, as the key names in the comments
// below show.
void TestMasterBrowser::shortcutKeys() {
    Browser t;
    QSignalSpy form(t.b.get(), &MasterBrowser::recordFormRequested);
    // Ctrl+Alt+A: Add, then Sort ascending.
    t.b->keyDown(Qt::Key_A, true, true);
    QCOMPARE(form.count(), 1);
    QCOMPARE(t.w.rs.RecordMode, QStringLiteral("ADD"));
    QCOMPARE(t.b->SortSql, QStringLiteral("SELECT * FROM MASTER ORDER BY FLAG ASC"));
    // Alt+L and Alt+T move; Alt+F does nothing.
    t.b->keyDown(Qt::Key_L, false, true);
    // Alt+L goes to the last of the four rows, index 3. Alt+T then returns to index 0.
    QCOMPARE(t.model->currentRow(), 3);
    t.b->keyDown(Qt::Key_F, false, true);
    QCOMPARE(t.model->currentRow(), 3);
    t.b->keyDown(Qt::Key_T, false, true);
    QCOMPARE(t.model->currentRow(), 0);
    // Enter shows the record form in mode DISPL, with or without rows.
    t.b->keyDown(Qt::Key_Return, false, false);
    QCOMPARE(form.count(), 2);
    QCOMPARE(t.w.rs.RecordMode, QStringLiteral("DISPL"));
    // Ctrl+E: Edit.
    t.b->keyDown(Qt::Key_E, true, false);
    QCOMPARE(t.w.rs.RecordMode, QStringLiteral("EDIT"));
    QCOMPARE(form.count(), 3);
}

// Refresh clears both FilterSql and SortField and reopens Data1 as a Dynaset over the whole table,
// so all four clients return.
void TestMasterBrowser::refreshClearsFilter() {
    Browser t;
    t.w.rs.FilterSql = QStringLiteral("select * from MASTER where  MSACNAME LIKE 'a*'");
    t.b->headerClick(2);
    t.b->Hkey(MasterBrowser::CmdSortAsc);
    QCOMPARE(t.codes(), (QStringList{"C44", "B33"}));
    t.b->Hkey(MasterBrowser::CmdRefresh);
    QCOMPARE(t.w.rs.FilterSql, QString());
    QCOMPARE(t.b->SortField, QString());
    QCOMPARE(t.b->Data1().type(), dao::RecordsetType::Dynaset);
    QCOMPARE(t.sortedCodes(), (QStringList{"A02", "B33", "C44", "K17"}));
}

QTEST_MAIN(TestMasterBrowser)
#include "tst_master_browser.moc"
