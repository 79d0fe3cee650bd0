/*
 * Tests the settings form and its box checks: the per-box leave messages, opening through the
 * settings menu, focus-leave checks, refused and accepted saves, the masked default archive
 * password and closing on Escape. Each test builds a FrameWorld whose rs holds the run state and
 * database and whose ui records every message box shown. OpenForm builds a form over that world
 * and, by default, clicks the change-details button so the boxes can be edited. The assertions
 * then read back w.ui.boxes, w.storedSettings() and the fields of w.rs to see what the form
 * showed, stored and copied.
 */
#include "frame/frame_commands.h"
#include "frame/install.h"
#include "frame/setting_form.h"
#include "platform/ini_file.h"
#include "frame_world.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Title expected on warning boxes raised by the form, as opposed to untitled error boxes.
const QString kWarning = QStringLiteral("Vantrell Warning");

// The form shown and active, its boxes editable as after "Change Details".
struct OpenForm {
    // Raw pointer to a form that deletes itself when closed (WA_DeleteOnClose), so after Save or
    // Escape it may point at freed memory; check guard before using it.
    Setting* form;
    explicit OpenForm(FrameWorld& w, bool edit = true)
        : form(new Setting(w.rs, w.ui, readSettings(w.rs), nullptr)) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // Focus-out checks only run for an active window; if activation fails the test goes on
        // with a warning instead of failing here.
        QApplication::setActiveWindow(form);
        if (!QTest::qWaitForWindowActive(form))
            qWarning("settings form not active");
        // Boxes start disabled (see openShowsStoredRowReadOnly), so clicking the change-details
        // button is what makes them editable.
        if (edit)
            button("CmdUpdate")->click();
    }
    // guard is null once the form has deleted itself, so this deletes only a form that is still
    // alive and never deletes it twice.
    ~OpenForm() { delete guard.data(); }
    // Returns null when no line edit has that object name; callers dereference the result without
    // checking.
    QLineEdit* box(const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) {
        return form->findChild<QPushButton*>(QLatin1String(name));
    }
    void focus(const char* name) {
        // TabFocusReason mimics tabbing into the widget, which is what triggers the leave check on
        // the box losing focus.
        form->findChild<QWidget*>(QLatin1String(name))->setFocus(Qt::TabFocusReason);
        // Lets the focus-out handler run and any message box be recorded before the caller
        // asserts.
        QApplication::processEvents();
    }
    // Members initialise in declaration order, so form is already set when guard copies it; the
    // QPointer clears itself when the form is destroyed, which tests read as "the form closed".
    QPointer<Setting> guard{form};
};

// A complete row whose five fields are all non-empty and pass every leave check.
QVariantMap typicalValues() {
    return {{"outlook", "C:\\MAIL\\MAIL.EXE"}, {"winzip", "C:\\WINZIP"}, {"Drive", "D:\\"},
            {"Path", "\\OUT"}, {"DsPath", "C:\\sign"}};
}

}  // namespace

class TstSetting : public QObject {
    Q_OBJECT
private slots:
    void leaveCheck_data();
    void leaveCheck();
    void openShowsStoredRowReadOnly();
    void openWithoutReadableRowShowsError_data();
    void openWithoutReadableRowShowsError();
    void leavingBoxChecksOnlyThatBox();
    void saveRefusesEmptyBox_data();
    void saveRefusesEmptyBox();
    void saveStoresRowAndRunStateAtOnce();
    void saveFailureKeepsRunState();
    void defaultPasswordMaskedAndStored();
    void escapeOnButtonClosesWithoutStoring_data();
    void escapeOnButtonClosesWithoutStoring();
};

// Each row gives a box name, its text and the expected message, where an empty message means the
// text passes. Only the mail program, drive and path boxes are checked; the archiver and signing
// boxes pass even with "zip" or an empty text.
void TstSetting::leaveCheck_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString path = QStringLiteral("Please enter Correct & full path");
    const QString drive = QStringLiteral("Please enter Correct Drive name");
    const QString folder = QStringLiteral("Please enter Correct Default path");
    QTest::newRow("mail program path") << "TxtOutlook" << "C:\\MAIL\\MAIL.EXE" << "";
    QTest::newRow("bare mail program name") << "TxtOutlook" << "MAIL.EXE" << path;
    QTest::newRow("drive") << "TxtDrive" << "C:\\" << "";
    // A drive passes once it begins with a letter, a colon and a backslash, whatever follows, so
    // "F:\anything" is accepted.
    QTest::newRow("drive and more") << "TxtDrive" << "F:\\anything" << "";
    QTest::newRow("drive without backslash") << "TxtDrive" << "C:" << drive;
    QTest::newRow("empty drive") << "TxtDrive" << "" << drive;
    QTest::newRow("path") << "TxtPath" << "\\REPORTS" << "";
    QTest::newRow("path without backslash") << "TxtPath" << "REPORTS" << folder;
    QTest::newRow("archiver not checked") << "TxtWinzip" << "zip" << "";
    QTest::newRow("signing folder not checked") << "TxtDSPath" << "" << "";
}

void TstSetting::leaveCheck() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // settingLeaveCheck is a free function, so it is tested here without building a form.
    QCOMPARE(settingLeaveCheck(box, text), message);
}

void TstSetting::openShowsStoredRowReadOnly() {
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    w.setSettings(typicalValues());
    // The second menu call must not build a second form; created stays at 1.
    MnuSettings(host);
    MnuSettings(host);
    QCOMPARE(host.created.value("Setting"), 1);
    auto* form = qobject_cast<Setting*>(host.child("Setting"));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(),
             QStringLiteral("Vantrell Default Setting 4.1 Orvanti Software Consultants (Prop.)"));
    const SettingsValues v = form->values();
    QCOMPARE(v.outlook, QStringLiteral("C:\\MAIL\\MAIL.EXE"));
    QCOMPARE(v.winzip, QStringLiteral("C:\\WINZIP"));
    QCOMPARE(v.Drive, QStringLiteral("D:\\"));
    QCOMPARE(v.Path, QStringLiteral("\\OUT"));
    QCOMPARE(v.DsPath, QStringLiteral("C:\\sign"));
    // Before change details every line edit is disabled, and each one carries an accessible name.
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
        QVERIFY(!box->accessibleName().isEmpty());
    }
    // Opening a readable row shows no message box at all.
    QVERIFY(w.ui.boxes.isEmpty());
}

void TstSetting::openWithoutReadableRowShowsError_data() {
    QTest::addColumn<bool>("noRow");
    QTest::addColumn<QString>("message");
    QTest::newRow("no row") << true << "3021   No current record.";
    QTest::newRow("field without value") << false << "94   Invalid use of Null";
}

void TstSetting::openWithoutReadableRowShowsError() {
    QFETCH(bool, noRow);
    QFETCH(QString, message);
    FrameWorld w;
    FakeHost host(w.rs, w.ui);
    // Emptying the table and reopening it leaves SettingRs without a current row, which should
    // give the 3021 text.
    if (noRow) {
        w.rs.MainDb->execute("DELETE * FROM SETTING");
        w.rs.SettingRs = w.rs.MainDb->openTable("SETTING");
    } else
        w.setSettings({{"DsPath", QVariant()}});
    MnuSettings(host);
    QCOMPARE(w.ui.boxTexts(), QStringList{message});
    // Errors raised while opening have no title, unlike the form's warnings that use kWarning.
    QCOMPARE(w.ui.boxes[0].title, QString());
    // No form is created when the row cannot be read.
    QVERIFY(!host.child("Setting"));
}

void TstSetting::leavingBoxChecksOnlyThatBox() {
    FrameWorld w;
    OpenForm f(w);
    // After change details the focus starts in the mail program box.
    QCOMPARE(QApplication::focusWidget(), f.box("TxtOutlook"));
    f.box("TxtOutlook")->setText("MAIL.EXE");
    f.box("TxtDrive")->setText("C:");

    // Both boxes fail: leaving the first for the second gives one message, and the focus
    // coming back does not check the second.
    f.focus("TxtDrive");
    QCOMPARE(w.ui.boxTexts(), QStringList{"Please enter Correct & full path"});
    QCOMPARE(w.ui.boxes[0].title, kWarning);
    // The failing box takes the focus back, which is why TxtDrive is not checked yet.
    QCOMPARE(QApplication::focusWidget(), f.box("TxtOutlook"));

    f.box("TxtOutlook")->setText("C:\\MAIL.EXE");
    // With the mail program fixed, leaving it adds no box; the count stays at one.
    f.focus("TxtWinzip");
    QCOMPARE(w.ui.boxes.size(), 1);
    f.focus("TxtDrive");
    // Leaving TxtDrive with "C:" now fails, the focus returns to it, and there are two boxes in
    // all.
    f.focus("CmdSave");
    QCOMPARE(w.ui.boxTexts().last(), QStringLiteral("Please enter Correct Drive name"));
    QCOMPARE(QApplication::focusWidget(), f.box("TxtDrive"));
    QCOMPARE(w.ui.boxes.size(), 2);
}

// Save is refused when any of the mail program, drive, path or signing boxes is empty. The
// archiver may be empty, and text made only of blanks counts as filled and is stored as it is.
void TstSetting::saveRefusesEmptyBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saved");
    QTest::newRow("mail program") << "TxtOutlook" << "" << false;
    QTest::newRow("drive") << "TxtDrive" << "" << false;
    QTest::newRow("path") << "TxtPath" << "" << false;
    QTest::newRow("signing folder") << "TxtDSPath" << "" << false;
    QTest::newRow("archiver may be empty") << "TxtWinzip" << "" << true;
    QTest::newRow("blanks are not empty") << "TxtDSPath" << "  " << true;
}

void TstSetting::saveRefusesEmptyBox() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, saved);
    FrameWorld w;
    w.setSettings(typicalValues());
    const QVariantMap before = w.storedSettings();
    OpenForm f(w);
    f.box(qPrintable(box))->setText(text);
    f.button("CmdSave")->click();
    // Lets the deferred deletion of a closed form run, so guard reflects whether Save closed it.
    QApplication::processEvents();
    if (saved) {
        QVERIFY(!f.guard);
        QVERIFY(w.ui.boxes.isEmpty());
        // Only the archiver and signing rows expect a save, so the stored field is chosen to match
        // the box.
        const QString field = box == "TxtWinzip" ? "winzip" : "DsPath";
        QCOMPARE(w.storedSettings().value(field).toString(), text);
    } else {
        QVERIFY(f.guard && f.form->isVisible());
        QCOMPARE(w.ui.boxTexts(), QStringList{"Please Enter Full Detail and Then Save"});
        QCOMPARE(w.ui.boxes[0].title, kWarning);
        // Whichever box was empty, a refused save puts the focus in the first box, TxtOutlook.
        QCOMPARE(QApplication::focusWidget(), f.box("TxtOutlook"));
        // A refused save leaves the stored row and the output folder exactly as they were before.
        QCOMPARE(w.storedSettings(), before);
        QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\REPORTS\\"));
    }
}

// One Save both writes the row and copies every value into the run state.
void TstSetting::saveStoresRowAndRunStateAtOnce() {
    FrameWorld w;
    OpenForm f(w);
    f.box("TxtOutlook")->setText("C:\\MAIL\\MAIL.EXE");
    f.box("TxtWinzip")->setText("");
    // Drive passes with text after "D:\"; OutFolder takes only its first two characters, so "D:" +
    // "\OUT" + "\" gives "D:\OUT\".
    f.box("TxtDrive")->setText("D:\\x");
    f.box("TxtPath")->setText("\\OUT");
    f.box("TxtDSPath")->setText("C:\\sign");
    f.button("CmdSave")->click();
    QApplication::processEvents();

    QVERIFY(!f.guard);
    QVERIFY(w.ui.boxes.isEmpty());
    const QVariantMap stored = w.storedSettings();
    QCOMPARE(stored.value("outlook").toString(), QStringLiteral("C:\\MAIL\\MAIL.EXE"));
    QCOMPARE(stored.value("winzip").toString(), QString());
    // An empty archiver is stored as an empty string, not as Null.
    QVERIFY(!stored.value("winzip").isNull());
    QCOMPARE(stored.value("Drive").toString(), QStringLiteral("D:\\x"));
    QCOMPARE(stored.value("Path").toString(), QStringLiteral("\\OUT"));
    QCOMPARE(stored.value("DsPath").toString(), QStringLiteral("C:\\sign"));
    QCOMPARE(w.rs.MailProgram, QStringLiteral("C:\\MAIL\\MAIL.EXE"));
    QCOMPARE(w.rs.ZipFolder, QString());
    QCOMPARE(w.rs.DefaultDrive, QStringLiteral("D:\\x"));
    QCOMPARE(w.rs.DefaultPath, QStringLiteral("\\OUT"));
    QCOMPARE(w.rs.SignFolder, QStringLiteral("C:\\sign"));
    QCOMPARE(w.rs.OutFolder, QStringLiteral("D:\\OUT\\"));
    // The file dialog's start folder follows the new OutFolder.
    QCOMPARE(w.ui.CmDialog1.InitDir, QStringLiteral("D:\\OUT\\"));
}

// The default archive password is shown masked and stored in vantrell.ini on save.
void TstSetting::defaultPasswordMaskedAndStored() {
    FrameWorld w;
    // The password is written to the ini file before the form is built so that it appears in the
    // box when the form opens.
    ini::setValue(iniFilePath(w.rs.ProgramFolder), QStringLiteral("Archive"), QStringLiteral("DefaultPassword"),
                  QStringLiteral("KAP"));
    OpenForm f(w);
    QLineEdit* box = f.box("TxtPassword");
    QVERIFY(box);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QCOMPARE(box->text(), QStringLiteral("KAP"));
    QCOMPARE(box->accessibleName(), QStringLiteral("Default Archive Password"));
    // These two boxes are filled so that no required box is empty and the save is not refused.
    f.box("TxtOutlook")->setText("C:\\MAIL\\MAIL.EXE");
    f.box("TxtDSPath")->setText("C:\\sign");
    // A password containing a comma and a blank must come back from the ini file unchanged.
    box->setText(QStringLiteral("Zq9, 7"));
    f.button("CmdSave")->click();
    QApplication::processEvents();
    QVERIFY(!f.guard);
    QCOMPARE(ini::value(iniFilePath(w.rs.ProgramFolder), QStringLiteral("Archive"), QStringLiteral("DefaultPassword")),
             std::optional<QString>(QStringLiteral("Zq9, 7")));
}

// Closing the database makes the save fail; the form must stay open, show one warning, and leave
// both the run state and the stored row untouched.
void TstSetting::saveFailureKeepsRunState() {
    FrameWorld w;
    w.setSettings(typicalValues());
    // Differs from the stored row, so an unchanged value proves Save neither copied the new text
    // nor reloaded the row.
    w.rs.MailProgram = QStringLiteral("C:\\OLD.EXE");
    OpenForm f(w);
    f.box("TxtOutlook")->setText("C:\\NEW.EXE");
    w.rs.MainDb->close();  // the row can no longer be stored
    f.button("CmdSave")->click();
    QApplication::processEvents();

    QVERIFY(f.guard && f.form->isVisible());
    QCOMPARE(w.ui.boxes.size(), 1);
    QVERIFY2(w.ui.boxes[0].text.startsWith("The settings could not be stored"),
             qPrintable(w.ui.boxes[0].text));
    QCOMPARE(w.ui.boxes[0].title, kWarning);
    QCOMPARE(w.rs.MailProgram, QStringLiteral("C:\\OLD.EXE"));
    QCOMPARE(w.rs.OutFolder, QStringLiteral("C:\\REPORTS\\"));
    QCOMPARE(w.storedSettings().value("outlook").toString(), QStringLiteral("C:\\MAIL\\MAIL.EXE"));
}

// Pressing Escape while either button has the focus must close the form without storing anything.
void TstSetting::escapeOnButtonClosesWithoutStoring_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("change details") << "CmdUpdate";
    QTest::newRow("save") << "CmdSave";
}

void TstSetting::escapeOnButtonClosesWithoutStoring() {
    QFETCH(QString, button);
    FrameWorld w;
    const QVariantMap before = w.storedSettings();
    OpenForm f(w);
    f.box("TxtOutlook")->setText("C:\\NEW.EXE");
    // Moves the focus to the button first so that the key event reaches it.
    f.focus(qPrintable(button));
    QTest::keyClick(f.button(qPrintable(button)), Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(!f.guard);
    QCOMPARE(w.storedSettings(), before);
    // MailProgram stays empty, so nothing was copied into the run state.
    QCOMPARE(w.rs.MailProgram, QString());
}

QTEST_MAIN(TstSetting)
#include "tst_setting.moc"
