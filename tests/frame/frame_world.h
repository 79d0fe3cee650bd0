#pragma once
// A program folder for the frame's tests: drive C: with C:\REPORTS (the output folder of the
// stored settings), the main database open with SETTING as the run's settings row, and a
// command host that shows child forms as plain windows.
#include "frame/run_state.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "support/fake_host.h"
#include "support/host_world.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"
#include "support/test_util.h"

#include <QDir>

struct FrameWorld : HostWorld {
    FrameWorld() {
        dos::DosFs::installDriveLinks(folder.path());
        QDir(folder.path()).mkpath(QStringLiteral("drive_c/REPORTS"));
        rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
        rs.SettingRs = rs.MainDb->openTable(QStringLiteral("SETTING"));
        rs.OutFolder = QStringLiteral("C:\\REPORTS\\");
        ui.CmDialog1.InitDir = rs.OutFolder;
    }

    QString native(const QString& dosPath) { return rs.FileSys().toNative(dosPath); }

    void put(const QString& dosPath, const QByteArray& bytes) {
        writeFile(native(dosPath), bytes);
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
