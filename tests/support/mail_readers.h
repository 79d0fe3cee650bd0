#pragma once
// Independent readers of what the mail layers write: the outbox through Python's mailbox and
// email modules, archives through Info-ZIP's unzip.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct OutboxAttachment {
    QString name;
    QString type;
    QByteArray data;
};

struct OutboxMail {
    QString key;  // file name in new/
    QString from, to, subject, date, messageId, mimeVersion, receipt;
    QString text;  // the plain-text body, line ends as LF
    bool hasText = false;
    QStringList defects;  // what the reader found wrong with the message
    QList<OutboxAttachment> attachments;
};

// Every message of the Maildir's new/, in the order they were handed over. Fails the running
// test when the reader cannot run.
QList<OutboxMail> readOutbox(const QString& maildir);
// The file names in one folder of the Maildir ("tmp", "new", "cur").
QStringList maildirFiles(const QString& maildir, const QString& sub);

struct UnzipResult {
    int exitCode = -1;
    QByteArray data;  // the entry's bytes (unzip -p)
};
// Extracts the one entry named entry with the password (any password when the archive has none).
UnzipResult unzipEntry(const QString& archive, const QString& entry, const QString& password);
// The names of the archive's entries (unzip -Z1).
QStringList unzipNames(const QString& archive);
