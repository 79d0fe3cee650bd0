// Every registered splitter grammar, a few hundred generated print files each, with cuts of
// them and the flags flipped: no client's line in another client's file, nothing lost on a
// success or a 62, no third outcome. The long run is bench_routing.
//   VANTRELL_ROUTING_GRAMMARS=bse_contract,zentrix_bill  runs only those grammars (or give the
//   data tag: split_tst_routing grammars:bse_contract);
//   VANTRELL_ROUTING_INPUTS=n  generates n inputs per grammar in place of the usual number.
#include "frame/run_state.h"
#include "platform/dos_path.h"
#include "platform/seq_file.h"
#include "split/bse_contract.h"
#include "support/routing.h"

#include <QDir>
#include <QMap>

#include <memory>

#include <QTest>

namespace {

int inputsPerGrammar() {
    const int n = qEnvironmentVariableIntValue("VANTRELL_ROUTING_INPUTS");
    return n > 0 ? n : 150;
}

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

// One that writes nothing and reports the end of the input.
void nothingWrittenCutShort(RunState& rs, Ui& ui) {
    ui.showOpen();
    rs.FilePrefix = QStringLiteral("BC");
    rs.SplitDone = 0;
    ui.msgBox(QStringLiteral("62 Input past end of file"));
}

// One that splits the whole input and ends the cuts of it neither way (for each input the
// whole comes first, then its two cuts).
golden::Command cutsEndInNine() {
    return [runs = std::make_shared<int>(0)](RunState& rs, Ui& ui) {
        ui.showOpen();
        rs.FilePrefix = QStringLiteral("BC");
        const bool whole = (*runs)++ % 3 == 0;
        rs.SplitDone = whole ? 1 : 0;
        ui.msgBox(whole ? QStringLiteral("Your file is split") : QStringLiteral("9 Subscript out of range"));
    };
}

}  // namespace

class TstRouting : public QObject {
    Q_OBJECT
private slots:
    void grammars_data() {
        QTest::addColumn<QString>("name");
        const QStringList only =
            qEnvironmentVariable("VANTRELL_ROUTING_GRAMMARS").split(u',', Qt::SkipEmptyParts);
        for (const routing::Grammar& g : routing::grammars())
            if (only.isEmpty() || only.contains(g.name))
                QTest::newRow(qPrintable(g.name)) << g.name;
    }
    void grammars() {
        QFETCH(QString, name);
        const routing::Grammar& g = *routing::grammar(name);
        routing::Runner runner(g);
        const int inputs = inputsPerGrammar();
        const routing::Tally t = runner.checkSeeds(1, inputs, routing::Plan{});
        QString report = t.summary();
        for (const routing::Finding& f : t.findings)
            report += QStringLiteral("\nseed %1: %2").arg(f.seed).arg(f.problem);
        qInfo("%s: %s", qPrintable(name), qPrintable(t.summary()));
        QVERIFY2(t.clean(), qPrintable(report));
        // The generator gives the splitter something to do: most files split.
        QVERIFY2(t.succeeded > inputs / 2, qPrintable(report));
    }

    // The checker itself sees a leak, a loss on either end, and a third outcome.
    void checkerSeesFaults_data() {
        QTest::addColumn<golden::Command>("command");
        QTest::addColumn<bool>("leaks");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("outcomes");
        QTest::newRow("all in one client's file") << golden::Command(everythingToK17) << true << false << false;
        QTest::newRow("nothing written") << golden::Command(nothingWritten) << false << true << false;
        QTest::newRow("nothing written, cut short")
            << golden::Command(nothingWrittenCutShort) << false << true << false;
        QTest::newRow("cuts end a third way") << cutsEndInNine() << false << true << true;
    }
    void checkerSeesFaults() {
        QFETCH(golden::Command, command);
        QFETCH(bool, leaks);
        QFETCH(bool, lost);
        QFETCH(bool, outcomes);
        routing::Grammar g = *routing::grammar(QStringLiteral("bse_contract"));
        g.command = command;
        g.cutEnd = {};  // the faulty commands may end their cuts either way: only the rows' faults count
        routing::Runner runner(g);
        const routing::Tally t = runner.checkSeeds(1, 20, routing::Plan{2, 0, false, false});
        QCOMPARE(t.leaks > 0, leaks);
        QCOMPARE(t.lost > 0, lost);
        QCOMPARE(t.outcomeFaults > 0, outcomes);
        QCOMPARE(t.otherFaults, t.outcomeFaults);
        QCOMPARE(t.flagFaults, 0);
    }

    // A cut the grammar says must split, ending in 62, is a fault; so is an outcome that
    // follows the flags.
    void checkerSeesCutAndFlagFaults() {
        routing::Grammar g = *routing::grammar(QStringLiteral("bse_contract"));
        g.command = nothingWrittenCutShort;
        g.cutEnd = [](const QByteArray&, qsizetype) { return routing::Grammar::CutEnd::Split; };
        routing::Runner cuts(g);
        const routing::Tally t = cuts.checkSeeds(1, 5, routing::Plan{2, 0, false, false});
        QCOMPARE(t.cuts, 10);
        QCOMPARE(t.outcomeFaults, 10);

        routing::Grammar h = *routing::grammar(QStringLiteral("bse_contract"));
        h.command = [](RunState& rs, Ui& ui) {
            // Reports success only when the output folder gets K17's own file.
            MnuSplitfilesBSE(rs, ui);
            if (!QDir(rs.FileSys().toNativeFolder(rs.OutFolder)).exists(QStringLiteral("BC_K17.PRN")))
                rs.SplitDone = 0;
        };
        routing::Runner flags(h);
        const routing::Tally f = flags.checkSeeds(1, 40, routing::Plan{0, 0, true, false});
        QVERIFY2(f.flagFaults > 0, qPrintable(f.summary()));
    }
};

QTEST_GUILESS_MAIN(TstRouting)
#include "tst_routing.moc"
