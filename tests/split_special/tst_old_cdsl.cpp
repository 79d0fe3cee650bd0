// The older CDSL statement splitter by its golden cases, and where a statement starts when
// the one before ends without its signature.
#include "frame/run_state.h"
#include "split_special/old_cdsl.h"
#include "support/golden.h"

#include <QTest>

namespace {

const QByteArray kHeadText = QByteArray("  STATEMENT OF HOLDING FOR").leftJustified(46);
const QByteArray kPageLine = QByteArray(64, ' ') + "Page No. :     1";

QByteArray codeLine(const QByteArray& text, const QByteArray& code) { return text.leftJustified(46) + code; }

// A page's last rows and a new client's head after them, as a report prints them.
QList<QByteArray> rowsThenHead(const QByteArray& last) {
    return {"  INE001A01018  SECURITY 1  A00001        200",
            "\x1b@\x12  CENTRAL DEPOSITORY SERVICES (INDIA) LTD",
            "  " + QByteArray(60, '='),
            "  DP ID 12010900   TRANSACTION STATEMENT",
            "  MRS ASHA DESAI",
            "  4 PARK STREET, KOLKATA 700016",
            "  " + QByteArray(60, '-'),
            "  FROM 01/04/2026 TO 30/09/2026",
            last};
}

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

    void startsStatement_data() {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("pageLine");
        QTest::addColumn<bool>("seen");  // the run has seen a head of this shape
        QTest::addColumn<bool>("starts");
        const QByteArray head = codeLine(kHeadText, "C00003");
        QTest::newRow("a new client's whole head") << rowsThenHead(head) << kPageLine << true << true;
        QTest::newRow("fewer lines than a head") << rowsThenHead(head).mid(2) << kPageLine << true << false;
        QTest::newRow("a transfer naming another client")
            << rowsThenHead(codeLine("  INE009A01018  TRANSFER TO BO 1201090000", "B00002")) << kPageLine << true
            << false;
        QTest::newRow("the page's own client line") << rowsThenHead(codeLine("  CLIENT", "B00002")) << kPageLine
                                                    << true << false;
        QTest::newRow("the same client's head") << rowsThenHead(codeLine(kHeadText, "A00001")) << kPageLine << true
                                                << false;
        QTest::newRow("a head without a code") << rowsThenHead(codeLine(kHeadText, "      ")) << kPageLine << true
                                               << false;
        QTest::newRow("a head shape the run has not seen") << rowsThenHead(head) << kPageLine << false << false;
        QTest::newRow("no page line after it")
            << rowsThenHead(head) << QByteArray("  ISIN          SECURITY              OPENING   CLOSING") << true
            << false;
    }
    void startsStatement() {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, pageLine);
        QFETCH(bool, seen);
        QFETCH(bool, starts);
        QList<QByteArrayView> views(lines.begin(), lines.end());
        QSet<QByteArray> heads;
        if (seen)
            heads.insert(kHeadText);
        const std::span<const QByteArrayView> given(views.constData(), size_t(views.size()));
        QCOMPARE(split_special::startsStatement(given, pageLine, "A00001", heads), starts);
    }
};

QTEST_MAIN(TstOldCdsl)
#include "tst_old_cdsl.moc"
