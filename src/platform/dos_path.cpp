/*
 * Maps DOS paths (a drive letter, backslashes, names in any letter case) onto native paths below
 * the program folder's dosdevices links, and maps native paths back. parse splits a DOS path,
 * driveRoot follows a drive's link, and resolve walks the parts with findEntry to find each name's
 * real spelling; the toNative methods then turn the Resolved result into a path or into the
 * matching AppError. Wildcards are compiled into PatTok lists and matched by matchTokens with the
 * platform's rules, and list, deleteMatching and kill are built on them. Deletion skips every path
 * that protect or a ProtectGuard has counted in protected_. replaceWhole writes through a hidden
 * temporary sibling and a rename, fileError turns errno into AppError codes, and FolderNames
 * caches one folder's names keyed without regard to case.
 */
#include "platform/dos_path.h"
#include "platform/posix_io.h"
#include "platform/text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace dos {

namespace {

// ---- wildcards ----------------------------------------------------------------------

enum class Tok : char { Lit, Star, DosStar, DosQm, DosDot };

// One compiled pattern item. ch matters only for Lit, where it is compared without regard to case.
struct PatTok {
    Tok kind;
    QChar ch;
};

// The platform's reading of a pattern: "*" before a dot stops at the name's last dot,
// "?" may match nothing before a dot or at the end, a dot before a wildcard or at the
// end of the pattern may match the end of a name.
void compilePattern(QStringView pattern, std::vector<PatTok>& out) {
    // "*.txt" compiles to DosStar and then four Lit. "*.*" compiles to DosStar, DosDot, Star,
    // because that dot is followed by a wildcard. "a?." compiles to Lit, DosQm, DosDot.
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        const QChar next = i + 1 < n ? pattern[i + 1] : QChar();
        if (c == u'*')
            out.push_back({next == u'.' ? Tok::DosStar : Tok::Star, c});
        else if (c == u'?')
            out.push_back({Tok::DosQm, c});
        else if (c == u'.' && (i + 1 == n || next == u'?' || next == u'*'))
            out.push_back({Tok::DosDot, c});
        else
            out.push_back({Tok::Lit, c});
    }
}

bool sameNoCase(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

bool matchTokens(const std::vector<PatTok>& pat, QStringView name) {
    const qsizetype p = qsizetype(pat.size());
    const qsizetype n = name.size();
    // A DosStar may consume any character except the name's last dot.
    const qsizetype lastDot = name.lastIndexOf(u'.');
    // row[k] = does pat[i..] match name[k..]; filled from the pattern's end.
    std::vector<char> next(size_t(n + 1), 0), row(size_t(n + 1), 0);
    // Before any token is processed, only the empty rest of the name matches the empty rest of the
    // pattern.
    next[size_t(n)] = 1;
    for (qsizetype i = p - 1; i >= 0; --i) {
        const PatTok& t = pat[size_t(i)];
        // k runs downward, so row[K + 1] already holds this token's answer for the shorter rest;
        // that lets Star consume one character and stay on itself.
        for (qsizetype k = n; k >= 0; --k) {
            const size_t K = size_t(k);
            const bool atEnd = k == n;
            bool m = false;
            switch (t.kind) {
            case Tok::Star:
                // Either it matches nothing here, or it eats name[k] and still matches from k + 1.
                m = next[K] || (!atEnd && row[K + 1]);
                break;
            case Tok::DosStar:
                // With "*.txt" and "a.b.txt" (last dot at 3), the star may eat "a.b" but not the
                // dot at 3, which the Lit '.' must then match; "a.txt.bak" fails.
                m = next[K] || (!atEnd && k != lastDot && row[K + 1]);
                break;
            case Tok::DosQm:
                // At the end of the name or at a dot, ? matches nothing; anywhere else it eats
                // exactly one character, so "a?" matches both "a" and "ab" but never eats a dot.
                m = (atEnd || name[k] == u'.') ? next[K] : next[K + 1];
                break;
            case Tok::DosDot:
                // At the end of the name it matches nothing, so the pattern "a." matches the name
                // "a"; anywhere else it must be a real dot.
                m = atEnd ? next[K] : (name[k] == u'.' && next[K + 1]);
                break;
            case Tok::Lit:
                m = !atEnd && sameNoCase(t.ch, name[k]) && next[K + 1];
                break;
            }
            row[K] = m;
        }
        // After the swap, next holds the row just filled, which the following token reads as the
        // answer for the tokens after it.
        std::swap(row, next);
    }
    return next[0];
}

// ---- names --------------------------------------------------------------------------

// Characters that no DOS file name holds (wildcards apart).
bool badNameChar(QChar c) {
    // Checked on every path part and pattern character; any hit raises BadFileNumber in the
    // callers.
    const char16_t u = c.unicode();
    return u < 0x20 || u == u'<' || u == u'>' || u == u':' || u == u'"' || u == u'|' ||
           u == u'\\' || u == u'/';
}

bool isWildcard(QChar c) { return c == u'*' || c == u'?'; }

void checkPattern(const QString& pattern, bool allowWildcards) {
    for (QChar c : pattern)
        if (badNameChar(c) || (!allowWildcards && isWildcard(c)))
            throw AppError(err::BadFileNumber);
}

QString join(const QString& dir, const QString& name) {
    // Adds no second separator when dir already ends in one, as "/" does.
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

QString dirOf(const QString& nativePath) {
    return QFileInfo(nativePath).absolutePath();
}

struct Parsed {
    // The drive used when the path has none.
    QChar drive = u'C';
    QStringList parts;
    bool folderForm = false;  // ends in a separator, ".", ".." or is a drive's root
};

// "d:\Work\..\a.txt" gives drive D and the parts [a.txt]. "C:" gives no parts and folderForm. An
// empty name between two separators throws BadFileNumber.
Parsed parse(const QString& dosPath) {
    if (dosPath.isEmpty())
        throw AppError(err::BadFileNumber);
    Parsed p;
    QString rest = dosPath;
    if (rest.size() >= 2 && rest[1] == u':') {
        const QChar d = rest[0];
        if (!((d >= u'A' && d <= u'Z') || (d >= u'a' && d <= u'z')))
            throw AppError(err::BadFileNumber);
        p.drive = d.toUpper();
        rest = rest.mid(2);
    }
    // Forward slashes count as separators, just as backslashes do.
    rest.replace(u'/', u'\\');
    QStringList items = rest.split(u'\\');
    // A leading separator only means "from the drive's root"; the size test keeps a lone empty
    // item for the trailing-separator test below.
    if (items.size() > 1 && items.front().isEmpty())
        items.removeFirst();
    if (!items.isEmpty() && items.back().isEmpty()) {
        items.removeLast();
        p.folderForm = true;
    }
    if (items.isEmpty())
        p.folderForm = true;
    for (const QString& item : std::as_const(items)) {
        if (item.isEmpty())
            throw AppError(err::BadFileNumber);
        if (item == u"." || item == u"..") {
            // ".." stops at the drive's root, as the platform's does.
            if (item == u".." && !p.parts.isEmpty())
                p.parts.removeLast();
            // "." and ".." set folderForm; each later plain name clears it again.
            p.folderForm = true;
            continue;
        }
        for (QChar c : item)
            if (badNameChar(c) || isWildcard(c))
                throw AppError(err::BadFileNumber);
        p.parts << item;
        p.folderForm = false;
    }
    return p;
}

// The entry of dir named like name without regard to letter case; the exact spelling
// first, then the first of the others in sorted order; empty when there is none.
QString findEntry(const QString& dir, const QString& name) {
    // The exact spelling is tried first, which costs one stat instead of a directory scan.
    if (QFileInfo::exists(join(dir, name)))
        return name;
    QString best;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString n = it.fileName();
        // Among the names that match without regard to case, the smallest in QString order is
        // kept, so the result is the same whatever order the directory returns.
        if (n.compare(name, Qt::CaseInsensitive) == 0 && (best.isEmpty() || n < best))
            best = n;
    }
    // When the short name "progra~1" finds nothing, "Program Files" is looked up the same way.
    if (best.isEmpty() && name.compare(u"progra~1", Qt::CaseInsensitive) == 0)
        return findEntry(dir, QStringLiteral("Program Files"));
    return best;
}

QString protectKey(const QString& nativePath) {
    QFileInfo fi(nativePath);
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path then
    // serves as the key, so protect works before the file is created.
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

// Compares device and inode, so two spellings or links of one file count as the same. If either
// stat fails, the result is false.
bool sameFile(const QString& a, const QString& b) {
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void makeOwnFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return;
    // The mode is 0700. EEXIST is accepted, since another process may create the folder between
    // the isDir test and mkdir.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        throw fileError(errno, path);
}

// Closes the descriptor when it goes out of scope, unless fd was set back to -1 to take over the
// close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

bool wildcardMatch(const QString& pattern, const QString& name) {
    return wildcardMatch(QString(), pattern, name);
}

bool wildcardMatch(const QString& literalPrefix, const QString& pattern, const QString& name) {
    std::vector<PatTok> toks;
    // The prefix is matched character by character as Lit tokens, so a * or ? in it is not a
    // wildcard.
    toks.reserve(size_t(literalPrefix.size() + pattern.size()));
    for (QChar c : literalPrefix)
        toks.push_back({Tok::Lit, c});
    compilePattern(pattern, toks);
    return matchTokens(toks, name);
}

std::optional<FileId> fileId(const QString& nativePath) {
    struct stat st;
    // Device and inode identify the file whatever path reaches it. An empty path or a failed stat
    // gives nullopt.
    if (nativePath.isEmpty() || ::stat(QFile::encodeName(nativePath).constData(), &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

QString fileInFolder(const QString& nativeFolder, const QString& name) {
    const QDir dir(nativeFolder);
    const QString exact = dir.filePath(name);
    // An exact file name wins; otherwise the first name that matches without regard to case. When
    // nothing matches, the exact path is still returned, so a caller can create the file there.
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

void removeFile(const QString& nativePath) {
    // A file that is already gone counts as removed.
    if (::unlink(QFile::encodeName(nativePath).constData()) != 0 && errno != ENOENT)
        throw fileError(errno, nativePath);
}

namespace {

// Flushes one file or folder to the disk.
void syncPath(const QString& nativePath, bool folder) {
    // O_DIRECTORY makes the open fail when a folder was expected and the path names something
    // else.
    const int fd = ::open(QFile::encodeName(nativePath).constData(),
                          (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        throw fileError(errno, nativePath);
    // errno is saved before close, which could change it.
    const int failed = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (failed != 0 && failed != EINVAL)  // EINVAL: a file system that keeps nothing to flush
        throw fileError(failed, nativePath);
}

// Flushes a file, or a folder with everything in it.
void syncWhole(const QString& nativePath, Whole kind) {
    if (kind == Whole::Folder) {
        // Every entry below the folder is flushed before the folder itself. Symbolic links are
        // skipped, so nothing outside the tree is flushed.
        QDirIterator it(nativePath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry = it.nextFileInfo();
            if (!entry.isSymLink())
                syncPath(entry.filePath(), entry.isDir());
        }
    }
    syncPath(nativePath, kind == Whole::Folder);
}

}  // namespace

void replaceWhole(const QString& nativeTarget, Whole kind,
                  const std::function<void(const QString& nativeTemp)>& write) {
    const QFileInfo target(nativeTarget);
    const QString folder = target.absolutePath();
    // The temporary name is the target's name with a dot in front and a random suffix, in the same
    // folder, so the rename never has to cross into another folder.
    QByteArray temp = QFile::encodeName(join(folder, u'.' + target.fileName() + QStringLiteral(".XXXXXX")));
    if (kind == Whole::File) {
        // The file is only created here and then closed again; write reopens it by its path.
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            throw fileError(errno, nativeTarget);
        ::close(fd);
    } else if (!::mkdtemp(temp.data())) {
        throw fileError(errno, nativeTarget);
    }
    const QString tempPath = QFile::decodeName(temp);
    try {
        // Order matters: the contents reach the disk before the rename, so the target is either
        // the old file or the complete new one.
        write(tempPath);
        syncWhole(tempPath, kind);
        // ENOTEMPTY, which rename gives when a folder replaces a folder that still has entries, is
        // reported as FileExists.
        if (::rename(temp.constData(), QFile::encodeName(nativeTarget).constData()) != 0)
            throw fileError(errno == ENOTEMPTY ? EEXIST : errno, nativeTarget);
    } catch (...) {
        // What write or the rename left is a hidden leftover; the error is what counts.
        if (kind == Whole::File)
            ::unlink(temp.constData());
        else
            QDir(tempPath).removeRecursively();
        throw;
    }
    // The rename itself reaches the disk; the new file is in place whether or not this works.
    try {
        // Flushes the rename itself. A failure here is ignored, because the new file is already in
        // place.
        syncPath(folder, true);
    } catch (const AppError&) {
    }
}

AppError fileError(int errnum, const QString& nativePath) {
    switch (errnum) {
    case ENOENT:
        // A missing file in an existing folder gives FileNotFound; if the folder itself is
        // missing, the error is PathNotFound.
        return AppError(QFileInfo(dirOf(nativePath)).isDir() ? err::FileNotFound
                                                             : err::PathNotFound);
    case ENOTDIR:
        return AppError(err::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return AppError(err::PermissionDenied);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return AppError(err::DiskFull);
    case EEXIST:
        return AppError(err::FileExists);
    case EMFILE:
    case ENFILE:
        return AppError(67);
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return AppError(err::PathFileAccess);
    default:
        return AppError(57);
    }
}

// ---- DosFs --------------------------------------------------------------------------

struct DosFs::Resolved {
    // For a path that is not all found, native is the found prefix followed by the remaining parts
    // as written.
    QString native;
    qsizetype partCount = 0;
    qsizetype missingAt = -1;  // first component not found; -1 when all were found
    // Only set when the last part is the missing one; it tells "file not found" apart from "path
    // not found".
    bool parentIsDir = true;   // of the last component, when it is the missing one
    bool folderForm = false;
    // isDir and isFile are only filled in when every part was found.
    bool isDir = false;
    bool isFile = false;
};

DosFs::DosFs(QString programFolder)
    : programFolder_(QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath())) {}

void DosFs::installDriveLinks(const QString& programFolder) {
    const QString pf = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    // The program folder's parent may be created with any number of levels; the program folder and
    // its two subfolders get mode 0700.
    QDir().mkpath(QFileInfo(pf).absolutePath());
    makeOwnFolder(pf);
    makeOwnFolder(pf + QStringLiteral("/dosdevices"));
    makeOwnFolder(pf + QStringLiteral("/drive_c"));
    // c: points relative to dosdevices, at the sibling drive_c; z: points at the native root.
    const std::pair<const char*, const char*> links[] = {{"c:", "../drive_c"}, {"z:", "/"}};
    for (const auto& [name, target] : links) {
        const QString link = pf + QStringLiteral("/dosdevices/") + QLatin1String(name);
        struct stat st;
        // Any existing entry, including a dangling link or a plain folder, is left alone, so a
        // drive that is already set up is never replaced.
        if (::lstat(QFile::encodeName(link).constData(), &st) == 0)
            continue;
        if (::symlink(target, QFile::encodeName(link).constData()) != 0)
            throw fileError(errno, link);
    }
}

QString DosFs::driveRoot(QChar drive) const {
    const QString dev = programFolder_ + QStringLiteral("/dosdevices/");
    // The lower-case link name is tried first, then the upper-case one.
    for (const QString& name : {QString(drive.toLower()) + u':', QString(drive.toUpper()) + u':'}) {
        const QString link = dev + name;
        const QByteArray enc = QFile::encodeName(link);
        char buf[PATH_MAX];
        // readlink does not end buf with a NUL; n gives the length, and the size of buf - 1 leaves
        // room in any case.
        const ssize_t n = ::readlink(enc.constData(), buf, sizeof buf - 1);
        QString root;
        if (n >= 0) {
            const QString target = QFile::decodeName(QByteArray(buf, n));
            // A relative target is read against the dosdevices folder: "../drive_c" becomes
            // programFolder/drive_c.
            root = QDir::cleanPath(target.startsWith(u'/') ? target : dev + target);
            // Lexical cleaning is wrong when dosdevices itself is reached through a link.
            if (!sameFile(root, link))
                root = QFileInfo(link).canonicalFilePath();
        } else if (errno == EINVAL) {
            root = link;  // a plain folder serves as the drive itself
        } else {
            // Any other failure, such as a missing entry, moves on to the other spelling of the
            // letter.
            continue;
        }
        // A link whose target is missing, or is not a folder, makes the drive unusable.
        if (root.isEmpty() || !QFileInfo(root).isDir())
            throw AppError(err::PathNotFound);
        return root;
    }
    throw AppError(err::PathNotFound);
}

// "C:\Data\New.txt", where Data exists as DATA and New.txt does not, gives native
// root/DATA/New.txt, missingAt 1, partCount 2 and parentIsDir true.
DosFs::Resolved DosFs::resolve(const QString& dosPath) const {
    const Parsed p = parse(dosPath);
    Resolved r;
    r.partCount = p.parts.size();
    r.folderForm = p.folderForm;
    QString cur = driveRoot(p.drive);
    for (qsizetype i = 0; i < r.partCount; ++i) {
        const QString& part = p.parts[i];
        if (r.missingAt < 0) {
            const QString found = findEntry(cur, part);
            // The first missing part stops the directory scans; the remaining parts are joined as
            // written.
            if (found.isEmpty()) {
                r.missingAt = i;
                if (i == r.partCount - 1)
                    r.parentIsDir = QFileInfo(cur).isDir();
                cur = join(cur, part);
            } else {
                cur = join(cur, found);
            }
        } else {
            cur = join(cur, part);
        }
    }
    r.native = cur;
    if (r.missingAt < 0) {
        QFileInfo fi(cur);
        r.isDir = fi.isDir();
        r.isFile = fi.isFile();
    }
    return r;
}

QString DosFs::toNative(const QString& dosPath) const { return resolve(dosPath).native; }

QString DosFs::toNativeExisting(const QString& dosPath) const {
    const Resolved r = resolve(dosPath);
    // A missing last part in an existing folder gives FileNotFound; any other missing part gives
    // PathNotFound.
    if (r.missingAt >= 0)
        throw AppError(r.missingAt == r.partCount - 1 && r.parentIsDir ? err::FileNotFound
                                                                       : err::PathNotFound);
    if (r.isDir)
        throw AppError(err::PathFileAccess);
    // A path written as a folder ("x\." or ".."), but naming a file, is refused.
    if (r.folderForm)
        throw AppError(err::PathNotFound);
    if (!r.isFile)
        throw AppError(err::FileNotFound);
    return r.native;
}

QString DosFs::toNativeFolder(const QString& dosPath) const {
    const Resolved r = resolve(dosPath);
    if (r.missingAt >= 0 || !r.isDir)
        throw AppError(err::PathNotFound);
    return r.native;
}

QString DosFs::toNativeForCreate(const QString& dosPath) const {
    const Resolved r = resolve(dosPath);
    // A drive's root and a folder-form path can never be created as files.
    if (r.partCount == 0 || r.folderForm)
        throw AppError(err::PathFileAccess);
    // Only the last part may be missing, and its parent must be a folder; an existing file passes,
    // so it may be overwritten.
    if (r.missingAt >= 0 && (r.missingAt < r.partCount - 1 || !r.parentIsDir))
        throw AppError(err::PathNotFound);
    if (r.isDir)
        throw AppError(err::PathFileAccess);
    return r.native;
}

QString DosFs::toDos(const QString& nativePath) const {
    if (nativePath.isEmpty() || nativePath.contains(QChar(0)))
        throw AppError(err::BadFileNumber);
    const QString abs = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
    const QString dev = programFolder_ + QStringLiteral("/dosdevices");
    // Every entry of dosdevices is a candidate drive; only two-character names made of an ASCII
    // letter and ':' are kept.
    const QStringList names =
        QDir(dev).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDir::Name);
    struct Drive {
        QChar letter;
        QStringList roots;
    };
    std::vector<Drive> drives;
    for (const QString& name : names) {
        if (name.size() != 2 || name[1] != u':' || !name[0].isLetter() || name[0].unicode() > 0x7f)
            continue;
        Drive d{name[0].toUpper(), {}};
        try {
            const QString root = driveRoot(d.letter);
            // Each drive can be reached three ways: the resolved root, its canonical form, and the
            // link's own path. A drive whose link does not resolve is skipped.
            d.roots << root << QFileInfo(root).canonicalFilePath();
        } catch (const AppError&) {
            continue;
        }
        d.roots << QDir::cleanPath(dev + u'/' + name);
        drives.push_back(d);
    }
    // "/" contains every path, so z: maps anything that no longer root claims.
    auto under = [](const QString& path, const QString& root) {
        return !root.isEmpty() &&
               (root == u"/" || path == root || path.startsWith(root + u'/'));
    };
    // The path as given is tried first, then its canonical form, so a path reached through a link
    // still maps to a drive.
    for (const QString& candidate : {abs, QFileInfo(abs).canonicalFilePath()}) {
        if (candidate.isEmpty())
            continue;
        qsizetype bestLen = -1;
        QChar letter;
        QString bestRoot;
        for (const Drive& d : drives)
            for (const QString& root : d.roots)
                if (under(candidate, root) && root.size() > bestLen) {
                    bestLen = root.size();
                    letter = d.letter;
                    bestRoot = root;
                }
        if (bestLen < 0)
            continue;
        const QStringList parts =
            candidate.mid(bestRoot.size()).split(u'/', Qt::SkipEmptyParts);
        for (const QString& part : parts)
            for (QChar c : part)
                if (badNameChar(c) || isWildcard(c))
                    throw AppError(err::BadFileNumber);
        // A path equal to the root gives "C:\".
        return QString(letter) + QStringLiteral(":\\") + parts.join(u'\\');
    }
    throw AppError(err::PathNotFound);
}

bool DosFs::fileExists(const QString& dosPath) const {
    try {
        const Resolved r = resolve(dosPath);
        // Any error during resolution, such as a bad name or a missing drive, counts as "does not
        // exist".
        return r.missingAt < 0 && r.isFile && !r.folderForm;
    } catch (const AppError&) {
        return false;
    }
}

bool DosFs::folderExists(const QString& dosPath) const {
    try {
        const Resolved r = resolve(dosPath);
        return r.missingAt < 0 && r.isDir;
    } catch (const AppError&) {
        return false;
    }
}

QStringList DosFs::matching(const QString& dir, const QString& literalPrefix,
                            const QString& pattern) const {
    // An empty pattern is refused, before the prefix and the pattern are checked for characters no
    // name may hold.
    if (pattern.isEmpty())
        throw AppError(err::BadFileNumber);
    checkPattern(literalPrefix, true);
    checkPattern(pattern, true);
    std::vector<PatTok> toks;
    for (QChar c : literalPrefix)
        toks.push_back({Tok::Lit, c});
    compilePattern(pattern, toks);
    QStringList out;
    // Only files are listed, hidden ones included; folders never match.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (matchTokens(toks, name))
            out << name;
    }
    // The platform's folders list names in the order of their upper-case forms.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(out.size()));
    for (const QString& name : std::as_const(out))
        keyed.emplace_back(name.toUpper(), name);
    // Pairs sort by the upper-case key, then by the spelling, so "A.TXT", "a.txt", "b.txt" always
    // come out in that order.
    std::sort(keyed.begin(), keyed.end());
    out.clear();
    for (const auto& [key, name] : keyed)
        out << name;
    return out;
}

QStringList DosFs::list(const QString& dosFolder, const QString& pattern) const {
    return list(dosFolder, QString(), pattern);
}

QStringList DosFs::list(const QString& dosFolder, const QString& literalPrefix,
                        const QString& pattern) const {
    return matching(toNativeFolder(dosFolder), literalPrefix, pattern);
}

int DosFs::deleteMatching(const QString& dosFolder, const QString& literalPrefix,
                          const QString& pattern) {
    const QString dir = toNativeFolder(dosFolder);
    int deleted = 0;
    // Protected files are skipped without being counted; a file deleted by someone else in the
    // meantime is not counted either.
    for (const QString& name : matching(dir, literalPrefix, pattern)) {
        const QString path = join(dir, name);
        if (isProtected(path))
            continue;
        if (::unlink(QFile::encodeName(path).constData()) != 0) {
            if (errno == ENOENT)  // gone meanwhile
                continue;
            throw fileError(errno, path);
        }
        ++deleted;
    }
    return deleted;
}

void DosFs::kill(const QString& dosPathWithPattern) {
    QString t = dosPathWithPattern;
    t.replace(u'/', u'\\');
    // "C:\Tmp\*.tmp" splits at the last backslash. "C:*.tmp" gives the folder "C:" and the pattern
    // "*.tmp". A bare "*.tmp" is taken from the root of the default drive.
    const qsizetype cut = t.lastIndexOf(u'\\');
    QString folder, pattern;
    if (cut >= 0) {
        folder = t.left(cut + 1);
        pattern = t.mid(cut + 1);
    } else if (t.size() >= 2 && t[1] == u':') {
        folder = t.left(2);
        pattern = t.mid(2);
    } else {
        folder = QStringLiteral("\\");
        pattern = t;
    }
    const QString dir = toNativeFolder(folder);
    const QStringList names = matching(dir, QString(), pattern);
    // The error comes only when nothing matches at all; when every match is protected, nothing is
    // deleted and nothing is raised.
    if (names.isEmpty())
        throw AppError(err::FileNotFound);
    for (const QString& name : names) {
        const QString path = join(dir, name);
        if (isProtected(path))
            continue;
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            throw fileError(errno, path);
    }
}

void DosFs::copyFile(const QString& fromDosPath, const QString& toDosPath, bool overwrite) {
    const QString from = toNativeExisting(fromDosPath);
    const QString to = toNativeForCreate(toDosPath);
    if (QFileInfo::exists(to)) {
        if (!overwrite)
            throw AppError(err::FileExists);
        // Opening the target with O_TRUNC would empty the source before it is read, so a copy onto
        // itself is refused.
        if (sameFile(from, to))
            throw AppError(err::PermissionDenied);
    }
    Fd in;
    in.fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        throw fileError(errno, from);
    Fd out;
    // A new file gets mode 0600; an existing one is truncated and keeps its mode.
    out.fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    0600);
    if (out.fd < 0)
        throw fileError(errno, to);
    struct stat st;
    // Only a regular target is unlinked on failure; a device or pipe named as the target stays.
    const bool regular = ::fstat(out.fd, &st) == 0 && S_ISREG(st.st_mode);
    // A copy that fails half-way is removed, so no truncated file passes for the original
    // (a device stays, of course).
    auto fail = [&](int e, const QString& where) {
        // The error is built before close and unlink, which could change errno.
        const AppError error = fileError(e, where);
        ::close(out.fd);
        out.fd = -1;
        if (regular)
            ::unlink(QFile::encodeName(to).constData());
        return error;
    };
    // Copies in 64 KiB blocks from one reusable buffer.
    constexpr size_t Block = 64 * 1024;
    std::unique_ptr<char[]> buf(new char[Block]);
    for (;;) {
        const ssize_t n = ::read(in.fd, buf.get(), Block);
        if (n < 0) {
            // A read that a signal interrupted is simply repeated.
            if (errno == EINTR)
                continue;
            throw fail(errno, from);
        }
        if (n == 0)
            break;
        // When the write fails, its errno is the one reported.
        if (!posix_io::writeAll(out.fd, buf.get(), size_t(n)))
            throw fail(errno, to);
    }
    // The descriptor is taken out of Fd first, so a failing close is reported here and never
    // repeated by the destructor.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        const AppError error = fileError(errno, to);
        if (regular)
            ::unlink(QFile::encodeName(to).constData());
        throw error;
    }
}

// A count per key, so nested protect calls on the same file need as many unprotects.
void DosFs::protect(const QString& nativePath) { ++protected_[protectKey(nativePath)]; }

void DosFs::unprotect(const QString& nativePath) {
    const auto it = protected_.find(protectKey(nativePath));
    // The key is erased when its count reaches zero; an unknown key is ignored.
    if (it != protected_.end() && --it.value() <= 0)
        protected_.erase(it);
}

bool DosFs::isProtected(const QString& nativePath) const {
    // With nothing protected, this returns at once, without building the canonical key.
    return !protected_.isEmpty() && protected_.contains(protectKey(nativePath));
}

// Protects the path for as long as the guard lives.
ProtectGuard::ProtectGuard(DosFs& fs, QString nativePath) : fs_(fs), path_(std::move(nativePath)) {
    fs_.protect(path_);
}

ProtectGuard::~ProtectGuard() { fs_.unprotect(path_); }

// The names are read at once; reload reads them again.
FolderNames::FolderNames(const DosFs& fs, QString dosFolder)
    : fs_(fs), dosFolder_(std::move(dosFolder)) {
    reload();
}

void FolderNames::reload() {
    byFold_.clear();
    twins_.clear();
    native_.clear();
    // Only a folder written with a trailing backslash is cached; otherwise native_ stays empty and
    // holds always answers false.
    if (!dosFolder_.endsWith(QLatin1Char('\\')))
        return;
    try {
        native_ = fs_.toNativeFolder(dosFolder_);
    } catch (const AppError&) {
        return;  // the callers' own resolution raises the folder's error
    }
    const QFileInfoList entries = QDir(native_).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries)
        add(fi.fileName(), fi.isFile());
}

// With dosFolder_ "C:\Data\", the path "c:\data\A.txt" gives the name "A.txt", while
// "C:\Data\sub\x" gives false, since the rest must be a single plain name.
bool FolderNames::holds(const QString& dosPath, QString* name) const {
    if (native_.isEmpty() || dosPath.size() <= dosFolder_.size() ||
        !dosPath.startsWith(dosFolder_, Qt::CaseInsensitive))
        return false;
    const QString rest = dosPath.mid(dosFolder_.size());
    for (QChar c : rest)
        if (c == u'\\' || c == u'/' || c.unicode() < 0x20 || c == u'*' || c == u'?' ||
            c == u':' || c == u'<' || c == u'>' || c == u'"' || c == u'|')
            return false;
    if (rest == QLatin1String(".") || rest == QLatin1String(".."))
        return false;
    *name = rest;
    return true;
}

namespace {

// Plain ASCII folds by A-Z alone; anything else goes through the full case folding.
bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

}  // namespace

// ASCII names are compared through foldAZ, character by character, with the lengths compared
// first. Any other name is compared through its full case folding.
bool FolderNames::Folded::same(const QString& a, const QString& b) {
    if (isAscii(a) && isAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (text::foldAZ(a[i].unicode()) != text::foldAZ(b[i].unicode()))
                return false;
        return true;
    }
    return a.toCaseFolded() == b.toCaseFolded();
}

size_t FolderNames::Folded::hash(const QString& name, size_t seed) {
    // The hash of the case-folded name, without building it for a plain ASCII name.
    constexpr qsizetype Short = 256;
    // An ASCII name of up to 256 characters is folded into a buffer on the stack, so no folded
    // QString is built.
    if (name.size() <= Short && isAscii(name)) {
        char16_t folded[Short];
        for (qsizetype i = 0; i < name.size(); ++i)
            folded[i] = text::foldAZ(name[i].unicode());
        return qHash(QStringView(folded, name.size()), seed);
    }
    return qHash(QStringView(name.toCaseFolded()), seed);
}

bool FolderNames::fileExists(const QString& name) const {
    const auto it = byFold_.constFind(Folded{name});
    if (it == byFold_.constEnd())
        return false;
    // An exact spelling match, or a folder with no twins, uses the entry found.
    if (it.key().name == name || twins_.isEmpty())
        return *it;
    // Another spelling of the name: this very one, when it is there, else the first one.
    const auto twin = twins_.constFind(name);
    return twin != twins_.constEnd() ? *twin : *it;
}

QString FolderNames::nativeFor(const QString& name) const {
    const auto it = byFold_.constFind(Folded{name});
    // The name is used as written when it is not cached, is the key's own spelling, or is a twin.
    // Otherwise the stored spelling is used, so "a.TXT" maps to native_/A.TXT.
    const bool exact = it == byFold_.constEnd() || it.key().name == name || twins_.contains(name);
    return native_ + u'/' + (exact ? name : it.key().name);
}

QString FolderNames::spelling(const QString& name) const {
    const auto it = byFold_.constFind(Folded{name});
    return it != byFold_.constEnd() && it.key().name == name ? it.key().name : name;
}

QStringList FolderNames::names() const {
    QStringList out;
    // Key spellings come first, then every twin, so each entry of the folder appears once.
    out.reserve(byFold_.size() + twins_.size());
    for (auto it = byFold_.constBegin(); it != byFold_.constEnd(); ++it)
        out << it.key().name;
    for (auto it = twins_.constBegin(); it != twins_.constEnd(); ++it)
        out << it.key();
    return out;
}

void FolderNames::created(const QString& name) {
    const auto it = byFold_.constFind(Folded{name});
    // A spelling that is already known keeps what it has; only a new spelling is added as a file.
    if (it == byFold_.constEnd() || (it.key().name != name && !twins_.contains(name)))
        add(name, true);
}

void FolderNames::add(const QString& name, bool isFile) {
    // byFold_ keeps, for each case-folded name, the spelling that sorts first in QString order;
    // every other spelling goes into twins_ under its exact form. With "a.txt" as a file and
    // "A.TXT" as a folder, "A.TXT" is the key, holding false, and "a.txt" is a twin, holding true.
    const auto it = byFold_.find(Folded{name});
    if (it == byFold_.end()) {
        byFold_.insert(Folded{name}, isFile);
    } else if (it.key().name == name) {
        *it = isFile;
    } else if (name < it.key().name) {
        // The new spelling sorts first: it becomes the one a name in another case finds.
        twins_.insert(it.key().name, *it);
        // The old entry is erased before the insert, so the key itself carries the new spelling.
        byFold_.erase(it);
        byFold_.insert(Folded{name}, isFile);
    } else {
        twins_.insert(name, isFile);
    }
}

}  // namespace dos
