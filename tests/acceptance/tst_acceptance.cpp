// The acceptance cases of tests/fixtures/acceptance (tools/import_acceptance.sh copies them):
// each is one run of one menu entry on a freshly installed program folder, with the output
// folder it must leave and the box it must end in. A case runs through the entry's command as
// the libraries connect it, without a window: the open dialog answers the print file, the
// prefix dialog the case's prefix, every other box its default button.
#include "frame/about_form.h"
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/menu_table.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "html/html_commands.h"
#include "mail/mail_commands.h"
#include "master/master_commands.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "split/split_commands.h"
#include "split_special/special_splitters.h"
#include "support/fake_host.h"
#include "support/golden.h"
#include "support/scripted_ui.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Case folders sit two levels down, one folder per family and one per case, and cases_data walks
// exactly those two levels.
const QString kCases = QStringLiteral(VANTRELL_FIXTURES "/acceptance");

// Cases whose expected output a decision or the report's own reading contradicts: the case's
// path, and why. They still run and still show their difference (as an expected failure).
const QMap<QString, QString>& disputed() {
    // Empty, so every case must pass outright; an entry keyed by "family/case" would turn that
    // case's failing check into an expected failure.
    static const QMap<QString, QString> cases = {};
    return cases;
}

// A file that cannot be opened or does not parse gives an empty object, so a case without
// case.json falls through every key to the default BSE entry.
QJsonObject readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// An unreadable file reads as empty bytes; a case without print.prn still runs, on an empty print
// file.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first. QFAIL marks the test failed but returns only from this helper, so
// the caller carries on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QFAIL(qPrintable(QStringLiteral("cannot write ") + path));
    f.write(bytes);
}

// A caption as the menu shows it: "&&" is an ampersand, a single "&" marks the access key.
QString plainCaption(const char* caption) {
    // Each "&" with a character after it is dropped and that character kept: "&&" yields "&", "&F"
    // yields "F". A lone trailing "&" is dropped.
    QString shown;
    const QString c = QString::fromLatin1(caption);
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c.at(i) == u'&' && i + 1 < c.size())
            ++i;
        else if (c.at(i) == u'&')
            continue;
        shown += c.at(i);
    }
    return shown;
}

// The object name of the entry at a caption path from the menu bar ("File", ...), or of the
// first entry with that caption when only the caption is given.
bool shownAs(const MenuEntry& e, const QString& caption) {
    // An entry matches on its displayed caption or on its text(), whichever the case was written
    // against.
    return plainCaption(e.caption) == caption || e.text() == caption;
}

// Starts among top-level entries (empty parent name) and at each level takes the first child whose
// caption matches, in table order. A level with no match, or an empty path, gives an empty name,
// which run() reports as "no menu entry".
QString entryAt(const QStringList& path) {
    QString parent;
    QString found;
    for (const QString& caption : path) {
        found.clear();
        for (const MenuEntry& e : menuTable())
            if (e.parentName() == parent && shownAs(e, caption)) {
                found = e.objectName();
                break;
            }
        if (found.isEmpty())
            return {};
        parent = found;
    }
    return found;
}

// Only command entries count, so a submenu sharing the caption is passed over; the first match in
// table order wins.
QString entryCaptioned(const QString& caption) {
    for (const MenuEntry& e : menuTable())
        if (e.kind == MenuKind::Command && shownAs(e, caption))
            return e.objectName();
    return {};
}

// The about box's maintenance entry of a caption ("Update Data").
QString maintenanceEntry(const QString& caption) {
    // The assert checks that the about box still offers exactly these five entries. With asserts
    // compiled out, an unknown caption gives an empty name.
    static const QMap<QString, QString> names = {
        {QStringLiteral("Update Master"), QStringLiteral("MnuUpdateMast")},
        {QStringLiteral("Update Data"), QStringLiteral("MnuUpdatedata")},
        {QStringLiteral("Update FO Contract Record"), QStringLiteral("MnuUpdateFOdata")},
        {QStringLiteral("Update BSE Header"), QStringLiteral("MnuUpdateBheader")},
        {QStringLiteral("Update FO Bill Record"), QStringLiteral("MnuUpdateFOBillData")},
    };
    const QString name = names.value(caption.trimmed());
    Q_ASSERT(!name.isEmpty() && FrmAbout::maintenanceEntries().size() == 5);
    return name;
}

// A value that is not an array gives an empty list; elements that are not strings become empty
// strings.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

// A master row: code, e-mail flag, print group; fields in double quotes may hold commas.
QStringList csvRow(const QString& line) {
    // Trace for A,"x,""y""",2: "A", then x,"y" (the comma is quoted, the doubled quote is one
    // quote), then "2". A quote may open anywhere in a field.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"')
                cur += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                cur += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

void loadMaster(RunState& rs, const QString& csv) {
    // The first line is the header and is dropped. A missing master.csv splits into one empty
    // line, which is then removed, so no rows are added.
    QStringList lines = QString::fromLatin1(readBytes(csv)).split(u'\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    dao::Recordset& m = *rs.MasterRs;
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList f = csvRow(line);
        const QString code = f.value(0);
        // Rows with an empty code are skipped, among them the empty piece after a final newline.
        if (code.isEmpty())
            continue;
        const QString flag = f.value(1).trimmed();
        // Any of 1, -1, True or Yes (any letter case) sets the e-mail flag; anything else,
        // including an empty field, clears it.
        const bool set = flag == u"1" || flag == u"-1" || flag.compare(u"True", Qt::CaseInsensitive) == 0 ||
                         flag.compare(u"Yes", Qt::CaseInsensitive) == 0;
        m.addNew();
        m.setValue(QStringLiteral("MSACCODE"), code);
        m.setValue(QStringLiteral("MSACNAME"), QStringLiteral("CLIENT ") + code);
        m.setValue(QStringLiteral("MSEMAIL"), code.toLower() + QStringLiteral("@example.invalid"));
        m.setValue(QStringLiteral("EMAILFILE"), set);
        m.setValue(QStringLiteral("FLAG"), false);
        // PRINTFILE is set only when the third field is present and non-empty; otherwise it keeps
        // whatever addNew gave it.
        if (!f.value(2).isEmpty())
            m.setValue(QStringLiteral("PRINTFILE"), f.value(2));
        m.update();
    }
}

// What the run ended in, in the cases' words.
QString outcomeOf(const ScriptedUi& ui) {
    // Checked in priority order across all boxes: a box starting with a number, e.g. "-5 Cannot
    // open" giving "error -5", beats a wrong-format box, which beats a success box, whatever order
    // they were shown in.
    static const QRegularExpression numbered(QStringLiteral("^(-?\\d+)( |\\r|$)"));
    for (const ShownBox& b : ui.boxes)
        if (const auto m = numbered.match(b.text); m.hasMatch())
            return QStringLiteral("error ") + m.captured(1);
    for (const ShownBox& b : ui.boxes)
        if (b.text.contains(u"Wrong File format"))
            return QStringLiteral("wrong format");
    for (const ShownBox& b : ui.boxes)
        if (b.text.contains(u"Successfully Splited"))
            return QStringLiteral("success");
    if (ui.boxes.isEmpty())
        return QStringLiteral("nothing happens");
    return QStringLiteral("box: ") + ui.boxes.last().text;
}

QString firstDifference(const QByteArray& want, const QByteArray& got) {
    // i ends at the first differing byte, or at the shorter length when one is a prefix of the
    // other.
    qsizetype i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    const qsizetype line = want.left(i).count('\n') + 1;
    // Shows 70 bytes starting 30 before the difference (at byte 100: bytes 70 to 139),
    // percent-encoding all but letters, digits and the listed punctuation so control bytes stay
    // readable.
    auto around = [i](const QByteArray& b) {
        return QString::fromLatin1(b.mid(qMax<qsizetype>(0, i - 30), 70).toPercentEncoding(" :,.()-/*"));
    };
    return QStringLiteral("line %1 (byte %2): want \"%3\" got \"%4\"")
        .arg(line).arg(i).arg(around(want), around(got));
}

// One case's run on a program folder of its own.
class CaseRun {
public:
    // tmp_ is declared before folder_ and rs_, so the temporary folder exists when the body
    // installs into it.
    explicit CaseRun(const QString& dir) : dir_(dir), case_(readJson(dir + QStringLiteral("/case.json"))) {
        folder_ = tmp_.path() + QStringLiteral("/home");
        installIfMissing(folder_, QStringLiteral("/opt/vantrell/bin"));
        QDir().mkpath(folder_ + QStringLiteral("/drive_c/PRN"));
        rs_.ProgramFolder = folder_;
    }
    ~CaseRun() {
        // The recordsets are released first, then whichever databases are open are closed.
        rs_.MasterRs.reset();
        rs_.SettingRs.reset();
        rs_.ContractRs.reset();
        if (rs_.MainDb)
            rs_.MainDb->close();
        if (rs_.ContractDb)
            rs_.ContractDb->close();
    }

    // Runs the case; the differences from what it expects, empty when none.
    QStringList run() {
        // setUp ends with start-up, so OutFolder below is read only after start-up has run.
        setUp();
        const QString name = commandName();
        if (name.isEmpty())
            return {QStringLiteral("no menu entry for the case")};

        const QString printName = case_.value(u"input_name").toString(QStringLiteral("PRINT.PRN"));
        const QString printDos = (case_.value(u"input_in_outfolder").toBool() ? rs_.OutFolder
                                                                               : QStringLiteral("C:\\PRN\\")) +
                                 printName;
        writeBytes(rs_.FileSys().toNativeForCreate(printDos), readBytes(dir_ + QStringLiteral("/print.prn")));
        // Boxes shown by setup's maintenance steps are cleared so that only the command's own
        // boxes decide the outcome.
        ui_.clearRecords();
        ui_.openAnswers.push_back(printDos);
        ui_.prefixAnswers.push_back({case_.value(u"prefix").toString(), true});
        // An object name the host does not know runs nothing; compare still runs and will usually
        // find "nothing happens".
        if (const auto command = host_.command(name))
            command();
        return compare();
    }

private:
    void startIfNeeded() {
        // Both maintenance steps and the end of setUp call this, so start-up, command registration
        // and the master load happen once per case, before the first command.
        if (started_)
            return;
        started_ = true;
        startUp(rs_, ui_);
        rs_.RunDate = runDate_;
        registerFrameCommands(host_);
        registerMasterCommands(host_);
        registerSplitCommands(host_);
        registerMailCommands(host_);
        registerSpecialSplitCommands(host_);
        registerHtmlCommands(host_);
        loadMaster(rs_, dir_ + QStringLiteral("/master.csv"));
        if (case_.value(u"harness_only").toBool()) {
            const QString harness = dir_ + QStringLiteral("/harness/");
            const QString date = golden::caseOption(harness, QStringLiteral("date"));
            // A harness date replaces the run date on both sides, so dated() expects names with
            // the date the program used.
            if (!date.isEmpty())
                runDate_ = rs_.RunDate = QDate::fromString(date, Qt::ISODate);
            if (QFileInfo::exists(harness + QStringLiteral("contract.txt"))) {
                auto contract = rs_.ContractDb->openTable(QStringLiteral("contract"));
                loadLayoutRows(*contract, harness + QStringLiteral("contract.txt"));
            }
        }
    }

    // Keys are destinations under the program folder, values sources under the case folder.
    void copyIn(const QJsonObject& files) {
        for (auto it = files.begin(); it != files.end(); ++it)
            writeBytes(folder_ + u'/' + it.key(), readBytes(dir_ + u'/' + it.value().toString()));
    }

    void setIni(const QString& section, const QString& key, const QString& value) {
        // Each call opens the ini anew; QSettings writes the change out when ini goes out of
        // scope.
        QSettings ini(iniFilePath(folder_), QSettings::IniFormat);
        ini.setValue(section + u'/' + key, value);
    }

    void runMaintenance(const QStringList& path) {
        startIfNeeded();
        // Only a two-item path starting with "Main Menu" runs anything; any other path is ignored
        // silently.
        if (path.size() == 2 && path.first() == u"Main Menu") {
            if (const auto command = host_.command(maintenanceEntry(path.last())))
                command();
        }
    }

    void setUp() {
        // Setup steps run in list order, and within one step copy, then ini, then menu.
        if (case_.contains(u"setup")) {
            for (const QJsonValue& v : case_.value(u"setup").toArray()) {
                const QJsonObject step = v.toObject();
                if (step.contains(u"copy"))
                    copyIn(step.value(u"copy").toObject());
                if (step.contains(u"ini")) {
                    const QJsonObject sections = step.value(u"ini").toObject();
                    for (auto s = sections.begin(); s != sections.end(); ++s) {
                        const QJsonObject keys = s.value().toObject();
                        for (auto k = keys.begin(); k != keys.end(); ++k)
                            setIni(s.key(), k.key(), k.value().toString());
                    }
                }
                if (step.contains(u"menu"))
                    runMaintenance(strings(step.value(u"menu")));
                // "message"/"press" and "button" answer boxes the scripted UI answers by default.
            }
        } else {
            copyIn(case_.value(u"layout_files").toObject());
            if (case_.contains(u"firm_name"))
                setIni(QStringLiteral("Install"), QStringLiteral("FirmName"), case_.value(u"firm_name").toString());
            if (const QJsonValue c = case_.value(u"contname_txt"); c.isString())
                writeBytes(folder_ + QStringLiteral("/ContName.txt"), readBytes(dir_ + u'/' + c.toString()));
            QList<QStringList> loaders;
            if (case_.contains(u"layout_loader"))
                loaders << strings(case_.value(u"layout_loader"));
            for (const QJsonValue& l : case_.value(u"layout_loaders").toArray())
                loaders << strings(l);
            // Older cases spell loader paths from "About"; stripping it leaves the "Main Menu"
            // form runMaintenance accepts.
            for (QStringList path : loaders) {
                if (!path.isEmpty() && path.first() == u"About")
                    path.removeFirst();
                runMaintenance(path);
            }
        }
        startIfNeeded();
    }

    QString commandName() const {
        // Precedence: an explicit command name, then a caption path, then a bare caption.
        if (case_.contains(u"command"))
            return case_.value(u"command").toString();
        if (case_.contains(u"menu_path"))
            return entryAt(strings(case_.value(u"menu_path")));
        if (case_.value(u"menu").isString())
            return entryCaptioned(case_.value(u"menu").toString());
        // The cases without an entry are contract notes of the BSE entry.
        return QStringLiteral("MnuSplitfilesBSE");
    }

    // A file name with the run date where the case holds its token.
    QString dated(QString name) const {
        const QString date = runDate_.toString(QStringLiteral("ddMMyyyy"));
        const QJsonValue placeholder = case_.value(u"run_date_placeholder");
        // The eight-digit ddMMyyyy run date replaces the date token, "@DATE@" unless the case
        // names another.
        name.replace(case_.value(u"date_token").toString(QStringLiteral("@DATE@")), date);
        // An absent run_date_placeholder reads as undefined, not null, so "DDMMYYYY" is still
        // replaced; only an explicit JSON null turns this second replacement off.
        if (!placeholder.isNull())
            name.replace(placeholder.toString(QStringLiteral("DDMMYYYY")), date);
        return name;
    }

    QStringList compare() {
        QStringList problems;
        const QJsonObject want = readJson(dir_ + QStringLiteral("/expected_outcome.json"));
        // Expected outcomes written as "failure N" are matched against the "error N" form
        // outcomeOf produces.
        const QString wantOutcome = want.value(u"outcome").toString().replace(QStringLiteral("failure "),
                                                                            QStringLiteral("error "));
        const QString gotOutcome = outcomeOf(ui_);
        if (gotOutcome != wantOutcome)
            problems << QStringLiteral("outcome: want %1, got %2 (%3)")
                            .arg(wantOutcome, gotOutcome, ui_.boxTexts().join(QStringLiteral(" | ")));
        // SplitDone is checked only when the expectation gives it as a number.
        if (want.value(u"SplitDone").isDouble() && want.value(u"SplitDone").toInt() != rs_.SplitDone)
            problems << QStringLiteral("SplitDone: want %1, got %2").arg(want.value(u"SplitDone").toInt()).arg(rs_.SplitDone);

        // Output files by name without regard to letter case.
        QMap<QString, QByteArray> got;
        QMap<QString, QString> gotNames;
        const QString out = rs_.FileSys().toNativeFolder(rs_.OutFolder);
        for (auto [name, bytes] : golden::folderFiles(out).asKeyValueRange()) {
            // Names differing only in letter case collapse to one key, the later file winning;
            // gotNames keeps a real name for reporting.
            got.insert(name.toUpper(), bytes);
            gotNames.insert(name.toUpper(), name);
        }

        // A properties case checks only the files it names, by content, and returns without
        // looking at any expected folder.
        if (case_.contains(u"properties")) {
            const QJsonObject props = case_.value(u"properties").toObject();
            for (auto it = props.begin(); it != props.end(); ++it) {
                const QString file = dated(it.key());
                const QString key = file.toUpper();
                const QJsonObject p = it.value().toObject();
                const QStringList has = strings(p.value(u"has"));
                const QStringList hasNot = strings(p.value(u"not"));
                // An empty string in "not" means the file itself must not exist.
                if (hasNot.contains(QString())) {
                    if (got.contains(key))
                        problems << file + QStringLiteral(" must not exist");
                    continue;
                }
                if (!got.contains(key)) {
                    // A missing file is a problem only when some text is required of it.
                    if (!has.isEmpty())
                        problems << QStringLiteral("missing output file ") + file;
                    continue;
                }
                const QByteArray bytes = got.value(key);
                // Required and forbidden texts are matched as Latin-1 bytes anywhere in the file.
                for (const QString& t : has)
                    if (!bytes.contains(t.toLatin1()))
                        problems << QStringLiteral("%1 lacks \"%2\"").arg(file, t.toLatin1().toPercentEncoding(" :,.()-/*"));
                for (const QString& t : hasNot)
                    if (bytes.contains(t.toLatin1()))
                        problems << QStringLiteral("%1 holds \"%2\"").arg(file, t.toLatin1().toPercentEncoding(" :,.()-/*"));
            }
            return problems;
        }

        const QString expectedDir = dir_ + QStringLiteral("/expected");
        // Without an expected folder only the outcome and SplitDone are checked.
        if (!QFileInfo::exists(expectedDir))
            return problems;
        QSet<QString> seen;
        for (auto [name, bytes] : golden::folderFiles(expectedDir).asKeyValueRange()) {
            const QString key = dated(name).toUpper();
            seen.insert(key);
            if (!got.contains(key))
                problems << QStringLiteral("missing output file ") + dated(name);
            else if (got.value(key) != bytes)
                problems << QStringLiteral("%1 differs: %2").arg(dated(name), firstDifference(bytes, got.value(key)));
        }
        // Any output file that matches no expected name is reported under the name the run gave
        // it.
        for (const QString& key : got.keys())
            if (!seen.contains(key))
                problems << QStringLiteral("unexpected output file ") + gotNames.value(key);
        return problems;
    }

    QString dir_;
    QJsonObject case_;
    // Removed with the CaseRun, so each case starts from a fresh program folder.
    QTemporaryDir tmp_;
    QString folder_;
    RunState rs_;
    ScriptedUi ui_;
    FakeHost host_{rs_, ui_};
    bool started_ = false;
    // Today unless a harness date replaces it in startIfNeeded.
    QDate runDate_ = QDate::currentDate();
};

}  // namespace

class TstAcceptance : public QObject {
    Q_OBJECT
private slots:
    void cases_data() {
        QTest::addColumn<QString>("caseDir");
        // A regular expression matched against each "family/case" path keeps only the matching
        // rows; when unset, every case runs.
        const QString only = qEnvironmentVariable("VANTRELL_ACCEPTANCE_CASES");
        QStringList dirs;
        for (const QFileInfo& family : QDir(kCases).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QFileInfo& c : QDir(family.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                dirs << c.filePath();
        // The count is taken before filtering, so a narrow filter does not trip it.
        QVERIFY2(dirs.size() >= 268, "the acceptance cases are missing");
        for (const QString& d : dirs) {
            const QString name = QDir(kCases).relativeFilePath(d);
            if (only.isEmpty() || name.contains(QRegularExpression(only)))
                QTest::newRow(qPrintable(name)) << d;
        }
    }

    void cases() {
        QFETCH(QString, caseDir);
        const QString name = QDir(kCases).relativeFilePath(caseDir);
        // The CaseRun is a temporary: its databases are closed and its folder removed before the
        // problems are verified.
        const QStringList problems = CaseRun(caseDir).run();
        if (disputed().contains(name))
            QEXPECT_FAIL("", qPrintable(disputed().value(name)), Continue);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TstAcceptance)
#include "tst_acceptance.moc"
