// The query filter FRMVALID, driven through its widgets from the browser's Filter button: the
// statement it builds, the rows it selects, its refusals, and that it changes nothing stored.
#include "frame/run_state.h"
#include "master/frm_valid.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "master/master_commands.h"
#include "master/master_grid_model.h"
#include "master/master_world.h"
#include "master/query_filter.h"
#include "platform/dao.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

// Eight clients cover the edge cases: names and groups in mixed case, a quote, "%", "*", brackets,
// an empty group, and Null fields. The browser is opened at the end of construction.
struct Filter {
    MasterWorld w;
    FakeHost host{w.rs, w.ui};

    Filter() {
        add("A01", "Abc Traders", "abc@example.com", "NORTH");
        add("A02", "abd shares", "abd@example.com", "north");
        add("A03", "Xab Capital", "xab@example.com", "SOUTH");
        add("A04", "O'Brien & Co", "ob@example.com", "O'Neil");
        add("A05", "100% Returns", "pct@example.com", "");
        // A05's group is an empty text while A06's is Null, and A08 has a Null name and email. The
        // selection rows below tell these apart.
        add("A06", "A*B Finance", "star@example.com", QString());
        add("A07", "[x] Holdings", "bracket@example.com", "SOUTH");
        add("A08", QString(), QString(), "NORTH");
        w.reopenMaster();
        registerMasterCommands(host);
        host.command(QStringLiteral("MnuMaster"))();
    }

    // A null QString becomes a Null QVariant, so the column is stored as Null; "" stays an empty
    // text.
    void add(const char* code, const QString& name, const QString& email, const QString& group) {
        w.folder.addMasterRow({{"MSACCODE", code},
                               {"MSACNAME", name.isNull() ? QVariant() : QVariant(name)},
                               {"MSEMAIL", email.isNull() ? QVariant() : QVariant(email)},
                               {"MSGROUP", group.isNull() ? QVariant() : QVariant(group)}});
    }

    FrmVideo* browser() { return qobject_cast<FrmVideo*>(host.child(QStringLiteral("frmVIDEO"))); }
    // The open query filter; a closed one is gone once its deletion has run.
    FrmValid* form() {
        // Posted deletions run first, so a form closed by the last action is no longer found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<FrmValid*>(host.child(QStringLiteral("FRMVALID")));
    }

    // The browser's Filter button.
    FrmValid* open() {
        // A form closed just before is deleted first, so the button opens a new form rather than
        // finding the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        browser()->button(MasterBrowser::CmdFilter)->trigger();
        return form();
    }

    // The field and operator are picked by their shown text. findText gives -1 for an unknown
    // text, which leaves the combo box with no choice.
    void criterion(const QString& field, const QString& op, const QString& value) {
        FrmValid* f = form();
        f->DBCombo1->setCurrentIndex(f->DBCombo1->findText(field));
        f->CboOperator->setCurrentIndex(f->CboOperator->findText(op));
        f->TxtCrit->setText(value);
        f->CmdQuery->click();
    }

    // The codes the browser's grid shows, sorted.
    QStringList shown() {
        const QAbstractItemModel* m = browser()->DBGrid1->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->data(m->index(r, 1)).toString();
        // The codes are sorted so comparisons do not depend on the grid's row order.
        out.sort();
        return out;
    }
};

}  // namespace

class TestQueryFilter : public QObject {
    Q_OBJECT
private slots:
    void criterionText_data();
    void criterionText();
    void selectsRows_data();
    void selectsRows();
    void form();
    void joiners();
    void refusals();
    void fieldListOnlyMasterFields();
    void sortWithinFilterAndRefresh();
};

void TestQueryFilter::criterionText_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("box");        // the value box after Add
    QTest::addColumn<QString>("criterion");  // what Add appends for field MSACNAME

    // LIKE and NOT LIKE get a trailing "*" in the value box after Add; the other operators leave
    // the text as typed.
    QTest::newRow("like") << "LIKE" << "AB" << "AB*" << " MSACNAME LIKE 'AB*'";
    QTest::newRow("not like") << "NOT LIKE" << "AB" << "AB*" << " MSACNAME NOT LIKE 'AB*'";
    QTest::newRow("quote") << "=" << "O'Brien" << "O'Brien" << " MSACNAME = 'O''Brien'";
    // Each single quote is doubled, so x' OR '1'='1 becomes 'x'' OR ''1''=''1', which is one
    // literal. Double quotes pass through unchanged.
    QTest::newRow("quote breaking out") << "=" << "x' OR '1'='1" << "x' OR '1'='1"
                                        << " MSACNAME = 'x'' OR ''1''=''1'";
    QTest::newRow("double quote") << "<>" << "a\"b" << "a\"b" << " MSACNAME <> 'a\"b'";
    QTest::newRow("statement end") << ">=" << "'; DELETE * FROM MASTER; --" << "'; DELETE * FROM MASTER; --"
                                   << " MSACNAME >= '''; DELETE * FROM MASTER; --'";
}

void TestQueryFilter::criterionText() {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, box);
    QFETCH(QString, criterion);
    QCOMPARE(qfilter::valueAfterAdd(op, value), box);
    // The criterion is built from the box text after Add, so "AB" with LIKE yields 'AB*'.
    QCOMPARE(qfilter::criterion(QStringLiteral("MSACNAME"), op, box), criterion);
}

// Each value is typed into the form; the grid then shows exactly these clients, and the table
// is as it was.
void TestQueryFilter::selectsRows_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");

    // 'ab*' matches names beginning with ab in either case: A01 and A02, but not Xab.
    QTest::newRow("name begins, any case") << "MSACNAME" << "LIKE" << "ab" << QStringList{"A01", "A02"};
    // 'a*' under NOT LIKE drops A01, A02 and A06. A08's Null name matches neither LIKE nor NOT
    // LIKE, so it is left out too.
    QTest::newRow("not like keeps Null out") << "MSACNAME" << "NOT LIKE" << "a"
                                             << QStringList{"A03", "A04", "A05", "A07"};
    // "*&" becomes "*&*", and "*" stays a wildcard: only A04's name contains "&".
    QTest::newRow("like keeps its wildcards") << "MSACNAME" << "LIKE" << "*&" << QStringList{"A04"};
    // "?" stands for any one character, so "?b*" matches Abc and abd but not Xab.
    QTest::newRow("like, one character") << "MSACNAME" << "LIKE" << "?b" << QStringList{"A01", "A02"};
    // "[x]*" is a class: names starting with x or X, which gives A03. A07 starts with "[", so it
    // does not match.
    QTest::newRow("like class") << "MSACNAME" << "LIKE" << "[x]" << QStringList{"A03"};
    // "[[]" matches a literal "[", so "[[]x]*" selects "[x] Holdings".
    QTest::newRow("like, bracket as itself") << "MSACNAME" << "LIKE" << "[[]x]" << QStringList{"A07"};
    QTest::newRow("equal, quote") << "MSACNAME" << "=" << "O'Brien & Co" << QStringList{"A04"};
    // "=" ignores case: north matches the NORTH and north groups.
    QTest::newRow("equal, any case") << "MSGROUP" << "=" << "north" << QStringList{"A01", "A02", "A08"};
    QTest::newRow("equal, percent") << "MSACNAME" << "=" << "100% Returns" << QStringList{"A05"};
    QTest::newRow("equal, star") << "MSACNAME" << "=" << "A*B Finance" << QStringList{"A06"};
    QTest::newRow("equal, bracket") << "MSACNAME" << "=" << "[x] Holdings" << QStringList{"A07"};
    // "%" is no wildcard under "=" and matches no name.
    QTest::newRow("percent is no wildcard") << "MSACNAME" << "=" << "%" << QStringList{};
    QTest::newRow("quote breaking out") << "MSACNAME" << "=" << "x' OR '1'='1" << QStringList{};
    // The SQL text is just a literal compared with "<>". Every non-Null group differs from it,
    // A06's Null group drops out, and the table keeps all rows.
    QTest::newRow("SQL words") << "MSGROUP" << "<>" << "'; DELETE * FROM MASTER; --"
                               << QStringList{"A01", "A02", "A03", "A04", "A05", "A07", "A08"};
    // Codes compare as text, so "> A06" gives A07 and A08.
    QTest::newRow("greater") << "MSACCODE" << ">" << "A06" << QStringList{"A07", "A08"};
    // 5000 z's sort after every email. A08's Null email drops out.
    QTest::newRow("very long value") << "MSEMAIL" << "<" << QString(5000, u'z')
                                     << QStringList{"A01", "A02", "A03", "A04", "A05", "A06", "A07"};
    // A single blank matches no group, not even A05's empty text.
    QTest::newRow("blank value") << "MSGROUP" << "=" << " " << QStringList{};
}

void TestQueryFilter::selectsRows() {
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    Filter t;
    // A snapshot of the stored rows, to show the filter changes nothing stored.
    const auto before = t.w.stored();
    QVERIFY(t.open());
    t.criterion(field, op, value);
    // The criterion begins with its own blank, so the statement has two blanks after "where".
    const QString expected = QStringLiteral("select * from MASTER where ") +
                             qfilter::criterion(field, op, qfilter::valueAfterAdd(op, value));
    t.form()->CmdFilter->click();
    QCOMPARE(t.w.ui.boxTexts(), QStringList());
    // Set Filter closes the form and shows no box.
    QVERIFY(!t.form());
    QCOMPARE(t.w.rs.FilterSql, expected);
    QCOMPARE(t.shown(), codes);
    QCOMPARE(t.w.stored(), before);
    // A04 is still found while the grid is filtered, even when the filter hides it.
    QVERIFY(t.w.lookupFinds(QStringLiteral("A04")));
}

void TestQueryFilter::form() {
    Filter t;
    FrmValid* f = t.open();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Vantrell Query Filter 4.1 Orvanti Software Consultants (Prop.)"));
    QCOMPARE(f->CmdQuery->text(), QStringLiteral("&Add to Query"));
    QCOMPARE(f->CmdFilter->text(), QStringLiteral("&Set Filter"));
    QCOMPARE(f->CmdExit->text(), QStringLiteral("E&xit"));
    QCOMPARE(f->TxtCrit->accessibleName(), QStringLiteral("Enter Criteria"));
    QVERIFY(f->TxtQRY->isReadOnly());
    // Set Filter and both joiners start disabled until a criterion has been added.
    QVERIFY(!f->CmdFilter->isEnabled());
    QVERIFY(!f->OptAnd->isEnabled() && !f->OptOr->isEnabled());
    QStringList ops;
    for (int i = 0; i < f->CboOperator->count(); ++i)
        ops << f->CboOperator->itemText(i);
    // The operators are listed in this fixed order, and neither combo box accepts typed text.
    QCOMPARE(ops, (QStringList{"LIKE", "NOT LIKE", "=", ">", "<", ">=", "<=", "<>"}));
    QVERIFY(!f->CboOperator->isEditable() && !f->DBCombo1->isEditable());
    QCOMPARE(f->DBCombo1->currentIndex(), -1);

    // Ctrl+S before any criterion does nothing.
    QTest::keyClick(f->TxtCrit, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S while Set Filter is disabled leaves the form open and shows no box.
    QVERIFY(t.form());
    QCOMPARE(t.w.ui.boxes.size(), 0);

    // Ctrl+A adds; the LIKE value box then shows the pattern; a second Ctrl+A adds it again.
    f->DBCombo1->setCurrentIndex(f->DBCombo1->findText(QStringLiteral("MSACNAME")));
    f->CboOperator->setCurrentIndex(f->CboOperator->findText(QStringLiteral("LIKE")));
    f->TxtCrit->setText(QStringLiteral("AB"));
    // Ctrl+A adds the criterion: the box turns "AB" into "AB*", and Set Filter and both joiners
    // become enabled.
    QTest::keyClick(f->TxtCrit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f->TxtCrit->text(), QStringLiteral("AB*"));
    QCOMPARE(f->query(), QStringLiteral(" MSACNAME LIKE 'AB*'"));
    QVERIFY(f->CmdFilter->isEnabled() && f->OptAnd->isEnabled() && f->OptOr->isEnabled());

    // Ctrl+S sets the filter and closes the form; Filter again shows it while a new form opens.
    QTest::keyClick(f->TxtCrit, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!t.form());
    QCOMPARE(t.shown(), (QStringList{"A01", "A02"}));
    // A new form starts with an empty query while the grid keeps the earlier filter.
    f = t.open();
    QVERIFY(f);
    QCOMPARE(f->query(), QString());
    QCOMPARE(t.shown(), (QStringList{"A01", "A02"}));

    // Esc on Add to Query and Ctrl+X close the form; the filter stays.
    f->CmdQuery->setFocus();
    // Escape while Add to Query has the focus closes the form.
    QTest::keyClick(f->CmdQuery, Qt::Key_Escape);
    QVERIFY(!t.form());
    f = t.open();
    QTest::keyClick(f->TxtCrit, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!t.form());
    // Ctrl+X closes the form without clearing FilterSql, which keeps the statement set earlier.
    QCOMPARE(t.w.rs.FilterSql, QStringLiteral("select * from MASTER where  MSACNAME LIKE 'AB*'"));
}

void TestQueryFilter::joiners() {
    Filter t;
    FrmValid* f = t.open();
    // The form is shown and made active so the mouse clicks on the option buttons reach them.
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    t.criterion(QStringLiteral("MSGROUP"), QStringLiteral("="), QStringLiteral("SOUTH"));
    QTest::mouseClick(f->OptOr, Qt::LeftButton);
    // OR adds " or " with a blank on each side.
    QCOMPARE(f->query(), QStringLiteral(" MSGROUP = 'SOUTH' or "));
    // AND right after OR: the message, and the query keeps its OR.
    QTest::mouseClick(f->OptAnd, Qt::LeftButton);
    QCOMPARE(t.w.ui.boxTexts(),
             QStringList{QStringLiteral("Select The Criteria for Previous \r\n(AND / OR) selection")});
    // The warning carries its own title, unlike the import messages.
    QCOMPARE(t.w.ui.boxes[0].title, QStringLiteral("Vantrell Warning"));
    QCOMPARE(f->query(), QStringLiteral(" MSGROUP = 'SOUTH' or "));
    // "O'" under LIKE becomes 'O''*'.
    t.criterion(QStringLiteral("MSACNAME"), QStringLiteral("LIKE"), QStringLiteral("O'"));
    // The option that lost the focus can be chosen again.
    f->TxtCrit->setFocus();
    QTest::mouseClick(f->OptAnd, Qt::LeftButton);
    // AND adds " and" with no trailing blank. The criterion itself brings the leading blank, hence
    // the two blanks after "or".
    QCOMPARE(f->query(), QStringLiteral(" MSGROUP = 'SOUTH' or  MSACNAME LIKE 'O''*' and"));
    // A trailing joiner is cut when the filter is set; the OR stays.
    f->CmdFilter->click();
    // The trailing " and" is cut, while the OR between the two criteria stays.
    QCOMPARE(t.w.rs.FilterSql,
             QStringLiteral("select * from MASTER where  MSGROUP = 'SOUTH' or  MSACNAME LIKE 'O''*'"));
    // A03 and A07 come from the SOUTH group, and A04 from the O' pattern.
    QCOMPARE(t.shown(), (QStringList{"A03", "A04", "A07"}));
}

void TestQueryFilter::refusals() {
    Filter t;
    FrmValid* f = t.open();
    const auto before = t.w.stored();
    // Each of the three boxes is needed, by Add and by Set Filter alike.
    f->DBCombo1->setCurrentIndex(0);
    f->CboOperator->setCurrentIndex(2);
    f->CmdQuery->click();
    const QString threeBoxes = QStringLiteral("Please specify all the criteria\r\n    and then add to query");
    QCOMPARE(t.w.ui.boxTexts(), QStringList{threeBoxes});
    QCOMPARE(f->query(), QString());

    // A second Add puts two criteria side by side; the database refuses that: a message, no
    // filter, the form stays, the grid keeps its rows.
    t.w.rs.FilterSql = QStringLiteral("select * from MASTER where  MSACNAME LIKE 'ab*'");
    t.browser()->browser().openData1(t.w.rs.FilterSql);
    t.w.ui.clearRecords();
    t.criterion(QStringLiteral("MSACNAME"), QStringLiteral("LIKE"), QStringLiteral("X"));
    f->CmdQuery->click();
    // Add ran twice with no joiner between. The second Add also appended "*" again to the box's
    // "X*", giving "X**".
    QCOMPARE(f->query(), QStringLiteral(" MSACNAME LIKE 'X*' MSACNAME LIKE 'X**'"));
    f->TxtCrit->clear();
    // With the value box empty, Set Filter is refused with the same message before any statement
    // is run.
    f->CmdFilter->click();
    QCOMPARE(t.w.ui.boxTexts(), QStringList{threeBoxes});
    f->TxtCrit->setText(QStringLiteral("X"));
    // Now the database rejects the statement: a second box with no title appears, the form stays
    // open, and FilterSql and the grid keep the earlier filter.
    f->CmdFilter->click();
    QCOMPARE(t.w.ui.boxes.size(), 2);
    QVERIFY2(t.w.ui.boxes[1].title.isEmpty(), qPrintable(t.w.ui.boxes[1].title));
    QVERIFY(t.form());
    QCOMPARE(t.w.rs.FilterSql, QStringLiteral("select * from MASTER where  MSACNAME LIKE 'ab*'"));
    QCOMPARE(t.shown(), (QStringList{"A01", "A02"}));

    // An unclosed class in a LIKE pattern is refused the same way.
    f->CmdExit->click();
    f = t.open();
    t.w.ui.clearRecords();
    // "[x" becomes "[x*", a class that is never closed. The database's error box begins with its
    // number.
    t.criterion(QStringLiteral("MSACNAME"), QStringLiteral("LIKE"), QStringLiteral("[x"));
    f->CmdFilter->click();
    QCOMPARE(t.w.ui.boxes.size(), 1);
    QVERIFY(t.w.ui.boxes[0].text.startsWith(QStringLiteral("93  ")));
    QVERIFY(t.form());
    QCOMPARE(t.w.rs.FilterSql, QStringLiteral("select * from MASTER where  MSACNAME LIKE 'ab*'"));
    // The stored rows are the same after all the refusals.
    QCOMPARE(t.w.stored(), before);
}

// A fieldname row that names no MASTER text field is not offered, whatever it holds.
void TestQueryFilter::fieldListOnlyMasterFields() {
    Filter t;
    // These rows hold a statement fragment and two non-text MASTER fields, FLAG and emailfile,
    // written in mixed case.
    for (const char* row : {"1=1 OR MSACNAME", "FLAG", "emailfile"})
        t.w.rs.MainDb->execute(QStringLiteral("INSERT INTO fieldname (field) VALUES (?)"), {QLatin1String(row)});
    // Lower-case msacname names a MASTER text field, so it is offered as written, after the fixed
    // list.
    t.w.rs.MainDb->execute(QStringLiteral("INSERT INTO fieldname (field) VALUES (?)"), {QStringLiteral("msacname")});
    FrmValid* f = t.open();
    QStringList fields;
    for (int i = 0; i < f->DBCombo1->count(); ++i)
        fields << f->DBCombo1->itemText(i);
    // The fixed text fields come first in this order. FLAG, emailfile and the fragment are not
    // offered.
    QCOMPARE(fields, (QStringList{"MSACCODE", "MSACNAME", "MSEMAIL", "PRINTFILE", "MSGROUP", "MSSUBJECT",
                                  "MSMESSAGE", "msacname"}));
}

void TestQueryFilter::sortWithinFilterAndRefresh() {
    Filter t;
    t.open();
    t.criterion(QStringLiteral("MSGROUP"), QStringLiteral("="), QStringLiteral("NORTH"));
    t.form()->CmdFilter->click();
    MasterBrowser& b = t.browser()->browser();
    // headerClick(1) picks column 1, the code, for sorting. CmdSortDesc then appends ORDER BY
    // MSACCODE DESC to the filter's statement, and the filter stays in effect.
    b.headerClick(1);
    b.Hkey(MasterBrowser::CmdSortDesc);
    QCOMPARE(b.source().sql, QStringLiteral("select * from MASTER where  MSGROUP = 'NORTH' ORDER BY MSACCODE DESC"));
    // The three NORTH-group clients are A01, A02 and A08 (matched without case), and descending
    // order puts A08 first.
    QCOMPARE(t.browser()->model().cellText(0, 1), QStringLiteral("A08"));
    QCOMPARE(t.browser()->model().rowCount(), 3);
    // Refresh clears FilterSql and shows all eight clients again.
    b.Hkey(MasterBrowser::CmdRefresh);
    QCOMPARE(t.w.rs.FilterSql, QString());
    QCOMPARE(t.shown().size(), 8);
}

QTEST_MAIN(TestQueryFilter)
#include "tst_query_filter.moc"
