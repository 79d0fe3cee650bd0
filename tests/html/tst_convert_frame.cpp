#include "frame/run_state.h"
#include "html/convert_frame.h"
#include "html/html_commands.h"
#include "html/layout_writer.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/seq_file.h"
#include "platform/text.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QTest>

using namespace html;

namespace {

// A small converter on the frame. Its lines:
//   CLIENT <code 6> <date 10>   client line (columns 8 and 15)
//   HEAD <title>                head point: a new page gets the head blocks
//   ROW <value>                 a detail row: two template slots, the first filled
//   TOTAL <value>               the total row and the foot
//   RPT ...                     (statement form) the line whose last two characters are ReportNo
void probePass(ConvertRun& run, QByteArray& line) {
    if (line.startsWith("CLIENT ")) {
        run.startClient(text::field(QByteArrayView(line), 8, 6), text::field(QByteArrayView(line), 15, 10));
    } else if (line.startsWith("HEAD ")) {
        if (run.startPage()) {
            Html1(run.pages, run.page(), line.mid(5));
            CompanyName(run.pages, text::toLatin1(run.rs.ContractFirmName), run.page());
            Header1(run.pages, run.page(), run.rs.ReportNo);
        }
    } else if (line.startsWith("ROW ")) {
        run.writeDetail({run.fill(0, 0, line.mid(4), 5), run.slot(0, 1)});
    } else if (line.startsWith("TOTAL ")) {
        run.writeRows({run.fill(1, 0, line.mid(6), 5)});
        FootNote(run.pages, text::toLatin1(run.rs.ContractFirmName), run.page());
    } else if (line.startsWith("RPT")) {
        run.testReportNo(line);
    }
}

const ConverterSpec kContractForm{
    {}, Loop::TestThenRead, TemplatesAt::AfterPrefix, split::AllFormatTests, PageDate::FromReport,
    StatusAt::DetailRow,
    {{{"Select * from contract where left(L2,3)='DET'", 2, "Detail Record Not Found"},
      {"Select * from contract where left(L2,6)='SUBTOT'", 1, "SubTotal Record Not Found"}}}};

const ConverterSpec kStatementForm{
    QStringLiteral("ST"), Loop::ReadThenTest, TemplatesAt::BeforePrefix,
    split::TestE | split::TestB | split::TestA, PageDate::RunDay, StatusAt::ClientStart,
    {{{"Select * from contract where left(L2,3)='DET' ORDER BY L2", 2, "Detail Record Not Found"},
      {"Select * from contract where left(L2,6)='SUBTOT' order by L2", 1, "FinTotal Record Not Found"}}}};

void probeContract(RunState& rs, Ui& ui) { runConverter(rs, ui, kContractForm, probePass); }
void probeStatement(RunState& rs, Ui& ui) { runConverter(rs, ui, kStatementForm, probePass); }

// As a "Split Files In HTM format" entry for BSE contract notes runs it.
const HtmEntry kProbeEntry{"MnuSplitfilesHtmBSE", "BSE", "BC", true, probeContract};
void contractEntry(RunState& rs, Ui& ui) { runHtmEntry(rs, ui, kProbeEntry); }

}  // namespace

class TstConvertFrame : public QObject {
    Q_OBJECT
private slots:
    void contractForm_data() { golden::addCaseRows(QStringLiteral("html"), QStringLiteral("convert_frame/contract_form")); }
    void contractForm() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, contractEntry);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    void statementForm_data() { golden::addCaseRows(QStringLiteral("html"), QStringLiteral("convert_frame/statement_form")); }
    void statementForm() {
        QFETCH(QString, caseDir);
        const QString problems = golden::runCase(caseDir, probeStatement);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    void pageDates_data() {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("text");  // "-": no page
        QTest::newRow("slashes") << QByteArray("02/01/2004") << "02012004";
        QTest::newRow("blanks stay") << QByteArray(" 2/01/2004") << " 2012004";
        QTest::newRow("path characters") << QByteArray("02\\01:2004*") << "02012004";
        QTest::newRow("control characters") << QByteArray("0201\x0c" "2004") << "02012004";
        QTest::newRow("a dot") << QByteArray("02.01.2004") << "-";
        QTest::newRow("nothing left") << QByteArray(" / / ") << "-";
        QTest::newRow("empty") << QByteArray() << "-";
    }
    void pageDates() {
        QFETCH(QByteArray, date);
        QFETCH(QString, text);
        const std::optional<QString> got = pageDateText(date);
        QCOMPARE(got.value_or(QStringLiteral("-")), text);
    }

    // The run's first page start clears the prefix's earlier pages (whatever left them there),
    // once: the run's own pages stay.
    void earlierPagesClearedOnce() {
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.addClient(QStringLiteral("B22"), true);
        w.loadLayout(QStringLiteral(VANTRELL_FIXTURES "/html/convert_frame/layout.txt"));
        w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"),
                  "head\r\nCLIENT K17    02/01/2004\r\nHEAD T\r\nROW 1\r\n"
                  "CLIENT B22    02/01/2004\r\nHEAD T\r\nROW 2\r\nCLIENT K17    02/01/2004\r\nHEAD T\r\nROW 3\r\nend\r\n");
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
        w.rs.FilePrefix = QStringLiteral("BC");
        bool first = true;
        runConverter(w.rs, w.ui, kContractForm, [&](ConvertRun& run, QByteArray& line) {
            if (std::exchange(first, false)) {
                // Left by something after the prefix dialog's clean-up.
                run.run.appendLine(QStringLiteral("C:\\REPORTS\\BC_K17_02012004.HTM"), "OLD");
                run.run.appendLine(QStringLiteral("C:\\REPORTS\\BC_Z99_02012004.HTM"), "OLD");
                run.run.appendLine(QStringLiteral("C:\\REPORTS\\NC_K17_02012004.HTM"), "OTHER PREFIX");
            }
            probePass(run, line);
        });
        QCOMPARE(w.rs.SplitDone, 1);
        const auto files = w.files(w.rs.OutFolder);
        QCOMPARE(files.keys(), (QStringList{"BC_B22_02012004.HTM", "BC_K17_02012004.HTM", "NC_K17_02012004.HTM"}));
        QVERIFY(!files.value("BC_K17_02012004.HTM").contains("OLD"));
        QVERIFY(files.value("BC_K17_02012004.HTM").contains("<td>3</td>"));
        QVERIFY(files.value("BC_B22_02012004.HTM").startsWith("<HTML>"));
    }

    // Within a run a page's head is gathered and written with the page's creation: a page
    // whose head sets are all empty is still made, empty, with their messages; a client met
    // again appends to his page, without a second head.
    void pagesGatheredInARun() {
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.addClient(QStringLiteral("B22"), true);
        w.loadLayout(QStringLiteral(VANTRELL_FIXTURES "/html/convert_frame/layout.txt"));
        w.rs.ContractDb->execute(QStringLiteral("DELETE FROM contract WHERE L2 = 'h11' OR L2 = 'h12' OR "
                                                "L2 = 'coname1' OR L2 = 'coname3' OR L2 = 'BHEADER1'"));
        w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"),
                  "head\r\nCLIENT K17    02/01/2004\r\nHEAD T\r\nROW 1\r\n"
                  "CLIENT B22    02/01/2004\r\nHEAD T\r\nCLIENT K17    02/01/2004\r\nHEAD T\r\nROW 3\r\nend\r\n");
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
        w.rs.FilePrefix = QStringLiteral("BC");
        runConverter(w.rs, w.ui, kContractForm, probePass);
        QCOMPARE(w.rs.SplitDone, 1);
        for (const char* message :
             {"HTML Records Not Found", "CompanyName Records Not Found", "HEADER Records Not Found"})
            QCOMPARE(w.ui.boxTexts().count(QLatin1String(message)), 2);
        const auto files = w.files(w.rs.OutFolder);
        QCOMPARE(files.keys(), (QStringList{"BC_B22_02012004.HTM", "BC_K17_02012004.HTM"}));
        QCOMPARE(files.value("BC_B22_02012004.HTM"), QByteArray());
        QCOMPARE(files.value("BC_K17_02012004.HTM"),
                 QByteArray("<tr><td>1</td>\r\n<td>net</td></tr>\r\n<tr><td>3</td>\r\n<td>net</td></tr>\r\n"));
    }

    // A page that refuses its write, or a full disk, while the run ends on a wrong format, on
    // a line past the end or on a whole file: the page pending then is written before the
    // run's box, and a failed write is what the box says (it came first), never the wrong
    // format. The write layer takes nothing after a failure (K17's page refused: B22's page
    // is not written); every page written before it holds its rows.
    void writeFailureReported_data() {
        QTest::addColumn<QByteArray>("end");      // after B22's rows
        QTest::addColumn<QString>("refused");     // the page refused; empty: the disk is full
        QTest::addColumn<QString>("box");         // how the box begins
        QTest::addColumn<QStringList>("written"); // pages that hold their rows
        const QString k17 = QStringLiteral("BC_K17_02012004.HTM");
        const QString b22 = QStringLiteral("BC_B22_02012004.HTM");
        const QByteArray wrong = "ESTIMATED BILL FOR 02/01/2004\r\nROW 3\r\nend\r\n";
        const QByteArray cut = "TOTAL 9\r\nCLIENT Z\r\n";
        const QByteArray whole = "end\r\n";
        for (const auto& [name, end] : {std::pair{"wrong format", wrong}, std::pair{"cut short", cut},
                                        std::pair{"whole", whole}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, pending page refused").arg(name)))
                << end << b22 << "70 " << QStringList{k17};
            QTest::newRow(qPrintable(QStringLiteral("%1, earlier page refused").arg(name)))
                << end << k17 << "70 " << QStringList{};
            QTest::newRow(qPrintable(QStringLiteral("%1, disk full").arg(name)))
                << end << QString() << "61 " << QStringList{};
        }
        QTest::newRow("wrong format, pending page is the print file")
            << wrong << QStringLiteral("=") + b22 << "70 " << QStringList{k17};
    }
    void writeFailureReported() {
        QFETCH(QByteArray, end);
        QFETCH(QString, refused);
        QFETCH(QString, box);
        QFETCH(QStringList, written);
        SplitWorld w;
        w.addClient(QStringLiteral("K17"), true);
        w.addClient(QStringLiteral("B22"), true);
        w.loadLayout(QStringLiteral(VANTRELL_FIXTURES "/html/convert_frame/layout.txt"));
        // Lines no page takes under B22's head: K17's page, given at that head, is written
        // meanwhile.
        QByteArray input = "head\r\nCLIENT K17    02/01/2004\r\nHEAD T\r\nROW 1\r\nROW 2\r\n"
                           "CLIENT B22    02/01/2004\r\nHEAD T\r\n";
        input += QByteArray("between\r\n").repeated(20000);
        input += "ROW 1\r\nROW 2\r\n" + end;
        // The print file itself may be where a page would go: it is never written to (70).
        const bool intoInput = refused.startsWith(u'=');
        const QString open = intoInput ? w.rs.OutFolder + refused.mid(1) : QStringLiteral("C:\\PRN\\IN.PRN");
        w.putFile(open, input);
        w.ui.openAnswers.push_back(open);
        w.rs.FilePrefix = QStringLiteral("BC");
        seq::WriteFault fault;
        if (refused.isEmpty())
            fault.fullFrom = 0;
        else if (!intoInput)
            fault.refusePath = refused;
        seq::setWriteFault(fault);
        runConverter(w.rs, w.ui, kContractForm, probePass);
        seq::clearWriteFault();
        QCOMPARE(w.ui.boxTexts().size(), 1);
        QVERIFY2(w.ui.boxTexts()[0].startsWith(box), qPrintable(w.ui.boxTexts()[0]));
        QCOMPARE(w.rs.SplitDone, 0);
        const auto files = w.files(w.rs.OutFolder);
        for (const QString& page : written)
            QVERIFY2(files.value(page).contains("<td>2</td>"), qPrintable(page));
        if (intoInput)
            QCOMPARE(files.value(refused.mid(1)), input);
    }

    // The entries stay disabled until their converters are there; the one without a command
    // is left to the menu.
    void entries() {
        QStringList names;
        for (const HtmEntry& e : htmEntryTable())
            names << QString::fromLatin1(e.name);
        QCOMPARE(names, (QStringList{"MnuSplitfilesHtmBSE", "MnuSplitfilesHtmNSE", "MnuSplitfilesHtmFBse",
                                     "MnuSplitfilesHtmFNse", "MnuSplitfilesHtmFNseEq", "MnuSplitfilesHtmFOBill",
                                     "MnuSplitfiles44", "MnuSplitfiles45", "MnuSplitfiles48", "MnuSplitfiles49",
                                     "MnuSplitfilesNbill", "MnuSplitfilesPL42"}));
        SplitWorld w;
        FakeHost host(w.rs, w.ui);
        registerHtmlCommands(host);
        for (const HtmEntry& e : htmEntryTable())
            QCOMPARE(bool(host.command(QString::fromLatin1(e.name))), e.converter != nullptr);
    }

    // What an entry sets before its converter, and an error that reaches it.
    void entrySettings_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reportNo");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("firm");
        QTest::newRow("BSE") << "MnuSplitfilesHtmBSE" << "BSE" << "BC" << "BOMBAY FIRM";
        QTest::newRow("F&O NSE") << "MnuSplitfilesHtmFNse" << "NSE" << "NC" << "NATIONAL FIRM";
        QTest::newRow("F&O bill") << "MnuSplitfilesHtmFOBill" << "NSE" << "NC" << "NATIONAL FIRM";
        QTest::newRow("44") << "MnuSplitfiles44" << "44" << "CN" << "EARLIER";
        QTest::newRow("normal bill") << "MnuSplitfilesNbill" << "" << "NB" << "EARLIER";
        QTest::newRow("ledger") << "MnuSplitfilesPL42" << "42" << "LD" << "EARLIER";
    }
    void entrySettings() {
        QFETCH(QString, name);
        QFETCH(QString, reportNo);
        QFETCH(QString, prefix);
        QFETCH(QString, firm);
        SplitWorld w;
        w.putProgramFile(QStringLiteral("ContName.txt"), "BSE BOMBAY FIRM\r\nNSE NATIONAL FIRM\r\n");
        w.rs.ContractFirmName = QStringLiteral("EARLIER");
        for (const HtmEntry& e : htmEntryTable()) {
            if (QLatin1String(e.name) != name)
                continue;
            HtmEntry entry = e;
            entry.converter = [](RunState&, Ui&) { throw AppError(err::SubscriptRange); };
            runHtmEntry(w.rs, w.ui, entry);
        }
        QCOMPARE(w.rs.ReportNo, reportNo);
        QCOMPARE(w.rs.FilePrefix, prefix);
        QCOMPARE(w.rs.ContractFirmName, firm);
        QCOMPARE(w.ui.boxTexts(), QStringList{"9    Subscript out of range"});
        QCOMPARE(w.ui.boxes[0].title, QString());
    }
};

QTEST_MAIN(TstConvertFrame)
#include "tst_convert_frame.moc"
