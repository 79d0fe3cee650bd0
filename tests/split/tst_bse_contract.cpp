#include "frame/run_state.h"
#include "split/bse_contract.h"
#include "support/golden.h"
#include "support/splitter_suite.h"

#include <QTest>


namespace {

QByteArray page(const QByteArray& code, const QByteArray& trade, bool formFeed = true) {
    QByteArray p;
    for (const char* l : {"                         ACME SHARE BROKERS LIMITED",
                          "                      CONTRACT NOTE CUM BILL (FORM A)",
                          "Contract No. : 000101", "Settlement   : 2004001", "", "", "", "",
                          "Name : CLIENT"})
        p += QByteArray(l) + "\r\n";
    p += "Code : " + code.leftJustified(6, ' ') + " Branch : Fort\r\n";
    p += trade + "\r\n";
    p += formFeed ? "                    Page 1\f\r\n" : "                    Page 1\r\n";
    return p;
}

}  // namespace

class TstBseContract : public SplitterSuite {
    Q_OBJECT
public:
    TstBseContract() : SplitterSuite(QStringLiteral("bse_contract"), MnuSplitfilesBSE) {}

private slots:
    // A last line of a megabyte without a line end is the last client's text, written whole.
    void longLineWithoutLineEnd() {
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.addClient(QStringLiteral("B22"), true);
        const QByteArray tail(1 << 20, 'x');
        w.putFile(QStringLiteral("C:\\PRN\\LONG.PRN"),
                  "HEADER\r\n" + page("K17", "RELIANCE 100") + page("B22", "INFOSYS 10", false) + tail);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\LONG.PRN"));
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        const QByteArray b22 = w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_B22.PRN"));
        QVERIFY(b22.endsWith(tail + "\r\n\r\n"));
        QVERIFY(!w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_K17.PRN")).contains("xxx"));
    }

    // A run reads the master in one go; once it has ended, a client added through another
    // connection is found by the next run.
    void clientAddedBetweenRuns() {
        SplitWorld w;
        w.addClient(QStringLiteral("B22"), true);
        w.putFile(QStringLiteral("C:\\PRN\\TWO.PRN"),
                  "HEADER\r\n" + page("K17", "RELIANCE 100") + page("B22", "INFOSYS 10"));
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\TWO.PRN"));
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        QVERIFY(w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_LOCAL.PRN")).contains("RELIANCE"));
        w.addClient(QStringLiteral("K17"), true);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\TWO.PRN"));
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        QVERIFY(w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_K17.PRN")).contains("RELIANCE"));
        QVERIFY(!w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_LOCAL.PRN")).contains("RELIANCE"));
    }

    void menuEntryRunsTheSplitter() {
        const QString problems = golden::cancelledEntryProblems(QStringLiteral("MnuSplitfilesBSE"), QStringLiteral("BC"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstBseContract)
#include "tst_bse_contract.moc"
