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
    auto stamp = [](const QByteArray& l, int col, const QByteArray& marker) {
        return (l.leftJustified(col - 1, ' ') + marker).leftJustified(175, ' ') + "Rs.     0.50";
    };
    auto value = [](const QByteArray& l) { return l.leftJustified(165, ' ') + "(stamp value paid)"; };
    return QList<QByteArray>{stamp(h[0], 125, "Stamp as required under"), value(h[1]),
                             stamp(h[3], 128, "schedule 1 to the"),       value(h[4]),
                             stamp(h[5], 128, "Indian Stamp Act"),        value(h[6]),
                             h[2]} +
           h.mid(7, 5);
}

const QByteArray kBody = "   B22 trade STATE BANK OF INDIA  S   50  566.25";
const QByteArray kFoot = QByteArray(59, ' ') + "Page 1\f";
const QByteArray kToB22 = "To,  B22    BHARAT TRADERS";
const QByteArray kKeyK17 = "     K17    (continued)";
// A line that lengthens a head.
const QByteArray kLonger = "   Exchange : NSE    Segment : Capital Market";
const QByteArray kSubject = QByteArray("   Delivery : NSDL").leftJustified(70, ' ') + "Subject to the rules";
const QByteArray kBoxRuler = char(195) + QByteArray(98, char(196)) + char(180);
const QByteArray kTableStart = char(195) + QByteArray(185, char(196));

}  // namespace

class TstNseContract : public SplitterSuite {
    Q_OBJECT
public:
    TstNseContract() : SplitterSuite(QStringLiteral("nse_contract"), MnuSplitfilesNSE) {}

private slots:
    // Whose page follows a page end, told by the lines a look-ahead there would read: all the
    // lines after the page end are given, the search takes what the page's structure gives it.
    void pageHead_data() {
        QTest::addColumn<QList<QByteArray>>("ahead");
        QTest::addColumn<QByteArray>("ownKey");
        QTest::addColumn<int>("by");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("pageEnd");
        const QByteArray k17 = "K17   ";
        const QList<QByteArray> plain = plainHead();
        const QList<QByteArray> stamped = stampBoxHead();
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
        QTest::newRow("the client's key above another client's \"To,\" line: the label decides")
            << plain.mid(0, 11) + QList{kKeyK17, kFoot.chopped(1), kToB22} << k17 << int(By::Label) << 14
            << QByteArray("B22   ") << false;
        QTest::newRow("the client's key, no label below it: the search went on to the page end")
            << plain.mid(0, 11) + QList{kKeyK17} + plain.mid(0, 4) + QList{kBody, kFoot, kToB22} << k17
            << int(By::OwnKey) << 12 << k17 << false;
        QTest::newRow("the client's key above a \"To,\" line past the head's lines")
            << plain.mid(0, 6) + QList{kKeyK17} + plain.mid(6) + QList{kLonger, kToB22} << k17 << int(By::Label)
            << 16 << QByteArray("B22   ") << false;
        QTest::newRow("\"To,\" line as the 15th line, a box ruler under the subject line")
            << plain.mid(0, 3) + QList{kBoxRuler} + plain.mid(3) + QList{kToB22, kBody} << k17 << int(By::Label)
            << 15 << QByteArray("B22   ") << false;
        QTest::newRow("\"To,\" line as the 30th line, a subject block with a box ruler past the head's lines")
            << plain + QList{kLonger, kSubject, kBoxRuler, kLonger, kLonger} + QList<QByteArray>(11, kLonger) +
                   QList{kToB22, kBody}
            << k17 << int(By::Label) << 30 << QByteArray("B22   ") << false;
        QTest::newRow("a table start past the head's lines ends the search")
            << plain + QList{kLonger, kTableStart, kToB22} << k17 << int(By::LastLine) << 14
            << QByteArray("change") << false;
        QTest::newRow("a stamp line past the head's lines ends the search")
            << plain + QList{kLonger, kLonger, stamped[0], kToB22} << k17 << int(By::LastLine) << 14
            << QByteArray("change") << false;
        QTest::newRow("a page end past the head's lines ends the search")
            << plain + QList{kLonger, kFoot, plain[0], kToB22} << k17 << int(By::LastLine) << 14
            << QByteArray("change") << false;
        QTest::newRow("a table in the head's lines: the search ends with them")
            << QList{plain[0], kTableStart} + QList<QByteArray>(12, QByteArray(" row")) + QList{kToB22} << k17
            << int(By::LastLine) << 1 << QByteArray("      ") << false;
        // A key names its client, whoever's page came before: the master holds K17 and B22.
        QTest::newRow("a key with no client named") << plain + QList{kKeyK17} << QByteArray() << int(By::Key) << 14
                                                   << k17 << false;
        QTest::newRow("a key as the 13th line below the stamp box, no client named")
            << stamped + QList{kKeyK17, kBody} << QByteArray() << int(By::Key) << 13 << k17 << false;
        QTest::newRow("a key as the 13th line below the stamp box, another client's page before")
            << stamped + QList{kKeyK17, kBody} << QByteArray("B22   ") << int(By::Key) << 13 << k17 << false;
        QTest::newRow("a key of a code the master lacks: the 14th line decides")
            << plain.mid(0, 12) + QList{QByteArray("     X99    (continued)"), kBody} << QByteArray()
            << int(By::LastLine) << 14 << QByteArray("2 trad") << false;
        QTest::newRow("a key nearest the key's place names the page")
            << plain.mid(0, 10) + QList{QByteArray("     B22    transfer"), plain[10], kKeyK17, kBody} << QByteArray()
            << int(By::Key) << 13 << k17 << false;
        QTest::newRow("a key below a table is the note's")
            << plain.mid(0, 2) + QList{kTableStart, kKeyK17} + plain.mid(3, 10) << QByteArray() << int(By::LastLine)
            << 2 << QByteArray("mber :") << false;
        QTest::newRow("a key off by a blank is no own key: it names its client as the lookup trims it")
            << plain + QList{QByteArray("      K17   (continued)")} << k17 << int(By::Key) << 14
            << QByteArray(" K17  ") << false;
        QTest::newRow("the input ends in a head longer than the look-ahead")
            << plain + QList{kLonger, kLonger} << k17 << int(By::LastLine) << 14 << QByteArray("change") << false;
        QTest::newRow("a page shorter than a head") << QList{plain[0], kBody, kFoot, plain[0], kToB22} << k17
                                                    << int(By::LastLine) << 3 << QByteArray("      ") << true;
        QTest::newRow("stamp box of a head without a label: read again from it")
            << plain.mid(0, 2) + stamped.mid(0, 12) << k17 << int(By::LastLine) << 2
            << QByteArray("mber :") << false;
        QTest::newRow("table at the top of a page without a label: read again from it")
            << QList{kTableStart, QByteArray(" row"), QByteArray("  under")} << k17
            << int(By::LastLine) << 0 << QByteArray("FOOT  ") << false;
        QTest::newRow("the input ends after two lines") << plain.mid(0, 2) << k17 << int(By::LastLine) << 2
                                                        << QByteArray("mber :") << false;
        QTest::newRow("the input ends at the page end") << QList<QByteArray>{} << k17 << int(By::LastLine) << 0
                                                        << QByteArray("FOOT  ") << false;
    }
    void pageHead() {
        QFETCH(QList<QByteArray>, ahead);
        QFETCH(QByteArray, ownKey);
        QList<QByteArrayView> views;
        for (const QByteArray& l : ahead)
            views << l;
        // The page end before them: its code field decides when no line is taken.
        const QByteArray pageEnd = "     FOOT" + QByteArray(50, ' ') + "Page 1\f";
        const split::NseKnownClient known = [](QByteArrayView k) {
            const QByteArray c = text::trimBlanks(k).toUpper();
            return c == "K17" || c == "B22";
        };
        const split::NsePageHead head =
            split::nsePageHead(std::span(views.constData(), views.size()), pageEnd, ownKey, known);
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
        QTest::newRow("subject line as the 14th line") << plain + block + QList{kTableStart} << 0 << 14 << 3;
        QTest::newRow("subject line as the 13th line") << plain.mid(0, 12) + block + QList{kTableStart} << 0 << 14 << 2;
        QTest::newRow("subject line as the 11th line: the block ends with the 14th")
            << plain.mid(0, 10) + block + QList{kLonger, kTableStart} << 0 << 14 << 0;
        QTest::newRow("subject line above the label, the label inside the block")
            << plain.mid(0, 12) + QList{kSubject, kToB22, kLonger, kBody} << 0 << 14 << 2;
        QTest::newRow("a key on the line under the subject line")
            << plain.mid(0, 11) + QList{kSubject, kKeyK17, kLonger, kLonger, kBody} << 0 << 13 << 2;
        QTest::newRow("the rest of a block from the page before, a box ruler in it")
            << QList{kBoxRuler, kLonger} + plain.mid(0, 11) + QList{kToB22} << 2 << 14 << 0;
        QTest::newRow("the rest of a block from the page before, the page cut short")
            << QList{kBoxRuler, kFoot} << 3 << 2 << 1;
    }
    void pageHeadSubjectBlock() {
        QFETCH(QList<QByteArray>, ahead);
        QFETCH(int, before);
        QList<QByteArrayView> views;
        for (const QByteArray& l : ahead)
            views << l;
        const split::NseKnownClient known = [](QByteArrayView k) {
            const QByteArray c = text::trimBlanks(k).toUpper();
            return c == "K17" || c == "B22";
        };
        const split::NsePageHead head = split::nsePageHead(std::span(views.constData(), views.size()), kFoot,
                                                           QByteArray("B22   "), known, before);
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
        QByteArray line;
        for (int i = 0; i < width; ++i)
            line += char('a' + i % 26);
        const QByteArray row = split::nseTableRow(line);
        const QList<int> bars{1, 15, 23, 32, 41, 75, 87, 103, 112, 146, 158, 174, 187};
        if (width >= 186) {
            QCOMPARE(row.size(), 187);
            for (int col = 1; col <= 187; ++col)
                QCOMPARE(row[col - 1], bars.contains(col) ? char(179) : line[col - 1]);
        } else {
            QCOMPARE(row.count(char(179)), 13);
            QByteArray bare = row;
            bare.replace(char(179), QByteArray());
            QByteArray kept = line;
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
