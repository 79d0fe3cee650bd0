#pragma once
// The settings form `Setting`: shows the five paths of the settings row, lets the user change
// them and stores them back, refreshing the run state at once.
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct RunState;
class Ui;

// The settings row's five text fields, and the default archive password of vantrell.ini.
struct SettingsValues {
    QString outlook;
    QString winzip;
    QString Drive;
    QString Path;
    QString DsPath;
    QString DefaultPassword;
};

// The current row of SettingRs; AppError when there is no row (3021) or a field has no
// value (94). The password is [Archive] DefaultPassword of vantrell.ini (empty when missing).
SettingsValues readSettings(RunState& rs);

// The check made when the focus leaves a box, by the box's name: the refusal's text, or empty
// when the text passes or the box is not checked.
QString settingLeaveCheck(const QString& boxName, const QString& text);

enum class SettingsSave { Saved, Incomplete, NotStored };
// "Save + Exit" without the form: refuses when outlook, Drive, Path or DsPath is empty; stores
// the row and a changed default archive password; then copies the values to the run state with OutFolder and CmDialog1.InitDir. When
// the row cannot be stored the failure is shown and the run state keeps its values.
SettingsSave saveSettings(RunState& rs, Ui& ui, const SettingsValues& values);

class Setting : public QWidget {
    Q_OBJECT
public:
    Setting(RunState& rs, Ui& ui, const SettingsValues& values, QWidget* mainWindow,
            QWidget* parent = nullptr);

    SettingsValues values() const;

public slots:
    void CmdUpdate_Click();
    void CmdSave_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A control of the form got the focus; moved: from another control, not by activation.
    void focusEntered(QWidget* w, bool moved);
    // The check of the box the focus left; false after its message.
    bool checkLeft(QLineEdit* box);

    RunState& rs_;
    Ui& ui_;
    QPointer<QWidget> mainWindow_;
    bool placed_ = false;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* TxtOutlook;
    QLineEdit* TxtWinzip;
    QLineEdit* TxtDrive;
    QLineEdit* TxtPath;
    QLineEdit* TxtDSPath;
    QLineEdit* TxtPassword;  // masked
    QPushButton* CmdUpdate;
    QPushButton* CmdSave;

    QPointer<QWidget> lastFocus_;  // the control that holds the focus within the form
    QPointer<QWidget> returnTo_;   // a box the focus is being sent back to after its message
};
