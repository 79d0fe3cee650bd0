/*
 * Reads what a mail run leaves behind by calling outside programs: a Python script turns a
 * maildir's outbox into JSON, which becomes OutboxMail values, and unzip lists or extracts archive
 * entries. Every call goes through run, which ends the whole test process if the program is
 * missing or runs past two minutes; a nonzero exit is left to each caller.
 */
#include "support/mail_readers.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

QByteArray run(const QString& program, const QStringList& args, int* exitCode, QByteArray* err = nullptr) {
    // The system's own interpreter starts fastest; a wrapper found first on PATH may not.
    const QString system = QStringLiteral("/usr/bin/") + program;
    const QString exe = QFileInfo(system).isExecutable() ? system : QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        qFatal("%s is not installed", qPrintable(program));
    QProcess p;
    // Standard input is the null device, so a program that reads it sees its end at once rather
    // than waiting out the timeout.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(exe, args);
    if (!p.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(program));
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (err)
        *err = p.readAllStandardError();
    return p.readAllStandardOutput();
}

}  // namespace

QList<OutboxMail> readOutbox(const QString& maildir) {
    int code = 0;
    QByteArray err;
    const QString script = QStringLiteral(VANTRELL_FIXTURES) + QStringLiteral("/../support/outbox_reader.py");
    const QByteArray json = run(QStringLiteral("python3"), {script, maildir}, &code, &err);
    // qFail only records the failure, so parsing still goes on; output that is no JSON array gives
    // an empty list.
    if (code != 0)
        QTest::qFail(("outbox reader failed: " + err).constData(), __FILE__, __LINE__);
    QList<OutboxMail> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = v.toObject();
        OutboxMail m;
        m.key = o[u"key"].toString();
        m.from = o[u"from"].toString();
        m.to = o[u"to"].toString();
        m.subject = o[u"subject"].toString();
        m.date = o[u"date"].toString();
        m.messageId = o[u"messageId"].toString();
        m.mimeVersion = o[u"mimeVersion"].toString();
        m.receipt = o[u"receipt"].toString();
        // A missing "text" key reads as undefined, not null, so hasText is false only when the
        // reader writes an explicit null.
        m.hasText = !o[u"text"].isNull();
        m.text = o[u"text"].toString();
        for (const QJsonValue& d : o[u"defects"].toArray())
            m.defects << d.toString();
        for (const QJsonValue& a : o[u"attachments"].toArray()) {
            const QJsonObject ao = a.toObject();
            m.attachments << OutboxAttachment{ao[u"name"].toString(), ao[u"type"].toString(),
                                              QByteArray::fromHex(ao[u"data"].toString().toLatin1())};
        }
        out << m;
    }
    return out;
}

QStringList maildirFiles(const QString& maildir, const QString& sub) {
    // Hidden and system entries are kept so every stored file counts; name order keeps results
    // stable, and a missing folder gives an empty list.
    return QDir(maildir + u'/' + sub).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

UnzipResult unzipEntry(const QString& archive, const QString& entry, const QString& password) {
    UnzipResult r;
    // With an archive that has no password unzip ignores the one given.
    const QString pw = password.isEmpty() ? QStringLiteral("unused") : password;
    r.data = run(QStringLiteral("unzip"), {QStringLiteral("-P"), pw, QStringLiteral("-p"), archive, entry}, &r.exitCode);
    return r;
}

QStringList unzipNames(const QString& archive) {
    int code = 0;
    const QByteArray out = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}, &code);
    // Any nonzero exit, warnings included, gives no names at all.
    if (code != 0)
        return {};
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}
