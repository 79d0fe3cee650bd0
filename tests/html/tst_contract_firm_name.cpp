/*
 * Tests how contname sets rs.ContractFirmName from a ContName.txt program file for a given prefix.
 * Each line's first three characters are the exchange code and its fifth character onward the
 * name, and the fourth character is dropped whatever it is. Codes are matched case-sensitively: BC
 * takes BSE and FOB lines, NC takes NSE and FON lines, and the last matching line wins. With no
 * file, no matching line or another prefix, the result is `firm`.
 */
#include "frame/run_state.h"
#include "html/contract_firm_name.h"
#include "support/golden.h"

#include <QTest>

class TstContractFirmName : public QObject {
    Q_OBJECT
private slots:
    void choice_data() {
        QTest::addColumn<QByteArray>("file");  // "-": no ContName.txt
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        const QString firm = QStringLiteral("ACME SHARE BROKERS LTD");
        QTest::newRow("no file") << QByteArray("-") << "BC" << firm;
        QTest::newRow("empty file") << QByteArray() << "NC" << firm;
        // Both BSE and FOB lines count for BC, and the later FOB line wins.
        QTest::newRow("last BSE line counts") << QByteArray("BSE ABC SECURITIES\r\nFOB ABC DERIVATIVES\r\n") << "BC" << "ABC DERIVATIVES";
        QTest::newRow("BSE lines for NSE") << QByteArray("BSE ABC SECURITIES\r\nFOB ABC DERIVATIVES\r\n") << "NC" << firm;
        QTest::newRow("FON for NSE") << QByteArray("FON XYZ F&O\r\nBSE ABC\r\n") << "NC" << "XYZ F&O";
        QTest::newRow("lower-case code") << QByteArray("bse ABC\r\n") << "BC" << firm;
        QTest::newRow("column 4 dropped") << QByteArray("BSE:ABC\r\n") << "BC" << "ABC";
        // With no separator the fourth character is still dropped: "BSEABC" gives "BC".
        QTest::newRow("no separator") << QByteArray("BSEABC\r\n") << "BC" << "BC";
        QTest::newRow("code alone") << QByteArray("NSE\r\n") << "NC" << "";
        QTest::newRow("trailing blanks") << QByteArray("NSE XYZ      \r\n") << "NC" << "XYZ    ";
        QTest::newRow("Latin-1") << QByteArray("NSE M\xdcLLER & CO\r\n") << "NC" << QStringLiteral("M\u00dcLLER & CO");
        QTest::newRow("last line without CR LF") << QByteArray("NSE ONE\r\nNSE TWO") << "NC" << "TWO";
        QTest::newRow("another prefix") << QByteArray("BSE ABC\r\nNSE XYZ\r\n") << "TP" << firm;
    }
    void choice() {
        QFETCH(QByteArray, file);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        SplitWorld w;
        // "-" in the data stands for no ContName.txt at all, which is a different case from an
        // empty file.
        if (file != "-")
            w.putProgramFile(QStringLiteral("ContName.txt"), file);
        // A name another exchange's entry chose before never stays.
        w.rs.ContractFirmName = QStringLiteral("EARLIER CHOICE");
        // Only the prefix selects which codes apply; the earlier value in rs is overwritten in
        // every case.
        contname(w.rs, prefix);
        QCOMPARE(w.rs.ContractFirmName, name);
    }

    void fileNameInAnyCase() {
        SplitWorld w;
        // The file is found under an upper-case name too.
        w.putProgramFile(QStringLiteral("CONTNAME.TXT"), "BSE ABC\r\n");
        contname(w.rs, QStringLiteral("BC"));
        QCOMPARE(w.rs.ContractFirmName, QStringLiteral("ABC"));
    }
};

QTEST_GUILESS_MAIN(TstContractFirmName)
#include "tst_contract_firm_name.moc"
