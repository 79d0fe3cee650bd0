#pragma once
// Sequential files: bytes in, bytes out, never decoded. A line ends at CR or CR LF; a lone
// LF and a form feed are ordinary bytes of the line. Reading past the end raises 62.
// Both sides are buffered: one system call per block.
#include "platform/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <cstring>
#include <memory>
#include <span>

namespace seq {

class SeqReader {
public:
    static constexpr qsizetype BlockSize = 64 * 1024;

    // 53 missing file, 76 missing folder, 70 no permission, 75 a folder.
    // The reader's position lives in the object and is touched only by inline code; the file
    // and its blocks are reached through a pointer. A reader held as a local therefore keeps
    // its position in registers across a byte loop instead of storing it at every byte.
    explicit SeqReader(const QString& nativePath) : file_(openFile(nativePath)) {}
    ~SeqReader() = default;
    SeqReader(const SeqReader&) = delete;
    SeqReader& operator=(const SeqReader&) = delete;

    // True once every byte has been read; an empty file is at its end at once.
    bool eof() {
        if (cur_ != end_) [[likely]]
            return false;
        return !fill();
    }

    // One byte; 62 past the end.
    char readByte() {
        if (cur_ == end_) [[unlikely]] {
            if (!fill())
                pastEnd();
        }
        return *cur_++;
    }

    // One line without its CR or CR LF; 62 past the end.
    QByteArray lineInput();
    // As lineInput into out (its storage reused); false at the end instead of 62.
    bool readLine(QByteArray& out);
    // As readLine, the line left where it lies in the read buffer: no copy unless it crosses
    // a block. The view holds until the next read (eof() is none); at the end it is empty.
    bool readLine(QByteArrayView& out) {
        if (cur_ != end_) [[likely]] {
            const auto* cr = static_cast<const char*>(std::memchr(cur_, '\r', size_t(end_ - cur_)));
            if (cr && cr + 1 != end_) [[likely]] {
                out = QByteArrayView(cur_, cr - cur_);
                cur_ = cr[1] == '\n' ? cr + 2 : cr + 1;
                return true;
            }
        }
        return readLineSlow(out);
    }

    // Exactly n bytes; 62 when fewer are left.
    QByteArray input(qsizetype n);

    // What a character scan does at the end of the input: stop there, or raise 62 as a read
    // past the end does.
    enum class AtEnd { Stop, Fail };
    // Appends bytes to out until out ends with marker (bytes out already held count, so a
    // marker may begin before the call). True when out ends with it; at the end of the input
    // false (Stop) or 62 (Fail), with every byte read appended.
    bool readThrough(QByteArray& out, QByteArrayView marker, AtEnd atEnd);
    // As readThrough, until out ends with either marker: 1 or 2 for the one it ends with (the
    // first when both), 0 at the end of the input (Stop).
    int readThroughEither(QByteArray& out, QByteArrayView first, QByteArrayView second, AtEnd atEnd);
    // Appends n bytes to out; at the end of the input fewer (Stop) or 62 (Fail). Returns how
    // many it appended.
    qsizetype readInto(QByteArray& out, qsizetype n, AtEnd atEnd);
    // Up to max bytes into dst; 0 at the end.
    qsizetype read(char* dst, qsizetype max);

    qint64 size() const;  // the file's length
    qint64 pos() const;   // bytes taken so far
    bool isOpen() const;
    const QString& path() const;
    // Closing twice is harmless; any read after it raises 52.
    void close() {
        closeFile(*file_);
        cur_ = end_ = nullptr;
    }

private:
    struct File;
    static void destroyFile(File* f);
    struct FileDeleter {
        void operator()(File* f) const { destroyFile(f); }
    };
    struct Block {
        const char* begin;
        const char* end;
    };
    static File* openFile(const QString& nativePath);
    static void closeFile(File& f);
    // The next block of the file (empty at its end); 52 once closed.
    static Block nextBlock(File& f);
    [[noreturn, gnu::cold]] static void pastEnd();

    bool fill() {
        const Block b = nextBlock(*file_);
        cur_ = b.begin;
        end_ = b.end;
        return cur_ != end_;
    }
    bool readLineSlow(QByteArrayView& out);

    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    std::unique_ptr<File, FileDeleter> file_;
};

// Test seam, off unless a test sets it: a writer's file whose native path holds refusePath
// (case ignored) is refused at its opening (70), and the system writes of every writer from
// the fullFrom-th on, counted from 0 since the seam was set, fail as on a full disk (61).
// fullFrom -1: the writes are only counted.
struct WriteFault {
    QString refusePath;
    qint64 fullFrom = -1;
};
void setWriteFault(const WriteFault& fault);
void clearWriteFault();
// The system writes since the seam was set.
qint64 faultCountedWrites();
namespace detail {
extern std::atomic<bool> writeFaultSet;
}

class SeqWriter {
public:
    static constexpr qsizetype BlockSize = 64 * 1024;
    enum class Mode { Output, Append };  // Output creates or truncates; Append creates or appends

    // 76 missing folder, 70 no permission, 75 a folder.
    SeqWriter(const QString& nativePath, Mode mode);
    // Closes; an error at that point is lost, so call close() to see it.
    ~SeqWriter();
    SeqWriter(const SeqWriter&) = delete;
    SeqWriter& operator=(const SeqWriter&) = delete;

    // line followed by CR LF.
    void print(QByteArrayView line);
    void write(QByteArrayView bytes);
    // The pieces one after another, as write() of each would give them, straight from where
    // they lie (no copy into the buffer) and in as few system calls as the system allows.
    void writeGathered(std::span<const QByteArrayView> pieces);
    void flush();
    // Writes what is buffered and closes: 61 for a full disk. Closing twice is harmless.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

private:
    void put(const char* p, qsizetype n);
    void writeOut(const char* p, qsizetype n);

    int fd_ = -1;
    qsizetype used_ = 0;
    std::unique_ptr<char[]> buf_;
    QString path_;
};

}  // namespace seq
