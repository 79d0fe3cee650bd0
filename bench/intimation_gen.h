/*
 * Generates depository client-intimation print files for benchmarks through detail::Writer, which
 * buffers lines in memory, ends each with CR LF and adds the flushed bytes to the caller's
 * GeneratedFile. Each generator loops while written() is below the target, counting clients and
 * pages in the same GeneratedFile, so the file ends after the client that crosses the target.
 * detail::cells lays out the nine-column instruction table of the KPX pages, while the Quillon
 * generator repeats an 11-line head for every letter. Fixed default seeds make each file repeat
 * exactly.
 */
#pragma once
// Writes depository client-intimation print files of about a given size, in the layouts the
// splitters expect: the KPX one (a printer line, then per client one or two pages of head,
// overprinted client line, opening, instruction table, totals and acknowledgement, each page
// ending in a form feed) and the Quillon one (an 11-line report head, then one letter per page,
// its client code in brackets, ending at its "AUTHORISED" line with a form feed). Client codes
// as bench::clientCode gives them.
#include "bse_contract_gen.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

namespace bench {

namespace detail {

// Owns the output file for one generator. g must outlive it, since flushed byte counts are added
// to it through the reference.
class Writer {
public:
    Writer(const QString& nativePath, GeneratedFile& g) : out_(nativePath), g_(g) {
        // Truncate empties any existing file, and a file that cannot be opened stops generation
        // with an exception.
        if (!out_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the print file");
        // Reserves 1 MiB so appends do not reallocate before the flush threshold.
        buf_.reserve(1 << 20);
    }
    ~Writer() {
        flush();
        out_.close();
    }
    void line(const QByteArray& l) {
        buf_ += l;
        buf_ += "\r\n";
        // Flushes once the buffer is within 4 KiB of 1 MiB, so the next line seldom outgrows the
        // reserve.
        if (buf_.size() >= (1 << 20) - 4096)
            flush();
    }
    // Bytes as they are, without a line end.
    void text(const QByteArray& t) {
        buf_ += t;
        if (buf_.size() >= (1 << 20) - 4096)
            flush();
    }
    // Flushed bytes plus those still buffered, so the size loops see every byte produced so far.
    qint64 written() const { return g_.bytes + buf_.size(); }

private:
    void flush() {
        // A short write is treated as a full disk and throws, so g.bytes grows only for buffers
        // written in full.
        if (out_.write(buf_) != buf_.size())
            throw std::runtime_error("disk full");
        g_.bytes += buf_.size();
        buf_.clear();
    }
    QFile out_;
    GeneratedFile& g_;
    QByteArray buf_;
};

// Each cell is padded with fill and cut to its width, because leftJustified is asked to truncate.
// A missing value reads as empty, so cells({}, '-', '+') is a full ruling line. Every line is 136
// bytes: the nine widths add to 126, plus ten rule characters.
inline QByteArray cells(const QList<QByteArray>& values, char fill, char rule) {
    static const int widths[] = {13, 13, 12, 9, 9, 13, 13, 32, 12};
    QByteArray l(1, rule);
    for (int i = 0; i < 9; ++i) {
        l += values.value(i).leftJustified(widths[i], fill, true);
        l += rule;
    }
    return l;
}

}  // namespace detail

inline GeneratedFile writeKpxIntimationFile(const QString& nativePath, qint64 targetBytes,
                                            quint32 seed = 38) {
    GeneratedFile g;
    detail::Writer w(nativePath, g);
    QRandomGenerator gen(seed);
    const QByteArray ruling = detail::cells({}, '-', '+');
    const QByteArray dashes = "  " + QByteArray(60, '-');
    w.line("\x1b@\x1bM");
    while (w.written() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        const int pages = 1 + int(gen.bounded(2u));
        for (int p = 0; p < pages; ++p) {
            ++g.pages;
            // Puts a blank line before every page except the file's first.
            if (g.pages > 1)
                w.line("");
            w.line("                                   KPX DEPOSITORY PARTICIPANT");
            w.line("                                        CLIENT INTIMATION");
            w.line("                              DP ID : IN300001");
            w.line(dashes);
            w.line("  Date : 02/01/2004");
            w.line("  Ref  : KPX/INT/2004");
            w.line("  To,");
            w.line("");
            w.line(dashes);
            w.line("  Client : " + QByteArray(93, ' ') + "BO ID : ");
            // The two Client lines form the overprinted client line. The first carries only the BO
            // ID label at column 105; the second carries the code and name padded to 100
            // characters, then the ID at column 112.
            w.line("  Client : " + (code + " CLIENT " + code).leftJustified(100, ' ') + "1201090000");
            w.line("  Address : 12 DALAL STREET");
            w.line("  Address : 12 DALAL STREET, FORT, MUMBAI");
            w.line("  We have received the following instructions from you :");
            w.line("");
            w.line(detail::cells({"ISIN", "SecurityName", "Quantity", "Date", "Exec Date", "Instr No",
                                  "Counter BO", "Remarks", "Status"}, ' ', '|'));
            w.line(detail::cells({}, ' ', '|'));
            w.line(ruling);
            // 10 to 39 instruction rows a page.
            const int rows = 10 + int(gen.bounded(30u));
            for (int r = 0; r < rows; ++r) {
                // Each row is preceded by a ruling on even indexes and by an overprint line on odd
                // ones.
                w.line(r % 2 ? QByteArray("  overprint") : ruling);
                w.line(detail::cells({"INE00" + QByteArray::number(r).rightJustified(7, '0'), "SECURITY " + QByteArray::number(r),
                                      QByteArray::number(1 + gen.bounded(5000u)), "02/01/04", "03/01/04",
                                      "INS" + QByteArray::number(r).rightJustified(6, '0'), "1201090000009999",
                                      "DELIVERY FOR " + code, "EXECUTED"}, ' ', ' '));
            }
            w.line(ruling);
            w.line("  Total Instructions :");
            // The printed count equals the number of rows just written.
            w.line("  Total Instructions :   " + QByteArray::number(rows).rightJustified(4, ' '));
            w.line("  Clearing Member : ICICI");
            w.line("  Clearing Member : ICICI BANK LIMITED            CM ID 001");
            w.line(QByteArray("  Market Type : NORMAL").leftJustified(60, ' ') + "Settlement No : ");
            w.line(QByteArray("  Market Type : NORMAL ROLLING").leftJustified(71, ' ') + "2004001                   Sett Date :      03/01/2004");
            w.line("  Kindly acknowledge receipt of this intimation.");
            w.line("  Discrepancies, if any, to be reported within 7 days.");
            w.line(QByteArray("  Signature of the").leftJustified(69, ' ') + "Client");
            w.line("  ____________________________");
            w.line(QByteArray("  Signature of the").leftJustified(69, ' ') + "Client / Authorised Person");
            w.line("  Thanking you,");
            // The form feed closes the page on its last text line.
            w.line("                                        For KPX DP\f");
        }
    }
    return g;
}

inline GeneratedFile writeQuillonIntimationFile(const QString& nativePath, qint64 targetBytes,
                                                quint32 seed = 39) {
    GeneratedFile g;
    detail::Writer w(nativePath, g);
    QRandomGenerator gen(seed);
    const QByteArray dashes = "  " + QByteArray(70, '-');
    auto head = [&] {
        w.line("                      QUILLON DEPOSITORY SERVICES LIMITED");
        w.line("                  DP ID : 12010900       SEBI REG : IN-DP-CDSL-101");
        w.line("              Regd. Office : 4 Rampart Row, Fort, Mumbai 400 001");
        w.line(dashes);
        w.line("                           CLIENT INTIMATION LETTER");
        w.line(dashes);
        w.line("  Date : 02/01/2004");
        w.line("  Ref  : QDS/2004/001");
        w.line("");
        w.line(dashes);
        w.line("");
    };
    while (w.written() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        // One or two letters per client, each starting with the full report head.
        const int letters = 1 + int(gen.bounded(2u));
        for (int l = 0; l < letters; ++l) {
            ++g.pages;
            head();
            w.line("  To,");
            // Padding the name to 42 characters puts "Client Id : [" at column 43, with the code
            // inside the brackets.
            w.line(("  CLIENT " + code).leftJustified(42, ' ') + "Client Id : [" + code + "] ");
            w.line("  12 DALAL STREET, FORT, MUMBAI");
            w.line("  Dear Sir/Madam,");
            w.line("  We have received the following instructions for your account " + code + " :");
            const int rows = 80 + int(gen.bounded(80u));  // ~10 KB a client, as the BSE file
            for (int r = 0; r < rows; ++r)
                w.line("  INE00" + QByteArray::number(r).rightJustified(7, '0') + "  SECURITY " +
                       QByteArray::number(r).leftJustified(8, ' ') +
                       QByteArray::number(1 + gen.bounded(5000u)).rightJustified(8, ' ') + " EXECUTED");
            w.line("");
            // Each letter ends at this line, with the form feed following the text.
            w.line(" AUTHORISED SIGNATORY\f");
        }
    }
    return g;
}

}  // namespace bench
