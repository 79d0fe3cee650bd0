#pragma once
// The desktop around the program: its folders, starting other programs, opening
// documents, and the one-instance-per-user rule.
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

namespace shell {

// $VANTRELL_HOME when set and not empty, otherwise $XDG_DATA_HOME/vantrell (an unset,
// empty or relative XDG_DATA_HOME counts as ~/.local/share). Absolute, no trailing "/".
QString programFolder();
// <program folder>/system: where the send-list database lives.
QString systemFolder(const QString& programFolder);

// Starts the program at exactly this path (never looked up in PATH, never through a
// shell) with these arguments, and does not wait for it. Returns its process id.
// Errors (AppError): 53 for an empty path or a missing file, 70 for a folder or a file
// without execute permission, 5 when the system refuses to start it.
qint64 startProgram(const QString& nativePath, const QStringList& arguments = {});

// Hands the document to the desktop's handler for its type. 53 when it does not exist.
// Returns whether the desktop accepted it.
bool openDocument(const QString& nativePath);

// One running copy per user and program folder. The first start holds a lock file and
// listens on a local socket (both in the user's runtime folder, named after the program
// folder); a later start finds the lock and asks the first, over the socket, to come to
// the front. A lock left by a crashed process does not block a start.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: no other instance runs; the lock is ours and we listen for raise requests.
    // False: another instance holds it. AppError 70 when the lock cannot be made.
    bool tryAcquire();
    // Asks the running instance to raise its window; true when it confirmed.
    bool notifyRunning(int timeoutMs = 3000);
    // Gives up the lock and stops listening (also done on destruction).
    void release();

    bool isListening() const;
    QString lockFilePath() const { return lockPath_; }
    QString serverPath() const { return serverPath_; }

signals:
    // A later start asked us to come to the front.
    void raiseRequested();

private:
    void onNewConnection();

    QString lockPath_;
    QString serverPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace shell
