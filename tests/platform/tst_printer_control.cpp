// The printer's control sequences as the ESC/P command set defines them: each command with
// the parameter bytes it takes, so that no parameter byte is left as a column of the text.
#include "platform/printer_control.h"

#include <QObject>
#include <QTest>

// Checks printer::controlLength and printer::textStart against byte strings built from the command
// set.
class TestPrinterControl : public QObject {
    Q_OBJECT
private slots:
    void controlLength_data();
    void controlLength();
    void textStart_data();
    void textStart();
};

namespace {

// Builds a byte string from ints so NUL and bytes above 127 can be written plainly; each int
// becomes one char.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out += char(b);
    return out;
}

// The ESC byte that starts each multi-byte command below.
constexpr int ESC = 0x1b;

}  // namespace

// Each row gives a text, an offset into it, and the expected length of the control sequence
// starting there; 0 means the byte at that offset is text.
void TestPrinterControl::controlLength_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("length");

    // Commands without a parameter.
    QTest::newRow("ESC E bold") << QByteArray("\x1b" "EABC") << 0 << 2;
    // ESC @ is two bytes; the DC2 after it counts as a separate control.
    QTest::newRow("ESC @ initialise") << QByteArray("\x1b@\x12" "ABC") << 0 << 2;
    QTest::newRow("ESC SI condensed") << QByteArray("\x1b\x0f" "ABC") << 0 << 2;
    // The '2' is the command letter itself, not a parameter.
    QTest::newRow("ESC 2 one sixth inch") << QByteArray("\x1b" "2ABC") << 0 << 2;
    // One parameter byte, whatever byte it is.
    QTest::newRow("ESC x 1 letter quality") << bytes({ESC, 'x', 1, 'A'}) << 0 << 3;
    QTest::newRow("ESC 3 24 line spacing") << bytes({ESC, '3', 24, 'A'}) << 0 << 3;
    QTest::newRow("ESC ! master select") << bytes({ESC, '!', 0x38, 'A'}) << 0 << 3;
    QTest::newRow("ESC W 1 double width") << bytes({ESC, 'W', 1, 'A'}) << 0 << 3;
    QTest::newRow("ESC Q right margin") << bytes({ESC, 'Q', 80, 'A'}) << 0 << 3;
    QTest::newRow("ESC l left margin") << bytes({ESC, 'l', 5, 'A'}) << 0 << 3;
    QTest::newRow("ESC k typeface") << bytes({ESC, 'k', 1, 'A'}) << 0 << 3;
    // With a nonzero parameter ESC C gives the page length in lines and takes one byte.
    QTest::newRow("ESC C page length in lines") << bytes({ESC, 'C', 66, 'A'}) << 0 << 3;
    // The parameter is taken whatever its value, so an ESC in that place belongs to ESC 3 and does
    // not start a new command: 3 bytes, leaving "E" as text.
    QTest::newRow("ESC 3 with an ESC as its parameter") << bytes({ESC, '3', ESC, 'E', 'A'}) << 0 << 3;
    QTest::newRow("ESC 3 with a letter as its parameter") << bytes({ESC, '3', 'A', 'B'}) << 0 << 3;
    // Two and three.
    QTest::newRow("ESC $ 10 0 absolute position") << bytes({ESC, '$', 10, 0, 'A'}) << 0 << 4;
    QTest::newRow("ESC \\ relative position") << bytes({ESC, '\\', 0x3c, 0, 'A'}) << 0 << 4;
    // ESC C with a NUL first takes one more byte than ESC C 66: 4 against 3.
    QTest::newRow("ESC C NUL n page length in inches") << bytes({ESC, 'C', 0, 11, 'A'}) << 0 << 4;
    // ESC X takes three parameter bytes: 5 bytes.
    QTest::newRow("ESC X m nL nH character pitch") << bytes({ESC, 'X', 1, 0x48, 0, 'A'}) << 0 << 5;
    // ESC ( with its two length bytes and the bytes they count.
    QTest::newRow("ESC ( U 1 0 unit") << bytes({ESC, '(', 'U', 1, 0, 10, 'A'}) << 0 << 6;
    QTest::newRow("ESC ( c 4 0 page format") << bytes({ESC, '(', 'c', 4, 0, 1, 2, 3, 4, 'A'}) << 0 << 9;
    // nL = 0 and nH = 1 count 256 data bytes, so 5 + 256 = 261.
    QTest::newRow("ESC ( length over 255") << bytes({ESC, '(', 'x', 0, 1}) + QByteArray(256, 'd') + "A" << 0 << 261;
    // Bit images: their columns' bytes.
    QTest::newRow("ESC K 3 columns") << bytes({ESC, 'K', 3, 0, 1, 2, 3, 'A'}) << 0 << 7;
    // ESC * m nL nH: mode 0 takes 1 byte per column (5 + 2 = 7), mode 39 takes 3 (5 + 6 = 11) and
    // mode 72 takes 6 (5 + 6 = 11 for one column).
    QTest::newRow("ESC * 8-dot mode") << bytes({ESC, '*', 0, 2, 0, 1, 2, 'A'}) << 0 << 7;
    QTest::newRow("ESC * 24-dot mode") << bytes({ESC, '*', 39, 2, 0, 1, 2, 3, 4, 5, 6, 'A'}) << 0 << 11;
    QTest::newRow("ESC * 48-dot mode") << bytes({ESC, '*', 72, 1, 0, 1, 2, 3, 4, 5, 6, 'A'}) << 0 << 11;
    // ESC ^ takes two bytes per column: 5 + 2·2 = 9.
    QTest::newRow("ESC ^ 9-pin graphics") << bytes({ESC, '^', 0, 2, 0, 1, 2, 3, 4, 'A'}) << 0 << 9;
    // ESC . c v h m nL nH is 8 bytes, and 16 dots make 2 bytes per row; 2 rows add 4, so 12.
    QTest::newRow("ESC . raster 2 rows of 16 dots") << bytes({ESC, '.', 0, 10, 10, 2, 16, 0, 1, 2, 3, 4, 'A'}) << 0 << 12;
    // ESC & 0 n m is 5 bytes, then a0 a1 a2 for the one character and 3·a1 = 6 data bytes: 5 + 3 +
    // 6 = 14.
    QTest::newRow("ESC & one user character") << bytes({ESC, '&', 0, 'A', 'A', 0, 2, 0, 1, 2, 3, 4, 5, 6, 'A'}) << 0 << 14;
    // Tab stops run to their NUL.
    QTest::newRow("ESC D tab stops") << bytes({ESC, 'D', 8, 16, 24, 0, 'A'}) << 0 << 6;
    QTest::newRow("ESC B vertical tabs") << bytes({ESC, 'B', 6, 12, 0, 'A'}) << 0 << 5;
    QTest::newRow("ESC D no stops") << bytes({ESC, 'D', 0, 'A'}) << 0 << 3;
    // ESC b has a channel byte before its stops: 3 + 2 + 1 = 6.
    QTest::newRow("ESC b channel 0 stops") << bytes({ESC, 'b', 0, 6, 12, 0, 'A'}) << 0 << 6;
    QTest::newRow("ESC b channel 3 stops") << bytes({ESC, 'b', 3, 6, 0, 'A'}) << 0 << 5;
    // A sequence cut by the line's end runs to that end.
    QTest::newRow("ESC alone at the end") << bytes({'A', ESC}) << 1 << 1;
    // When the line ends inside a sequence, the length runs to that end, never past it.
    QTest::newRow("ESC x without its parameter") << bytes({ESC, 'x'}) << 0 << 2;
    QTest::newRow("ESC $ with one of two") << bytes({ESC, '$', 10}) << 0 << 3;
    QTest::newRow("ESC ( cut in its length") << bytes({ESC, '(', 'c', 4}) << 0 << 4;
    QTest::newRow("ESC ( cut in its data") << bytes({ESC, '(', 'c', 4, 0, 1}) << 0 << 6;
    // K announces 100 columns but only 2 bytes follow, so the length is the 6 bytes there are.
    QTest::newRow("ESC K cut in its columns") << bytes({ESC, 'K', 100, 0, 1, 2}) << 0 << 6;
    QTest::newRow("ESC D without its NUL") << bytes({ESC, 'D', 8, 16}) << 0 << 4;
    // Single control bytes; text, blanks and the bytes that move the print position are none.
    QTest::newRow("DC2") << QByteArray("\x12" "A") << 0 << 1;
    QTest::newRow("SI") << QByteArray("\x0f" "A") << 0 << 1;
    QTest::newRow("DC4") << QByteArray("\x14" "A") << 0 << 1;
    QTest::newRow("SO") << QByteArray("\x0e" "A") << 0 << 1;
    QTest::newRow("form feed") << QByteArray("\x0c" "A") << 0 << 1;
    QTest::newRow("DEL") << QByteArray("\x7f" "A") << 0 << 1;
    // Letters, blank, tab, back space and bytes above 127 count 0, so textStart keeps them as
    // text.
    QTest::newRow("letter") << QByteArray("ABC") << 0 << 0;
    QTest::newRow("blank") << QByteArray(" ABC") << 0 << 0;
    QTest::newRow("tab") << QByteArray("\tABC") << 0 << 0;
    QTest::newRow("back space") << QByteArray("\x08" "ABC") << 0 << 0;
    QTest::newRow("box-drawing byte") << QByteArray("\xc4\xc4") << 0 << 0;
    // At offset 2 the ESC x 1 that follows "AB" is 3 bytes.
    QTest::newRow("inside the text") << QByteArray("AB\x1bx\x01" "C") << 2 << 3;
    // An offset equal to the text's size gives 0.
    QTest::newRow("at the end") << QByteArray("AB") << 2 << 0;
}

void TestPrinterControl::controlLength() {
    QFETCH(QByteArray, text);
    QFETCH(int, at);
    QFETCH(int, length);
    QCOMPARE(printer::controlLength(text, at), qsizetype(length));
}

// Each row gives a line, whether blanks may be skipped along with controls, and the expected
// offset of the first text byte.
void TestPrinterControl::textStart_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("blanksToo");
    QTest::addColumn<int>("start");

    QTest::newRow("plain") << QByteArray("ACCOUNT : B22") << false << 0;
    // Form feed, ESC @ and DC2 are 1 + 2 + 1 = 4 bytes.
    QTest::newRow("form feed, ESC @, DC2") << QByteArray("\x0c\x1b@\x12" "DATE :") << false << 4;
    QTest::newRow("ESC x 1 before an account line") << bytes({ESC, 'x', 1}) + "ACCOUNT : B22" << false << 3;
    QTest::newRow("ESC 3 24 before a bill line") << bytes({ESC, '3', 24}) + "ABC SECURITIES" << false << 3;
    QTest::newRow("ESC $ 10 0 before a name line") << bytes({ESC, '$', 10, 0}) + "Name : A001" << false << 4;
    // The '1' is the parameter of ESC x, not the first text byte.
    QTest::newRow("parameter byte that looks like text") << bytes({ESC, 'x', '1'}) + "ABC" << false << 3;
    // 1 + 3 + 3 + 1 = 8 bytes of controls before the text.
    QTest::newRow("one after another") << bytes({0x0c, ESC, 'x', 1, ESC, '3', 24, 0x12}) + "A" << false << 8;
    // Without blanksToo the blank after DC2 is text, so the start is 1.
    QTest::newRow("blanks stop it") << bytes({0x12, ' ', 0x0f}) + "A" << false << 1;
    QTest::newRow("blanks among them") << bytes({0x12, ' ', 0x0f}) + "A" << true << 3;
    // Two blanks and ESC E are skipped: start 4.
    QTest::newRow("blanks before them") << QByteArray("  \x1b" "EA") << true << 4;
    // A line of control bytes only gives its own length.
    QTest::newRow("a line of control bytes only") << bytes({ESC, 'E', 0x14}) << false << 3;
    QTest::newRow("a sequence cut by the line's end") << bytes({0x12, ESC, '$', 10}) << false << 4;
    // Only leading controls are skipped; a control byte after the text does not move the start.
    QTest::newRow("control byte after the text") << QByteArray("AB\x12") << false << 0;
}

void TestPrinterControl::textStart() {
    QFETCH(QByteArray, line);
    QFETCH(bool, blanksToo);
    QFETCH(int, start);
    QCOMPARE(printer::textStart(line, blanksToo), qsizetype(start));
}

// Needs no application object.
QTEST_APPLESS_MAIN(TestPrinterControl)
#include "tst_printer_control.moc"
