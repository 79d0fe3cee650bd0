// Every report given to every line-based splitter entry of this library: a report that carries
// another report's marker is refused with the wrong-format message, anything else is split, and
// in no case does a client's own file hold another client's lines. Bytes of no report end in
// one message and touch nothing outside the output folder.
#include "frame/run_state.h"
#include "split/bse_contract.h"
#include "split/nse_contract.h"
#include "split/run_frame.h"
#include "split/sauda_summary.h"
#include "split/statement_split.h"
#include "support/golden.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Entry {
    const char* name;
    golden::Command command;
    const char* prefix;
    const char* ownReport;
};

const Entry kEntries[] = {
    {"BSE contract", MnuSplitfilesBSE, "BC", "bse"},
    {"NSE contract", MnuSplitfilesNSE, "NC", "nse"},
    {"44 confirmation", MnuSplitFilesConfirmation, "CN", "44"},
    {"45 sauda summary", MnuSplitfilesSummary, "SM", "45"},
    {"48 delivery", MnuSplitfilesDelivery, "DL", "48"},
    {"49 outstanding", MnuSplitfilesOutstandingNormal, "OS", "49"},
};

QByteArray fixture(const char* path) {
    QFile f(QStringLiteral(VANTRELL_FIXTURES "/split/") + QLatin1String(path));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", path);
    return f.readAll();
}

QByteArray billPage(const QByteArray& firstLine) {
    return "ACME SHARE BROKERS LTD\r\nBILL FOR SETTLEMENT 2004001\r\n" + firstLine +
           "\r\nTo,  K17    MR RAVI KUMAR\r\nCLIENT   K17\r\n";
}

// Clients of the fixtures; each client's lines carry his code.
const QStringList kCodes{QStringLiteral("K17"), QStringLiteral("A05"), QStringLiteral("B22"),
                         QStringLiteral("Z99")};

}  // namespace

class TstWrongReports : public QObject {
    Q_OBJECT
private slots:
    void everyReportToEveryEntry_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("refused");
        struct Report {
            const char* kind;
            QByteArray bytes;
            bool marked;  // carries a marker of the format tests (a report number, a bill, ...)
        };
        const QList<Report> reports{
            {"bse", fixture("bse_contract/clients_by_email_flag_and_print_group/input.prn"), false},
            {"nse", fixture("nse_contract/clients_by_email_flag_and_print_group/input.prn"), false},
            {"44", fixture("statements/clients_by_email_flag_and_print_group/input.prn"), true},
            {"48", fixture("statements/report_number_in_small_letters/input.prn"), true},
            {"49", fixture("statements/outstanding_statement/input.prn"), true},
            {"45", fixture("sauda_summary/clients_by_email_flag_and_print_group/input.prn"), true},
            {"estimated bill", billPage("ESTIMATED BILL FOR K17"), true},
            {"bill", billPage(QByteArray(57, ' ') + "Bill No.  : 1234"), true},
            {"party ledger", billPage("ACCOUNT : K17"), true},
        };
        for (int e = 0; e < int(std::size(kEntries)); ++e)
            for (const Report& r : reports)
                if (qstrcmp(r.kind, kEntries[e].ownReport) != 0)
                    QTest::newRow(qPrintable(QStringLiteral("%1 to the %2 entry")
                                                 .arg(QLatin1String(r.kind), QLatin1String(kEntries[e].name))))
                        << e << r.bytes << r.marked;
    }
    void everyReportToEveryEntry() {
        QFETCH(int, entry);
        QFETCH(QByteArray, report);
        QFETCH(bool, refused);
        const Entry& e = kEntries[entry];
        SplitWorld w;
        w.loadMaster(QStringLiteral(VANTRELL_FIXTURES "/split/statements/clients_by_email_flag_and_print_group/master.csv"));
        w.putFile(QStringLiteral("C:\\PRN\\OTHER.PRN"), report);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\OTHER.PRN"));
        e.command(w.rs, w.ui);

        QCOMPARE(w.ui.boxes.size(), 1);
        if (refused) {
            QCOMPARE(w.ui.boxes[0].text, split::wrongFormatMessage());
            QCOMPARE(w.rs.SplitDone, 0);
        } else {
            QCOMPARE(w.rs.SplitDone, w.ui.boxes[0].text.startsWith(QStringLiteral("Your ")) ? 1 : 0);
        }
        // A client's own file holds his lines only.
        const QString own = QLatin1String(e.prefix) + QStringLiteral("_");
        for (auto [name, bytes] : w.files(w.rs.OutFolder).asKeyValueRange()) {
            if (!name.startsWith(own) || name.startsWith(own + QStringLiteral("LOCAL")))
                continue;
            const QString code = name.mid(own.size()).section(u'.', 0, 0);
            for (const QString& other : kCodes)
                if (other != code)
                    QVERIFY2(!QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("\\b") + other + QStringLiteral("\\b"))),
                             qPrintable(name + QStringLiteral(" holds ") + other));
        }
    }

    // Bytes of no report: the run ends with one message, writes nothing outside the output
    // folder, and reports success only with SplitDone 1.
    void binaryJunk_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<quint32>("seed");
        for (int e = 0; e < int(std::size(kEntries)); ++e)
            for (quint32 seed : {1u, 2u, 3u, 4u})
                QTest::newRow(qPrintable(QStringLiteral("%1, seed %2").arg(QLatin1String(kEntries[e].name)).arg(seed)))
                    << e << seed;
    }
    void binaryJunk() {
        QFETCH(int, entry);
        QFETCH(quint32, seed);
        const QString problems = golden::runOnBadInput(golden::junkBytes(seed), kEntries[entry].command);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_MAIN(TstWrongReports)
#include "tst_wrong_reports.moc"
