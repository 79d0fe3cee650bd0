#pragma once
// Writes print files of the character-scan reports of about a given size: one to three pages
// of realistic length per client, every page with its client's label (or, pre-printed, its code
// at the 20th character), pages ending in a form feed. Client codes as bse_contract_gen.h.
#include "bse_contract_gen.h"

namespace bench {

enum class ScanReport { Bill, CumD32, FamilyTrial, PartyCnf, Preprinted };

// The page head that carries the client's code.
inline QByteArray scanHead(ScanReport r, const QByteArray& code) {
    switch (r) {
    case ScanReport::Bill:
        return "  ACME SHARE BROKERS LTD               NORMAL BILL\r\nBill No. : 000123    Name : " +
               code.leftJustified(6) + " BILL FOR SETTLEMENT 2004001\r\n";
    case ScanReport::CumD32:
        return "  ACME SHARE BROKERS LTD     CUMMULATIVE REPORT (D32)\r\nCLIENT : " + code.leftJustified(6) +
               " CLIENT NAME\r\n";
    case ScanReport::FamilyTrial:
        return "  ACME SHARE BROKERS LTD   FAMILYWISE TRIAL BALANCE (B47)\r\nFamily Name : " +
               code.leftJustified(6) + " FAMILY\r\n";
    case ScanReport::PartyCnf:
        return "  ACME SHARE BROKERS LTD     PARTY LEDGER CONFIRMATION\r\nDate : 31/03/2004  Code" +
               code.leftJustified(6) + "\r\n";
    case ScanReport::Preprinted:
        return "       02/01/2004 " + code + " 000101 2004001\r\n";  // the code at the 20th character
    }
    return {};
}

inline GeneratedFile writeScanReportFile(ScanReport report, const QString& nativePath, qint64 targetBytes,
                                         quint32 seed = 56) {
    QFile out(nativePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the print file");
    QRandomGenerator gen(seed);
    GeneratedFile g;
    QByteArray buf;
    buf.reserve(1 << 20);
    auto flush = [&] {
        if (out.write(buf) != buf.size())
            throw std::runtime_error("disk full");
        g.bytes += buf.size();
        buf.clear();
    };
    while (g.bytes + buf.size() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        const int pages = 1 + int(gen.bounded(3u));
        for (int p = 1; p <= pages; ++p) {
            ++g.pages;
            buf += scanHead(report, code);
            buf += QByteArray(80, '-') + "\r\n";
            const int rows = 20 + int(gen.bounded(40u));
            for (int t = 0; t < rows; ++t) {
                const double amount = 10.0 + gen.bounded(500000.0);
                buf += "02/01/2004  RELIANCE INDUSTRIES LTD    " +
                       QByteArray::number(1 + gen.bounded(1000u)).rightJustified(6) + "  " +
                       QByteArray::number(amount, 'f', 2).rightJustified(12) + " Dr\r\n";
            }
            buf += "                                                   Page " + QByteArray::number(p) + "\f";
        }
        if (buf.size() > (1 << 20) - 65536)
            flush();
    }
    flush();
    return g;
}

}  // namespace bench
