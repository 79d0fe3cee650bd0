/*
 * Checks how the NSE contract splitter reads the head of the page after a page end. nsePageHead is
 * given the lines that follow, the page-end line and the client's own key. It answers whether a
 * "To," label, the own key or the last line read named the page, how many lines it took, the
 * six-byte key and whether it stopped at a page end. A second set checks how many lines of a
 * subject block follow the lines taken. A third checks where nseTableRow puts its bars.
 */
#include "frame/run_state.h"
#include "platform/text.h"
#include "split/nse_contract.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QTest>

namespace {

using By = split::NsePageHead::By;

// The thirteen lines above the "To," line of a plain note head.
QList<QByteArray> plainHead() {
    // Thirteen lines, so a line appended after them is the 14th the search reads; most rows below
    // build their heads from slices of this list.
    return {
        "                         ACME SHARE BROKERS LIMITED",
        "   Member : National Stock Exchange of India Ltd.     SEBI Regn. No. INB230000000",
        "   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001               Subject to Mumbai Jurisdiction",
        "   Tel : 022-22720000   Fax : 022-22720001",
        "   Trade Code : 0707    Clearing No. : 07",
        "   ================================================================================",
        "                      CONTRACT NOTE CUM BILL",
        "Contract No. : N000102                Trade Date : 02/01/2004",
        "Settlement No: 2004001             Settlement Date : 06/01/2004",
        "--------------------------------------------------------------------------------",
        "Order No.  Order Time  Trade No.  Trade Time",
        "--------------------------------------------------------------------------------",
        " ",
    };
}

// The twelve lines of a head with the stamp box beside the firm's lines.
QList<QByteArray> stampBoxHead() {
    const QList<QByteArray> h = plainHead();
    // Pads the line to col - 1 bytes so the marker begins at 1-based column col, then pads to 175
    // bytes and appends the amount, which then begins at column 176 for any line shorter than
    // that.
    auto stamp = [](const QByteArray& l, int col, const QByteArray& marker) {
        return (l.leftJustified(col - 1, ' ') + marker).leftJustified(175, ' ') + "Rs.     0.50";
    };
    // Pads to 165 bytes, so the note begins at column 166.
    auto value = [](const QByteArray& l) { return l.leftJustified(165, ' ') + "(stamp value paid)"; };
    return QList<QByteArray>{stamp(h[0], 125, "Stamp as required under"), value(h[1]),
                             stamp(h[3], 128, "schedule 1 to the"),       value(h[4]),
                             stamp(h[5], 128, "Indian Stamp Act"),        value(h[6]),
                             h[2]} +
           h.mid(7, 5);
}

// Bytes 5 to 10, counted from 0, are the key field the head search reads: here "2 trad", the key
// rows expect when this line is the last one taken.
const QByteArray kBody = "   B22 trade STATE BANK OF INDIA  S   50  566.25";
// Bytes 5 to 10 are blank, and the form feed makes this line a page end inside the look-ahead;
// kFoot.chopped(1) is the same line without it.
const QByteArray kFoot = QByteArray(59, ' ') + "Page 1\f";
// The label line; its key field holds "B22   ".
const QByteArray kToB22 = "To,  B22    BHARAT TRADERS";
// Bytes 5 to 10 are "K17   ", the same six bytes as the own key the rows pass.
const QByteArray kKeyK17 = "     K17    (continued)";
// Another client's code at the key's columns: a transfer line of a head.
const QByteArray kTransferB22 = "     B22    transfer of shares as instructed";
// A line that lengthens a head.
const QByteArray kLonger = "   Exchange : NSE    Segment : Capital Market";
// The subject line that opens every subject block below, its text after 70 bytes.
const QByteArray kSubject = QByteArray("   Delivery : NSDL").leftJustified(70, ' ') + "Subject to the rules";
// The rows below show the search going past a box ruler inside a head but ending at a table start.
const QByteArray kBoxRuler = char(195) + QByteArray(98, char(196)) + char(180);
const QByteArray kTableStart = char(195) + QByteArray(185, char(196));

}  // namespace

class TstNseContract : public SplitterSuite {
    Q_OBJECT
public:
    // Names the suite and gives it the menu command of the NSE splitter.
    TstNseContract() : SplitterSuite(QStringLiteral("nse_contract"), MnuSplitfilesNSE) {}

private slots:
    // Whose page follows a page end, told by the lines a look-ahead there would read: all the
    // lines after the page end are given, the search takes what the page's structure gives it.
    void pageHead_data() {
        // by holds a By value as int; lines is how many lines the head took, 0 when none; key is
        // the six-byte field read; pageEnd tells whether the lines taken reached a page end.
        QTest::addColumn<QList<QByteArray>>("ahead");
        QTest::addColumn<QByteArray>("ownKey");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("pageEnd");
        // Six bytes, the key field's width, blank-padded as the field holds it.
        const QByteArray k17 = "K17   ";
        const QList<QByteArray> plain = plainHead();
        const QList<QByteArray> stamped = stampBoxHead();
        // Twelve lines: a bordered top, ten bordered address lines and an ASCII bottom, so with
        // the twelve stamped lines after them the label is the 25th line.
        QList<QByteArray> nameBox{char(218) + QByteArray(60, char(196)) + char(191)};
        for (int i = 0; i < 10; ++i)
            nameBox << char(179) + QByteArray(" 4 Market Yard, Pune 411 037").leftJustified(60, ' ') + char(179);
        nameBox << "+" + QByteArray(60, '-') + "+";
        // Thirteen head lines, then the label as the 14th: By::Label, 14 lines, the key from the
        // label's bytes 5 to 10.
        QTest::newRow("\"To,\" line as the 14th line") << plain + QList{kToB22} << k17 << int(By::Label) << 14
                                                    << QByteArray("B22   ") << false;
        QTest::newRow("\"To,\" line as the 13th line, below the stamp box")
            << stamped + QList{kToB22, kBody} << k17 << int(By::Label) << 13 << QByteArray("B22   ") << false;
        QTest::newRow("\"To,\" line after a head of three lines, a table below it")
            << QList<QByteArray>{plain[0], plain[1], plain[2], kToB22, QByteArray(1, char(195)) + "----"}
            << k17 << int(By::Label) << 4 << QByteArray("B22   ") << false;
        QTest::newRow("the client's key as the 14th line") << plain + QList{kKeyK17} << k17 << int(By::OwnKey)
                                                          << 14 << k17 << false;
        QTest::newRow("the client's key as the 13th line, below the stamp box")
            << stamped + QList{kKeyK17, kBody} << k17 << int(By::OwnKey) << 13 << k17 << false;
        // The own key is the 12th line, a foot without its form feed the 13th and the label the
        // 14th; with no page end between them the label wins.
        QTest::newRow("the client's key above another client's \"To,\" line: the label decides")
            << plain.mid(0, 11) + QList{kKeyK17, kFoot.chopped(1), kToB22} << k17 << int(By::Label) << 14
            << QByteArray("B22   ") << false;
        // The foot is the 18th line and its form feed ends the search before the label on the
        // 19th, so the own key on the 12th decides and 12 lines are taken.
        QTest::newRow("the client's key, no label below it: the search went on to the page end")
            << plain.mid(0, 11) + QList{kKeyK17} + plain.mid(0, 4) + QList{kBody, kFoot, kToB22} << k17
            << int(By::OwnKey) << 12 << k17 << false;
        // Six head lines, the key as the 7th, seven more head lines, a longer line as the 15th and
        // the label as the 16th: the head runs past thirteen lines to its label.
        QTest::newRow("the client's key above a \"To,\" line past the head's lines")
            << plain.mid(0, 6) + QList{kKeyK17} + plain.mid(6) + QList{kLonger, kToB22} << k17 << int(By::Label)
            << 16 << QByteArray("B22   ") << false;
        QTest::newRow("\"To,\" line as the 15th line, a box ruler under the subject line")
            << plain.mid(0, 3) + QList{kBoxRuler} + plain.mid(3) + QList{kToB22, kBody} << k17 << int(By::Label)
            << 15 << QByteArray("B22   ") << false;
        // The subject line is the 15th and the box ruler the 16th, then thirteen longer lines, so
        // the label is the 30th.
        QTest::newRow("\"To,\" line as the 30th line, a subject block with a box ruler past the head's lines")
            << plain + QList{kLonger, kSubject, kBoxRuler, kLonger, kLonger} + QList<QByteArray>(11, kLonger) +
                   QList{kToB22, kBody}
            << k17 << int(By::Label) << 30 << QByteArray("B22   ") << false;
        // The table start is the 15th line, so 14 are taken, and LastLine returns the 14th line's
        // field, "change" out of "   Exchange".
        QTest::newRow("a table start past the head's lines ends the search")
            << plain + QList{kLonger, kTableStart, kToB22} << k17 << int(By::LastLine) << 14
            << QByteArray("change") << false;
        QTest::newRow("a stamp line past the head's lines: the head goes on to its label")
            << plain + QList{kLonger, kLonger, stamped[0], kToB22} << k17 << int(By::Label) << 17
            << QByteArray("B22   ") << false;
        // Twelve name-box lines and twelve stamped lines put the label at the 25th line.
        QTest::newRow("a name box of twelve lines above the stamp box: the head goes on to its label")
            << nameBox + stamped + QList{kToB22, kBody} << k17 << int(By::Label) << 25 << QByteArray("B22   ")
            << false;
        QTest::newRow("a page end past the head's lines ends the search")
            << plain + QList{kLonger, kFoot, plain[0], kToB22} << k17 << int(By::LastLine) << 14
            << QByteArray("change") << false;
        // A table start as the 2nd line stops the search with one line taken; that line's key
        // field is blank.
        QTest::newRow("a table in the head's lines: the search ends with them")
            << QList{plain[0], kTableStart} + QList<QByteArray>(12, QByteArray(" row")) + QList{kToB22} << k17
            << int(By::LastLine) << 1 << QByteArray("      ") << false;
        // Longer heads of the client's continuation page, a line naming another client in them.
        QTest::newRow("the client's key as the 15th line, another client's code above it")
            << plain + QList{kTransferB22, kKeyK17, kBody, kFoot} << k17 << int(By::OwnKey) << 15 << k17 << false;
        QTest::newRow("the client's key as the 16th line, another client's code as the 14th")
            << plain + QList{kTransferB22, kLonger, kKeyK17, kBody, kFoot} << k17 << int(By::OwnKey) << 16 << k17
            << false;
        QTest::newRow("the client's key as the 15th line below the stamp box, stamp lines in the body")
            << stamped + QList{kTransferB22, kLonger, kKeyK17} + stamped.mid(0, 2) + QList{kFoot} << k17
            << int(By::OwnKey) << 15 << k17 << false;
        // The own key is the 15th line, but a label follows as the 17th before any page end, so
        // the label names the page.
        QTest::newRow("the client's key as the 15th line of another client's head: the label decides")
            << plain + QList{kLonger, kKeyK17, kLonger, kToB22, kBody} << k17 << int(By::Label) << 17
            << QByteArray("B22   ") << false;
        QTest::newRow("the client's key below a table past the head's lines is the note's")
            << plain + QList{kLonger, kTableStart, kKeyK17} << k17 << int(By::LastLine) << 14 << QByteArray("change")
            << false;
        // Where no client is named, a code in the head names nobody: the 14th line decides.
        QTest::newRow("a key with no client named") << plain + QList{kKeyK17, kFoot} << QByteArray()
                                                   << int(By::LastLine) << 14 << k17 << false;
        // No own key, and the stamp box makes the key line the 13th: no line is taken, and the key
        // comes from the page end passed in, "FOOT  ".
        QTest::newRow("a key as the 13th line below the stamp box, no client named: the box read again")
            << stamped + QList{kKeyK17, kBody, kFoot} << QByteArray() << int(By::LastLine) << 0 << QByteArray("FOOT  ")
            << false;
        // The 13th line holds K17 while the own key is B22; the 14th line, kBody, gives "2 trad".
        QTest::newRow("another client's key as the 13th line, the 14th naming a code the master holds")
            << plain.mid(0, 12) + QList{kKeyK17, kBody, kFoot} << QByteArray("B22   ") << int(By::LastLine) << 14
            << QByteArray("2 trad") << false;
        QTest::newRow("a code nearer the key's place than the 14th line names nobody")
            << plain.mid(0, 10) + QList{kTransferB22, plain[10], kKeyK17, kBody, kFoot} << QByteArray()
            << int(By::LastLine) << 14 << QByteArray("2 trad") << false;
        // A table start as the 3rd line ends the search at 2 lines; the 2nd line is plain[1],
        // whose bytes 5 to 10 are "mber :".
        QTest::newRow("a key below a table is the note's")
            << plain.mid(0, 2) + QList{kTableStart, kKeyK17} + plain.mid(3, 10) + QList{kFoot} << QByteArray()
            << int(By::LastLine)
            << 2 << QByteArray("mber :") << false;
        // Six blanks before K17 shift it one byte, so the field reads " K17  " and matches no own
        // key.
        QTest::newRow("a key off by a blank is no own key: the 14th line decides")
            << plain + QList{QByteArray("      K17   (continued)"), kFoot} << k17 << int(By::LastLine) << 14
            << QByteArray(" K17  ") << false;
        // The input ends before the page's structure ended the search: its label may be what
        // was cut away, so nothing read names the page.
        QTest::newRow("the input ends in a head longer than the look-ahead")
            << plain + QList{kLonger, kLonger} << k17 << int(By::LastLine) << 14 << QByteArray("      ") << false;
        QTest::newRow("the input ends in a head, a code of the master's as its 14th line")
            << plain + QList{kTransferB22, kLonger} << QByteArray() << int(By::LastLine) << 14
            << QByteArray("      ") << false;
        QTest::newRow("the input ends below a table past the head's lines: the table ended the search")
            << plain + QList{kLonger, kTableStart} << k17 << int(By::LastLine) << 14 << QByteArray("change") << false;
        // The foot is the 3rd line, so 3 lines are taken, pageEnd is true and the key is blank.
        QTest::newRow("a page shorter than a head") << QList{plain[0], kBody, kFoot, plain[0], kToB22} << k17
                                                    << int(By::LastLine) << 3 << QByteArray("      ") << true;
        QTest::newRow("stamp box of a head without a label: read again from it")
            << plain.mid(0, 2) + stamped.mid(0, 12) + QList{kFoot} << k17 << int(By::LastLine) << 2
            << QByteArray("mber :") << false;
        // A table start as the 1st line: no line is taken, and the key comes from the page end.
        QTest::newRow("table at the top of a page without a label: read again from it")
            << QList{kTableStart, QByteArray(" row"), QByteArray("  under"), kFoot} << k17
            << int(By::LastLine) << 0 << QByteArray("FOOT  ") << false;
        QTest::newRow("the input ends after two lines") << plain.mid(0, 2) << k17 << int(By::LastLine) << 2
                                                        << QByteArray("      ") << false;
        QTest::newRow("the input ends at the 14th line, a code of the master's there")
            << plain.mid(0, 13) + QList{kTransferB22} << QByteArray() << int(By::LastLine) << 14
            << QByteArray("      ") << false;
        // No lines at all: 0 lines and the page end's key "FOOT  ".
        QTest::newRow("the input ends at the page end") << QList<QByteArray>{} << k17 << int(By::LastLine) << 0
                                                        << QByteArray("FOOT  ") << false;
    }
    // Views over ahead's lines stay valid because ahead outlives the call; all four fields of the
    // answer are compared with the row.
    void pageHead() {
        QFETCH(QList<QByteArray>, ahead);
        QFETCH(QByteArray, ownKey);
        QList<QByteArrayView> views;
        for (const QByteArray& l : ahead)
            views << l;
        // The page end before them: its code field decides when no line is taken.
        const QByteArray pageEnd = "     FOOT" + QByteArray(50, ' ') + "Page 1\f";
        const split::NsePageHead head =
            split::nsePageHead(std::span(views.constData(), views.size()), pageEnd, ownKey);
        QTEST(int(head.by), "by");
        QTEST(head.lines, "lines");
        QTEST(head.key, "key");
        QTEST(head.pageEnd, "pageEnd");
    }

    // A subject block the lines taken end inside goes on in the lines after them: they are
    // read again as the block's, its box ruler no table.
    void pageHeadSubjectBlock_data() {
        QTest::addColumn<QList<QByteArray>>("ahead");
        QTest::addColumn<int>("before");  // lines of a block the page before left to come
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("subjectLines");
        const QList<QByteArray> plain = plainHead();
        const QList<QByteArray> block{kSubject, kBoxRuler, kLonger, kLonger};
        // The subject line is the 14th and ends the lines taken; the ruler and two longer lines
        // after it are the 3 subject lines, and the table start closes the block.
        QTest::newRow("subject line as the 14th line") << plain + block + QList{kTableStart} << 0 << 14 << 3;
        QTest::newRow("subject line as the 13th line") << plain.mid(0, 12) + block + QList{kTableStart} << 0 << 14 << 2;
        // The subject line is the 11th, so its four-line block ends with the 14th and no subject
        // lines follow.
        QTest::newRow("subject line as the 11th line: the block ends with the 14th")
            << plain.mid(0, 10) + block + QList{kLonger, kTableStart} << 0 << 14 << 0;
        QTest::newRow("subject line above the label, the label inside the block")
            << plain.mid(0, 12) + QList{kSubject, kToB22, kLonger, kBody} << 0 << 14 << 2;
        QTest::newRow("another client's key on the line under the subject line: the 14th line decides")
            << plain.mid(0, 11) + QList{kSubject, kKeyK17, kLonger, kLonger, kBody} << 0 << 14 << 1;
        // before is 2: the ruler and longer line finish the page before's block, then eleven head
        // lines and the label as the 14th; no subject lines follow.
        QTest::newRow("the rest of a block from the page before, a box ruler in it")
            << QList{kBoxRuler, kLonger} + plain.mid(0, 11) + QList{kToB22} << 2 << 14 << 0;
        // before is 3, but only a ruler and a page end come: 2 lines are taken and 1 subject line
        // is counted.
        QTest::newRow("the rest of a block from the page before, the page cut short")
            << QList{kBoxRuler, kFoot} << 3 << 2 << 1;
    }
    void pageHeadSubjectBlock() {
        QFETCH(QList<QByteArray>, ahead);
        QFETCH(int, before);
        QList<QByteArrayView> views;
        for (const QByteArray& l : ahead)
            views << l;
        // kFoot is the page end and B22 the own key; before is passed as the fifth argument, which
        // pageHead leaves out.
        const split::NsePageHead head = split::nsePageHead(std::span(views.constData(), views.size()), kFoot,
                                                           QByteArray("B22   "), before);
        QTEST(head.lines, "lines");
        QTEST(head.subjectLines, "subjectLines");
    }

    // A full-width row keeps its bytes between the bars, which replace columns 1, 15, 23, 32,
    // 41, 75, 87, 103, 112, 146, 158 and 174 and close it at 187; a short row still gets all
    // thirteen bars.
    void tableRow_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("full width") << 186;
        QTest::newRow("wider than the table") << 200;
        QTest::newRow("cut inside the fifth column") << 50;
        QTest::newRow("empty") << 0;
    }
    void tableRow() {
        QFETCH(int, width);
        // Cycles a to z so every byte is a known letter, and the '\0' marks below cannot clash
        // with one.
        QByteArray line;
        for (int i = 0; i < width; ++i)
            line += char('a' + i % 26);
        const QByteArray row = split::nseTableRow(line);
        const QList<int> bars{1, 15, 23, 32, 41, 75, 87, 103, 112, 146, 158, 174, 187};
        // At 186 bytes or wider the row is exactly 187 bytes, with input past that cut; each bar
        // column holds 179, and every other column holds the input's byte.
        if (width >= 186) {
            QCOMPARE(row.size(), 187);
            for (int col = 1; col <= 187; ++col)
                QCOMPARE(row[col - 1], bars.contains(col) ? char(179) : line[col - 1]);
        } else {
            // A shorter row still gets thirteen bars. With bars removed from the row and the
            // input's bytes at the bar columns it reaches removed too, both must match. Width 50
            // loses columns 1, 15, 23, 32 and 41, leaving 45 letters.
            QCOMPARE(row.count(char(179)), 13);
            QByteArray bare = row;
            bare.replace(char(179), QByteArray());
            QByteArray kept = line;
            // A bar column past the line's end drops nothing, so an empty line leaves an empty row
            // once its bars are removed.
            for (int col : bars)
                if (col <= kept.size())
                    kept[col - 1] = '\0';
            kept.replace('\0', QByteArray());
            QCOMPARE(bare, kept);
        }
    }
};

QTEST_MAIN(TstNseContract)
#include "tst_nse_contract.moc"
