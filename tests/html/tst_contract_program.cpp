// The contract-note pages as a new user makes and mails them, in the real main window: the
// layout records loaded from the about box's "Main Menu", "Contract (BSE)" under "Split Files
// In HTM format" on a print file of two flagged clients and one without the flag, then Send
// Files > SelectFiles with the pattern *.htm, Select and Send: each client gets his own page.
#include "frame/frame_commands.h"
#include "frame/about_form.h"
#include "html/html_commands.h"
#include "mail/file_form.h"
#include "mail/mail_commands.h"
#include "platform/dao.h"
#include "platform/list_boxes.h"
#include "support/mail_readers.h"
#include "support/window_world.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

namespace {

// Holds the vendor layout contract.txt and the print-file case used below.
const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES "/html/equity_contract/");

// An unreadable file gives an empty array, so the comparisons that use it fail instead of stopping
// the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstContractProgram : public QObject {
    Q_OBJECT
private slots:
    void convertAndMailPages() {
        Installed home;
        {
            auto db = dao::Database::open(home.folder + QStringLiteral("/DRAVO.MDB"), false);
            // EMAILFILE is -1 for K17 and B22 and 0 for N33; only the two flagged clients should
            // get pages and mails.
            const QVariantList rows[] = {
                {QStringLiteral("K17"), QStringLiteral("KAMALA RAO"), QStringLiteral("kamala@example.com"), -1},
                {QStringLiteral("N33"), QStringLiteral("NO MAIL"), QStringLiteral("nomail@example.com"), 0},
                {QStringLiteral("B22"), QStringLiteral("BHASKAR"), QStringLiteral("bhaskar@example.com"), -1},
            };
            for (const QVariantList& r : rows)
                db->execute(QStringLiteral("INSERT INTO MASTER (MSACCODE, MSACNAME, MSEMAIL, EMAILFILE) VALUES (?, ?, ?, ?)"), r);
            db->close();
        }
        // The vendor's layout file: the records the converter's golden cases use.
        QByteArray vendor;
        // The fixture's lines are rewritten with CR LF endings and blank lines are dropped before
        // it is saved as NSECONT.TXT, the file that the about box's update loads.
        for (const QByteArray& l : readAll(kFixtures + QStringLiteral("contract.txt")).split('\n'))
            if (!l.isEmpty())
                vendor += l + "\r\n";
        QFile layout(home.folder + QStringLiteral("/NSECONT.TXT"));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        layout.write(vendor);
        layout.close();
        // The print file goes where the success box names it, C:\PRN\CONTRACT.PRN.
        QDir().mkpath(home.driveC(QStringLiteral("PRN")));
        const QString printFile = home.driveC(QStringLiteral("PRN/CONTRACT.PRN"));
        QVERIFY(QFile::copy(kFixtures + QStringLiteral("clients_by_flag_and_master_nse/input.prn"), printFile));

        ShownWindow shown(home.folder);
        registerFrameCommands(shown.w);
        registerHtmlCommands(shown.w);
        registerMailCommands(shown.w);
        // Clearing the boxes here makes each boxes.last() below refer to a box raised by this
        // test's own steps.
        shown.watcher.boxes.clear();

        shown.w.menuEntry(QStringLiteral("MnuAbout"))->trigger();
        auto* about = qobject_cast<FrmAbout*>(shown.w.child(QStringLiteral("FrmAbout")));
        QVERIFY(about);
        // Loads the layout records; the convert step below depends on them.
        about->MnuUpdate->findChild<QAction*>(QStringLiteral("MnuUpdatedata"))->trigger();
        QCOMPARE(shown.watcher.boxes.last().text, QStringLiteral("Records Updated Sucessfully...."));
        about->close();

        // Answers the file dialog that the convert entry opens.
        shown.watcher.chooseFile(printFile);
        QAction* entry = shown.w.menuEntry(QStringLiteral("MnuSplitfilesHtmBSE"));
        QVERIFY(entry && entry->isEnabled() && entry->isVisible());
        entry->trigger();
        QCOMPARE(shown.watcher.boxes.last().text, QStringLiteral("Your C:\\PRN\\CONTRACT.PRN file is \r\nSuccessfully Splited"));
        QCOMPARE(shown.rs.SplitDone, 1);
        const QString reports = home.driveC(QStringLiteral("REPORTS"));
        // One page each for B22 and K17, with the date in each name, plus the log; N33 gets none
        // because his flag is 0.
        QCOMPARE(QDir(reports).entryList(QDir::Files),
                 (QStringList{"BC_B22_02042003.HTM", "BC_K17_01042003.HTM", "BCLog.txt"}));
        const QByteArray k17 = readAll(reports + QStringLiteral("/BC_K17_01042003.HTM"));
        // The script name reaches the page with its angle brackets as entities, and the other
        // client's ONGC row stays off K17's page.
        QVERIFY(k17.contains("TATA&lt;STEEL&gt;"));
        QVERIFY(k17.contains("Member, The Stock Exchange, Mumbai"));
        QVERIFY(!k17.contains("ONGC"));

        shown.w.menuEntry(QStringLiteral("MnuSelectFiles"))->trigger();
        auto* form = qobject_cast<FileForm*>(shown.w.child(QStringLiteral("FILE")));
        QVERIFY(form);
        // The pattern matches the upper-case .HTM pages but not BCLog.txt.
        form->Txtfilename->setText(QStringLiteral("*.htm"));
        QCOMPARE(form->File1->entries(), (QStringList{"BC_B22_02042003.HTM", "BC_K17_01042003.HTM"}));
        form->CmdAdd->click();
        form->CmdOK->click();
        // Send only becomes enabled once files have been added and confirmed.
        QVERIFY(form->CmdSendPrn->isEnabled());
        form->CmdSendPrn->click();

        QList<OutboxMail> mails = readOutbox(home.folder + QStringLiteral("/Outbox"));
        // Sorting by recipient keeps the check independent of the order the mails were sent in.
        std::sort(mails.begin(), mails.end(), [](const OutboxMail& a, const OutboxMail& b) { return a.to < b.to; });
        QCOMPARE(mails.size(), 2);
        const QString want[][2] = {{QStringLiteral("bhaskar@example.com"), QStringLiteral("BC_B22_02042003.HTM")},
                                   {QStringLiteral("kamala@example.com"), QStringLiteral("BC_K17_01042003.HTM")}};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(mails[i].to, want[i][0]);
            QCOMPARE(mails[i].attachments.size(), 1);
            QCOMPARE(mails[i].attachments[0].name, want[i][1]);
            // Each recipient gets exactly his own page, byte for byte as written to REPORTS.
            QCOMPARE(mails[i].attachments[0].data, readAll(reports + u'/' + want[i][1]));
        }
    }
};

QTEST_MAIN(TstContractProgram)
#include "tst_contract_program.moc"
