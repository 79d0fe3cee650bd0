/*
 * Finds the program's folders, starts programs and opens documents, turning each failed check into
 * an AppError, and keeps one running copy per user and program folder. SingleInstance builds a
 * lock path and a socket path from a hash of the program folder; tryAcquire takes the lock and
 * then listens. A later start calls notifyRunning, which sends the raise line and waits for the
 * confirmation line that onNewConnection's handler writes back. release undoes both, and the
 * destructor calls it.
 */
#include "platform/shell.h"

#include "platform/errors.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace shell {

namespace {

// Request and reply are single lines, and both sides compare the whole line, its "\n" included.
const QByteArray kRaise = "raise\n";
const QByteArray kConfirm = "ok\n";
// Caps each readLine and limits how much unterminated data a connection may send before it is
// aborted.
constexpr qint64 kMaxRequest = 64;

QString absoluteClean(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

QString programFolder() {
    const QString home = qEnvironmentVariable("VANTRELL_HOME");
    // A relative VANTRELL_HOME is resolved against the current folder by absoluteClean.
    if (!home.isEmpty())
        return absoluteClean(home);
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/vantrell"));
}

QString systemFolder(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("/system"));
}

qint64 startProgram(const QString& nativePath, const QStringList& arguments) {
    if (nativePath.trimmed().isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("File not found: no program is set."));
    // An absolute path: QProcess must not look a bare name up in PATH.
    const QFileInfo info(absoluteClean(nativePath));
    if (!info.exists())
        throw AppError(err::FileNotFound, QStringLiteral("File not found: '%1'.").arg(nativePath));
    if (info.isDir() || !info.isExecutable())
        throw AppError(err::PermissionDenied,
                       QStringLiteral("Permission denied: '%1' is not a program.").arg(nativePath));
    QProcess process;
    process.setProgram(info.filePath());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        throw AppError(err::InvalidCall,
                       QStringLiteral("'%1' could not be started: %2").arg(nativePath, process.errorString()));
    return pid;
}

bool openDocument(const QString& nativePath) {
    const QFileInfo info(nativePath);
    if (nativePath.isEmpty() || !info.exists())
        throw AppError(err::FileNotFound, QStringLiteral("File not found: '%1'.").arg(nativePath));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent) : QObject(parent) {
    // Per user (the runtime folder is the user's own) and per program folder.
    const QByteArray key = QCryptographicHash::hash(absoluteClean(programFolder).toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    // The key is the first 16 hex digits of the SHA-256 of the cleaned absolute folder, so "/a/b/"
    // and "/a/./b" give the same lock and socket names.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                         QStringLiteral("/vantrell-") + QString::fromLatin1(key);
    lockPath_ = base + QStringLiteral(".lock");
    serverPath_ = base + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::tryAcquire() {
    // A repeat call while the lock is ours returns true and leaves the server as it is.
    if (lock_ && lock_->isLocked())
        return true;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Held for the whole run: only a dead owner makes the lock stale, never its age.
    lock_->setStaleLockTime(0);
    // tryLock(0) does not wait. LockFailedError means a live process holds the lock; any other
    // error becomes 70. lock_ is reset in both cases, so a later call starts afresh.
    if (!lock_->tryLock(0)) {
        const QLockFile::LockError e = lock_->error();
        lock_.reset();
        if (e == QLockFile::LockFailedError)
            return false;
        throw AppError(err::PermissionDenied,
                       QStringLiteral("Permission denied: cannot make the lock file '%1'.").arg(lockPath_));
    }
    server_ = new QLocalServer(this);
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    // We hold the lock, so a socket left behind is a crashed run's.
    QLocalServer::removeServer(serverPath_);
    // A failed listen only warns. tryAcquire still returns true, so this copy runs alone but
    // cannot be raised; isListening() reports this.
    if (!server_->listen(serverPath_))
        qWarning("vantrell: cannot listen on %s: %s", qPrintable(serverPath_),
                 qPrintable(server_->errorString()));
    return true;
}

bool SingleInstance::isListening() const {
    return server_ && server_->isListening();
}

void SingleInstance::release() {
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

void SingleInstance::onNewConnection() {
    // Takes every pending connection, and each socket deletes itself once it disconnects.
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            // Waits for a whole line. Over kMaxRequest bytes with no line end aborts the
            // connection.
            if (!s->canReadLine()) {
                if (s->bytesAvailable() > kMaxRequest)
                    s->abort();
                return;
            }
            // Any other line gets no reply and is simply disconnected.
            const bool raise = s->readLine(kMaxRequest) == kRaise;
            if (raise) {
                s->write(kConfirm);
                s->flush();
            }
            s->disconnectFromServer();
            // The signal fires after the reply is queued, so a slot that blocks does not hold back
            // the confirmation.
            if (raise)
                emit raiseRequested();
        });
    }
}

bool SingleInstance::notifyRunning(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Never below 1 ms, so an expired or endless deadline never hands 0 or -1 (no timeout) to the
    // waits.
    auto remaining = [&] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    // The first instance may hold the lock a moment before it listens: try until the deadline.
    for (;;) {
        QLocalSocket s;
        s.connectToServer(serverPath_);
        if (s.waitForConnected(remaining())) {
            s.write(kRaise);
            s.flush();
            while (s.bytesToWrite() > 0)
                if (!s.waitForBytesWritten(remaining()))
                    return false;
            while (!s.canReadLine())
                if (!s.waitForReadyRead(remaining()))
                    return false;
            // Connected, but no exact "ok\n" in time or a different reply gives false; there is no
            // retry after a connection.
            return s.readLine(kMaxRequest) == kConfirm;
        }
        if (deadline.hasExpired())
            return false;
        // The connection was refused or timed out: wait 50 ms and try again until the deadline.
        QThread::msleep(50);
    }
}

}  // namespace shell
