#pragma once
// The mail outbox that stands in for the mail program's messaging interface. A session is
// signed on before messages are handed over and signed off when the program closes. The
// outbox is a Maildir: every message is a complete MIME message written into tmp/, flushed to
// disk and only then renamed into new/, where a mail program looks; a failed hand-over leaves
// nothing behind. A long run queues its messages: they are written at once and brought to disk
// a batch at a time, the batch's flushes waited on together and new/ synced once per batch.
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace outbox {

// Error numbers of the outbox.
constexpr int NoSession = 32101;          // a message handed over without a session
constexpr int BadAddress = 32102;         // a recipient or sender address that is not valid
constexpr int AttachmentMissing = 32103;  // the attachment file does not exist
constexpr int NotWritable = 32104;        // the outbox folder cannot be made or written
constexpr int BadHeader = 32105;          // a header value with a line break
constexpr int BadMessage = 32106;         // a message the outbox cannot build (unreadable attachment)
// A full disk is the platform's 61.

// Where the messages go and whom they come from.
struct Profile {
    QString folder;  // the Maildir (native path)
    QString from;    // the sender address
};

// [Mail] Outbox and [Mail] From of vantrell.ini in the program folder. Defaults:
// <program folder>/Outbox and login@host.
Profile profileFor(const QString& programFolder);
// login@host of the user running the program.
QString defaultFrom();

// A plain address: local-part@domain in the dot-atom form, ASCII, without blanks, line breaks
// or angle brackets, the domain made of letters, digits and hyphens between dots.
bool isValidAddress(const QString& address);

// The error of an attachment that is not there, naming it as the user knows it.
AppError attachmentMissing(const QString& shownPath);

// One message: subject, text, one primary recipient, at most one attachment; a receipt is
// always asked for. Text lines end with CR LF (a lone CR or LF counts as a line end too).
struct Message {
    QString subject;
    QString noteText;
    QString recipAddress;
    QString recipDisplayName;    // the address itself when empty or equal to it
    QString attachmentPathName;  // native path; empty: no attachment
    QString attachmentName;      // the name the recipient sees; the file's own name when empty
};

class Session {
public:
    Session() = default;
    explicit Session(Profile profile);
    // Queued messages are brought into new/ first.
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the outbox, making the Maildir (tmp, new, cur; owner only) when it is missing.
    // NotWritable when the folder cannot be made or written, BadAddress for a sender address
    // that is not valid. Signing on an open session changes nothing.
    virtual void signOn();
    // Brings the queued messages into new/ first; an error of that flush is not reported here.
    virtual void signOff();
    // 0 while no session is open.
    long SessionID() const { return sessionId_; }
    const Profile& profile() const { return profile_; }

    // Hands one message to the outbox without a dialog and returns its file name in new/.
    // NoSession, BadAddress, BadHeader (CR or LF in the subject or a name), AttachmentMissing,
    // BadMessage, NotWritable, 61 for a full disk. On an error nothing of the message stays.
    virtual QString send(const Message& message);

    // Hands one message over as part of a batch: built and written into tmp/ at once, with the
    // errors of send(); it reaches new/ at the next flush(), which runs by itself when the batch
    // is full. Returns the name it will have in new/.
    virtual QString queue(const Message& message);
    // Every queued message on disk and in new/ when this returns. When a file cannot be brought
    // to disk, that message is removed, the others still reach new/, and the first error is
    // thrown (NotWritable, 61).
    virtual void flush();
    // Messages queued and not yet flushed.
    int queued() const { return int(pending_.size()); }

    // Messages a batch holds before it is flushed by itself.
    static constexpr int kBatch = 64;

protected:
    long sessionId_ = 0;
    Profile profile_;

private:
    struct Pending {
        int fd;
        QByteArray tmpName;
        QByteArray newName;
    };
    std::vector<Pending> pending_;
};

}  // namespace outbox
