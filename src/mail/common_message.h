#pragma once
// The common message without its window: one subject and text, with or without one
// attachment, to all clients, to the clients of one group or to the flagged clients, through
// the sender in send mode "B".
#include <QString>
#include <QStringList>

class CommandHost;
class Ui;

namespace dao {
class Database;
}

struct CommonMessage {
    enum class Recipients { All, Selective, GroupWise };
    QString subject;
    QString message;
    QString attachment;  // DOS path, empty for none
    Recipients recipients = Recipients::All;
    QString group;       // the group box's text, as it stands
};

enum class CommonMessageOutcome {
    NoText,  // the empty-message warning: the form stays, the subject box gets the focus
    Stay,    // nothing sent, the form stays open
    Done     // asked and answered, or sent: the form goes
};

// "Send Message": the empty-text warning, the question, the recipient set (RecipientRs; for a
// group or the flagged clients also the browser's Data1 and FilterSql) and the sender.
CommonMessageOutcome sendCommonMessage(CommandHost& host, const CommonMessage& m);

// The recipients of a group: its MSGROUP matched by LIKE (wildcards act), the text one quoted
// value of the statement.
QString groupStatement(const QString& group);
inline const QString SelectiveStatement = QStringLiteral("SELECT * FROM MASTER WHERE FLAG=TRUE");

// The groups of the client master for the group box: every distinct MSGROUP that is not blank,
// as stored, in the database's text order.
QStringList commonMessageGroups(dao::Database& mainDb);

// The attachment dialog on the shared open dialog: LblAttach's new text, or the old one when
// the dialog was cancelled or failed.
QString chooseCommonAttachment(CommandHost& host, const QString& current);
