// The drive, folder and file lists over a program folder with its drive links.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"

class TestListBoxes : public QObject {
    Q_OBJECT

private slots:
    void init();

    void fileListPatterns_data();
    void fileListPatterns();
    void fileListKeepsFolderWhenMissing();
    void fileListSelection();

    void dirListPaths_data();
    void dirListPaths();
    void dirListEntries();
    void dirListErrorsKeepFolder_data();
    void dirListErrorsKeepFolder();
    void dirListDoubleClickOpens();

    void driveList();

private:
    // Creates an empty file under drive C:. A failed QVERIFY returns only from this helper.
    void touch(const QString& rel) {
        QFile f(root() + u'/' + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString root() const { return dir_->path() + QStringLiteral("/drive_c"); }

    // Kept optional so that init can replace it with a new temporary folder before each test.
    std::optional<QTemporaryDir> dir_;
    std::unique_ptr<dos::DosFs> fs_;
};

// The old DosFs is released before emplace deletes the temporary folder it was rooted in, and
// drive links exist before the new DosFs is built over them.
void TestListBoxes::init() {
    fs_.reset();
    dir_.emplace();
    QVERIFY(dir_->isValid());
    dos::DosFs::installDriveLinks(dir_->path());
    fs_ = std::make_unique<dos::DosFs>(dir_->path());
    QVERIFY(QDir(root()).mkpath(QStringLiteral("REPORTS/Old")));
    QVERIFY(QDir(root()).mkpath(QStringLiteral("REPORTS/archive")));
    // Includes mixed letter case, a double extension, a name that starts with a dot and two
    // extensions besides PRN.
    for (const char* name : {"BC_K17.PRN", "bc_local.prn", "BCG1.Prn", "notes.txt", "MASTER.DBF",
                             "BC_K17.PRN.bak", ".hidden.prn", "X.TXT"})
        touch(QStringLiteral("REPORTS/") + QLatin1String(name));
}

void TestListBoxes::fileListPatterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("listed");
    // Sorted as if in upper case: G comes before _, so BCG1.Prn precedes BC_K17.PRN, and the dot
    // puts .hidden.prn first. BC_K17.PRN.bak is left out because its extension is bak.
    const QStringList prn{".hidden.prn", "BCG1.Prn", "BC_K17.PRN", "bc_local.prn"};
    QTest::newRow("upper pattern, names in any case") << "*.PRN" << prn;
    QTest::newRow("lower pattern") << "*.prn" << prn;
    QTest::newRow("two patterns, in the platform's order")
        << "*.TXT;*.prn" << QStringList{".hidden.prn",  "BCG1.Prn",  "BC_K17.PRN",
                                        "bc_local.prn", "notes.txt", "X.TXT"};
    // A name matched by both patterns appears once, and the blank after the semicolon is accepted.
    QTest::newRow("overlapping patterns list a file once") << "BC*.PRN; *.prn" << prn;
    QTest::newRow("prefix") << "BC*.PRN" << QStringList{"BCG1.Prn", "BC_K17.PRN", "bc_local.prn"};
    QTest::newRow("every file") << "*.*"
                                << QStringList{".hidden.prn",    "BCG1.Prn",     "BC_K17.PRN",
                                               "BC_K17.PRN.bak", "bc_local.prn", "MASTER.DBF",
                                               "notes.txt",      "X.TXT"};
    QTest::newRow("empty pattern lists nothing") << "" << QStringList{};
    // A pattern holding a backslash lists nothing instead of raising an error.
    QTest::newRow("a bad pattern lists nothing") << "a\\b" << QStringList{};
}

void TestListBoxes::fileListPatterns() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, listed);
    FileListBox list(*fs_);
    // The folder is given in lower case without a trailing backslash.
    list.setPath(QStringLiteral("c:\\reports"));
    list.setPattern(pattern);
    QCOMPARE(list.entries(), listed);
    // The pattern reads back exactly as it was set, blanks and case included.
    QCOMPARE(list.pattern(), pattern);
}

void TestListBoxes::fileListKeepsFolderWhenMissing() {
    FileListBox list(*fs_);
    list.setPattern(QStringLiteral("*.TXT"));
    list.setPath(QStringLiteral("C:\\REPORTS"));
    QSignalSpy changed(&list, &FileListBox::pathChanged);
    try {
        // A missing folder raises PathNotFound and keeps the previous folder, its listing and its
        // pattern, without emitting pathChanged.
        list.setPath(QStringLiteral("C:\\NOWHERE"));
        QFAIL("a missing folder must raise 76");
    } catch (const AppError& e) {
        QCOMPARE(e.number, err::PathNotFound);
    }
    QCOMPARE(list.path(), QStringLiteral("C:\\REPORTS"));
    QCOMPARE(list.entries(), (QStringList{"notes.txt", "X.TXT"}));
    QCOMPARE(changed.count(), 0);

    // A file that appears later shows after a refresh.
    touch(QStringLiteral("REPORTS/new.txt"));
    // The list does not watch the folder; a new file shows only after refresh.
    list.refresh();
    QCOMPARE(list.entries(), (QStringList{"new.txt", "notes.txt", "X.TXT"}));
}

void TestListBoxes::fileListSelection() {
    FileListBox list(*fs_);
    // Rows 0 and 2 are selected, and row 2 becomes current without changing the selection.
    // selectedEntries gives the selected rows in row order, and fileName gives the current row.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setPath(QStringLiteral("C:\\REPORTS"));
    list.setPattern(QStringLiteral("BC*.PRN"));
    list.item(2)->setSelected(true);
    list.item(0)->setSelected(true);
    list.setCurrentRow(2, QItemSelectionModel::NoUpdate);
    QCOMPARE(list.selectedEntries(), (QStringList{"BCG1.Prn", "bc_local.prn"}));
    QCOMPARE(list.fileName(), QStringLiteral("bc_local.prn"));
}

void TestListBoxes::dirListPaths_data() {
    QTest::addColumn<QString>("first");
    // Split on "|" with empty parts skipped, so an empty value means no further paths.
    QTest::addColumn<QString>("then");  // further paths, "|" between them
    QTest::addColumn<QString>("path");
    QTest::newRow("full path in another case") << "c:\\reports\\old"
                                               << ""
                                               << "C:\\REPORTS\\Old";
    QTest::newRow("no drive: the current drive") << "\\Reports"
                                                 << ""
                                                 << "C:\\REPORTS";
    QTest::newRow("no backslash: below the current folder") << "C:\\REPORTS"
                                                            << "ARCHIVE"
                                                            << "C:\\REPORTS\\archive";
    QTest::newRow("parent") << "C:\\REPORTS\\Old"
                            << ".."
                            << "C:\\REPORTS";
    QTest::newRow("a drive alone: its last folder") << "C:\\REPORTS"
                                                    << "Z:\\|c:"
                                                    << "C:\\REPORTS";
    QTest::newRow("root") << "C:\\REPORTS"
                          << "C:\\"
                          << "C:\\";
}

void TestListBoxes::dirListPaths() {
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QString, path);
    DirListBox list(*fs_);
    // A new list starts at the root of drive C:.
    QCOMPARE(list.path(), QStringLiteral("C:\\"));
    list.setPath(first);
    for (const QString& next : then.split(u'|', Qt::SkipEmptyParts))
        list.setPath(next);
    QCOMPARE(list.path(), path);
}

void TestListBoxes::dirListEntries() {
    DirListBox list(*fs_);
    QSignalSpy changed(&list, &DirListBox::pathChanged);
    list.setPath(QStringLiteral("C:\\REPORTS"));
    QCOMPARE(changed.count(), 1);
    list.setPath(QStringLiteral("c:\\reports"));
    // The same folder named in another letter case emits no pathChanged.
    QCOMPARE(changed.count(), 1);  // the same folder: no change

    QStringList paths, texts;
    for (int i = 0; i < list.count(); ++i) {
        paths << list.entryPath(i);
        texts << list.item(i)->text();
    }
    QCOMPARE(paths,
             (QStringList{"C:\\", "C:\\REPORTS", "C:\\REPORTS\\archive", "C:\\REPORTS\\Old"}));
    // The root is shown in lower case, and each level below it is indented two more blanks.
    // Subfolders sort without regard to case, archive before Old, while entryPath keeps the
    // spelling on disk.
    QCOMPARE(texts, (QStringList{"c:\\", "  REPORTS", "    archive", "    Old"}));
    // Row 1 is the current folder, C:\REPORTS.
    QCOMPARE(list.currentRow(), 1);
}

void TestListBoxes::dirListErrorsKeepFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::newRow("missing folder") << "C:\\REPORTS\\NOWHERE" << err::PathNotFound;
    QTest::newRow("drive without link") << "Q:\\" << lists::DeviceUnavailable;
    QTest::newRow("link that leads nowhere") << "D:\\" << lists::DeviceUnavailable;
    // A wildcard in a folder name is refused as PathNotFound, not as a bad pattern.
    QTest::newRow("bad name") << "C:\\RE*" << err::PathNotFound;
}

void TestListBoxes::dirListErrorsKeepFolder() {
    QFETCH(QString, path);
    QFETCH(int, error);
    // d: becomes a link to a folder that does not exist, which gives the "link that leads nowhere"
    // row.
    QVERIFY(QFile::link(dir_->path() + QStringLiteral("/no_such_disk"),
                        dir_->path() + QStringLiteral("/dosdevices/d:")));
    DirListBox list(*fs_);
    list.setPath(QStringLiteral("C:\\REPORTS"));
    QSignalSpy changed(&list, &DirListBox::pathChanged);
    try {
        list.setPath(path);
        QFAIL("the path must be refused");
    } catch (const AppError& e) {
        QCOMPARE(e.number, error);
    }
    QCOMPARE(list.path(), QStringLiteral("C:\\REPORTS"));
    QCOMPARE(changed.count(), 0);
}

void TestListBoxes::dirListDoubleClickOpens() {
    DirListBox list(*fs_);
    list.setPath(QStringLiteral("C:\\REPORTS"));
    QSignalSpy changed(&list, &DirListBox::pathChanged);
    // Rows are the root, REPORTS, archive and Old, so row 3 is Old.
    QListWidgetItem* old = list.item(3);
    QCOMPARE(old->text().trimmed(), QStringLiteral("Old"));
    // Emitting the signal directly does what a user's double click does: it opens that folder and
    // emits pathChanged once.
    emit list.itemDoubleClicked(old);
    QCOMPARE(list.path(), QStringLiteral("C:\\REPORTS\\Old"));
    QCOMPARE(changed.count(), 1);
}

void TestListBoxes::driveList() {
    QVERIFY(QFile::link(dir_->path() + QStringLiteral("/no_such_disk"),
                        dir_->path() + QStringLiteral("/dosdevices/d:")));
    DriveListBox drives(*fs_);
    // c: and z: come from installDriveLinks, and d: is listed even though its link leads nowhere;
    // letters are shown in lower case.
    QCOMPARE(drives.count(), 3);
    QCOMPARE(drives.itemText(0), QStringLiteral("c:"));
    QCOMPARE(drives.itemText(1), QStringLiteral("d:"));
    QCOMPARE(drives.itemText(2), QStringLiteral("z:"));
    QCOMPARE(drives.drive(), QStringLiteral("c:"));

    QSignalSpy changed(&drives, &DriveListBox::driveChanged);
    drives.setDrive(QStringLiteral("C:\\"));
    // Naming the current drive as "C:\" emits no driveChanged.
    QCOMPARE(changed.count(), 0);
    drives.setDrive(QStringLiteral("Z:\\"));
    QCOMPARE(drives.drive(), QStringLiteral("z:"));
    QCOMPARE(changed.count(), 1);
    // A change made through the combo box's own index also updates drive() and emits driveChanged.
    drives.setCurrentIndex(0);  // as the user's choice
    QCOMPARE(drives.drive(), QStringLiteral("c:"));
    QCOMPARE(changed.count(), 2);
    try {
        // A letter with no link raises DeviceUnavailable and leaves the current drive unchanged.
        drives.setDrive(QStringLiteral("Q:"));
        QFAIL("a drive without link must raise 68");
    } catch (const AppError& e) {
        QCOMPARE(e.number, lists::DeviceUnavailable);
    }
    QCOMPARE(drives.drive(), QStringLiteral("c:"));

    // A link added later is listed after a refresh.
    QVERIFY(QFile::link(QStringLiteral("/"), dir_->path() + QStringLiteral("/dosdevices/e:")));
    drives.refresh();
    QCOMPARE(drives.count(), 4);
    QCOMPARE(drives.drive(), QStringLiteral("c:"));
}

QTEST_MAIN(TestListBoxes)
#include "tst_list_boxes.moc"
