// Start-up, closing and the first start's installation, without a window.
#include "frame/install.h"
#include "frame/run_state.h"
#include "frame/startup.h"
#include "platform/ini_file.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/outbox.h"
#include "support/scripted_ui.h"
#include "support/counting_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Title of error boxes raised during start-up; shownKeys uses it to tell them apart from untitled
// notices.
const QString kWarning = QStringLiteral("Vantrell Warning");
// Text expected when closing by Exit, with three blanks after the number; closing by the window
// uses four blanks (see closingFailuresGoOn_data).
const QString kObjectNotSet = QStringLiteral("91   Object variable or With block variable not set");

// A program folder made by the installation, in a folder of its own.
struct Installed {
    // The temporary directory removes the whole installed tree when the test ends.
    QTemporaryDir dir;
    QString folder;

    Installed() {
        // A subfolder that does not exist yet, because installIfMissing leaves an existing folder
        // untouched.
        folder = dir.path() + QStringLiteral("/home");
        // The second argument becomes the archiver path in the installed row, reached through the
        // z: link to "/", giving "Z:\opt\vantrell\bin".
        installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    }
    QString file(const QString& rel) const { return folder + QLatin1Char('/') + rel; }

    // Truncate replaces everything the installation wrote, including its [Mail] and [Archive]
    // sections.
    void writeIni(const QByteArray& text) const {
        QFile f(iniFilePath(folder));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Runs SQL on the main database while the program does not hold it.
    void onMainDb(const QString& sql, const QVariantList& params = {}) const {
        auto db = dao::Database::open(file(QStringLiteral("DRAVO.MDB")), false);
        db->execute(sql, params);
        db->close();
    }
};

// Each box as one line: the title (empty when none was given), "|", the text.
QStringList shown(const ScriptedUi& ui) {
    QStringList out;
    for (const ShownBox& b : ui.boxes)
        out << b.title + QLatin1Char('|') + b.text;
    return out;
}

// A box's number for error boxes of start-up, its text for the others.
QStringList shownKeys(const ScriptedUi& ui) {
    QStringList out;
    for (const ShownBox& b : ui.boxes)
        out << (b.title == kWarning ? b.text.section(QStringLiteral("   "), 0, 0) : b.text);
    return out;
}

// Records view calls in the order they happen; firmName reads the third entry as the firm text.
class RecordingView : public StartupView {
public:
    QStringList calls;
    void maximise() override { calls << QStringLiteral("maximise"); }
    void setCaption(const QString& c) override { calls << QStringLiteral("caption:") + c; }
    void setFirmText(const QString& t) override { calls << QStringLiteral("firm:") + t; }
};

void start(RunState& rs, ScriptedUi& ui, const Installed& home, StartupView* view = nullptr) {
    // startUp finds its databases and the ini file through ProgramFolder, so that folder must be
    // set first.
    rs.ProgramFolder = home.folder;
    startUp(rs, ui, view);
}

}  // namespace

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void installMakesTheProgramFolder();
    void installLeavesAnExistingFolder();
    void installFailureLeavesNothing();
    void freshStartShowsOnlyTheOutlookBox();
    void settings_data();
    void settings();
    void settingTableWithoutRows();
    void damagedDatabases_data();
    void damagedDatabases();
    void errorBoxText_data();
    void errorBoxText();
    void firmName_data();
    void firmName();
    void sendListRowsGoneAfterStart();
    void defaultPasswordWrittenOnce_data();
    void defaultPasswordWrittenOnce();
    void senderAddressChecked_data();
    void senderAddressChecked();
    void unfinishedArchivesGoneAfterStart();
    void closing_data();
    void closing();
    void closingFailuresGoOn_data();
    void closingFailuresGoOn();
};

void TstStartup::installMakesTheProgramFolder() {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/data/vantrell");
    QVERIFY(installIfMissing(folder, QStringLiteral("/opt/vantrell/bin")));

    // 0x0077 masks the group and other permission bits, so a result of zero means only the owner
    // has any access.
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFile::Permissions());
    for (const QString& db : {QStringLiteral("DRAVO.MDB"), QStringLiteral("CONTRACT.MDB"),
                              QStringLiteral("system/CLI32.MDB"), QStringLiteral("UPLOAD/PRNFILE.MDB")}) {
        const QFileInfo fi(folder + QLatin1Char('/') + db);
        QVERIFY2(fi.isFile(), qPrintable(db));
        QCOMPARE(fi.permissions() & 0x0077, QFile::Permissions());
        // Opening and closing each file shows it is a usable database, not merely a file.
        dao::Database::open(fi.filePath(), false)->close();
    }
    // The c: link leads to drive_c and the z: link to "/", so DOS paths such as "C:\REPORTS"
    // resolve to native folders.
    QCOMPARE(QFileInfo(folder + QStringLiteral("/dosdevices/c:")).symLinkTarget(),
             QDir::cleanPath(folder + QStringLiteral("/drive_c")));
    QCOMPARE(QFileInfo(folder + QStringLiteral("/dosdevices/z:")).symLinkTarget(), QStringLiteral("/"));
    QVERIFY(QFileInfo(folder + QStringLiteral("/drive_c/REPORTS")).isDir());

    auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
    auto setting = db->openTable(QStringLiteral("SETTING"));
    QCOMPARE(setting->recordCount(), 1);
    QCOMPARE(setting->value(QStringLiteral("Drive")).toString(), QStringLiteral("C:\\"));
    QCOMPARE(setting->value(QStringLiteral("Path")).toString(), QStringLiteral("\\REPORTS"));
    // The archiver path is the z: drive followed by the binaries folder written with backslashes.
    QCOMPARE(setting->value(QStringLiteral("winzip")).toString(), QStringLiteral("Z:\\opt\\vantrell\\bin"));
    QCOMPARE(setting->value(QStringLiteral("outlook")).toString(), QString());
    QCOMPARE(setting->value(QStringLiteral("DsPath")).toString(), QString());

    QFile ini(iniFilePath(folder));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    QVERIFY(text.contains(QStringLiteral("[Install]\nFirmName=\n")));
    QVERIFY(text.contains(QStringLiteral("[Mail]\n")));
    QVERIFY(text.contains(QStringLiteral("Outbox=") + folder + QStringLiteral("/Outbox\n")));
    QVERIFY(text.contains(QStringLiteral("From=")));
    // The default archive password is written down, derived from the firm name (not set yet).
    QVERIFY(text.contains(QStringLiteral("[Archive]\nDefaultPassword=\n")));
    QCOMPARE(QFileInfo(ini).permissions() & 0x0077, QFile::Permissions());

    // Nothing of the building is left beside it.
    QCOMPARE(QDir(dir.path() + QStringLiteral("/data")).entryList(QDir::AllEntries | QDir::Hidden |
                                                                   QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("vantrell")});
}

void TstStartup::installLeavesAnExistingFolder() {
    QTemporaryDir dir;
    // A folder that already exists gives false, and nothing is written into it.
    QVERIFY(!installIfMissing(dir.path(), QStringLiteral("/opt/vantrell/bin")));
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TstStartup::installFailureLeavesNothing() {
    QTemporaryDir dir;
    // A plain file named "data" stops the parent folder from being created. The installation then
    // throws AppError and leaves nothing except the blocker.
    QFile blocker(dir.path() + QStringLiteral("/data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(AppError, installIfMissing(dir.path() + QStringLiteral("/data/vantrell"),
                                                        QStringLiteral("/opt/vantrell/bin")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("data")});
}

void TstStartup::freshStartShowsOnlyTheOutlookBox() {
    Installed home;
    home.writeIni("[Install]\nFirmName=ACME Stock Brokers\n");
    RunState rs;
    ScriptedUi ui;
    RecordingView view;
    start(rs, ui, home, &view);

    // The installed row has an empty mail program, so only its notice appears; the empty signing
    // folder has no check.
    QCOMPARE(shown(ui), QStringList{QStringLiteral("|Outlook Path not Defined")});
    // The view is maximised, then captioned, then given the firm name with four leading blanks.
    QCOMPARE(view.calls, (QStringList{QStringLiteral("maximise"),
                                      QStringLiteral("caption:Vantrell 4.1 Orvanti Software Consultants (Prop.)"),
                                      QStringLiteral("firm:    ACME Stock Brokers")}));
    QCOMPARE(rs.SystemFolder, home.folder + QStringLiteral("/system"));
    QCOMPARE(rs.FirmName, QStringLiteral("ACME Stock Brokers"));
    QCOMPARE(rs.StatusText, rs.FirmName);
    QCOMPARE(ui.status(), rs.FirmName);
    QCOMPARE(rs.AppCompany, QStringLiteral("Orvanti Software Consultants (Prop.)"));
    QCOMPARE(rs.ZipFlag, 0);
    // SqlText holds the statement that empties the send list table.
    QCOMPARE(rs.SqlText, QStringLiteral("DELETE * FROM DRAVO"));
    QCOMPARE(ui.CmDialog1.DialogTitle, QStringLiteral("Vantrell File Select"));
    QCOMPARE(rs.ZipFolder, QStringLiteral("Z:\\opt\\vantrell\\bin"));
    QCOMPARE(rs.OutFolder, QStringLiteral("C:\\REPORTS\\"));
    QCOMPARE(ui.CmDialog1.InitDir, rs.OutFolder);
    // OutFolder resolves through the c: link to the drive_c/REPORTS folder.
    QCOMPARE(rs.FileSys().toNativeFolder(rs.OutFolder),
             QFileInfo(home.file(QStringLiteral("drive_c/REPORTS"))).canonicalFilePath());
    QVERIFY(rs.ContractDb && rs.SendListDb && rs.MainDb);
    // The send list database is opened exclusively, while the main and layout databases are
    // shared.
    QVERIFY(rs.SendListDb->isExclusive());
    QVERIFY(!rs.MainDb->isExclusive() && !rs.ContractDb->isExclusive());
    QVERIFY(rs.SendListRs && rs.MasterRs && rs.SettingRs);
    QCOMPARE(rs.SettingRs->type(), dao::RecordsetType::Table);
    QCOMPARE(rs.MasterRs->type(), dao::RecordsetType::Table);
}

void TstStartup::settings_data() {
    QTest::addColumn<QVariantList>("row");  // outlook, winzip, DsPath, Drive, Path; invalid = Null
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("outFolder");
    QTest::addColumn<QStringList>("copies");  // MailProgram, ZipFolder, SignFolder, DefaultDrive, DefaultPath

    const QString mail = QStringLiteral("C:\\Mail\\mail.exe");
    const QString zip = QStringLiteral("C:\\Zip");
    const QString ds = QStringLiteral("C:\\Sign");
    const QString nul = QStringLiteral("94   Invalid use of Null");

    QTest::newRow("all set") << QVariantList{mail, zip, ds, QStringLiteral("D:\\"), QStringLiteral("\\OUT")}
                             << QStringList{} << QStringLiteral("D:\\OUT\\")
                             << QStringList{mail, zip, ds, QStringLiteral("D:\\"), QStringLiteral("\\OUT")};
    // OutFolder is the first two characters of Drive, then Path, then a backslash: "D:" + "OUT" +
    // "\" gives "D:OUT\".
    QTest::newRow("path without backslash")
        << QVariantList{mail, zip, ds, QStringLiteral("D:\\"), QStringLiteral("OUT")} << QStringList{}
        << QStringLiteral("D:OUT\\")
        << QStringList{mail, zip, ds, QStringLiteral("D:\\"), QStringLiteral("OUT")};
    // Values made only of blanks count as not defined, yet are copied unchanged; OutFolder becomes
    // "  " + "  " + "\".
    QTest::newRow("blanks only kept")
        << QVariantList{QStringLiteral("   "), QStringLiteral(" "), QString(), QStringLiteral("  "), QStringLiteral("  ")}
        << QStringList{QStringLiteral("|Outlook Path not Defined"), QStringLiteral("|Winzip Path not Defined"),
                       QStringLiteral("|Default Drive not Defined"), QStringLiteral("|PRN file Path not Defined")}
        << QStringLiteral("    \\")
        << QStringList{QStringLiteral("   "), QStringLiteral(" "), QString(), QStringLiteral("  "), QStringLiteral("  ")};
    QTest::newRow("sign folder has no test")
        << QVariantList{mail, zip, QString(), QStringLiteral("C:\\"), QStringLiteral("\\REPORTS")}
        << QStringList{} << QStringLiteral("C:\\REPORTS\\")
        << QStringList{mail, zip, QString(), QStringLiteral("C:\\"), QStringLiteral("\\REPORTS")};
    // Only blanks count as empty, so a tab passes the check.
    QTest::newRow("a tab is not blank")
        << QVariantList{QStringLiteral("\t"), zip, ds, QStringLiteral("C:\\"), QStringLiteral("\\R")}
        << QStringList{} << QStringLiteral("C:\\R\\")
        << QStringList{QStringLiteral("\t"), zip, ds, QStringLiteral("C:\\"), QStringLiteral("\\R")};
    // Each Null field shows the 94 box when it is read and leaves its copy empty, and each check
    // then adds its notice. Drive is set, so it gives neither; OutFolder is "C:" + "" + "\".
    QTest::newRow("fields without value")
        << QVariantList{QVariant(), QVariant(), QVariant(), QStringLiteral("C:\\"), QVariant()}
        << QStringList{kWarning + QLatin1Char('|') + nul, QStringLiteral("|Outlook Path not Defined"),
                       kWarning + QLatin1Char('|') + nul, kWarning + QLatin1Char('|') + nul,
                       QStringLiteral("|Winzip Path not Defined"), kWarning + QLatin1Char('|') + nul,
                       QStringLiteral("|PRN file Path not Defined")}
        << QStringLiteral("C:\\")
        << QStringList{QString(), QString(), QString(), QStringLiteral("C:\\"), QString()};
}

void TstStartup::settings() {
    QFETCH(QVariantList, row);
    QFETCH(QStringList, boxes);
    QFETCH(QString, outFolder);
    QFETCH(QStringList, copies);

    Installed home;
    // The row's values bind in the order outlook, winzip, DsPath, Drive, Path, and an invalid
    // QVariant binds as Null.
    home.onMainDb(QStringLiteral("UPDATE SETTING SET outlook = ?, winzip = ?, DsPath = ?, Drive = ?, Path = ?"),
                  row);
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);

    QCOMPARE(shown(ui), boxes);
    QCOMPARE(rs.OutFolder, outFolder);
    QCOMPARE(ui.CmDialog1.InitDir, outFolder);
    QCOMPARE((QStringList{rs.MailProgram, rs.ZipFolder, rs.SignFolder, rs.DefaultDrive, rs.DefaultPath}), copies);
}

void TstStartup::settingTableWithoutRows() {
    Installed home;
    home.onMainDb(QStringLiteral("DELETE * FROM SETTING"));
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);

    // With no row, every read fails with 3021 and every check adds its notice. OutFolder is then
    // just "\", made of an empty drive, an empty path and the trailing backslash.
    const QString noRow = kWarning + QStringLiteral("|3021   No current record.");
    QCOMPARE(shown(ui), (QStringList{noRow, QStringLiteral("|Outlook Path not Defined"), noRow, noRow,
                                     QStringLiteral("|Winzip Path not Defined"), noRow,
                                     QStringLiteral("|Default Drive not Defined"), noRow,
                                     QStringLiteral("|PRN file Path not Defined")}));
    QCOMPARE(rs.OutFolder, QStringLiteral("\\"));
    QCOMPARE(ui.CmDialog1.InitDir, QStringLiteral("\\"));
    // Start-up goes on past the failed reads and still opens the other recordsets.
    QVERIFY(rs.MasterRs && rs.SendListRs);
}

void TstStartup::damagedDatabases_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("boxes");

    const QString outlook = QStringLiteral("Outlook Path not Defined");
    // The boxes seen when the settings cannot be read at all: 91 for each read, interleaved with
    // every check's notice.
    const QStringList noSettings{QStringLiteral("91"), outlook, QStringLiteral("91"), QStringLiteral("91"),
                                 QStringLiteral("Winzip Path not Defined"), QStringLiteral("91"),
                                 QStringLiteral("Default Drive not Defined"), QStringLiteral("91"),
                                 QStringLiteral("PRN file Path not Defined")};

    // The row name lists the three steps that fail in turn: opening, emptying and the table.
    QTest::newRow("send list missing: open, emptying, table")
        << QStringLiteral("system/CLI32.MDB") << QStringLiteral("missing")
        << QStringList{QStringLiteral("3024"), QStringLiteral("91"), QStringLiteral("91"), outlook};
    QTest::newRow("send list not a database")
        << QStringLiteral("system/CLI32.MDB") << QStringLiteral("garbage")
        << QStringList{QStringLiteral("3343"), QStringLiteral("91"), QStringLiteral("91"), outlook};
    QTest::newRow("send list without its table")
        << QStringLiteral("system/CLI32.MDB") << QStringLiteral("empty database")
        << QStringList{QStringLiteral("3078"), QStringLiteral("3078"), outlook};
    QTest::newRow("system folder missing")
        << QStringLiteral("system") << QStringLiteral("missing")
        << QStringList{QStringLiteral("3044"), QStringLiteral("91"), QStringLiteral("91"), outlook};
    QTest::newRow("layout database missing")
        << QStringLiteral("CONTRACT.MDB") << QStringLiteral("missing")
        << QStringList{QStringLiteral("3024"), outlook};
    QTest::newRow("main database missing")
        << QStringLiteral("DRAVO.MDB") << QStringLiteral("missing")
        << QStringList{QStringLiteral("3024"), QStringLiteral("91"), QStringLiteral("91")} + noSettings;
    QTest::newRow("main database cut short")
        << QStringLiteral("DRAVO.MDB") << QStringLiteral("truncated")
        << QStringList{QStringLiteral("3343"), QStringLiteral("91"), QStringLiteral("91")} + noSettings;
}

void TstStartup::damagedDatabases() {
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(QStringList, boxes);

    Installed home;
    const QString path = home.file(file);
    if (damage == QLatin1String("missing")) {
        // A missing folder is removed with its contents, a missing file on its own.
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    } else if (damage == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else if (damage == QLatin1String("truncated")) {
        QVERIFY(QFile::resize(path, 100));
    } else {
        QVERIFY(QFile::remove(path));
        dao::Database::create(path)->close();
    }

    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    QCOMPARE(shownKeys(ui), boxes);
    for (const ShownBox& b : ui.boxes)
        if (b.title == kWarning)
            QVERIFY2(b.text.contains(QRegularExpression(QStringLiteral("^-?\\d+   \\S"))), qPrintable(b.text));
    // Start-up went on to its end.
    QCOMPARE(ui.CmDialog1.InitDir, rs.OutFolder);
    QVERIFY(!rs.OutFolder.isEmpty());
}

void TstStartup::errorBoxText_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    // Error 76 is replaced by a hint pointing to the Settings menu; any other error shows its
    // number, three blanks and its description.
    QTest::newRow("path not found") << 76 << QStringLiteral("Path not found")
                                    << QStringLiteral("Please Check the default \r\npath in Settings Menu");
    QTest::newRow("other") << 3024 << QStringLiteral("Couldn't find file.")
                           << QStringLiteral("3024   Couldn't find file.");
}

void TstStartup::errorBoxText() {
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, text);
    QCOMPARE(startupErrorText(AppError(number, description)), text);
}

void TstStartup::firmName_data() {
    // An empty byte array means the ini file is deleted rather than written.
    QTest::addColumn<QByteArray>("ini");  // empty: no file
    QTest::addColumn<QString>("firm");

    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("as installed") << QByteArray("[Install]\nFirmName=\n[Mail]\nFrom=a@b\n") << QString();
    QTest::newRow("plain") << QByteArray("[Install]\r\nFirmName=ACME Stock Brokers\r\n")
                           << QStringLiteral("ACME Stock Brokers");
    QTest::newRow("comma and ampersand") << QByteArray("[Install]\nFirmName=Kapoor, Shah & Co.\n")
                                         << QStringLiteral("Kapoor, Shah & Co.");
    // A quoted value loses its quotes, and backslash-escaped quotes inside it become plain quotes.
    QTest::newRow("quoted") << QByteArray("[Install]\nFirmName=\"Kapoor, Shah \\\"KS\\\"\"\n")
                            << QStringLiteral("Kapoor, Shah \"KS\"");
    // FirmName counts only inside [Install]; the same key in another section is ignored.
    QTest::newRow("other section only") << QByteArray("[Mail]\nFirmName=Wrong\n[Install]\nOther=1\n")
                                        << QString();
    // Section and key names match regardless of letter case, and the value is trimmed.
    QTest::newRow("letter case of names") << QByteArray("[install]\nfirmname = Mehta Shares \n")
                                          << QStringLiteral("Mehta Shares");
}

void TstStartup::firmName() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, firm);

    Installed home;
    if (ini.isEmpty())
        QVERIFY(QFile::remove(iniFilePath(home.folder)));
    else
        home.writeIni(ini);
    RunState rs;
    ScriptedUi ui;
    RecordingView view;
    start(rs, ui, home, &view);
    QCOMPARE(rs.FirmName, firm);
    QCOMPARE(rs.StatusText, firm);
    QCOMPARE(ui.statuses.value(0), firm);
    // The firm text is the third view call, after maximise and caption.
    QCOMPARE(view.calls.value(2), QStringLiteral("firm:    ") + firm);
}

// A vantrell.ini without the default archive password (an earlier version's) gets the one the
// firm name gives; one that has it, even empty, keeps it.
void TstStartup::defaultPasswordWrittenOnce_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("password");
    QTest::newRow("missing") << QByteArray("[Install]\nFirmName=Kapoor, Shah & Co.\n") << "KAP";
    // Without a firm name the written password is empty.
    QTest::newRow("missing, no firm name") << QByteArray("[Install]\nFirmName=\n") << "";
    QTest::newRow("set") << QByteArray("[Install]\nFirmName=Kapoor\n[Archive]\nDefaultPassword=Zq9\n") << "Zq9";
    // A password that is present but empty is kept, not replaced.
    QTest::newRow("set empty") << QByteArray("[Install]\nFirmName=Kapoor\n[Archive]\nDefaultPassword=\n") << "";
}

void TstStartup::defaultPasswordWrittenOnce() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, password);
    Installed home;
    home.writeIni(ini);
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    QCOMPARE(ini::value(iniFilePath(home.folder), QStringLiteral("Archive"), QStringLiteral("DefaultPassword")),
             std::optional<QString>(password));
    QFile f(iniFilePath(home.folder));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Start-up must leave everything before an [Archive] section as it was; when there is no such
    // section, the whole written text must still begin the file.
    QVERIFY(f.readAll().startsWith(ini.left(ini.indexOf("\n[Archive]") < 0 ? ini.size() : ini.indexOf("\n[Archive]"))));
}

// A sender address no mail can carry is named at start, with the setting and the form it takes.
void TstStartup::senderAddressChecked_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("warned");
    QTest::newRow("plain") << "backoffice@kestrel.example" << false;
    // A display-name form and an address without a domain are both warned about; a plain address
    // is not.
    QTest::newRow("display name") << "Kestrel Back Office <backoffice@kestrel.example>" << true;
    QTest::newRow("no domain") << "backoffice" << true;
}

void TstStartup::senderAddressChecked() {
    QFETCH(QString, from);
    QFETCH(bool, warned);
    Installed home;
    home.writeIni("[Install]\nFirmName=Kestrel\n[Mail]\nFrom=" + from.toUtf8() + "\n");
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    // The warning carries kWarning as its title and senderAddressText's text for that address.
    QCOMPARE(shown(ui).contains(kWarning + u'|' + senderAddressText(from)), warned);
    if (warned)
        QVERIFY(senderAddressText(from).contains(QStringLiteral("From in the [Mail] section of vantrell.ini")));
}

void TstStartup::sendListRowsGoneAfterStart() {
    Installed home;
    {
        auto db = dao::Database::open(home.file(QStringLiteral("system/CLI32.MDB")), true);
        // Seeds the send list table with two rows so the test can see start-up empty it.
        for (const char* code : {"K17", "9999"})
            db->execute(QStringLiteral("INSERT INTO DRAVO (MSACCODE, msemail, MSATTACHMENT) VALUES (?, ?, ?)"),
                        {QString::fromLatin1(code), QStringLiteral("a@b.invalid"), QStringLiteral("C:\\REPORTS\\X.PRN")});
        db->close();
    }
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    QCOMPARE(rs.SendListRs->recordCount(), 0);
    closeDown(rs, ui, CloseBy::Exit);
    // Closing by Exit leaves the send list database open (see closing), so it is closed here
    // before the file is opened again.
    rs.SendListDb->close();
    auto db = dao::Database::open(home.file(QStringLiteral("system/CLI32.MDB")), true);
    QCOMPARE(db->openTable(QStringLiteral("DRAVO"))->recordCount(), 0);
}

// A zipped send that was killed leaves unfinished archives in the output folder; the next
// start removes them and nothing else.
void TstStartup::unfinishedArchivesGoneAfterStart() {
    Installed home;
    const QString reports = home.file(QStringLiteral("drive_c/REPORTS/"));
    // Only the name carrying a suffix after ".ZIP." is removed; the .PRN file and the finished
    // .ZIP stay.
    for (const char* name : {"BC_C555.ZIP.x7Qa2b", "BC_C555.PRN", "BC_K17.ZIP"}) {
        QFile f(reports + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    QCOMPARE(QDir(reports).entryList(QDir::Files),
             (QStringList{QStringLiteral("BC_C555.PRN"), QStringLiteral("BC_K17.ZIP")}));
    closeDown(rs, ui, CloseBy::Exit);
}

void TstStartup::closing_data() {
    QTest::addColumn<bool>("byWindow");
    QTest::addColumn<long>("session");
    QTest::addColumn<int>("signOffs");
    // The session is signed off only when closing by the window with a non-zero session id; Exit
    // never signs off.
    QTest::newRow("window, open session") << true << 7L << 1;
    QTest::newRow("window, no session") << true << 0L << 0;
    QTest::newRow("exit, open session") << false << 7L << 0;
}

void TstStartup::closing() {
    QFETCH(bool, byWindow);
    QFETCH(long, session);
    QFETCH(int, signOffs);

    Installed home;
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    auto* s = new CountingSession(session);
    // rs.MAPISess takes ownership; s stays a borrowed pointer that is valid while rs holds the
    // session.
    rs.MAPISess.reset(s);
    // Drops the boxes recorded at start-up so that only those raised by closing are compared.
    ui.clearRecords();

    closeDown(rs, ui, byWindow ? CloseBy::Window : CloseBy::Exit);
    QCOMPARE(shown(ui), QStringList());
    QCOMPARE(s->signOffs, signOffs);
    // A sign-off resets the session id to 0; otherwise it keeps its value.
    QCOMPARE(s->SessionID(), signOffs ? 0L : session);
    QVERIFY(!rs.SendListRs && !rs.MasterRs && !rs.SettingRs && !rs.MainDb);
    // The send list and layout databases stay open; the main one is free again.
    QVERIFY(rs.SendListDb && rs.SendListDb->isOpen() && rs.ContractDb && rs.ContractDb->isOpen());
    // Opening the main database again succeeds, which shows that closing released it.
    dao::Database::open(home.file(QStringLiteral("DRAVO.MDB")), true)->close();
}

void TstStartup::closingFailuresGoOn_data() {
    QTest::addColumn<bool>("byWindow");
    QTest::addColumn<QString>("text");
    QTest::newRow("window: four blanks") << true << QStringLiteral("91    Object variable or With block variable not set");
    QTest::newRow("exit: three blanks") << false << kObjectNotSet;
}

void TstStartup::closingFailuresGoOn() {
    QFETCH(bool, byWindow);
    QFETCH(QString, text);

    Installed home;
    // Without the send list database, closing raises the 91 error; it shows one box and still
    // carries on.
    QVERIFY(QFile::remove(home.file(QStringLiteral("system/CLI32.MDB"))));
    RunState rs;
    ScriptedUi ui;
    start(rs, ui, home);
    rs.MAPISess = std::make_unique<CountingSession>(3);
    ui.clearRecords();

    closeDown(rs, ui, byWindow ? CloseBy::Window : CloseBy::Exit);
    QCOMPARE(shown(ui), QStringList{QLatin1Char('|') + text});
    // The main recordsets and database are released despite the error.
    QVERIFY(!rs.MasterRs && !rs.SettingRs && !rs.MainDb);
    // Closing by the window still signs off the session, and its id becomes 0; Exit leaves it at
    // 3.
    QCOMPARE(rs.MAPISess->SessionID(), byWindow ? 0L : 3L);
}

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"
