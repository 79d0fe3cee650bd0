#include "platform/seq_file.h"

#include "platform/dos_path.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace seq {

// ---- SeqReader ----------------------------------------------------------------------

struct SeqReader::File {
    int fd = -1;
    qint64 taken = 0;  // bytes read from the file into the blocks so far
    // Two blocks, filled in turn: the block a line view lies in outlives the next fill, so
    // that eof() after a read leaves the line read last where it was.
    std::unique_ptr<char[]> blocks{new char[2 * BlockSize]};
    bool second = false;  // the next fill goes to the second block
    QByteArray spill;     // a line that crosses a block
    QString path;
};

void SeqReader::destroyFile(File* f) {
    closeFile(*f);
    delete f;
}

SeqReader::File* SeqReader::openFile(const QString& nativePath) {
    if (nativePath.isEmpty() || nativePath.contains(QChar(0)))
        throw AppError(err::BadFileNumber);
    const int fd = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw dos::fileError(errno, nativePath);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw AppError(err::PathFileAccess);
    }
    auto* f = new File;
    f->fd = fd;
    f->path = nativePath;
    return f;
}

void SeqReader::closeFile(File& f) {
    if (f.fd >= 0)
        ::close(f.fd);
    f.fd = -1;
}

SeqReader::Block SeqReader::nextBlock(File& f) {
    if (f.fd < 0)
        throw AppError(err::BadFileNumber);
    char* block = f.blocks.get() + (f.second ? BlockSize : 0);
    for (;;) {
        const ssize_t n = ::read(f.fd, block, size_t(BlockSize));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw dos::fileError(errno, f.path);
        }
        f.second = !f.second;
        f.taken += n;
        return {block, block + n};
    }
}

void SeqReader::pastEnd() { throw AppError(err::InputPastEnd); }

bool SeqReader::isOpen() const { return file_->fd >= 0; }

const QString& SeqReader::path() const { return file_->path; }

QByteArray SeqReader::lineInput() {
    // Most lines lie inside the buffer: one allocation of the line's own size.
    if (cur_ != end_) {
        const auto* cr = static_cast<const char*>(std::memchr(cur_, '\r', size_t(end_ - cur_)));
        if (cr && cr + 1 != end_) {
            QByteArray line(cur_, cr - cur_);
            cur_ = cr[1] == '\n' ? cr + 2 : cr + 1;
            return line;
        }
    }
    QByteArray line;
    if (!readLine(line))
        throw AppError(err::InputPastEnd);
    return line;
}

bool SeqReader::readLine(QByteArray& out) {
    out.resize(0);
    if (cur_ == end_ && !fill())
        return false;
    for (;;) {
        const auto* cr = static_cast<const char*>(std::memchr(cur_, '\r', size_t(end_ - cur_)));
        if (cr) {
            out.append(cur_, cr - cur_);
            cur_ = cr + 1;
            // The LF of a CR LF may open the next block.
            if ((cur_ != end_ || fill()) && *cur_ == '\n')
                ++cur_;
            return true;
        }
        out.append(cur_, end_ - cur_);
        cur_ = end_;
        if (!fill())
            return true;  // the last line has no line end
    }
}

bool SeqReader::readLineSlow(QByteArrayView& out) {
    QByteArray& spill = file_->spill;
    if (!readLine(spill)) {
        out = {};
        return false;
    }
    out = spill;
    return true;
}

QByteArray SeqReader::input(qsizetype n) {
    if (n < 0)
        throw AppError(err::InvalidCall);
    QByteArray out;
    out.reserve(n);
    while (out.size() < n) {
        if (cur_ == end_ && !fill())
            throw AppError(err::InputPastEnd);
        const qsizetype k = qMin(n - out.size(), qsizetype(end_ - cur_));
        out.append(cur_, k);
        cur_ += k;
    }
    return out;
}

bool SeqReader::readThrough(QByteArray& out, QByteArrayView marker, AtEnd atEnd) {
    return readThroughEither(out, marker, marker, atEnd) != 0;
}

int SeqReader::readThroughEither(QByteArray& out, QByteArrayView first, QByteArrayView second,
                                 AtEnd atEnd) {
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() ? 1 : 2;
    const char a = first.back();
    const char b = second.back();
    const bool one = first.data() == second.data() && first.size() == second.size();
    for (;;) {
        if (cur_ == end_ && !fill()) {
            if (atEnd == AtEnd::Fail)
                throw AppError(err::InputPastEnd);
            return 0;
        }
        // Whole runs up to the nearer of the markers' last bytes at a time.
        const auto n = size_t(end_ - cur_);
        const auto* hit = static_cast<const char*>(std::memchr(cur_, a, n));
        if (b != a) {
            const auto* other = static_cast<const char*>(std::memchr(cur_, b, hit ? size_t(hit - cur_) : n));
            if (other)
                hit = other;
        }
        if (!hit) {
            out.append(cur_, end_ - cur_);
            cur_ = end_;
            continue;
        }
        out.append(cur_, hit + 1 - cur_);
        cur_ = hit + 1;
        if (out.endsWith(first))
            return 1;
        if (!one && out.endsWith(second))
            return 2;
    }
}

qsizetype SeqReader::readInto(QByteArray& out, qsizetype n, AtEnd atEnd) {
    if (n < 0)
        throw AppError(err::InvalidCall);
    qsizetype done = 0;
    while (done < n) {
        if (cur_ == end_ && !fill()) {
            if (atEnd == AtEnd::Fail)
                throw AppError(err::InputPastEnd);
            break;
        }
        const qsizetype k = qMin(n - done, qsizetype(end_ - cur_));
        out.append(cur_, k);
        cur_ += k;
        done += k;
    }
    return done;
}

qsizetype SeqReader::read(char* dst, qsizetype max) {
    qsizetype done = 0;
    while (done < max) {
        if (cur_ == end_ && !fill())
            break;
        const qsizetype k = qMin(max - done, qsizetype(end_ - cur_));
        std::memcpy(dst + done, cur_, size_t(k));
        cur_ += k;
        done += k;
    }
    return done;
}

qint64 SeqReader::size() const {
    struct stat st;
    if (file_->fd < 0 || ::fstat(file_->fd, &st) != 0)
        throw AppError(err::BadFileNumber);
    return st.st_size;
}

qint64 SeqReader::pos() const { return file_->taken - (end_ - cur_); }

// ---- Write fault seam -----------------------------------------------------------------

namespace detail {
std::atomic<bool> writeFaultSet{false};
}

namespace {

std::mutex faultLock;
WriteFault fault;
qint64 faultWrites = 0;

// Raises the refusal of a file the seam refuses.
void faultAtOpen(const QString& nativePath) {
    std::lock_guard l(faultLock);
    if (!fault.refusePath.isEmpty() && nativePath.contains(fault.refusePath, Qt::CaseInsensitive))
        throw dos::fileError(EACCES, nativePath);
}

// Counts one system write, and raises a full disk from the seam's write on.
void faultAtWrite(const QString& nativePath) {
    std::lock_guard l(faultLock);
    const qint64 n = faultWrites++;
    if (fault.fullFrom >= 0 && n >= fault.fullFrom)
        throw dos::fileError(ENOSPC, nativePath);
}

}  // namespace

void setWriteFault(const WriteFault& f) {
    std::lock_guard l(faultLock);
    fault = f;
    faultWrites = 0;
    detail::writeFaultSet.store(true, std::memory_order_relaxed);
}

void clearWriteFault() {
    std::lock_guard l(faultLock);
    detail::writeFaultSet.store(false, std::memory_order_relaxed);
    fault = {};
}

qint64 faultCountedWrites() {
    std::lock_guard l(faultLock);
    return faultWrites;
}

// ---- SeqWriter ----------------------------------------------------------------------

SeqWriter::SeqWriter(const QString& nativePath, Mode mode) : path_(nativePath) {
    if (nativePath.isEmpty() || nativePath.contains(QChar(0)))
        throw AppError(err::BadFileNumber);
    if (detail::writeFaultSet.load(std::memory_order_relaxed)) [[unlikely]]
        faultAtOpen(nativePath);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(QFile::encodeName(nativePath).constData(), flags, 0600);
    if (fd < 0)
        throw dos::fileError(errno, nativePath);
    fd_ = fd;
    // The buffer comes with the first buffered write: a run may hold thousands of handles
    // that write only gathered pieces.
}

SeqWriter::~SeqWriter() {
    try {
        close();
    } catch (const AppError&) {
    }
}

void SeqWriter::print(QByteArrayView line) {
    put(line.data(), line.size());
    put("\r\n", 2);
}

void SeqWriter::write(QByteArrayView bytes) { put(bytes.data(), bytes.size()); }

void SeqWriter::put(const char* p, qsizetype n) {
    if (fd_ < 0)
        throw AppError(err::BadFileNumber);
    if (used_ + n > BlockSize)
        flush();
    if (n >= BlockSize) {
        writeOut(p, n);
        return;
    }
    if (!buf_)
        buf_.reset(new char[BlockSize]);
    std::memcpy(buf_.get() + used_, p, size_t(n));
    used_ += n;
}

void SeqWriter::flush() {
    if (fd_ < 0)
        throw AppError(err::BadFileNumber);
    const qsizetype n = used_;
    used_ = 0;  // what failed to go out is not offered again
    writeOut(buf_.get(), n);
}

void SeqWriter::writeOut(const char* p, qsizetype n) {
    while (n > 0) {
        if (detail::writeFaultSet.load(std::memory_order_relaxed)) [[unlikely]]
            faultAtWrite(path_);
        const ssize_t w = ::write(fd_, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            throw dos::fileError(errno, path_);
        }
        p += w;
        n -= w;
    }
}

void SeqWriter::writeGathered(std::span<const QByteArrayView> pieces) {
    if (fd_ < 0)
        throw AppError(err::BadFileNumber);
    constexpr int MaxVec = 1024;  // what one writev takes on Linux
    iovec vec[MaxVec];
    size_t next = 0;  // the first piece not yet in vec
    int first = 0;    // vec[first, have) is still to go out
    int have = 0;
    auto take = [&] {
        for (; next < pieces.size() && have < MaxVec; ++next)
            if (!pieces[next].isEmpty())
                vec[have++] = {const_cast<char*>(pieces[next].data()), size_t(pieces[next].size())};
    };
    // What is buffered goes first, in the same system call.
    if (used_ > 0) {
        vec[have++] = {buf_.get(), size_t(used_)};
        used_ = 0;  // what failed to go out is not offered again
    }
    take();
    for (;;) {
        if (first == have) {
            first = have = 0;
            take();
            if (have == 0)
                return;
        }
        if (detail::writeFaultSet.load(std::memory_order_relaxed)) [[unlikely]]
            faultAtWrite(path_);
        ssize_t w = ::writev(fd_, vec + first, have - first);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            throw dos::fileError(errno, path_);
        }
        // A short write leaves the rest of its pieces for the next call.
        while (w > 0) {
            iovec& v = vec[first];
            if (size_t(w) >= v.iov_len) {
                w -= ssize_t(v.iov_len);
                ++first;
            } else {
                v.iov_base = static_cast<char*>(v.iov_base) + w;
                v.iov_len -= size_t(w);
                w = 0;
            }
        }
    }
}

void SeqWriter::close() {
    if (fd_ < 0)
        return;
    try {
        flush();
    } catch (const AppError&) {
        ::close(fd_);
        fd_ = -1;
        throw;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw dos::fileError(errno, path_);
}

}  // namespace seq
