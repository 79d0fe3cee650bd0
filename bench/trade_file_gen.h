#pragma once
// Writes an NSE TRADE.CSV file of about a given size: one trade a line in the order of trading,
// so that the clients' lines are interleaved; most trades name one client of the firm (field 8,
// or field 10 when field 8 is "0"), one in five names two. A firm of one client per 40 KB of
// trades (5,000 clients for 200 MB), codes as bench::clientCode gives them.
#include "bse_contract_gen.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

namespace bench {

inline GeneratedFile writeTradeCsvFile(const QString& nativePath, qint64 targetBytes, quint32 seed = 106) {
    QRandomGenerator gen(seed);
    GeneratedFile g;
    PrintWriter out(nativePath, g);
    g.clients = int(qMax<qint64>(100, targetBytes / (40 << 10)));
    static const char* const scrips[] = {"RELIANCE", "TATASTEEL", "INFY", "SBIN", "HINDUNILVR", "ITC", "WIPRO"};
    qint64 trade = 1000000;
    while (out.size() < targetBytes) {
        const QByteArray a = clientCode(1 + int(gen.bounded(quint32(g.clients))));
        const QByteArray b = clientCode(1 + int(gen.bounded(quint32(g.clients))));
        const quint32 kind = gen.bounded(10u);
        const QByteArray first = kind < 2 ? QByteArray("0") : a;
        const QByteArray second = kind < 2 ? a : kind < 4 ? b : QByteArray("0");
        const QByteArray scrip = scrips[gen.bounded(7u)];
        out.line(QByteArray::number(++trade) + ",11," + scrip + ",EQ," + scrip + " LTD,0,1,1," + first +
                 ",1," + second + "," + QByteArray::number(1 + gen.bounded(500u)) + "," +
                 QByteArray::number(100 + gen.bounded(3000u)) + ".25,20040102 10:15:01,N,OWN,X");
    }
    out.flush();
    return g;
}

}  // namespace bench
