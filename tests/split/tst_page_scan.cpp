// The character-scan splitters: the label engine's four reports and the pre-printed contract
// splitter, by golden cases, and every print file of another kind or of no kind given to each.
#include "frame/run_state.h"
#include "platform/text.h"
#include "split/page_scan.h"
#include "split/preprinted_contract.h"
#include "split/split_commands.h"
#include "split/splitter_registry.h"
#include "support/fake_host.h"
#include "support/golden.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct Report {
    const char* folder;
    golden::Command command;
};

const Report kReports[] = {
    {"normal_bill", MnuSplitfilesBill},
    {"cumulative_d32", MnuSplitfilesCumD32},
    {"family_trial", MnuSplitfilesFamilyTrial},
    {"party_confirmation", MnuSplitfilesPartyCnf},
    {"preprinted_contract", MnuSplitfilesBSEP},
    {"preprinted_contract_nse", MnuSplitfilesNSEP},
};

const char* const kEntries[] = {"MnuSplitfilesBill",     "MnuSplitfilesCumD32", "MnuSplitfilesFamilyTrial",
                                "MnuSplitfilesPartyCnf", "MnuSplitfilesBSEP",   "MnuSplitfilesNSEP"};

// Every print file of the split fixtures.
QStringList fixtureInputs() {
    QStringList out;
    QDirIterator it(QStringLiteral(VANTRELL_FIXTURES "/split"), {QStringLiteral("input.prn")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstPageScan : public QObject {
    Q_OBJECT
private slots:
    void golden_data() {
        QStringList folders;
        for (const Report& r : kReports)
            folders << QLatin1String(r.folder);
        golden::addCaseRows(QStringLiteral("split"), folders);
    }
    void golden() {
        QFETCH(QString, caseDir);
        QFETCH(int, report);
        const QString problems = golden::runCase(caseDir, kReports[report].command);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Every entry given every split fixture, bytes of no report, an empty file and one of form
    // feeds only: one box, SplitDone 1 exactly when it tells of success, nothing changed
    // outside the output folder, and no client's own file holds a page labelled for another.
    void anyInput_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("input");
        QList<QPair<QString, QByteArray>> inputs;
        for (const QString& path : fixtureInputs())
            inputs.append({path.section(u'/', -3, -2), readAll(path)});
        for (quint32 seed : {1u, 2u, 3u}) {
            QRandomGenerator gen(seed);
            QByteArray junk(64 * 1024, Qt::Uninitialized);
            for (char& c : junk) {
                const quint32 r = gen.bounded(48u);
                c = r == 0 ? '\f' : r == 1 ? '\r' : r == 2 ? '\n' : r == 3 ? ' ' : char(gen.bounded(256u));
            }
            // Labels among the noise.
            junk.replace(1000, 20, "Name : A12 CLIENT : ");
            junk.replace(5000, 21, "Family Name : ../X1  ");
            junk.replace(9000, 13, "Date : \r\n/..\f");
            inputs.append({QStringLiteral("junk %1").arg(seed), junk});
        }
        inputs.append({QStringLiteral("empty"), QByteArray()});
        inputs.append({QStringLiteral("form feeds only"), QByteArray(64, '\f')});
        for (const char* entry : kEntries)
            for (const auto& [name, bytes] : inputs)
                QTest::newRow(qPrintable(QLatin1String(entry) + u' ' + name)) << QString::fromLatin1(entry) << bytes;
    }
    void anyInput() {
        QFETCH(QString, entry);
        QFETCH(QByteArray, input);
        SplitWorld w;
        w.addClient(QStringLiteral("A12"), true);
        w.addClient(QStringLiteral("C30"), true, QStringLiteral("G1"));
        w.addClient(QStringLiteral("K17"), true);
        w.putFile(QStringLiteral("C:\\PRN\\ANY.PRN"), input);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\ANY.PRN"));
        const auto before = w.driveC();
        const split::SplitterEntry* e = split::SplitterRegistry{split::splitterTable()}.find(entry);
        QVERIFY(e);
        e->run(w.rs, w.ui);
        QCOMPARE(w.ui.boxes.size(), 1);
        const bool success = w.ui.boxes[0].text.startsWith(QStringLiteral("Your C:\\PRN\\ANY.PRN"));
        QCOMPARE(w.rs.SplitDone, success ? 1 : 0);
        for (auto [rel, bytes] : w.driveC().asKeyValueRange())
            if (!rel.startsWith(QStringLiteral("REPORTS/")))
                QVERIFY2(before.value(rel) == bytes, qPrintable(rel));
        // Where a page holds one label only, a client's own file holds only labels naming him.
        const QByteArray label = entry == u"MnuSplitfilesBill"     ? "Name :"
                                 : entry == u"MnuSplitfilesCumD32" ? "CLIENT :"
                                                                   : QByteArray();
        if (label.isEmpty())
            return;
        const QString prefix = e->spec->prefix;
        for (const QString& code : {QStringLiteral("A12"), QStringLiteral("C30"), QStringLiteral("K17")}) {
            const QByteArray own = w.files(QStringLiteral("C:\\REPORTS")).value(prefix + u'_' + code + QStringLiteral(".PRN"));
            for (qsizetype at = own.indexOf(label); at >= 0; at = own.indexOf(label, at + 1)) {
                // A blank code names nobody: its page is in the local file.
                const QByteArray named = text::trimBlanks(QByteArrayView(own).sliced(at + label.size()).first(7).last(6));
                QVERIFY2(named == code.toLatin1(), named.constData());
            }
        }
    }

    // The user's input is off from the opened print file to the run's end, whatever the end;
    // the message loop runs once per page; no box comes while input is off.
    void inputOffForTheRun_data() {
        QTest::addColumn<QString>("caseDir");
        QTest::addColumn<int>("pages");
        const QString base = QStringLiteral(VANTRELL_FIXTURES "/split/");
        QTest::newRow("split") << base + "normal_bill/page_not_beginning_like_the_file_loses_its_first_byte" << 4;
        QTest::newRow("wrong format") << base + "normal_bill/second_label_on_a_page_is_a_wrong_format" << 2;
        QTest::newRow("62 in a later code") << base + "cumulative_d32/input_ends_inside_a_later_code_fails" << 1;
        QTest::newRow("62 on the first page") << base + "normal_bill/no_label_anywhere" << 0;
    }
    void inputOffForTheRun() {
        QFETCH(QString, caseDir);
        QFETCH(int, pages);
        SplitWorld w;
        w.addClient(QStringLiteral("A12"), true);
        w.putFile(QStringLiteral("C:\\PRN\\IN.PRN"), readAll(caseDir + QStringLiteral("/input.prn")));
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\IN.PRN"));
        const QString folder = caseDir.section(u'/', -2, -2);
        (folder == u"normal_bill" ? MnuSplitfilesBill : MnuSplitfilesCumD32)(w.rs, w.ui);
        QCOMPARE(w.ui.inputStates, (QList<bool>{false, true}));
        QCOMPARE(w.ui.boxesWhileInputOff, 0);
        QCOMPARE(w.ui.doEventsCount, pages);
        QCOMPARE(w.ui.boxes.size(), 1);
    }

    // Each entry is in the menu and runs its own report with its default prefix.
    void menuEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("prefix");
        const char* prefixes[] = {"BL", "CM", "TB", "PC", "BC", "NC"};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(kEntries[i]) << QString::fromLatin1(kEntries[i]) << QString::fromLatin1(prefixes[i]);
    }
    void menuEntries() {
        QFETCH(QString, entry);
        QFETCH(QString, prefix);
        SplitWorld world;
        FakeHost host(world.rs, world.ui);
        registerSplitCommands(host);
        const auto command = host.command(entry);
        QVERIFY(command);
        world.rs.SplitDone = 1;
        command();  // the open dialog is cancelled
        QCOMPARE(world.rs.SplitDone, 0);
        QCOMPARE(world.rs.FilePrefix, prefix);
        QCOMPARE(world.ui.openDialogs.size(), 1);
        QCOMPARE(world.ui.openDialogs[0].Filter, QStringLiteral("PRN FILES (*.prn)|*.prn|"));
        QVERIFY(world.ui.boxes.isEmpty());
    }
};

QTEST_MAIN(TstPageScan)
#include "tst_page_scan.moc"
