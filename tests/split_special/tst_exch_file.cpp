// The exchange trade files: golden cases (each names its command in case.txt), the field and
// code rules, and input that is no trade file of the command.
#include "frame/run_state.h"
#include "platform/seq_file.h"
#include "split_special/exch_file.h"
#include "support/golden.h"

#include <QHash>
#include <QRandomGenerator>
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

    // The one-pass split gives every field as tradeField does, on awkward lines: empty, only
    // separators, the other separator, quotes, CR and LF inside, and random mixes of them.
    void fieldsInOnePass() {
        QList<QByteArray> lines = {"", ",", ",,", "a", "a,", ",a", "a,,b", "\"x,y\",z", "a|b,c|d",
                                   " 0 ,  , 0", "\r,\n,\0", QByteArray(300, ',')};
        QRandomGenerator gen(21);
        const char alphabet[] = {',', '|', 'a', 'Z', ' ', '"', '/', '0', '\n', '\0'};
        for (int i = 0; i < 3000; ++i) {
            QByteArray line;
            const int length = int(gen.bounded(40u));
            for (int k = 0; k < length; ++k)
                line += alphabet[gen.bounded(quint32(sizeof alphabet))];
            lines << line;
        }
        for (const QByteArray& line : lines) {
            for (const char separator : {',', '|'}) {
                for (int count = 0; count <= 16; ++count) {
                    QByteArrayView fields[16];
                    const int found = split_special::tradeFields(line, separator, fields, count);
                    QVERIFY(found <= count);
                    for (int k = 0; k < count; ++k) {
                        QByteArrayView field;
                        const bool there = split_special::tradeField(line, QByteArrayView(&separator, 1), k, field);
                        QCOMPARE(k < found, there);
                        if (there) {
                            QCOMPARE(fields[k].toByteArray(), field.toByteArray());
                            QCOMPARE(fields[k].data(), field.data());
                        }
                    }
                }
            }
        }
    }

    // A firm of thousands of clients whose lines are interleaved over more than one write-out,
    // runs of one client, codes that differ in letter case only (one file) and a line longer
    // than all the gathering room: every file holds its client's lines in the order read.
    void manyClientsOverSeveralWriteOuts() {
        SplitWorld w;
        QRandomGenerator gen(2121);
        QByteArray input;
        QHash<QByteArray, QByteArray> expected;  // code in capitals -> the file's bytes
        const QByteArray padding(170, 'x');
        QByteArray code;
        for (int serial = 1; input.size() < (20 << 20); ++serial) {
            if (serial == 40000) {
                // One line of 17 MB, then more trades of the same client.
                code = "C7";
            } else if (gen.bounded(5u) != 0) {
                code = "C" + QByteArray::number(1 + gen.bounded(6000u));
                if (gen.bounded(50u) == 0)
                    code = code.toLower();
            }
            QByteArray line = QByteArray::number(serial) + ",11,INFY,EQ,INFOSYS LTD,0,1,1,0,1,0,5,1500.25,N,";
            line += (gen.bounded(10u) == 0 ? "  " + code + " " : code) + ",";
            line += serial == 40000 ? QByteArray(17 << 20, 'y') : padding;
            input += line + "\r\n";
            expected[code.toUpper()] += line + "\r\n";
        }
        w.putFile(QStringLiteral("C:\\PRN\\TRADE.TXT"), input);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\TRADE.TXT"));
        w.ui.prefixAnswers.push_back({QStringLiteral("TT")});
        MnuSplitfilesNSETrade(w.rs, w.ui);

        QCOMPARE(w.ui.boxes.size(), 1);
        QVERIFY2(w.ui.boxes[0].text.startsWith(u"Your "), qPrintable(w.ui.boxes[0].text));
        const QMap<QString, QByteArray> files = w.files(QStringLiteral("C:\\REPORTS"));
        QCOMPARE(files.size(), expected.size());
        for (auto [name, bytes] : files.asKeyValueRange()) {
            QVERIFY2(name.startsWith(u"TT_") && name.endsWith(u".TXT"), qPrintable(name));
            const QByteArray key = name.mid(3, name.size() - 7).toLatin1().toUpper();
            QVERIFY2(bytes == expected.value(key), qPrintable(name));
        }
    }

    // A client file that refuses its write, or a full disk, while the run writes what it read:
    // that failure is what the run reports, whether the file ends whole, inside a record (62)
    // or under an empty line (-1), and every other client still gets all of his lines. With
    // many clients after the refused one, the refusal is met while the run still writes.
    void writeFailureReported_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("end");  // what follows the trades
        QTest::addColumn<bool>("diskFull");   // else B2's file is refused
        QTest::addColumn<int>("box");
        auto trades = [](const char* command, int clients) {
            // B2 first, then A1, C3 and further clients, A1 again at the end.
            QList<QByteArray> codes{"B2", "A1", "C3"};
            for (int i = 0; i < clients; ++i)
                codes << "D" + QByteArray::number(i);
            codes << "A1";
            const QByteArray c(command);
            QByteArray out;
            int serial = 0;
            for (const QByteArray& code : codes) {
                const QByteArray n = QByteArray::number(++serial);
                if (c == "MnuSplitfilesNSETrade")
                    out += n + ",0,0,0,0,0,0,0,0,0,0,0,0,0," + code + ",x\r\n";
                else
                    out += n + (c == "MnuSplitfilesBSEBR" ? "|T|0|0|0|0|0|0|0|0|" : "|T|0|0|0|0|0|0|0|") + code +
                           "|x\r\n" + n + "b\r\n";
            }
            return out;
        };
        const QByteArray cut = "9|T|0|0|0|0|0|0|0|A1|x\r\n";
        const QByteArray cutBr = "9|T|0|0|0|0|0|0|0|0|A1|x\r\n";
        const QByteArray moreAfterEmpty = "\r\nmore\r\n";
        for (int clients : {0, 3000}) {
            const QByteArray many = clients ? ", many clients after it" : "";
            auto row = [&](const char* what, const char* command, const QByteArray& end, bool full, int box) {
                QTest::newRow(QByteArray(what + many).constData())
                    << QString::fromLatin1(command) << trades(command, clients) << end << full << box;
            };
            row("TR whole, B2 refused", "MnuSplitfilesBSETR", {}, false, 70);
            row("TR record cut short, B2 refused", "MnuSplitfilesBSETR", cut, false, 70);
            row("TR record cut short, disk full", "MnuSplitfilesBSETR", cut, true, 61);
            row("BR record cut short, B2 refused", "MnuSplitfilesBSEBR", cutBr, false, 70);
            row("BR record cut short, disk full", "MnuSplitfilesBSEBR", cutBr, true, 61);
            row("TRADE.TXT, empty line then more, B2 refused", "MnuSplitfilesNSETrade", moreAfterEmpty, false, 70);
            row("TRADE.TXT, empty line then more, disk full", "MnuSplitfilesNSETrade", moreAfterEmpty, true, 61);
        }
    }
    void writeFailureReported() {
        QFETCH(QString, command);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, end);
        QFETCH(bool, diskFull);
        QFETCH(int, box);
        const bool nse = command == u"MnuSplitfilesNSETrade";
        const QString open = nse ? QStringLiteral("C:\\PRN\\TRADE.TXT")
                             : command == u"MnuSplitfilesBSEBR" ? QStringLiteral("C:\\PRN\\BR1.DAT")
                                                                 : QStringLiteral("C:\\PRN\\TR1.001");
        const QString prefix = nse ? QStringLiteral("TR_") : command == u"MnuSplitfilesBSEBR" ? QStringLiteral("BT_") : QStringLiteral("TT_");
        const QString extension = nse ? QStringLiteral(".TXT") : command == u"MnuSplitfilesBSEBR" ? QStringLiteral(".dat") : QStringLiteral(".001");
        // Each client's lines as the input gives them (a record's second line with its first).
        QMap<QString, QByteArray> expected;
        const QByteArray all = input + end;
        const QList<QByteArray> lines = input.split('\n');
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QByteArray code = lines[i].split(nse ? ',' : '|').value(nse ? 14 : command == u"MnuSplitfilesBSEBR" ? 10 : 9);
            QByteArray& file = expected[prefix + QString::fromLatin1(code) + extension];
            file += lines[i] + '\n';
            if (!nse)
                file += lines[++i] + '\n';
        }
        if (end.startsWith("9|"))
            expected[prefix + QStringLiteral("A1") + extension] += end;

        SplitWorld w;
        w.putFile(open, all);
        w.ui.openAnswers.push_back(open);
        seq::WriteFault fault;
        if (diskFull)
            fault.fullFrom = 0;
        else
            fault.refusePath = prefix + QStringLiteral("B2.");
        seq::setWriteFault(fault);
        commandNamed(command)(w.rs, w.ui);
        seq::clearWriteFault();
        QCOMPARE(w.ui.boxTexts(), QStringList{QString::number(box)});
        const QMap<QString, QByteArray> files = w.files(w.rs.OutFolder);
        for (auto [name, bytes] : files.asKeyValueRange())
            QVERIFY2(bytes.isEmpty() || bytes == expected.value(name), qPrintable(name));
        if (diskFull)
            return;
        for (auto [name, bytes] : expected.asKeyValueRange())
            QVERIFY2(name.contains(u"_B2.") || files.value(name) == bytes, qPrintable(name + QStringLiteral(" lacks lines")));
    }

    // Two writes fail in one write-out (a refused file, a full disk): the one met first in the
    // trade file is what the run reports, as a run that writes where it reads would.
    void firstOfTwoWriteFailuresReported_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("refused");  // the client whose file is refused
        QTest::addColumn<int>("fullFrom");     // the system write from which the disk is full
        QTest::addColumn<int>("box");
        for (const char* command : {"MnuSplitfilesBSETR", "MnuSplitfilesBSEBR", "MnuSplitfilesNSETrade"}) {
            // B2's file is the first; the disk fills after A1's write.
            QTest::newRow(QByteArray(command).append(", refused then full").constData())
                << QString::fromLatin1(command) << QStringLiteral("B2") << 1 << 70;
            // The disk is full from the first write on; A1's file, written later, is refused.
            QTest::newRow(QByteArray(command).append(", full then refused").constData())
                << QString::fromLatin1(command) << QStringLiteral("A1") << 0 << 61;
        }
    }
    void firstOfTwoWriteFailuresReported() {
        QFETCH(QString, command);
        QFETCH(QString, refused);
        QFETCH(int, fullFrom);
        QFETCH(int, box);
        const bool nse = command == u"MnuSplitfilesNSETrade";
        const bool br = command == u"MnuSplitfilesBSEBR";
        QByteArray input;
        int serial = 0;
        for (const char* code : {"B2", "A1", "C3", "A1"}) {
            const QByteArray n = QByteArray::number(++serial);
            if (nse)
                input += n + ",0,0,0,0,0,0,0,0,0,0,0,0,0," + code + ",x\r\n";
            else
                input += n + (br ? "|T|0|0|0|0|0|0|0|0|" : "|T|0|0|0|0|0|0|0|") + code + "|x\r\n" + n + "b\r\n";
        }
        const QString open = nse ? QStringLiteral("C:\\PRN\\TRADE.TXT")
                             : br ? QStringLiteral("C:\\PRN\\BR1.DAT") : QStringLiteral("C:\\PRN\\TR1.001");
        const QString prefix = nse ? QStringLiteral("TR_") : br ? QStringLiteral("BT_") : QStringLiteral("TT_");
        SplitWorld w;
        w.putFile(open, input);
        w.ui.openAnswers.push_back(open);
        seq::setWriteFault({prefix + refused + QStringLiteral("."), fullFrom});
        commandNamed(command)(w.rs, w.ui);
        seq::clearWriteFault();
        QCOMPARE(w.ui.boxTexts(), QStringList{QString::number(box)});
    }

    // A write-out in which a file was refused ends the run: the lines of the next one, read
    // after it, reach no file (a file torn by a full disk is never written on).
    void noWriteOutAfterAFailedOne() {
        SplitWorld w;
        const QByteArray padding(180, 'x');
        QByteArray input;
        for (int serial = 1; input.size() < (17 << 20); ++serial) {
            // B2's lines are the last file of the first write-out: its refusal comes after it.
            const QByteArray code = input.size() > (16 << 20) + (1 << 19) ? "Z9" : serial % 100 ? "A1" : "B2";
            input += QByteArray::number(serial) + ",0,0,0,0,0,0,0,0,0,0,0,0,0," + code + "," + padding + "\r\n";
        }
        w.putFile(QStringLiteral("C:\\PRN\\TRADE.TXT"), input);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\TRADE.TXT"));
        seq::setWriteFault({QStringLiteral("TR_B2."), -1});
        MnuSplitfilesNSETrade(w.rs, w.ui);
        seq::clearWriteFault();
        QCOMPARE(w.ui.boxTexts(), QStringList{QStringLiteral("70")});
        const QMap<QString, QByteArray> files = w.files(w.rs.OutFolder);
        QVERIFY(files.value(QStringLiteral("TR_A1.TXT")).size() > (15 << 20));
        QVERIFY(!files.contains(QStringLiteral("TR_Z9.TXT")));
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
