/*
 * Tests dos::DosFs and the dos helpers that map DOS paths onto a program folder and back. DOS
 * paths here mean a drive letter, either slash, any letter case and Progra~1 short names. The
 * program folder's dosdevices holds one symbolic link per drive. init gives each slot a fresh
 * temporary program folder with drive links installed, a Reports folder holding lowercase and
 * uppercase twins, and extra links d: and e:. The cases cover wildcard matching, listing and
 * deleting by prefix and pattern, the FolderNames cache against the model PlainFolderNames over
 * random names, protection from deletion, the error numbers for bad or missing paths, copying, and
 * replacing files or folders whole. Failures arrive as AppError, and errorOf from the test support
 * turns a call into its error number.
 */
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates missing parent folders first, then writes data (by default the single byte "x") through
// writeFile from the test support.
void put(const QString& path, const QByteArray& data = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFile(path, data);
}

// Folder entries sorted by name, without . and .., used to check that nothing extra was left
// behind or removed.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder's names kept the plain way: every spelling, and a case-folded copy of each name
// leading to its first spelling in sorted order.
class PlainFolderNames {
public:
    // exact_ keeps every spelling with whether it is a file. byFold_ keeps, under each case-folded
    // key, the spelling that sorts first. For example, adding "twin.prn" and then "TWIN.PRN"
    // leaves "TWIN.PRN" under the key, because 'T' (0x54) sorts before 't' (0x74).
    void add(const QString& name, bool isFile) {
        exact_.insert(name, isFile);
        const QString key = name.toCaseFolded();
        const auto it = byFold_.find(key);
        if (it == byFold_.end())
            byFold_.insert(key, {name, isFile});
        else if (name < it->first)
            *it = {name, isFile};
    }
    // A new name counts as a file and, as in add, may become the first spelling of its key. A name
    // already stored exactly keeps the kind it had.
    void created(const QString& name) {
        if (!exact_.contains(name))
            add(name, true);
    }
    // An exact spelling answers first, so a folder of that exact name gives false even when
    // another spelling is a file. Otherwise the first sorted spelling of the folded name decides.
    bool fileExists(const QString& name) const {
        if (const auto it = exact_.constFind(name); it != exact_.constEnd())
            return *it;
        const auto it = byFold_.constFind(name.toCaseFolded());
        return it != byFold_.constEnd() && it->second;
    }
    // The spelling to use on disk. It is the name itself when stored exactly or when nothing folds
    // to it, and otherwise the first sorted spelling under its key.
    QString stored(const QString& name) const {
        if (!exact_.contains(name))
            if (const auto it = byFold_.constFind(name.toCaseFolded()); it != byFold_.constEnd())
                return it->first;
        return name;
    }
    // Hash order, so callers sort before comparing.
    QStringList names() const { return exact_.keys(); }

private:
    // Every spelling seen, mapped to whether it is a file (false for a folder).
    QHash<QString, bool> exact_;
    // Case-folded name mapped to its first spelling in sorted order and that entry's kind.
    QHash<QString, std::pair<QString, bool>> byFold_;
};

// Short names from letters that have twins in another case, folded pairs outside ASCII (the
// Kelvin sign, long s, final sigma, sharp s, a letter beyond 16 bits) and marks without case.
QString randomName(QRandomGenerator& rnd) {
    // Each pick is a whole entry, so the letters beyond 16 bits always add a full surrogate pair.
    // The entries "." and "-" let names hold extra dots and dashes.
    static const QStringList letters = {
        "a", "A", "b", "B", "k", "K", "\u212A", "s", "S", "\u017F", "\u00e4", "\u00c4",
        "\u00df", "\u1e9e", "\u03c3", "\u03a3", "\u03c2", "\u0130", "\u0131", "i", "I",
        "\U00010400", "\U00010428", "_", "-", "1", "."};
    QString name;
    // bounded(4u) gives 0 to 3, so a name has 1 to 4 picks before its ending, and the last ending
    // is empty.
    const int n = 1 + int(rnd.bounded(4u));
    for (int i = 0; i < n; ++i)
        name += letters[int(rnd.bounded(quint32(letters.size())))];
    static const QStringList ends = {".prn", ".PRN", ".Prn", ""};
    return name + ends[int(rnd.bounded(quint32(ends.size())))];
}

// Takes the list by value and returns it sorted.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace

// tmp_ is made anew in init and dropped in cleanup, so every slot starts from the same tree.
class TstDosPath : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    QString pf_;  // program folder

    // Joins rel onto the program folder with '/'.
    QString pf(const QString& rel) const { return pf_ + u'/' + rel; }
    // "{PF}" stands for the program folder, in native form or (after "Z:") in DOS form.
    QString expand(QString s) const {
        // "Z:{PF}" is replaced first, with backslashes. For example, pf_ "/tmp/x/vantrell" gives
        // "Z:\tmp\x\vantrell". Only then does each remaining "{PF}" get the native form. Doing it
        // the other way round would leave forward slashes after Z:.
        QString dosPf = pf_;
        dosPf.replace(u'/', u'\\');
        s.replace(QStringLiteral("Z:{PF}"), QStringLiteral("Z:") + dosPf);
        return s.replace(QStringLiteral("{PF}"), pf_);
    }
    // Makes dosdevices/<name> a symbolic link to target, a path taken relative to dosdevices, for
    // example "d:" to "../drive_d".
    void link(const char* name, const char* target) {
        QVERIFY(QFile::link(QString::fromLatin1(target), pf(QStringLiteral("dosdevices/")) +
                                                            QLatin1String(name)));
    }

private slots:
    void init() {
        // installDriveLinks runs before link, which writes into dosdevices. Its c: link is what
        // every C: path in the slots goes through.
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        pf_ = tmp_->path() + QStringLiteral("/vantrell");
        dos::DosFs::installDriveLinks(pf_);
        // twin.prn and TWIN.PRN hold different bytes, so picking the wrong spelling would show.
        put(pf("drive_c/Reports/bc_k17.prn"));
        put(pf("drive_c/Reports/twin.prn"), "lower");
        put(pf("drive_c/Reports/TWIN.PRN"), "upper");
        QVERIFY(QDir().mkpath(pf("drive_c/Program Files/Out")));
        put(pf("drive_d/out/A.TXT"));
        link("d:", "../drive_d");
        link("e:", "../drive_c/Program Files");
    }
    // Deletes the whole temporary tree after each slot.
    void cleanup() { tmp_.reset(); }

    // The rows spell out DOS matching. '?' matches zero or one character but never a dot, "*."
    // takes only names without an extension, and case is ignored. A prefix must start the name,
    // compared without case and with its ? and * as plain characters.
    void wildcardMatch_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("match");
        auto row = [](const char* tag, const char* prefix, const char* pattern, const char* name,
                      bool match) {
            QTest::newRow(tag) << QString::fromLatin1(prefix) << QString::fromLatin1(pattern)
                               << QString::fromLatin1(name) << match;
        };
        row("numbered extension", "", "BC*.0??", "BC_1.001", true);
        row("? none at the end of the extension", "", "BC*.0??", "BC_1.0", true);
        row("extension too long", "", "BC*.0??", "BC_1.0001", false);
        row("other extension", "", "BC*.0??", "BC_123.PRN", false);
        row("prn upper", "", "BC*.prn", "BC_123.PRN", true);
        row("prn lower name", "", "BC*.prn", "bc_local.prn", true);
        row("longer prefix", "", "BC*.prn", "BCX_1.PRN", true);
        row("prefix inside", "", "BC*.prn", "XBC_1.PRN", false);
        row("prn then more", "", "BC*.prn", "BC_1.PRN.BAK", false);
        row("star passes earlier dots", "", "*.PRN", "A.B.PRN", true);
        row("no dot at all", "", "*.prn", "prn", false);
        row("star dot star takes a name without dot", "", "*.*", "README", true);
        row("star dot takes only names without dot", "", "*.", "README", true);
        row("star dot refuses an extension", "", "*.", "A.TXT", false);
        row("dot before ? matches no extension", "", "*.???", "NOEXT", true);
        row("? none before the dot", "", "BC?.PRN", "BC.PRN", true);
        row("? one before the dot", "", "BC?.PRN", "BCX.PRN", true);
        row("? not two", "", "BC?.PRN", "BCXY.PRN", false);
        row("? none at the end", "", "A?", "A", true);
        row("? never a dot", "", "A?B", "A.B", false);
        row("plain star crosses dots", "", "A*B", "A.X.B", true);
        row("star before digit and dot", "", "*1.*", "BC_1.001", true);
        row("star before digit and dot, no such digit", "", "*1.*", "BC_2.002", false);
        row("letter case ignored", "", "bc*.PRN", "Bc_1.pRn", true);
        row("literal prefix", "BC", "*.prn", "bc_7.PRN", true);
        row("prefix wildcards are literal", "B?", "*.prn", "BC_1.PRN", false);
        row("prefix wildcards match themselves", "B?", "*.prn", "B?_1.PRN", true);
        row("prefix star is literal", "B*", "*.prn", "BX_1.PRN", false);
    }
    void wildcardMatch() {
        QFETCH(QString, prefix);
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, match);
        QCOMPARE(dos::wildcardMatch(prefix, pattern, name), match);
        // The overload without a prefix must give the same answer whenever the prefix is empty.
        if (prefix.isEmpty())
            QCOMPARE(dos::wildcardMatch(pattern, name), match);
    }

    // The Split folder mixes names that match the prefix and pattern with names that don't, plus a
    // folder BC_SUB.PRN holding a file of its own.
    void deleteByPrefixAndPattern() {
        const QString dir = pf("drive_c/Split");
        for (const char* name : {"BC_123.PRN", "bc_local.prn", "BC_1.001", "BC_1.0", "BC_1.0001",
                                 "BCX_1.PRN", "XBC_1.PRN", "BCLog.txt", "BC_SUB.PRN/BC_2.PRN"})
            put(dir + u'/' + QLatin1String(name));
        dos::DosFs fs(pf_);

        // The list comes back in sorted order: "BCX" before "BC_" because 'X' (0x58) sorts before
        // '_' (0x5F).
        QCOMPARE(fs.list(QStringLiteral("c:\\split\\"), QStringLiteral("BC"), QStringLiteral("*.prn")),
                 (QStringList{"BCX_1.PRN", "BC_123.PRN", "bc_local.prn"}));
        // "B*" is a literal prefix, so no name starts with it and nothing is removed.
        QCOMPARE(fs.deleteMatching(QStringLiteral("C:\\SPLIT"), QStringLiteral("B*"),
                                   QStringLiteral("*.prn")),
                 0);
        QCOMPARE(fs.deleteMatching(QStringLiteral("c:\\split\\"), QStringLiteral("BC"),
                                   QStringLiteral("*.0??")),
                 2);
        // A path without a drive means C:. BC_123.PRN, bc_local.prn and BCX_1.PRN go, giving 3.
        // XBC_1.PRN lacks the prefix, and the folder BC_SUB.PRN is not deleted.
        QCOMPARE(fs.deleteMatching(QStringLiteral("\\SPLIT\\"), QStringLiteral("BC"),
                                   QStringLiteral("*.prn")),
                 3);
        // No match is not an error here: the count is simply 0.
        QCOMPARE(fs.deleteMatching(QStringLiteral("C:\\SPLIT\\"), QStringLiteral("BC"),
                                   QStringLiteral("*.zip")),
                 0);
        // Files of another kind, of another prefix and below a folder stay; folders stay.
        QCOMPARE(entries(dir), (QStringList{"BCLog.txt", "BC_1.0001", "BC_SUB.PRN", "XBC_1.PRN"}));
        // The file inside the BC_SUB.PRN folder is untouched even though its name matches.
        QCOMPARE(entries(dir + QStringLiteral("/BC_SUB.PRN")), QStringList{"BC_2.PRN"});
    }

    // A command's cached listing resolves names as the file system object does, and learns
    // the files the command creates.
    void folderNames() {
        const QString dir = pf("drive_c/Out");
        for (const char* name : {"bc_k17.prn", "BC_B22.PRN", "bc_b22.prn", "BC_SUB.PRN/x"})
            put(dir + u'/' + QLatin1String(name));
        dos::DosFs fs(pf_);
        dos::FolderNames names(fs, QStringLiteral("C:\\OUT\\"));
        QString name;
        // holds accepts only a path directly inside the listed folder, in any letter case, and
        // hands back its last part as written. It refuses subfolders, other folders and wildcards.
        QVERIFY(names.holds(QStringLiteral("c:\\out\\BC_K17.PRN"), &name));
        QCOMPARE(name, QStringLiteral("BC_K17.PRN"));
        QVERIFY(!names.holds(QStringLiteral("C:\\OUT\\SUB\\A.PRN"), &name));
        QVERIFY(!names.holds(QStringLiteral("C:\\OTHER\\A.PRN"), &name));
        QVERIFY(!names.holds(QStringLiteral("C:\\OUT\\*.PRN"), &name));
        // nativeFor gives the stored spelling: BC_K17.PRN leads to bc_k17.prn, and bc_b22.prn wins
        // over BC_B22.PRN by exact match. Bc_B22.prn matches neither exactly and must get what
        // toNativeForCreate gives.
        QCOMPARE(names.nativeFor(QStringLiteral("BC_K17.PRN")), dir + QStringLiteral("/bc_k17.prn"));
        QCOMPARE(names.nativeFor(QStringLiteral("bc_b22.prn")), dir + QStringLiteral("/bc_b22.prn"));
        QCOMPARE(names.nativeFor(QStringLiteral("Bc_B22.prn")),
                 fs.toNativeForCreate(QStringLiteral("C:\\OUT\\Bc_B22.prn")));
        QVERIFY(names.fileExists(QStringLiteral("BC_k17.PRN")));
        // bc_sub.prn names a folder, so it is not a file.
        QVERIFY(!names.fileExists(QStringLiteral("bc_sub.prn")));  // a folder
        QVERIFY(!names.fileExists(QStringLiteral("BC_NEW.PRN")));
        // After created, the name is found in any letter case and maps to the spelling it was
        // created with.
        names.created(QStringLiteral("BC_NEW.PRN"));
        QVERIFY(names.fileExists(QStringLiteral("bc_new.prn")));
        QCOMPARE(names.nativeFor(QStringLiteral("bc_new.prn")), dir + QStringLiteral("/BC_NEW.PRN"));
        // For a folder that isn't there, nativeFolder is empty and holds is false.
        dos::FolderNames missing(fs, QStringLiteral("C:\\NONE\\"));
        QVERIFY(missing.nativeFolder().isEmpty());
        QVERIFY(!missing.holds(QStringLiteral("C:\\NONE\\A.PRN"), &name));
    }

    // The cached listing finds what a plain pair of tables finds, for names that differ only
    // in letter case, inside and outside ASCII, read from the folder or created meanwhile.
    void folderNamesMatchPlainTables() {
        const QString dir = pf("drive_c/Twins");
        QVERIFY(QDir().mkpath(dir));
        // Seed 25 makes the names and every choice below repeat on each run.
        QRandomGenerator rnd(25);
        for (int i = 0; i < 300; ++i) {
            const QString path = dir + u'/' + randomName(rnd);
            // QFileInfo::exists compares case-sensitively here, so case twins get created but
            // exact repeats are skipped.
            if (QFileInfo::exists(path))
                continue;
            // Every sixth name becomes a folder and the rest become files.
            if (i % 6 == 0)
                QVERIFY(QDir().mkpath(path));
            else
                put(path);
        }
        PlainFolderNames plain;
        // Hidden is included so names that randomName starts with '.' are listed too. At least 100
        // entries must have been made.
        const QFileInfoList listed = QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                             QDir::NoDotAndDotDot);
        QVERIFY(listed.size() > 100);
        for (const QFileInfo& fi : listed)
            plain.add(fi.fileName(), fi.isFile());
        dos::DosFs fs(pf_);
        dos::FolderNames names(fs, QStringLiteral("C:\\TWINS\\"));
        // The cache must start with exactly the spellings found on disk.
        QCOMPARE(sorted(names.names()), sorted(plain.names()));
        for (int i = 0; i < 20000; ++i) {
            const QString name = randomName(rnd);
            // Every fifth name is created in both tables before the lookups, so the created path
            // is compared as well.
            if (i % 5 == 0) {
                names.created(name);
                plain.created(name);
            }
            QCOMPARE(names.fileExists(name), plain.fileExists(name));
            // nativeFor must lead to the folder plus the spelling stored() picks, and spelling
            // must give the name back unchanged.
            QCOMPARE(names.nativeFor(name), dir + u'/' + plain.stored(name));
            QCOMPARE(names.spelling(name), name);
        }
        QCOMPARE(sorted(names.names()), sorted(plain.names()));
    }

    // A folder's file by name in any letter case (a folder of that name is no file), the same
    // file under two names, and removing a file that may be gone already.
    void filesByNameAndIdentity() {
        // ContName.txt tests a mixed-case name, and disclaim.txt is a folder, so no file exists
        // under that name.
        const QString dir = pf("drive_c/Reports");
        put(dir + QStringLiteral("/ContName.txt"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/disclaim.txt")));
        // fileInFolder finds the stored spelling whatever the case, preferring an exact match such
        // as TWIN.PRN. When no file matches, as for the folder disclaim.txt or for none.txt, the
        // name comes back as given.
        QCOMPARE(dos::fileInFolder(dir, QStringLiteral("bc_k17.prn")), dir + QStringLiteral("/bc_k17.prn"));
        QCOMPARE(dos::fileInFolder(dir, QStringLiteral("CONTNAME.TXT")), dir + QStringLiteral("/ContName.txt"));
        QCOMPARE(dos::fileInFolder(dir, QStringLiteral("TWIN.PRN")), dir + QStringLiteral("/TWIN.PRN"));
        QCOMPARE(dos::fileInFolder(dir, QStringLiteral("Disclaim.TXT")), dir + QStringLiteral("/Disclaim.TXT"));
        QCOMPARE(dos::fileInFolder(dir, QStringLiteral("none.txt")), dir + QStringLiteral("/none.txt"));

        const QString file = dir + QStringLiteral("/bc_k17.prn");
        const QString other = dir + QStringLiteral("/linked.prn");
        // QFile::link makes a symbolic link. fileId must follow it to the same id, differ for
        // another file, and be false for a missing or empty path.
        QVERIFY(QFile::link(file, other));
        QVERIFY(dos::fileId(file));
        QCOMPARE(dos::fileId(other), dos::fileId(file));
        QVERIFY(dos::fileId(dir + QStringLiteral("/twin.prn")) != dos::fileId(file));
        QVERIFY(!dos::fileId(dir + QStringLiteral("/none.txt")));
        QVERIFY(!dos::fileId(QString()));

        // Removes the link and not its target. Calling it again on the gone name, or on a path in
        // a missing folder, must raise no AppError.
        dos::removeFile(other);
        QVERIFY(!QFileInfo::exists(other));
        QVERIFY(QFileInfo::exists(file));
        dos::removeFile(other);  // gone already
        try {
            dos::removeFile(pf("drive_c/Missing/a.prn"));
        } catch (const AppError& e) {
            QFAIL(qPrintable(QString::number(e.number)));
        }
    }

    void protectedPathsAreSpared() {
        const QString keep = pf("drive_c/Split/BC_IN.PRN");
        put(keep);
        put(pf("drive_c/Split/BC_1.PRN"));
        dos::DosFs fs(pf_);
        {
            // The outer guard protects keep for its scope. The nested guard names the same file
            // with a ".." step, and keep stays protected after it ends because the outer guard is
            // still alive.
            dos::ProtectGuard run(fs, keep);
            {
                dos::ProtectGuard nested(fs, pf("drive_c/Split/../Split/BC_IN.PRN"));
            }
            QVERIFY(fs.isProtected(keep));
            // Only BC_1.PRN is removed, giving 1. The protected BC_IN.PRN is passed over.
            QCOMPARE(fs.deleteMatching(QStringLiteral("C:\\SPLIT\\"), QStringLiteral("BC"),
                                       QStringLiteral("*.prn")),
                     1);
            fs.kill(QStringLiteral("C:\\SPLIT\\*.PRN"));  // it matches, so no error 53
            QVERIFY(QFileInfo::exists(keep));
        }
        // Once the outer guard ends, keep is no longer protected, and kill removes it even when it
        // is spelled in another case.
        QVERIFY(!fs.isProtected(keep));
        fs.kill(QStringLiteral("C:\\Split\\bc_in.prn"));
        QVERIFY(!QFileInfo::exists(keep));
    }

    void deleteWithoutPermission() {
        if (::geteuid() == 0)
            QSKIP("the super-user may delete anything");
        const QString dir = pf("drive_c/Locked");
        put(dir + QStringLiteral("/BC_1.PRN"));
        // The folder is left readable and searchable but not writable, so its entries can't be
        // removed.
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        dos::DosFs fs(pf_);
        const int e = errorOf([&] { fs.kill(QStringLiteral("C:\\LOCKED\\*.prn")); });
        // The mode is restored before the check, so a failing QCOMPARE can't leave a folder that
        // cleanup cannot delete.
        QFile::setPermissions(dir, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(e, err::PermissionDenied);
    }

    // Each row goes through expand. The rows show components matched without case against what
    // exists, missing parts kept as given, exact spelling first, ".." never climbing above the
    // drive root, and Z: standing for the whole file system.
    void toNative_data() {
        QTest::addColumn<QString>("dosPath");
        QTest::addColumn<QString>("native");
        auto row = [](const char* tag, const char* dosPath, const char* native) {
            QTest::newRow(tag) << QString::fromLatin1(dosPath) << QString::fromLatin1(native);
        };
        row("every component without case", "C:\\REPORTS\\BC_K17.PRN",
            "{PF}/drive_c/Reports/bc_k17.prn");
        row("slashes", "c:/reports/Bc_K17.prn", "{PF}/drive_c/Reports/bc_k17.prn");
        row("no drive means C:", "\\REPORTS\\NEW.PRN", "{PF}/drive_c/Reports/NEW.PRN");
        row("drive without backslash", "D:OUT\\a.txt", "{PF}/drive_d/out/A.TXT");
        row("drive root", "d:", "{PF}/drive_d");
        row("missing folder kept as given", "C:\\REPORTS\\Nope\\X.PRN",
            "{PF}/drive_c/Reports/Nope/X.PRN");
        row("exact spelling first", "C:\\REPORTS\\twin.prn", "{PF}/drive_c/Reports/twin.prn");
        row("other spellings in sorted order", "C:\\REPORTS\\Twin.Prn",
            "{PF}/drive_c/Reports/TWIN.PRN");
        // The short name Progra~1 resolves to the "Program Files" folder in drive_c, and later
        // components are matched as usual.
        row("Progra~1", "C:\\Progra~1\\Out\\BC_K17.ZIP",
            "{PF}/drive_c/Program Files/Out/BC_K17.ZIP");
        row("PROGRA~1 in capitals", "C:\\PROGRA~1\\OUT\\", "{PF}/drive_c/Program Files/Out");
        row("dot dot stops at the root", "C:\\..\\..\\Reports\\..\\..\\..\\REPORTS\\.\\bc_k17.prn",
            "{PF}/drive_c/Reports/bc_k17.prn");
        row("drive z is the whole system", "Z:{PF}\\DRIVE_C\\reports\\BC_K17.PRN",
            "{PF}/drive_c/Reports/bc_k17.prn");
    }
    // Besides toNative, the other lookups are checked according to what the expected native path
    // is. For a file, the existing and create forms agree. For a folder, toNativeFolder and
    // folderExists agree and fileExists is false. For a missing name in an existing folder, the
    // create form agrees.
    void toNative() {
        QFETCH(QString, dosPath);
        QFETCH(QString, native);
        dos::DosFs fs(pf_);
        dosPath = expand(dosPath);
        native = expand(native);
        QCOMPARE(fs.toNative(dosPath), native);
        const QFileInfo fi(native);
        if (fi.isFile()) {
            QCOMPARE(fs.toNativeExisting(dosPath), native);
            QCOMPARE(fs.toNativeForCreate(dosPath), native);
            QVERIFY(fs.fileExists(dosPath));
        } else if (fi.isDir()) {
            QCOMPARE(fs.toNativeFolder(dosPath), native);
            QVERIFY(fs.folderExists(dosPath));
            QVERIFY(!fs.fileExists(dosPath));
        } else if (QFileInfo(fi.absolutePath()).isDir()) {
            QCOMPARE(fs.toNativeForCreate(dosPath), native);
            QVERIFY(!fs.fileExists(dosPath));
        }
    }

    // BadFileNumber means malformed input, PathNotFound a missing drive or folder, FileNotFound a
    // missing file in an existing folder, and PathFileAccess a folder where a file is wanted.
    void badInput_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("error");
        auto row = [](const char* tag, const char* op, QString path, const char* pattern,
                      int error) {
            QTest::newRow(tag) << QString::fromLatin1(op) << path << QString::fromLatin1(pattern)
                               << error;
        };
        // The NUL is added as a QChar because a string literal would end at it.
        const QString nul = QStringLiteral("C:\\REPORTS\\A") + QChar(0) + QStringLiteral(".PRN");
        row("NUL byte", "native", nul, "", err::BadFileNumber);
        row("empty component", "native", "C:\\REPORTS\\\\bc_k17.prn", "", err::BadFileNumber);
        row("network name", "native", "\\\\server\\share\\x", "", err::BadFileNumber);
        row("wildcard in a path", "native", "C:\\REP?RTS\\X.PRN", "", err::BadFileNumber);
        row("control byte", "native", "C:\\A\tB.PRN", "", err::BadFileNumber);
        row("no drive letter", "native", "1:\\X.PRN", "", err::BadFileNumber);
        row("empty path", "native", "", "", err::BadFileNumber);
        row("drive without link", "native", "Q:\\X.PRN", "", err::PathNotFound);
        row("missing file", "existing", "C:\\REPORTS\\NONE.PRN", "", err::FileNotFound);
        row("missing folder", "existing", "C:\\NOFOLDER\\BC_K17.PRN", "", err::PathNotFound);
        row("file used as folder", "existing", "C:\\REPORTS\\BC_K17.PRN\\X", "",
            err::PathNotFound);
        row("folder where a file is wanted", "existing", "C:\\REPORTS", "", err::PathFileAccess);
        row("create in missing folder", "create", "C:\\NOFOLDER\\X.PRN", "", err::PathNotFound);
        row("create without file name", "create", "C:\\REPORTS\\", "", err::PathFileAccess);
        row("create over a folder", "create", "C:\\reports", "", err::PathFileAccess);
        row("folder that is a file", "folder", "C:\\REPORTS\\BC_K17.PRN", "", err::PathNotFound);
        row("list in missing folder", "list", "C:\\NOFOLDER\\", "*.prn", err::PathNotFound);
        row("pattern leaves the folder", "list", "C:\\REPORTS\\", "..\\*.prn",
            err::BadFileNumber);
        row("pattern with slash", "delete", "C:\\REPORTS\\", "../*.prn", err::BadFileNumber);
        row("empty pattern", "list", "C:\\REPORTS\\", "", err::BadFileNumber);
        row("kill without match", "kill", "C:\\REPORTS\\*.xyz", "", err::FileNotFound);
        row("kill in missing folder", "kill", "C:\\NOFOLDER\\*.prn", "", err::PathNotFound);
        row("kill with wildcard folder", "kill", "C:\\REP*\\BC_K17.PRN", "", err::BadFileNumber);
    }
    void badInput() {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QString, pattern);
        QFETCH(int, error);
        dos::DosFs fs(pf_);
        const int got = errorOf([&] {
            if (op == u"native")
                fs.toNative(path);
            else if (op == u"existing")
                fs.toNativeExisting(path);
            else if (op == u"create")
                fs.toNativeForCreate(path);
            else if (op == u"folder")
                fs.toNativeFolder(path);
            else if (op == u"list")
                fs.list(path, pattern);
            else if (op == u"delete")
                fs.deleteMatching(path, QStringLiteral("BC"), pattern);
            else if (op == u"kill")
                fs.kill(path);
        });
        QCOMPARE(got, error);
        // After each failure, fileExists of the same path is false, except in the folder case,
        // where the path is an existing file. Reports must still hold exactly its three files.
        if (op != u"folder")
            QVERIFY(!fs.fileExists(path));
        QCOMPARE(entries(pf("drive_c/Reports")),
                 (QStringList{"TWIN.PRN", "bc_k17.prn", "twin.prn"}));
    }

    // In the DOS form, the drive whose link target is the longest prefix wins, so drive_c/Program
    // Files/Out goes through e:. Paths are cleaned first, and anything outside every drive falls
    // under Z:.
    void toDos_data() {
        QTest::addColumn<QString>("native");
        QTest::addColumn<QString>("dosPath");
        auto row = [](const char* tag, const char* native, const char* dosPath) {
            QTest::newRow(tag) << QString::fromLatin1(native) << QString::fromLatin1(dosPath);
        };
        row("file on C:", "{PF}/drive_c/Reports/bc_k17.prn", "C:\\Reports\\bc_k17.prn");
        row("root of C:", "{PF}/drive_c", "C:\\");
        row("through the link itself", "{PF}/dosdevices/c:/Reports", "C:\\Reports");
        row("user's drive", "{PF}/drive_d/out/A.TXT", "D:\\out\\A.TXT");
        row("longest link wins", "{PF}/drive_c/Program Files/Out/x.zip", "E:\\Out\\x.zip");
        row("not yet existing", "{PF}/drive_c/Reports/New.prn", "C:\\Reports\\New.prn");
        row("cleaned first", "{PF}/drive_c/Reports/../Reports//x.prn", "C:\\Reports\\x.prn");
        row("elsewhere is Z:", "/usr/share", "Z:\\usr\\share");
    }
    void toDos() {
        QFETCH(QString, native);
        QFETCH(QString, dosPath);
        dos::DosFs fs(pf_);
        QCOMPARE(fs.toDos(expand(native)), dosPath);
    }

    // A backslash inside a native name has no DOS form and gives BadFileNumber.
    void toDosRefusesWhatNoDriveHolds() {
        dos::DosFs fs(pf_);
        QCOMPARE(errorOf([&] { fs.toDos(pf("drive_c/a\\b.prn")); }), err::BadFileNumber);
        // Without the z: link, paths outside the drives give PathNotFound, while paths under C:
        // still convert.
        QVERIFY(QFile::remove(pf("dosdevices/z:")));
        QCOMPARE(errorOf([&] { fs.toDos(QStringLiteral("/usr/share")); }), err::PathNotFound);
        QCOMPARE(fs.toDos(pf("drive_c/Reports")), QStringLiteral("C:\\Reports"));
    }

    // On a fresh folder, install links c: to drive_c and z: to /, and makes drive_c with mode
    // 0700.
    void installKeepsTheUsersLinks() {
        const QString fresh = tmp_->path() + QStringLiteral("/new/home");
        dos::DosFs::installDriveLinks(fresh);
        QCOMPARE(QFile::symLinkTarget(fresh + QStringLiteral("/dosdevices/c:")),
                 fresh + QStringLiteral("/drive_c"));
        QCOMPARE(QFile::symLinkTarget(fresh + QStringLiteral("/dosdevices/z:")), QStringLiteral("/"));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(fresh + QStringLiteral("/drive_c")).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        QVERIFY(QFile::remove(fresh + QStringLiteral("/dosdevices/c:")));
        QVERIFY(QDir().mkpath(fresh + QStringLiteral("/elsewhere")));
        // A c: link the user pointed elsewhere must survive a second install, and toNative must
        // follow it.
        QVERIFY(QFile::link(QStringLiteral("../elsewhere"), fresh + QStringLiteral("/dosdevices/c:")));
        dos::DosFs::installDriveLinks(fresh);
        QCOMPARE(QFile::symLinkTarget(fresh + QStringLiteral("/dosdevices/c:")),
                 fresh + QStringLiteral("/elsewhere"));
        QCOMPARE(dos::DosFs(fresh).toNative(QStringLiteral("C:\\X.PRN")),
                 fresh + QStringLiteral("/elsewhere/X.PRN"));
    }

    void copyFile() {
        dos::DosFs fs(pf_);
        // The bytes include NUL, 0xFF, CR LF and a form feed, so any text conversion during the
        // copy would show. The explicit length 6 keeps the NUL.
        const QByteArray bytes("\x00\xff\r\n\f\xe9", 6);
        put(pf("drive_c/Reports/SRC.PRN"), bytes);
        put(pf("drive_c/Reports/dst.prn"), "old");

        // Copies across drives into a file that doesn't exist yet.
        fs.copyFile(QStringLiteral("C:\\REPORTS\\src.prn"), QStringLiteral("D:\\OUT\\NEW.PRN"), false);
        QCOMPARE(contents(pf("drive_d/out/NEW.PRN")), bytes);

        // Without overwrite, a target that exists in another letter case gives FileExists and
        // keeps its old content.
        QCOMPARE(errorOf([&] {
                     fs.copyFile(QStringLiteral("C:\\REPORTS\\SRC.PRN"),
                                 QStringLiteral("C:\\REPORTS\\DST.PRN"), false);
                 }),
                 err::FileExists);
        QCOMPARE(contents(pf("drive_c/Reports/dst.prn")), QByteArray("old"));
        // Overwriting reuses the file of another letter case.
        fs.copyFile(QStringLiteral("C:\\REPORTS\\SRC.PRN"), QStringLiteral("C:\\REPORTS\\DST.PRN"), true);
        QCOMPARE(contents(pf("drive_c/Reports/dst.prn")), bytes);
        // Overwriting reuses dst.prn, so no uppercase twin is made.
        QVERIFY(!QFileInfo::exists(pf("drive_c/Reports/DST.PRN")));

        // Copying a file onto itself in another letter case gives PermissionDenied, and the source
        // keeps its bytes.
        QCOMPARE(errorOf([&] {
                     fs.copyFile(QStringLiteral("C:\\REPORTS\\SRC.PRN"),
                                 QStringLiteral("c:\\reports\\src.prn"), true);
                 }),
                 err::PermissionDenied);
        QCOMPARE(contents(pf("drive_c/Reports/SRC.PRN")), bytes);
        QCOMPARE(errorOf([&] {
                     fs.copyFile(QStringLiteral("C:\\REPORTS\\NONE.PRN"),
                                 QStringLiteral("C:\\REPORTS\\X.PRN"), true);
                 }),
                 err::FileNotFound);
        QCOMPARE(errorOf([&] {
                     fs.copyFile(QStringLiteral("C:\\REPORTS\\SRC.PRN"),
                                 QStringLiteral("C:\\NOFOLDER\\X.PRN"), true);
                 }),
                 err::PathNotFound);
    }

    void failedCopyLeavesNoHalfFile() {
        // A file-size limit makes the copy fail half-way, as a full disk does.
        struct rlimit old;
        // The old limit is saved so it can be put back after the copy.
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
        // With SIGXFSZ ignored, going over the limit makes the write fail instead of ending the
        // process.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        put(pf("drive_c/Reports/SRC.PRN"), QByteArray(200000, 'x'));
        dos::DosFs fs(pf_);
        struct rlimit small = old;
        // 70000 bytes is below the 200000-byte source. The limit is set only after the source is
        // written, so that write is not cut.
        small.rlim_cur = 70000;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        // The limit and the signal are put back right after the call, before any check, so a
        // failing QCOMPARE can't leave them in force for later slots.
        const int e = errorOf([&] {
            fs.copyFile(QStringLiteral("C:\\REPORTS\\SRC.PRN"), QStringLiteral("C:\\REPORTS\\CUT.PRN"),
                        false);
        });
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        QCOMPARE(e, err::DiskFull);
        // A copy cut short must report DiskFull and leave no partial CUT.PRN.
        QVERIFY(!QFileInfo::exists(pf("drive_c/Reports/CUT.PRN")));
    }

    // A file replaced whole: the complete new one in its place, the owner's alone, nothing
    // else left in the folder; a write that fails leaves the old one and no temporary file.
    void replaceWholeFile() {
        const QString folder = pf("drive_c/Reports");
        const QString target = folder + QStringLiteral("/bc_k17.prn");
        const QStringList before = entries(folder);
        QString temp;
        // The callback gets a temporary path. The checks inside show it is a hidden name in the
        // target's folder and that the target still holds "x" while the callback runs.
        dos::replaceWhole(target, dos::Whole::File, [&](const QString& t) {
            temp = t;
            QCOMPARE(QFileInfo(t).absolutePath(), folder);
            QVERIFY(QFileInfo(t).fileName().startsWith(u'.'));
            QCOMPARE(contents(target), QByteArray("x"));  // the old one stays until the end
            writeFile(t, "new");
        });
        QCOMPARE(contents(target), QByteArray("new"));
        // Masking with 0x0777 keeps the user, group and other bits and drops the owner bits
        // (0x7000). Only ReadUser | WriteUser (0x0600) may remain, so group and others get no
        // access.
        QCOMPARE(QFileInfo(target).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(entries(folder), before);

        // The callback writes part of the file and then throws DiskFull. The error must pass
        // through, the target must keep "new", and no temporary file may remain.
        const int e = errorOf([&] {
            dos::replaceWhole(target, dos::Whole::File, [&](const QString& t) {
                writeFile(t, "half");
                throw AppError(err::DiskFull);
            });
        });
        QCOMPARE(e, err::DiskFull);
        QCOMPARE(contents(target), QByteArray("new"));
        QCOMPARE(entries(folder), before);

        // A folder that is not there: 76, and nothing written.
        bool wrote = false;
        QCOMPARE(errorOf([&] {
                     dos::replaceWhole(pf("drive_c/Nowhere/A.PRN"), dos::Whole::File, [&](const QString&) { wrote = true; });
                 }),
                 err::PathNotFound);
        QVERIFY(!wrote);
    }

    // A folder made whole beside its place; a filled folder already there is not replaced.
    void replaceWholeFolder() {
        const QString target = pf("drive_c/NEW");
        // The callback fills a temporary folder, which then takes the target's place whole.
        dos::replaceWhole(target, dos::Whole::Folder, [&](const QString& t) {
            // The same mask leaves only read, write and search for the user (0x0700).
            QCOMPARE(QFileInfo(t).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
            QVERIFY(QDir().mkdir(t + QStringLiteral("/sub")));
            writeFile(t + QStringLiteral("/sub/A.TXT"), "a");
        });
        QCOMPARE(contents(target + QStringLiteral("/sub/A.TXT")), QByteArray("a"));

        // Target now exists and holds sub, so a second replace must give FileExists, leave nothing
        // new in drive_c and keep the target as it was.
        const QStringList before = entries(pf("drive_c"));
        const int e = errorOf([&] {
            dos::replaceWhole(target, dos::Whole::Folder,
                              [&](const QString& t) { writeFile(t + QStringLiteral("/B.TXT"), "b"); });
        });
        QCOMPARE(e, err::FileExists);
        QCOMPARE(entries(pf("drive_c")), before);
        QCOMPARE(entries(target), QStringList{"sub"});
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstDosPath)
#include "tst_dos_path.moc"
