/*
 * Checks runSplit against SplitWorld, a simulated set of files, clients and scripted dialog
 * answers. runSplit opens a print file chosen in the open dialog, offers a prefix, drives a
 * splitter body over the file and reports the outcome. Each test queues answers and input bytes,
 * runs a small body with one of the SplitterSpec values below, then inspects SplitDone,
 * FilePrefix, message boxes, status texts and the files left in the output folder. Bodies are
 * lambdas that share locals with the test by capture and check with QVERIFY inside the run.
 * Data-driven slots also cover failedFormatTest and codeField, and golden cases run convertPages
 * against stored case folders.
 */
#include "frame/run_state.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "split/client_files.h"
#include "split/page_scan.h"
#include "split/run_frame.h"
#include "support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace split;

namespace {

// Most tests answer the open dialog with this path; the output folder, rs.OutFolder, is C:\REPORTS
// in these worlds, as the checked paths show.
const QString kInput = QStringLiteral("C:\\PRN\\TEST.PRN");
// Box titles: kStatus on success and most failures, kWarning only in the path-not-found row of
// failure_data.
const QString kStatus = QStringLiteral("Vantrell Status");
const QString kWarning = QStringLiteral("Vantrell Warning");

// The print file that the open dialog answers with.
void offerInput(SplitWorld& w, const QByteArray& bytes) {
    w.putFile(kInput, bytes);
    // runSplit takes its file name from openAnswers; a test that queues nothing gets a cancelled
    // dialog, as cancelAfterSuccess and the cancel row of numberOnlyFailures show.
    w.ui.openAnswers.push_back(kInput);
}

// A small line splitter: each line "<code>" looks the code up, each other line is a piece.
void lineBody(SplitRun& run) {
    while (!run.atEnd()) {
        const QByteArray line = run.readLine();
        // Every line, '#' lines included, goes through testFormat before it is used.
        run.testFormat(line);
        // A '#' line selects a client by the code after the '#'; other lines go to that client's
        // file, and the success and failure checks show "HEAD" written once at the top of a file,
        // not once per line.
        if (line.startsWith('#'))
            run.lookup(line.mid(1));
        else
            run.write("HEAD", line);
    }
}

// Fields as used here: the prefix (it becomes FilePrefix and starts each output name, as in
// TS_K17.PRN and TSLog.txt), the reading mode, the mask of format tests and the open dialog's
// filter; kBare adds a failure style and a flag. kChars checks no format, kPages only TestE, and
// kBare reports failures as a bare number under its own trade-file filter.
const SplitterSpec kLines{QStringLiteral("TS"), Reading::Lines, AllFormatTests, {}, PrnFilter};
const SplitterSpec kChars{QStringLiteral("TC"), Reading::Characters, 0, {}, PrnFilter};
const SplitterSpec kPages{QStringLiteral("TP"), Reading::Lines, TestE, {}, PrnFilter};
const SplitterSpec kBare{QStringLiteral("TB"), Reading::Lines, 0, {},
                         QStringLiteral("TRADE FILES (*.TXT)|TRADE*.TXT|"), FailureStyle::NumberOnly,
                         false};

// A small converter on the frame: its row templates from `contract` before the prefix dialog
// (none: a message, and the run ends there), a page per flagged client "#<code>" named after
// the day of the run, headed by the program folder's ContName.txt and ReportNo; the run's
// first page that is there already clears the prefix's pages once.
void convertPages(RunState& rs, Ui& ui) {
    // L1 of each contract record whose L2 starts with DET, in L2 order; body turns each input line
    // into one output line per row.
    QList<QByteArray> rows;
    auto load = [&](SplitRun& run) {
        auto set = run.rs.ContractDb->openRecordset(
            QStringLiteral("Select * from contract where left(L2,3)='DET' ORDER BY L2"));
        // Kept as Latin-1 bytes so the rows can be patched with raw input lines below.
        for (; !set->eof(); set->moveNext())
            rows << set->value(QStringLiteral("L1")).toString().toLatin1();
        if (rows.isEmpty())
            run.ui.msgBox(QStringLiteral("Detail Record Not Found"));
        // body captures rows by reference, which is how the rows loaded here reach it.
        return !rows.isEmpty();
    };
    auto body = [&](SplitRun& run) {
        // programFile gives ContName.txt's path in the program folder; a file that cannot be
        // opened leaves headText empty, so the header holds just the blank and ReportNo.
        QFile head(run.rs.programFile(QStringLiteral("ContName.txt")));
        QByteArray headText;
        if (head.open(QIODevice::ReadOnly))
            headText = head.readAll().trimmed();
        // Set after the first flagged client whether or not anything was deleted, so only that
        // client's page can trigger deleteOutputs, and at most once per run.
        bool cleared = false;
        // The current target page; while it is empty input lines are dropped, as happens before
        // the first code and after an unflagged client.
        QString page;
        while (!run.atEnd()) {
            const QByteArray line = run.readLine();
            run.testFormat(line);
            if (line.startsWith('#')) {
                run.lookup(line.mid(1));
                // Emptied first so the lines of an unflagged client are not added to the previous
                // client's page.
                page.clear();
                if (!run.rs.EmailFlag)
                    continue;
                // With FilePrefix TP and code K17 this is the output folder, then TP_K17_, the run
                // day as eight digits in day, month, year order, and .HTM.
                page = run.rs.OutFolder + run.rs.FilePrefix + u'_' + QString::fromLatin1(line.mid(1)) +
                       u'_' + run.rs.runDate().toString(QStringLiteral("ddMMyyyy")) +
                       QStringLiteral(".HTM");
                // The clearing removes the *.HTM outputs, the print file excepted as
                // ownFilesAndDeletes shows, this page among them, so it is rebuilt below with its
                // header instead of appended to.
                if (run.fileExists(page) && !cleared)
                    run.deleteOutputs(QStringLiteral("*.HTM"));
                cleared = true;
                // The header goes only onto a new page, so a later "#<code>" block for the same
                // client on the same day appends under the first header.
                if (!run.fileExists(page))
                    run.appendLine(page, "<p>" + headText + " " + run.rs.ReportNo.toLatin1() + "</p>");
            } else if (!page.isEmpty()) {
                // Each row becomes one line with every '%' replaced by the input line; the copy is
                // needed because replace works in place and the row must keep its '%' for the next
                // input line.
                for (const QByteArray& row : rows)
                    run.appendLine(page, QByteArray(row).replace('%', line));
            }
        }
    };
    runSplit(rs, ui, kPages, body, load);
}

}  // namespace

// Private slots are the test functions; a slot named X_data supplies the rows that slot X reads
// with QFETCH.
class TstRunFrame : public QObject {
    Q_OBJECT
private slots:
    // One row per stored case folder; runCase returns the mismatches it found as text, empty when
    // the case matches.
    void converterGolden_data() { golden::addCaseRows(QStringLiteral("split"), QStringLiteral("run_frame")); }
    void converterGolden() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, convertPages);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // failedFormatTest returns the flag of the test a line fails, or 0. The rows show E wants
    // upper-case ESTIMATED BILL at column 1, B wants "Bill No.  :" with two blanks at column 58, A
    // wants ACCOUNT at column 1, and R checks a report-number line in either case, not only at
    // column 1, failing when its ending differs from reportNo, a trailing blank included. A line
    // matching both E and R reports only TestE.
    void formatTests_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<uint>("tests");
        QTest::addColumn<QByteArray>("reportNo");
        QTest::addColumn<uint>("failed");
        const uint all = AllFormatTests;
        // 57 blanks, so text appended to it starts at column 58; left(56) shifts that text to
        // column 57.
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
        // A mask without TestR lets the same report-number line pass.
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

    // A code at columns 6-11 (the NSE "To," line's field), whole or running on past it.
    void codeFieldWhole_data() {
        // The field is at column 6, six wide. whole is true when the character after it is a
        // blank, \f, one of the delimiters or the line's end; code is then the field as it stands,
        // padding kept ("K17   ") or shorter on a short line. Otherwise code runs on to the next
        // blank or the line's end: "Code   D22750  Branch" has field "  D227" and gives "
        // D22750".
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("delimiters");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("short code, blanks after") << QByteArray("To,  K17    MR R KUMAR") << QByteArray() << true << QByteArray("K17   ");
        QTest::newRow("six characters, blank after") << QByteArray("To,  D22750 MR R KUMAR") << QByteArray() << true << QByteArray("D22750");
        QTest::newRow("six characters at the line's end") << QByteArray("To,  D22750") << QByteArray() << true << QByteArray("D22750");
        QTest::newRow("short line") << QByteArray("To,  D22") << QByteArray() << true << QByteArray("D22");
        QTest::newRow("six characters, page end after") << QByteArray("To,  D22750\f") << QByteArray() << true << QByteArray("D22750");
        QTest::newRow("blank field") << QByteArray("To,         MR R") << QByteArray() << true << QByteArray("      ");
        QTest::newRow("longer code runs on") << QByteArray("Code   D22750  Branch") << QByteArray() << false << QByteArray("  D22750");
        QTest::newRow("one character more") << QByteArray("To,  D227501 MR") << QByteArray() << false << QByteArray("D227501");
        QTest::newRow("runs on to the line's end") << QByteArray("To,  D2275012") << QByteArray() << false << QByteArray("D2275012");
        QTest::newRow("the report's delimiter after") << QByteArray("To,  D22750|MR") << QByteArray("|") << true << QByteArray("D22750");
        QTest::newRow("another report's delimiter") << QByteArray("To,  D22750|MR") << QByteArray(",") << false << QByteArray("D22750|MR");
    }
    void codeFieldWhole() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, delimiters);
        QFETCH(bool, whole);
        QFETCH(QByteArray, code);
        // Column 6 counted from 1: in "To,  K17" the K is the sixth character.
        const CodeField f = codeField(line, 6, 6, delimiters);
        QCOMPARE(f.whole, whole);
        QCOMPARE(f.code.toByteArray(), code);
    }
    // A code that runs on names nobody: the local file, and the longer code in the log.
    void codeRunningOnNamesNobody() {
        SplitWorld w;
        // D227 is a client, so cutting D22750 to its field would name it; the run-on code sends
        // the page to TS_LOCAL.PRN and goes to the log whole.
        w.addClient(QStringLiteral("D227"), true);
        w.addClient(QStringLiteral("K17"), true);
        offerInput(w, "#K17\r\nK17's page\r\n");
        runSplit(w.rs, w.ui, kLines, [](SplitRun& run) {
            run.readHeader(1);
            // claim sets the target of the writes that follow it.
            run.claim(codeField("Code   D22750  Branch", 6, 6));
            run.write("HEAD", "D22750's page");
            run.claim(codeField("To,  K17    MR", 6, 6));
            run.write("HEAD", "K17's page");
        });
        // An unknown code does not fail the run.
        QCOMPARE(w.rs.SplitDone, 1);
        QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\TS_LOCAL.PRN")), QByteArray("HEAD\r\nD22750's page\r\n"));
        QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\TS_K17.PRN")), QByteArray("HEAD\r\nK17's page\r\n"));
        QVERIFY(!QFileInfo::exists(w.native(QStringLiteral("C:\\REPORTS\\TS_D227.PRN"))));
        QVERIFY(w.fileBytes(QStringLiteral("C:\\REPORTS\\TSLog.txt")).startsWith("D22750"));
    }

    void success() {
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        offerInput(w, "#K17\r\npage\r\n");
        // The open dialog is checked below to carry this earlier FileName.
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
        // The prefix dialog is offered the spec's prefix, once.
        QCOMPARE(w.ui.prefixDialogShown, QStringList{QStringLiteral("TS")});
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, QStringLiteral("Your C:\\PRN\\TEST.PRN file is \r\nSuccessfully Splited"));
        QCOMPARE(w.ui.boxes[0].title, kStatus);
        QCOMPARE(w.ui.boxes[0].buttons, MsgButtons::Ok);
        QCOMPARE(w.ui.boxes[0].icon, MsgIcon::None);
        QCOMPARE(w.ui.status(), w.rs.StatusText);
        QVERIFY(w.ui.inputStates.isEmpty());  // line splitters do not yield
        // Line splitters pump no events either; characterScan shows the character case.
        QCOMPARE(w.ui.doEventsCount, 0);
    }

    // How each failure ends the run.
    void failure_data() {
        // number is the error the body throws; text and title describe the expected box. Read
        // errors give their number and message followed by the wrong-format text, -1 the
        // wrong-format text alone, path not found a warning of its own, and cancel no box at all.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString wrong = QStringLiteral("You have Selected the Wrong File format\r\n Please Check the file format ");
        QTest::newRow("path not found") << 76 << "Please Check the default \r\npath in Settings Menu" << kWarning;
        QTest::newRow("wrong format") << -1 << wrong << kStatus;
        QTest::newRow("read past the end") << 62 << "62 Input past end of file\r\n" + wrong << kStatus;
        QTest::newRow("no current record") << 3021 << "3021 No current record.\r\n" + wrong << kStatus;
        // A file that cannot be written is no wrong format: said once, as itself.
        QTest::newRow("permission denied") << 70 << "70 Permission denied" << kStatus;
        QTest::newRow("disk full") << 61 << "61 Disk full" << kStatus;
        QTest::newRow("cancel") << 32755 << QString() << QString();
    }
    void failure() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, title);
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        offerInput(w, "#K17\r\nwritten before\r\nfails\r\n");
        // Preset to 1 so the check below shows the failure resets it to 0.
        w.rs.SplitDone = 1;
        runSplit(w.rs, w.ui, kLines, [number](SplitRun& run) {
            // lineBody consumes the whole input before the throw, so "fails" is written too.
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

    // A write done behind the reader that fails is the run's failure, even when the reader
    // has gone on to fail otherwise meanwhile; nothing given after it is written.
    void failedWriteEndsTheRun_data() {
        QTest::addColumn<bool>("readerFailsToo");
        QTest::newRow("reader goes on") << false;
        QTest::newRow("reader fails after it") << true;
    }
    void failedWriteEndsTheRun() {
        QFETCH(bool, readerFailsToo);
        SplitWorld w;
        for (const char* code : {"K17", "K18", "K19"})
            w.addClient(QString::fromLatin1(code), true);
        // A folder in place of K18's output makes writing that file fail; the box below starts
        // with 75.
        QVERIFY(QDir().mkpath(w.native(QStringLiteral("C:\\REPORTS\\TS_K18.PRN"))));  // not a file
        // K19's lines come after the failing write, so its file must not appear.
        offerInput(w, "#K17\r\nfirst\r\n#K18\r\nfails\r\n#K19\r\nafter\r\n");
        runSplit(w.rs, w.ui, kLines, [&](SplitRun& run) {
            lineBody(run);
            // In this row a wrong-format error arrives after the write failed; the box still
            // reports 75.
            if (readerFailsToo)
                throw AppError(err::WrongFormat);
        });
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.ui.boxes.size(), 1);
        QVERIFY2(w.ui.boxes[0].text.startsWith(QStringLiteral("75 ")), qPrintable(w.ui.boxes[0].text));
        QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\TS_K17.PRN")), QByteArray("HEAD\r\nfirst\r\n"));
        QVERIFY(!QFile::exists(w.native(QStringLiteral("C:\\REPORTS\\TS_K19.PRN"))));
    }

    // A write that fails while a run cut short writes what it read is the run's failure: the
    // box names it, not the 62 that cut the run short.
    void failedWriteInsideTheFlush_data() {
        QTest::addColumn<QString>("printFile");
        QTest::addColumn<bool>("fullLog");
        QTest::addColumn<QString>("box");
        // The print file is the local file of an earlier run: the cut page's target.
        QTest::newRow("print file as the local file")
            << QStringLiteral("C:\\PRN\\..\\REPORTS\\PC_LOCAL.PRN") << false << QStringLiteral("70 ");
        // The missing-code log fills the disk: raised behind the reader, then by the page's write.
        QTest::newRow("disk full at the log") << kInput << true << QStringLiteral("61 ");
    }
    void failedWriteInsideTheFlush() {
        QFETCH(QString, printFile);
        QFETCH(bool, fullLog);
        QFETCH(QString, box);
        // /dev/full fails every write with disk full; without it that row cannot be staged.
        if (fullLog && !QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full");
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        // Two pages; the second stops in its code "K1" with no line end, so reading runs past the
        // end of the input while the cut page, which has no known client, still goes to the local
        // file.
        const QByteArray input = "  ACME SHARE BROKERS LTD\r\nDate : 31/03/2004      K17   \r\nfirst\r\n\f"
                                 "  ACME SHARE BROKERS LTD\r\nDate : 31/03/2004      K1";
        w.putFile(printFile, input);
        w.ui.openAnswers.push_back(printFile);
        if (fullLog)
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), w.native(QStringLiteral("C:\\REPORTS\\PCLog.txt"))));
        // A full splitter whose outputs start with PC, not a body written in this file.
        MnuSplitfilesPartyCnf(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 0);
        QCOMPARE(w.ui.boxes.size(), 1);
        QVERIFY2(w.ui.boxes[0].text.startsWith(box), qPrintable(w.ui.boxes[0].text));
        // The first page arrives whole as that splitter writes it: a line break ahead of it and
        // one after the \f.
        QCOMPARE(w.fileBytes(QStringLiteral("C:\\REPORTS\\PC_K17.PRN")),
                 QByteArray("\r\n  ACME SHARE BROKERS LTD\r\nDate : 31/03/2004      K17   \r\nfirst\r\n\f\r\n"));
        // The print file keeps its bytes, even in the row where its path is also the local
        // output's.
        QCOMPARE(w.fileBytes(printFile), input);
    }

    void cancelAfterSuccess() {
        SplitWorld w;
        w.rs.SplitDone = 1;
        w.rs.FilePrefix = QStringLiteral("XY");
        // No open answer is queued, so the run stops at a cancelled dialog.
        runSplit(w.rs, w.ui, kLines, lineBody);
        QCOMPARE(w.rs.SplitDone, 0);
        // FilePrefix still becomes the spec's prefix; the earlier XY is not kept.
        QCOMPARE(w.rs.FilePrefix, QStringLiteral("TS"));
        QVERIFY(w.ui.prefixDialogShown.isEmpty());
        QVERIFY(w.ui.boxes.isEmpty());
        QVERIFY(w.files(w.rs.OutFolder).isEmpty());
    }

    // Escape in the prefix dialog cancels the run: nothing read, written or deleted, no box,
    // SplitDone 0 (so a split-and-send sends nothing).
    void escapeAtThePrefixCancels() {
        SplitWorld w;
        w.rs.SplitDone = 1;
        offerInput(w, "line\r\n");
        w.putFile(QStringLiteral("C:\\REPORTS\\TS_OLD.PRN"), "old");
        // TS_OLD.PRN, an older output with the run's prefix, must survive the cancelled prefix
        // dialog.
        w.ui.prefixAnswers.push_back({QStringLiteral("TS"), true, true});
        runSplit(w.rs, w.ui, kLines, lineBody);
        QCOMPARE(w.rs.SplitDone, 0);
        QVERIFY(w.ui.boxes.isEmpty());
        QCOMPARE(w.files(w.rs.OutFolder).keys(), QStringList{QStringLiteral("TS_OLD.PRN")});
        QCOMPARE(w.ui.status(), w.rs.StatusText);
    }

    void missingPrintFile() {
        SplitWorld w;
        // Names a file that was never put, giving error 53 with the wrong-format text.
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
        // The print file sits in the output folder under the run's prefix, like an output; the
        // prefix reset removes TS_OLD.PRN but must keep it.
        const QString input = QStringLiteral("C:\\REPORTS\\TS_IN.PRN");
        w.putFile(input, "line\r\n");
        w.putFile(QStringLiteral("C:\\REPORTS\\TS_OLD.PRN"), "old");
        w.ui.openAnswers.push_back(input);
        // The body only reads, so no new outputs appear in the folder.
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
        offerInput(w, "one\fsecond page\fthird");
        int pages = 0;
        runSplit(w.rs, w.ui, kChars, [&](SplitRun& run) {
            while (!run.atEnd()) {
                // startPage counts a page: each call sets that page's reading status and pumps
                // events once, three times for three pages.
                run.startPage();
                ++pages;
                while (!run.atEnd() && run.readChar() != '\f') {
                }
            }
        });
        QCOMPARE(pages, 3);
        QCOMPARE(w.ui.doEventsCount, 3);
        // Input goes off once at the start and back on once at the end, and no box appears while
        // it is off.
        QCOMPARE(w.ui.inputStates, (QList<bool>{false, true}));
        QCOMPARE(w.ui.boxesWhileInputOff, 0);
        QCOMPARE(w.rs.SplitDone, 1);
        const QString reading = QStringLiteral("Reading file... C:\\PRN\\TEST.PRN   page %1");
        QCOMPARE(w.ui.statuses,
                 (QStringList{reading.arg(1), reading.arg(2), reading.arg(3),
                              QStringLiteral("C:\\PRN\\TEST.PRN- Sucessfully Splited... "),
                              w.rs.StatusText}));
    }

    // The one look-ahead: it reads as the rule says, never past a page end, and what it gives
    // back is read again, before the rest of the input, as any line.
    void lookAhead_data() {
        // readAhead calls the rule with each line and its index from 0, collecting lines into
        // ahead.text with their \r\n. More goes on, Last keeps the line and stops, Before stops
        // and gives the line back. A line ending in \f stops it as PageEnd unless the rule already
        // ended there, and the input's end closes a last line with \r\n.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("stopAt");  // the line the rule ends the structure at
        QTest::addColumn<bool>("takeIt");        // Last (taken) or Before (given back)
        QTest::addColumn<int>("giveBackFrom");   // -1: keep all
        QTest::addColumn<QByteArray>("taken");
        QTest::addColumn<int>("end");            // Ahead::End
        QTest::addColumn<QByteArray>("readAfter");
        using E = SplitRun::Ahead::End;
        QTest::newRow("to the rule's line") << QByteArray("a\r\nb\r\nTO\r\nc\r\n") << QByteArray("TO") << true
                                            << -1 << QByteArray("a\r\nb\r\nTO\r\n") << int(E::Rule)
                                            << QByteArray("c|");
        QTest::newRow("before the rule's line") << QByteArray("a\r\nTO\r\nc\r\n") << QByteArray("TO") << false
                                                << -1 << QByteArray("a\r\n") << int(E::Rule)
                                                << QByteArray("TO|c|");
        QTest::newRow("never past a page end") << QByteArray("a\r\nend\f\r\nTO\r\n") << QByteArray("TO") << true
                                               << -1 << QByteArray("a\r\nend\f\r\n") << int(E::PageEnd)
                                               << QByteArray("TO|");
        // The rule's line itself ends the page, so the end is Rule, not PageEnd.
        QTest::newRow("a page end the rule ends at") << QByteArray("a\r\nTO\f\r\nb\r\n") << QByteArray("TO\f")
                                                     << true << -1 << QByteArray("a\r\nTO\f\r\n")
                                                     << int(E::Rule) << QByteArray("b|");
        QTest::newRow("the end of the input") << QByteArray("a\r\nb") << QByteArray("TO") << true << -1
                                              << QByteArray("a\r\nb\r\n") << int(E::Input) << QByteArray();
        // giveBackFrom(ahead, 1) hands back the lines from index 1 on, so b, c and TO are read
        // again before d.
        QTest::newRow("lines given back") << QByteArray("a\r\nb\r\nc\r\nTO\r\nd\r\n") << QByteArray("TO") << true
                                          << 1 << QByteArray("a\r\n") << int(E::Rule) << QByteArray("b|c|TO|d|");
    }
    void lookAhead() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, stopAt);
        QFETCH(bool, takeIt);
        QFETCH(int, giveBackFrom);
        QFETCH(QByteArray, taken);
        QFETCH(int, end);
        QFETCH(QByteArray, readAfter);
        SplitWorld w;
        offerInput(w, input);
        QByteArray got;
        int gotEnd = -1;
        QByteArray after;
        QList<int> indexes;
        // kBare checks no format, so these lines need no particular shape.
        runSplit(w.rs, w.ui, kBare, [&](SplitRun& run) {
            SplitRun::Ahead ahead;
            run.readAhead(ahead, [&](QByteArrayView l, int i) {
                indexes << i;
                if (l != QByteArrayView(stopAt))
                    return SplitRun::AheadLine::More;
                return takeIt ? SplitRun::AheadLine::Last : SplitRun::AheadLine::Before;
            });
            if (giveBackFrom >= 0)
                run.giveBackFrom(ahead, giveBackFrom);
            got = ahead.text;
            gotEnd = int(ahead.end);
            QByteArray l;
            // readLine(l) returns false at the end and gives lines without their line ends; '|'
            // marks each line read.
            while (run.readLine(l))
                after += l + '|';
        });
        QCOMPARE(got, taken);
        QCOMPARE(gotEnd, end);
        QCOMPARE(after, readAfter);
        // The rule must see consecutive indexes from 0.
        for (int i = 0; i < indexes.size(); ++i)
            QCOMPARE(indexes[i], i);
        QCOMPARE(w.rs.SplitDone, 1);
    }

    // A splitter's own files go through the run: created and appended to, deleted by pattern,
    // and never the print file, whatever its name.
    void ownFilesAndDeletes() {
        SplitWorld w;
        const QString input = QStringLiteral("C:\\REPORTS\\TS_IN.HTM");
        w.putFile(input, "#K17\r\n");
        w.ui.openAnswers.push_back(input);
        int deleted = -1;
        runSplit(w.rs, w.ui, kLines, [&](SplitRun& run) {
            const QString a = run.rs.OutFolder + QStringLiteral("TS_A.HTM");
            // fileExists sees the file as soon as it is appended to, before any settling.
            QVERIFY(!run.fileExists(a));
            run.appendLine(a, "one");
            run.appendBytes(a, "two");
            QVERIFY(run.fileExists(a));
            // Writes may still be pending; settleWrites puts them on disk before the test reads
            // the bytes.
            run.settleWrites();
            // appendLine adds \r\n, appendBytes adds nothing.
            QCOMPARE(w.fileBytes(a), QByteArray("one\r\ntwo"));
            run.appendLine(run.rs.OutFolder + QStringLiteral("TS_B.TXT"), "kept");
            // Matches TS_A.HTM but not the print file TS_IN.HTM, hence 1.
            deleted = run.deleteOutputs(QStringLiteral("*.HTM"));
            QVERIFY(!run.fileExists(a));
            // The print file under another letter case: this write gives 70 and ends the run,
            // leaving the print file's bytes as they were.
            run.appendLine(QStringLiteral("C:\\REPORTS\\ts_in.htm"), "into the print file");
        });
        QCOMPARE(deleted, 1);
        QCOMPARE(w.rs.SplitDone, 0);
        QVERIFY(w.ui.boxTexts().value(0).startsWith(QStringLiteral("70 Permission denied")));
        // TS_B.TXT survives the *.HTM delete.
        QCOMPARE(w.files(w.rs.OutFolder).keys(), (QStringList{"TS_B.TXT", "TS_IN.HTM"}));
        QCOMPARE(w.fileBytes(input), QByteArray("#K17\r\n"));
    }

    // The exchange trade-file style: every failure, a cancel included, is a box with the bare
    // number and no title; SplitDone and the status stay; success keeps the last status text.
    void numberOnlyFailures_data() {
        QTest::addColumn<int>("number");  // 0: the open dialog is cancelled
        QTest::newRow("cancel") << 0;
        QTest::newRow("subscript") << 9;
        QTest::newRow("path not found") << 76;
        QTest::newRow("read past the end") << 62;
    }
    void numberOnlyFailures() {
        QFETCH(int, number);
        SplitWorld w;
        w.putFile(kInput, "line\r\n");
        // With number 0 nothing is queued, so the dialog is cancelled and the box shows 32755.
        if (number)
            w.ui.openAnswers.push_back(kInput);
        w.rs.SplitDone = 1;
        // A status set before the run, checked unchanged afterwards.
        w.ui.setStatus(QStringLiteral("Spliting your file"));
        runSplit(w.rs, w.ui, kBare, [number](SplitRun& run) {
            run.readLine();
            throw AppError(number);
        });
        QCOMPARE(w.ui.boxes.size(), 1);
        QCOMPARE(w.ui.boxes[0].text, QString::number(number ? number : 32755));
        QCOMPARE(w.ui.boxes[0].title, QString());
        QCOMPARE(w.rs.SplitDone, 1);
        QCOMPARE(w.ui.status(), QStringLiteral("Spliting your file"));
        QCOMPARE(w.ui.openDialogs.value(0).Filter, QStringLiteral("TRADE FILES (*.TXT)|TRADE*.TXT|"));
        // The print file is let go in this failure style too.
        QVERIFY(!w.rs.FileSys().isProtected(w.native(kInput)));
    }
    void numberOnlySuccessKeepsStatus() {
        SplitWorld w;
        offerInput(w, "line\r\n");
        runSplit(w.rs, w.ui, kBare, [](SplitRun& run) {
            run.readLine();
            run.ui.setStatus(QStringLiteral("last write"));
        });
        QCOMPARE(w.rs.SplitDone, 1);
        // The success box keeps the usual title; only the status differs, the body's last text
        // staying instead of StatusText.
        QCOMPARE(w.ui.boxes.value(0).title, QStringLiteral("Vantrell Status"));
        QCOMPARE(w.ui.status(), QStringLiteral("last write"));
    }

    // Reading up to a label and N characters after it, across the reader's blocks, with the
    // label's start already in the text; the end of the input stops or fails as asked.
    void characterScanReader() {
        SplitWorld w;
        QByteArray file(200000, 'x');
        file += "Name :  K17  \f tail";
        offerInput(w, file);
        runSplit(w.rs, w.ui, kChars, [&](SplitRun& run) {
            QByteArray text;
            QVERIFY(run.readThrough(text, "Name :", AtEnd::Fail));
            // 200000 filler characters plus the six of "Name :"; the label stays in text.
            QCOMPARE(text.size(), 200006);
            QCOMPARE(run.readInto(text, 7, AtEnd::Fail), 7);
            // The seven characters read are "  K17  "; right(6) drops the first blank.
            QCOMPARE(text.right(6), QByteArray(" K17  "));
            text = "Nam";  // a label may begin in what the text holds already
            // Only "\f" is read here: "Nam" plus it completes the label.
            QVERIFY(run.readThrough(text, "Nam\f", AtEnd::Stop));
            QCOMPARE(text, QByteArray("Nam\f"));
            QByteArray rest;
            // With Stop and no label left, the rest, " tail", is appended and false returned.
            QVERIFY(!run.readThrough(rest, "Name :", AtEnd::Stop));
            QCOMPARE(rest, QByteArray(" tail"));
            // Nothing left to read: Stop gives 0, while Fail throws InputPastEnd.
            QCOMPARE(run.readInto(rest, 3, AtEnd::Stop), 0);
            bool failed = false;
            try {
                run.readInto(rest, 1, AtEnd::Fail);
            } catch (const AppError& e) {
                failed = e.number == err::InputPastEnd;
            }
            QVERIFY(failed);
        });
        QCOMPARE(w.rs.SplitDone, 1);
        QCOMPARE(w.ui.boxesWhileInputOff, 0);
    }

    // Up to whichever of two labels the text ends with first, across the reader's blocks,
    // labels ending in the same character or in different ones.
    void characterScanReaderTwoLabels() {
        SplitWorld w;
        QByteArray file(150000, 'x');
        file += "BO ID:" + QByteArray(70000, 'y') + "Client ID :z:Code#tail";
        offerInput(w, file);
        runSplit(w.rs, w.ui, kChars, [&](SplitRun& run) {
            QByteArray text;
            // Returns which label was found, 1 or 2, or 0 at the end under Stop; "BO ID:" ends
            // first, after 150000 + 6 = 150006 characters.
            QCOMPARE(run.readThroughEither(text, "Client ID :", "BO ID:", AtEnd::Fail), 2);
            QCOMPARE(text.size(), 150006);
            text.clear();
            QCOMPARE(run.readThroughEither(text, "BO ID:", "Client ID :", AtEnd::Fail), 2);
            // 70000 y plus the 11 characters of "Client ID :" is 70011; that label is now the
            // second, hence 2.
            QCOMPARE(text.size(), 70011);
            text.clear();
            QCOMPARE(run.readThroughEither(text, "Code#", "BO ID:", AtEnd::Fail), 1);
            QCOMPARE(text, QByteArray("z:Code#"));
            // Neither label is left, so Stop appends "tail" and returns 0.
            QCOMPARE(run.readThroughEither(text, "Code#", "BO ID:", AtEnd::Stop), 0);
            QCOMPARE(text, QByteArray("z:Code#tail"));
        });
        QCOMPARE(w.rs.SplitDone, 1);
    }

    void characterScanFailureEnablesMenus() {
        SplitWorld w;
        offerInput(w, "no end");
        runSplit(w.rs, w.ui, kChars, [](SplitRun& run) {
            run.startPage();
            // Reading on runs past the end of "no end", raising 62, which ends the run.
            for (;;)
                run.readChar();
        });
        QCOMPARE(w.rs.SplitDone, 0);
        // Input is back on before the failure box appears.
        QCOMPARE(w.ui.inputStates, (QList<bool>{false, true}));
        QCOMPARE(w.ui.boxesWhileInputOff, 0);
        QVERIFY(w.ui.boxTexts().value(0).startsWith(QStringLiteral("62 Input past end of file")));
    }
};

// Runs the slots without a GUI application; the moc include supplies the Q_OBJECT code for the
// class declared in this .cpp.
QTEST_GUILESS_MAIN(TstRunFrame)
#include "tst_run_frame.moc"
