#pragma once
// The program's shared run state: every command reads and writes these members directly, on the
// one user-interface thread. The program owns one RunState; every test makes its own.
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace dao {
class Database;
class Recordset;
}  // namespace dao
namespace dos {
class DosFs;
}
namespace outbox {
class Session;
}

struct RunState {
    RunState();
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // Where the program lives (the folder that holds DRAVO.MDB, CONTRACT.MDB, vantrell.ini).
    QString ProgramFolder;
    // Native path of the program folder's file of that name, found without regard to letter
    // case; a name that is not there comes back as given, so that opening it reports it missing.
    QString programFile(const QString& name) const;
    // Whether the program folder holds a file (not a folder) of that name, in any letter case.
    bool hasProgramFile(const QString& name) const;

    // Start-up.
    QString SystemFolder;
    QString FirmName;
    QString StatusText;
    QString AppCompany;
    int ZipFlag = 0;  // 0 or -1
    QString SqlText;

    // Open databases and record sets.
    std::shared_ptr<dao::Database> ContractDb;
    std::shared_ptr<dao::Database> SendListDb;
    std::shared_ptr<dao::Database> MainDb;
    std::shared_ptr<dao::Database> UploadDb;
    std::unique_ptr<dao::Recordset> SendListRs;
    std::unique_ptr<dao::Recordset> MasterRs;
    std::unique_ptr<dao::Recordset> SettingRs;
    std::unique_ptr<dao::Recordset> ContractRs;
    std::unique_ptr<dao::Recordset> UploadRs;
    std::unique_ptr<dao::Recordset> RecipientRs;

    // Copies of the settings.
    QString MailProgram;
    QString ZipFolder;
    QString SignFolder;
    QString DefaultDrive;
    QString DefaultPath;
    QString OutFolder;

    // Split-run state.
    QString FilePrefix;
    QString ReportNo;
    int SplitDone = 0;
    int LoopIndex = 0;
    QString ClientMailFile;
    QString ClientPrintFile;
    bool EmailFlag = false;
    QString ContractFirmName;
    QString LastScrip;
    // The day a run is dated by (pages named after the day of the run); empty: today.
    QDate RunDate;
    QDate runDate() const { return RunDate.isValid() ? RunDate : QDate::currentDate(); }

    // Send-run state.
    QString SendMode;
    QString ZipPassword;
    QString ZipName;
    QString MailSubject;
    QString MailText;
    QString MailTo;
    QString AttachPath;
    QString ClientCode;
    int SendCount = 0;

    // Master browser state.
    int SortColumn = 0;
    QString FilterSql;
    QString RecordMode;

    // Default mail text lines read from disclaim.txt by the attachment selector.
    std::array<QString, 101> DisclaimerLines;
    int DisclaimerCount = 0;

    // The file-system object, created at first use, and the mail session.
    dos::DosFs& FileSys();
    std::unique_ptr<outbox::Session> MAPISess;

    // The output folder rule: first two characters of the drive, the path, a backslash.
    static QString outFolderFor(const QString& drive, const QString& path);

private:
    std::unique_ptr<dos::DosFs> fileSys_;
};
