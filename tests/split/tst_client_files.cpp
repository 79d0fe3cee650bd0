/*
 * Tests how the splitters find a client's output files and how they write pieces to them. SeekCode
 * and split::lookupClient turn a code into ClientMailFile, ClientPrintFile and EmailFlag on the
 * run state, logging unknown codes to the prefix's log. Wfile and split::writePage append a header
 * and a piece, and the first write can clear the prefix's old .PRN files. Every write test runs
 * twice, once directly and once through a run's split::OutputFolder, and both ways must leave the
 * same files.
 */
#include "frame/run_state.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "split/client_files.h"
#include "support/golden.h"

#include <QTest>

#include <memory>

namespace {

// Every expected path is this folder plus a file name, so it must match the world's output folder.
const QString kOut = QStringLiteral("C:\\REPORTS\\");
// The print file being split; it appears in status lines and is handed to every write as the
// source.
const QString kPrint = QStringLiteral("C:\\PRN\\BSE.PRN");
using split::ClientTargets;

// A failed lookup appends the code followed by this line to the log.
const QByteArray kMissing = "  Code Not Enter in Master..\r\n";

// The clients every lookup case draws on.
void addClients(SplitWorld& w) {
    w.addClient(QStringLiteral("K17"), true);
    w.addClient(QStringLiteral("A05"), false);
    // The blanks around G1 must be trimmed, giving BCG1.PRN.
    w.addClient(QStringLiteral("B22"), true, QStringLiteral(" G1 "));
    w.addClient(QStringLiteral("A06"), false, QStringLiteral("G2"));
    // A slash cannot stand in a file name, so this code gets no file of its own.
    w.addClient(QStringLiteral("K/17"), true);
    // This group cannot name a file in the output folder.
    w.addClient(QStringLiteral("C33"), true, QStringLiteral("..\\G1"));
    w.addClient(QStringLiteral("C34"), false, QStringLiteral("G*1"));
    // The prefix starts every output name: BC_K17.PRN, BCG1.PRN, BCLog.txt.
    w.rs.FilePrefix = QStringLiteral("BC");
}

// Wfile straight through the file system, or through a run's view of the output folder.
struct Writer {
    SplitWorld& w;
    // True: write through a run's OutputFolder; false: call Wfile directly.
    bool cached;
    // Made on the first write, unless a test sets it first, as printFileIsSpared does with its own
    // print file.
    std::unique_ptr<split::OutputFolder> folder;

    Writer(SplitWorld& world, bool viaRun) : w(world), cached(viaRun) {}
    void operator()(const QString& z, const QString& p, const QByteArray& head,
                    const QByteArray& piece, const QString& del) {
        if (!cached) {
            Wfile(w.rs, w.ui, kPrint, z, p, head, piece, del);
            return;
        }
        if (!folder)
            folder = std::make_unique<split::OutputFolder>(w.rs, w.rs.OutFolder,
                                                           w.native(kPrint));
        // writePage takes the delete option as a bool, and only an exact "Y" turns it on, so the
        // lower-case "y" row behaves alike both ways.
        split::writePage(*folder, w.ui, kPrint, {z, p}, head, piece, del == QLatin1String("Y"));
    }
};

}  // namespace

class TstClientFiles : public QObject {
    Q_OBJECT
private slots:
    void seekCode_data() {
        // mailFile and printFile are names inside kOut; an empty printFile means no group file.
        // log is the expected full log content.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mailFile");
        QTest::addColumn<QString>("printFile");
        QTest::addColumn<bool>("emailFlag");
        QTest::addColumn<QByteArray>("log");

        QTest::newRow("own file") << "K17" << "BC_K17.PRN" << "" << true << QByteArray();
        QTest::newRow("no e-mail flag") << "A05" << "BC_LOCAL.PRN" << "" << false << QByteArray();
        QTest::newRow("print group trimmed") << "B22" << "BC_B22.PRN" << "BCG1.PRN" << true << QByteArray();
        QTest::newRow("group without e-mail flag") << "A06" << "BC_LOCAL.PRN" << "BCG2.PRN" << false << QByteArray();
        // An unknown code falls back to the local file, clears the e-mail flag and is logged.
        QTest::newRow("missing code") << "Z99" << "BC_LOCAL.PRN" << "" << false << "Z99" + kMissing;
        // The file name keeps the code's spelling as passed, even though the lookup ignores its
        // case.
        QTest::newRow("code as passed names the file") << "k17" << "BC_k17.PRN" << "" << true << QByteArray();
        QTest::newRow("code not a file name") << "K/17" << "BC_LOCAL.PRN" << "" << false << "K/17" + kMissing;
        // The client keeps his own mail file, but his unusable group sends the print file to the
        // local file and logs the code.
        QTest::newRow("group not a file name") << "C33" << "BC_C33.PRN" << "BC_LOCAL.PRN" << true << "C33" + kMissing;
        // With no e-mail flag the mail goes to the local file, and the unusable group leaves no
        // print file at all.
        QTest::newRow("group not a file name, local client") << "C34" << "BC_LOCAL.PRN" << "" << false << "C34" + kMissing;
    }
    void seekCode() {
        QFETCH(QString, code);
        QFETCH(QString, mailFile);
        QFETCH(QString, printFile);
        QFETCH(bool, emailFlag);
        QFETCH(QByteArray, log);
        SplitWorld w;
        addClients(w);
        // The flag starts as the opposite of the expected value, so SeekCode must set it in both
        // directions.
        w.rs.EmailFlag = !emailFlag;
        SeekCode(w.rs, code);
        QCOMPARE(w.rs.ClientMailFile, kOut + mailFile);
        QCOMPARE(w.rs.ClientPrintFile, printFile.isEmpty() ? QString() : kOut + printFile);
        QCOMPARE(w.rs.EmailFlag, emailFlag);
        QCOMPARE(w.fileBytes(kOut + QStringLiteral("BCLog.txt")), log);
    }

    // A run's lookups read the master once; every code must find what a seek finds: letter
    // case ignored for A-Z only, blanks and other characters counting.
    void keptMasterFindsWhatSeekFinds() {
        SplitWorld w;
        addClients(w);
        // A master code with a trailing blank; the list below probes it with and without that
        // blank.
        w.addClient(QStringLiteral("D44 "), true, QStringLiteral("G4"));
        // Ä against ä checks that case is folded for A-Z only.
        w.addClient(QString::fromUtf8("\u00c41"), true);
        w.addClient(QStringLiteral("e-5"), false, QStringLiteral("G5"));
        // A master row with no code at all, which no lookup may match.
        w.addMasterRow({{QStringLiteral("MSACNAME"), QStringLiteral("NO CODE")},
                        {QStringLiteral("EMAILFILE"), true}});
        const QStringList codes = {
            QStringLiteral("K17"), QStringLiteral("k17"), QStringLiteral("K17 "),
            QStringLiteral(" K17"), QStringLiteral("b22"), QStringLiteral("A06"),
            QStringLiteral("D44"), QStringLiteral("D44 "), QStringLiteral("d44 "),
            QString::fromUtf8("\u00c41"), QString::fromUtf8("\u00e41"), QStringLiteral("E-5"),
            QStringLiteral("K/17"), QStringLiteral("k/17"), QStringLiteral("C33"),
            QStringLiteral("c34"), QStringLiteral("Z99"), QStringLiteral("K1"),
            QStringLiteral("K177"), QStringLiteral(" ")};
        QVERIFY(w.rs.MainDb->beginRead());
        // Both folders share the same run state: seeking looks each code up afresh, while keeping
        // holds the master it read once.
        split::OutputFolder seeking(w.rs, w.rs.OutFolder, QString());
        split::OutputFolder keeping(w.rs, w.rs.OutFolder, QString());
        keeping.keepMaster();
        QVERIFY(keeping.keepsMaster());
        for (const QString& code : codes) {
            const bool seekLogged = split::lookupClient(seeking, code);
            const ClientTargets sought = ClientTargets::of(w.rs);
            const bool seekFlag = w.rs.EmailFlag;
            // Stale values and a flipped flag force the kept lookup to set every field itself
            // rather than inherit the seek's results.
            w.rs.ClientMailFile = w.rs.ClientPrintFile = QStringLiteral("stale");
            w.rs.EmailFlag = !seekFlag;
            QCOMPARE(split::lookupClient(keeping, code), seekLogged);
            QCOMPARE(w.rs.ClientMailFile, sought.mailFile);
            QCOMPARE(w.rs.ClientPrintFile, sought.printFile);
            QCOMPARE(w.rs.EmailFlag, seekFlag);
        }
        // The writers are closed before the read ends.
        seeking.closeWriters();
        keeping.closeWriters();
        w.rs.MainDb->endRead();
    }

    void emptyCodeChangesNothing() {
        SplitWorld w;
        addClients(w);
        // After a real lookup, the empty code must leave B22's targets and flag in place and write
        // no log.
        SeekCode(w.rs, QStringLiteral("B22"));
        SeekCode(w.rs, QString());
        QCOMPARE(w.rs.ClientMailFile, kOut + QStringLiteral("BC_B22.PRN"));
        QCOMPARE(w.rs.ClientPrintFile, kOut + QStringLiteral("BCG1.PRN"));
        QVERIFY(w.rs.EmailFlag);
        QVERIFY(!w.rs.FileSys().fileExists(kOut + QStringLiteral("BCLog.txt")));
    }

    // Every failed lookup adds its line; the log is appended to, never emptied.
    void missingCodeLoggedEachTime() {
        SplitWorld w;
        addClients(w);
        // A log already there under an upper-case name is the one appended to; no second BCLog.txt
        // appears.
        w.putFile(kOut + QStringLiteral("BCLOG.TXT"), "Q01" + kMissing);
        for (int i = 0; i < 3; ++i)
            SeekCode(w.rs, QStringLiteral("Z99"));
        // The folder still holds only this one file, in its original spelling.
        QCOMPARE(w.files(kOut).keys(), QStringList{QStringLiteral("BCLOG.TXT")});
        QCOMPARE(w.fileBytes(kOut + QStringLiteral("BCLOG.TXT")),
                 "Q01" + kMissing + "Z99" + kMissing + "Z99" + kMissing + "Z99" + kMissing);
    }

    // An empty master is no error: the code is missing.
    void emptyMaster() {
        SplitWorld w;
        w.rs.FilePrefix = QStringLiteral("BC");
        // With no clients at all, K17 goes to the local file and gets a log line.
        SeekCode(w.rs, QStringLiteral("K17"));
        QCOMPARE(w.rs.ClientMailFile, kOut + QStringLiteral("BC_LOCAL.PRN"));
        QCOMPARE(w.fileBytes(kOut + QStringLiteral("BCLog.txt")), "K17" + kMissing);
    }

    void missingOutputFolder() {
        SplitWorld w;
        addClients(w);
        w.rs.OutFolder = QStringLiteral("C:\\NOWHERE\\");
        try {
            // The failed lookup must write its log line, and the missing folder turns that write
            // into PathNotFound.
            SeekCode(w.rs, QStringLiteral("Z99"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number, err::PathNotFound);
        }
        // A found code writes nothing, so it raises no error and fills the targets the write below
        // uses.
        SeekCode(w.rs, QStringLiteral("K17"));  // found: nothing to write
        try {
            Wfile(w.rs, w.ui, kPrint, w.rs.ClientMailFile, w.rs.ClientPrintFile, "H", "P",
                  QStringLiteral("Y"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.number, err::PathNotFound);
        }
    }

    // Which files a write leaves in the output folder, straight and through a run's view.
    void wfile_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("delOption");
        QTest::addColumn<QStringList>("after");  // name=content, content with | for CR LF

        // Old files: another .prn of the prefix, a .TXT, the log, and a file of another prefix.
        const QStringList old{"BC_K17.PRN=old|", "BCX_9.prn=old|", "BC_9.TXT=old|",
                              "BCLog.txt=old|", "NC_K17.PRN=old|"};
        QTest::newRow("new file gets the header")
            << QStringList() << "BC_K17.PRN" << "" << "Y" << QStringList{"BC_K17.PRN=H|P|"};
        // Only the prefix's .prn files are deleted, BC_K17.PRN and BCX_9.prn; K17's file is then
        // made new with its header.
        QTest::newRow("first write clears the prefix's prn files")
            << old << "BC_K17.PRN" << "" << "Y"
            << QStringList{"BC_9.TXT=old|", "BCLog.txt=old|", "BC_K17.PRN=H|P|", "NC_K17.PRN=old|"};
        // With no clear-up the old BC_K17.PRN stays, and the piece is appended to it without a
        // header.
        QTest::newRow("lower-case y clears nothing")
            << old << "BC_K17.PRN" << "" << "y"
            << QStringList{"BC_9.TXT=old|", "BCLog.txt=old|", "BCX_9.prn=old|", "BC_K17.PRN=old|P|",
                           "NC_K17.PRN=old|"};
        // Even with "Y", nothing is cleared when no target file exists yet.
        QTest::newRow("no target there yet: nothing cleared")
            << QStringList{"BCX_9.prn=old|"} << "BC_K17.PRN" << "" << "Y"
            << QStringList{"BCX_9.prn=old|", "BC_K17.PRN=H|P|"};
        // Here the group file exists, so the prefix's other .PRN files go; both targets are then
        // written new with the header.
        QTest::newRow("only the group file survives")
            << QStringList{"BCG1.PRN=old|", "BC_OLD.PRN=old|"} << "BC_B22.PRN" << "BCG1.PRN" << "Y"
            << QStringList{"BCG1.PRN=H|P|", "BC_B22.PRN=H|P|"};
        QTest::newRow("later write appends without header")
            << QStringList{"BC_LOCAL.PRN=H|A|"} << "BC_LOCAL.PRN" << "" << "N"
            << QStringList{"BC_LOCAL.PRN=H|A|P|"};
        // The existing lower-case file takes the piece and keeps its own spelling.
        QTest::newRow("file in another letter case is the target")
            << QStringList{"bc_k17.prn=H|A|"} << "BC_K17.PRN" << "" << "N"
            << QStringList{"bc_k17.prn=H|A|P|"};
        // A blank mail name and no group: nothing is written and nothing is cleared.
        QTest::newRow("blank targets are skipped")
            << QStringList() << "   " << "" << "Y" << QStringList();
    }
    void wfile() {
        QFETCH(QStringList, existing);
        QFETCH(QString, mail);
        QFETCH(QString, group);
        QFETCH(QString, delOption);
        QFETCH(QStringList, after);
        // Turns the rows' | notation into CR LF bytes.
        auto bytes = [](QString s) { return s.replace(u'|', QStringLiteral("\r\n")).toLatin1(); };
        for (bool viaRun : {false, true}) {
            SplitWorld w;
            w.rs.FilePrefix = QStringLiteral("BC");
            w.putFile(kPrint, "print file");
            for (const QString& e : existing)
                w.putFile(kOut + e.section(u'=', 0, 0), bytes(e.section(u'=', 1)));
            Writer write(w, viaRun);
            auto target = [](const QString& n) {
                // A blank name is passed as it is, not joined to kOut, so the blank row really
                // hands the writer blanks.
                return n.trimmed().isEmpty() ? n : kOut + n;
            };
            write(target(mail), group.isEmpty() ? QString() : kOut + group, "H", "P", delOption);
            QStringList got;
            for (auto [name, content] : w.files(kOut).asKeyValueRange())
                got << name + u'=' + QString::fromLatin1(content).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
            QStringList want = after;
            // Both lists are sorted because the folder listing and the row give their files in
            // different orders.
            want.sort();
            got.sort();
            QCOMPARE(got, want);
        }
    }

    void wfileStatusAndPieces() {
        SplitWorld w;
        w.rs.FilePrefix = QStringLiteral("BC");
        const QString local = kOut + QStringLiteral("BC_LOCAL.PRN");
        const QString group = kOut + QStringLiteral("BCG1.PRN");
        // The first write makes both files, each with HEAD and a CR LF, then the piece and a CR
        // LF.
        Wfile(w.rs, w.ui, kPrint, local, group, "HEAD", "page one\f", QStringLiteral("Y"));
        // The local file already exists, so it gets no header; the empty piece still adds one CR
        // LF, and the missing group gets nothing.
        Wfile(w.rs, w.ui, kPrint, local, QString(), "HEAD", "", QStringLiteral("N"));
        QCOMPARE(w.fileBytes(local), QByteArray("HEAD\r\npage one\f\r\n\r\n"));
        QCOMPARE(w.fileBytes(group), QByteArray("HEAD\r\npage one\f\r\n"));
        // One status line for each file written, in the order of writing.
        QCOMPARE(w.ui.statuses,
                 (QStringList{"Spliting your C:\\PRN\\BSE.PRN into C:\\REPORTS\\BC_LOCAL.PRN",
                              "Spliting your C:\\PRN\\BSE.PRN into C:\\REPORTS\\BCG1.PRN",
                              "Spliting your C:\\PRN\\BSE.PRN into C:\\REPORTS\\BC_LOCAL.PRN"}));
    }

    // More files than a run keeps open at once, each written again after its handle was
    // closed: every file holds all its pieces, in order, once the run closes its handles.
    void manyFilesWrittenAgain() {
        SplitWorld w;
        w.rs.FilePrefix = QStringLiteral("BC");
        w.putFile(kPrint, "print file");
        Writer write(w, true);
        const int files = 300;
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < files; ++i)
                write(kOut + QStringLiteral("BC_C%1.PRN").arg(i), QString(), "H",
                      QByteArray("r") + QByteArray::number(round), round == 0 && i == 0 ? "Y" : "N");
        // Pieces are only sure to be in the files once the writers are closed.
        write.folder->closeWriters();
        const auto got = w.files(kOut);
        QCOMPARE(got.size(), files);
        for (int i = 0; i < files; ++i)
            QCOMPARE(got.value(QStringLiteral("BC_C%1.PRN").arg(i)), QByteArray("H\r\nr0\r\nr1\r\nr2\r\n"));
    }

    // A file written again under another spelling, and a file outside the output folder, get
    // the header once and then every piece, in both ways of writing.
    void writtenAgainUnderOtherNames() {
        for (bool viaRun : {false, true}) {
            SplitWorld w;
            w.rs.FilePrefix = QStringLiteral("BC");
            w.putFile(kPrint, "print file");
            Writer write(w, viaRun);
            // The same file spelled four ways: by case and by drive letter. other is a group file
            // outside the output folder.
            const QString own[] = {kOut + QStringLiteral("BC_K17.PRN"), QStringLiteral("c:\\reports\\bc_k17.prn"),
                                   kOut + QStringLiteral("bc_k17.prn"), kOut + QStringLiteral("Bc_K17.prn")};
            const QString other[] = {QStringLiteral("C:\\PRN\\G1.PRN"), QStringLiteral("c:\\prn\\g1.prn"),
                                     QStringLiteral("c:\\prn\\g1.prn"), QStringLiteral("C:\\PRN\\G1.PRN")};
            for (int i = 0; i < 4; ++i)
                write(own[i], other[i], "H", QByteArray::number(i), QStringLiteral("N"));
            // Only the run path made a folder whose writers need closing.
            if (write.folder)
                write.folder->closeWriters();
            const QByteArray all = "H\r\n0\r\n1\r\n2\r\n3\r\n";
            // All four writes land in one file, named as the first write spelled it, with the
            // header once.
            QCOMPARE(w.files(kOut), (QMap<QString, QByteArray>{{QStringLiteral("BC_K17.PRN"), all}}));
            QCOMPARE(w.fileBytes(other[0]), all);
        }
    }

    // The run's print file is neither deleted by the first write's clean-up nor written to.
    void printFileIsSpared() {
        for (bool viaRun : {false, true}) {
            SplitWorld w;
            w.rs.FilePrefix = QStringLiteral("BC");
            // The print file sits in the output folder and has the prefix, so the "Y" clear-up
            // would otherwise match it.
            const QString input = kOut + QStringLiteral("BCG1.PRN");
            w.putFile(input, "input");
            w.putFile(kOut + QStringLiteral("BC_K17.PRN"), "old");
            // With the input guarded this way, writing to it must fail with PermissionDenied, as
            // checked below.
            dos::ProtectGuard spared(w.rs.FileSys(), w.native(input));
            Writer write(w, viaRun);
            if (viaRun)
                write.folder = std::make_unique<split::OutputFolder>(w.rs, kOut, w.native(input));
            write(kOut + QStringLiteral("BC_K17.PRN"), QString(), "H", "P", QStringLiteral("Y"));
            QCOMPARE(w.fileBytes(input), QByteArray("input"));
            // The old BC_K17.PRN was cleared and made new, while the input kept its bytes.
            QCOMPARE(w.fileBytes(kOut + QStringLiteral("BC_K17.PRN")), QByteArray("H\r\nP\r\n"));
            try {
                // The lower-case name still reaches the print file, so the write must be refused.
                write(kOut + QStringLiteral("bcg1.prn"), QString(), "H", "P", QStringLiteral("N"));
                QFAIL("the print file was written to");
            } catch (const AppError& e) {
                QCOMPARE(e.number, err::PermissionDenied);
            }
            QCOMPARE(w.fileBytes(input), QByteArray("input"));
        }
    }
};

QTEST_GUILESS_MAIN(TstClientFiles)
#include "tst_client_files.moc"
