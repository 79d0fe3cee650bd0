// The archiver, checked with Info-ZIP's unzip: the entry under the file's own name, the
// password (right one opens, wrong one fails, none needed when none was set), a fresh archive
// in place of an old one, and the errors.
#include "platform/archiver.h"
#include "support/mail_readers.h"
#include "support/test_util.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes the file in the folder and gives its path.
QString put(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

QByteArray report() {
    QByteArray b;
    for (int i = 0; i < 400; ++i)
        b += "RELIANCE INDUSTRIES LTD    B        100     512.50       51.25      51301.25\r\n";
    return b + "\f" + QByteArray(1, '\0') + "\xff\r\n";
}

}  // namespace

class TestArchiver : public QObject {
    Q_OBJECT

private slots:
    void packAndOpen_data();
    void packAndOpen();
    void freshArchiveReplacesOld();
    void errors_data();
    void errors();
    void leftoverNames_data();
    void leftoverNames();
    void killedPackLeavesNothing_data();
    void killedPackLeavesNothing();
    void leftoversRemoved();
};

void TestArchiver::packAndOpen_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("password") << "AcM";
    QTest::newRow("password with blanks and signs") << " k17 #9 ";
    QTest::newRow("Latin-1 letter") << QStringLiteral("pär");
    QTest::newRow("none") << "";
}

void TestArchiver::packAndOpen() {
    QFETCH(QString, password);
    QTemporaryDir dir;
    const QByteArray bytes = report();
    const QString file = put(dir, QStringLiteral("BC_K17.PRN"), bytes);
    const QString archive = dir.filePath(QStringLiteral("BC_K17.ZIP"));
    archiver::pack(file, archive, password);

    QCOMPARE(unzipNames(archive), QStringList{QStringLiteral("BC_K17.PRN")});
    QVERIFY2(QFile(archive).size() < bytes.size() / 4, "the entry is deflated");
    if (password.toLatin1() != password.toUtf8())
        return;  // unzip takes its password as the command line's bytes (UTF-8 here)
    const UnzipResult right = unzipEntry(archive, QStringLiteral("BC_K17.PRN"), password);
    QCOMPARE(right.exitCode, 0);
    QCOMPARE(right.data, bytes);
    if (!password.isEmpty()) {
        const UnzipResult wrong = unzipEntry(archive, QStringLiteral("BC_K17.PRN"), password + u'x');
        QVERIFY(wrong.exitCode != 0);
        QVERIFY(wrong.data != bytes);
        QFile raw(archive);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY2(!raw.readAll().contains("RELIANCE"), "the entry is not readable without the password");
    }
}

// A fresh archive of that name, whatever stood there before: an archive with other entries,
// or a file that is no archive at all.
void TestArchiver::freshArchiveReplacesOld() {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("BC_K17.ZIP"));
    const QString other = put(dir, QStringLiteral("OTHER.PRN"), "other client\r\n");
    archiver::pack(other, archive, QStringLiteral("old"));
    const QString file = put(dir, QStringLiteral("BC_K17.PRN"), "mine\r\n");
    archiver::pack(file, archive, QStringLiteral("new"));
    QCOMPARE(unzipNames(archive), QStringList{QStringLiteral("BC_K17.PRN")});
    QCOMPARE(unzipEntry(archive, QStringLiteral("BC_K17.PRN"), QStringLiteral("new")).data, QByteArray("mine\r\n"));

    put(dir, QStringLiteral("BC_K17.ZIP"), "garbage that is no archive");
    archiver::pack(file, archive, QString());
    QCOMPARE(unzipEntry(archive, QStringLiteral("BC_K17.PRN"), QString()).data, QByteArray("mine\r\n"));
}

void TestArchiver::errors_data() {
    QTest::addColumn<QString>("file");     // relative to the temporary folder
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("oldArchiveLeft");

    QTest::newRow("missing file") << "GONE.PRN" << "GONE.ZIP" << "" << err::FileNotFound << false;
    QTest::newRow("missing folder of the file") << "NOFOLDER/A.PRN" << "NEW.ZIP" << "" << err::PathNotFound << false;
    QTest::newRow("missing folder of the archive") << "A.PRN" << "NOFOLDER/A.ZIP" << "" << err::PathNotFound << false;
    QTest::newRow("a folder as the file") << "SUB" << "SUB.ZIP" << "" << err::PathFileAccess << false;
    QTest::newRow("a folder as the archive") << "A.PRN" << "SUB" << "" << err::PathFileAccess << true;
    QTest::newRow("the archive is the file itself") << "A.ZIP" << "A.ZIP" << "" << archiver::PackFailed << true;
    QTest::newRow("password beyond Latin-1") << "A.PRN" << "OLD.ZIP" << QStringLiteral("पासवर्ड")
                                             << archiver::PackFailed << false;
}

void TestArchiver::errors() {
    QFETCH(QString, file);
    QFETCH(QString, archive);
    QFETCH(QString, password);
    QFETCH(int, number);
    QFETCH(bool, oldArchiveLeft);

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("SUB"));
    put(dir, QStringLiteral("A.PRN"), "a\r\n");
    put(dir, QStringLiteral("A.ZIP"), "user's own archive");
    put(dir, QStringLiteral("OLD.ZIP"), "old archive");
    try {
        archiver::pack(dir.filePath(file), dir.filePath(archive), password);
        QFAIL("an archive was made");
    } catch (const AppError& e) {
        QCOMPARE(e.number, number);
        if (!password.isEmpty())
            QVERIFY(!e.description.contains(password));
    }
    QCOMPARE(QFileInfo::exists(dir.filePath(archive)), oldArchiveLeft);
    QCOMPARE(QFile(dir.filePath(QStringLiteral("A.ZIP"))).size(), qint64(18));
}

// The temporary name an archive is written under until it is complete, and nothing else.
void TestArchiver::leftoverNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("archive being written") << "BC_C555.ZIP.a1B2c3" << true;
    QTest::newRow("in lower case") << "bc_c555.zip.xyz789" << true;
    QTest::newRow("the archive itself") << "BC_C555.ZIP" << false;
    QTest::newRow("a report") << "BC_C555.PRN" << false;
    QTest::newRow("after another extension") << "BC_C555.PRN.abc123" << false;
    QTest::newRow("five characters") << "BC_C555.ZIP.abc12" << false;
    QTest::newRow("seven characters") << "BC_C555.ZIP.abc1234" << false;
    QTest::newRow("a sign among them") << "BC_C555.ZIP.abc-12" << false;
    QTest::newRow("no name before") << ".ZIP.abc123" << false;
}

void TestArchiver::leftoverNames() {
    QFETCH(QString, name);
    QFETCH(bool, leftover);
    QCOMPARE(archiver::isLeftover(name), leftover);
}

// A pack killed at any moment leaves nothing in the archive's folder but, once it is
// complete, the whole archive: it is made in a private folder and put in place when done, by
// a rename or, with the private folder on another file system, through a file that has a name
// only once complete. The next pack clears the private folders of killed packs.
void TestArchiver::killedPackLeavesNothing_data() {
    QTest::addColumn<bool>("otherFileSystem");
    QTest::newRow("private folder beside") << false;
    QTest::newRow("private folder on another file system") << true;
}

void TestArchiver::killedPackLeavesNothing() {
    QFETCH(bool, otherFileSystem);
    QTemporaryDir dir;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    struct RestoreTemp {
        QByteArray value;
        ~RestoreTemp() { value.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", value); }
    } restore{oldTemp};
    // Where the private folders go.
    std::optional<QTemporaryDir> scratch;
    if (otherFileSystem) {
        struct stat here {}, shm {};
        if (::stat(QFile::encodeName(dir.path()).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
            here.st_dev == shm.st_dev)
            QSKIP("no other file system to make the archive in");
        scratch.emplace(QStringLiteral("/dev/shm/tst-archiver-XXXXXX"));
    } else {
        scratch.emplace();
    }
    QVERIFY(scratch->isValid());
    qputenv("TMPDIR", QFile::encodeName(scratch->path()));

    QByteArray bytes(16 << 20, Qt::Uninitialized);  // incompressible: the pack takes a while
    quint32 x = 7;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    const QString file = put(dir, QStringLiteral("BC_C555.PRN"), bytes);
    const QString archive = dir.filePath(QStringLiteral("BC_C555.ZIP"));
    QElapsedTimer timer;
    timer.start();
    archiver::pack(file, archive, QStringLiteral("secret"));
    const qint64 whole = qMax<qint64>(timer.elapsed(), 20);
    QVERIFY(QFile::remove(archive));

    QList<pid_t> killed;
    int beforeDone = 0;
    for (int k = 1; k <= 10; ++k) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            try {
                archiver::pack(file, archive, QStringLiteral("secret"));
            } catch (...) {
            }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(whole * k / 10));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killed << child;
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QStringList stray = left;
        stray.removeOne(QStringLiteral("BC_C555.PRN"));
        if (stray.removeOne(QStringLiteral("BC_C555.ZIP"))) {
            QCOMPARE(unzipNames(archive), QStringList{QStringLiteral("BC_C555.PRN")});
            QVERIFY(QFile::remove(archive));
        } else {
            ++beforeDone;
        }
        QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("kill %1 of 10 left ").arg(k) + left.join(u' ')));
    }
    QVERIFY2(beforeDone > 0, "no pack was killed before it was done");

    archiver::pack(file, archive, QString());
    QCOMPARE(unzipEntry(archive, QStringLiteral("BC_C555.PRN"), QString()).data, bytes);
    for (const QString& entry : QDir(scratch->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (pid_t pid : killed)
            QVERIFY2(!entry.startsWith(QStringLiteral("vantrell-archive-%1-").arg(pid)), qPrintable(entry));
}

// The leftover of a pack made in place (no private folder could take it) goes with the
// clean-up, which takes only such files.
void TestArchiver::leftoversRemoved() {
    QTemporaryDir dir;
    put(dir, QStringLiteral("BC_C555.PRN"), "mine");
    put(dir, QStringLiteral("BC_C555.ZIP.a1B2c3"), "half an archive");
    put(dir, QStringLiteral("NOTES.ZIP"), "the user's own archive");
    archiver::removeLeftovers(dir.path());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("BC_C555.PRN"), QStringLiteral("NOTES.ZIP")}));
}

QTEST_GUILESS_MAIN(TestArchiver)
#include "tst_archiver.moc"
