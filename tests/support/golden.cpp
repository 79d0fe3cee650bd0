/*
 * Builds the scratch world that the splitter and converter tests run in, and compares runs with
 * the fixtures. SplitWorld makes a program folder with drive links, opens the main and contract
 * databases, and reads the output folder from the settings. Loaders fill the master and layout
 * tables from CSV and pipe-separated files. runCase builds a world from a case folder's options
 * and files and runs the command. It then checks the drive outside the output folder, the output
 * files and the outcome text against the expected ones, or rewrites them when
 * VANTRELL_UPDATE_GOLDEN is 1. The bad-input helpers build rows of non-report bytes and check for
 * one box and a matching SplitDone.
 */
#include "support/golden.h"

#include "html/html_commands.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "html/html_commands.h"
#include "split/split_commands.h"
#include "support/fake_host.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

// ---- SplitWorld ------------------------------------------------------------------------

SplitWorld::SplitWorld() {
    const QString pf = folder.path();
    dos::DosFs::installDriveLinks(pf);
    // Files under drive_c are what driveC() snapshots. A run reads and writes in REPORTS and PRN,
    // so both folders exist beforehand.
    QDir(pf).mkpath(QStringLiteral("drive_c/REPORTS"));
    QDir(pf).mkpath(QStringLiteral("drive_c/PRN"));

    rs.ProgramFolder = pf;
    rs.FirmName = QStringLiteral("ACME SHARE BROKERS LTD");
    rs.StatusText = rs.FirmName;
    rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
    rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
    rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
    rs.SettingRs = rs.MainDb->openTable(QStringLiteral("SETTING"));
    rs.ContractDb = dao::Database::open(folder.contractDbPath(), false);
    rs.DefaultDrive = rs.SettingRs->value(QStringLiteral("Drive")).toString();
    rs.DefaultPath = rs.SettingRs->value(QStringLiteral("Path")).toString();
    // The output folder comes from the Drive and Path settings, and the open dialog starts there.
    // runCase repeats these steps when a case changes Path.
    rs.OutFolder = RunState::outFolderFor(rs.DefaultDrive, rs.DefaultPath);
    ui.CmDialog1.DialogTitle = QStringLiteral("Vantrell File Select");
    ui.CmDialog1.InitDir = rs.OutFolder;
}

SplitWorld::~SplitWorld() {
    // The tables are released before their databases are closed.
    rs.MasterRs.reset();
    rs.SettingRs.reset();
    rs.ContractRs.reset();
    if (rs.MainDb)
        rs.MainDb->close();
    if (rs.ContractDb)
        rs.ContractDb->close();
}

// Makes a master row named "CLIENT <code>" with a mail address made from the lowered code.
// PRINTFILE is set only when one is given, so an empty printFile leaves that column unset.
void SplitWorld::addClient(const QString& code, bool emailFile, const QString& printFile) {
    QVariantMap row{{QStringLiteral("MSACCODE"), code},
                    {QStringLiteral("MSACNAME"), QStringLiteral("CLIENT ") + code},
                    {QStringLiteral("MSEMAIL"), code.toLower() + QStringLiteral("@example.com")},
                    {QStringLiteral("EMAILFILE"), emailFile}};
    if (!printFile.isEmpty())
        row.insert(QStringLiteral("PRINTFILE"), printFile);
    addMasterRow(row);
}

void SplitWorld::addMasterRow(const QVariantMap& fields) {
    dao::Recordset& m = *rs.MasterRs;
    m.addNew();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.value().isValid())
            m.setValue(it.key(), it.value());
    m.update();
}

namespace {

// Splits one CSV line at commas outside quotes, and a doubled quote inside quotes gives one quote.
// quoted must not be null: it gets one flag per field telling whether any part was quoted. With
// that flag, loadMasterRows can tell "" (an empty value) from an empty unquoted field (no value).
// Example: a,"x""y", gives a, x"y and an empty field, flagged false, true, false.
QStringList csvFields(const QString& line, QList<bool>* quoted) {
    QStringList out;
    QString cur;
    bool inQuotes = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cur += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            // A quote opens quoting anywhere in a field, and text after the closing quote is kept:
            // "ab"c gives abc.
            inQuotes = wasQuoted = true;
        } else if (c == u',') {
            out << cur;
            *quoted << wasQuoted;
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    // The last field is pushed after the loop, so a trailing comma adds an empty field and an
    // empty line gives one empty field.
    out << cur;
    *quoted << wasQuoted;
    return out;
}

}  // namespace

void SplitWorld::loadMaster(const QString& csvPath) { loadMasterRows(*rs.MasterRs, csvPath); }

// The file is decoded as Latin-1 and split at LF or CRLF. The first line names the columns, and
// each non-empty line after it adds one row. A file that cannot be opened throws FileNotFound.
void loadMasterRows(dao::Recordset& master, const QString& csvPath) {
    QFile f(csvPath);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, csvPath);
    const QStringList lines =
        QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    QList<bool> quoted;
    const QStringList names = csvFields(lines.value(0), &quoted);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        quoted.clear();
        const QStringList values = csvFields(lines[i], &quoted);
        master.addNew();
        // Only columns that both the header and the line have are set. Extra values are dropped,
        // and missing ones leave the column unset.
        for (qsizetype k = 0; k < names.size() && k < values.size(); ++k) {
            const QString name = names[k].trimmed();
            const QString v = values[k];
            if (v.isEmpty() && !quoted[k])
                continue;  // no value
            // EMAILFILE and FLAG, in any case, become booleans that are true only for exactly "Y":
            // "y" or "Yes" gives false.
            const bool yesNo = name.compare(u"EMAILFILE", Qt::CaseInsensitive) == 0 ||
                               name.compare(u"FLAG", Qt::CaseInsensitive) == 0;
            master.setValue(name, yesNo ? QVariant(v == u"Y") : QVariant(v));
        }
        master.update();
    }
}

void SplitWorld::loadLayout(const QString& path) {
    std::unique_ptr<dao::Recordset> table = rs.ContractDb->openTable(QStringLiteral("contract"));
    loadLayoutRows(*table, path);
}

// Each non-empty line is split at '|', and its first three fields go to L2, L1 and L3 in that
// order, with L4 set to 0. Example: "A|B|C" gives L2=A, L1=B and L3=C. Missing fields become empty
// strings.
void loadLayoutRows(dao::Recordset& contract, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, path);
    for (QByteArray line : f.readAll().split('\n')) {
        // Removing the CR lets files with CRLF line ends load the same as LF ones.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('|');
        contract.addNew();
        contract.setValue(QStringLiteral("L2"), QString::fromLatin1(fields.value(0)));
        contract.setValue(QStringLiteral("L1"), QString::fromLatin1(fields.value(1)));
        contract.setValue(QStringLiteral("L3"), QString::fromLatin1(fields.value(2)));
        contract.setValue(QStringLiteral("L4"), 0);
        contract.update();
    }
}

void SplitWorld::putProgramFile(const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder.path()).filePath(name));
    // A failed open or a short write throws PathFileAccess instead of leaving a partial file
    // unnoticed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw AppError(err::PathFileAccess, f.fileName());
}

QString SplitWorld::native(const QString& dosPath) { return rs.FileSys().toNative(dosPath); }

void SplitWorld::putFile(const QString& dosPath, const QByteArray& bytes) {
    const QString path = native(dosPath);
    // The native file's parent folders are made first, so any DOS path can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw AppError(err::PathFileAccess, path);
}

QByteArray SplitWorld::fileBytes(const QString& dosPath) {
    QFile f(native(dosPath));
    // A missing file reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QMap<QString, QByteArray> SplitWorld::files(const QString& dosFolder) {
    QMap<QString, QByteArray> out;
    // A missing folder gives an empty map. Only files directly in the folder are listed, hidden
    // ones included.
    if (!rs.FileSys().folderExists(dosFolder))
        return out;
    QDir dir(rs.FileSys().toNativeFolder(dosFolder));
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile f(fi.filePath());
        f.open(QIODevice::ReadOnly);
        out.insert(fi.fileName(), f.readAll());
    }
    return out;
}

QMap<QString, QByteArray> SplitWorld::driveC() {
    QMap<QString, QByteArray> out;
    const QString root = folder.path() + QStringLiteral("/drive_c");
    // Every file under drive_c, keyed by its path relative to drive_c (e.g. "REPORTS/A.HTM"),
    // gives the before and after snapshots of a run.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return out;
}

// ---- golden cases ----------------------------------------------------------------------

namespace golden {

namespace {

// Makes control characters visible on one line. CR and LF become <CR> and <LF>, and other codes
// below 0x20 become two hex digits, so a tab becomes <09>.
QString escaped(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c == u'\r')
            out += QStringLiteral("<CR>");
        else if (c == u'\n')
            out += QStringLiteral("<LF>");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("<%1>").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

const char* buttonsName(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok: return "Ok";
    case MsgButtons::OkCancel: return "OkCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

const char* iconName(MsgIcon i) {
    switch (i) {
    case MsgIcon::None: return "None";
    case MsgIcon::Information: return "Information";
    case MsgIcon::Warning: return "Warning";
    case MsgIcon::Critical: return "Critical";
    case MsgIcon::Question: return "Question";
    }
    return "?";
}

// Reads key=value lines with both sides trimmed, skipping blank lines and # comments. Lines with
// no '=' or starting with '=' are ignored, and a repeated key keeps its last value. A missing file
// gives an empty map, so a case without case.txt uses the defaults.
QMap<QString, QString> readOptions(const QString& path) {
    QMap<QString, QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& raw : QString::fromLatin1(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            out.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return out;
}

QByteArray readAll(const QString& path, bool* ok = nullptr) {
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    // ok tells whether the open succeeded, so callers can tell a missing file from an empty one.
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray();
}


// Where two texts first differ, by line.
QString firstDifference(const QByteArray& want, const QByteArray& got) {
    // Splitting at LF leaves CR at the line end, where escaped() shows it as <CR>. Lines past the
    // shorter text compare as empty, so "x" against "x\n" finds no differing line and gets the
    // final message.
    const QList<QByteArray> a = want.split('\n'), b = got.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QByteArray x = a.value(i), y = b.value(i);
        if (x != y)
            return QStringLiteral("line %1: expected \"%2\", got \"%3\"")
                .arg(i + 1)
                .arg(escaped(QString::fromLatin1(x)), escaped(QString::fromLatin1(y)));
    }
    return QStringLiteral("same lines, different bytes");
}

}  // namespace

QMap<QString, QByteArray> folderFiles(const QString& path) {
    QMap<QString, QByteArray> out;
    // A folder that does not exist gives an empty map.
    for (const QFileInfo& fi : QDir(path).entryInfoList(QDir::Files | QDir::Hidden))
        out.insert(fi.fileName(), readAll(fi.filePath()));
    return out;
}

void addCaseRows(const QString& area, const QString& splitter) {
    QTest::addColumn<QString>("caseDir");
    const QDir dir(QStringLiteral(VANTRELL_FIXTURES) + u'/' + area + u'/' + splitter);
    // One row per case subfolder, in name order.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void addCaseRows(const QString& area, const QStringList& folders) {
    QTest::addColumn<QString>("caseDir");
    QTest::addColumn<int>("report");
    // The report column holds the folder's index in the list, and rows are named folder/case.
    for (int r = 0; r < folders.size(); ++r) {
        const QDir dir(QStringLiteral(VANTRELL_FIXTURES) + u'/' + area + u'/' + folders[r]);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            QTest::newRow(qPrintable(folders[r] + u'/' + name)) << dir.filePath(name) << r;
    }
}

// Checks a menu entry whose open dialog is answered by nothing. Setting SplitDone to 1 and
// FilePrefix to "XX" first makes a command that never resets them fail. The run must leave
// SplitDone at 0 and FilePrefix at prefix, and show exactly one open dialog with the PRN filter
// and no box.
QString cancelledEntryProblems(const QString& menuName, const QString& prefix) {
    SplitWorld world;
    FakeHost host(world.rs, world.ui);
    registerSplitCommands(host);
    registerHtmlCommands(host);
    const std::function<void()> command = host.command(menuName);
    if (!command)
        return menuName + QStringLiteral(" is not connected");
    world.rs.SplitDone = 1;
    world.rs.FilePrefix = QStringLiteral("XX");
    command();
    QStringList problems;
    if (world.rs.SplitDone != 0)
        problems << QStringLiteral("SplitDone %1").arg(world.rs.SplitDone);
    if (world.rs.FilePrefix != prefix)
        problems << QStringLiteral("FilePrefix ") + world.rs.FilePrefix;
    if (world.ui.openDialogs.size() != 1)
        problems << QStringLiteral("%1 open dialogs").arg(world.ui.openDialogs.size());
    else if (world.ui.openDialogs[0].Filter != QStringLiteral("PRN FILES (*.prn)|*.prn|"))
        problems << QStringLiteral("filter ") + world.ui.openDialogs[0].Filter;
    if (!world.ui.boxes.isEmpty())
        problems << QStringLiteral("a box: ") + world.ui.boxes[0].text;
    return problems.join(u'\n');
}

QString caseOption(const QString& caseDir, const QString& key, const QString& otherwise) {
    return readOptions(QDir(caseDir).filePath(QStringLiteral("case.txt"))).value(key, otherwise);
}

// Builds one line per item in a fixed order. ReportNo and ContractFirmName appear only when
// non-empty, so the outcome files of cases without them lack those lines.
QString outcomeText(const RunState& rs, const ScriptedUi& ui) {
    QString out;
    out += QStringLiteral("SplitDone: %1\n").arg(rs.SplitDone);
    out += QStringLiteral("FilePrefix: %1\n").arg(rs.FilePrefix);
    if (!rs.ReportNo.isEmpty())
        out += QStringLiteral("ReportNo: %1\n").arg(rs.ReportNo);
    if (!rs.ContractFirmName.isEmpty())
        out += QStringLiteral("ContractFirmName: %1\n").arg(rs.ContractFirmName);
    for (const CommonDialog& d : ui.openDialogs)
        out += QStringLiteral("OpenDialog: Filter=%1; CancelError=%2; InitDir=%3\n")
                   .arg(d.Filter)
                   .arg(d.CancelError ? 1 : 0)
                   .arg(d.InitDir);
    for (const QString& p : ui.prefixDialogShown)
        out += QStringLiteral("PrefixDialog: %1\n").arg(p);
    for (const ShownBox& b : ui.boxes)
        out += QStringLiteral("Box: %1; %2; %3; %4\n")
                   .arg(b.title, QLatin1String(buttonsName(b.buttons)),
                        QLatin1String(iconName(b.icon)), escaped(b.text));
    out += QStringLiteral("Status: %1\n").arg(escaped(ui.status()));
    return out;
}

QString runCase(const QString& caseDir, const Command& command) {
    const QDir dir(caseDir);
    const QMap<QString, QString> options = readOptions(dir.filePath(QStringLiteral("case.txt")));
    // In update mode, the run's output becomes the new expected files instead of being compared.
    const bool update = qEnvironmentVariableIntValue("VANTRELL_UPDATE_GOLDEN") == 1;

    SplitWorld w;
    if (QFileInfo::exists(dir.filePath(QStringLiteral("master.csv"))))
        w.loadMaster(dir.filePath(QStringLiteral("master.csv")));
    if (options.contains(QStringLiteral("path"))) {
        // As start-up leaves it with that setting.
        const QString path = options.value(QStringLiteral("path"));
        // Makes the setting row and the derived output folder and dialog folder the same as
        // start-up would leave them.
        w.rs.SettingRs->edit();
        w.rs.SettingRs->setValue(QStringLiteral("Path"), path);
        w.rs.SettingRs->update();
        w.rs.DefaultPath = path;
        w.rs.OutFolder = RunState::outFolderFor(w.rs.DefaultDrive, path);
        w.ui.CmDialog1.InitDir = w.rs.OutFolder;
    }
    if (options.contains(QStringLiteral("date")))
        w.rs.RunDate = QDate::fromString(options.value(QStringLiteral("date")), Qt::ISODate);
    w.rs.ReportNo = options.value(QStringLiteral("reportno"));
    // splitdone defaults to 0, and emailflag is on only for exactly "1".
    w.rs.SplitDone = options.value(QStringLiteral("splitdone"), QStringLiteral("0")).toInt();
    w.rs.EmailFlag = options.value(QStringLiteral("emailflag")) == u"1";
    // The case's own layout records, else those its converter's cases share.
    if (QFileInfo::exists(dir.filePath(QStringLiteral("contract.txt"))))
        w.loadLayout(dir.filePath(QStringLiteral("contract.txt")));
    else if (QFileInfo::exists(dir.filePath(QStringLiteral("../contract.txt"))))
        w.loadLayout(dir.filePath(QStringLiteral("../contract.txt")));
    for (auto [name, bytes] : folderFiles(dir.filePath(QStringLiteral("program"))).asKeyValueRange())
        w.putProgramFile(name, bytes);
    const QString before = dir.filePath(QStringLiteral("before"));
    for (auto [name, bytes] : folderFiles(before).asKeyValueRange())
        w.putFile(w.rs.OutFolder + name, bytes);

    // The input file goes to the open path only when input.prn exists. "cancel", in any case,
    // queues a null answer instead of a path.
    const QString open = options.value(QStringLiteral("open"), QStringLiteral("C:\\PRN\\INPUT.PRN"));
    bool haveInput = false;
    const QByteArray input = readAll(dir.filePath(QStringLiteral("input.prn")), &haveInput);
    if (open.compare(u"cancel", Qt::CaseInsensitive) == 0) {
        w.ui.openAnswers.push_back(std::nullopt);
    } else {
        if (haveInput)
            w.putFile(open, input);
        w.ui.openAnswers.push_back(open);
    }
    // A prefix answer comes before a prefix-close answer when a case gives both.
    if (options.contains(QStringLiteral("prefix")))
        w.ui.prefixAnswers.push_back({options.value(QStringLiteral("prefix")), true});
    if (options.contains(QStringLiteral("prefix-close")))
        w.ui.prefixAnswers.push_back({options.value(QStringLiteral("prefix-close")), false});

    const QString outFolder = w.rs.OutFolder;
    // Snapshot taken before the run for the comparisons after it.
    const QMap<QString, QByteArray> driveBefore = w.driveC();

    // A file the write layer refuses (its native path holds the text), as a read-only one.
    const QString refuse = options.value(QStringLiteral("refuse"));
    if (!refuse.isEmpty())
        seq::setWriteFault({refuse, -1});
    command(w.rs, w.ui);
    // The fault is cleared after the run so it does not reach later cases.
    if (!refuse.isEmpty())
        seq::clearWriteFault();

    QStringList problems;
    // Nothing changes outside the output folder.
    QString outRel;
    // If the output folder does not exist, outRel stays empty, and every change on the drive
    // counts as outside.
    if (w.rs.FileSys().folderExists(w.rs.OutFolder))
        outRel = QDir(w.folder.path() + QStringLiteral("/drive_c"))
                     .relativeFilePath(w.rs.FileSys().toNativeFolder(w.rs.OutFolder));
    auto inOutput = [&](const QString& rel) {
        // Only files directly in the output folder count as inside; a file in a subfolder of it
        // counts as outside.
        return !outRel.isEmpty() && QFileInfo(rel).path() == outRel;
    };
    const QMap<QString, QByteArray> driveAfter = w.driveC();
    for (auto [rel, bytes] : driveAfter.asKeyValueRange())
        if (!inOutput(rel) && driveBefore.value(rel) != bytes)
            problems << QStringLiteral("changed outside the output folder: ") + rel;
    // A file missing after the run is reported as removed, which differs from a changed one.
    for (auto [rel, bytes] : driveBefore.asKeyValueRange())
        if (!inOutput(rel) && !driveAfter.contains(rel))
            problems << QStringLiteral("removed outside the output folder: ") + rel;
    if (w.rs.OutFolder != outFolder)
        problems << QStringLiteral("output folder moved to ") + w.rs.OutFolder;

    const QMap<QString, QByteArray> got = w.files(w.rs.OutFolder);
    const QString outcome = outcomeText(w.rs, w.ui);
    const QString expectedDir = dir.filePath(QStringLiteral("expected"));
    const QString outcomePath = dir.filePath(QStringLiteral("outcome.txt"));

    // The expected folder is rebuilt and is made only when there is output. Only drive problems
    // are returned, because the comparison is skipped.
    if (update) {
        QDir(expectedDir).removeRecursively();
        if (!got.isEmpty())
            QDir().mkpath(expectedDir);
        for (auto [name, bytes] : got.asKeyValueRange()) {
            QFile f(QDir(expectedDir).filePath(name));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        }
        QFile f(outcomePath);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(outcome.toLatin1());
        qWarning("golden files written for %s", qPrintable(dir.dirName()));
        return problems.join(u'\n');
    }

    const QMap<QString, QByteArray> want = folderFiles(expectedDir);
    // Each expected file must exist with the same bytes, and any output file without an expected
    // one is reported too.
    for (auto [name, bytes] : want.asKeyValueRange()) {
        if (!got.contains(name))
            problems << QStringLiteral("missing output file ") + name;
        else if (got.value(name) != bytes)
            problems << QStringLiteral("%1 differs: %2").arg(name, firstDifference(bytes, got.value(name)));
    }
    for (const QString& name : got.keys())
        if (!want.contains(name))
            problems << QStringLiteral("unexpected output file ") + name;
    const QString wantOutcome = QString::fromLatin1(readAll(outcomePath));
    // The outcome text is compared whole, so any added, missing or reordered line fails.
    if (wantOutcome != outcome)
        problems << QStringLiteral("outcome differs:\n--- expected\n%1--- got\n%2").arg(wantOutcome, outcome);
    return problems.join(u'\n');
}

// A fixed seed makes the same 256 KiB for each row. Each byte has a 1 in 64 chance of being CR, of
// FF and of LF, and is otherwise any byte from 0 to 255.
QByteArray junkBytes(quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray junk(256 * 1024, Qt::Uninitialized);
    for (char& c : junk) {
        const quint32 r = gen.bounded(64u);
        c = r == 0 ? '\r' : r == 1 ? '\f' : r == 2 ? '\n' : char(gen.bounded(256u));
    }
    return junk;
}

void addBadInputRows(const QString& splitter, const QString& area) {
    QTest::addColumn<QByteArray>("input");
    for (quint32 seed : {1u, 2u, 3u, 4u})
        QTest::newRow(qPrintable(QStringLiteral("random bytes, seed %1").arg(seed))) << junkBytes(seed);
    const QDir dir(QStringLiteral(VANTRELL_FIXTURES "/split"));
    for (const QString& other : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        bool ok = false;
        const QByteArray input =
            readAll(dir.filePath(other + QStringLiteral("/clients_by_email_flag_and_print_group/input.prn")), &ok);
        // Each other splitter's main-case input is added, and the splitter's own is left out only
        // when the area is split.
        if (ok && !(area == u"split" && other == splitter))
            QTest::newRow(qPrintable(other)) << input;
    }
    const QDir converters(QStringLiteral(VANTRELL_FIXTURES "/html"));
    for (const QString& other : converters.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir cases(converters.filePath(other));
        // In the html area, each other converter that has a contract.txt contributes all its
        // cases, and the others are skipped whole.
        if (area != u"html" || other == splitter || !cases.exists(QStringLiteral("contract.txt")))
            continue;
        for (const QString& c : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            bool ok = false;
            const QByteArray input = readAll(cases.filePath(c + QStringLiteral("/input.prn")), &ok);
            if (ok)
                QTest::newRow(qPrintable(other + u'/' + c)) << input;
        }
    }
}

QString runOnBadInput(const QByteArray& input, const Command& command, const QString& layout) {
    SplitWorld w;
    if (!layout.isEmpty())
        w.loadLayout(layout);
    // Two flagged clients: K17 has no print file, and B22 has print file G1.
    w.addClient(QStringLiteral("K17"), true);
    w.addClient(QStringLiteral("B22"), true, QStringLiteral("G1"));
    if (!layout.isEmpty())
        w.loadLayout(layout);
    const QString printFile = QStringLiteral("C:\\PRN\\OTHER.PRN");
    w.putFile(printFile, input);
    w.ui.openAnswers.push_back(printFile);
    const QMap<QString, QByteArray> before = w.driveC();
    command(w.rs, w.ui);

    QStringList problems;
    if (w.ui.boxes.size() != 1)
        problems << QStringLiteral("%1 boxes shown").arg(w.ui.boxes.size());
    // Success means the only box starts with "Your " and the print file's path. SplitDone must
    // then be 1, and otherwise 0.
    const bool success = !w.ui.boxes.isEmpty() && w.ui.boxes[0].text.startsWith(QStringLiteral("Your ") + printFile);
    if (w.rs.SplitDone != (success ? 1 : 0))
        problems << QStringLiteral("SplitDone %1 after \"%2\"").arg(w.rs.SplitDone).arg(w.ui.boxes.value(0).text);
    for (auto [rel, bytes] : w.driveC().asKeyValueRange())
        if (!rel.startsWith(QStringLiteral("REPORTS/")) && before.value(rel) != bytes)
            problems << QStringLiteral("changed outside the output folder: ") + rel;
    return problems.join(u'\n');
}

}  // namespace golden
