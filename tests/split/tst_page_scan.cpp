// The character-scan splitters: the label engine's four reports and the pre-printed contract
// splitter, by golden cases, and every print file of another kind or of no kind given to each.
#include "frame/run_state.h"
#include "platform/text.h"
#include "split/page_scan.h"
#include "split/preprinted_contract.h"
#include "split/split_commands.h"
#include "split/splitter_registry.h"
#include "split_special/depository_scan.h"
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

using Starts = QList<QPair<int, QByteArray>>;

const split::LabelMember& memberNamed(const QByteArray& name) {
    using split::LabelReport;
    using split_special::DepositoryReport;
    if (name == "TB")
        return split::labelMember(LabelReport::FamilyTrial);
    if (name == "PC")
        return split::labelMember(LabelReport::PartyCnf);
    if (name == "DC")
        return split_special::depositoryMember(DepositoryReport::Confirmation38C);
    return split_special::depositoryMember(DepositoryReport::NewCdsl);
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

    // Where each further client's text begins in a page read through its form feed: the page
    // given as its lines, the answer as the line each owner's text begins at and his code.
    void ownerStarts_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<Starts>("want");
        const QByteArray ruler(50, '-');
        const QByteArray firm = "          ACME SHARE BROKERS LTD";
        QTest::newRow("boxed head of the next client")
            << QByteArray("TB")
            << QByteArrayList{ruler, firm, "MR RAVI KUMAR", "12 MG ROAD", ruler, "Family Name : A12   KUMAR", "ROW 1",
                              "     Page 1", ruler, firm, "BHARAT TRADERS", "4 FORT STREET", ruler,
                              "Family Name : C30   DESAI", "ROW 2"}
            << Starts{{8, "C30"}};
        QTest::newRow("heading glued to the foot is no heading: his label's line")
            << QByteArray("TB")
            << QByteArrayList{"ACME SHARE BROKERS LTD  B47", "Family Name : A12   KUMAR", "ROW 1",
                              "     Page 1ACME SHARE BROKERS LTD  B47", "Family Name : C30   DESAI", "ROW 2"}
            << Starts{{4, "C30"}};
        QTest::newRow("title repeating the firm's name")
            << QByteArray("TB")
            << QByteArrayList{"ACME SHARE BROKERS LTD", "TRIAL BALANCE OF ACME SHARE BROKERS LTD",
                              "Family Name : A12   KUMAR", "ROW 1", "ACME SHARE BROKERS LTD",
                              "TRIAL BALANCE OF ACME SHARE BROKERS LTD", "Family Name : C30   DESAI"}
            << Starts{{4, "C30"}};
        QTest::newRow("control bytes, blanks and ornaments above the heading are his")
            << QByteArray("TB")
            << QByteArrayList{"\x1b@ACME", "Family Name : A12   KUMAR", "ROW 1", "  Page 1", "", "*********",
                              "\x12" "ACME", "Family Name : C30   DESAI"}
            << Starts{{4, "C30"}};
        QTest::newRow("the page's own client again, and a label in the line of a code")
            << QByteArray("TB")
            << QByteArrayList{"ACME", "Family Name : A12   Family Name : C30   ", "ROW 1", "ACME",
                              "Family Name : A12   KUMAR", "ROW 2"}
            << Starts{};
        QTest::newRow("several clients, one of them blank")
            << QByteArray("DC")
            << QByteArrayList{"CONF1 KPX", "  Client : A00001  NAME", "ROW", "CONF1 KPX", "  Client :         NAME",
                              "ROW", "  Client : B00002  NAME", "ROW"}
            << Starts{{3, ""}, {6, "B00002"}};
        QTest::newRow("a code running into the form feed is no code")
            << QByteArray("DC") << QByteArrayList{"CONF1 KPX", "  Client : A00001  NAME", "ROW", "  Client : B0"}
            << Starts{};
        QTest::newRow("either label, under a ruler, title, ruler head")
            << QByteArray("HD")
            << QByteArrayList{"=====", " CDSL STATEMENT", "=====", "  BO ID:120109      A00001", "ROW", "=====",
                              " CDSL STATEMENT", "=====", "  Client ID :   B00002", "ROW"}
            << Starts{{5, "B00002"}};
        const QByteArray pcLabel = "Date : 31/03/2004      ";
        QTest::newRow("letter end and confirmation lines are the client's")
            << QByteArray("PC")
            << QByteArrayList{"ACME SHARE BROKERS LTD", pcLabel + "A12   ", "Date : 01/04/2003 Opening Balance   1200.00",
                              "ACME SHARE BROKERS LTD", "Date : 02/04/2003 To Cheque   500.00",
                              "Date : 03/04/2003      CHQ 12", "          For ACME SHARE BROKERS LTD",
                              "ACME SHARE BROKERS LTD", "Confirmed. Date : ____________ Signature : ______",
                              "Confirmed. Date : ____ Signature : ____", "     Page 1"}
            << Starts{};
        QTest::newRow("another client's letter under his heading")
            << QByteArray("PC")
            << QByteArrayList{"ACME SHARE BROKERS LTD", pcLabel + "A12   ", "Date : 01/04/2003 Opening Balance",
                              "     Page 1", "", "ACME SHARE BROKERS LTD", pcLabel + "C30   ",
                              "Date : 01/04/2003 Opening Balance"}
            << Starts{{4, "C30"}};
        QTest::newRow("another client's label without his heading stays")
            << QByteArray("PC")
            << QByteArrayList{"ACME SHARE BROKERS LTD", pcLabel + "A12   ", "     Page 1ACME SHARE BROKERS LTD",
                              pcLabel + "C30   "}
            << Starts{};
    }
    void ownerStarts() {
        QFETCH(QByteArray, member);
        QFETCH(QByteArrayList, lines);
        QFETCH(Starts, want);
        const split::LabelMember& m = memberNamed(member);
        const QByteArray page = lines.join("\r\n") + "\r\n\f";
        qsizetype at = page.indexOf(m.label);
        qsizetype codeEnd = at + m.label.size() + m.tail;
        if (const qsizetype other = m.otherLabel.isEmpty() ? -1 : page.indexOf(m.otherLabel);
            other >= 0 && other < at) {
            at = other;
            codeEnd = at + m.otherLabel.size() + m.otherTail;
        }
        const QByteArray code = page.sliced(codeEnd - 6, 6);
        Starts got;
        for (const split::OwnerStart& o :
             split::ownerStarts(page, codeEnd, code, split::pageHeading(page, at), m)) {
            const int line = int(page.first(o.at).count('\n'));
            QVERIFY2(o.at == 0 || page[o.at - 1] == '\n', "a client's text begins at a whole line");
            got.append({line, o.code});
        }
        QCOMPARE(got, want);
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
