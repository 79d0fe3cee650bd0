/*
 * Tests for the database layer's Database and Recordset objects, run against files in a temporary
 * program folder. Fixture fills that folder with six clients and a layout table. Each test builds
 * its own Fixture, so deletes, closes and edits never reach another test. column and
 * columnBackwards walk a record set from each end, which checks order and both directions of
 * movement at once. An empty scratch database, made once, serves expressions that need no table.
 * main can also run this binary as a child that holds a database exclusively, so locking between
 * processes can be tested.
 */
#include "platform/dao.h"
#include "platform/errors.h"
#include "support/program_folder.h"
#include "support/test_util.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

using dao::Database;
using dao::Recordset;
using dao::RecordsetType;

namespace {

// The marker put into compared lists for Null, so that Null and empty text never look alike: B5's
// missing name shows as "<null>", while C3's empty group shows as "".
const QString kNull = QStringLiteral("<null>");

// Only an invalid QVariant counts as Null here; any valid value goes through toString, so an empty
// but valid text stays "" and never becomes kNull.
QString show(const QVariant& v) {
    return v.isValid() ? v.toString() : kNull;
}

// The values of one field over the whole set, first to last.
QStringList column(Recordset& rs, const QString& field) {
    // Both bof and eof at once means an empty set; returning before any move matters, because
    // movesOnEmptyAndOneRow expects every move on an empty set to raise NoCurrentRecord.
    QStringList out;
    if (rs.bof() && rs.eof())
        return out;
    // Starting from moveFirst makes the walk cover the whole set, wherever an earlier seek or move
    // left the position.
    rs.moveFirst();
    while (!rs.eof()) {
        out << show(rs.value(field));
        rs.moveNext();
    }
    return out;
}

// Walks from the last record to the first and prepends each value, so the result reads first to
// last, like column's. For rows a then b: moveLast gives b, then a is prepended, giving {a, b}.
// The two lists match only when backward movement gives the same order as forward movement.
QStringList columnBackwards(Recordset& rs, const QString& field) {
    QStringList out;
    if (rs.bof() && rs.eof())
        return out;
    rs.moveLast();
    while (!rs.bof()) {
        out.prepend(show(rs.value(field)));
        rs.movePrevious();
    }
    return out;
}

// A program folder with six clients and a small layout table, loaded in this order.
struct Fixture {
    // Owns the temporary folder and its database files for as long as the fixture lives.
    TempProgramFolder pf;
    // Both connections are opened with false, which is not exclusive, so tests can open further
    // connections to the same files beside them.
    std::shared_ptr<Database> main;
    std::shared_ptr<Database> contract;

    // The master rows go in through pf before the main database is opened; the layout rows then go
    // in through the contract connection. Load order matters, because unordered queries and table
    // walks are expected to return rows in the order they were added.
    Fixture() {
        // Gives the yes/no fields real booleans; yesNo shows that true is read back as -1 and
        // false as 0.
        auto flag = [](bool b) { return QVariant(b); };
        // A null QString, used to mark a missing value. It differs from QStringLiteral(""), which
        // C3 uses as a real empty group.
        const QString n;  // no value
        struct Row {
            const char* code;
            QString name;
            bool emailFile, flag;
            QString group;
        };
        // Load order is AB1, K17, Z9, M2, B5, C3. The cases cover one group spelt North and north,
        // quotes in O'Neil, an ampersand, a missing name (B5), a missing group (M2) and an empty
        // group (C3). EMAILFILE is true for AB1, Z9 and C3; FLAG is true for AB1 and Z9 only.
        const Row rows[] = {
            {"AB1", QStringLiteral("Abel Traders"), true, true, QStringLiteral("North")},
            {"K17", QStringLiteral("abhay shah"), false, false, QStringLiteral("north")},
            {"Z9", QStringLiteral("Zeta Corp"), true, true, QStringLiteral("O'Neil")},
            {"M2", QStringLiteral("Mohan & Sons"), false, false, n},
            {"B5", n, false, false, QStringLiteral("South")},
            {"C3", QStringLiteral("O'Neil Bros"), true, false, QStringLiteral("")},
        };
        for (const Row& r : rows)
            pf.addMasterRow({{QStringLiteral("MSACCODE"), QString::fromLatin1(r.code)},
                             {QStringLiteral("MSACNAME"), r.name.isNull() ? QVariant() : QVariant(r.name)},
                             {QStringLiteral("MSEMAIL"), QString::fromLatin1(r.code).toLower() + "@x.in"},
                             {QStringLiteral("EMAILFILE"), flag(r.emailFile)},
                             {QStringLiteral("FLAG"), flag(r.flag)},
                             {QStringLiteral("MSGROUP"), r.group.isNull() ? QVariant() : QVariant(r.group)}});
        main = Database::open(pf.mainDbPath(), false);
        contract = Database::open(pf.contractDbPath(), false);
        // Sixteen L2 names in mixed case with number suffixes, so that ordering is checked as text
        // without regard to case. For example NBROKER1, NBROKER10 and nbroker2 sort in that order,
        // not by number. L1 holds a marker that tells the rows apart.
        const char* layout[][2] = {
            {"NBROKER1", "<nb1>"}, {"h11", "<html>"},     {"nbroker2", "<nb2>"}, {"NBROKER10", "<nb10>"},
            {"NFOBRK1", "<nfo1>"}, {"bfobrk2", "<bfo2>"}, {"FOBRK1", "<fo1>"},   {"coname3", "<co3>"},
            {"CONAME1", "<co1>"},  {"DET2", "<d2>"},      {"det1", "<d1>"},      {"44D2", "<44d2>"},
            {"44D10", "<44d10>"},  {"44d1", "<44d1>"},    {"BHEADER1", "<bh1>"}, {"FBDET1", "<fb1>"},
        };
        auto rs = contract->openTable(QStringLiteral("contract"));
        // All sixteen inserts are committed together at commitTrans below.
        contract->beginTrans();
        for (const auto& l : layout) {
            rs->addNew();
            rs->setValue(QStringLiteral("L2"), QString::fromLatin1(l[0]));
            rs->setValue(QStringLiteral("L1"), QString::fromLatin1(l[1]));
            rs->setValue(QStringLiteral("L3"), QStringLiteral("x"));
            rs->setValue(QStringLiteral("L4"), 0);
            rs->update();
        }
        contract->commitTrans();
    }
};

// Run in a child process: holds the database exclusively until its input closes.
int holdExclusive(const char* path) {
    // Opens the database with true, for exclusive use. It prints "locked" so the parent knows the
    // hold has begun, then blocks on standard input. db stays alive until the function returns, so
    // the hold lasts until the parent closes the pipe. A failed open prints "failed" with the
    // error number and gives 1.
    try {
        auto db = Database::open(QFile::decodeName(path), true);
        // std::endl flushes, so the parent's waitForReadyRead sees the line at once rather than at
        // exit.
        std::cout << "locked" << std::endl;
        std::string line;
        // Returns when the parent closes its write channel and this side reads end of input.
        std::getline(std::cin, line);
        return 0;
    } catch (const AppError& e) {
        std::cout << "failed " << e.number << std::endl;
        return 1;
    }
}

}  // namespace

using Action = std::function<void(Fixture&)>;
// Registers the std::function type so it can be a QTest data column in errors_data.
Q_DECLARE_METATYPE(Action)

class TstDao : public QObject {
    Q_OBJECT
    QTemporaryDir scratchDir_;
    // An empty database where SELECT statements without FROM are run by like and functions.
    std::shared_ptr<Database> scratch_;  // for expressions without tables

private slots:
    // initTestCase runs once before every other slot, so scratch_ is shared by all rows of like
    // and functions.
    void initTestCase() { scratch_ = Database::create(scratchDir_.filePath(QStringLiteral("scratch.db"))); }

    // Each row names the connection ("main" or "contract"), the statement as the program writes
    // it, the field to read, and the expected values in order. The layout helper fixes the
    // connection to contract; master fixes it to main.
    void quotedSql_data() {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("want");
        auto layout = [](const char* name, const char* sql, const char* field, const QStringList& want) {
            QTest::newRow(name) << "contract" << QString::fromLatin1(sql) << QString::fromLatin1(field)
                                << want;
        };
        auto master = [](const char* name, const QString& sql, const char* field, const QStringList& want) {
            QTest::newRow(name) << "main" << sql << QString::fromLatin1(field) << want;
        };
        // left(L2,7)='nbroker' matches NBROKER1, nbroker2 and NBROKER10 regardless of case, and
        // order by sorts them as text ignoring case: "nbroker1" < "nbroker10" < "nbroker2".
        layout("left nbroker, text order ignoring case",
               "Select * from contract where left(L2,7)='nbroker' order by l2", "L2",
               {"NBROKER1", "NBROKER10", "nbroker2"});
        // MID counts from 1, so MID(L2,2,5) takes characters 2 to 6. "bfobrk2" gives "fobrk", a
        // match ignoring case, while "FOBRK1" gives "OBRK1" and stays out.
        layout("mid FOBRK, any first character",
               "Select * from contract where MID(L2,2,5)='FOBRK' order by l2", "L2", {"bfobrk2", "NFOBRK1"});
        layout("coname with two blanks before order",
               "Select * from contract where left(L2,6)='coname'  order by l2", "L2", {"CONAME1", "coname3"});
        // With no ORDER BY the rows come in load order, and DET2 was added before det1.
        layout("unordered set in load order", "Select * from contract where left(L2,3)='DET'", "L1",
               {"<d2>", "<d1>"});
        // Text order ignoring case gives "44d1" < "44d10" < "44d2", whatever the case of each
        // stored name.
        layout("44D ORDER BY L2", "Select * from contract where left(L2,3)='44D' ORDER BY L2", "L2",
               {"44d1", "44D10", "44D2"});
        layout("h1", "Select * from contract where left(L2,2)='h1' order by l2", "L1", {"<html>"});
        layout("BHEADER", "Select * from contract where left(L2,7)='BHEADER' order by l2", "L2",
               {"BHEADER1"});
        layout("FBDET", "Select * from contract where left(L2,5)='FBDET' ORDER BY L2", "L1", {"<fb1>"});

        // Ends with a blank, and each filter below starts with one, so the statements carry two
        // blanks in a row and must still parse.
        const QString filter = QStringLiteral("select * from MASTER where ");
        // A true flag is stored as -1 and a false one as 0, so ascending order puts the two
        // flagged rows first.
        master("sort before any header click", "SELECT * FROM MASTER ORDER BY FLAG ASC", "FLAG",
               {"-1", "-1", "0", "0", "0", "0"});
        // * matches any run of characters and the match ignores case, so 'AB*' takes both "Abel
        // Traders" and "abhay shah".
        master("filter LIKE a beginning", filter + " MSACNAME LIKE 'AB*'", "MSACCODE", {"AB1", "K17"});
        // B5's name is Null, and Null matches neither LIKE nor NOT LIKE, so only Z9, M2 and C3
        // remain.
        master("filter NOT LIKE leaves Null out", filter + " MSACNAME NOT LIKE 'AB*'", "MSACCODE",
               {"Z9", "M2", "C3"});
        // A doubled quote inside a quoted text stands for one quote.
        master("filter value with a quote", filter + " MSACNAME = 'O''Neil Bros'", "MSACCODE", {"C3"});
        // 'north' matches North and north (AB1, K17) and 'SOUTH' matches South (B5); descending
        // code order then gives K17, B5, AB1.
        master("filter joined by or, then sorted",
               filter + " MSGROUP = 'north' or  MSGROUP = 'SOUTH'" + " ORDER BY MSACCODE DESC", "MSACCODE",
               {"K17", "B5", "AB1"});
        // Comparing ignoring case, codes at or above 'k' are K17, M2 and Z9; they come in table
        // order because there is no ORDER BY.
        master("filter >= ignores case", filter + " MSACCODE >= 'k'", "MSACCODE", {"K17", "Z9", "M2"});
        // Null sorts before every text, so B5 comes first. "Abel Traders" comes before "abhay
        // shah" because "abe" < "abh" ignoring case.
        master("client list page in name order",
               "select msaccode,msacname,msemail from master order by msacname", "msacname",
               {kNull, "Abel Traders", "abhay shah", "Mohan & Sons", "O'Neil Bros", "Zeta Corp"});
        // TRUE is -1, matching the value stored for a true flag.
        master("flagged clients", "SELECT * FROM MASTER WHERE FLAG=TRUE", "MSACCODE", {"AB1", "Z9"});
        master("FALSE is 0", "SELECT * FROM MASTER WHERE FLAG=FALSE", "MSACCODE", {"K17", "M2", "B5", "C3"});
        master("group LIKE with a quote", "SELECT * FROM MASTER WHERE MSGROUP LIKE 'O''Neil'", "MSACCODE",
               {"Z9"});
        master("group LIKE with a wildcard", "SELECT * FROM MASTER WHERE MSGROUP LIKE 'N*'", "MSACCODE",
               {"AB1", "K17"});
        // Without ORDER BY, rows follow the table's load order even though an MSACNAME index
        // exists.
        master("unordered query in table order, not an index's", "select MSACNAME from MASTER", "MSACNAME",
               {"Abel Traders", "abhay shah", "Zeta Corp", "Mohan & Sons", kNull, "O'Neil Bros"});
        master("all clients", "Select * from master", "MSACCODE", {"AB1", "K17", "Z9", "M2", "B5", "C3"});
        master("grid statement with its blank", "SELECT * FROM MASTER ", "MSACCODE",
               {"AB1", "K17", "Z9", "M2", "B5", "C3"});
        // A double-quoted value is text here, and "ab1" matches AB1 ignoring case.
        master("double-quoted text", "SELECT * FROM MASTER WHERE MSACCODE = \"ab1\"", "MSACCODE", {"AB1"});
        // & joins texts: "K17" & "x" is "K17x", which equals 'k17X' ignoring case.
        master("& joins texts", "SELECT * FROM MASTER WHERE MSACCODE & 'x' = 'k17X'", "MSACCODE", {"K17"});
        // ucase gives "ZETA CORP", which still equals 'zeta corp' because comparison ignores case;
        // trim(' c3 ') gives "c3", which matches C3.
        master("ucase and trim",
               "SELECT * FROM MASTER WHERE ucase(MSACNAME) = 'zeta corp' OR trim(' c3 ') = MSACCODE",
               "MSACCODE", {"Z9", "C3"});
    }
    // Every statement quoted by the program gives the same rows as a dynaset and as a snapshot.
    void quotedSql() {
        // Each row runs twice, as a dynaset and as a snapshot, and checks the forward walk, the
        // backward walk and recordCount against the same list.
        QFETCH(QString, db);
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(QStringList, want);
        Fixture f;
        Database& d = db == QLatin1String("main") ? *f.main : *f.contract;
        for (RecordsetType t : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
            auto rs = d.openRecordset(sql, t);
            QCOMPARE(column(*rs, field), want);
            QCOMPARE(columnBackwards(*rs, field), want);
            QCOMPARE(rs->recordCount(), int(want.size()));
        }
    }

    // DISTINCT merges North and north into one row. Which spelling survives is not fixed, so the
    // values are lowered before comparing. Five groups remain: north, O'Neil, Null, South and "".
    // QStringList::sort compares case-sensitively, so "" sorts before "<null>", and '<' sorts
    // before letters.
    void distinctGroupsIgnoreCase() {
        Fixture f;
        auto rs = f.main->openRecordset(QStringLiteral("SELECT DISTINCT MSGROUP FROM MASTER"),
                                        RecordsetType::Snapshot);
        QStringList groups = column(*rs, QStringLiteral("MSGROUP"));
        for (QString& g : groups)
            g = g.toLower();
        groups.sort();
        QCOMPARE(groups, QStringList({"", kNull, "north", "o'neil", "south"}));
    }

    // The send-list database is opened exclusively. The table record set opened before the DELETE
    // sees the change on the same connection, with its count going from 3 to 0.
    void deleteStarEmptiesSendList() {
        Fixture f;
        auto sendList = Database::open(f.pf.sendListDbPath(), true);
        auto rs = sendList->openTable(QStringLiteral("DRAVO"));
        for (int i = 0; i < 3; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("MSACCODE"), QString::number(i));
            rs->update();
        }
        QCOMPARE(rs->recordCount(), 3);
        sendList->execute(QStringLiteral("DELETE * FROM DRAVO"));
        QCOMPARE(sendList->recordsAffected(), 3);
        QCOMPARE(rs->recordCount(), 0);
    }

    // A bound value is compared as a value and is never read as SQL, so the string with quotes and
    // OR matches no code. A bound LIKE pattern keeps its wildcards: 'o'*' matches the O'Neil
    // group. The bound 'k17' deletes K17 ignoring case, so recordsAffected is 1.
    void parametersAreValuesNeverSql() {
        Fixture f;
        const QString hostile = QStringLiteral("x' OR '1'='1");
        auto rs = f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSACCODE = ?"),
                                        RecordsetType::Dynaset, {hostile});
        QCOMPARE(rs->recordCount(), 0);
        rs = f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSGROUP LIKE ?"),
                                   RecordsetType::Snapshot, {QStringLiteral("o'*")});
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), QStringList{"Z9"});
        f.main->execute(QStringLiteral("DELETE * FROM MASTER WHERE MSACCODE = ?"), {QStringLiteral("k17")});
        QCOMPARE(f.main->recordsAffected(), 1);
        // A bound value compares without regard to case even through a function.
        rs =
            f.contract->openRecordset(QStringLiteral("Select * from contract where left(L2,2)=? order by l2"),
                                      RecordsetType::Dynaset, {QStringLiteral("H1")});
        // left("h11",2) is "h1", which equals the bound "H1" ignoring case.
        QCOMPARE(column(*rs, QStringLiteral("L2")), QStringList{"h11"});
    }

    // Two statements in one Execute raise TextAfterStatement, and a DELETE given to openRecordset
    // raises InvalidOperation, with or without a type. The counts that follow, 6 clients and 1
    // setting, show that none of these calls deleted anything.
    void refusedStatementsChangeNothing() {
        Fixture f;
        QCOMPARE(errorOf([&] { f.main->execute(QStringLiteral("DELETE FROM SETTING; DELETE FROM MASTER")); }),
                 err::TextAfterStatement);
        QCOMPARE(errorOf([&] {
                     f.main->openRecordset(QStringLiteral("DELETE FROM MASTER"), RecordsetType::Snapshot);
                 }),
                 err::InvalidOperation);
        QCOMPARE(errorOf([&] { f.main->openRecordset(QStringLiteral("DELETE FROM MASTER")); }),
                 err::InvalidOperation);
        QCOMPARE(f.main->openTable(QStringLiteral("MASTER"))->recordCount(), 6);
        QCOMPARE(f.main->openTable(QStringLiteral("SETTING"))->recordCount(), 1);
    }

    // The pattern rules under test: * is any run, ? is exactly one character, # is one digit,
    // [a-c] is a range, [!a-c] is a negated range, and brackets make *, ?, # and - literal. % and
    // _ are ordinary characters. Matching ignores case, and that covers Ä and ä as well.
    void like_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("want");
        auto row = [](const char* v, const char* p, bool w) {
            // The row name is built from the value and the pattern, for example "abc LIKE a*".
            QTest::addRow("%s LIKE %s", v, p) << QString::fromUtf8(v) << QString::fromUtf8(p) << w;
        };
        row("abc", "a*", true);
        row("ABC", "a*", true);
        row("abc", "*C", true);
        row("abc", "a?c", true);
        row("ac", "a?c", false);
        row("a1c", "a#c", true);
        row("abc", "a#c", false);
        row("b", "[a-c]", true);
        row("B", "[a-c]", true);
        row("d", "[a-c]", false);
        row("d", "[!a-c]", true);
        row("b", "[!a-c]", false);
        row("a*b", "a[*]b", true);
        row("axb", "a[*]b", false);
        row("a?b", "a[?]b", true);
        row("a#b", "a[#]b", true);
        row("a-b", "a[-]b", true);
        // An empty value matches * but not ?, which needs exactly one character.
        row("", "*", true);
        row("", "?", false);
        row("abc", "abc*", true);
        row("ab", "abc", false);
        row("x%y", "x%y", true);
        row("xay", "x%y", false);
        row("xay", "x_y", false);
        row("AB12", "ab*#", true);
        // The first *ss* must give back characters for the second ss to match, so this row tests
        // that * can backtrack.
        row("mississippi", "*ss*ss*", true);
        row("mississippi", "*ss*ss*x", false);
        row("Ärger", "ä*", true);
    }
    // Both ? are bound, so the value and the pattern reach LIKE as data. Any nonzero result counts
    // as a match, because a true result may be -1.
    void like() {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(bool, want);
        auto rs = scratch_->openRecordset(QStringLiteral("SELECT ? LIKE ? AS m"), RecordsetType::Snapshot,
                                          {value, pattern});
        QCOMPARE(rs->value(QStringLiteral("m")).toInt() != 0, want);
    }

    // left, right and mid count from 1, and mid('abc',7,2) gives "" instead of failing. trim
    // removes blanks only and keeps the tab. A Null argument gives Null. TRUE is -1 and NOT TRUE
    // is 0.
    void functions_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QVariant>("want");
        QTest::newRow("left") << "left('abcdef',3)" << QVariant("abc");
        QTest::newRow("left beyond the end") << "LEFT('ab',5)" << QVariant("ab");
        QTest::newRow("right") << "Right('abcdef',2)" << QVariant("ef");
        QTest::newRow("mid with length") << "mid('abcdef',2,3)" << QVariant("bcd");
        QTest::newRow("mid to the end") << "MID('abcdef',5)" << QVariant("ef");
        QTest::newRow("mid past the end") << "mid('abc',7,2)" << QVariant("");
        QTest::newRow("ucase") << "ucase('aBc')" << QVariant("ABC");
        QTest::newRow("lcase") << "lcase('aBc')" << QVariant("abc");
        QTest::newRow("trim blanks only") << "trim('  a\tb  ')" << QVariant("a\tb");
        QTest::newRow("ltrim") << "ltrim('  a ')" << QVariant("a ");
        QTest::newRow("rtrim") << "rtrim('  a ')" << QVariant("  a");
        QTest::newRow("len") << "len('abcd')" << QVariant(4);
        QTest::newRow("left of Null") << "left(NULL,2)" << QVariant();
        QTest::newRow("ucase of Null") << "ucase(NULL)" << QVariant();
        QTest::newRow("TRUE") << "TRUE" << QVariant(-1);
        QTest::newRow("not TRUE") << "NOT TRUE" << QVariant(0);
    }
    // QCOMPARE of QVariants also compares the type, so len must give the number 4 and not the text
    // "4".
    void functions() {
        QFETCH(QString, expr);
        QFETCH(QVariant, want);
        auto rs = scratch_->openRecordset("SELECT " + expr + " AS v", RecordsetType::Snapshot);
        QCOMPARE(rs->value(QStringLiteral("v")), want);
    }

    // On the code index the order is AB1, B5, C3, K17, M2, Z9, comparing ignoring case.
    void seek_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("want");  // empty: NoMatch
        // Name order: B5 (no name), Abel Traders, abhay shah, Mohan & Sons, O'Neil Bros, Zeta Corp.
        QTest::newRow("code in another case") << "MSACCODE"
                                              << "=" << QVariant("ab1") << "AB1";
        // = needs the whole key to match, so "AB" does not find AB1.
        QTest::newRow("code not held") << "MSACCODE"
                                       << "=" << QVariant("AB") << "";
        QTest::newRow("empty code") << "MSACCODE"
                                    << "=" << QVariant("") << "";
        // The first code at or above "c", ignoring case, is C3.
        QTest::newRow("code >=") << "MSACCODE"
                                 << ">=" << QVariant("c") << "C3";
        QTest::newRow("name beginning") << "MSACNAME"
                                        << ">=" << QVariant("ab") << "AB1";
        // "abel traders" < "abh" because 'e' < 'h', so the first name at or above "ABH" is "abhay
        // shah" (K17).
        QTest::newRow("name beginning later") << "MSACNAME"
                                              << ">=" << QVariant("ABH") << "K17";
        QTest::newRow("after the last name") << "MSACNAME"
                                             << ">=" << QVariant("zz") << "";
        // > skips the equal key, so "Abel Traders" itself is passed over.
        QTest::newRow("name >") << "MSACNAME"
                                << ">" << QVariant("abel traders") << "K17";
        // <= lands on the last key not above "n", which is "Mohan & Sons" (M2), not the first.
        QTest::newRow("name <=") << "MSACNAME"
                                 << "<=" << QVariant("n") << "M2";
        // Only B5's Null name sorts below "Abel Traders".
        QTest::newRow("before the first name is the nameless one") << "MSACNAME"
                                                                   << "<" << QVariant("Abel Traders") << "B5";
        // Null sorts before the empty text, so < "" still finds B5.
        QTest::newRow("empty text sorts after Null") << "MSACNAME"
                                                     << "<" << QVariant("") << "B5";
        // Nothing sorts below Null, so < Null finds no record.
        QTest::newRow("nothing before Null") << "MSACNAME"
                                             << "<" << QVariant() << "";
    }
    // After NoMatch there is no current record: reading a field must raise NoCurrentRecord and eof
    // must be set.
    void seek() {
        QFETCH(QString, index);
        QFETCH(QString, op);
        QFETCH(QVariant, key);
        QFETCH(QString, want);
        Fixture f;
        auto rs = f.main->openTable(QStringLiteral("MASTER"));
        rs->setIndex(index);
        rs->seek(op, {key});
        QCOMPARE(rs->noMatch(), want.isEmpty());
        if (want.isEmpty()) {
            QCOMPARE(errorOf([&] { rs->value(QStringLiteral("MSACCODE")); }), err::NoCurrentRecord);
            QVERIFY(rs->eof());
        } else {
            QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), want);
        }
    }

    // With no index the table walks in load order. The MSACNAME index puts the Null name first,
    // then names ignoring case. seek >= "m" lands on "Mohan & Sons", and moveNext follows the
    // index to "O'Neil Bros" (C3). Changing the index reorders the same rows.
    void tableOrder() {
        Fixture f;
        auto rs = f.main->openTable(QStringLiteral("MASTER"));
        const QStringList added{"AB1", "K17", "Z9", "M2", "B5", "C3"};
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), added);
        rs->setIndex(QStringLiteral("MSACNAME"));
        const QStringList byName{"B5", "AB1", "K17", "M2", "C3", "Z9"};
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), byName);
        QCOMPARE(columnBackwards(*rs, QStringLiteral("MSACCODE")), byName);
        // Seek, then walk on from the found record.
        rs->seek(QStringLiteral(">="), {QStringLiteral("m")});
        rs->moveNext();
        QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("C3"));
        rs->setIndex(QStringLiteral("MSACCODE"));
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")),
                 QStringList({"AB1", "B5", "C3", "K17", "M2", "Z9"}));
    }

    // ids 1 to 6 get b, a, B, a, Null, Null. Equal keys must keep their order of addition: Nulls
    // 5, 6, then a 2, 4, then b and B as 1, 3. The index is made as "byname" but chosen as
    // "BYNAME", so its name is expected to match regardless of case. = finds the first equal key
    // (2); <= finds the last one (4).
    void equalKeysFollowAddition() {
        QTemporaryDir dir;
        auto db = Database::create(dir.filePath(QStringLiteral("t.db")));
        db->createTable(QStringLiteral("T"), {{QStringLiteral("id"), dao::FieldType::Long},
                                              {QStringLiteral("name"), dao::FieldType::Text, 10}});
        db->createIndex(QStringLiteral("byname"), QStringLiteral("T"), {QStringLiteral("name")}, false);
        const QVariant names[] = {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B"),
                                  QStringLiteral("a"), QVariant(),          QVariant()};
        auto rs = db->openTable(QStringLiteral("T"));
        int id = 1;
        for (const QVariant& n : names) {
            rs->addNew();
            rs->setValue(QStringLiteral("id"), id++);
            rs->setValue(QStringLiteral("name"), n);
            rs->update();
        }
        rs->setIndex(QStringLiteral("BYNAME"));
        const QStringList want{"5", "6", "2", "4", "1", "3"};
        QCOMPARE(column(*rs, QStringLiteral("id")), want);
        QCOMPARE(columnBackwards(*rs, QStringLiteral("id")), want);
        rs->seek(QStringLiteral("="), {QStringLiteral("A")});
        QCOMPARE(rs->value(QStringLiteral("id")).toInt(), 2);
        rs->seek(QStringLiteral("<="), {QStringLiteral("A")});
        QCOMPARE(rs->value(QStringLiteral("id")).toInt(), 4);
    }

    // The type goes through the data table as an int and is cast back in the test.
    void movesOnEmptyAndOneRow_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("table") << int(RecordsetType::Table);
        QTest::newRow("dynaset") << int(RecordsetType::Dynaset);
        QTest::newRow("snapshot") << int(RecordsetType::Snapshot);
    }
    // Each record set type must give the same answers. An empty set is both bof and eof, and every
    // move raises NoCurrentRecord. With one row, moveNext passes to eof, and a second moveNext
    // raises. movePrevious comes back, and a further movePrevious reaches bof; stepping past bof
    // raises too. The field name in lower case is accepted.
    void movesOnEmptyAndOneRow() {
        QFETCH(int, type);
        const auto t = RecordsetType(type);
        Fixture f;
        auto db = Database::open(f.pf.sendListDbPath(), true);
        auto open = [&] {
            return t == RecordsetType::Table ? db->openTable(QStringLiteral("DRAVO"))
                                             : db->openRecordset(QStringLiteral("SELECT * FROM DRAVO"), t);
        };
        auto rs = open();
        QVERIFY(rs->bof() && rs->eof());
        QCOMPARE(rs->recordCount(), 0);
        // Each pointer to a Recordset move is called in turn through the same record set.
        for (auto move :
             {&Recordset::moveFirst, &Recordset::moveLast, &Recordset::moveNext, &Recordset::movePrevious})
            QCOMPARE(errorOf([&] { ((*rs).*move)(); }), err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->value(QStringLiteral("MSACCODE")); }), err::NoCurrentRecord);

        // The row is inserted by SQL, and the record set is opened again so it starts on that row.
        db->execute(QStringLiteral("INSERT INTO DRAVO (MSACCODE) VALUES ('K1')"));
        rs = open();
        QVERIFY(!rs->bof() && !rs->eof());
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->value(QStringLiteral("msaccode")).toString(), QStringLiteral("K1"));
        rs->moveNext();
        QVERIFY(rs->eof() && !rs->bof());
        QCOMPARE(errorOf([&] { rs->value(QStringLiteral("MSACCODE")); }), err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->moveNext(); }), err::NoCurrentRecord);
        rs->movePrevious();
        QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("K1"));
        rs->movePrevious();
        QVERIFY(rs->bof() && !rs->eof());
        QCOMPARE(errorOf([&] { rs->movePrevious(); }), err::NoCurrentRecord);
        rs->moveNext();
        QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("K1"));
        rs->moveLast();
        rs->moveFirst();
        QVERIFY(!rs->bof() && !rs->eof());
    }

    // B5's name is Null, and so is its PWD, which was never written. C3's group is a valid empty
    // text. IS NULL finds only M2 and = '' finds only C3. Writing "" stores the empty text, while
    // writing an invalid QVariant stores Null.
    void nullIsNotEmptyText() {
        Fixture f;
        // B5 has no name; C3 has the empty group, M2 none.
        auto table = f.main->openTable(QStringLiteral("MASTER"));
        table->setIndex(QStringLiteral("MSACCODE"));
        table->seek(QStringLiteral("="), {QStringLiteral("B5")});
        QVERIFY(!table->value(QStringLiteral("MSACNAME")).isValid());
        QVERIFY(!table->value(QStringLiteral("PWD")).isValid());
        table->seek(QStringLiteral("="), {QStringLiteral("C3")});
        const QVariant empty = table->value(QStringLiteral("MSGROUP"));
        QVERIFY(empty.isValid());
        QCOMPARE(empty.toString(), QString());
        for (RecordsetType t : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
            auto rs = f.main->openRecordset(
                QStringLiteral("SELECT MSACCODE, MSGROUP FROM MASTER WHERE MSGROUP IS NULL"), t);
            QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), QStringList{"M2"});
            rs = f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSGROUP = ''"), t);
            QCOMPARE(column(*rs, QStringLiteral("MSGROUP")), QStringList{""});
        }
        // Writing an empty text stores it; writing nothing leaves Null.
        table->edit();
        table->setValue(QStringLiteral("PWD"), QStringLiteral(""));
        table->update();
        QCOMPARE(show(table->value(QStringLiteral("PWD"))), QString());
        table->edit();
        table->setValue(QStringLiteral("PWD"), QVariant());
        table->update();
        QCOMPARE(show(table->value(QStringLiteral("PWD"))), kNull);
    }

    // True, 1, -1, "Yes" and "True" are all stored as -1; false, 0 and "no" are stored as 0. Null
    // is stored as 0, not as Null.
    void yesNo_data() {
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<int>("stored");
        QTest::newRow("true") << QVariant(true) << -1;
        QTest::newRow("false") << QVariant(false) << 0;
        QTest::newRow("1") << QVariant(1) << -1;
        QTest::newRow("-1") << QVariant(-1) << -1;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("Yes") << QVariant("Yes") << -1;
        QTest::newRow("no") << QVariant("no") << 0;
        QTest::newRow("True") << QVariant("True") << -1;
        QTest::newRow("Null") << QVariant() << 0;
    }
    // Before any value is set, a new record reads EMAILFILE as 0 from the table's default. FLAG is
    // never written and stays 0. The query counts the row only when the stored value equals TRUE
    // (-1); the lower-case 'new' still matches NEW.
    void yesNo() {
        QFETCH(QVariant, in);
        QFETCH(int, stored);
        Fixture f;
        auto rs = f.main->openTable(QStringLiteral("MASTER"));
        rs->addNew();
        QCOMPARE(rs->value(QStringLiteral("EMAILFILE")), QVariant(0));  // the table's default
        rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("NEW"));
        rs->setValue(QStringLiteral("EMAILFILE"), in);
        rs->update();
        rs->setIndex(QStringLiteral("MSACCODE"));
        rs->seek(QStringLiteral("="), {QStringLiteral("NEW")});
        QCOMPARE(rs->value(QStringLiteral("EMAILFILE")), QVariant(stored));
        QCOMPARE(rs->value(QStringLiteral("FLAG")), QVariant(0));
        auto q = f.main->openRecordset(
            QStringLiteral("SELECT * FROM MASTER WHERE MSACCODE='new' AND EMAILFILE=TRUE"));
        QCOMPARE(q->recordCount(), stored ? 1 : 0);
    }

    // Each row pairs an action with the error number it must raise. master opens the MASTER table
    // and is copied into the lambdas that capture with [=].
    void errors_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("number");
        auto master = [](Fixture& f) { return f.main->openTable(QStringLiteral("MASTER")); };
        auto row = [](const char* name, Action a, int n) { QTest::newRow(name) << a << n; };
        row(
            "unknown table", [](Fixture& f) { f.main->openTable(QStringLiteral("NOPE")); },
            err::TableNotFound);
        row(
            "unknown table in a query",
            [](Fixture& f) { f.main->openRecordset(QStringLiteral("SELECT * FROM NOPE")); },
            err::TableNotFound);
        row(
            "unknown field read", [=](Fixture& f) { master(f)->value(QStringLiteral("NOPE")); },
            err::ItemNotFound);
        row(
            "unknown field written",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->addNew();
                rs->setValue(QStringLiteral("NOPE"), 1);
            },
            err::ItemNotFound);
        row(
            "update without AddNew or Edit", [=](Fixture& f) { master(f)->update(); },
            err::UpdateWithoutEdit);
        row(
            "value set without Edit", [=](Fixture& f) { master(f)->setValue(QStringLiteral("PWD"), "x"); },
            err::UpdateWithoutEdit);
        row(
            "cancel without AddNew or Edit", [=](Fixture& f) { master(f)->cancelUpdate(); },
            err::UpdateWithoutEdit);
        // Codes are unique without regard to case, so adding "ab1" beside AB1 fails at update.
        row(
            "second code in another case",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->addNew();
                rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("ab1"));
                rs->update();
            },
            err::DuplicateKey);
        // The error comes at setValue, before any update, so MSACCODE takes at most six
        // characters; MSACNAME likewise takes at most 40.
        row(
            "code of 7 characters",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->addNew();
                rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("ABCDEFG"));
            },
            err::FieldTooSmall);
        row(
            "name of 41 characters",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->edit();
                rs->setValue(QStringLiteral("MSACNAME"), QString(41, u'n'));
            },
            err::FieldTooSmall);
        // The same length limit also holds for an INSERT run as SQL.
        row(
            "code of 7 characters through SQL",
            [](Fixture& f) {
                f.main->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE) VALUES ('ABCDEFG')"));
            },
            err::FieldTooSmall);
        row(
            "text into Yes/No",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->edit();
                rs->setValue(QStringLiteral("FLAG"), QStringLiteral("maybe"));
            },
            err::ConversionError);
        // openRecordset with a bare table name and no type gives a dynaset, on which Seek is not
        // supported.
        row(
            "Seek on a dynaset",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("MASTER"))
                    ->seek(QStringLiteral("="), {QStringLiteral("AB1")});
            },
            err::NotSupported);
        row(
            "index on a snapshot",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("MASTER"), RecordsetType::Snapshot)
                    ->setIndex(QStringLiteral("MSACCODE"));
            },
            err::NotSupported);
        row(
            "AddNew on a snapshot",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER"), RecordsetType::Snapshot)
                    ->addNew();
            },
            err::NotSupported);
        // A DISTINCT query gives a dynaset that cannot be edited.
        row(
            "Edit on a grouped dynaset",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("SELECT DISTINCT MSGROUP FROM MASTER"))->edit();
            },
            err::ReadOnlyObject);
        row(
            "unknown index", [=](Fixture& f) { master(f)->setIndex(QStringLiteral("NOPE")); },
            err::NotAnIndex);
        row(
            "Seek without index",
            [=](Fixture& f) { master(f)->seek(QStringLiteral("="), {QStringLiteral("AB1")}); },
            err::NoCurrentIndex);
        row(
            "unknown comparison",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->setIndex(QStringLiteral("MSACCODE"));
                rs->seek(QStringLiteral("=>"), {QStringLiteral("AB1")});
            },
            err::InvalidCall);
        row(
            "Execute of a select",
            [](Fixture& f) { f.main->execute(QStringLiteral("SELECT * FROM MASTER")); },
            err::CannotExecuteSelect);
        // An unknown field name in a query is reported as a missing parameter, with the same
        // number as an unbound ?.
        row(
            "unknown field in a query",
            [](Fixture& f) { f.main->openRecordset(QStringLiteral("SELECT NOPE FROM MASTER")); },
            err::TooFewParameters);
        row(
            "missing parameter",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSACCODE = ?"));
            },
            err::TooFewParameters);
        row(
            "syntax error", [](Fixture& f) { f.main->openRecordset(QStringLiteral("SELECT * FROM WHERE")); },
            err::SyntaxError);
        row(
            "unclosed quote",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSACCODE = 'x"));
            },
            err::SyntaxError);
        row(
            "unclosed bracket in a pattern",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSACNAME LIKE 'a[b'"));
            },
            err::InvalidPattern);
        // mid refuses a start of 0, and left refuses a Null count, while left(NULL,2) just gives
        // Null.
        row(
            "mid from 0", [](Fixture& f) { f.main->openRecordset(QStringLiteral("SELECT mid('abc',0,1)")); },
            err::InvalidCall);
        row(
            "left of a Null count",
            [](Fixture& f) { f.main->openRecordset(QStringLiteral("SELECT left('abc',NULL)")); },
            err::InvalidUseOfNull);
        row(
            "table type from a query",
            [](Fixture& f) {
                f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER"), RecordsetType::Table);
            },
            err::InvalidOperation);
        // Closing the database makes its open record sets invalid, so they raise ObjectInvalid.
        row(
            "record set of a closed database",
            [=](Fixture& f) {
                auto rs = master(f);
                f.main->close();
                rs->moveFirst();
            },
            err::ObjectInvalid);
        row(
            "closed record set",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->close();
                rs->value(QStringLiteral("MSACCODE"));
            },
            err::ObjectInvalid);
        // The send list's DRAVO table is empty in a fresh fixture, so there is no record to edit.
        row(
            "Edit without current record",
            [](Fixture& f) {
                Database::open(f.pf.sendListDbPath(), false)->openTable(QStringLiteral("DRAVO"))->edit();
            },
            err::NoCurrentRecord);
        // The first record is deleted through the record set; reading it afterwards raises
        // RecordDeleted rather than moving on.
        row(
            "deleted record read",
            [=](Fixture& f) {
                auto rs = master(f);
                rs->deleteCurrent();
                rs->value(QStringLiteral("MSACCODE"));
            },
            err::RecordDeleted);
        row(
            "commit without begin", [](Fixture& f) { f.main->commitTrans(); }, err::NoTransaction);
        row(
            "create over an existing file", [](Fixture& f) { Database::create(f.pf.mainDbPath()); },
            err::DatabaseExists);
    }
    // A fresh Fixture for each row keeps one row's deletes and closes from reaching the next.
    void errors() {
        QFETCH(Action, action);
        QFETCH(int, number);
        Fixture f;
        QCOMPARE(errorOf([&] { action(f); }), number);
    }

    // After DuplicateKey the record set stays in Add mode with its values, so the code can be
    // corrected and update tried again. After a successful update the position stays on AB1, the
    // record current before AddNew, and lastModified gives the bookmark of the added AB2. The
    // count is 6 + 1 = 7.
    void failedUpdateKeepsTheNewRecord() {
        Fixture f;
        auto rs = f.main->openTable(QStringLiteral("MASTER"));
        rs->addNew();
        rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("AB1"));
        QCOMPARE(errorOf([&] { rs->update(); }), err::DuplicateKey);
        QCOMPARE(rs->editMode(), dao::EditMode::Add);
        rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("AB2"));
        rs->update();
        QCOMPARE(rs->editMode(), dao::EditMode::None);
        QCOMPARE(rs->recordCount(), 7);
        // The record current before AddNew stays current; the new one is reachable by bookmark.
        QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("AB1"));
        rs->setBookmark(rs->lastModified());
        QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("AB2"));
    }

    void openErrors_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<int>("number");
        QTest::newRow("missing file") << "missing" << false << err::CannotFindFile;
        QTest::newRow("missing folder") << "nofolder" << false << err::InvalidPath;
        QTest::newRow("text file") << "text" << false << err::UnrecognizedFormat;
        QTest::newRow("text file, exclusive") << "text" << true << err::UnrecognizedFormat;
        QTest::newRow("empty file") << "empty" << false << err::UnrecognizedFormat;
        QTest::newRow("truncated to its header") << "header" << false << err::UnrecognizedFormat;
        QTest::newRow("truncated in the middle") << "half" << false << err::UnrecognizedFormat;
        QTest::newRow("truncated, exclusive") << "half" << true << err::UnrecognizedFormat;
        QTest::newRow("a folder") << "folder" << false << err::CannotOpenFile;
    }
    // The file is named DRAVO.MDB. bigDatabase writes 2000 rows of 100 characters so the file
    // passes 100000 bytes. "header" keeps the first 100 bytes of it and "half" keeps its first
    // half. The last check asks that a failed open of a missing file does not create one.
    void openErrors() {
        QFETCH(QString, kind);
        QFETCH(bool, exclusive);
        QFETCH(int, number);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("DRAVO.MDB"));
        auto write = [&](const QByteArray& bytes) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        };
        // If the finished file cannot be read back, the result is empty, and the size check in
        // "half" fails.
        auto bigDatabase = [&]() -> QByteArray {
            const QString full = dir.filePath(QStringLiteral("full.db"));
            auto db = Database::create(full);
            db->createTable(QStringLiteral("T"), {{QStringLiteral("t"), dao::FieldType::Text}});
            db->beginTrans();
            for (int i = 0; i < 2000; ++i)
                db->execute(QStringLiteral("INSERT INTO T (t) VALUES (?)"),
                            {QString(100, QChar(u'a' + i % 26))});
            db->commitTrans();
            db->close();
            QFile in(full);
            if (!in.open(QIODevice::ReadOnly))
                return {};
            return in.readAll();
        };
        if (kind == QLatin1String("nofolder"))
            path = dir.filePath(QStringLiteral("nowhere/DRAVO.MDB"));
        else if (kind == QLatin1String("text"))
            write("This is a print file, not a database.\r\n");
        else if (kind == QLatin1String("empty"))
            write({});
        else if (kind == QLatin1String("header"))
            write(bigDatabase().left(100));
        else if (kind == QLatin1String("half")) {
            const QByteArray all = bigDatabase();
            QVERIFY(all.size() > 100000);
            write(all.left(all.size() / 2));
        } else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("DRAVO.MDB")));
        QCOMPARE(errorOf([&] { Database::open(path, exclusive); }), number);
        QVERIFY(!QFile::exists(path) || kind != QLatin1String("missing"));
    }

    // Runs this same binary with --hold-exclusive and the send-list path; main sends that to
    // holdExclusive. Once "locked" arrives, shared and exclusive opens must both raise FileInUse.
    // Closing the write channel ends the child's read and its hold, after which an exclusive open
    // succeeds.
    void exclusiveHeldByAnotherProcess() {
        Fixture f;
        const QString path = f.pf.sendListDbPath();
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-exclusive"), path});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        QCOMPARE(errorOf([&] { Database::open(path, false); }), err::FileInUse);
        QCOMPARE(errorOf([&] { Database::open(path, true); }), err::FileInUse);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        auto db = Database::open(path, true);
        QCOMPARE(db->openTable(QStringLiteral("DRAVO"))->recordCount(), 0);
    }

    // An exclusive open keeps others out until close, not just while a statement runs.
    void exclusiveUntilClose() {
        Fixture f;
        const QString path = f.pf.sendListDbPath();
        auto mine = Database::open(path, true);
        mine->execute(QStringLiteral("DELETE * FROM DRAVO"));
        QCOMPARE(errorOf([&] { Database::open(path, false); }), err::FileInUse);
        mine->close();
        QVERIFY(Database::open(path, false)->isOpen());
    }

    // The master browser's own connection changes the table; the run's table record set sees
    // it at its next Seek.
    void tableSeesOtherConnection() {
        // The record set keeps the MSACCODE index, so after C3 the next code is K17, and K99 sorts
        // after K17. The count is 6 + K99 - C3 = 6.
        Fixture f;
        auto masterRs = f.main->openTable(QStringLiteral("MASTER"));
        masterRs->setIndex(QStringLiteral("MSACCODE"));
        masterRs->seek(QStringLiteral("="), {QStringLiteral("K99")});
        QVERIFY(masterRs->noMatch());

        auto browser = Database::open(f.pf.mainDbPath(), false);
        auto data1 = browser->openTable(QStringLiteral("MASTER"));
        data1->addNew();
        data1->setValue(QStringLiteral("MSACCODE"), QStringLiteral("K99"));
        data1->setValue(QStringLiteral("EMAILFILE"), true);
        data1->update();

        masterRs->seek(QStringLiteral("="), {QStringLiteral("k99")});
        QVERIFY(!masterRs->noMatch());
        QCOMPARE(masterRs->value(QStringLiteral("EMAILFILE")), QVariant(-1));

        data1->setBookmark(data1->lastModified());
        data1->edit();
        data1->setValue(QStringLiteral("EMAILFILE"), false);
        data1->update();
        masterRs->seek(QStringLiteral("="), {QStringLiteral("K99")});
        QCOMPARE(masterRs->value(QStringLiteral("EMAILFILE")), QVariant(0));

        // A record deleted under the current position: reading says so, moving goes on.
        masterRs->seek(QStringLiteral("="), {QStringLiteral("C3")});
        browser->execute(QStringLiteral("DELETE * FROM MASTER WHERE MSACCODE='C3'"));
        QCOMPARE(errorOf([&] { masterRs->edit(); }), err::RecordDeleted);
        masterRs->moveNext();
        QCOMPARE(masterRs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("K17"));
        QCOMPARE(masterRs->recordCount(), 6);
    }

    // An edit writes only the fields it changed: another connection's change of another field
    // survives.
    void editKeepsOtherConnectionsChanges() {
        // The table record set starts on AB1, the first in load order. Another connection changes
        // MSEMAIL between edit and update; since only PWD was set, both changes are kept.
        Fixture f;
        auto a = f.main->openTable(QStringLiteral("MASTER"));
        auto other = Database::open(f.pf.mainDbPath(), false);
        a->edit();
        other->execute(QStringLiteral("UPDATE MASTER SET MSEMAIL='new@x.in' WHERE MSACCODE='AB1'"));
        a->setValue(QStringLiteral("PWD"), QStringLiteral("p1"));
        a->update();
        QCOMPARE(a->value(QStringLiteral("MSEMAIL")).toString(), QStringLiteral("new@x.in"));
        QCOMPARE(a->value(QStringLiteral("PWD")).toString(), QStringLiteral("p1"));
    }

    // The rows are fixed at open (AB1, Z9). K17 flagged later stays out, while Z9, now unflagged,
    // stays in with its new name read afresh. A row deleted elsewhere is skipped. requery applies
    // the filter again, giving only K17. A0 is added at the end despite the ORDER BY. Deleting K17
    // leaves A0 alone. No 'east' row remains, and the table holds 6 - AB1 - K17 + A0 = 5.
    void dynasetKeepsItsRows() {
        Fixture f;
        auto rs =
            f.main->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE FLAG=TRUE ORDER BY MSACCODE"));
        QCOMPARE(rs->recordCount(), 2);
        auto other = Database::open(f.pf.mainDbPath(), false);
        other->execute(QStringLiteral("UPDATE MASTER SET FLAG=TRUE WHERE MSACCODE='K17'"));
        other->execute(
            QStringLiteral("UPDATE MASTER SET MSACNAME='Zeta Ltd', FLAG=FALSE WHERE MSACCODE='Z9'"));
        // The rows are those of the open; their values are read as they become current.
        rs->moveLast();
        QCOMPARE(rs->value(QStringLiteral("MSACNAME")).toString(), QStringLiteral("Zeta Ltd"));
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), QStringList({"AB1", "Z9"}));
        other->execute(QStringLiteral("DELETE * FROM MASTER WHERE MSACCODE='AB1'"));
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), QStringList{"Z9"});
        rs->requery();
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), QStringList{"K17"});
        // Changes through the dynaset reach the table; added records come at its end.
        rs->moveFirst();
        rs->edit();
        rs->setValue(QStringLiteral("MSGROUP"), QStringLiteral("East"));
        rs->update();
        rs->addNew();
        rs->setValue(QStringLiteral("MSACCODE"), QStringLiteral("A0"));
        rs->update();
        QCOMPARE(column(*rs, QStringLiteral("MSACCODE")), QStringList({"K17", "A0"}));
        rs->moveFirst();
        rs->deleteCurrent();
        rs->moveNext();
        QCOMPARE(rs->value(QStringLiteral("MSACCODE")).toString(), QStringLiteral("A0"));
        QCOMPARE(rs->recordCount(), 1);
        auto check = other->openRecordset(QStringLiteral("SELECT * FROM MASTER WHERE MSGROUP='east'"));
        QCOMPARE(check->recordCount(), 0);
        QCOMPARE(other->openTable(QStringLiteral("MASTER"))->recordCount(), 5);
    }

    // A rollback restores all six rows. With nested transactions, the inner rollback undoes only
    // K17's delete and the outer commit keeps AB1's delete, giving 5. A second connection sees 5,
    // so the commit reached the file.
    void transactions() {
        Fixture f;
        auto count = [&] { return f.main->openTable(QStringLiteral("MASTER"))->recordCount(); };
        f.main->beginTrans();
        f.main->execute(QStringLiteral("DELETE * FROM MASTER"));
        QCOMPARE(count(), 0);
        f.main->rollback();
        QCOMPARE(count(), 6);
        f.main->beginTrans();
        f.main->execute(QStringLiteral("DELETE * FROM MASTER WHERE MSACCODE='AB1'"));
        f.main->beginTrans();
        f.main->execute(QStringLiteral("DELETE * FROM MASTER WHERE MSACCODE='K17'"));
        f.main->rollback();
        f.main->commitTrans();
        QCOMPARE(count(), 5);
        auto other = Database::open(f.pf.mainDbPath(), false);
        QCOMPARE(other->openTable(QStringLiteral("MASTER"))->recordCount(), 5);
    }
};

// A hand-written main instead of a QTest macro lets this binary serve as the exclusive holder. The
// --hold-exclusive check comes before QCoreApplication and QTest see the arguments.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--hold-exclusive") == 0)
        return holdExclusive(argv[2]);
    QCoreApplication app(argc, argv);
    TstDao t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dao.moc"
