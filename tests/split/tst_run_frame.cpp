#include "frame/run_state.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "split/client_files.h"
#include "split/run_frame.h"
#include "support/golden.h"

#include <QTest>

using namespace split;

namespace {

const QString kInput = QStringLiteral("C:\\PRN\\TEST.PRN");
const QString kStatus = QStringLiteral("Vantrell Status");
const QString kWarning = QStringLiteral("Vantrell Warning");

// A small line splitter: each line "<code>" looks the code up, each other line is a piece.
void lineBody(SplitRun& run) {
    while (!run.atEnd()) {
        const QByteArray line = run.readLine();
        run.testFormat(line);
        if (line.startsWith('#'))
            run.lookup(line.mid(1));
        else
            run.write("HEAD", line);
    }
}

const SplitterSpec kLines{QStringLiteral("TS"), Reading::Lines, AllFormatTests, {}, PrnFilter};
const SplitterSpec kChars{QStringLiteral("TC"), Reading::Characters, 0, {}, PrnFilter};

}  // namespace

class TstRunFrame : public QObject {
    Q_OBJECT
private slots:
    void formatTests_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<uint>("tests");
        QTest::addColumn<QByteArray>("reportNo");
        QTest::addColumn<uint>("failed");
        const uint all = AllFormatTests;
        const QByteArray at58(57, ' ');
        QTest::newRow("E at column 1") << QByteArray("ESTIMATED BILL FOR 02/01/2004") << all << QByteArray() << uint(TestE);
        QTest::newRow("E in mixed case") << QByteArray("Estimated Bill") << all << QByteArray() << 0u;
        QTest::newRow("E at column 2") << QByteArray(" ESTIMATED BILL") << all << QByteArray() << 0u;
        QTest::newRow("B at column 58") << at58 + "Bill No.  : 417" << all << QByteArray() << uint(TestB);
        QTest::newRow("B with one blank") << at58 + "Bill No. : 417" << all << QByteArray() << 0u;
        QTest::newRow("B at column 57") << at58.left(56) + "Bill No.  : 417" << all << QByteArray() << 0u;
        QTest::newRow("A at column 1") << QByteArray("ACCOUNT : 1201") << all << QByteArray() << uint(TestA);
        QTest::newRow("R in small letters") << QByteArray("   report no.: 63") << all << QByteArray() << uint(TestR);
        QTest::newRow("R with the allowed ending") << QByteArray("REPORT NO.: 45") << all << QByteArray("45") << 0u;
        QTest::newRow("R with another ending") << QByteArray("REPORT NO.: 44") << all << QByteArray("45") << uint(TestR);
        QTest::newRow("R ending in a blank") << QByteArray("REPORT NO.: 42 ") << all << QByteArray("42") << uint(TestR);
        QTest::newRow("R not applied") << QByteArray("REPORT NO.: 63") << uint(TestE | TestB | TestA) << QByteArray() << 0u;
        QTest::newRow("E before R") << QByteArray("ESTIMATED BILL REPORT NO.:") << all << QByteArray() << uint(TestE);
        QTest::newRow("empty line") << QByteArray() << all << QByteArray() << 0u;
    }
    void formatTests() {
        QFETCH(QByteArray, line);
        QFETCH(uint, tests);
        QFETCH(QByteArray, reportNo);
        QFETCH(uint, failed);
        QCOMPARE(failedFormatTest(line, tests, reportNo), failed);
    }

    void success() {
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.putFile(kInput, "#K17\r\npage\r\n");
        w.ui.openAnswers.push_back(kInput);
        w.ui.CmDialog1.FileName = QStringLiteral("C:\\OLD.PRN");
        runSplit(w.rs, w.ui, kLines, lineBody);
        QCOMPARE(w.rs.SplitDone, 1);
        QCOMPARE(w.rs.FilePrefix, QStringLiteral("TS"));
        QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\TS_K17.PRN")), QByteArray("HEAD\r\npage\r\n"));
        QCOMPARE(w.ui.openDialogs.size(), 1);
        const CommonDialog& d = w.ui.openDialogs[0];
        QCOMPARE(d.Filter, PrnFilter);
        QVERIFY(d.CancelError);
        QCOMPARE(d.DialogTitle, QStringLiteral("Vantrell File Select"));
        QCOMPARE(d.FileName, QStringLiteral("C:\\OLD.PRN"));
        QCOMPARE(w.ui.prefixDialogShown, QStringList{QStringLiteral("TS")});
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, QStringLiteral("Your C:\\PRN\\TEST.PRN file is \r\nSuccessfully Splited"));
        QCOMPARE(w.ui.boxes[0].title, kStatus);
        QCOMPARE(w.ui.boxes[0].buttons, MsgButtons::Ok);
        QCOMPARE(w.ui.boxes[0].icon, MsgIcon::None);
        QCOMPARE(w.ui.status(), w.rs.StatusText);
        QVERIFY(w.ui.inputStates.isEmpty());  // line splitters do not yield
        QCOMPARE(w.ui.doEventsCount, 0);
    }

    // How each failure ends the run.
    void failure_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString wrong = QStringLiteral("You have Selected the Wrong File format\r\n Please Check the file format ");
        QTest::newRow("path not found") << 76 << "Please Check the default \r\npath in Settings Menu" << kWarning;
        QTest::newRow("wrong format") << -1 << wrong << kStatus;
        QTest::newRow("read past the end") << 62 << "62 Input past end of file\r\n" + wrong << kStatus;
        QTest::newRow("no current record") << 3021 << "3021 No current record.\r\n" + wrong << kStatus;
        QTest::newRow("cancel") << 32755 << QString() << QString();
    }
    void failure() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, title);
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.putFile(kInput, "#K17\r\nwritten before\r\nfails\r\n");
        w.ui.openAnswers.push_back(kInput);
        w.rs.SplitDone = 1;
        runSplit(w.rs, w.ui, kLines, [number](SplitRun& run) {
            lineBody(run);
            throw AppError(number);
        });
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.ui.status(), w.rs.StatusText);
        QCOMPARE(w.ui.boxes.size(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            QCOMPARE(w.ui.boxes[0].text, text);
            QCOMPARE(w.ui.boxes[0].title, title);
        }
        // What was written before the failure stays.
        QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\TS_K17.PRN")),
                 QByteArray("HEAD\r\nwritten before\r\nfails\r\n"));
        // The print file was closed and is no longer spared.
        QVERIFY(!w.rs.FileSys().isProtected(w.native(kInput)));
        QVERIFY(QFile::remove(w.native(kInput)));
    }

    void cancelAfterSuccess() {
        SplitWorld w;
        w.rs.SplitDone = 1;
        w.rs.FilePrefix = QStringLiteral("XY");
        runSplit(w.rs, w.ui, kLines, lineBody);
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.rs.FilePrefix, QStringLiteral("TS"));
        QVERIFY(w.ui.prefixDialogShown.isEmpty());
        QVERIFY(w.ui.boxes.isEmpty());
        QVERIFY(w.files(w.rs.OutFolder).isEmpty());
    }

    void missingPrintFile() {
        SplitWorld w;
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\NONE.PRN"));
        runSplit(w.rs, w.ui, kLines, lineBody);
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.ui.boxTexts(),
                 QStringList{QStringLiteral("53 File not found\r\nYou have Selected the Wrong File "
                                            "format\r\n Please Check the file format ")});
    }

    // The prefix dialog's clean-up spares the print file whatever its name.
    void printFileSparedByThePrefixReset() {
        SplitWorld w;
        const QString input = QStringLiteral("C:\\REPORTS\\TS_IN.PRN");
        w.putFile(input, "line\r\n");
        w.putFile(QStringLiteral("C:\\REPORTS\\TS_OLD.PRN"), "old");
        w.ui.openAnswers.push_back(input);
        runSplit(w.rs, w.ui, kLines, [](SplitRun& run) {
            while (!run.atEnd())
                run.readLine();
        });
        QCOMPARE(w.rs.SplitDone, 1);
        QCOMPARE(w.files(w.rs.OutFolder).keys(), QStringList{QStringLiteral("TS_IN.PRN")});
    }

    // Character splitters yield once per page with the menus off, and end with their own
    // status text before the message; the print file stays open until after it.
    void characterScan() {
        SplitWorld w;
        w.putFile(kInput, "one\fsecond page\fthird");
        w.ui.openAnswers.push_back(kInput);
        int pages = 0;
        runSplit(w.rs, w.ui, kChars, [&](SplitRun& run) {
            while (!run.atEnd()) {
                run.startPage();
                ++pages;
                while (!run.atEnd() && run.readChar() != '\f') {
                }
            }
        });
        QCOMPARE(pages, 3);
        QCOMPARE(w.ui.doEventsCount, 3);
        QCOMPARE(w.ui.inputStates, (QList<bool>{false, true}));
        QCOMPARE(w.rs.SplitDone, 1);
        const QString reading = QStringLiteral("Reading file... C:\\PRN\\TEST.PRN");
        QCOMPARE(w.ui.statuses,
                 (QStringList{reading, reading, reading,
                              QStringLiteral("C:\\PRN\\TEST.PRN- Sucessfully Splited... "),
                              w.rs.StatusText}));
    }

    void characterScanFailureEnablesMenus() {
        SplitWorld w;
        w.putFile(kInput, "no end");
        w.ui.openAnswers.push_back(kInput);
        runSplit(w.rs, w.ui, kChars, [](SplitRun& run) {
            run.startPage();
            for (;;)
                run.readChar();
        });
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.ui.inputStates, (QList<bool>{false, true}));
        QVERIFY(w.ui.boxTexts().value(0).startsWith(QStringLiteral("62 Input past end of file")));
    }
};

QTEST_GUILESS_MAIN(TstRunFrame)
#include "tst_run_frame.moc"
