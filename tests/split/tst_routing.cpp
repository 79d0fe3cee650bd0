// Every registered splitter grammar, a few hundred generated print files each: no client's
// line in another client's file, nothing lost on a success. The long run is bench_routing.
#include "frame/run_state.h"
#include "platform/dos_path.h"
#include "platform/seq_file.h"
#include "support/routing.h"

#include <QTest>

namespace {

constexpr int kInputs = 300;

// A splitter that puts the whole print file into one client's file and reports success.
void everythingToK17(RunState& rs, Ui& ui) {
    ui.showOpen();
    rs.FilePrefix = QStringLiteral("BC");
    const QByteArray all = [&] {
        seq::SeqReader in(rs.FileSys().toNativeExisting(ui.CmDialog1.FileName));
        QByteArray b, line;
        while (in.readLine(line))
            b += line + "\r\n";
        return b;
    }();
    seq::SeqWriter out(rs.FileSys().toNativeForCreate(rs.OutFolder + QStringLiteral("BC_K17.PRN")),
                       seq::SeqWriter::Mode::Output);
    out.write(all);
    out.close();
    rs.SplitDone = 1;
    ui.msgBox(QStringLiteral("Your file is split"));
}

// One that writes nothing and reports success.
void nothingWritten(RunState& rs, Ui& ui) {
    ui.showOpen();
    rs.FilePrefix = QStringLiteral("BC");
    rs.SplitDone = 1;
    ui.msgBox(QStringLiteral("Your file is split"));
}

}  // namespace

class TstRouting : public QObject {
    Q_OBJECT
private slots:
    void grammars_data() {
        QTest::addColumn<QString>("name");
        for (const routing::Grammar& g : routing::grammars())
            QTest::newRow(qPrintable(g.name)) << g.name;
    }
    void grammars() {
        QFETCH(QString, name);
        const routing::Grammar& g = *routing::grammar(name);
        routing::Runner runner(g);
        const routing::Tally t = runner.checkSeeds(1, kInputs);
        QString report = t.summary();
        for (const routing::Finding& f : t.findings)
            report += QStringLiteral("\nseed %1:\n%2").arg(f.seed).arg(f.problem);
        QVERIFY2(t.clean(), qPrintable(report));
        // The generator gives the splitter something to do: most files split.
        QVERIFY2(t.succeeded > kInputs / 2, qPrintable(report));
    }

    // The checker itself sees a leak and a loss.
    void checkerSeesFaults_data() {
        QTest::addColumn<bool>("leak");
        QTest::newRow("all in one client's file") << true;
        QTest::newRow("nothing written") << false;
    }
    void checkerSeesFaults() {
        QFETCH(bool, leak);
        routing::Grammar g = *routing::grammar(QStringLiteral("bse_contract"));
        g.command = leak ? everythingToK17 : nothingWritten;
        routing::Runner runner(g);
        const routing::Tally t = runner.checkSeeds(1, 20);
        QCOMPARE(t.otherFaults, 0);
        if (leak) {
            QVERIFY(t.leaks > 0);
            QCOMPARE(t.lost, 0);
        } else {
            QCOMPARE(t.leaks, 0);
            QVERIFY(t.lost > 0);
        }
    }
};

QTEST_GUILESS_MAIN(TstRouting)
#include "tst_routing.moc"
