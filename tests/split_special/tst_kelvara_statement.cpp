// The Kelvara holding and transaction statements: golden cases (each names its command in
// case.txt), the id's file name, and input that is no statement.
#include "frame/run_state.h"
#include "split_special/kelvara_statement.h"
#include "support/golden.h"

#include <QTest>

namespace {

// Maps the "command" option of a case's case.txt to one of the two statement commands. Any other
// name gives a default-constructed Command, which golden() then rejects with its QVERIFY2 message.
golden::Command commandNamed(const QString& name) {
    if (name == u"MnuSplitfilesHold")
        return MnuSplitfilesHold;
    if (name == u"MnuSplitfilesTrn")
        return MnuSplitfilesTrn;
    return {};
}

}  // namespace

class TstKelvaraStatement : public QObject {
    Q_OBJECT
private slots:
    // Adds one row per case directory under split_special/kelvara_statement, and golden() reads
    // each back through the caseDir column.
    void golden_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("kelvara_statement")); }
    void golden() {
        QFETCH(QString, caseDir);
        const golden::Command command = commandNamed(golden::caseOption(caseDir, QStringLiteral("command")));
        QVERIFY2(command, "case.txt names no statement command");
        // runCase returns an empty string when the run matches the case, and otherwise the list of
        // problems, which becomes the failure message.
        const QString problems = golden::runCase(caseDir, command);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Each row gives a six-byte id field and the name kelvaraIdName must return. Digits, with or
    // without leading blanks, keep their value without leading zeros: "001234" gives "1234" and
    // "000000" gives "0". A letter, an inner blank, an exponent, a sign or an all-blank field
    // gives an empty name. A field shorter than six bytes, such as "12", still gives its digits.
    void idNames_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("leading zeros dropped") << QByteArray("001234") << QByteArray("1234");
        QTest::newRow("leading blanks") << QByteArray("  1234") << QByteArray("1234");
        QTest::newRow("all zeros") << QByteArray("000000") << QByteArray("0");
        QTest::newRow("six digits") << QByteArray("987654") << QByteArray("987654");
        QTest::newRow("letters first") << QByteArray("ABC123") << QByteArray();
        QTest::newRow("letters inside") << QByteArray("12AB34") << QByteArray();
        QTest::newRow("blank inside") << QByteArray("12 34 ") << QByteArray();
        QTest::newRow("exponent") << QByteArray("12E3  ") << QByteArray();
        QTest::newRow("sign") << QByteArray("-12   ") << QByteArray();
        QTest::newRow("blank") << QByteArray("      ") << QByteArray();
        QTest::newRow("short line") << QByteArray("12") << QByteArray("12");
    }
    void idNames() {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, name);
        QCOMPARE(split_special::kelvaraIdName(id), name);
    }

    // Random bytes and the other reports' files, on both commands.
    void otherReports_data() { golden::addBadInputRows(QStringLiteral("kelvara_statement")); }
    void otherReports() {
        QFETCH(QByteArray, input);
        // Every bad input goes through both commands, so neither statement may report problems on
        // random bytes or on other reports' files.
        for (const golden::Command& c : {golden::Command(MnuSplitfilesHold), golden::Command(MnuSplitfilesTrn)}) {
            const QString problems = golden::runOnBadInput(input, c);
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
        }
    }
};

QTEST_MAIN(TstKelvaraStatement)
#include "tst_kelvara_statement.moc"
