#include "frame/run_state.h"
#include "split/bse_contract.h"
#include "split/split_commands.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QTest>


namespace {

// Builds one contract page: nine head lines, a code line with the code padded to 6 columns, the
// trade line and a page footer. For example, "K17" gives "Code : K17    Branch : Fort" (the padded
// "K17   " plus " Branch").
QByteArray page(const QByteArray& code, const QByteArray& trade, bool formFeed = true) {
    QByteArray p;
    for (const char* l : {"                         ACME SHARE BROKERS LIMITED",
                          "                      CONTRACT NOTE CUM BILL (FORM A)",
                          "Contract No. : 000101", "Settlement   : 2004001", "", "", "", "",
                          "Name : CLIENT"})
        p += QByteArray(l) + "\r\n";
    p += "Code : " + code.leftJustified(6, ' ') + " Branch : Fort\r\n";
    p += trade + "\r\n";
    // The form feed ends the page. The second page of longLineWithoutLineEnd is built without it
    // so that the tail runs straight on from that page's text.
    p += formFeed ? "                    Page 1\f\r\n" : "                    Page 1\r\n";
    return p;
}

}  // namespace

class TstBseContract : public QObject {
    Q_OBJECT
private slots:
    // One row per recorded case folder under split/bse_contract; golden() receives each folder as
    // caseDir.
    void golden_data() { golden::addCaseRows(QStringLiteral("split"), QStringLiteral("bse_contract")); }
    void golden() {
        QFETCH(QString, caseDir);
        // runCase returns a text describing every difference from the recorded output, so an empty
        // text means the case passed.
        const QString problems = golden::runCase(caseDir, MnuSplitfilesBSE);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // A last line of a megabyte without a line end is the last client's text, written whole.
    void longLineWithoutLineEnd() {
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.addClient(QStringLiteral("B22"), true);
        // 1 << 20 is 1048576 bytes, with no CR LF after them.
        const QByteArray tail(1 << 20, 'x');
        w.putFile(QStringLiteral("C:\\PRN\\LONG.PRN"),
                  "HEADER\r\n" + page("K17", "RELIANCE 100") + page("B22", "INFOSYS 10", false) + tail);
        // The queued answer is what the command's open dialog returns as the chosen print file.
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\LONG.PRN"));
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        const QByteArray b22 = w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_B22.PRN"));
        // The whole tail reaches B22's file, followed by two CR LF pairs.
        QVERIFY(b22.endsWith(tail + "\r\n\r\n"));
        // The tail goes only to the last client named, not to K17's file.
        QVERIFY(!w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_K17.PRN")).contains("xxx"));
    }

    // A run reads the master in one go; once it has ended, a client added through another
    // connection is found by the next run.
    void clientAddedBetweenRuns() {
        SplitWorld w;
        // Only B22 is in the master at first, so K17's page lands in the local file.
        w.addClient(QStringLiteral("B22"), true);
        w.putFile(QStringLiteral("C:\\PRN\\TWO.PRN"),
                  "HEADER\r\n" + page("K17", "RELIANCE 100") + page("B22", "INFOSYS 10"));
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\TWO.PRN"));
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        QVERIFY(w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_LOCAL.PRN")).contains("RELIANCE"));
        // The client is added only after the first run has ended, so only the second run can see
        // him.
        w.addClient(QStringLiteral("K17"), true);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\TWO.PRN"));
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        QVERIFY(w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_K17.PRN")).contains("RELIANCE"));
        // After the second run, the local file no longer holds K17's trade.
        QVERIFY(!w.fileBytes(QStringLiteral("C:\\REPORTS\\BC_LOCAL.PRN")).contains("RELIANCE"));
    }

    void menuEntryRunsTheSplitter() {
        SplitWorld world;
        FakeHost host(world.rs, world.ui);
        registerSplitCommands(host);
        const auto command = host.command(QStringLiteral("MnuSplitfilesBSE"));
        QVERIFY(command);
        // These values are set up front to prove the command resets SplitDone to 0 and sets the BC
        // prefix even when no file is chosen.
        world.rs.SplitDone = 1;
        world.rs.FilePrefix = QStringLiteral("NC");
        // No open answer is queued, so the dialog comes back cancelled.
        command();  // the open dialog is cancelled
        QCOMPARE(world.rs.SplitDone, 0);
        QCOMPARE(world.rs.FilePrefix, QStringLiteral("BC"));
        QCOMPARE(world.ui.openDialogs.size(), 1);
        QCOMPARE(world.ui.openDialogs[0].Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        // A cancelled dialog shows no message box.
        QVERIFY(world.ui.boxes.isEmpty());
    }
};

QTEST_MAIN(TstBseContract)
#include "tst_bse_contract.moc"
