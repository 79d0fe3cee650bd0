/*
 * Reads, edits and stores the SETTING row together with the [Archive] DefaultPassword key of the
 * ini file. readSettings fills a SettingsValues for the Setting widget. The widget shows the
 * values disabled until "Change Details", and "Save + Exit" passes values() to saveSettings.
 * saveSettings writes the row and, if it changed, the ini key, then copies the values into
 * RunState and calls setOutFolder. An event filter on every box and button follows focus moves, so
 * a box whose text fails settingLeaveCheck gets a message and the focus back.
 */
#include "frame/setting_form.h"

#include "frame/form_place.h"
#include "frame/install.h"
#include "frame/pth_set.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/ini_file.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The same title is used for every warning this form shows.
const QString kWarning = QStringLiteral("Vantrell Warning");

// A null field throws rather than giving an empty string, so one null column makes readSettings
// fail as a whole.
QString fieldText(dao::Recordset& row, const QString& name) {
    const QVariant v = row.value(name);
    if (v.isNull())
        throw AppError(err::InvalidUseOfNull);
    return v.toString();
}

// Without an open SETTING recordset, both reading and saving fail with NoCurrentRecord.
dao::Recordset& settingRow(RunState& rs) {
    if (!rs.SettingRs)
        throw AppError(err::NoCurrentRecord);
    return *rs.SettingRs;
}

// nullopt when the key is missing. Callers apply value_or(QString()), so a missing key and an
// empty one are treated alike.
std::optional<QString> defaultPasswordSetting(const RunState& rs) {
    return ini::value(iniFilePath(rs.ProgramFolder), QStringLiteral("Archive"), QStringLiteral("DefaultPassword"));
}

}  // namespace

// The row is checked and all five fields are read before the ini file; the first null field throws
// and ends the read.
SettingsValues readSettings(RunState& rs) {
    dao::Recordset& row = settingRow(rs);
    SettingsValues v;
    v.outlook = fieldText(row, QStringLiteral("outlook"));
    v.winzip = fieldText(row, QStringLiteral("winzip"));
    v.Drive = fieldText(row, QStringLiteral("Drive"));
    v.Path = fieldText(row, QStringLiteral("Path"));
    v.DsPath = fieldText(row, QStringLiteral("DsPath"));
    v.DefaultPassword = defaultPasswordSetting(rs).value_or(QString());
    return v;
}

// Only three boxes are checked; any other name, including TxtWinzip, TxtDSPath and TxtPassword,
// always passes.
QString settingLeaveCheck(const QString& boxName, const QString& text) {
    // The second and third characters must be ":\". "C:\Mail" passes, while "C:Mail", "\Mail" and
    // "C" fail; for "C", mid gives an empty string.
    const bool driveForm = text.mid(1, 2) == QLatin1String(":\\");
    if (boxName == QLatin1String("TxtOutlook") && !driveForm)
        return QStringLiteral("Please enter Correct & full path");
    if (boxName == QLatin1String("TxtDrive") && !driveForm)
        return QStringLiteral("Please enter Correct Drive name");
    // "\REPORTS" passes; "REPORTS" and an empty text are refused.
    if (boxName == QLatin1String("TxtPath") && !text.startsWith(QLatin1Char('\\')))
        return QStringLiteral("Please enter Correct Default path");
    return {};
}

// winzip and DefaultPassword may be empty; the other four are required.
SettingsSave saveSettings(RunState& rs, Ui& ui, const SettingsValues& v) {
    if (v.outlook.isEmpty() || v.Drive.isEmpty() || v.Path.isEmpty() || v.DsPath.isEmpty()) {
        ui.msgBox(QStringLiteral("Please Enter Full Detail and Then Save"), MsgButtons::Ok,
                  kWarning);
        return SettingsSave::Incomplete;
    }
    try {
        dao::Recordset& row = settingRow(rs);
        // edit() must come before setValue. If any set or the update throws, the inner catch
        // cancels a still-open edit, so the recordset is not left in edit mode, and rethrows to
        // the outer catch.
        row.edit();
        try {
            row.setValue(QStringLiteral("outlook"), v.outlook);
            row.setValue(QStringLiteral("winzip"), v.winzip);
            row.setValue(QStringLiteral("Drive"), v.Drive);
            row.setValue(QStringLiteral("Path"), v.Path);
            row.setValue(QStringLiteral("DsPath"), v.DsPath);
            row.update();
        } catch (...) {
            if (row.editMode() != dao::EditMode::None)
                row.cancelUpdate();
            throw;
        }
        // The ini file is written only when the password differs from the stored one, read again
        // here.
        if (defaultPasswordSetting(rs).value_or(QString()) != v.DefaultPassword)
            ini::setValue(iniFilePath(rs.ProgramFolder), QStringLiteral("Archive"),
                          QStringLiteral("DefaultPassword"), v.DefaultPassword);
    } catch (const AppError& e) {
        ui.msgBox(QStringLiteral("The settings could not be stored; they stay as they were.") +
                      QStringLiteral("\r\n") + errorBoxText(e, 3),
                  MsgButtons::Ok, kWarning);
        return SettingsSave::NotStored;
    }
    // Reached only when both stores succeeded. After Incomplete or NotStored the run state keeps
    // its earlier values.
    rs.MailProgram = v.outlook;
    rs.ZipFolder = v.winzip;
    rs.DefaultDrive = v.Drive;
    rs.DefaultPath = v.Path;
    rs.SignFolder = v.DsPath;
    // Called after the copies, so it is given the run state with the new drive and path.
    setOutFolder(rs, ui);
    return SettingsSave::Saved;
}

// Builds six label and box rows with every box disabled, two buttons, and a grid and button
// layout. The form filters its own boxes' and buttons' events.
Setting::Setting(RunState& rs, Ui& ui, const SettingsValues& values, QWidget* mainWindow,
                 QWidget* parent)
    : QWidget(parent), rs_(rs), ui_(ui), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Setting"));
    setWindowTitle(form::caption(QStringLiteral("Vantrell Default Setting"), rs));

    // Boxes start disabled until CmdUpdate_Click enables them. The event filter routes each box's
    // focus events to focusEntered.
    auto makeRow = [this](QLabel*& label, const char* labelName, const QString& text,
                          QLineEdit*& box, const char* boxName, const QString& value) {
        label = new QLabel(text, this);
        label->setObjectName(QLatin1String(labelName));
        box = new QLineEdit(value, this);
        box->setObjectName(QLatin1String(boxName));
        box->setAccessibleName(text);
        box->setEnabled(false);
        label->setBuddy(box);
        box->installEventFilter(this);
    };
    makeRow(Label1, "Label1", QStringLiteral("Enter Full Path for E-mail Software"), TxtOutlook,
            "TxtOutlook", values.outlook);
    makeRow(Label4, "Label4", QStringLiteral("Enter the Winzip Full Path"), TxtWinzip, "TxtWinzip",
            values.winzip);
    makeRow(Label2, "Label2", QStringLiteral("Enter Default Drive as (C:\\ or F:\\)"), TxtDrive,
            "TxtDrive", values.Drive);
    makeRow(Label3, "Label3",
            QStringLiteral("Enter Default Path for Attachment Eg. \\Program Files\\Vantrell"),
            TxtPath, "TxtPath", values.Path);
    makeRow(Label5, "Label5",
            QStringLiteral("Enter Default Path for Digital Signature  Eg. C:\\sign"), TxtDSPath,
            "TxtDSPath", values.DsPath);
    makeRow(Label6, "Label6", QStringLiteral("Default Archive Password"), TxtPassword, "TxtPassword",
            values.DefaultPassword);
    TxtPassword->setEchoMode(QLineEdit::Password);
    TxtDrive->setMaximumWidth(form::twips(1000));

    CmdUpdate = new QPushButton(QStringLiteral("&Change Details"), this);
    CmdUpdate->setObjectName(QStringLiteral("CmdUpdate"));
    CmdSave = new QPushButton(QStringLiteral("Save + &Exit"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    // The buttons are filtered too, so moving the focus onto a button still checks the box just
    // left, and Escape on a button closes the form.
    for (QPushButton* b : {CmdUpdate, CmdSave}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(CmdUpdate, &QPushButton::clicked, this, &Setting::CmdUpdate_Click);
    connect(CmdSave, &QPushButton::clicked, this, &Setting::CmdSave_Click);

    auto* grid = new QGridLayout;
    int r = 0;
    // The grid rows follow the order of the makeRow calls, rows 0 to 5.
    for (auto [label, box] : {std::pair{Label1, TxtOutlook}, {Label4, TxtWinzip},
                              {Label2, TxtDrive}, {Label3, TxtPath}, {Label5, TxtDSPath},
                              {Label6, TxtPassword}}) {
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1, Qt::AlignLeft);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    for (QLineEdit* box : {TxtOutlook, TxtWinzip, TxtPath, TxtDSPath})
        box->setMinimumWidth(form::twips(3600));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdUpdate);
    buttons->addWidget(CmdSave);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addStretch();
    top->addLayout(buttons);
}

// Positional, in SettingsValues member order: outlook, winzip, Drive, Path, DsPath,
// DefaultPassword.
SettingsValues Setting::values() const {
    return {TxtOutlook->text(), TxtWinzip->text(), TxtDrive->text(), TxtPath->text(),
            TxtDSPath->text(), TxtPassword->text()};
}

void Setting::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Positions the form only on its first show, so a later show keeps where the user moved it.
    if (!placed_) {
        placed_ = true;
        form::place(this, form::twips(500), form::twips(200), form::twips(8720),
                    form::twips(4000));
    }
}

// Enables all six boxes, including the password box.
void Setting::CmdUpdate_Click() {
    for (QLineEdit* box : {TxtOutlook, TxtWinzip, TxtDrive, TxtPath, TxtDSPath, TxtPassword})
        box->setEnabled(true);
    TxtOutlook->setFocus();
}

void Setting::CmdSave_Click() {
    // Incomplete sends the focus back to the first box. NotStored leaves the form open, since
    // saveSettings has already shown the failure.
    switch (saveSettings(rs_, ui_, values())) {
    case SettingsSave::Saved:
        form::close(this);
        break;
    case SettingsSave::Incomplete:
        TxtOutlook->setFocus();
        break;
    case SettingsSave::NotStored:
        break;
    }
}

bool Setting::eventFilter(QObject* watched, QEvent* event) {
    // moved is false for window activation and popup reasons, so focusEntered only records the
    // control without checking anything.
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Activating the form or closing a message box is no move between its controls.
        focusEntered(static_cast<QWidget*>(watched),
                     reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
    } else if (event->type() == QEvent::KeyPress &&
               (watched == CmdUpdate || watched == CmdSave) &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape closes the form only while a button has the focus; returning true consumes the
        // key.
        form::close(this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// lastFocus_ is updated even when nothing is checked, so the next real move checks the right box.
// Example: TxtDrive holds "D" and the user tabs to TxtPath. TxtDrive is refused, returnTo_ is set
// and the focus goes back. That return has w equal to returnTo_, so it ends here, and the empty
// TxtPath just left is not checked.
void Setting::focusEntered(QWidget* w, bool moved) {
    QWidget* left = lastFocus_;
    lastFocus_ = w;
    if (!moved)
        return;
    if (returnTo_) {
        // The focus coming back to a refused box: the box it came from is not checked.
        const bool back = (w == returnTo_);
        returnTo_ = nullptr;
        if (back)
            return;
    }
    // Only line edits are checked, so leaving a button triggers nothing, and a box regaining its
    // own focus is skipped.
    if (left && left != w)
        if (auto* box = qobject_cast<QLineEdit*>(left))
            checkLeft(box);
}

bool Setting::checkLeft(QLineEdit* box) {
    const QString refusal = settingLeaveCheck(box->objectName(), box->text());
    if (refusal.isEmpty())
        return true;
    // Set before the message box, so focus events raised while it is shown can recognise the
    // return to this box.
    returnTo_ = box;
    ui_.msgBox(refusal, MsgButtons::Ok, kWarning);
    if (returnTo_ == box)  // still wanted: the message did not itself move the focus elsewhere
        box->setFocus(Qt::OtherFocusReason);
    return false;
}
