/*
 * Tests the platform shell layer: where the program folder comes from in the environment, starting
 * a program with its arguments untouched, refusing bad program paths with set error numbers,
 * opening documents through the desktop URL handler, and the single-instance lock with its notify
 * socket. main doubles as a helper. With --instance it runs runInstance instead of the suite, so a
 * test can start this binary again as a second process that holds or asks for the instance and
 * reports each event as one stdout line. initTestCase points XDG_RUNTIME_DIR at a private folder
 * before any test, so every lock and socket lands there. cleanup puts PATH back after each test.
 */
#include "platform/errors.h"
#include "platform/shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The test binary started again as another instance of the program:
//   --instance hold <folder>    take the instance, report "raised" per request, end when stdin closes
//   --instance notify <folder>  a later start: ask the running instance to come to the front
int runInstance(int argc, char** argv) {
    // A core application is enough here: it gives the event loop that delivers raiseRequested and
    // stdin activity, with no GUI in the child.
    QCoreApplication app(argc, argv);
    // argv holds the program, "--instance", the mode and the folder; fewer than four gives exit
    // code 2.
    if (argc < 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[2]);
    shell::SingleInstance instance(QString::fromLocal8Bit(argv[3]));
    // The flush matters because stdout to a pipe is block-buffered; without it the parent's
    // lineFrom would wait until this process ends.
    auto say = [](const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    };
    // Both modes try the lock first, so a notify start that wins it reports "first" and never
    // notifies.
    const bool first = instance.tryAcquire();
    if (mode == QLatin1String("notify")) {
        say(first ? "first" : instance.notifyRunning() ? "notified" : "not notified");
        return 0;
    }
    say(first ? "first" : "second");
    if (!first)
        return 0;
    // Each raise request prints one "raised" line, which the parent reads with lineFrom.
    QObject::connect(&instance, &shell::SingleInstance::raiseRequested, [&] { say("raised"); });
    // The parent ends this process by closing its write channel: read then returns 0 and the loop
    // quits, so the lock is given up by a normal exit rather than a kill.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0)
            app.quit();
    });
    return app.exec();
}

// Returns the next whole stdout line, trimmed, waiting at most timeoutMs in total over all reads;
// on timeout it returns a marker holding the child's stderr, so a failing compare shows why.
QString lineFrom(QProcess& p, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    // qMax keeps each wait at 1 ms or more, so an expired deadline never passes 0 or -1 on to
    // waitForReadyRead.
    while (!p.canReadLine())
        if (!p.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return QStringLiteral("<no line: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readLine()).trimmed();
}

// A QVERIFY failing here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(perms));
}

// Owner read, write and execute: scripts need it to run, and the runtime folder needs it to be
// searched.
const QFileDevice::Permissions kExecutable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions kPlain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

// Registered as the "file" URL handler, it records each URL it is given, so openDocument can be
// checked without starting a viewer.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TstShell : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // PATH as it was at the start; startProgramRefuses puts a bin folder in front of it, and
    // cleanup restores it.
    QByteArray savedPath_;

    QString pathOf(const QString& name) const { return dir_.filePath(name); }
    // Each test uses its own program folder, so instances from different tests never share a lock.
    QString folder(const QString& name) const { return dir_.filePath("home-" + name); }

    // Starts this same binary in instance mode, the program folder becoming argv[3].
    void startInstance(QProcess& p, const QString& mode, const QString& programFolder) {
        p.setProgram(QCoreApplication::applicationFilePath());
        p.setArguments({"--instance", mode, programFolder});
        p.start();
        QVERIFY(p.waitForStarted());
    }

    // A null QString unsets the variable while an empty one sets it empty; the rows "empty own
    // folder is unset" and "data home" rely on that difference.
    void setEnv(const char* name, const QString& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Locks and sockets of this run stay in a runtime folder of its own.
        QVERIFY(QDir(dir_.path()).mkdir("run"));
        QVERIFY(QFile::setPermissions(pathOf("run"), kExecutable));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pathOf("run")));
        savedPath_ = qgetenv("PATH");
    }

    void cleanup() {
        qputenv("PATH", savedPath_);
    }

    // Rows trace the order: VANTRELL_HOME if not empty, with a trailing slash dropped ("/srv/vt/"
    // gives "/srv/vt"); else an absolute XDG_DATA_HOME plus the program's subfolder; else HOME
    // plus .local/share. The relative "data" falls through to "/home/u/.local/share/vantrell".
    void programFolder_data() {
        QTest::addColumn<QString>("vantrellHome");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("want");
        QTest::newRow("own folder wins") << "/srv/vt/" << "/data" << "/home/u" << "/srv/vt";
        QTest::newRow("empty own folder is unset") << "" << "/data" << "/home/u" << "/data/vantrell";
        QTest::newRow("data home") << QString() << "/data/" << "/home/u" << "/data/vantrell";
        QTest::newRow("no data home") << QString() << QString() << "/home/u" << "/home/u/.local/share/vantrell";
        QTest::newRow("empty data home") << QString() << "" << "/home/u" << "/home/u/.local/share/vantrell";
        QTest::newRow("relative data home ignored")
            << QString() << "data" << "/home/u" << "/home/u/.local/share/vantrell";
    }
    void programFolder() {
        QFETCH(QString, vantrellHome);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, want);
        // had[] is kept apart because qgetenv gives an empty array both for unset and for empty,
        // and the restore must tell them apart.
        const QByteArray saved[3] = {qgetenv("VANTRELL_HOME"), qgetenv("XDG_DATA_HOME"), qgetenv("HOME")};
        const bool had[3] = {qEnvironmentVariableIsSet("VANTRELL_HOME"),
                             qEnvironmentVariableIsSet("XDG_DATA_HOME"), qEnvironmentVariableIsSet("HOME")};
        setEnv("VANTRELL_HOME", vantrellHome);
        setEnv("XDG_DATA_HOME", xdgDataHome);
        setEnv("HOME", home);
        const QString got = shell::programFolder();
        const char* names[3] = {"VANTRELL_HOME", "XDG_DATA_HOME", "HOME"};
        // Restored before QCOMPARE, since a failing compare returns at once and would leave the
        // environment changed for later rows.
        for (int i = 0; i < 3; ++i)
            had[i] ? qputenv(names[i], saved[i]) : qunsetenv(names[i]);
        QCOMPARE(got, want);
        // systemFolder is checked on the folder actually returned, appending "/system".
        QCOMPARE(shell::systemFolder(got), want + "/system");
    }

    void relativeProgramFolderBecomesAbsolute() {
        const QByteArray saved = qgetenv("VANTRELL_HOME");
        qputenv("VANTRELL_HOME", "vt-home");
        const QString got = shell::programFolder();
        qputenv("VANTRELL_HOME", saved);
        // A relative VANTRELL_HOME is expected to resolve against the current working directory.
        QCOMPARE(got, QDir::current().absoluteFilePath("vt-home"));
    }

    // Arguments reach the program one by one, untouched by any shell.
    void startProgramPassesArgumentsVerbatim() {
        // The blank in the script's name checks that the program path is not split into words.
        const QString script = pathOf("show args");
        const QString out = pathOf("args.out");
        // The script writes one argument per line to a temporary file, then renames it to
        // args.out, so args.out appears only when whole and the polling check never reads half a
        // file.
        writeFile(script,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\" && "
                  "mv \"$0.tmp\" \"$(dirname \"$0\")/args.out\"\n",
                  kExecutable);
        // A shell would change each of these by word splitting, command substitution (creating the
        // "pwned" file), separators or a glob, or by dropping the empty argument.
        const QStringList args = {"plain", "two words", "$(touch " + pathOf("pwned") + ")", "a;b|c", "*", ""};
        const qint64 pid = shell::startProgram(script, args);
        QVERIFY(pid > 0);
        // startProgram does not wait for the program, so the output file is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Joining with a final newline expects the empty last argument as an empty last line:
        // "*\n\n".
        QCOMPARE(QString::fromLocal8Bit(f.readAll()), args.join('\n') + '\n');
        QVERIFY(!QFile::exists(pathOf("pwned")));
    }

    void startProgramRefuses_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        // The "bare name" row expects a file reachable only through the PATH set in the test body
        // to be reported as not found.
        QTest::newRow("empty path") << "" << err::FileNotFound;
        QTest::newRow("blank path") << "   " << err::FileNotFound;
        QTest::newRow("missing file") << pathOf("absent") << err::FileNotFound;
        QTest::newRow("bare name found only in PATH") << "vt-on-path" << err::FileNotFound;
        QTest::newRow("a folder") << dir_.path() << err::PermissionDenied;
        QTest::newRow("not executable") << pathOf("plain.sh") << err::PermissionDenied;
        QTest::newRow("executable but not a program") << pathOf("junk") << err::InvalidCall;
    }
    void startProgramRefuses() {
        QFETCH(QString, path);
        QFETCH(int, error);
        // The files are written again in each row because every data row runs this body; plain.sh
        // lacks the execute bit.
        writeFile(pathOf("plain.sh"), "#!/bin/sh\ntouch \"$0.ran\"\n", kPlain);
        writeFile(pathOf("junk"), QByteArray("\x01\x02garbage\x7f", 11), kExecutable);
        QVERIFY(QDir(dir_.path()).mkpath("bin"));
        writeFile(pathOf("bin/vt-on-path"), "#!/bin/sh\ntouch \"$0.ran\"\n", kExecutable);
        qputenv("PATH", QFile::encodeName(pathOf("bin")) + ":" + savedPath_);
        try {
            shell::startProgram(path);
            QFAIL("started");
        } catch (const AppError& e) {
            QCOMPARE(e.number, error);
            QVERIFY(!e.description.isEmpty());
        }
        // A short wait gives any wrongly started script time to leave its .ran marker before the
        // checks.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(pathOf("bin/vt-on-path.ran")));
        QVERIFY(!QFile::exists(pathOf("plain.sh.ran")));
    }

    void openDocumentUsesTheDesktopHandler() {
        UrlCatcher catcher;
        // The handler is unset before any QVERIFY, so a failure cannot leave it registered for
        // later tests.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        // '#', '%' and the blanks in the name would be misread if the path were turned into a URL
        // as plain text; toLocalFile must give the same path back.
        const QString page = pathOf("Master #1 100%.htm");
        writeFile(page, "<HTML>\r\n", kPlain);
        // The missing file is expected to throw FileNotFound instead of reaching the handler, so
        // exactly one URL is caught.
        const bool accepted = shell::openDocument(page);
        bool missingRefused = false;
        try {
            shell::openDocument(pathOf("absent.htm"));
        } catch (const AppError& e) {
            missingRefused = e.number == err::FileNotFound;
        }
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(accepted);
        QCOMPARE(catcher.urls.size(), 1);
        QVERIFY(catcher.urls[0].isLocalFile());
        QCOMPARE(catcher.urls[0].toLocalFile(), page);
        QVERIFY(missingRefused);
    }

    void secondStartRaisesTheFirst() {
        QProcess first;
        startInstance(first, "hold", folder("a"));
        QCOMPARE(lineFrom(first), QStringLiteral("first"));

        // A second object in this process for the same folder names the same lock file the child
        // holds.
        shell::SingleInstance later(folder("a"));
        // a long run: the lock's age alone never makes it stale
        QFile lock(later.lockFilePath());
        QVERIFY(lock.open(QIODevice::ReadWrite));
        // The lock's modification time is set a day back.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        lock.close();
        QVERIFY(!later.tryAcquire());
        QVERIFY(later.notifyRunning());
        // The child prints "raised" once it hears the notify.
        QCOMPARE(lineFrom(first), QStringLiteral("raised"));

        // a clean end gives the lock up
        first.closeWriteChannel();
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(later.tryAcquire());
    }

    void firstHearsTheSecond() {
        shell::SingleInstance running(folder("b"));
        QVERIFY(running.tryAcquire());
        QVERIFY(running.isListening());
        QSignalSpy raised(&running, &shell::SingleInstance::raiseRequested);
        QProcess later;
        startInstance(later, "notify", folder("b"));
        // The wait runs the event loop, so this process's server can accept the child's
        // connection.
        QVERIFY(raised.wait(10000));
        QCOMPARE(lineFrom(later), QStringLiteral("notified"));
        QVERIFY(later.waitForFinished());
        // One notify gives exactly one signal.
        QCOMPARE(raised.count(), 1);
    }

    void crashedInstanceDoesNotBlock() {
        QProcess crashed;
        startInstance(crashed, "hold", folder("c"));
        QCOMPARE(lineFrom(crashed), QStringLiteral("first"));
        // kill gives the child no chance to clean up, so its lock and socket files stay (checked
        // below).
        crashed.kill();
        QVERIFY(crashed.waitForFinished());

        shell::SingleInstance next(folder("c"));
        QVERIFY(QFile::exists(next.lockFilePath()));
        QVERIFY(QFile::exists(next.serverPath()));
        // Acquiring must work despite the leftover lock file.
        QVERIFY(next.tryAcquire());
        QVERIFY(next.isListening());

        // the socket it left behind was replaced: a later start still reaches us
        QSignalSpy raised(&next, &shell::SingleInstance::raiseRequested);
        QProcess later;
        startInstance(later, "notify", folder("c"));
        QVERIFY(raised.wait(10000));
        QCOMPARE(lineFrom(later), QStringLiteral("notified"));
        QVERIFY(later.waitForFinished());
    }

    void programFoldersDoNotCollide() {
        QProcess other;
        startInstance(other, "hold", folder("d"));
        QCOMPARE(lineFrom(other), QStringLiteral("first"));
        shell::SingleInstance mine(folder("e"));
        // Different folders give different lock files, all under the runtime folder set in
        // initTestCase.
        QVERIFY(mine.lockFilePath() != shell::SingleInstance(folder("d")).lockFilePath());
        QVERIFY(mine.lockFilePath().startsWith(pathOf("run") + "/"));
        QVERIFY(mine.tryAcquire());
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());
    }

    void oneProcessTwoObjects() {
        auto first = std::make_unique<shell::SingleInstance>(folder("f"));
        shell::SingleInstance second(folder("f"));
        QVERIFY(first->tryAcquire());
        QVERIFY(first->tryAcquire());  // asking again keeps it
        QVERIFY(!second.tryAcquire());
        // Destroying the holder gives the lock up to the other object.
        first.reset();
        QVERIFY(second.tryAcquire());
    }

    void notifyWithoutRunningInstance() {
        shell::SingleInstance nobody(folder("g"));
        QElapsedTimer t;
        t.start();
        // With no instance running and a 300 ms limit, notifyRunning returns false; the 5000 ms
        // bound checks only that it does not hang.
        QVERIFY(!nobody.notifyRunning(300));
        QVERIFY(t.elapsed() < 5000);
    }
};

int main(int argc, char** argv) {
    // Checked before any application object exists, so the child starts with only a
    // QCoreApplication.
    if (argc > 1 && std::strcmp(argv[1], "--instance") == 0)
        return runInstance(argc, argv);
    // A GUI application, since the document test goes through QDesktopServices.
    QGuiApplication app(argc, argv);
    TstShell tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_shell.moc"
