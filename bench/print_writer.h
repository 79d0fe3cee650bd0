#pragma once
// Writes a generated print file through a buffer of about a megabyte: lines end in CR LF.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

namespace bench {

struct GeneratedFile {
    qint64 bytes = 0;
    int clients = 0;
    int pages = 0;
};

class PrintWriter {
public:
    PrintWriter(const QString& nativePath, GeneratedFile& g) : out_(nativePath), g_(g) {
        if (!out_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the print file");
        buf_.reserve(1 << 20);
    }
    ~PrintWriter() { out_.close(); }

    void line(const QByteArray& l) {
        buf_ += l;
        buf_ += "\r\n";
        if (buf_.size() >= (1 << 20) - 16384)
            flush();
    }
    // Bytes written so far, the buffer included.
    qint64 size() const { return g_.bytes + buf_.size(); }
    void flush() {
        if (out_.write(buf_) != buf_.size())
            throw std::runtime_error("disk full");
        g_.bytes += buf_.size();
        buf_.clear();
    }

private:
    QFile out_;
    GeneratedFile& g_;
    QByteArray buf_;
};

}  // namespace bench
