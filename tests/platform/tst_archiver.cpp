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

QTEST_GUILESS_MAIN(TestArchiver)
#include "tst_archiver.moc"
