// Every registered splitter grammar, a few hundred generated print files each, with cuts of
// them, the flags flipped and writes failing: every line marked and arriving whole in its
// owners' files and nowhere else, nothing lost on a success or a 62, every cut classed and
// ending as its class says, a failed write reported. The long run is bench_routing.
//   VANTRELL_ROUTING_GRAMMARS=bse_contract,zentrix_bill  runs only those grammars (or give the
//   data tag: split_tst_routing grammars:bse_contract);
//   VANTRELL_ROUTING_INPUTS=n  generates n inputs per grammar in place of the usual number;
//   VANTRELL_ROUTING_FIELD_CUTS=n  cuts each input at n places inside its code fields in place
//   of one (-1: at every one).
#include "frame/run_state.h"
#include "platform/dos_path.h"
#include "platform/seq_file.h"
#include "split/bse_contract.h"
#include "split/client_files.h"
#include "support/routing.h"

#include <QDir>
#include <QMap>

#include <memory>

#include <QTest>

namespace {

using routing::Kind;

int inputsPerGrammar() {
    const int n = qEnvironmentVariableIntValue("VANTRELL_ROUTING_INPUTS");
    return n > 0 ? n : 150;
}

// A report of the checker's own: blocks of "CLIENT <code>", lines of his, "END", every line
// marked; now and then a block of nobody (a blank code), a stamp line the report drops, and a
// head line above the client line, whose owner only that line names.
QByteArray blocks(quint32 seed) {
    struct File : routing::PrintFileBase {
        explicit File(quint32 s) : PrintFileBase(s) {}
        QByteArray make() {
            for (int b = 1 + pick(4); b > 0; --b) {
                const bool nobody = chance(10);
                const QByteArray code = nobody ? QByteArray("   ") : anyCode();
                const QByteArray owner = nobody ? routing::NoOwner : code;
                if (chance(50))
                    line(QByteArray("HEAD").leftJustified(30, ' ') + routing::headMarker(owner, ++serial_));
                owned("CLIENT " + code, owner, 30);
                for (int n = pick(4); n > 0; --n)
                    owned(" TEXT " + QByteArray::number(pick(1000)), owner, 30);
                if (chance(30))
                    line(QByteArray(" STAMP").leftJustified(30, ' ') + routing::droppedMarker(owner, ++serial_));
                if (!nobody && chance(20))
                    owned(" SEE ALSO", {owner, "C31"}, 30);
                owned("END", owner, 30);
            }
            return out_;
        }
        void owned(const QByteArray& l, const QList<QByteArray>& owners, int width) {
            line(l.leftJustified(width, ' ') + routing::marker(owners, ++serial_));
        }
        using PrintFileBase::owned;
    };
    return File(seed).make();
}

routing::Grammar::CutEnd blocksCutEnd(const QByteArray& input, qsizetype cut) {
    const QByteArray part = input.first(cut);
    const qsizetype last = part.lastIndexOf("\r\nEND ");
    const bool open = part.lastIndexOf("CLIENT ") > last;
    return open ? routing::Grammar::CutEnd::CutShort : routing::Grammar::CutEnd::Split;
}

// What the checker's splitter does wrong, one fault a row.
enum class Fault {
    None, AllToK17, NothingWritten, FirstByteLost, KnownToLocal, NoGroup, SwallowWrite, CutsEndInNine, StampKept,
    StampToK17, CutCodeRead, FailedToK17
};

// The splitter of those blocks, with the targets of lookupClient; fault makes it go wrong.
golden::Command blocksSplitter(Fault fault) {
    return [fault](RunState& rs, Ui& ui) {
        ui.showOpen();
        rs.FilePrefix = QStringLiteral("BC");
        struct Target {
            QString mail, group;
        };
        auto targetsOf = [&](const QByteArray& code) -> Target {
            const QString p = rs.OutFolder + QStringLiteral("BC");
            const QString local = p + QStringLiteral("_LOCAL.PRN");
            const QString c = QString::fromLatin1(code.trimmed());
            if (fault == Fault::AllToK17)
                return {p + QStringLiteral("_K17.PRN"), {}};
            const bool own = c == u"K17" || c == u"B22" || c == u"C31" || c == u"K1" || c == u"B2";
            const bool group = (c == u"B22" || c == u"A05") && fault != Fault::NoGroup;
            if (fault == Fault::KnownToLocal && c == u"K17")
                return {local, {}};
            return {own ? p + u'_' + c + QStringLiteral(".PRN") : local, group ? p + QStringLiteral("G1.PRN") : QString()};
        };
        int failure = 0;
        bool open = false;
        try {
            seq::SeqReader in(rs.FileSys().toNativeExisting(ui.CmDialog1.FileName));
            QMap<QString, std::shared_ptr<seq::SeqWriter>> out;
            auto put = [&](const QString& dos, const QByteArray& line) {
                if (dos.isEmpty())
                    return;
                std::shared_ptr<seq::SeqWriter> w = out.value(dos);
                if (!w)
                    w = out[dos] = std::make_shared<seq::SeqWriter>(rs.FileSys().toNativeForCreate(dos),
                                                                    seq::SeqWriter::Mode::Append);
                w->print(line);
                w->flush();
            };
            Target to;
            QByteArray line;
            QList<QByteArray> held;  // head lines, for the client line below them
            const QString local = rs.OutFolder + QStringLiteral("BC_LOCAL.PRN");
            while (in.readLine(line)) {
                if (line.startsWith("HEAD")) {
                    held << line;
                    continue;
                }
                if (line.startsWith("CLIENT ")) {
                    // A client line cut inside its code names nobody: its head goes to the
                    // local file, unless the fault reads the code as far as it stands.
                    const bool whole = line.size() >= 10 || fault == Fault::CutCodeRead;
                    to = whole ? targetsOf(line.mid(7, 3)) : Target{local, {}};
                    open = true;
                } else if (line.startsWith("END")) {
                    open = false;
                }
                for (const QByteArray& h : std::as_const(held)) {
                    put(to.mail, h);
                    put(to.group, h);
                }
                held.clear();
                if (fault == Fault::StampToK17 && line.startsWith(" STAMP")) {
                    put(rs.OutFolder + QStringLiteral("BC_K17.PRN"), line);
                    continue;
                }
                if (fault == Fault::NothingWritten || (line.startsWith(" STAMP") && fault != Fault::StampKept))
                    continue;
                const QByteArray written = fault == Fault::FirstByteLost ? line.mid(1) : line;
                try {
                    put(to.mail, written);
                    put(to.group, written);
                } catch (const AppError&) {
                    if (fault == Fault::FailedToK17)
                        put(rs.OutFolder + QStringLiteral("BC_K17.PRN"), written);
                    if (fault != Fault::SwallowWrite)
                        throw;
                }
            }
            for (const QByteArray& h : std::as_const(held))
                put(local, h);
            for (auto& w : out)
                w->close();
        } catch (const AppError& e) {
            failure = e.number;
        }
        if (!failure && open)
            failure = fault == Fault::CutsEndInNine ? 9 : 62;
        rs.SplitDone = failure ? 0 : 1;
        ui.msgBox(failure ? QString::number(failure) + QStringLiteral(" failed") : QStringLiteral("Your file is split"));
    };
}

routing::Grammar blocksGrammar(Fault fault) {
    routing::Grammar g = routing::standardGrammar(QStringLiteral("blocks"), blocks, blocksSplitter(fault));
    g.cutEnd = blocksCutEnd;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "CLIENT ", 6); };
    return g;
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
        routing::Plan plan;
        if (qEnvironmentVariableIsSet("VANTRELL_ROUTING_FIELD_CUTS"))
            plan.fieldCuts = qEnvironmentVariableIntValue("VANTRELL_ROUTING_FIELD_CUTS");
        const routing::Tally t = runner.checkSeeds(1, inputs, plan);
        QString report = t.summary();
        for (const routing::Finding& f : t.findings)
            report += QStringLiteral("\nseed %1: %2").arg(f.seed).arg(f.problem);
        qInfo("%s: %s", qPrintable(name), qPrintable(t.summary()));
        QVERIFY2(t.clean(), qPrintable(report));
        // The generator gives the splitter something to do: most files split.
        QVERIFY2(t.succeeded > inputs / 2, qPrintable(report));
    }

    // The checker itself: a sound splitter of its own blocks passes, and each fault of it is
    // seen as its kind, and only as that.
    void checkerSeesFaults_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QList<int>>("kinds");
        auto row = [](const char* name, Fault f, QList<Kind> kinds) {
            QList<int> k;
            for (Kind x : kinds)
                k << int(x);
            QTest::newRow(name) << int(f) << k;
        };
        row("sound", Fault::None, {});
        row("all in one client's file", Fault::AllToK17, {Kind::Misrouted, Kind::Lost, Kind::GroupMissing});
        row("nothing written", Fault::NothingWritten, {Kind::Lost, Kind::GroupMissing});
        row("first byte lost", Fault::FirstByteLost, {Kind::NotWhole});
        row("known owner in the local file", Fault::KnownToLocal, {Kind::LocalMisroute, Kind::Lost});
        row("no print group", Fault::NoGroup, {Kind::GroupMissing});
        row("failed write swallowed", Fault::SwallowWrite, {Kind::WriteFault, Kind::Lost, Kind::GroupMissing});
        row("cuts end a third way", Fault::CutsEndInNine, {Kind::WrongCutEnd});
        row("dropped line written to its owner", Fault::StampKept, {Kind::DroppedWritten});
        // A line the report drops is excused nowhere but in its owners' and the local file.
        row("dropped line written to another client", Fault::StampToK17, {Kind::DroppedWritten, Kind::Misrouted});
        // K17 cut to "K1" names K1, whom the master holds: the head above it reaches K1's file.
        row("code cut short read as a shorter one", Fault::CutCodeRead, {Kind::Misrouted, Kind::Lost, Kind::GroupMissing});
        // A run that fails a write reports it, but the line it could not write reaches K17.
        row("failed write's line in another client's file", Fault::FailedToK17, {Kind::Misrouted});
    }
    void checkerSeesFaults() {
        QFETCH(int, fault);
        QFETCH(QList<int>, kinds);
        const routing::Grammar g = blocksGrammar(Fault(fault));
        routing::Runner runner(g);
        const routing::Tally t = runner.checkSeeds(1, 30, routing::Plan{3, -1, false, false, 1});
        QString report = t.summary();
        for (const routing::Finding& f : t.findings)
            report += QStringLiteral("\nseed %1: %2").arg(f.seed).arg(f.problem);
        for (int k = 0; k < routing::KindCount; ++k) {
            // A swallowed write loses lines only in the runs that fail it.
            if (Fault(fault) == Fault::SwallowWrite && kinds.contains(k) && k != int(Kind::WriteFault))
                continue;
            QVERIFY2((t.count[k] > 0) == kinds.contains(k),
                     qPrintable(routing::kindName(Kind(k)) + QStringLiteral(": ") + report));
        }
        QVERIFY(t.faultRuns > 0 || Fault(fault) == Fault::CutsEndInNine);
    }

    // A grammar that leaves a line unmarked, or a cut unclassed, is at fault itself.
    void checkerSeesGrammarFaults() {
        routing::Grammar g = blocksGrammar(Fault::None);
        g.generate = [](quint32 seed) { return "REPORT HEAD\r\n" + blocks(seed); };
        g.cutEnd = {};
        routing::Runner runner(g);
        const routing::Tally t = runner.checkSeeds(1, 5, routing::Plan{2, 0, false, false, 0});
        QCOMPARE(t.of(Kind::Unmarked), 5);
        QCOMPARE(t.of(Kind::Unclassed), 10);
    }

    // An outcome that follows the flags is a fault.
    void checkerSeesFlagFaults() {
        routing::Grammar h = *routing::grammar(QStringLiteral("bse_contract"));
        h.command = [](RunState& rs, Ui& ui) {
            // Reports success only when the output folder gets K17's own file.
            MnuSplitfilesBSE(rs, ui);
            if (!QDir(rs.FileSys().toNativeFolder(rs.OutFolder)).exists(QStringLiteral("BC_K17.PRN")))
                rs.SplitDone = 0;
        };
        routing::Runner flags(h);
        const routing::Tally f = flags.checkSeeds(1, 40, routing::Plan{0, 0, true, false, 0});
        QVERIFY2(f.of(Kind::FlagDepends) > 0, qPrintable(f.summary()));
    }

    // The write seam: a refused file and a full disk fail as the system's own errors would.
    void writeFaultSeam() {
        const QString dir = QDir::tempPath() + QStringLiteral("/vantrell-seam-") + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(dir);
        seq::setWriteFault({QStringLiteral("/REFUSED.PRN"), 1});
        auto errorOf = [](auto f) {
            try {
                f();
            } catch (const AppError& e) {
                return e.number;
            }
            return 0;
        };
        QCOMPARE(errorOf([&] { seq::SeqWriter(dir + QStringLiteral("/refused.prn"), seq::SeqWriter::Mode::Output); }), 70);
        seq::SeqWriter w(dir + QStringLiteral("/ok.prn"), seq::SeqWriter::Mode::Output);
        QCOMPARE(errorOf([&] { w.print("first"); w.flush(); }), 0);
        QCOMPARE(errorOf([&] { w.print("second"); w.flush(); }), 61);
        QCOMPARE(seq::faultCountedWrites(), 2);
        seq::clearWriteFault();
        QCOMPARE(errorOf([&] { w.print("third"); w.close(); }), 0);
        QDir(dir).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TstRouting)
#include "tst_routing.moc"
