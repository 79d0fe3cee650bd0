// The exchange trade files: golden cases (each names its command in case.txt), the field and
// code rules, and input that is no trade file of the command.
#include "frame/run_state.h"
#include "split_special/exch_file.h"
#include "support/golden.h"

#include <QTest>

namespace {

golden::Command commandNamed(const QString& name) {
    if (name == u"MnuSplitfilesBSEBR")
        return MnuSplitfilesBSEBR;
    if (name == u"MnuSplitfilesBSETR")
        return MnuSplitfilesBSETR;
    if (name == u"MnuSplitfilesNSETrade")
        return MnuSplitfilesNSETrade;
    if (name == u"MnuSplitfilesNSECSV")
        return MnuSplitfilesNSECSV;
    return {};
}

const char* const kCommands[] = {"MnuSplitfilesBSEBR", "MnuSplitfilesBSETR", "MnuSplitfilesNSETrade",
                                 "MnuSplitfilesNSECSV"};

QByteArray csvLine(const QByteArray& first, const QByteArray& second) {
    return "1,11,RELIANCE,EQ,RELIANCE IND,0,1,1," + first + ",1," + second + ",100,2450.50";
}

}  // namespace

class TstExchFile : public QObject {
    Q_OBJECT
private slots:
    void golden_data() { golden::addCaseRows(QStringLiteral("split_special"), QStringLiteral("exch_file")); }
    void golden() {
        QFETCH(QString, caseDir);
        const golden::Command command = commandNamed(golden::caseOption(caseDir, QStringLiteral("command")));
        QVERIFY2(command, "case.txt names no trade-file command");
        const QString problems = golden::runCase(caseDir, command);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void fields_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("there");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("first") << QByteArray("a|b|c") << QByteArray("|") << 0 << true << QByteArray("a");
        QTest::newRow("last") << QByteArray("a|b|c") << QByteArray("|") << 2 << true << QByteArray("c");
        QTest::newRow("one past the last") << QByteArray("a|b|c") << QByteArray("|") << 3 << false << QByteArray();
        QTest::newRow("empty between separators") << QByteArray("a,,c") << QByteArray(",") << 1 << true << QByteArray();
        QTest::newRow("empty after a closing separator") << QByteArray("a,b,") << QByteArray(",") << 2 << true << QByteArray();
        QTest::newRow("quotes are no quoting") << QByteArray("\"X, LTD\",A1") << QByteArray(",") << 1 << true
                                               << QByteArray(" LTD\"");
        QTest::newRow("blanks kept") << QByteArray("a, A1 ,c") << QByteArray(",") << 1 << true << QByteArray(" A1 ");
    }
    void fields() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, separator);
        QFETCH(int, n);
        QFETCH(bool, there);
        QFETCH(QByteArray, field);
        QByteArrayView got;
        QCOMPARE(split_special::tradeField(line, separator, n, got), there);
        if (there)
            QCOMPARE(got.toByteArray(), field);
    }

    void codes_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("no slash: the whole field") << QByteArray(" K17 ") << QByteArray(" K17 ");
        QTest::newRow("six after the first slash") << QByteArray("AB/CL0001X") << QByteArray("CL0001");
        QTest::newRow("fewer where the field ends") << QByteArray("X/K2") << QByteArray("K2");
        QTest::newRow("a second slash inside the six") << QByteArray("Z/CL/77X") << QByteArray("CL/77X");
        QTest::newRow("slash at the end") << QByteArray("AB/") << QByteArray();
    }
    void codes() {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, code);
        QCOMPARE(split_special::tradeCode(field).toByteArray(), code);
    }

    // Files that are no trade file of the command, or trade files gone wrong: one box, SplitDone
    // 1 only after the success message, nothing written outside the output folder.
    void badInput_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("input");
        QList<std::pair<QString, QByteArray>> inputs;
        const QByteArray crlf = csvLine("A1", "B1") + "\r\n" + csvLine("B1", "0") + "\r\n";
        inputs << std::pair{QStringLiteral("CR LF"), crlf};
        inputs << std::pair{QStringLiteral("line feed alone"), QByteArray(crlf).replace("\r\n", "\n")};
        inputs << std::pair{QStringLiteral("no final line end"), crlf.chopped(2)};
        inputs << std::pair{QStringLiteral("quoted field with a comma"),
                            QByteArray("1,\"SHAH, R\",A1,B1,K17,K17,1,1,A1,1,B1,9,|A|B|C|D|E|F|G|H|I|K17|x\r\n")};
        inputs << std::pair{QStringLiteral("codes that are no numbers"), csvLine("-12.5E3", "..") + "\r\n"};
        inputs << std::pair{QStringLiteral("empty file"), QByteArray()};
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 7919 + 13) % 256);
        inputs << std::pair{QStringLiteral("binary junk"), junk};
        for (const char* c : kCommands)
            for (const auto& [name, bytes] : inputs)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(c, name))) << QString::fromLatin1(c) << bytes;
    }
    void badInput() {
        QFETCH(QString, command);
        QFETCH(QByteArray, input);
        const QString problems = golden::runOnBadInput(input, commandNamed(command));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Random bytes and the other reports' files, on each command.
    void otherReports_data() {
        golden::addBadInputRows(QStringLiteral("exch_file"));
    }
    void otherReports() {
        QFETCH(QByteArray, input);
        for (const char* c : kCommands) {
            const QString problems = golden::runOnBadInput(input, commandNamed(QString::fromLatin1(c)));
            QVERIFY2(problems.isEmpty(), qPrintable(QString::fromLatin1(c) + u'\n' + problems));
        }
    }
};

QTEST_MAIN(TstExchFile)
#include "tst_exch_file.moc"
