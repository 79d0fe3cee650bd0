// As a new user would: the outstanding statement (badla option) through the real main
// window's menus, first File > "Split Files in PRN format", then "Split and Send Files" into
// the outbox, every dialog and box answered as they come up.
#include "frame/main_window.h"
#include "frame/menu_table.h"
#include "frame/run_state.h"
#include "mail/mail_commands.h"
#include "platform/dao.h"
#include "split/split_commands.h"
#include "support/mail_readers.h"
#include "support/window_world.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

namespace {

// Fixture folder for the case: its input.prn is copied in as BADLA49.PRN, and its "expected"
// subfolder holds every file the split must leave in REPORTS, byte for byte. The trailing slash is
// needed because file names are appended to it directly.
const QString kCase =
    QStringLiteral(VANTRELL_FIXTURES "/split/outstanding_badla/clients_by_email_flag_and_print_group/");

// Yields an empty array when the file cannot be opened, so an unreadable expected file shows up as
// a content mismatch rather than an error here.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Maps each plain file directly inside path (subfolders are ignored) to its bytes. QMap keeps the
// keys sorted, so two folders compare equal however the directory lists them. A missing folder
// gives an empty map.
QMap<QString, QByteArray> folderFiles(const QString& path) {
    QMap<QString, QByteArray> out;
    for (const QFileInfo& fi : QDir(path).entryInfoList(QDir::Files))
        out.insert(fi.fileName(), readAll(fi.filePath()));
    return out;
}

// Appends and saves one row of the master recordset. PRINTFILE is written only for a non-empty
// group, so K17 leaves it unset while A05 gets " G1 " with its blanks and B22 gets "G1". The
// outbox check at the end expects mail only for K17 and B22, the two clients added with own set to
// true.
void addClient(RunState& rs, const QString& code, const QString& email, bool own, const QString& group) {
    dao::Recordset& m = *rs.MasterRs;
    m.addNew();
    m.setValue(QStringLiteral("MSACCODE"), code);
    m.setValue(QStringLiteral("MSACNAME"), QStringLiteral("CLIENT ") + code);
    m.setValue(QStringLiteral("MSEMAIL"), email);
    m.setValue(QStringLiteral("EMAILFILE"), own);
    if (!group.isEmpty())
        m.setValue(QStringLiteral("PRINTFILE"), group);
    m.update();
}

// The entry as the user reaches it: every menu on its way shown and enabled.
QAction* reachable(VODEzevivudu& w, const QString& name) {
    // Fails at once if the entry itself is missing, hidden or disabled. It then walks up the
    // parentName chain of the menu table until it reaches an entry with no parent, or one that
    // findMenuEntry cannot find, and rejects the entry if any ancestor's action is missing, hidden
    // or disabled.
    QAction* a = w.menuEntry(name);
    if (!a || !a->isVisible() || !a->isEnabled())
        return nullptr;
    for (const MenuEntry* e = findMenuEntry(name); e && !e->parentName().isEmpty();
         e = findMenuEntry(e->parentName())) {
        QAction* parent = w.menuEntry(e->parentName());
        if (!parent || !parent->isVisible() || !parent->isEnabled())
            return nullptr;
    }
    return a;
}

}  // namespace

class TstSplitSendWindow : public QObject {
    Q_OBJECT
private slots:
    void outstandingBadlaFromTheMenus();
};

void TstSplitSendWindow::outstandingBadlaFromTheMenus() {
    Installed home;
    const QString reports = home.folder + QStringLiteral("/drive_c/REPORTS/");
    // The input goes in under the name that the dialog handler below chooses, so both runs pick up
    // the same file.
    QFile::copy(kCase + QStringLiteral("input.prn"), reports + QStringLiteral("BADLA49.PRN"));
    ShownWindow t(home.folder);
    // Both command sets are registered before any menu is triggered; the loop below relies on the
    // commands being connected even for the hidden entries.
    registerSplitCommands(t.w);
    registerMailCommands(t.w);
    addClient(t.rs, QStringLiteral("K17"), QStringLiteral("ravi@example.com"), true, {});
    addClient(t.rs, QStringLiteral("A05"), QStringLiteral("asha@example.com"), false, QStringLiteral(" G1 "));
    addClient(t.rs, QStringLiteral("B22"), QStringLiteral("accounts@bharat.example"), true, QStringLiteral("G1"));
    // The vyaj badla entries stay out of sight with their commands connected.
    for (const char* name : {"MnuVyajBadla", "MnuSendfileSplitSendVBadla"}) {
        QAction* hidden = t.w.menuEntry(QLatin1String(name));
        QVERIFY(hidden && !hidden->isVisible() && !hidden->isEnabled());
        QVERIFY(t.w.command(QLatin1String(name)));
    }
    // Boxes raised before this point are discarded, so the indexes below count only those raised
    // by the split run.
    t.watcher.boxes.clear();
    // Every open-file dialog in both runs is answered with BADLA49.PRN taken from the dialog's own
    // directory.
    t.watcher.onDialog = [](forms::OpenFileDialog* d) {
        chooseInOpenDialog(d, d->directory().absoluteFilePath(QStringLiteral("BADLA49.PRN")));
    };
    // Exact text, including the \r\n. The same box is expected again as the first box of the send
    // run.
    const QString success = QStringLiteral("Your C:\\REPORTS\\BADLA49.PRN file is \r\nSuccessfully Splited");

    // File > Split Files in PRN format > Outstanding Statement (49 Fax Report) > ... Badla Option.
    QAction* split = reachable(t.w, QStringLiteral("MnuSplitfilesOutstandingBadla"));
    QVERIFY(split);
    QCOMPARE(split->text(), QStringLiteral("Outstanding Statement (49 Badla Option)"));
    // The assertions that follow assume trigger returns only after the command and every dialog
    // and box it raises have been handled by the watcher.
    split->trigger();
    // prefixDialogs is never reset, so it reads 1 after the split run and 2 after the send run.
    QCOMPARE(t.watcher.prefixDialogs, 1);
    QCOMPARE(t.watcher.boxes.size(), 1);
    QCOMPARE(t.watcher.boxes[0].text, success);
    QCOMPARE(t.rs.SplitDone, 1);
    QMap<QString, QByteArray> want = folderFiles(kCase + QStringLiteral("expected"));
    QMap<QString, QByteArray> got = folderFiles(reports);
    // The copied input is taken out so that only the split's outputs are compared. The key
    // comparison comes first because it reports differing file names readably before the
    // whole-content check.
    got.remove(QStringLiteral("BADLA49.PRN"));
    QCOMPARE(got.keys(), want.keys());
    QVERIFY(got == want);

    // Send Files > Split and Send Files > Outstanding Statement (49 Report) > ... Badla Option,
    // sending the files themselves (No to the zip question).
    t.watcher.boxes.clear();
    // Any box mentioning ZIP is answered No, so the PRN files are attached as they are; every
    // other box gets Ok.
    t.watcher.onBox = [](const ModalWatcher::Box& box) {
        return box.text.contains(QStringLiteral("ZIP")) ? QMessageBox::No : QMessageBox::Ok;
    };
    QAction* send = reachable(t.w, QStringLiteral("MnuSendfileSplitSendOutstandingBadla"));
    QVERIFY(send);
    send->trigger();
    QCOMPARE(t.watcher.prefixDialogs, 2);
    // Three boxes in this run: the split success, the zip question and the append report.
    QCOMPARE(t.watcher.boxes.size(), 3);
    QCOMPARE(t.watcher.boxes[0].text, success);
    QCOMPARE(t.watcher.boxes[1].text, QStringLiteral("Do you Want to ZIP the PRN file\r\n          and then Send "));
    QVERIFY(t.watcher.boxes[2].text.startsWith(QStringLiteral(" Your 2 Mails with attachments has been Appended")));

    const QList<OutboxMail> mails = readOutbox(home.folder + QStringLiteral("/Outbox"));
    QCOMPARE(mails.size(), 2);
    // to and file are parallel arrays in the order the outbox is read back, B22 before K17. A05
    // gets no mail at all.
    const QString to[] = {QStringLiteral("accounts@bharat.example"), QStringLiteral("ravi@example.com")};
    const QString file[] = {QStringLiteral("OS_B22.PRN"), QStringLiteral("OS_K17.PRN")};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(mails[i].to, to[i]);
        QCOMPARE(mails[i].attachments.size(), 1);
        QCOMPARE(mails[i].attachments[0].name, file[i]);
        // want still holds the split run's expected files, so each attachment must equal what the
        // first split produced.
        QCOMPARE(mails[i].attachments[0].data, want.value(file[i]));
    }
}

QTEST_MAIN(TstSplitSendWindow)
#include "tst_split_send_window.moc"
