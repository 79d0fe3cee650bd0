/*
 * Tests the writers that build an HTML page from the contract table's sets. Each writer appends
 * its records' L1 text as CR LF lines, some with a caller's value set before a record or filled
 * into it. Tests seed the table with addRecord or a fixture layout and write through a PageFiles
 * over the world's files. They then compare the page bytes with golden files or literal bytes and
 * check the boxes shown. The cases cover whole heads, empty sets, missing pages, sub-tags, the
 * title record, the caller's choice of set, escaping and template filling.
 */
#include "frame/run_state.h"
#include "html/layout_writer.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "support/golden.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace html;

namespace {

const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/html/layout_writer");
const QString kPage = QStringLiteral("C:\\REPORTS\\BC_K17_02012004.HTM");

// Seeds one record with an empty L3 and L4 0; tests add records out of sorted order to show that
// the writers sort them.
void addRecord(SplitWorld& w, const QString& l2, const QString& l1) {
    w.rs.ContractDb->execute(QStringLiteral("INSERT INTO contract (L2, L1, L3, L4) VALUES (?, ?, '', 0)"), {l2, l1});
}

using Write = std::function<void(PageFiles&)>;

// Compares a built page with its golden file (written instead with VANTRELL_UPDATE_GOLDEN=1).
void compareGolden(const QByteArray& got, const QString& name) {
    // With VANTRELL_UPDATE_GOLDEN set to 1, the built page replaces the golden file and nothing is
    // compared, so in that mode the test always passes.
    const QString path = kFixtures + QStringLiteral("/expected/") + name;
    QFile f(path);
    if (qEnvironmentVariableIntValue("VANTRELL_UPDATE_GOLDEN") == 1) {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(got);
        return;
    }
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(got, f.readAll());
}

}  // namespace

// Registers the writer callable as a metatype so it can sit in a data-table column.
Q_DECLARE_METATYPE(Write)

class TstLayoutWriter : public QObject {
    Q_OBJECT
private slots:
    // A whole contract-note head and foot, every block in the order the converters write them.
    void goldenPages_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("page");
        // The page-creating writer comes first in each row, because a writer whose page does not
        // exist writes nothing (see emptySetAndMissingPage).
        QTest::newRow("equity BSE") << Write([](PageFiles& p) {
            Html1(p, kPage, "CONTRACT NO.12");
            CompanyName(p, "ACME & SONS", kPage);
            BrokerDetail(p, kPage);
            CLientName(p, "K17", "KAMALA <RAO>", kPage);
            Add1ContNo(p, "12 MG ROAD", "C-0012", kPage);
            Add2ContDt(p, "FORT", "02/01/2004", kPage);
            Add3SettNo(p, "MUMBAI", "2004001", kPage);
            Add4SettFromTo(p, "400001", "02/01/2004 TO 02/01/2004", kPage);
            CLPANNO(p, "AAAPA1234A", "123", kPage);
            Header1(p, kPage, QStringLiteral("BSE"));
            DueTo(p, "Net amount due to us : 1,234.50", kPage);
            FootNote(p, "ACME & SONS", kPage);
        }) << "equity_bse.HTM";
        QTest::newRow("F&O NSE") << Write([](PageFiles& p) {
            Html1(p, kPage, "F&O CONTRACT");
            CompanyName(p, "ACME", kPage);
            FOBRK(p, kPage, "NFOBRK");
            nBrokerDetail(p, kPage);
            CLientName(p, "K17", "KAMALA RAO", kPage);
            FOHeader(p, kPage, "NFOHDR");
            NfoNote(p, "ACME", kPage);
            BfoNote(p, "ACME", kPage);
            nFootNote(p, "ACME", kPage);
            ContCompName(p, "NOT USED", kPage);
        }) << "fo_nse.HTM";
        QTest::newRow("statement") << Write([](PageFiles& p) {
            ReportHead head{{"DATE : 01/04/2005", "CONFIRMATION & BILL", "unused"},
                            {"ACME SECURITIES", "MUMBAI <FORT>", "44"}};
            writeStatementHead(p, kPage, "Report No.44 OF CLIENT CODE=A001  ", "ACME & SONS", head,
                               "A001  ", "RAM   ", Head44);
            // writeStatementHead leaves all six values of head empty, as these loops check.
            for (const QByteArray& v : head.first)
                QVERIFY(v.isEmpty());
            for (const QByteArray& v : head.second)
                QVERIFY(v.isEmpty());
            Head45(p, kPage);
            HeadPtyLed(p, kPage);
        }) << "statement.HTM";
        QTest::newRow("bill") << Write([](PageFiles& p) {
            BillHtml(p, kPage, "BILL & CO");
            CompanyName(p, "ACME", kPage);
            BillBrokerDetail(p, kPage);
            BillCLientName(p, "A001", "RAM", kPage);
            Add1BillNo(p, "12 MG ROAD", "B-17", kPage);
            Add2BillDt(p, "FORT", "02/01/2004", kPage);
            Add3BillSettNo(p, "MUMBAI", "2004001", kPage);
            Add4BillSettFromTo(p, "400001", "02/01/2004 TO 05/01/2004", kPage);
            BillPanNo(p, "AAAPA1234A", kPage);
            BillHeader(p, kPage);
            FOBillHeader(p, kPage);
            BillHtml(p, kPage, "again");  // an existing page: nothing
        }) << "bill.HTM";
    }
    void goldenPages() {
        QFETCH(Write, write);
        QFETCH(QString, page);
        SplitWorld w;
        w.loadLayout(kFixtures + QStringLiteral("/contract.txt"));
        {
            PageFiles p(w.rs, w.ui);
            write(p);
        }
        // No box here means every set these rows use is present in the fixture layout.
        QVERIFY(w.ui.boxes.isEmpty());
        compareGolden(w.fileBytes(kPage), page);
    }

    // Each writer's empty set: its message once, without a title, and the page as it was; a
    // writer without a page writes and shows nothing.
    void emptySetAndMissingPage_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");
        auto row = [](const char* name, Write w, const char* message) {
            QTest::newRow(name) << w << QString::fromLatin1(message);
        };
        row("ContCompName", [](PageFiles& p) { ContCompName(p, "X", kPage); }, "CompanyName Records Not Found");
        row("CompanyName", [](PageFiles& p) { CompanyName(p, "X", kPage); }, "CompanyName Records Not Found");
        row("BrokerDetail", [](PageFiles& p) { BrokerDetail(p, kPage); }, "Broker Detail Records Not Found");
        row("nBrokerDetail", [](PageFiles& p) { nBrokerDetail(p, kPage); }, "Broker Detail Records Not Found");
        row("FOBRK", [](PageFiles& p) { FOBRK(p, kPage, "BFOBRK"); }, "BFOBRK Detail Records Not Found");
        row("CLientName", [](PageFiles& p) { CLientName(p, "A", "B", kPage); }, "Client Name Records Not Found");
        row("Add1ContNo", [](PageFiles& p) { Add1ContNo(p, "A", "B", kPage); }, "Address & Contract No. Records Not Found");
        row("Add2ContDt", [](PageFiles& p) { Add2ContDt(p, "A", "B", kPage); }, "Contract Date Records Not Found");
        row("Add3SettNo", [](PageFiles& p) { Add3SettNo(p, "A", "B", kPage); }, "Settlement No. Records Not Found");
        row("Add4SettFromTo", [](PageFiles& p) { Add4SettFromTo(p, "A", "B", kPage); }, "Sett.From To Records Not Found");
        row("CLPANNO", [](PageFiles& p) { CLPANNO(p, "A", "B", kPage); }, "PANNO Records Not Found");
        row("Header1 NSE", [](PageFiles& p) { Header1(p, kPage, QStringLiteral("NSE")); }, "HEADER Records Not Found");
        row("Header1 BSE", [](PageFiles& p) { Header1(p, kPage, QStringLiteral("BSE")); }, "HEADER Records Not Found");
        row("FOHeader", [](PageFiles& p) { FOHeader(p, kPage, "NFOHDR"); }, "NFOHDR Records Not Found");
        row("DueTo", [](PageFiles& p) { DueTo(p, "A", kPage); }, "DUETO Records Not Found");
        row("FootNote", [](PageFiles& p) { FootNote(p, "A", kPage); }, "FNOTE Records Not Found");
        row("nFootNote", [](PageFiles& p) { nFootNote(p, "A", kPage); }, "NFNOTE Records Not Found");
        row("NfoNote", [](PageFiles& p) { NfoNote(p, "A", kPage); }, "NFONOT Records Not Found");
        row("BfoNote", [](PageFiles& p) { BfoNote(p, "A", kPage); }, "BFONOT Records Not Found");
        row("RepHead1", [](PageFiles& p) { RepHead1(p, "A", "B", "C", kPage); }, "Report Header1 Records Not Found");
        row("RepHead2", [](PageFiles& p) { RepHead2(p, "A", "B", "C", kPage); }, "Report Header2 Records Not Found");
        row("CodeName", [](PageFiles& p) { CodeName(p, "A", "B", kPage); }, "Client Code Name Records Not Found");
        row("Head44", [](PageFiles& p) { Head44(p, kPage); }, "44 Header Records Not Found");
        row("Head45", [](PageFiles& p) { Head45(p, kPage); }, "45 Header Records Not Found");
        row("HeadPtyLed", [](PageFiles& p) { HeadPtyLed(p, kPage); }, "PtyLedger Header Records Not Found");
        row("BillBrokerDetail", [](PageFiles& p) { BillBrokerDetail(p, kPage); }, "BILL Broker Detail Records Not Found");
        row("BillCLientName", [](PageFiles& p) { BillCLientName(p, "A", "B", kPage); }, "BIll Client Name Records Not Found");
        row("Add1BillNo", [](PageFiles& p) { Add1BillNo(p, "A", "B", kPage); }, "Address & BILL No. Records Not Found");
        row("Add2BillDt", [](PageFiles& p) { Add2BillDt(p, "A", "B", kPage); }, "Bill Date Records Not Found");
        row("Add3BillSettNo", [](PageFiles& p) { Add3BillSettNo(p, "A", "B", kPage); }, "Settlement No. Records Not Found");
        row("Add4BillSettFromTo", [](PageFiles& p) { Add4BillSettFromTo(p, "A", "B", kPage); }, "Sett.From To Records Not Found");
        row("BillPanNo", [](PageFiles& p) { BillPanNo(p, "A", kPage); }, "PANNO Records Not Found");
        row("FOBillHeader", [](PageFiles& p) { FOBillHeader(p, kPage); }, "FO BILL HEADER Records Not Found");
        row("BillHeader", [](PageFiles& p) { BillHeader(p, kPage); }, "BILL HEADER Records Not Found");
    }
    void emptySetAndMissingPage() {
        QFETCH(Write, write);
        QFETCH(QString, message);
        SplitWorld w;
        // A record of another set that the query must not take for its own.
        addRecord(w, QStringLiteral("zz1"), QStringLiteral("<other>"));
        {
            PageFiles p(w.rs, w.ui);
            write(p);
        }
        // With no page yet, each writer creates no file in the output folder and shows no box,
        // even though its set is empty.
        QVERIFY(w.ui.boxes.isEmpty());
        QVERIFY(w.files(w.rs.OutFolder).isEmpty());

        // Once the page exists, the empty set is reported: one untitled box with the writer's own
        // message, and the page keeps only the bytes put here.
        w.putFile(kPage, "<HTML>\r\n");
        {
            PageFiles p(w.rs, w.ui);
            write(p);
            Html1(p, kPage, "T");  // an existing page: nothing, not even with no "h1" set
            BillHtml(p, kPage, "T");
        }
        QCOMPARE(w.ui.boxTexts(), QStringList{message});
        QCOMPARE(w.ui.boxes[0].title, QString());
        QCOMPARE(w.fileBytes(kPage), QByteArray("<HTML>\r\n"));
    }

    // Sub-tags are leading characters compared exactly, first before second; the set's query
    // ignores case.
    void subTags() {
        SplitWorld w;
        for (const char* l2 : {"ADD15", "ADD130", "ADD11", "add13", "ADD13", "ADD1X"})
            addRecord(w, QLatin1String(l2), QStringLiteral("<%1>").arg(QLatin1String(l2)));
        w.putFile(kPage, {});
        PageFiles p(w.rs, w.ui);
        Add1ContNo(p, "A", "C", kPage);
        // ADD13 and ADD130 begin with the first sub-tag and get "A" before their text; ADD15
        // begins with the second and gets "C". add13 differs in case and, like ADD11 and ADD1X,
        // gets nothing. The order ignores case, and here add13, loaded first, comes before ADD13.
        QCOMPARE(w.fileBytes(kPage), QByteArray("<ADD11>\r\n<add13>\r\nA<ADD13>\r\nA<ADD130>\r\nC<ADD15>\r\n<ADD1X>\r\n"));
    }

    // The statement and bill sub-tags: a longer tag that begins with a sub-tag gets its value,
    // letter case counting (the set's order ignores it).
    void statementAndBillSubTags() {
        SplitWorld w;
        for (const char* l2 : {"BLADD103", "BLADD1030", "BLADD106", "BLADD10", "bladd103"})
            addRecord(w, QLatin1String(l2), QStringLiteral("<%1>").arg(QLatin1String(l2)));
        for (const char* l2 : {"RH203", "RH205", "RH207", "RH2070", "RH20"})
            addRecord(w, QLatin1String(l2), QStringLiteral("<%1>").arg(QLatin1String(l2)));
        for (const char* l2 : {"CLCODE3", "CLCODE5", "CLCODE35"})
            addRecord(w, QLatin1String(l2), QStringLiteral("<%1>").arg(QLatin1String(l2)));
        addRecord(w, QStringLiteral("RH14"), QStringLiteral("<RH14>"));
        w.putFile(kPage, {});
        PageFiles p(w.rs, w.ui);
        Add1BillNo(p, "A", "N", kPage);
        RepHead2(p, "1", "2", "3", kPage);
        CodeName(p, "A001", "RAM", kPage);
        RepHead1(p, "d", "x", "never", kPage);
        // BLADD103 and BLADD1030 get the first value and BLADD106 the second. RH203, RH205 and
        // RH207 take RepHead2's three values in turn, and RH2070 gets the third. CLCODE3 and
        // CLCODE35 get "Client Code : " with the code, CLCODE5 "Name : " with the name. RepHead1
        // writes only RH14, with its second value "x".
        QCOMPARE(w.fileBytes(kPage), QByteArray("<BLADD10>\r\nA<BLADD103>\r\n<bladd103>\r\nA<BLADD1030>\r\nN<BLADD106>\r\n"
                                                "<RH20>\r\n1<RH203>\r\n2<RH205>\r\n3<RH207>\r\n3<RH2070>\r\n"
                                                "Client Code : A001<CLCODE3>\r\nClient Code : A001<CLCODE35>\r\nName : RAM<CLCODE5>\r\n"
                                                "x<RH14>\r\n"));
        // No box: each writer here found at least one record of its set.
        QVERIFY(w.ui.boxes.isEmpty());
    }

    // A bill page with an empty "BHTM" set stays empty and the next writers append to it.
    void billHtmlEmptySet() {
        SplitWorld w;
        addRecord(w, QStringLiteral("BLH1"), QStringLiteral("<TABLE>"));
        PageFiles p(w.rs, w.ui);
        // BillHtml still creates the page though its set is empty, and BillHeader then appends its
        // BLH1 line to that empty file.
        BillHtml(p, kPage, "T");
        QCOMPARE(w.ui.boxTexts(), QStringList{"HTML Records Not Found"});
        QVERIFY(p.exists(kPage));
        BillHeader(p, kPage);
        QCOMPARE(w.fileBytes(kPage), QByteArray("<TABLE>\r\n"));
    }

    void html1_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("line");
        // A record beginning exactly with "<TITLE>" becomes "<TITLE>", the escaped title, then the
        // record's last eight characters. That is "</TITLE>" for a full record and the whole of
        // "<TITLE>a", which is only eight long.
        QTest::newRow("title") << "<TITLE>Contract note</TITLE>" << QByteArray("CONTRACT NO.12") << QByteArray("<TITLE>CONTRACT NO.12</TITLE>");
        // A lower-case tag or a leading blank means the record is written unchanged and the title
        // is not used.
        QTest::newRow("lower case") << "<title>Contract note</title>" << QByteArray("X") << QByteArray("<title>Contract note</title>");
        QTest::newRow("not at the start") << " <TITLE>a</TITLE>" << QByteArray("X") << QByteArray(" <TITLE>a</TITLE>");
        QTest::newRow("short record") << "<TITLE>a" << QByteArray("X") << QByteArray("<TITLE>X<TITLE>a");
        QTest::newRow("print-file title") << "<TITLE></TITLE>" << QByteArray("A<B>&C") << QByteArray("<TITLE>A&lt;B&gt;&amp;C</TITLE>");
    }
    void html1() {
        QFETCH(QString, record);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, line);
        SplitWorld w;
        addRecord(w, QStringLiteral("h12"), record);
        addRecord(w, QStringLiteral("H11"), QStringLiteral("<HTML>"));
        PageFiles p(w.rs, w.ui);
        Html1(p, kPage, title);
        // H11 is written before h12 though added after it, because the set is ordered by L2
        // ignoring case.
        QCOMPARE(w.fileBytes(kPage), "<HTML>\r\n" + line + "\r\n");
    }
    void html1EmptySetLeavesAnEmptyPage() {
        SplitWorld w;
        addRecord(w, QStringLiteral("DUETO3"), QStringLiteral("</P>"));
        PageFiles p(w.rs, w.ui);
        Html1(p, kPage, "T");
        QCOMPARE(w.ui.boxTexts(), QStringList{"HTML Records Not Found"});
        QVERIFY(p.exists(kPage));
        // The empty set still leaves an existing, empty page. DueTo then writes its value before
        // its "</P>" record.
        QCOMPARE(w.fileBytes(kPage), QByteArray());
        DueTo(p, "due", kPage);  // the next writer appends normally
        QCOMPARE(w.fileBytes(kPage), QByteArray("due</P>\r\n"));
    }
    void html1WithoutTheFolder() {
        SplitWorld w;
        addRecord(w, QStringLiteral("h11"), QStringLiteral("<HTML>"));
        PageFiles p(w.rs, w.ui);
        try {
            // Creating a page in a folder the world lacks throws PathNotFound rather than showing
            // a box.
            Html1(p, QStringLiteral("C:\\NOWHERE\\BC_K17_1.HTM"), "T");
            QFAIL("created a page in a missing folder");
        } catch (const AppError& e) {
            QCOMPARE(e.number, int(err::PathNotFound));
        }
    }

    // Header1 compares "NSE" exactly; the set of the F&O writers is a bound value, never part
    // of the query's text.
    void setsChosenByTheCaller() {
        SplitWorld w;
        addRecord(w, QStringLiteral("HEADER1"), QStringLiteral("nse"));
        addRecord(w, QStringLiteral("BHEADER1"), QStringLiteral("bse"));
        addRecord(w, QStringLiteral("NFOBRK1"), QStringLiteral("nfo"));
        w.putFile(kPage, {});
        PageFiles p(w.rs, w.ui);
        // Only "NSE" exactly picks the HEADER set; "nse" and "BSE" both write the BHEADER record.
        // FOBRK's "nfobrk" matches NFOBRK1 ignoring case. The name holding quotes matches no
        // record, and its text appears unchanged in the not-found message.
        Header1(p, kPage, QStringLiteral("NSE"));
        Header1(p, kPage, QStringLiteral("nse"));
        Header1(p, kPage, QStringLiteral("BSE"));
        FOBRK(p, kPage, "nfobrk");
        FOBRK(p, kPage, "X' OR '1'='1");
        QCOMPARE(w.fileBytes(kPage), QByteArray("nse\r\nbse\r\nbse\r\nnfo\r\n"));
        QCOMPARE(w.ui.boxTexts(), QStringList{"X' OR '1'='1 Detail Records Not Found"});
    }

    // Escaping by runs gives the bytes of escaping character by character, for every kind of
    // value: entities at the ends, next to each other, text already holding "&amp;".
    void escapingByRuns() {
        // Reference escaper: &, < and > become entities one byte at a time and every other byte
        // stays, so "&amp;" becomes "&amp;amp;".
        auto byChar = [](QByteArrayView text) {
            QByteArray out;
            for (char c : text)
                out += c == '&' ? QByteArray("&amp;") : c == '<' ? QByteArray("&lt;") : c == '>' ? QByteArray("&gt;")
                                                                                               : QByteArray(1, c);
            return out;
        };
        // The alphabet holds an embedded zero byte; sizeof minus one drops only the terminating
        // zero, so the zero byte can still be drawn.
        static const char kAlphabet[] = "&<>a; \0\xe9";
        // The fixed seed makes the 20000 random texts the same on every run.
        QRandomGenerator gen(7);
        // Both a null and an empty array are among the fixed texts.
        QList<QByteArray> texts = {{}, "", "&", "<>", "A&B", "&amp;", "plain text", "x<", ">x", "&&&"};
        for (int n = 0; n < 20000; ++n) {
            QByteArray t;
            for (int i = int(gen.bounded(40u)); i > 0; --i)
                t += kAlphabet[gen.bounded(int(sizeof kAlphabet - 1))];
            texts << t;
        }
        for (const QByteArray& t : texts) {
            const QByteArray want = byChar(t);
            QCOMPARE(escaped(t), want);
            QCOMPARE(Value(t).html(), want);
            QCOMPARE(Value(QByteArrayView(t)).html(), want);
            QCOMPARE(needsEscape(t), want != t);
            QByteArray appended("head");
            appendEscaped(appended, t);
            QCOMPARE(appended, "head" + want);
            // Five bytes per input byte covers the longest expansion, "&amp;", so the buffer never
            // overflows; escapeInto returns the end of what it wrote.
            QByteArray room(t.size() * 5, Qt::Uninitialized);
            QCOMPARE(QByteArrayView(room.data(), escapeInto(room.data(), t) - room.data()), want);
        }
    }

    // RepHead1 fills its "RH12" record as a cell template: a template too short for
    // its value fails with 5 once the lines before it are on the page.
    void fillingRow() {
        SplitWorld w;
        addRecord(w, QStringLiteral("RH11"), QStringLiteral("<TABLE>"));
        // The value goes before this template's last twelve characters "</font></td>", giving
        // "<td>DATE :" plus the date plus "</font></td>". RH14 gets the escaped second value
        // "A&amp;B" before its text.
        addRecord(w, QStringLiteral("RH12"), QStringLiteral("<td>DATE :</font></td>"));
        addRecord(w, QStringLiteral("RH14"), QStringLiteral("</td>"));
        w.putFile(kPage, {});
        PageFiles p(w.rs, w.ui);
        RepHead1(p, "01/04/2005", "A&B", "unused", kPage);
        QCOMPARE(w.fileBytes(kPage), QByteArray("<TABLE>\r\n<td>DATE :01/04/2005</font></td>\r\nA&amp;B</td>\r\n"));

        // "<td></td>" has only 9 characters, fewer than the 12 kept at the end, so filling throws
        // InvalidCall. RH11's line is already appended by then, so the page ends with it.
        w.rs.ContractDb->execute(QStringLiteral("UPDATE contract SET L1 = '<td></td>' WHERE L2 = 'RH12'"));
        PageFiles again(w.rs, w.ui);
        try {
            RepHead1(again, "01/04/2005", "x", {}, kPage);
            QFAIL("filled a template without room");
        } catch (const AppError& e) {
            QCOMPARE(e.number, int(err::InvalidCall));
        }
        QVERIFY(w.fileBytes(kPage).endsWith("</td>\r\n<TABLE>\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstLayoutWriter)
#include "tst_layout_writer.moc"
