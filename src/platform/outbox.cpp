// GMime (glib) first: glib uses the names that Qt defines as macros.
#include <gmime/gmime.h>

#include "platform/outbox.h"

#include "platform/ini_file.h"
#include "platform/posix_io.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace outbox {

namespace {

// Session ids start at 1 so that 0 can mean no open session; the counter is process-wide and
// shared by every Session.
std::atomic<long> nextSession{1};
// This is the sequence part of each Maildir name, bumped atomically so that two names made in the
// same millisecond by this process still differ.
std::atomic<unsigned long> nextMessage{1};

// GMime is set up once per process, however many threads build messages; buildMessage calls this
// before it makes any GMime object.
void initMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one GObject reference.
template <typename T>
class Ref {
public:
    // Takes over a reference the caller already holds, such as the one a g_*_new call returns; it
    // adds none of its own.
    explicit Ref(T* p = nullptr) : p_(p) {}
    // Drops the held reference on every exit path, including when buildMessage throws partway
    // through.
    ~Ref() {
        if (p_)
            g_object_unref(p_);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }
    // The implicit conversion lets a Ref be passed straight to GMime calls that take T*.
    operator T*() const { return p_; }

private:
    T* p_;
};

QString sysText(int errnum) { return QString::fromLocal8Bit(std::strerror(errnum)); }

// ENOSPC, EDQUOT and EFBIG all mean the data did not fit, so each is reported as the disk-full
// error and not as NotWritable.
bool isDiskFull(int errnum) { return errnum == ENOSPC || errnum == EDQUOT || errnum == EFBIG; }

AppError notWritable(const QString& folder, int errnum) {
    return AppError(NotWritable, QStringLiteral("The outbox folder %1 cannot be written (%2)")
                                     .arg(QDir::toNativeSeparators(folder), sysText(errnum)));
}

AppError diskFull(const QString& folder, int errnum) {
    return AppError(err::DiskFull, QStringLiteral("Disk full: the message could not be written into "
                                                  "the outbox folder %1 (%2)")
                                       .arg(QDir::toNativeSeparators(folder), sysText(errnum)));
}

bool hasLineBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// The u != 0 test is needed because strchr also finds the string's terminating NUL, so a NUL
// character would otherwise pass as atext.
bool isAtext(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return u < 0x80 && std::strchr("!#$%&'*+-/=?^_`{|}~", char(u)) != nullptr && u != 0;
}

// Dots are checked here and not by `allowed`: no empty string, no leading or trailing dot and no
// two dots together, so "a.b" passes while "a..b" and ".a" fail.
bool isDotAtom(const QString& s, bool (*allowed)(QChar)) {
    if (s.isEmpty() || s.startsWith(u'.') || s.endsWith(u'.') || s.contains(QStringLiteral("..")))
        return false;
    for (QChar c : s)
        if (c != u'.' && !allowed(c))
            return false;
    return true;
}

// Labels may not start or end with a hyphen and may hold at most 63 characters, and the whole
// domain at most 253; "a-b.c" passes and "-a.c" fails.
bool isDomain(const QString& s) {
    if (!isDotAtom(s, [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
        }))
        return false;
    for (const QString& label : s.split(u'.'))
        if (label.startsWith(u'-') || label.endsWith(u'-') || label.size() > 63)
            return false;
    return s.size() <= 253;
}

// A text with line ends in the message's own form (LF), its last line ended too, as a
// message without parts always ends.
QByteArray bodyText(const QString& text) {
    // CR LF is replaced before a lone CR, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    // An empty text stays empty, while "hi" becomes "hi\n".
    if (!t.isEmpty() && !t.endsWith(u'\n'))
        t += u'\n';
    return t.toUtf8();
}

// The whole file, for the attachment part.
GByteArray* readAttachment(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // A missing file, or a path through a non-directory, gives AttachmentMissing with native
        // separators; any other open failure gives BadMessage.
        if (e == ENOENT || e == ENOTDIR)
            throw attachmentMissing(QDir::toNativeSeparators(path));
        throw AppError(BadMessage, QStringLiteral("The attachment %1 cannot be read (%2)").arg(path, sysText(e)));
    }
    struct stat st {};
    // Only regular files are taken, so a directory, device or pipe is refused before any read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw AppError(BadMessage, QStringLiteral("The attachment %1 is not a file").arg(path));
    }
    // The fstat size is only the starting capacity; the loop appends whatever read returns until
    // it returns 0, so the result holds the bytes actually read.
    GByteArray* bytes = g_byte_array_sized_new(guint(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            // The array is released here because no stream owns it yet.
            g_byte_array_unref(bytes);
            throw AppError(BadMessage, QStringLiteral("The attachment %1 cannot be read (%2)").arg(path, sysText(e)));
        }
        if (n == 0)
            break;
        g_byte_array_append(bytes, reinterpret_cast<const guint8*>(buf), guint(n));
    }
    ::close(fd);
    return bytes;
}

// application/zip for an archive, application/octet-stream for any other file.
const char* attachmentSubtype(const QString& name) {
    // Only the suffix decides, case-insensitively: "Data.ZIP" gives application/zip.
    return name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ? "zip" : "octet-stream";
}

// The complete message in its stored form.
QByteArray buildMessage(const Profile& profile, const Message& m, const QString& attachmentName) {
    initMime();
    Ref<GMimeMessage> msg(g_mime_message_new(TRUE));
    const QByteArray from = profile.from.toUtf8();
    const QByteArray to = m.recipAddress.toUtf8();
    // A display name equal to the address is dropped, so To carries the bare address rather than
    // the address twice.
    const QString display = m.recipDisplayName == m.recipAddress ? QString() : m.recipDisplayName;
    const QByteArray toName = display.toUtf8();
    g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_FROM, nullptr, from.constData());
    g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_TO, display.isEmpty() ? nullptr : toName.constData(),
                               to.constData());
    g_mime_message_set_subject(msg, m.subject.toUtf8().constData(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(msg, now);
    g_date_time_unref(now);
    // This is the text after the sender's last '@'; with no '@', lastIndexOf gives -1 and the
    // whole sender string is used.
    const QString domain = profile.from.mid(profile.from.lastIndexOf(u'@') + 1);
    char* id = g_mime_utils_generate_message_id(domain.toUtf8().constData());
    g_mime_message_set_message_id(msg, id);
    g_free(id);
    // The receipt: the recipient's program is asked to notify the sender.
    g_mime_object_set_header(GMIME_OBJECT(msg.get()), "Disposition-Notification-To", from.constData(), nullptr);

    // The encoding is chosen under a 7-bit constraint, so the text part travels over 7-bit paths
    // whatever characters it holds.
    Ref<GMimeTextPart> text(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_text(text, bodyText(m.noteText).constData());
    g_mime_part_set_content_encoding(GMIME_PART(text.get()),
                                     g_mime_part_get_best_content_encoding(GMIME_PART(text.get()),
                                                                           GMIME_ENCODING_CONSTRAINT_7BIT));

    // Without an attachment the text part is the whole body; with one, a multipart/mixed holds the
    // text first and the file second.
    if (m.attachmentPathName.isEmpty()) {
        g_mime_message_set_mime_part(msg, GMIME_OBJECT(text.get()));
    } else {
        GByteArray* bytes = readAttachment(m.attachmentPathName);
        // The memory stream takes over `bytes`, so the array from readAttachment goes when the
        // stream's last reference goes.
        Ref<GMimeStream> stream(g_mime_stream_mem_new_with_byte_array(bytes));  // owns bytes
        Ref<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT));
        Ref<GMimePart> part(g_mime_part_new_with_type("application", attachmentSubtype(attachmentName)));
        g_mime_part_set_content(part, content);
        g_mime_object_set_disposition(GMIME_OBJECT(part.get()), GMIME_DISPOSITION_ATTACHMENT);
        g_mime_part_set_filename(part, attachmentName.toUtf8().constData());
        // Base64 is used for every attachment, binary or not, so any file passes 7-bit transports.
        g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);

        Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        // The multipart takes its own reference to each part; the local Refs still release theirs
        // on return.
        g_mime_multipart_add(mixed, GMIME_OBJECT(text.get()));
        g_mime_multipart_add(mixed, GMIME_OBJECT(part.get()));
        g_mime_message_set_mime_part(msg, GMIME_OBJECT(mixed.get()));
    }

    Ref<GMimeStream> out(g_mime_stream_mem_new());
    // Failure here is BadMessage, and no file exists yet.
    if (g_mime_object_write_to_stream(GMIME_OBJECT(msg.get()), nullptr, out) < 0)
        throw AppError(BadMessage, QStringLiteral("The message could not be built"));
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    // The bytes are copied out before `out` is released, because the array belongs to that stream.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

// The Maildir's name rule: time, microseconds, process, sequence, host.
QString uniqueName() {
    // At 1700000000123 ms the name starts "1700000000.M123000P", since milliseconds times 1000
    // fill the microseconds field.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    // '/' would break the file name and ':' separates Maildir flags, so they are written as \057
    // and \072.
    host.replace(u'/', QStringLiteral("\\057")).replace(u':', QStringLiteral("\\072"));
    return QStringLiteral("%1.M%2P%3Q%4.%5")
        .arg(ms / 1000)
        .arg((ms % 1000) * 1000)
        .arg(::getpid())
        .arg(nextMessage++)
        .arg(host);
}

// The fsync on the directory makes the entries renamed into it durable; a folder that cannot be
// opened is skipped without error.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// One folder of the Maildir, made for the owner alone when missing.
void makeFolder(const QString& path, const QString& outboxFolder) {
    const QByteArray name = QFile::encodeName(path);
    // An existing path counts only if it is a directory; a plain file in its place is reported as
    // ENOTDIR.
    if (::mkdir(name.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return;
        throw notWritable(outboxFolder, ENOTDIR);
    }
    // errno still holds mkdir's failure here, since no other call has run in between.
    throw notWritable(outboxFolder, errno);
}

}  // namespace

// The login comes from USER, then LOGNAME, then a fixed name, and the host falls back to
// localhost, so the result always has both parts.
QString defaultFrom() {
    QString login = qEnvironmentVariable("USER");
    if (login.isEmpty())
        login = qEnvironmentVariable("LOGNAME");
    if (login.isEmpty())
        login = QStringLiteral("vantrell");
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return login + u'@' + host;
}

Profile profileFor(const QString& programFolder) {
    const QString iniPath = programFolder + QStringLiteral("/vantrell.ini");
    // A key missing from [Mail] reads as an empty string, which then takes its default.
    auto text = [&iniPath](const char* key) {
        return ini::value(iniPath, QStringLiteral("Mail"), QLatin1String(key)).value_or(QString());
    };
    Profile p;
    p.folder = text("Outbox").trimmed();
    // A relative folder is taken against the program folder, not the working directory.
    if (p.folder.isEmpty())
        p.folder = programFolder + QStringLiteral("/Outbox");
    else if (QFileInfo(p.folder).isRelative())
        p.folder = programFolder + u'/' + p.folder;
    p.from = text("From").trimmed();
    if (p.from.isEmpty())
        p.from = defaultFrom();
    return p;
}

bool isValidAddress(const QString& address) {
    // The last '@' splits the address, so "a@b@c" has local part "a@b", which fails the dot-atom
    // check; at <= 0 rejects both a missing '@' and an empty local part.
    const qsizetype at = address.lastIndexOf(u'@');
    if (at <= 0 || address.size() > 254)
        return false;
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    return local.size() <= 64 && isDotAtom(local, isAtext) && isDomain(domain);
}

AppError attachmentMissing(const QString& shownPath) {
    return AppError(AttachmentMissing, QStringLiteral("The attachment %1 does not exist").arg(shownPath));
}

Session::Session(Profile profile) : profile_(std::move(profile)) {}

void Session::signOn() {
    // When already signed on, nothing is checked or made again.
    if (sessionId_ != 0)
        return;
    if (profile_.folder.isEmpty())
        throw AppError(NotWritable, QStringLiteral("No outbox folder is set"));
    if (!isValidAddress(profile_.from))
        throw AppError(BadAddress, QStringLiteral("The sender address \"%1\" is not valid").arg(profile_.from));
    const QString folder = profile_.folder;
    // Only the parent is made with mkpath; the outbox itself goes through makeFolder so that it
    // gets mode 0700.
    if (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            throw notWritable(folder, ENOENT);
    }
    makeFolder(folder, folder);
    // cur is made for mail programs, but only tmp and new are checked for write and search
    // permission, as only they are written here.
    for (const char* sub : {"tmp", "new", "cur"})
        makeFolder(folder + u'/' + QLatin1String(sub), folder);
    for (const char* sub : {"tmp", "new"})
        if (::access(QFile::encodeName(folder + u'/' + QLatin1String(sub)).constData(), W_OK | X_OK) != 0)
            throw notWritable(folder, errno);
    // The id is set last, so any throw above leaves the session closed.
    sessionId_ = nextSession++;
}

// Errors are swallowed because an exception leaving a destructor would terminate the program.
Session::~Session() {
    try {
        flush();
    } catch (const AppError&) {
        // A message that cannot reach the disk has been removed; nobody is left to tell.
    }
}

void Session::signOff() {
    try {
        flush();
    } catch (const AppError&) {
    }
    // From here, queue refuses with NoSession until signOn runs again.
    sessionId_ = 0;
}

// When queue has already flushed a full batch, this flush finds nothing pending and returns at
// once.
QString Session::send(const Message& m) {
    const QString name = queue(m);
    flush();
    return name;
}

QString Session::queue(const Message& m) {
    if (sessionId_ == 0)
        throw AppError(NoSession, QStringLiteral("No mail session is open"));
    if (!isValidAddress(m.recipAddress))
        throw AppError(BadAddress, QStringLiteral("The recipient address \"%1\" is not valid").arg(m.recipAddress));
    // A CR or LF would start a new header line, so it is refused before building; the error text
    // shows the breaks as spaces.
    if (hasLineBreak(m.subject))
        throw AppError(BadHeader, QStringLiteral("The mail subject holds a line break: \"%1\"")
                                      .arg(QString(m.subject).replace(u'\r', u' ').replace(u'\n', u' ')));
    if (hasLineBreak(m.recipDisplayName) || hasLineBreak(m.attachmentName))
        throw AppError(BadHeader, QStringLiteral("A recipient or attachment name holds a line break"));
    // The name falls back to the path's file part: "/x/report.zip" gives "report.zip", which also
    // selects the zip subtype.
    QString shownName = m.attachmentName;
    if (shownName.isEmpty() && !m.attachmentPathName.isEmpty())
        shownName = QFileInfo(m.attachmentPathName).fileName();

    // The message is built wholly in memory first, so build and attachment errors throw before any
    // file is made.
    const QByteArray bytes = buildMessage(profile_, m, shownName);

    const QString folder = profile_.folder;
    const QString name = uniqueName();
    const QString tmp = folder + QStringLiteral("/tmp/") + name;
    const QString fresh = folder + QStringLiteral("/new/") + name;
    const QByteArray tmpName = QFile::encodeName(tmp);
    // O_EXCL refuses an existing file, so a name clash fails instead of overwriting, and 0600
    // keeps the file to its owner.
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        throw isDiskFull(e) ? diskFull(folder, e) : notWritable(folder, e);
    }
    int e = 0;
    // On a failed write the partial tmp file is removed, so nothing of the message stays.
    if (!posix_io::writeAll(fd, bytes.constData(), size_t(bytes.size()), &e)) {
        ::close(fd);
        ::unlink(tmpName.constData());
        throw isDiskFull(e) ? diskFull(folder, e) : notWritable(folder, e);
    }
    // The disk starts on the data now, so the flush of the batch mostly finds it written.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // The descriptor stays open until flush, which does the fsync, close and rename.
    pending_.push_back({fd, tmpName, QFile::encodeName(fresh)});
    // The 64th queued message triggers the flush inside this call, so that batch's errors surface
    // from queue.
    if (int(pending_.size()) >= kBatch)
        flush();
    return name;
}

void Session::flush() {
    if (pending_.empty())
        return;
    // pending_ is emptied before any work, so a throw below leaves no descriptor in pending_ to be
    // closed a second time.
    std::vector<Pending> batch;
    batch.swap(pending_);
    const size_t n = batch.size();

    // The batch's flushes are waited on together: the file system joins them into few commits.
    std::vector<int> errs(n, 0);
    // Workers take indexes from a shared counter, so each file is fsynced once whatever the thread
    // count.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < n;)
            if (::fsync(batch[i].fd) != 0)
                errs[i] = errno;
    };
    // Up to 8 threads including the caller: a batch of 3 starts 2 extra threads, and a batch of 1
    // starts none.
    const size_t threads = std::min<size_t>(n, 8);
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    int first = 0;
    bool moved = false;
    // Every file is closed, but it is renamed only if both fsync and close succeeded; otherwise
    // its tmp file is removed.
    for (size_t i = 0; i < n; ++i) {
        Pending& p = batch[i];
        int e = errs[i];
        if (::close(p.fd) != 0 && e == 0)
            e = errno;
        if (e == 0 && ::rename(p.tmpName.constData(), p.newName.constData()) != 0)
            e = errno;
        if (e != 0) {
            ::unlink(p.tmpName.constData());
            // Only the first error is kept, though later failures are still cleaned up.
            if (first == 0)
                first = e;
        } else {
            moved = true;
        }
    }
    const QString folder = profile_.folder;
    // The renames themselves reach the disk, so a handed-over message survives a crash.
    if (moved)
        syncFolder(folder + QStringLiteral("/new"));
    if (first != 0)
        throw isDiskFull(first) ? diskFull(folder, first) : notWritable(folder, first);
}

}  // namespace outbox
