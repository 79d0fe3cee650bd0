#include "frame/startup.h"

#include "frame/install.h"
#include "frame/pth_set.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/archiver.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/outbox.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>

namespace {

const QString kWarningTitle = QStringLiteral("Vantrell Warning");

template <class T>
T& need(const std::shared_ptr<T>& p) {
    if (!p)
        throw AppError(err::ObjectNotSet);
    return *p;
}

template <class T>
T& need(const std::unique_ptr<T>& p) {
    if (!p)
        throw AppError(err::ObjectNotSet);
    return *p;
}

// One statement of the load: a failure shows its box and the load goes on.
template <class F>
void step(Ui& ui, F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        ui.msgBox(startupErrorText(e), MsgButtons::Ok, kWarningTitle, MsgIcon::Warning);
    }
}

// One statement of the closing.
template <class F>
void closeStep(Ui& ui, int blanks, F&& f) {
    try {
        f();
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, blanks));
    }
}

// A text field of the settings row: 3021 without a row, 94 for a field without value.
QString settingField(RunState& rs, const QString& name) {
    const QVariant v = need(rs.SettingRs).value(name);
    if (v.isNull())
        throw AppError(err::InvalidUseOfNull);
    return v.toString();
}

// Blank as the platform trims: only spaces count.
void notDefined(Ui& ui, const QString& value, const char* text) {
    if (value.count(QLatin1Char(' ')) == value.size())
        ui.msgBox(QString::fromLatin1(text));
}

}  // namespace

QString senderAddressText(const QString& from) {
    return QStringLiteral("The sender address \"") + from +
           QStringLiteral("\" (From in the [Mail] section of vantrell.ini) is not valid.\r\n"
                          "Write it as a plain address such as backoffice@example.com, without a name "
                          "or angle brackets; no mail can be sent until then.");
}

QString appCompanyName() { return QStringLiteral("Orvanti Software Consultants (Prop.)"); }

QString mainWindowCaption(const QString& appCompany) {
    return QStringLiteral("Vantrell") + QLatin1Char(' ') + QString::number(AppVersionMajor) +
           QLatin1Char('.') + QString::number(AppVersionMinor) + QLatin1Char(' ') + appCompany;
}

QString readFirmName(const QString& programFolder) {
    return ini::value(dos::fileInFolder(programFolder, QStringLiteral("vantrell.ini")),
                      QStringLiteral("Install"), QStringLiteral("FirmName"))
        .value_or(QString());
}

QString startupErrorText(const AppError& e) {
    if (e.number == err::PathNotFound)
        return QStringLiteral("Please Check the default ") + QStringLiteral("\r\n") +
               QStringLiteral("path in Settings Menu");
    return errorBoxText(e, 3);
}

void startUp(RunState& rs, Ui& ui, StartupView* view) {
    step(ui, [&] { rs.SystemFolder = shell::systemFolder(rs.ProgramFolder); });
    step(ui, [&] {
        rs.FirmName = readFirmName(rs.ProgramFolder);
        rs.StatusText = rs.FirmName;
    });
    // A program folder of an earlier version gets the default archive password written down,
    // so the firm sees what protects its clients' archives.
    step(ui, [&] { writeDefaultPasswordIfMissing(rs.ProgramFolder, rs.FirmName); });
    step(ui, [&] {
        const QString from = outbox::profileFor(rs.ProgramFolder).from;
        if (!outbox::isValidAddress(from))
            ui.msgBox(senderAddressText(from), MsgButtons::Ok, kWarningTitle, MsgIcon::Warning);
    });
    step(ui, [&] { ui.CmDialog1.DialogTitle = QStringLiteral("Vantrell File Select"); });
    step(ui, [&] { ui.setStatus(rs.StatusText); });
    step(ui, [&] { rs.ZipFlag = 0; });
    step(ui, [&] { rs.AppCompany = appCompanyName(); });
    if (view) {
        step(ui, [&] { view->maximise(); });
        step(ui, [&] { view->setCaption(mainWindowCaption(rs.AppCompany)); });
        step(ui, [&] { view->setFirmText(QStringLiteral("    ") + rs.FirmName); });
    }

    step(ui, [&] {
        rs.ContractDb = dao::Database::open(
            dos::fileInFolder(rs.ProgramFolder, QStringLiteral("CONTRACT.MDB")), false);
    });
    step(ui, [&] {
        rs.SendListDb =
            dao::Database::open(dos::fileInFolder(rs.SystemFolder, QStringLiteral("CLI32.MDB")), true);
    });
    step(ui, [&] {
        rs.MainDb =
            dao::Database::open(dos::fileInFolder(rs.ProgramFolder, QStringLiteral("DRAVO.MDB")), false);
    });
    step(ui, [&] { rs.SqlText = QStringLiteral("DELETE * FROM DRAVO"); });
    step(ui, [&] { need(rs.SendListDb).execute(rs.SqlText); });
    step(ui, [&] { rs.SendListRs = need(rs.SendListDb).openTable(QStringLiteral("DRAVO")); });
    step(ui, [&] { rs.MasterRs = need(rs.MainDb).openTable(QStringLiteral("MASTER")); });
    step(ui, [&] { rs.SettingRs = need(rs.MainDb).openTable(QStringLiteral("SETTING")); });

    // A field that cannot be read leaves its copy as it was; its blank test follows.
    step(ui, [&] { rs.MailProgram = settingField(rs, QStringLiteral("outlook")); });
    step(ui, [&] { notDefined(ui, rs.MailProgram, "Outlook Path not Defined"); });
    step(ui, [&] { rs.ZipFolder = settingField(rs, QStringLiteral("winzip")); });
    step(ui, [&] { rs.SignFolder = settingField(rs, QStringLiteral("DsPath")); });
    step(ui, [&] { notDefined(ui, rs.ZipFolder, "Winzip Path not Defined"); });
    step(ui, [&] { rs.DefaultDrive = settingField(rs, QStringLiteral("Drive")); });
    step(ui, [&] { notDefined(ui, rs.DefaultDrive, "Default Drive not Defined"); });
    step(ui, [&] { rs.DefaultPath = settingField(rs, QStringLiteral("Path")); });
    step(ui, [&] { notDefined(ui, rs.DefaultPath, "PRN file Path not Defined"); });

    step(ui, [&] { setOutFolder(rs, ui); });
    // A zipped send that was killed may have left unfinished archives in the output folder.
    try {
        archiver::removeLeftovers(rs.FileSys().toNativeFolder(rs.OutFolder));
    } catch (const AppError&) {
        // An output folder that cannot be reached is reported by the first command using it.
    }
}

void closeDown(RunState& rs, Ui& ui, CloseBy how) {
    const int blanks = how == CloseBy::Window ? 4 : 3;
    if (how == CloseBy::Window) {
        closeStep(ui, blanks, [&] {
            if (rs.MAPISess && rs.MAPISess->SessionID() != 0)
                rs.MAPISess->signOff();
        });
    }
    // Each variable is released even when its close failed.
    closeStep(ui, blanks, [&] { need(rs.SendListRs).close(); });
    rs.SendListRs.reset();
    closeStep(ui, blanks, [&] { need(rs.MasterRs).close(); });
    rs.MasterRs.reset();
    closeStep(ui, blanks, [&] { need(rs.SettingRs).close(); });
    rs.SettingRs.reset();
    closeStep(ui, blanks, [&] { need(rs.MainDb).close(); });
    rs.MainDb.reset();
}

bool singleInstanceStart(shell::SingleInstance& instance,
                         const std::function<void(const QString&)>& showMessage) {
    bool first = true;
    try {
        first = instance.tryAcquire();
    } catch (const AppError& e) {
        // Without a lock file the check cannot be made; the program still starts.
        qWarning("vantrell: %s", e.what());
    }
    if (first)
        return true;
    showMessage(QStringLiteral("Vantrell Software is already running.... "));
    instance.notifyRunning();
    return false;
}
