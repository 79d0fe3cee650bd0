#pragma once
// Writes depository statement print files of about a given size, in the layouts the splitters
// expect: the KPX holding report (a page's label as the last of the 587 characters after its
// form feed), the newer CDSL statement (pages labelled "BO ID:" or "Client ID :"), and the older
// CDSL statement (a head with the code at columns 47-52, "Page No. :" blocks, a six-line
// signature block). One to three pages of ~10 KB a client; client codes as bench::clientCode.
#include "intimation_gen.h"

namespace bench {

enum class DepositoryReport { Holding, Cdsl };

inline GeneratedFile writeDepositoryScanFile(DepositoryReport report, const QString& nativePath,
                                             qint64 targetBytes, quint32 seed = 49) {
    GeneratedFile g;
    detail::Writer w(nativePath, g);
    QRandomGenerator gen(seed);
    while (w.written() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        const int pages = 1 + int(gen.bounded(3u));
        for (int p = 1; p <= pages; ++p) {
            ++g.pages;
            if (report == DepositoryReport::Holding) {
                const QByteArray title = "HOLD1 KPX DEPOSITORY PARTICIPANT   DEMAT HOLDING (49 C)";
                w.line(title);
                w.line(QByteArray(579 - title.size() - 4, '-'));
                w.line("CLIENT : " + code + "   CLIENT NAME " + code);
            } else {
                w.line("CDSL1 11DP05F   STATEMENT OF TRANSACTIONS");
                w.line(p == 1 ? "  BO ID:120109000000" + code + "   CLIENT NAME"
                              : "  Client ID :   " + code + "   CLIENT NAME");
            }
            const int rows = 40 + int(gen.bounded(60u));
            for (int r = 0; r < rows; ++r)
                w.line("  INE00" + QByteArray::number(r).rightJustified(7, '0') + "  SECURITY " +
                       QByteArray::number(r).leftJustified(8, ' ') +
                       QByteArray::number(1 + gen.bounded(5000u)).rightJustified(10, ' ') + "  FREE BALANCE");
            w.text("                                        Page " + QByteArray::number(p) + "\f");
        }
    }
    return g;
}

inline GeneratedFile writeOldCdslFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 59) {
    GeneratedFile g;
    detail::Writer w(nativePath, g);
    QRandomGenerator gen(seed);
    w.line("                 CENTRAL DEPOSITORY SERVICES (INDIA) LTD");
    while (w.written() < targetBytes) {
        ++g.clients;
        const QByteArray code = clientCode(g.clients);
        for (int i = 1; i <= 7; ++i)
            w.line("  HEAD " + QByteArray::number(i) + "  DP 12010900  TRANSACTION STATEMENT");
        w.line(QByteArray("  STATEMENT OF HOLDING FOR").leftJustified(46) + code);
        const int pages = 1 + int(gen.bounded(3u));
        for (int p = 1; p <= pages; ++p) {
            ++g.pages;
            w.line(QByteArray(64, ' ') + "Page No. :" + QByteArray::number(p).rightJustified(6));
            w.line("  ISIN          SECURITY              OPENING   CLOSING");
            w.line("  " + QByteArray(60, '-'));
            w.line(QByteArray("  CLIENT").leftJustified(46) + code);
            const int rows = 40 + int(gen.bounded(60u));
            for (int r = 0; r < rows; ++r)
                w.line("  INE00" + QByteArray::number(r).rightJustified(7, '0') + "  SECURITY " +
                       QByteArray::number(r).leftJustified(8, ' ') +
                       QByteArray::number(1 + gen.bounded(5000u)).rightJustified(10, ' ') + "  FREE BALANCE");
        }
        w.line("Authorised Signatory");
        for (int i = 1; i <= 5; ++i)
            w.line("  SIGN " + QByteArray::number(i));
    }
    return g;
}

}  // namespace bench
