// The older CDSL statement splitter by its golden cases, and where a statement starts when
// the one before ends without its signature.
#include "frame/run_state.h"
#include "split_special/old_cdsl.h"
#include "support/golden.h"

#include <QTest>

namespace {

// Padded to 46 columns so that a code written after it starts at column 47, the same column where
// codeLine places one.
const QByteArray kHeadText = QByteArray("  STATEMENT OF HOLDING FOR").leftJustified(46);
const QByteArray kHeadTop = "  HEAD 1  DP 12010900  TRANSACTION STATEMENT";
// Pads text to 46 columns and appends code, so the code always begins at column 47.
QByteArray codeLine(const QByteArray& text, const QByteArray& code) { return text.leftJustified(46) + code; }

}  // namespace

class TstOldCdsl : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("old_cdsl")); }
    void golden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, MnuSplitfilesWJDP09);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // The rows require three things for a new statement. First, top must equal the first line of a
    // head shape the run has seen, where leading control bytes are allowed but an extra column or
    // trailing text is not. Second, the line must carry that shape's text. Third, the code must
    // differ from current. A blank code names a statement only while current is not blank.
    void namesNewStatement_data() {
        QTest::addColumn<QByteArray>("top");   // the line seven lines above
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<bool>("seen");  // the run has read a head of this shape
        QTest::addColumn<bool>("names");
        const QByteArray head = codeLine(kHeadText, "C00003");
        QTest::newRow("a new client's head") << kHeadTop << head << QByteArray("A00001") << true << true;
        QTest::newRow("a head with a blank code")
            << kHeadTop << codeLine(kHeadText, "      ") << QByteArray("A00001") << true << true;
        QTest::newRow("a blank head inside a statement nobody owns")
            << kHeadTop << codeLine(kHeadText, "      ") << QByteArray("      ") << true << false;
        QTest::newRow("a client's head inside a statement nobody owns")
            << kHeadTop << head << QByteArray("      ") << true << true;
        QTest::newRow("the same client's head")
            << kHeadTop << codeLine(kHeadText, "A00001") << QByteArray("A00001") << true << false;
        // The escape and control bytes in front of the head's first line must not stop the match.
        QTest::newRow("control bytes before the head's first line")
            << "\x1b@\x12" + kHeadTop << head << QByteArray("A00001") << true << true;
        // The head's words in the body: no head's first line at its place above them.
        QTest::newRow("the head's words below a holding")
            << QByteArray("  INE002A01018  RELIANCE IND   100") << head << QByteArray("A00001") << true << false;
        // Shifting the first line one column to the right is enough for the head not to be
        // recognised.
        QTest::newRow("the head's words below its first line's text one column further right")
            << " " + kHeadTop << head << QByteArray("A00001") << true << false;
        QTest::newRow("the head's words below its first line's text with more after it")
            << kHeadTop + " (" << head << QByteArray("A00001") << true << false;
        QTest::newRow("a transfer naming another client")
            << kHeadTop << codeLine("  INE009A01018  TRANSFER TO BO 1201090000", "B00002") << QByteArray("A00001")
            << true << false;
        QTest::newRow("the page's own client line")
            << kHeadTop << codeLine("  CLIENT", "B00002") << QByteArray("A00001") << true << false;
        QTest::newRow("a head shape the run has not read") << kHeadTop << head << QByteArray("A00001") << false << false;
        // Heads that begin with a ruler or a blank line give no first line to tell a head by.
        QTest::newRow("a blank line above, as a head begun by one") << QByteArray() << head << QByteArray("A00001") << false
                                                                   << false;
    }
    void namesNewStatement() {
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, current);
        QFETCH(bool, seen);
        QFETCH(bool, names);
        // The list always includes a shape whose first line is empty. The last row shows that an
        // empty top against that shape names nothing, so "seen" alone decides whether kHeadTop can
        // match.
        QList<split_special::HeadShape> heads{{QByteArray(), kHeadText}};  // a head begun by a ruler
        if (seen)
            heads << split_special::HeadShape{kHeadTop, kHeadText};
        QCOMPARE(split_special::namesNewStatement(top, line, current, heads), names);
    }

    // Blank lines and rulers of '=' or '-', even with control bytes before them, count as lying
    // between a head and its page. A line with a code at its columns, including one after control
    // bytes, does not count, and neither does the signature.
    void betweenHeadAndPage_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("between");
        QTest::newRow("blank") << QByteArray() << true;
        QTest::newRow("a ruler") << "  " + QByteArray(60, '=') << true;
        QTest::newRow("control bytes before a ruler") << "\x1b@\x12  " + QByteArray(60, '-') << true;
        QTest::newRow("a code at its columns") << codeLine("  CLIENT", "B00002") << false;
        QTest::newRow("a code after control bytes") << "\x1b@" + codeLine("", "B00002") << false;
        QTest::newRow("the signature") << QByteArray("Authorised Signatory") << false;
    }
    void betweenHeadAndPage() {
        QFETCH(QByteArray, line);
        QFETCH(bool, between);
        QCOMPARE(split_special::betweenHeadAndPage(line), between);
    }
};

QTEST_MAIN(TstOldCdsl)
#include "tst_old_cdsl.moc"
