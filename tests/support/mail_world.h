#pragma once
// A program folder ready for sending: the splitting world (drive C: with C:\REPORTS and
// C:\PRN, MASTER and SETTING open) plus the send list, opened as start-up opens it. The outbox
// is the default one, <program folder>/Outbox.
#include "frame/run_state.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "support/golden.h"

#include <QString>

struct MailWorld : SplitWorld {
    MailWorld() {
        rs.SendListDb = dao::Database::open(folder.sendListDbPath(), true);
        rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO"));
    }
    ~MailWorld() {
        rs.SendListRs.reset();
        rs.RecipientRs.reset();
        if (rs.SendListDb)
            rs.SendListDb->close();
    }

    QString outbox() const { return folder.path() + QStringLiteral("/Outbox"); }

    // One send-list row, as Select or the many-files form writes it.
    void addRow(const QString& code, const QString& email, const QString& attachment,
                const QString& subject = QStringLiteral("Contract"),
                const QString& message = QStringLiteral("Please find your contract")) {
        dao::Recordset& t = *rs.SendListRs;
        t.addNew();
        t.setValue(QStringLiteral("MSACCODE"), code);
        t.setValue(QStringLiteral("msemail"), email);
        t.setValue(QStringLiteral("MSSUBJECT"), subject);
        t.setValue(QStringLiteral("MSMESSAGE"), message);
        t.setValue(QStringLiteral("MSATTACHMENT"), attachment);
        t.update();
    }
    // The send list as Select leaves it: reopened, on its first row.
    void reopenSendList() { rs.SendListRs = rs.SendListDb->openTable(QStringLiteral("DRAVO")); }
};
