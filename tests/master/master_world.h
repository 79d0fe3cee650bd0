#pragma once
// A program folder for the client master's and the layout records' tests: the databases of a
// fresh installation open as start-up opens them, a scripted UI, and a command host that shows
// child forms as plain windows.
#include "frame/run_state.h"
#include "platform/dao.h"
#include "support/fake_host.h"
#include "support/host_world.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"
#include "support/test_util.h"

#include <QDir>
#include <QMap>

struct MasterWorld : HostWorld {
    MasterWorld() {
        rs.MainDb = dao::Database::open(folder.mainDbPath(), false);
        rs.ContractDb = dao::Database::open(folder.contractDbPath(), false);
        reopenMaster();
    }

    void reopenMaster() {
        rs.MasterRs = rs.MainDb->openTable(QStringLiteral("MASTER"));
        rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
    }

    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }

    void put(const QString& name, const QByteArray& bytes) const {
        writeFile(file(name), bytes);
    }

    // MASTER as a fresh connection reads it, by code: field -> value.
    QMap<QString, QVariantMap> stored() const {
        auto db = dao::Database::open(folder.mainDbPath(), false);
        auto t = db->openTable(QStringLiteral("MASTER"));
        QMap<QString, QVariantMap> out;
        if (t->recordCount() == 0)
            return out;
        for (t->moveFirst(); !t->eof(); t->moveNext()) {
            QVariantMap row;
            for (const QString& f : t->fieldNames())
                row[f.toUpper()] = t->value(f);
            out[row.value(QStringLiteral("MSACCODE")).toString()] = row;
        }
        return out;
    }

    // Whether MasterRs, as the client lookups use it, finds the code.
    bool lookupFinds(const QString& code) {
        rs.MasterRs->setIndex(QStringLiteral("MSACCODE"));
        rs.MasterRs->seek(QStringLiteral("="), {code});
        return !rs.MasterRs->noMatch();
    }
};
