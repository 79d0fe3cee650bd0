// The table of the depository, exchange-file and firm-specific commands against the menu, and
// the built splitters given what is not theirs: other reports, binary junk, an empty file.
#include "frame/menu_table.h"
#include "frame/run_state.h"
#include "split/run_frame.h"
#include "split/splitter_registry.h"
#include "split_special/special_splitters.h"
#include "support/fake_host.h"
#include "support/golden.h"
#include "support/test_util.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace split;

namespace {

// Checks the special splitter table against the menu and against input that is not its own. Each
// entry's menu path, prefix, filter, format tests, reading, failure style, end status and build
// state become one text line, compared with members.txt. The menu's child order is compared with
// fixed lists. Registering on a fake host must connect exactly the built, on-menu entries, and
// each is run once against a cancelled open dialog. Seven entries then run on other reports'
// inputs, seeded junk and an empty file, each in a fresh SplitWorld, where box count, SplitDone,
// untouched files and per-client contents are checked.
const QString kFixtures = QStringLiteral(VANTRELL_FIXTURES);

// Renders the format-test mask as its set flags joined by '+', always in the order E, B, A, R, so
// TestR|TestE gives "E+R" whatever the bit values are; a mask with none of the four bits gives
// "none".
QString testsText(unsigned t) {
    QStringList s;
    if (t & TestE)
        s << QStringLiteral("E");
    if (t & TestB)
        s << QStringLiteral("B");
    if (t & TestA)
        s << QStringLiteral("A");
    if (t & TestR)
        s << QStringLiteral("R");
    return s.isEmpty() ? QStringLiteral("none") : s.join(u'+');
}

// Any state that is neither Shown nor Hidden is rendered as "disabled".
QString stateText(MenuState s) {
    return s == MenuState::Shown ? QStringLiteral("shown")
           : s == MenuState::Hidden ? QStringLiteral("hidden")
                                    : QStringLiteral("disabled");
}

// The entry and the submenus above it, as "caption [state]" from the top.
QString menuPath(const MenuEntry* e) {
    QStringList path;
    // Walks up by parent name until findMenuEntry returns null, prepending each level, so the
    // topmost submenu comes first, as in "Top [shown] > Entry [hidden]".
    for (; e; e = findMenuEntry(e->parentName()))
        path.prepend(e->text() + QStringLiteral(" [") + stateText(e->state) + u']');
    return path.join(QStringLiteral(" > "));
}

// Matches on the entry's name field with a byte-wise compare; an unknown name aborts the whole
// test program through qFatal instead of failing one row.
const SplitterEntry& entry(const char* name) {
    for (const SplitterEntry& e : split_special::splitterTable())
        if (qstrcmp(e.name, name) == 0)
            return e;
    qFatal("no entry %s", name);
}

// Paths are relative to the fixture root fixed at build time by VANTRELL_FIXTURES.
QByteArray fixtureInput(const QString& rel) { return contents(kFixtures + u'/' + rel); }

}  // namespace

class TstSpecialSplitters : public QObject {
    Q_OBJECT
private slots:
    // Every command with its menu entry and its run, as the menu shows it.
    void membersAgainstTheMenu() {
        // One ' | '-joined line per entry in table order, so members.txt must list the entries in
        // that same order.
        QStringList got;
        for (const SplitterEntry& e : split_special::splitterTable()) {
            const MenuEntry* m = findMenuEntry(e.objectName());
            // An entry must be found on the menu exactly when it claims onMenu; only then is "(no
            // entry)" allowed in the line below.
            QCOMPARE(bool(m), e.onMenu);
            const SplitterSpec& s = *e.spec;
            got << QStringList{e.objectName(), m ? menuPath(m) : QStringLiteral("(no entry)"), s.prefix,
                               s.filter, testsText(s.formatTests),
                               s.reading == Reading::Lines ? QStringLiteral("lines") : QStringLiteral("characters"),
                               s.failure == FailureStyle::Frame ? QStringLiteral("frame") : QStringLiteral("number only"),
                               s.idleStatusAtEnd ? QStringLiteral("idle status") : QStringLiteral("status kept"),
                               e.built() ? QStringLiteral("built") : QStringLiteral("to come")}
                       .join(QStringLiteral(" | "));
        }
        // Empty lines are dropped, so a trailing newline in the fixture adds no expected row; the
        // whole-list compare checks both order and count.
        const QStringList expected = QString::fromUtf8(fixtureInput(QStringLiteral("split_special/members.txt")))
                                         .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(got, expected);
    }

    // The ten entries stand together after "Party Ledger Confirmation (FA 42 Report )", the two
    // submenus after "Familywise Trial Balance (B47 Report)".
    void menuPlaces() {
        // Only direct children of MnuSplitfiles are collected, in menu table order; entries inside
        // its submenus are not.
        QStringList order;
        for (const MenuEntry& e : menuTable())
            if (e.parentName() == QLatin1String("MnuSplitfiles"))
                order << e.objectName();
        const int party = order.indexOf(QStringLiteral("MnuSplitfilesPartyCnf"));
        // mid(party, 12) takes the party confirmation entry and the eleven after it, so all twelve
        // must be adjacent and in this order.
        QCOMPARE(order.mid(party, 12),
                 (QStringList{"MnuSplitfilesPartyCnf", "MnuSplitfilesBSEBR", "MnuSplitfilesBSETR",
                              "MnuSplitfilesNSETrade", "MnuSplitfilesNSECSV", "MnuSplitfilesDmat49C",
                              "MnuSplitfilesDmatCnf", "MnuSplitfilesDmatKpxNew", "MnuSplitfilesDmat",
                              "MnuSplitfilesWJDP09", "MnuSplitfilesWJ", "MnuSplitfilesCumD32"}));
        // mid with one argument runs to the end, so the family trial entry and the two submenus
        // must also be the menu's last three children.
        QCOMPARE(order.mid(order.indexOf(QStringLiteral("MnuSplitfilesFamilyTrial"))),
                 (QStringList{"MnuSplitfilesFamilyTrial", "MnuSplitfilesKelvara", "MnuSplitfilesZentrix"}));
    }

    // The menu entries of the built commands run them; the others stay unconnected.
    void connectedEntries() {
        SplitWorld w;
        FakeHost host(w.rs, w.ui);
        // A name with no registered command yields a command that tests false, which is what the
        // comparison below relies on.
        registerSpecialSplitCommands(host);
        for (const SplitterEntry& e : split_special::splitterTable()) {
            const auto command = host.command(e.objectName());
            QCOMPARE(bool(command), e.onMenu && e.built());
            if (!command)
                continue;
            // SplitDone is set to 1 before each run so the checks below can tell whether the
            // command cleared it or left it.
            w.rs.SplitDone = 1;
            w.ui.clearRecords();
            command();  // the open dialog is cancelled
            // Even a cancelled run must already have set the prefix and shown the entry's own
            // filter in the open dialog.
            QCOMPARE(w.rs.FilePrefix, e.spec->prefix);
            QCOMPARE(w.ui.openDialogs.last().Filter, e.spec->filter);
            if (e.spec->failure == FailureStyle::NumberOnly) {
                // The trade-file commands tell even a cancel, by its number, and leave SplitDone.
                QCOMPARE(w.rs.SplitDone, 1);
                QCOMPARE(w.ui.boxes.size(), 1);
                // The number is the whole box text, and the title is empty.
                QCOMPARE(w.ui.boxes[0].text, QStringLiteral("32755"));
                QCOMPARE(w.ui.boxes[0].title, QString());
                continue;
            }
            // Frame-style entries clear SplitDone on cancel and show no box at all.
            QCOMPARE(w.rs.SplitDone, 0);
            QVERIFY(w.ui.boxes.isEmpty());
        }
    }

    // What is not the entry's report: one box, SplitDone as it says, nothing written outside
    // the output folder, and no client's file holding another client's code.
    void otherInput_data() {
        // Each of the seven names gets the eight fixed inputs and three junk buffers, eleven rows
        // in all, named "entry, input".
        QTest::addColumn<QString>("splitter");
        QTest::addColumn<QByteArray>("input");
        const QList<std::pair<const char*, QByteArray>> inputs = {
            {"BSE contract notes", fixtureInput(QStringLiteral("split/bse_contract/clients_by_email_flag_and_print_group/input.prn"))},
            {"KPX intimation", fixtureInput(QStringLiteral("split_special/kpx_intimation/clients_by_email_flag_missing_code_and_print_group/input.prn"))},
            {"Quillon intimation", fixtureInput(QStringLiteral("split_special/quillon_intimation/code_with_path_characters/input.prn"))},
            {"KPX holding", fixtureInput(QStringLiteral("split_special/holding_49c/clients_by_email_flag_missing_code_and_print_group/input.prn"))},
            {"KPX confirmation", fixtureInput(QStringLiteral("split_special/confirmation_38c/clients_by_email_flag_missing_code_and_print_group/input.prn"))},
            {"CDSL statement", fixtureInput(QStringLiteral("split_special/new_cdsl/clients_by_email_flag_missing_code_and_print_group/input.prn"))},
            {"old CDSL statement", fixtureInput(QStringLiteral("split_special/old_cdsl/clients_by_email_flag_missing_code_and_print_group/input.prn"))},
            {"empty file", QByteArray()},
        };
        // These names go to entry(), which compares them with each table entry's name field.
        for (const char* s : {"MnuSplitfilesDmatKpxNew", "SplitDmatKpx", "MnuSplitfilesDmat", "MnuSplitfilesDmat49C",
                              "MnuSplitfilesDmatCnf", "MnuSplitfilesWJDP09", "MnuSplitfilesWJ"}) {
            for (const auto& [name, bytes] : inputs)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(s, name))) << s << bytes;
            for (quint32 seed : {1u, 2u, 3u}) {
                // A fixed seed gives the same junk on every run, so a failing row repeats exactly.
                QRandomGenerator gen(seed);
                QByteArray junk(128 * 1024, Qt::Uninitialized);
                for (char& c : junk) {
                    // Each byte is '\r', '\f' or '[' with chance 1/48 each, otherwise any of the
                    // 256 values; over 131072 bytes that is about 2731 of each of the three,
                    // against about 512 for a uniform byte.
                    const quint32 r = gen.bounded(48u);
                    c = r == 0 ? '\r' : r == 1 ? '\f' : r == 2 ? '[' : char(gen.bounded(256u));
                }
                QTest::newRow(qPrintable(QStringLiteral("%1, junk %2").arg(s).arg(seed))) << s << junk;
            }
        }
    }
    void otherInput() {
        QFETCH(QString, splitter);
        QFETCH(QByteArray, input);
        SplitWorld w;
        // Every row loads the same master, so each input meets the same clients.
        w.loadMaster(kFixtures + QStringLiteral("/split_special/kpx_intimation/two_clients_on_consecutive_pages/master.csv"));
        w.putFile(QStringLiteral("C:\\PRN\\OTHER.PRN"), input);
        w.ui.openAnswers.push_back(QStringLiteral("C:\\PRN\\OTHER.PRN"));
        // Snapshot of drive C before the run; a file that is new afterwards compares with the
        // empty array value() returns, so only a new empty file outside REPORTS passes.
        const auto before = w.driveC();
        const SplitterEntry& e = entry(qPrintable(splitter));
        // SplitDone starts at 1 and must end at 1 exactly when the single box starts by naming the
        // input file, and at 0 otherwise.
        w.rs.SplitDone = 1;
        e.run(w.rs, w.ui);
        QCOMPARE(w.ui.boxes.size(), 1);
        const bool success = w.ui.boxes[0].text.startsWith(QStringLiteral("Your C:\\PRN\\OTHER.PRN"));
        QCOMPARE(w.rs.SplitDone, success ? 1 : 0);
        // An empty input must end in a box whose text starts with "62 ".
        if (input.isEmpty())
            QVERIFY(w.ui.boxes[0].text.startsWith(QStringLiteral("62 ")));
        for (auto [rel, bytes] : w.driveC().asKeyValueRange())
            if (!rel.startsWith(QStringLiteral("REPORTS/")))
                QVERIFY2(before.value(rel) == bytes, qPrintable(rel));
        // An output file named letters, underscore, a listed code and .PRN (matched
        // case-insensitively) must hold no other listed code; ABC_K17.PRN containing the bytes B22
        // fails, while files of unlisted codes are skipped.
        const QStringList codes{"A00001", "B00002", "C00003", "Z00009", "K17", "B22", "A05"};
        const QRegularExpression own(QStringLiteral("^[A-Z]+_(.+)\\.PRN$"), QRegularExpression::CaseInsensitiveOption);
        for (auto [name, bytes] : w.files(QStringLiteral("C:\\REPORTS")).asKeyValueRange()) {
            const auto m = own.match(name);
            if (!m.hasMatch() || !codes.contains(m.captured(1)))
                continue;
            for (const QString& other : codes)
                if (other != m.captured(1))
                    QVERIFY2(!bytes.contains(other.toLatin1()), qPrintable(name + u' ' + other));
        }
    }
};

QTEST_MAIN(TstSpecialSplitters)
#include "tst_special_splitters.moc"
