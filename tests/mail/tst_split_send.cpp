// "Send Selected Files" and the split-and-send road on a BSE contract print file, from the menu
// command to the outbox (read back by Python's mailbox and email modules, archives opened with
// unzip): who gets which file, the zip question's two answers, and the runs that send nothing.
#include "frame/menu_table.h"
#include "frame/run_state.h"
#include "mail/file_form.h"
#include "mail/mail_commands.h"
#include "mail/split_send.h"
#include "platform/list_boxes.h"
#include "split/split_commands.h"
#include "split_special/special_splitters.h"
#include "split/run_frame.h"
#include "split/splitter_registry.h"
#include "support/fake_host.h"
#include "support/mail_readers.h"
#include "support/mail_world.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kFixture = QStringLiteral(VANTRELL_FIXTURES "/mail/split_send/");
const QString kPrintFile = QStringLiteral("C:\\PRN\\INPUT.PRN");
const QString kQuestion = QStringLiteral("Do you Want to ZIP the PRN file\r\n          and then Send ");
const QString kNoRecord = QStringLiteral("No Record to send");

QString closingA(int n) {
    return QStringLiteral(" Your %1 Mails with attachments has been Appended \r\n"
                          " to the OUTBOX of your E-mail Software, If you want \r\n"
                          " to send more mails, Select the Mail files (Attachments) \r\n"
                          " to be send, else press EXIT ")
        .arg(n);
}

QByteArray fixture(const QString& name) {
    QFile f(kFixture + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// The mail world with the fixture's client master, the print file in C:\PRN and the main
// window's commands of the splitting and mail libraries.
struct Road : MailWorld {
    FakeHost host{rs, ui};

    Road() {
        loadMaster(kFixture + QStringLiteral("master.csv"));
        putFile(kPrintFile, fixture(QStringLiteral("input.prn")));
        registerSplitCommands(host);
        registerSpecialSplitCommands(host);
        registerMailCommands(host);
    }

    void run(const QString& menuName) {
        const std::function<void()> command = host.command(menuName);
        QVERIFY2(command, qPrintable(menuName));
        command();
    }

    FileForm* selector() const { return qobject_cast<FileForm*>(host.child(QStringLiteral("FILE"))); }
};

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace

class TestSplitSend : public QObject {
    Q_OBJECT

private slots:
    void connectedEntries();
    void registeredSplitters();
    void road_data();
    void road();
    void nothingSent_data();
    void nothingSent();
    void clientWithoutAddressLeftOut();
    void sendSelectedWithEmptyList_data();
    void sendSelectedWithEmptyList();
    void selectorSendZip();
    void otherSplittersRoad_data();
    void otherSplittersRoad();
};

// One row per entry of "Split and Send Files", in menu order; an entry is connected exactly
// when the table says so, each such entry's splitter is registered, and it starts from that
// splitter's own default prefix.
void TestSplitSend::connectedEntries() {
    Road r;
    QStringList menuOrder;
    for (const MenuEntry& e : menuTable()) {
        const QString parent = e.parentName();
        if (e.kind == MenuKind::Command && parent.startsWith(QStringLiteral("MnuSendfileSplitSend")))
            menuOrder << e.objectName();
    }
    QStringList tableOrder;
    for (const SplitSendEntry& e : splitSendTable()) {
        tableOrder << QLatin1String(e.menuName);
        QCOMPARE(bool(r.host.command(QLatin1String(e.menuName))), e.connected);
        if (!e.connected)
            continue;
        const split::SplitterEntry* splitter = splitterRegistry().find(QString::fromLatin1(e.splitterName));
        QVERIFY2(splitter, e.splitterName);
        r.ui.openAnswers = {std::nullopt};
        r.rs.FilePrefix.clear();
        r.run(QLatin1String(e.menuName));
        QCOMPARE(r.rs.FilePrefix, splitter->spec->prefix);
    }
    QCOMPARE(tableOrder, menuOrder);
    QVERIFY(r.host.command(QStringLiteral("MnuSendfileSendSelected")));
}

// Every registered splitter stands in the menu tree as a command (or, without a menu entry of
// its own, is run by a split-and-send entry), and its library connects it.
void TestSplitSend::registeredSplitters() {
    Road r;
    QStringList sentBy;
    for (const SplitSendEntry& e : splitSendTable())
        sentBy << QLatin1String(e.splitterName);
    int count = 0;
    for (split::SplitterTable table : splitterRegistry().tables()) {
        for (const split::SplitterEntry& e : table) {
            ++count;
            QVERIFY2(e.spec, e.name);
            QCOMPARE(splitterRegistry().find(e.objectName()), &e);  // one entry per name
            const MenuEntry* m = findMenuEntry(e.objectName());
            // A command whose splitter is still to come leaves its entry unconnected.
            if (!e.built()) {
                QVERIFY2(m && e.onMenu, e.name);
                QVERIFY2(!r.host.command(e.objectName()), e.name);
                continue;
            }
            if (!e.onMenu) {
                QVERIFY2(!m, e.name);
                QVERIFY2(sentBy.contains(e.objectName()), e.name);
                continue;
            }
            QVERIFY2(m, e.name);
            QCOMPARE(m->kind, MenuKind::Command);
            QVERIFY2(r.host.command(e.objectName()), e.name);
        }
    }
    QVERIFY(count > 0);
    QVERIFY(!splitterRegistry().find(u"MnuNoSuchSplitter"));
}

// Contract (BSE) under "Split and Send Files": one message per address of each client with the
// e-mail flag, each with his own file or archive; never the local file or a group's file.
void TestSplitSend::road_data() {
    QTest::addColumn<bool>("zip");
    QTest::addColumn<QString>("typedPrefix");  // empty: the default
    QTest::addColumn<bool>("selectorElsewhere");

    QTest::newRow("files") << false << "" << false;
    QTest::newRow("archives") << true << "" << false;
    QTest::newRow("prefix changed to BCX") << false << "bcx" << false;
    QTest::newRow("selector moved to another folder before") << true << "" << true;
}

void TestSplitSend::road() {
    QFETCH(bool, zip);
    QFETCH(QString, typedPrefix);
    QFETCH(bool, selectorElsewhere);
    Road r;
    // Files of an earlier run with another prefix stay out of this run's send list.
    r.putFile(QStringLiteral("C:\\REPORTS\\NC_K17.PRN"), "NSE contract");
    if (selectorElsewhere) {
        r.run(QStringLiteral("MnuSelectFiles"));
        r.selector()->Dir1->setPath(QStringLiteral("C:\\PRN"));
        QCOMPARE(r.selector()->LblDir->text(), QStringLiteral("C:\\PRN"));
    }
    const QString prefix = typedPrefix.isEmpty() ? QStringLiteral("BC") : typedPrefix.toUpper();
    r.ui.openAnswers = {kPrintFile};
    if (!typedPrefix.isEmpty())
        r.ui.prefixAnswers = {PrefixAnswer{typedPrefix, true}};
    r.ui.answers = {MsgAnswer::Ok, zip ? MsgAnswer::Yes : MsgAnswer::No, MsgAnswer::Ok};

    r.run(QStringLiteral("MnuSendfileSplitSendBSE"));

    QCOMPARE(r.ui.boxTexts(), (QStringList{QStringLiteral("Your ") + kPrintFile + QStringLiteral(" file is \r\nSuccessfully Splited"),
                                           kQuestion, closingA(2)}));
    FileForm* form = r.selector();
    QVERIFY(form);
    QCOMPARE(form->LblDir->text(), QStringLiteral("C:\\REPORTS"));
    const QStringList listed{prefix + "G1.PRN", prefix + "_B22.PRN", prefix + "_K17.PRN", prefix + "_LOCAL.PRN"};
    QCOMPARE(entries(form->lstselect), listed);
    QCOMPARE(entries(form->LstAttach), (QStringList{prefix + "_B22.PRN", prefix + "_K17.PRN"}));

    const QString folder = QStringLiteral("C:\\REPORTS\\");
    const QList<OutboxMail> mails = readOutbox(r.outbox());
    QCOMPARE(mails.size(), 3);
    struct Expect {
        QString to, code, password;
    };
    const Expect expected[] = {{"accounts@bharat.example", "B22", "ACM"},
                               {"owner@bharat.example", "B22", "ACM"},
                               {"ravi@example.com", "K17", "k17pw"}};
    for (int i = 0; i < 3; ++i) {
        const OutboxMail& m = mails[i];
        const QString file = prefix + u'_' + expected[i].code;
        QCOMPARE(m.to, expected[i].to);
        QCOMPARE(m.subject, QStringLiteral("Your Report File from ACME SHARE BROKERS LTD"));
        QCOMPARE(m.attachments.size(), 1);
        const QByteArray own = r.fileBytes(folder + file + QStringLiteral(".PRN"));
        QVERIFY(own.contains("Code : " + expected[i].code.toLatin1()));
        if (!zip) {
            QCOMPARE(m.attachments[0].name, file + QStringLiteral(".PRN"));
            QCOMPARE(m.attachments[0].data, own);
            continue;
        }
        QCOMPARE(m.attachments[0].name, file + QStringLiteral(".ZIP"));
        QTemporaryDir tmp;
        const QString archive = tmp.filePath(QStringLiteral("got.zip"));
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(m.attachments[0].data);
        out.close();
        const UnzipResult opened = unzipEntry(archive, file + QStringLiteral(".PRN"), expected[i].password);
        QCOMPARE(opened.exitCode, 0);
        QCOMPARE(opened.data, own);
        QVERIFY(unzipEntry(archive, file + QStringLiteral(".PRN"), QStringLiteral("wrong")).exitCode != 0);
    }
    // The archives went with the send; the run's files stay.
    QStringList names = r.files(folder).keys();
    QCOMPARE(names.filter(QStringLiteral(".ZIP"), Qt::CaseInsensitive), QStringList());
    QVERIFY(names.contains(prefix + QStringLiteral("_K17.PRN")));
}

// A run that does not reach the end of its print file sends nothing.
void TestSplitSend::nothingSent_data() {
    QTest::addColumn<QString>("open");  // "cancel" or the fixture put in the print file's place
    QTest::addColumn<bool>("earlierRun");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("open dialog cancelled") << "cancel" << false << QStringList();
    QTest::newRow("cancelled after a run that sent") << "cancel" << true << QStringList();
    QTest::newRow("wrong file format")
        << "wrong_format.prn" << false
        << QStringList{QStringLiteral("You have Selected the Wrong File format\r\n Please Check the file format ")};
}

void TestSplitSend::nothingSent() {
    QFETCH(QString, open);
    QFETCH(bool, earlierRun);
    QFETCH(QStringList, boxes);
    Road r;
    int before = 0;
    if (earlierRun) {
        r.ui.openAnswers = {kPrintFile};
        r.ui.answers = {MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Ok};
        r.run(QStringLiteral("MnuSendfileSplitSendBSE"));
        before = readOutbox(r.outbox()).size();
        QCOMPARE(before, 3);
        r.ui.clearRecords();
    }
    if (open != u"cancel") {
        r.putFile(kPrintFile, fixture(open));
        r.ui.openAnswers = {kPrintFile};
    }

    r.run(QStringLiteral("MnuSendfileSplitSendBSE"));

    QCOMPARE(r.ui.boxTexts(), boxes);
    QCOMPARE(maildirFiles(r.outbox(), QStringLiteral("new")).size(), before);
}

// A client without any address value gets his file and his row, no mail, and a line in the
// box after the closing message; the others get theirs.
void TestSplitSend::clientWithoutAddressLeftOut() {
    Road r;
    r.addMasterRow({{"MSACCODE", "Z99"}, {"MSACNAME", "ZED CAPITAL"}, {"EMAILFILE", true}});
    r.ui.openAnswers = {kPrintFile};
    r.ui.answers = {MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Ok};

    r.run(QStringLiteral("MnuSendfileSplitSendBSE"));

    QCOMPARE(r.ui.boxTexts(),
             (QStringList{QStringLiteral("Your ") + kPrintFile + QStringLiteral(" file is \r\nSuccessfully Splited"),
                          kQuestion, closingA(3),
                          QStringLiteral("No mail was made for these clients, who have no e-mail address:\r\nZ99")}));
    QCOMPARE(entries(r.selector()->LstAttach), (QStringList{"BC_B22.PRN", "BC_K17.PRN", "BC_Z99.PRN"}));
    QCOMPARE(readOutbox(r.outbox()).size(), 3);
}

void TestSplitSend::sendSelectedWithEmptyList_data() {
    QTest::addColumn<bool>("zip");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// An empty send list: the question is still asked, then the sender finds nothing.
void TestSplitSend::sendSelectedWithEmptyList() {
    QFETCH(bool, zip);
    Road r;
    r.ui.answers = {zip ? MsgAnswer::Yes : MsgAnswer::No};
    r.run(QStringLiteral("MnuSendfileSendSelected"));
    QCOMPARE(r.ui.boxTexts(), (QStringList{kQuestion, kNoRecord}));
    QCOMPARE(r.rs.ZipFlag, zip ? -1 : 0);
    QCOMPARE(r.rs.SendMode, QStringLiteral("A"));
}

// As a user would: split from the File menu, open the selector, Add All, Select, Send Zip.
void TestSplitSend::selectorSendZip() {
    Road r;
    r.ui.openAnswers = {kPrintFile};
    r.run(QStringLiteral("MnuSplitfilesBSE"));
    QCOMPARE(r.rs.SplitDone, 1);
    r.run(QStringLiteral("MnuSelectFiles"));
    FileForm* form = r.selector();
    QVERIFY(form);
    QVERIFY(!form->CmdSendZip->isEnabled());
    QTest::mouseClick(form->CmdAdd, Qt::LeftButton);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    QCOMPARE(form->LblAttachCount->text(), QStringLiteral("2 Files Selected"));
    QVERIFY(form->CmdSendZip->isEnabled());
    r.ui.clearRecords();
    QTest::mouseClick(form->CmdSendZip, Qt::LeftButton);

    QCOMPARE(r.ui.boxTexts(), QStringList{closingA(2)});
    QVERIFY(!form->CmdSendZip->isEnabled());
    QVERIFY(form->CmdOK->isEnabled());
    const QList<OutboxMail> mails = readOutbox(r.outbox());
    QCOMPARE(mails.size(), 3);
    const QString passwords[] = {QStringLiteral("ACM"), QStringLiteral("ACM"), QStringLiteral("k17pw")};
    const QString files[] = {QStringLiteral("BC_B22.PRN"), QStringLiteral("BC_B22.PRN"), QStringLiteral("BC_K17.PRN")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(mails[i].attachments.size(), 1);
        QTemporaryDir tmp;
        const QString archive = tmp.filePath(mails[i].attachments[0].name);
        QFile out(archive);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(mails[i].attachments[0].data);
        out.close();
        const UnzipResult opened = unzipEntry(archive, files[i], passwords[i]);
        QCOMPARE(opened.exitCode, 0);
        QCOMPARE(opened.data, r.fileBytes(QStringLiteral("C:\\REPORTS\\") + files[i]));
    }
    for (const QString& s : r.ui.statuses)
        QVERIFY2(!s.contains(QStringLiteral("k17pw")), qPrintable(s));
}

// The outstanding statement (badla option) and the hidden vyaj badla entry, run by their
// handlers: the run's own files of the clients with the e-mail flag go out, nothing else.
void TestSplitSend::otherSplittersRoad_data() {
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("sent");  // attachment per mail, in order
    QTest::addColumn<int>("rows");          // send-list rows

    QFile badla(QStringLiteral(VANTRELL_FIXTURES
                               "/split/outstanding_badla/clients_by_email_flag_and_print_group/input.prn"));
    QVERIFY(badla.open(QIODevice::ReadOnly));
    QTest::newRow("Outstanding Statement (49 Badla Option)")
        << "MnuSendfileSplitSendOutstandingBadla" << badla.readAll()
        << QStringList{"OSG1.PRN", "OS_B22.PRN", "OS_K17.PRN", "OS_LOCAL.PRN"}
        << QStringList{"OS_B22.PRN", "OS_B22.PRN", "OS_K17.PRN"} << 2;

    QByteArray vyaj = "VYAJ BADLA STATEMENT\r\n";
    for (const char* code : {"K17   ", "B22   ", "Z99   "})
        vyaj += QByteArray("firm\r\nVYAJ BADLA ANALYSIS\r\n----\r\nCode : ") + code +
                "\r\nrow\r\n   Page 1\f\r\n";
    QTest::newRow("Vyaj Badla Statement (hidden)")
        << "MnuSendfileSplitSendVBadla" << vyaj
        << QStringList{"VB_B22.PRN", "VB_K17.PRN", "VB_Z99.PRN"}
        << QStringList{"VB_B22.PRN", "VB_B22.PRN", "VB_K17.PRN"} << 2;

    // The hidden Zentrix entries; their splitters name every client's file after his code,
    // without the master, and the prefix the run left picks the files: every client of the
    // master gets his own, with or without the e-mail flag.
    const QStringList zentrix{"A05", "B22", "K17", "Z99"};
    auto named = [&](const char* prefix) {
        QStringList out;
        for (const QString& c : zentrix)
            out << QLatin1String(prefix) + u'_' + c + QStringLiteral(".PRN");
        return out;
    };
    auto sentOf = [](const char* prefix) {
        const QString p = QLatin1String(prefix);
        return QStringList{p + QStringLiteral("_A05.PRN"), p + QStringLiteral("_B22.PRN"),
                           p + QStringLiteral("_B22.PRN"), p + QStringLiteral("_K17.PRN")};
    };
    QTest::newRow("Party Ledger (Zentrix) (hidden)")
        << "MnuSendfileSplitSendPLZ" << fixture(QStringLiteral("zentrix_ledger.prn")) << named("PL") << sentOf("PL") << 3;
    QTest::newRow("Client Summary (Zentrix) (hidden)")
        << "MnuSendfileSplitSendCLSum" << fixture(QStringLiteral("zentrix_summary.prn")) << named("SM") << sentOf("SM") << 3;
    QTest::newRow("Client Detail (Zentrix) (hidden)")
        << "MnuSendfileSplitSendCLDet" << fixture(QStringLiteral("zentrix_summary.prn")) << named("CL") << sentOf("CL") << 3;
    QTest::newRow("Normal Bill (Zentrix) (hidden)")
        << "MnuSendfileSplitSendCLBill" << fixture(QStringLiteral("zentrix_bill.prn")) << named("BL") << sentOf("BL") << 3;
}

void TestSplitSend::otherSplittersRoad() {
    QFETCH(QString, menuName);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, sent);
    QFETCH(int, rows);
    Road r;
    r.putFile(kPrintFile, input);
    r.ui.openAnswers = {kPrintFile};
    r.ui.answers = {MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Ok};
    r.run(menuName);

    QCOMPARE(r.ui.boxTexts(), (QStringList{QStringLiteral("Your ") + kPrintFile + QStringLiteral(" file is \r\nSuccessfully Splited"),
                                           kQuestion, closingA(rows)}));
    QCOMPARE(entries(r.selector()->lstselect), listed);
    const QList<OutboxMail> mails = readOutbox(r.outbox());
    QCOMPARE(mails.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(mails[i].attachments.size(), 1);
        QCOMPARE(mails[i].attachments[0].name, sent[i]);
        QCOMPARE(mails[i].attachments[0].data, r.fileBytes(QStringLiteral("C:\\REPORTS\\") + sent[i]));
    }
}

QTEST_MAIN(TestSplitSend)
#include "tst_split_send.moc"
