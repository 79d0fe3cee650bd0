#include "platform/archiver.h"

#include "platform/dos_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace archiver {

namespace {

// Only a plain file: never what a link points to.
void removeRegular(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(p.constData());
}

AppError packFailed(const QString& why) {
    return AppError(PackFailed, QStringLiteral("The archive could not be made: ") + why);
}

// The error of a failed libzip call: the system's number when the system refused, else libzip's text.
AppError zipError(zip_error_t* ze, const QString& archive) {
    const int sys = zip_error_code_system(ze);
    if (zip_error_system_type(ze) == ZIP_ET_SYS && sys != 0)
        return dos::fileError(sys, archive);
    return packFailed(QString::fromLocal8Bit(zip_error_strerror(ze)));
}

// The private folders archives are made in: in the system's temporary folder, named after
// the process, so that one whose process is gone (a pack killed) is known as a leftover.
const QString kScratchPrefix = QStringLiteral("vantrell-archive-");

// Removes the folders of packs whose process is gone (the user's own only: the system
// refuses others).
void removeDeadScratch() {
    QDir temp(QDir::tempPath());
    for (const QString& entry : temp.entryList({kScratchPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        bool number = false;
        const pid_t pid = pid_t(entry.mid(kScratchPrefix.size()).section(u'-', 0, 0).toLong(&number));
        if (number && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            QDir(temp.filePath(entry)).removeRecursively();
    }
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes, with the error of the close.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// Copies the whole of from into to; 0 or the system's error.
int copyAll(int from, int to) {
    static constexpr size_t kBlock = 1 << 20;
    std::unique_ptr<char[]> buf(new char[kBlock]);
    for (;;) {
        const ssize_t n = ::read(from, buf.get(), kBlock);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buf.get() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// Puts the complete archive made in the private folder at target, so that the target's folder
// never holds a part of it: by a rename on the same file system; else copied into a file that
// has no name until it is complete, then linked in (a pack killed meanwhile leaves nothing).
// Where the file system has no such files, the copy goes under a temporary name beside the
// target (isLeftover), renamed when complete; the next pass into that folder clears it.
void place(const QString& made, const QString& archive) {
    const QByteArray from = QFile::encodeName(made);
    const QByteArray to = QFile::encodeName(archive);
    if (::rename(from.constData(), to.constData()) == 0)
        return;
    if (errno != EXDEV)
        throw dos::fileError(errno, archive);
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw dos::fileError(errno, archive);
    struct stat st {};
    ::fstat(in.get(), &st);
    const mode_t mode = st.st_mode & 0777;
    const QByteArray folder = QFile::encodeName(QFileInfo(archive).absolutePath());
    Fd out(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (out.get() >= 0) {
        if (const int e = copyAll(in.get(), out.get()))
            throw dos::fileError(e, archive);
        if (::fsync(out.get()) != 0)
            throw dos::fileError(errno, archive);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(out.get());
        ::unlink(to.constData());  // one made meanwhile is replaced, as the pack replaces one
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (out.close() != 0)
                throw dos::fileError(errno, archive);
            return;
        }
        if (errno != ENOENT)  // no /proc: the copy goes by name below
            throw dos::fileError(errno, archive);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw dos::fileError(errno, archive);
    }
    QByteArray temp = to + ".XXXXXX";
    Fd named(::mkostemp(temp.data(), O_CLOEXEC));
    if (named.get() < 0)
        throw dos::fileError(errno, archive);
    ::fchmod(named.get(), mode);
    ::lseek(in.get(), 0, SEEK_SET);
    int e = copyAll(in.get(), named.get());
    if (!e && ::fsync(named.get()) != 0)
        e = errno;
    if (!e && named.close() != 0)
        e = errno;
    if (!e && ::rename(temp.constData(), to.constData()) != 0)
        e = errno;
    if (e) {
        ::unlink(temp.constData());
        throw dos::fileError(e, archive);
    }
}

}  // namespace

bool isLeftover(const QString& fileName) {
    static const QRegularExpression leftover(QStringLiteral("^.+\\.zip\\.[A-Za-z0-9]{6}$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return leftover.match(fileName).hasMatch();
}

void removeLeftovers(const QString& nativeFolder) {
    QDir dir(nativeFolder);
    if (nativeFolder.isEmpty() || !dir.exists())
        return;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isLeftover(entry))
            removeRegular(dir.filePath(entry));
}

Pass::Pass() {
    removeDeadScratch();
    scratch_.emplace(QDir(QDir::tempPath()).filePath(kScratchPrefix + QString::number(::getpid()) +
                                                     QStringLiteral("-XXXXXX")));
    if (!scratch_->isValid())
        scratch_.reset();
}

void pack(const QString& file, const QString& archive, const QString& password) {
    Pass().pack(file, archive, password);
}

void Pass::pack(const QString& file, const QString& archive, const QString& password) {
    const QByteArray source = QFile::encodeName(file);
    const QByteArray target = QFile::encodeName(archive);
    struct stat from {};
    if (::stat(source.constData(), &from) != 0)
        throw dos::fileError(errno, file);
    if (!S_ISREG(from.st_mode))
        throw AppError(err::PathFileAccess);
    struct stat to {};
    if (::stat(target.constData(), &to) == 0) {
        if (to.st_dev == from.st_dev && to.st_ino == from.st_ino)
            throw packFailed(QStringLiteral("the archive would replace the file itself"));
        if (S_ISDIR(to.st_mode))
            throw AppError(err::PathFileAccess);
    } else {
        const int e = errno;
        if (e != ENOENT)
            throw dos::fileError(e, archive);
        if (!QFileInfo(QFileInfo(archive).absolutePath()).isDir())
            throw AppError(err::PathNotFound);
    }
    // No stale archive of that name may be mailed in place of the fresh one.
    if (::unlink(target.constData()) != 0 && errno != ENOENT)
        throw dos::fileError(errno, archive);
    QByteArray secret;
    if (!password.isEmpty()) {
        for (QChar c : password)
            if (c.unicode() > 0xFF || c.unicode() == 0)
                throw packFailed(QStringLiteral("the password holds a character that an archive cannot carry"));
        secret = password.toLatin1();
    }

    // Made in the pass's private folder and put in place complete: a pack killed meanwhile
    // leaves nothing in the archive's folder. Without a private folder, it is made in place (its
    // temporary file beside it is then what a kill leaves, for the next pass to clear).
    const QString made = scratch_ ? scratch_->filePath(QFileInfo(archive).fileName()) : archive;
    const QByteArray madeName = QFile::encodeName(made);

    int code = 0;
    zip_t* za = zip_open(madeName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const AppError e = zipError(&ze, archive);
        zip_error_fini(&ze);
        throw e;
    }
    auto fail = [&](zip_error_t* ze) {
        const AppError e = zipError(ze, archive);
        zip_discard(za);
        return e;
    };
    zip_source_t* src = zip_source_file(za, source.constData(), 0, -1);
    if (!src)
        throw fail(zip_get_error(za));
    const QByteArray entry = QFileInfo(file).fileName().toUtf8();
    const zip_int64_t idx = zip_file_add(za, entry.constData(), src, ZIP_FL_ENC_GUESS);
    if (idx < 0) {
        zip_source_free(src);
        throw fail(zip_get_error(za));
    }
    // The zip program's own default level: libzip's default (the best) costs five times the time
    // for a few percent.
    if (zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 6) != 0)
        throw fail(zip_get_error(za));
    if (!secret.isEmpty() &&
        zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_TRAD_PKWARE, secret.constData()) != 0)
        throw fail(zip_get_error(za));
    secret.fill('\0');
    if (zip_close(za) != 0)
        throw fail(zip_get_error(za));
    if (scratch_) {
        // A copy across file systems leaves the made archive behind: it goes at once, so
        // that the private folder never holds more than one archive.
        try {
            place(made, archive);
        } catch (...) {
            ::unlink(madeName.constData());
            throw;
        }
        ::unlink(madeName.constData());
    }
}

}  // namespace archiver
