// The character-scan page reports on well-formed files as real reports print them (boxed
// heads with name and address, the firm's heading repeated, control bytes before the heading,
// short headings, restarting page counters, lines naming other clients): every output file is
// exactly the plain reading's (pages at form feeds, the code after the label, the page rule,
// the master's targets).
#include "split/page_report_file.h"
#include "split/page_scan.h"
#include "split_special/depository_scan.h"
#include "support/golden.h"

#include <QTest>

namespace {

// One report under test: its layout, the menu command that splits it, the prefix plainReading is
// given, and whether it uses the depository master and codes.
struct Report {
    const char* name;
    page_report::Layout (*layout)();
    golden::Command command;
    const char* prefix;
    bool depository;
};

// holding_49c and new_cdsl share the prefix HD.
const Report kReports[] = {
    {"normal_bill", page_report::billLayout, MnuSplitfilesBill, "BL", false},
    {"cumulative_d32", page_report::cumD32Layout, MnuSplitfilesCumD32, "CM", false},
    {"family_trial", page_report::familyTrialLayout, MnuSplitfilesFamilyTrial, "TB", false},
    {"party_confirmation", page_report::partyCnfLayout, MnuSplitfilesPartyCnf, "PC", false},
    {"holding_49c", page_report::holdingLayout, MnuSplitfilesDmat49C, "HD", true},
    {"confirmation_38c", page_report::confirmationLayout, MnuSplitfilesDmatCnf, "DC", true},
    {"new_cdsl", page_report::newCdslLayout, MnuSplitfilesWJ, "HD", true},
};

// Enough files per report to meet every page shape on every page position.
constexpr int kFilesPerReport = 60;

// Entries are code, email flag and print group, as passed to addClient below.
QList<routing::MasterClient> depositoryMaster() {
    return {{QStringLiteral("A00001"), true, {}},
            {QStringLiteral("B00002"), true, QStringLiteral("G1")},
            {QStringLiteral("C00003"), false, QStringLiteral("G1")},
            {QStringLiteral("D00004"), true, {}}};
}

// Z00009 is absent from depositoryMaster, so generated depository files also carry a code the
// master does not hold.
QList<QByteArray> codesOf(bool depository) {
    if (depository)
        return {"A00001", "B00002", "C00003", "D00004", "Z00009"};
    QList<QByteArray> codes;
    for (const char* c : routing::Codes)
        codes << c;
    return codes;
}

}  // namespace

class TstPageReading : public QObject {
    Q_OBJECT
private slots:
    void wellFormedIsThePlainReading_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("marked");
        // 7 reports × 60 seeds × 2 markings give 840 rows.
        for (int r = 0; r < int(std::size(kReports)); ++r)
            for (quint32 seed = 1; seed <= kFilesPerReport; ++seed)
                for (bool marked : {false, true})
                    QTest::addRow("%s %u %s", kReports[r].name, seed, marked ? "marked" : "unmarked")
                        << r << seed << marked;
    }
    void wellFormedIsThePlainReading() {
        QFETCH(int, report);
        QFETCH(quint32, seed);
        QFETCH(bool, marked);
        const Report& r = kReports[report];
        const page_report::Layout layout = r.layout();
        // Depository reports split against depositoryMaster, the others against
        // routing::usualMaster.
        const QList<routing::MasterClient> master = r.depository ? depositoryMaster() : routing::usualMaster();
        using page_report::PrintFile;
        const QByteArray input = PrintFile(layout, seed, codesOf(r.depository), false,
                                           marked ? PrintFile::Marks::Marked : PrintFile::Marks::Unmarked)
                                     .make();
        SplitWorld w;
        for (const routing::MasterClient& c : master)
            w.addClient(c.code, c.emailFile, c.printGroup);
        // The command's open dialog is answered with the file just put.
        w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"), input);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
        r.command(w.rs, w.ui);
        QCOMPARE(w.rs.SplitDone, 1);
        const QMap<QString, QByteArray> got = w.files(QStringLiteral("C:\\REPORTS"));
        const QMap<QString, QByteArray> want =
            page_report::plainReading(input, layout, master, QString::fromLatin1(r.prefix));
        // Comparing the names first makes a missing or extra output fail before any bytes are
        // compared.
        QCOMPARE(got.keys(), want.keys());
        // On a mismatch the message shows the file got, the one wanted and the input, all as
        // Latin-1.
        for (auto [name, bytes] : want.asKeyValueRange())
            QVERIFY2(got.value(name) == bytes,
                     qPrintable(name + QStringLiteral(":\n") + QString::fromLatin1(got.value(name)) +
                                QStringLiteral("\n---- want:\n") + QString::fromLatin1(bytes) +
                                QStringLiteral("\n---- input:\n") + QString::fromLatin1(input)));
    }
};

QTEST_MAIN(TstPageReading)
#include "tst_page_reading.moc"
