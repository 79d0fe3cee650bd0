#pragma once
// DOS paths ("C:\REPORTS\BC_K17.PRN") on a Linux file system. A drive is a link
// <program folder>/dosdevices/<letter>: (c: -> ../drive_c, z: -> /); every component
// is found without regard to letter case, as the platform's file system finds it.
#include "platform/errors.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dos {

// The platform's file-name wildcards, without regard to letter case: '*' any run of
// characters; '?' one character, or none before a dot or at the end of the name;
// "*" before a dot stops at the name's last dot; a dot before a wildcard or at the end
// of the pattern also matches the end of a name without extension.
bool wildcardMatch(const QString& pattern, const QString& name);
// As above for literalPrefix + pattern, the prefix matching only itself (any case).
bool wildcardMatch(const QString& literalPrefix, const QString& pattern, const QString& name);

// The error of a failed system call on nativePath in the platform's numbering
// (53, 76, 70, 61, 75, ...).
AppError fileError(int errnum, const QString& nativePath);

// A file's identity: the same file under any of its names (links included).
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};
// The identity of the file at nativePath; nullopt when nothing is there.
std::optional<FileId> fileId(const QString& nativePath);
// The native path of a folder's file of that name, found without regard to letter case (the
// exact spelling first); a name that is not there comes back as given in that folder.
QString fileInFolder(const QString& nativeFolder, const QString& name);
// Deletes one native file; one that is already gone is no error (errors as fileError).
void removeFile(const QString& nativePath);

// Puts a new file or folder whole in nativeTarget's place. write fills a fresh temporary one
// beside the target (a hidden name in the same folder; a file 0600, a folder 0700), which is
// then flushed to the disk and renamed over the target: the target is only ever the old one or
// the complete new one. A folder takes the place of nothing or of an empty folder (58 when a
// filled one is there). On any failure, of write or of the rename, the temporary one is
// removed and the error goes on; the rename's errors are fileError's.
enum class Whole { File, Folder };
void replaceWhole(const QString& nativeTarget, Whole kind,
                  const std::function<void(const QString& nativeTemp)>& write);

class DosFs {
public:
    explicit DosFs(QString programFolder);

    // Creates dosdevices/c: -> ../drive_c, dosdevices/z: -> / and drive_c when missing;
    // links the user made stay as they are.
    static void installDriveLinks(const QString& programFolder);

    const QString& programFolder() const { return programFolder_; }

    // Native form: existing components in their stored letter case, the rest as given.
    // A bad name (NUL, control byte, wildcard, empty component) gives 52, a drive
    // without link 76.
    QString toNative(const QString& dosPath) const;
    // An existing file: 53 when the file is missing, 76 when a folder is, 75 for a folder.
    QString toNativeExisting(const QString& dosPath) const;
    // An existing folder: 76 otherwise.
    QString toNativeFolder(const QString& dosPath) const;
    // A file to create or open for writing: its folder must exist (76); a file of the same
    // name in another letter case is that file.
    QString toNativeForCreate(const QString& dosPath) const;
    // DOS form of a native path through the drive link of the longest matching target;
    // 76 when no drive holds it.
    QString toDos(const QString& nativePath) const;

    // Never raise an error: a bad name is simply not there.
    bool fileExists(const QString& dosPath) const;
    bool folderExists(const QString& dosPath) const;

    // Names of the files (not folders) of one folder that match, in the order of their
    // upper-case forms. 76 for a missing folder, 52 for a bad pattern.
    QStringList list(const QString& dosFolder, const QString& pattern) const;
    QStringList list(const QString& dosFolder, const QString& literalPrefix,
                     const QString& pattern) const;
    // Deletes the files of one folder matching literalPrefix + pattern, sparing protected
    // paths; returns how many it deleted. Stops at the first file it cannot delete (70).
    int deleteMatching(const QString& dosFolder, const QString& literalPrefix,
                       const QString& pattern);
    // The platform's Kill: a folder and a file name that may hold wildcards; 53 when no
    // file matches. Protected paths are spared.
    void kill(const QString& dosPathWithPattern);
    // 53 / 76 for the source, 76 for the target's folder, 58 when the target exists and
    // overwrite is false, 70 for a file copied onto itself, 61 for a full disk.
    void copyFile(const QString& fromDosPath, const QString& toDosPath, bool overwrite);

    // Protected files are never deleted by deleteMatching or kill while protected.
    // Protections nest: each protect needs its unprotect.
    void protect(const QString& nativePath);
    void unprotect(const QString& nativePath);
    bool isProtected(const QString& nativePath) const;

private:
    struct Resolved;
    QString driveRoot(QChar drive) const;
    Resolved resolve(const QString& dosPath) const;
    QStringList matching(const QString& dir, const QString& literalPrefix,
                         const QString& pattern) const;

    QString programFolder_;
    QHash<QString, int> protected_;
};

// Keeps one path protected for the guard's lifetime (a run's print file).
class ProtectGuard {
public:
    ProtectGuard(DosFs& fs, QString nativePath);
    ~ProtectGuard();
    ProtectGuard(const ProtectGuard&) = delete;
    ProtectGuard& operator=(const ProtectGuard&) = delete;

private:
    DosFs& fs_;
    QString path_;
};

// A command's cached listing of one folder, for commands that look up or create many files in
// it: finding a name in another letter case reads the folder once, not once per name. The
// command reports the files it creates and reloads after it deleted some.
class FolderNames {
public:
    // dosFolder ends with a backslash. A folder that does not exist holds nothing.
    FolderNames(const DosFs& fs, QString dosFolder);

    // Whether the DOS path is a plain name directly in this folder; *name gets that name.
    bool holds(const QString& dosPath, QString* name) const;
    // Whether a file of that name exists, in any letter case.
    bool fileExists(const QString& name) const;
    // The native path of the name: the exact spelling when it exists, otherwise the first
    // spelling in another letter case, otherwise the name as given.
    QString nativeFor(const QString& name) const;
    // The command created a file of that name.
    void created(const QString& name);
    void reload();
    // The stored string of the name in this very spelling (shared, not copied), or the name as
    // given when that spelling is not stored.
    QString spelling(const QString& name) const;

    const QString& nativeFolder() const { return native_; }  // empty when missing
    QStringList names() const;

private:
    // A stored name as a key that hashes and compares without regard to letter case.
    struct Folded {
        QString name;
        static bool same(const QString& a, const QString& b);
        static size_t hash(const QString& name, size_t seed);
        bool operator==(const Folded& other) const { return same(name, other.name); }
        friend size_t qHash(const Folded& key, size_t seed) { return hash(key.name, seed); }
    };
    void add(const QString& name, bool isFile);

    const DosFs& fs_;
    QString dosFolder_;
    QString native_;
    // The first spelling in sorted order of each name -> is a file; a folder of thousands of
    // client files keeps one string per file.
    QHash<Folded, bool> byFold_;
    // The other spellings of a name (rare: names that differ only in letter case).
    QHash<QString, bool> twins_;
};

}  // namespace dos
