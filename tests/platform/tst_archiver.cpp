// The archiver, checked with Info-ZIP's unzip: the entry under the file's own name, the
// password (right one opens, wrong one fails, none needed when none was set), a fresh archive
// in place of an old one, and the errors.
#include "platform/archiver.h"
#include "support/mail_readers.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <thread>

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
    void leftoverOfAKilledPack();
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

// A pack killed while it writes leaves its temporary file and no archive; the clean-up takes
// only that file, and the next pack makes the archive whole.
void TestArchiver::leftoverOfAKilledPack() {
    QTemporaryDir dir;
    QByteArray bytes(48 << 20, Qt::Uninitialized);  // incompressible: the pack takes a while
    quint32 x = 7;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    const QString file = put(dir, QStringLiteral("BC_C555.PRN"), bytes);
    const QString archive = dir.filePath(QStringLiteral("BC_C555.ZIP"));
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        try {
            archiver::pack(file, archive, QStringLiteral("secret"));
        } catch (...) {
        }
        _exit(0);
    }
    QString leftover;
    for (int i = 0; i < 20000 && leftover.isEmpty(); ++i) {
        for (const QString& e : QDir(dir.path()).entryList(QDir::Files))
            if (archiver::isLeftover(e))
                leftover = e;
        if (leftover.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (leftover.isEmpty() || !QFileInfo::exists(dir.filePath(leftover)))
        QSKIP("the pack ended before it could be killed");
    QVERIFY(leftover.startsWith(QStringLiteral("BC_C555.ZIP.")));
    QVERIFY(!QFileInfo::exists(archive));

    put(dir, QStringLiteral("NOTES.ZIP"), "the user's own archive");
    archiver::removeLeftovers(dir.path());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("BC_C555.PRN"), QStringLiteral("NOTES.ZIP")}));
}

QTEST_GUILESS_MAIN(TestArchiver)
#include "tst_archiver.moc"
