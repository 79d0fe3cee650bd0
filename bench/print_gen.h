#pragma once
// What the generators of benchmark print files share: client codes, the writer that collects
// CR LF lines into large writes, and a helper that puts text at a column.
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <stdexcept>

// Kept apart from the other generators: it has a line writer of its own.
namespace bench::nse {

// Clients are numbered from 1; their codes are a letter and five digits (A00001 ... A99999,
// B00000, ...), six characters as the master holds them.
inline QByteArray clientCode(int n) {
    return QByteArray(1, char('A' + n / 100000)) + QByteArray::number(n % 100000).rightJustified(5, '0');
}

// The scrips that trade lines name.
inline const char* const kScrips[] = {"RELIANCE INDUSTRIES LTD", "TATA STEEL LTD",
                                      "INFOSYS TECHNOLOGIES",    "STATE BANK OF INDIA",
                                      "HINDUSTAN LEVER LTD",     "ITC LTD",
                                      "WIPRO LTD",               "BHARAT HEAVY ELECTRICALS",
                                      "ONGC LTD",                "LARSEN & TOUBRO"};

// How many trades a contract page lists, and one trade of it.
inline int tradesOnPage(QRandomGenerator& gen) { return 25 + int(gen.bounded(40u)); }
struct Trade {
    int qty;
    double rate;
    double amount;
};
inline Trade randomTrade(QRandomGenerator& gen) {
    const int qty = 1 + int(gen.bounded(1000u));
    const double rate = 10.0 + gen.bounded(5000.0);
    return {qty, rate, qty * rate};
}

struct GeneratedFile {
    qint64 bytes = 0;
    int clients = 0;
    int pages = 0;
};

class PrintWriter {
public:
    explicit PrintWriter(const QString& nativePath) : out_(nativePath) {
        if (!out_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the print file");
        buf_.reserve(1 << 20);
    }
    void line(const QByteArray& l) {
        buf_ += l;
        buf_ += "\r\n";
        if (buf_.size() >= (1 << 20) - 4096)
            flush();
    }
    // Bytes written so far.
    qint64 size() const { return g.bytes + buf_.size(); }
    GeneratedFile done() {
        flush();
        out_.close();
        return g;
    }

    GeneratedFile g;

private:
    void flush() {
        if (out_.write(buf_) != buf_.size())
            throw std::runtime_error("disk full");
        g.bytes += buf_.size();
        buf_.clear();
    }

    QFile out_;
    QByteArray buf_;
};

// Contracts one after another, one client each with one to three pages, until the file holds
// targetBytes: page(code, contract number, page number) writes one page.
template <typename Page>
void contractPages(PrintWriter& w, QRandomGenerator& gen, qint64 targetBytes, Page page) {
    int contract = 100;
    while (w.size() < targetBytes) {
        ++w.g.clients;
        const QByteArray code = clientCode(w.g.clients);
        const int pages = 1 + int(gen.bounded(3u));
        ++contract;
        for (int p = 1; p <= pages; ++p) {
            ++w.g.pages;
            page(code, contract, p);
        }
    }
}

// The line with text from column col, padded with blanks as far as needed.
inline QByteArray at(QByteArray l, int col, const QByteArray& text) {
    if (l.size() < col - 1 + text.size())
        l = l.leftJustified(col - 1 + text.size(), ' ');
    l.replace(col - 1, text.size(), text);
    return l;
}

}  // namespace bench::nse
