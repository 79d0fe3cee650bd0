// The outbox: messages as an independent reader (Python's mailbox and email modules) sees them,
// the refusals, a folder that cannot be written, a full disk, and the profile of vantrell.ini.
#include "platform/outbox.h"
#include "support/mail_readers.h"
#include "support/test_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QRandomGenerator>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sender address given to every Session below; readBack expects it back as From and as the receipt
// field, and expects the Message-ID to end in its domain.
const QString kFrom = QStringLiteral("backoffice@acme.example");

// Writes the file in the folder and gives its path.
QString put(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    // Places the file outside the Outbox folder, so attachments are read from elsewhere and their
    // folder must not appear in the sent message.
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

// Every byte value from 0 to 255 in order, repeated; allBytes(80) gives 80 × 256 = 20480 bytes, so
// a file made of it holds NUL, CR, LF and bytes above 127.
QByteArray allBytes(int repeat) {
    QByteArray b;
    for (int r = 0; r < repeat; ++r)
        for (int i = 0; i < 256; ++i)
            b += char(i);
    return b;
}

// The address serves as both address and display name, and no attachment path is set, so the
// message goes out with text only unless a test adds a file.
outbox::Message message(const QString& to = QStringLiteral("ravi@example.com")) {
    outbox::Message m;
    m.subject = QStringLiteral("Your Report File from ACME");
    m.noteText = QStringLiteral("Dear client");
    m.recipAddress = to;
    m.recipDisplayName = to;
    return m;
}

}  // namespace

class TestOutbox : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, so every row starts with its
    // own empty temporary folder; the Outbox folder itself is not created here, only its path.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        box_ = dir_->filePath(QStringLiteral("Outbox"));
    }

    void signOnMakesTheMaildir();
    void readBack_data();
    void readBack();
    void refused_data();
    void refused();
    void folderNotWritable_data();
    void folderNotWritable();
    void diskFull();
    void queuedReachNewAtFlush();
    void killedMidSend();
    void profile_data();
    void profile();

private:
    // Owned by pointer so that init can replace it and drop the previous row's folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString box_;
};

void TestOutbox::signOnMakesTheMaildir() {
    outbox::Session s({box_, kFrom});
    // Before signOn the id is 0; folderNotWritable relies on this to tell whether a sign-on went
    // through.
    QCOMPARE(s.SessionID(), 0L);
    s.signOn();
    const long id = s.SessionID();
    QVERIFY(id != 0);
    // A second signOn keeps the session it has rather than starting another, so the id stays the
    // same.
    s.signOn();
    QCOMPARE(s.SessionID(), id);
    // The empty string checks the Outbox folder itself, then its three maildir subfolders.
    for (const char* sub : {"", "/tmp", "/new", "/cur"}) {
        const QFileInfo fi(box_ + QLatin1String(sub));
        QVERIFY2(fi.isDir(), sub);
        // None of the four folders may give group or others any permission bit.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(fi.permissions() & others, QFile::Permissions());
    }
    s.signOff();
    // signOff returns the id to 0, and a send after it must throw rather than write.
    QCOMPARE(s.SessionID(), 0L);
    QVERIFY_THROWS_EXCEPTION(AppError, s.send(message()));
}

// What goes in comes out, as another program reads it.
void TestOutbox::readBack_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedText");  // as the reader gives it
    QTest::addColumn<QString>("fileName");      // empty: no attachment
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shownName");     // the name given; empty: the file's own
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedType");

    // The text has CR LF line ends; the reader gives them as LF and adds a final LF, as the
    // expected text shows.
    const QString firmText = QStringLiteral("Please Find Attached herewith your Report file \r\n\r\nFrom : ACME");
    QTest::newRow("default text, print file")
        << "Your Report File from ACME" << firmText
        << "Please Find Attached herewith your Report file \n\nFrom : ACME\n"
        << "BC_K17.PRN" << QByteArray("Contract No. : 000101\r\n\fPage 2\r\n") << "" << "BC_K17.PRN"
        << "application/octet-stream";
    // 20480 bytes of every byte value, sent under a given name equal to the file's; a .ZIP name is
    // expected to come back typed application/zip, while the .PRN rows expect
    // application/octet-stream.
    QTest::newRow("archive of binary bytes, name given")
        << "Contract" << "See attached" << "See attached\n"
        << "BC_K17.ZIP" << allBytes(80) << "BC_K17.ZIP" << "BC_K17.ZIP" << "application/zip";
    QTest::newRow("no attachment")
        << "Holiday notice" << "Office closed on Friday\r\n" << "Office closed on Friday\n"
        << "" << QByteArray() << "" << "" << "";
    QTest::newRow("words beyond ASCII in subject, text and name")
        << QStringLiteral("Abrechnung für März – Kunde Ä1") << QStringLiteral("Grüße\r\nThe Ärzte desk")
        << QStringLiteral("Grüße\nThe Ärzte desk\n") << QStringLiteral("Übersicht März.PRN")
        << QByteArray("x\r\n") << "" << QStringLiteral("Übersicht März.PRN") << "application/octet-stream";
    // 1200 characters on one line exceed the 998-character line limit of the mail format, and a
    // lone CR must come back as a line end.
    QTest::newRow("a line longer than a mail line may be, lone CR")
        << "Long" << QString(1200, u'x') + QStringLiteral("\rend") << QString(1200, u'x') + QStringLiteral("\nend\n")
        << "" << QByteArray() << "" << "" << "";
    // Empty text reads back empty, without the final LF the other rows gain; an empty file still
    // travels as an attachment.
    QTest::newRow("empty text, empty file")
        << "Empty" << "" << "" << "EMPTY.PRN" << QByteArray() << "" << "EMPTY.PRN" << "application/octet-stream";
}

void TestOutbox::readBack() {
    QFETCH(QString, subject);
    QFETCH(QString, text);
    QFETCH(QString, expectedText);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shownName);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedType);

    outbox::Session s({box_, kFrom});
    s.signOn();
    outbox::Message m = message();
    m.subject = subject;
    m.noteText = text;
    // Rows with an empty file name send no attachment; for the others the bytes are written into
    // the test folder first.
    if (!fileName.isEmpty())
        m.attachmentPathName = put(*dir_, fileName, bytes);
    // An empty shownName leaves the outbox to name the attachment, and the row then expects the
    // file's own name.
    m.attachmentName = shownName;
    const QString key = s.send(m);

    // After send nothing may be left in tmp/, and new/ holds exactly one file, named by the key
    // that send returned.
    QCOMPARE(maildirFiles(box_, QStringLiteral("tmp")), QStringList());
    QCOMPARE(maildirFiles(box_, QStringLiteral("new")), QStringList{key});
    const QList<OutboxMail> mails = readOutbox(box_);
    QCOMPARE(mails.size(), 1);
    const OutboxMail& got = mails[0];
    // The reader must report no defects, so the message is well formed as well as readable.
    QCOMPARE(got.defects, QStringList());
    QCOMPARE(got.from, kFrom);
    QCOMPARE(got.to, QStringLiteral("ravi@example.com"));
    QCOMPARE(got.subject, subject);
    QCOMPARE(got.receipt, kFrom);
    QCOMPARE(got.mimeVersion, QStringLiteral("1.0"));
    QVERIFY(got.messageId.endsWith(QStringLiteral("@acme.example>")));
    QVERIFY(!got.date.isEmpty());
    QVERIFY(got.hasText);
    QCOMPARE(got.text, expectedText);
    if (fileName.isEmpty()) {
        QCOMPARE(got.attachments.size(), 0);
    } else {
        QCOMPARE(got.attachments.size(), 1);
        QCOMPARE(got.attachments[0].name, expectedName);
        QCOMPARE(got.attachments[0].type, expectedType);
        QCOMPARE(got.attachments[0].data, bytes);
    }
    // Nothing of the local path travels with the message.
    QFile raw(box_ + QStringLiteral("/new/") + key);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains(QFile::encodeName(dir_->path())));
}

// A message the outbox refuses leaves nothing behind and the outbox goes on taking others.
void TestOutbox::refused_data() {
    // number holds the outbox error number each refused message must raise.
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("withMissingFile");
    QTest::addColumn<int>("number");

    const QString ok = QStringLiteral("ravi@example.com");
    const QString subj = QStringLiteral("Contract");
    QTest::newRow("empty address") << "" << subj << false << outbox::BadAddress;
    QTest::newRow("blank in the address") << "ravi kumar@example.com" << subj << false << outbox::BadAddress;
    QTest::newRow("no @") << "ravi.example.com" << subj << false << outbox::BadAddress;
    QTest::newRow("two @") << "ravi@home@example.com" << subj << false << outbox::BadAddress;
    QTest::newRow("no domain") << "ravi@" << subj << false << outbox::BadAddress;
    QTest::newRow("double dot") << "ravi@example..com" << subj << false << outbox::BadAddress;
    // Even a correct address in angle brackets is refused; only the bare address is taken.
    QTest::newRow("angle brackets") << "<ravi@example.com>" << subj << false << outbox::BadAddress;
    // A CR LF inside the address would start a further header line; it must be refused as a bad
    // address.
    QTest::newRow("header smuggled into the address")
        << "ravi@example.com\r\nBcc: all@example.com" << subj << false << outbox::BadAddress;
    QTest::newRow("line break in the subject")
        << ok << "Contract\r\nBcc: all@example.com" << false << outbox::BadHeader;
    // A lone LF is refused as well, not only a full CR LF.
    QTest::newRow("lone LF in the subject") << ok << "Contract\nnote" << false << outbox::BadHeader;
    // The file named for this row is never written, so the attachment path points at nothing.
    QTest::newRow("missing attachment") << ok << subj << true << outbox::AttachmentMissing;
}

void TestOutbox::refused() {
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(bool, withMissingFile);
    QFETCH(int, number);

    outbox::Session s({box_, kFrom});
    s.signOn();
    outbox::Message m = message(to);
    m.subject = subject;
    if (withMissingFile)
        m.attachmentPathName = dir_->filePath(QStringLiteral("GONE.PRN"));
    try {
        s.send(m);
        // Reached only if send returned normally, which fails the row.
        QFAIL("the message was taken");
    } catch (const AppError& e) {
        QCOMPARE(e.number, number);
        QVERIFY(!e.description.isEmpty());
    }
    // A refused message leaves no file in tmp/ or new/.
    QCOMPARE(maildirFiles(box_, QStringLiteral("tmp")), QStringList());
    QCOMPARE(maildirFiles(box_, QStringLiteral("new")), QStringList());
    // The same session must still take a valid message after the refusal.
    s.send(message());
    QCOMPARE(maildirFiles(box_, QStringLiteral("new")).size(), 1);
}

// Checked with files where folders should be: a rule that also holds for the superuser.
void TestOutbox::folderNotWritable_data() {
    // Each row puts a plain file where the outbox needs a folder; a file blocks the superuser too,
    // unlike permission bits.
    QTest::addColumn<QString>("fileAt");  // relative to the outbox folder's parent
    QTest::addColumn<bool>("atSend");     // made after the sign-on
    QTest::newRow("outbox is a file") << "Outbox" << false;
    // Same file as the first row, but the test picks a deeper outbox folder for this tag, so the
    // file stands where the outbox's parent folder should be.
    QTest::newRow("parent is a file") << "Outbox" << false;
    QTest::newRow("new is a file") << "Outbox/new" << false;
    QTest::newRow("tmp replaced by a file after sign-on") << "Outbox/tmp" << true;
}

void TestOutbox::folderNotWritable() {
    QFETCH(QString, fileAt);
    QFETCH(bool, atSend);
    // For the parent row the outbox is Outbox/inner, and Outbox is the file put there below.
    QString folder = box_;
    if (QTest::currentDataTag() == QByteArrayLiteral("parent is a file"))
        folder = box_ + QStringLiteral("/inner");
    outbox::Session s({folder, kFrom});
    // For the new/ row the Outbox folder must exist first so the file can be placed at Outbox/new,
    // where signOn then finds a file instead of the folder.
    if (fileAt.contains(u'/') && !atSend)
        QDir().mkpath(box_);
    // Here signOn succeeds on real folders; tmp/ is then removed and replaced by a file, so only
    // the send meets the problem.
    if (atSend) {
        s.signOn();
        QDir(box_ + u'/' + fileAt.section(u'/', 1)).removeRecursively();
    }
    put(*dir_, fileAt, "not a folder");
    try {
        // In the other rows signOn itself must throw, and the send is not reached.
        if (!atSend)
            s.signOn();
        s.send(message());
        QFAIL("the outbox took the message");
    } catch (const AppError& e) {
        QCOMPARE(e.number, outbox::NotWritable);
        // The error's description must name the configured outbox folder, which for the parent row
        // is the inner one.
        QVERIFY2(e.description.contains(folder), qPrintable(e.description));
    }
    // The id is nonzero only in the row where signOn succeeded before the failure; a failed signOn
    // leaves the session signed off.
    QCOMPARE(s.SessionID() != 0, atSend);
}

// A disk that fills while a message is written: a clear error, no half message anywhere, the
// messages handed over before it intact. The file-size limit stands in for the full disk.
void TestOutbox::diskFull() {
    outbox::Session s({box_, kFrom});
    s.signOn();
    outbox::Message small = message();
    // Sent before the limit is set; it must survive the later failure untouched.
    s.send(small);

    outbox::Message big = message(QStringLiteral("asha@example.com"));
    big.attachmentPathName = put(*dir_, QStringLiteral("BIG.PRN"), QByteArray(200 * 1024, 'x'));
    // The current limit is kept so it can be put back after the send.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default exceeding the file-size limit raises SIGXFSZ, which ends the process; ignored,
    // the write fails with EFBIG instead and reaches the outbox as an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // 64 KB, while the message carries a 200 KB attachment, so its file cannot be written whole.
    tight.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    int number = 0;
    try {
        s.send(big);
    } catch (const AppError& e) {
        number = e.number;
    }
    // The limit and the handler are restored before any QCOMPARE, because a failed comparison
    // returns from the function and would leave them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // number stays 0 if the big send succeeded, so this comparison also catches a send that did
    // not fail.
    QCOMPARE(number, err::DiskFull);
    // The partly written file must be gone from tmp/, and new/ must hold only the small message
    // sent first.
    QCOMPARE(maildirFiles(box_, QStringLiteral("tmp")), QStringList());
    const QList<OutboxMail> mails = readOutbox(box_);
    QCOMPARE(mails.size(), 1);
    QCOMPARE(mails[0].to, QStringLiteral("ravi@example.com"));
}

// Queued messages wait in tmp/ until their batch is flushed; a full batch flushes itself; a
// refused message in the middle of a batch leaves the others to be flushed.
void TestOutbox::queuedReachNewAtFlush() {
    outbox::Session s({box_, kFrom});
    s.signOn();
    outbox::Message m = message();
    m.attachmentPathName = put(*dir_, QStringLiteral("BC_K17.PRN"), allBytes(4));
    QStringList keys;
    // kBatch − 1 messages stay queued, and none of them may reach new/ yet.
    for (int i = 0; i < outbox::Session::kBatch - 1; ++i)
        keys << s.queue(m);
    QCOMPARE(s.queued(), outbox::Session::kBatch - 1);
    QCOMPARE(maildirFiles(box_, QStringLiteral("new")), QStringList());
    // The kBatch-th queue call fills the batch, which flushes at once, leaving nothing queued and
    // kBatch files in new/.
    keys << s.queue(m);  // the batch is full
    QCOMPARE(s.queued(), 0);
    QCOMPARE(maildirFiles(box_, QStringLiteral("tmp")), QStringList());
    QCOMPARE(maildirFiles(box_, QStringLiteral("new")).size(), outbox::Session::kBatch);

    keys << s.queue(m);
    outbox::Message gone = message(QStringLiteral("asha@example.com"));
    gone.attachmentPathName = dir_->filePath(QStringLiteral("MISSING.PRN"));
    // The refused message throws, but the one queued just before stays queued; with the next call
    // that makes 2.
    QVERIFY_THROWS_EXCEPTION(AppError, s.queue(gone));
    keys << s.queue(m);
    QCOMPARE(s.queued(), 2);
    s.flush();
    QCOMPARE(s.queued(), 0);
    QCOMPARE(maildirFiles(box_, QStringLiteral("tmp")), QStringList());
    QStringList inNew = maildirFiles(box_, QStringLiteral("new"));
    // Both lists are sorted so the comparison does not depend on the order of file names in new/.
    inNew.sort();
    keys.sort();
    // Every key that queue returned names a file in new/, and the refused message added none.
    QCOMPARE(inNew, keys);

    // Signing off brings what is still queued into new/.
    const QString last = s.queue(m);
    s.signOff();
    QVERIFY(maildirFiles(box_, QStringLiteral("new")).contains(last));
}

// A sending process killed at any point leaves in new/ only messages that are whole.
void TestOutbox::killedMidSend() {
    // 80 × 256 bytes, the same content in every message, so each read-back attachment can be
    // compared to it.
    const QByteArray bytes = allBytes(80);  // 20 KB
    const QString file = put(*dir_, QStringLiteral("BC_K17.PRN"), bytes);
    qsizetype whole = 0;
    // Six rounds, each with its own outbox folder and a random flush interval of 1 to 90 queued
    // messages, bounded(90) giving 0 to 89.
    for (int round = 0; round < 6; ++round) {
        const QString box = dir_->filePath(QStringLiteral("Box%1").arg(round));
        const int flushEvery = 1 + int(QRandomGenerator::global()->bounded(90));
        // The child queues and flushes until it is killed; the parent kills it after a random 50
        // to 450 ms and then inspects the folder.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The loop never ends on its own; if anything throws, the child leaves with _exit(1),
            // which skips the test framework's exit handling and destructors, so the child never
            // goes on into the parent's test code.
            try {
                outbox::Session s({box, kFrom});
                s.signOn();
                outbox::Message m = message();
                m.attachmentPathName = file;
                for (int i = 1;; ++i) {
                    s.queue(m);
                    if (i % flushEvery == 0)
                        s.flush();
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::usleep(useconds_t(50000 + QRandomGenerator::global()->bounded(400000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from the kill, not through the _exit after an exception.
        QVERIFY(WIFSIGNALED(status));

        const QList<OutboxMail> mails = readOutbox(box);
        // Every file in new/ must be readable as a message: the reader's count equals the number
        // of files.
        QCOMPARE(mails.size(), maildirFiles(box, QStringLiteral("new")).size());
        for (const OutboxMail& got : mails) {
            QCOMPARE(got.defects, QStringList());
            QCOMPARE(got.text, QStringLiteral("Dear client\n"));
            QCOMPARE(got.attachments.size(), 1);
            QCOMPARE(got.attachments[0].data, bytes);
        }
        // Counted across rounds; a round can end with no message in new/ if the kill comes before
        // the first flush.
        whole += mails.size();
    }
    QVERIFY(whole > 0);  // the kills did not all come before the first flush
}

void TestOutbox::profile_data() {
    // The remaining two columns give the expected folder and sender, "*" standing for
    // outbox::defaultFrom().
    QTest::addColumn<QString>("ini");  // the [Mail] section's lines; "-" for no file
    QTest::addColumn<QString>("folder");  // relative to the program folder, or absolute
    QTest::addColumn<QString>("from");    // "*" for login@host

    // Without vantrell.ini the outbox folder is Outbox in the program folder and the sender is the
    // default.
    QTest::newRow("no vantrell.ini") << "-" << "Outbox" << "*";
    // Empty values count as unset and fall back to the same defaults.
    QTest::newRow("empty values") << "Outbox=\nFrom=\n" << "Outbox" << "*";
    QTest::newRow("both set") << "Outbox=/var/mail/vantrell\nFrom=office@acme.example\n"
                              << "/var/mail/vantrell" << "office@acme.example";
    // A relative folder is resolved against the program folder, not against the working directory.
    QTest::newRow("relative folder") << "Outbox=mail/out\n" << "mail/out" << "*";
}

void TestOutbox::profile() {
    QFETCH(QString, ini);
    QFETCH(QString, folder);
    QFETCH(QString, from);
    // The temporary folder serves as the program folder in which vantrell.ini is looked up.
    const QString pf = dir_->path();
    if (ini != u"-")
        put(*dir_, QStringLiteral("vantrell.ini"), "[Mail]\n" + ini.toUtf8());
    const outbox::Profile p = outbox::profileFor(pf);
    // Absolute paths are expected unchanged; relative ones are joined to the program folder with a
    // slash.
    QCOMPARE(p.folder, folder.startsWith(u'/') ? folder : pf + u'/' + folder);
    QCOMPARE(p.from, from == u"*" ? outbox::defaultFrom() : from);
    // The default sender has the login@host form, so it must contain an @.
    QVERIFY(outbox::defaultFrom().contains(u'@'));
}

// Needs a core application but no GUI.
QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
