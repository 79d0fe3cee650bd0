#pragma once
// A program folder for the frame's tests: drive C: with C:\REPORTS (the output folder of the
// stored settings), the main database open with SETTING as the run's settings row, and a
// command host that shows child forms as plain windows.
#include "frame/command_host.h"
#include "frame/run_state.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QWidget>

struct FrameWorld {
    TempProgramFolder folder;
    RunState rs;
    ScriptedUi ui;

    FrameWorld() {
        rs.ProgramFolder = folder.path();
        rs.AppCompany = QStringLiteral("Orvanti Software Consultants (Prop.)");
        dos::DosFs::installDriveLinks(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("drive_c/REPORTS"));
        rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
        rs.SettingRs = rs.MainDb->openTable(QStringLiteral("SETTING"));
        rs.OutFolder = QStringLiteral("C:\\REPORTS\\");
        ui.CmDialog1.InitDir = rs.OutFolder;
    }

    QString native(const QString& dosPath) { return rs.FileSys().toNative(dosPath); }

    void put(const QString& dosPath, const QByteArray& bytes) {
        QFile f(native(dosPath));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(dosPath));
    }

    // Changes fields of the stored settings row (an invalid QVariant leaves a field without
    // a value) through the run's own record set.
    void setSettings(const QVariantMap& fields) {
        rs.SettingRs->edit();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            rs.SettingRs->setValue(it.key(), it.value());
        rs.SettingRs->update();
    }

    // The stored settings row as a fresh connection reads it.
    QVariantMap storedSettings() {
        auto db = dao::Database::open(folder.mainDbPath(), false);
        auto row = db->openTable(QStringLiteral("SETTING"));
        QVariantMap out;
        for (const QString& f : row->fieldNames())
            out[f] = row->value(f);
        return out;
    }
};

class FakeHost : public CommandHost {
public:
    FakeHost(RunState& rs, Ui& ui) : rs_(rs), ui_(ui) {}
    ~FakeHost() override {
        for (const QPointer<QWidget>& form : children)
            delete form.data();
    }

    RunState& runState() override { return rs_; }
    Ui& ui() override { return ui_; }
    void setCommand(const QString& menuName, std::function<void()> command) override {
        commands[menuName] = std::move(command);
    }
    std::function<void()> command(const QString& menuName) const override {
        return commands.value(menuName);
    }
    QWidget* showChild(const QString& formName,
                       const std::function<QWidget*()>& factory) override {
        if (QWidget* open = children.value(formName)) {
            open->raise();
            return open;
        }
        QWidget* form = factory();
        form->setAttribute(Qt::WA_DeleteOnClose);
        children[formName] = form;
        ++created[formName];
        form->show();
        return form;
    }
    QWidget* child(const QString& formName) const override { return children.value(formName); }
    QWidget* mainWidget() override { return &main; }

    QMap<QString, std::function<void()>> commands;
    QMap<QString, QPointer<QWidget>> children;
    QMap<QString, int> created;
    QWidget main;

private:
    RunState& rs_;
    Ui& ui_;
};
