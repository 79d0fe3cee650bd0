#include "platform/archiver.h"

#include "platform/dos_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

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

void pack(const QString& file, const QString& archive, const QString& password) {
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

    int code = 0;
    zip_t* za = zip_open(target.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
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
}

}  // namespace archiver
