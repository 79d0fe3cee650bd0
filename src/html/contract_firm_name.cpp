#include "html/contract_firm_name.h"

#include "frame/run_state.h"
#include "platform/seq_file.h"
#include "platform/text.h"

void contname(RunState& rs, const QString& xstr) {
    const QString file = QStringLiteral("ContName.txt");
    if (!rs.hasProgramFile(file)) {
        rs.ContractFirmName = rs.FirmName;
        return;
    }
    const bool bse = xstr == QLatin1String("BC");
    const bool nse = xstr == QLatin1String("NC");
    // No line for this exchange: never the name another exchange's entry chose before.
    QString chosen = rs.FirmName;
    seq::SeqReader in(rs.programFile(file));
    QByteArray line;
    while (in.readLine(line)) {
        const QByteArrayView code = QByteArrayView(line).first(qMin<qsizetype>(3, line.size()));
        if ((bse && (code == "BSE" || code == "FOB")) || (nse && (code == "NSE" || code == "FON")))
            // From column 5, at most as many characters as the trimmed line has.
            chosen = text::fromLatin1(text::field(QByteArrayView(line), 5, text::trimBlanks(QByteArrayView(line)).size()));
    }
    in.close();
    rs.ContractFirmName = chosen;
}
