// Rows built in place against rows built from page values, and amounts appended to a row
// against the pattern formatter's own text.
#include "frame/amount.h"
#include "frame/run_state.h"
#include "html/cell_block.h"
#include "html/row_block_reference.h"
#include "platform/text.h"
#include "support/golden.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

using amount::Fixed;
using namespace html;

namespace {

// Cell templates with blanks around them, one just long enough (k 4), one too short (k 5).
constexpr char kLayout[] = "DET1|<tr>|\r\n"
                           "DET2|  <td> x </td>  |\r\n"
                           "DET3|<td></td>   |\r\n"
                           "DET4|   <td align=right></td>|\r\n"
                           "DET5|<td>|\r\n"
                           "DET6|</tr>|\r\n"
                           "DET7|ab|\r\n";

// One template set, read by the query over the layout records whose L2 starts with DET, expecting
// 7 records: the seven kLayout lines. Set 0 in the callback is this set, and its slots 0 to 6 are
// DET1 to DET7 in that order.
const ConverterSpec kSpec{
    {}, Loop::TestThenRead, TemplatesAt::AfterPrefix, 0, PageDate::FromReport, StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,3)='DET' ORDER BY L2", 7, "Detail Record Not Found"}, {}}}};

// One run over the lines "CLIENT <code>", "ROW <text>" (every kind of cell) and "SHORT <text>"
// (a row ending in the template too short), its rows built in place or from page values.
// What the run leaves: the output folder and the boxes.
QByteArray runRows(const QByteArray& rows, bool inPlace) {
    // Both clients go into the master with the flag set, so each one's rows are written to his own
    // page.
    SplitWorld w;
    w.addClient(QStringLiteral("K17"), true);
    w.addClient(QStringLiteral("B22"), true);
    w.putProgramFile(QStringLiteral("layout.txt"), kLayout);
    w.loadLayout(QDir(w.folder.path()).filePath(QStringLiteral("layout.txt")));
    // The "head" and "end" lines match none of the prefixes the callback tests, so they only frame
    // the rows.
    w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"), "head\r\n" + rows + "end\r\n");
    w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
    w.rs.FilePrefix = QStringLiteral("BC");
    // One CellBlock for the whole run; start() begins each row again on it.
    CellBlock block;
    runConverter(w.rs, w.ui, kSpec, [&](ConvertRun& run, QByteArray& line) {
        // v is the text after the first blank, or the whole line when there is none, since indexOf
        // gives -1 and -1 + 1 = 0. "ROW 1,23,456.785" gives "1,23,456.785", and "ROW " gives an
        // empty view.
        const QByteArrayView v = QByteArrayView(line).sliced(qMin<qsizetype>(line.indexOf(' ') + 1, line.size()));
        const Fixed sum = amount::fixedFromField(v);
        const bool shortRow = line.startsWith("SHORT ");
        if (line.startsWith("CLIENT ")) {
            run.startClient(v, "02/01/2004");
        } else if (inPlace && (shortRow || line.startsWith("ROW "))) {
            // Slot 4 is DET5, whose four characters "<td>" take k 4 exactly. Slot 6, tried for
            // SHORT rows below, is DET7 "ab", shorter than k 5, so it throws and the error leaves
            // the callback before write().
            block.start(run, 0, true).slot(0).text(1, v, 7).text(2, v, 5).markup(3, v, 5).amount(4, sum, 4);
            if (shortRow)
                block.text(6, v, 5);
            block.slot(5).write();
        } else if (shortRow || line.startsWith("ROW ")) {
            // The same row from page values; RowBlock writes its lines so far before rethrowing,
            // which is what the in-place block has to match.
            RowBlock r(run, 0, true);
            r.slot(0).fill(1, v, 7).fill(2, v, 5).fill(3, Value::markup(v), 5);
            // The amount is formatted through formatPattern, so this checks amount(4, sum, 4)
            // against the pattern formatter's own text.
            r.fill(4, Value::markup(amount::formatPattern(sum, "##,##,##0.00")), 4);
            if (shortRow)
                r.fill(6, v, 5);
            r.slot(5).write();
        }
    });
    // Message boxes, SplitDone and every output file's name and bytes go into one string, so a
    // single QCOMPARE covers all of them.
    QByteArray out = "SplitDone " + QByteArray::number(w.rs.SplitDone) + "\n";
    for (const QString& box : w.ui.boxTexts())
        out += box.toLatin1() + "\n";
    const auto files = w.files(w.rs.OutFolder);
    for (auto it = files.begin(); it != files.end(); ++it)
        out += it.key().toLatin1() + ":\n" + it.value();
    return out;
}

}  // namespace

class TstCellBlock : public QObject {
    Q_OBJECT
private slots:
    void inPlaceEqualsPageValues_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::newRow("text, entities, blanks, amounts")
            << QByteArray("CLIENT K17\r\nROW 1,23,456.785\r\nROW a&b <c>\r\nROW    \r\nROW \r\n"
                          "CLIENT B22\r\nROW -0.004\r\nROW -12345678.995\r\n");
        // A row before any client has no page to go on, and both builds must drop it in the same
        // way.
        QTest::newRow("rows before the first client") << QByteArray("ROW 5\r\nCLIENT K17\r\nROW 6\r\n");
        // The SHORT row's error ends the run, so "ROW 2" never reaches a page in either build.
        QTest::newRow("too short a template ends the run")
            << QByteArray("CLIENT K17\r\nROW 1\r\nSHORT x&y\r\nROW 2\r\n");
    }
    void inPlaceEqualsPageValues() {
        QFETCH(QByteArray, rows);
        const QByteArray slow = runRows(rows, false);
        // Without at least one written page, two empty runs would compare equal and prove nothing.
        QVERIFY(slow.contains(".HTM"));
        QCOMPARE(runRows(rows, true), slow);
    }

    void appendedEqualsPattern_data() {
        QTest::addColumn<QByteArray>("pattern");
        QTest::newRow("two places") << QByteArray("##,##,##0.00");
        QTest::newRow("four places") << QByteArray("##,##,##0.0000");
    }
    void appendedEqualsPattern() {
        QFETCH(QByteArray, pattern);
        // Chosen values, including qint64's extremes and min + 1.
        QList<qint64> units = {0,       1,         -1,         49,         50,          -50,        51,
                               -49,     99,        149,        150,        -150,        9950,       -9950,
                               9999,    -9999,     10000,      -10000,     9994999,     9995000,    -9995000,
                               9999999, 10000000, 123456789,  1234567890, -1234567890, 99999950,   -99999949,
                               std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::min() + 1};
        // Every count of whole digits, at the rounding edges of each.
        for (qint64 p = 10000; p <= std::numeric_limits<qint64>::max() / 10; p *= 10)
            for (qint64 d : {-50, -1, 0, 49, 50})
                units << p + d << -(p + d) << p * 9 + 9999 + d;
        // A fixed seed makes the random values the same on every run.
        QRandomGenerator gen(19);
        for (int i = 0; i < 20000; ++i) {
            // magnitude is 0 to 18, so range is 10^magnitude, at most 10^18, which fits in qint64.
            // Drawing the digit count first spreads values over every length instead of leaving
            // most of them at 19 digits; magnitude 0 gives range 1 and u 0.
            const qint64 magnitude = qint64(gen.bounded(19));
            qint64 range = 1;
            for (qint64 j = 0; j < magnitude; ++j)
                range *= 10;
            const qint64 u = qint64(gen.generate64() % quint64(range));
            units << (gen.bounded(2) ? u : -u);
        }
        for (qint64 u : units) {
            // The text must be appended after "x" without disturbing it, and must equal
            // formatPattern's text exactly.
            QByteArray out("x");
            amount::appendPattern(out, Fixed{u}, pattern);
            QCOMPARE(out, "x" + amount::formatPattern(Fixed{u}, pattern));
        }
    }
};

QTEST_MAIN(TstCellBlock)
#include "tst_cell_block.moc"
