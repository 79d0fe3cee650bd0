#include "frame/run_state.h"
#include "split/bse_contract.h"
#include "split/split_commands.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QRandomGenerator>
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

class TstBseContract : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split"), QStringLiteral("bse_contract")); }
    void golden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, MnuSplitfilesBSE);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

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

    // Bytes of no report: the run ends with one message, writes nothing outside the output
    // folder, and reports success only with SplitDone 1.
    void binaryJunk_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void binaryJunk() {
        QFETCH(quint32, seed);
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        QRandomGenerator gen(seed);
        QByteArray junk(256 * 1024, Qt::Uninitialized);
        for (char& c : junk) {
            // Plenty of line ends and page ends among the noise.
            const quint32 r = gen.bounded(64u);
            c = r == 0 ? '\r' : r == 1 ? '\f' : r == 2 ? '\n' : char(gen.bounded(256u));
        }
        w.putFile(QStringLiteral("C:\\PRN\\JUNK.PRN"), junk);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\JUNK.PRN"));
        const auto before = w.driveC();
        MnuSplitfilesBSE(w.rs, w.ui);
        QCOMPARE(w.ui.boxes.size(), 1);
        const bool success = w.ui.boxes[0].text.startsWith(QStringLiteral("Your C:\\PRN\\JUNK.PRN"));
        QCOMPARE(w.rs.SplitDone, success ? 1 : 0);
        for (auto [rel, bytes] : w.driveC().asKeyValueRange())
            if (!rel.startsWith(QStringLiteral("REPORTS/")))
                QVERIFY2(before.value(rel) == bytes, qPrintable(rel));
    }

    void menuEntryRunsTheSplitter() {
        SplitWorld world;
        FakeHost host(world.rs, world.ui);
        registerSplitCommands(host);
        const auto command = host.command(QStringLiteral("MnuSplitfilesBSE"));
        QVERIFY(command);
        world.rs.SplitDone = 1;
        world.rs.FilePrefix = QStringLiteral("NC");
        command();  // the open dialog is cancelled
        QCOMPARE(world.rs.SplitDone, 0);
        QCOMPARE(world.rs.FilePrefix, QStringLiteral("BC"));
        QCOMPARE(world.ui.openDialogs.size(), 1);
        QCOMPARE(world.ui.openDialogs[0].Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        QVERIFY(world.ui.boxes.isEmpty());
    }
};

QTEST_MAIN(TstBseContract)
#include "tst_bse_contract.moc"
