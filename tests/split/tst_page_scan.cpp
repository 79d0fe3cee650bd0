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

// A report whose pages a head tells, as it prints a page's head: the lines above the label
// (the heading among them) and the label's line for a code.
struct HeadReport {
    const char* member;
    QByteArrayList above;
    int headingAt;
    QByteArray beforeLabel, label_, field, after;
    QByteArray code, other;
    QByteArray label(const QByteArray& c) const { return beforeLabel + label_ + field + c.leftJustified(6) + after; }
};

QList<HeadReport> headReports() {
    const QByteArray dashes(50, '-'), equals(50, '=');
    return {
        {"BL", {dashes, "          ACME SHARE BROKERS LTD", "MR RAVI KUMAR", "12 MG ROAD, PUNE", dashes}, 1,
         "Bill No. : 000123    ", "Name :", " ", " BILL FOR SETTLEMENT 2004001", "A12", "C30"},
        {"CM", {"ACME SHARE BROKERS LTD     CUMMULATIVE REPORT (D32)"}, 0, "", "CLIENT :", " ", " MR CLIENT NAME", "A12", "C30"},
        {"TB", {"ACME SHARE BROKERS LTD   FAMILYWISE TRIAL BALANCE (B47)"}, 0, "", "Family Name :", " ", " KUMAR FAMILY",
         "A12", "C30"},
        {"PC", {"ACME SHARE BROKERS LTD", "         LEDGER CONFIRMATION"}, 0, "", "Date :", " 31/03/2004      ", "",
         "A12", "C30"},
        // The label right under the heading: nothing between them tells a head from a letter
        // signed for the firm above a ledger line.
        {"PC, one-line head", {"ACME SHARE BROKERS LTD"}, 0, "", "Date :", " 31/03/2004      ", "", "A12", "B7"},
        {"DC", {"CONF1 KPX DEPOSITORY PARTICIPANT", "          CLIENT CONFIRMATION (38 C)"}, 0, "  ", "Client :", " ",
         " NAME", "A00001", "B00002"},
        {"HD", {equals, " CDSL 11DP05F   STATEMENT OF TRANSACTIONS", equals}, 1, "  ", "BO ID:", "120109      ", " NAME",
         "A00001", "B00002"},
    };
}

// The first label of the member (either one) at or after from: where it begins and where its
// code ends; -1 when none.
QPair<qsizetype, qsizetype> labelIn(const QByteArray& text, const split::LabelMember& m, qsizetype from) {
    const qsizetype a = text.indexOf(m.label, from);
    const qsizetype b = m.otherLabel.isEmpty() ? -1 : text.indexOf(m.otherLabel, from);
    if (b >= 0 && (a < 0 || b < a))
        return {b, b + m.otherLabel.size() + m.otherTail};
    return {a, a < 0 ? -1 : a + m.label.size() + m.tail};
}

QString shownBytes(QByteArrayView bytes) {
    QString s;
    for (char c : bytes)
        s += uchar(c) < 0x20 ? QStringLiteral("<%1>").arg(uchar(c), 2, 16, QChar(u'0')).toUpper() : QString(QChar(uchar(c)));
    return s;
}

const split::LabelMember& memberNamed(QByteArrayView report) {
    const QByteArrayView name = report.first(2);
    using split::LabelReport;
    using split_special::DepositoryReport;
    if (name == "BL")
        return split::labelMember(LabelReport::Bill);
    if (name == "CM")
        return split::labelMember(LabelReport::CumD32);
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

    // Where a second head begins, on pages of every report whose pages a head tells: the page
    // given as its lines, searched after its first label's code for heads naming another
    // client than that label (or, read ahead after a form feed, from its start for heads
    // naming another client than the one before); the answer as the line and column each head
    // begins at and its code. The first page's head is the page's own unless given apart.
    void secondHead_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QByteArrayList>("firstPage");  // empty: the page itself
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("readAhead");  // from the page's start; it ends with a label's code
        QTest::addColumn<bool>("codeCut");    // read ahead, the input ended inside that code
        QTest::addColumn<QStringList>("want");
        for (const HeadReport& r : headReports()) {
            const QByteArrayList head = r.above + QByteArrayList{r.label(r.code)};
            const QByteArrayList body{"RELIANCE      100    250.00", "  TRANSFER TO " + r.other + "     100    250.00"};
            const QByteArray foot = "                    Page 1";
            const QByteArray heading = r.above[r.headingAt];
            const int lines = int(r.above.size()) - r.headingAt;  // from the heading to the label
            // The head again, its heading line given, and the label naming code.
            auto again = [&](const QByteArray& headingLine, const QByteArray& code) {
                QByteArrayList l = r.above;
                l[r.headingAt] = headingLine;
                return l << r.label(code);
            };
            const int n = int(head.size() + body.size());  // the first line after the body
            auto row = [&](const QString& shape, const QByteArrayList& extra, const QStringList& want,
                           const QByteArrayList& firstPage = {}) {
                QTest::addRow("%s: %s", r.member, qPrintable(shape))
                    << QByteArray(r.member) << firstPage << (head + body + extra) << false << false << want;
            };
            const QString other = QString::fromLatin1(r.other);
            // A head again begins with the rulers above its heading.
            const QString atHead = QString::number(n) + QStringLiteral(":0 ") + other;
            // Where the label also heads lines of a page, a heading that ends a line heads a
            // page only over a line of text between it and the label (not a blank or a ruler).
            bool titled = memberNamed(r.member).secondLabel != split::SecondLabel::OfPage;
            for (int i = r.headingAt + 1; i < int(r.above.size()); ++i)
                titled = titled || !r.above[i].startsWith("====");
            auto ifTitled = [&](const QString& at) { return titled ? QStringList{at} : QStringList{}; };

            row(QStringLiteral("a page of one client"), {foot}, {});
            // The heading as a line of the body, a label a line nearer or further.
            for (int d : {lines - 1, lines + 1}) {
                if (d < 1)
                    continue;
                QByteArrayList extra{heading};
                for (int i = 1; i < d; ++i)
                    extra << "INE002A01018  RELIANCE IND   100";
                row(QStringLiteral("the heading %1 lines above a label").arg(d), extra << r.label(r.other) << foot, {});
            }
            QByteArrayList column = again(heading, r.other);
            column.last().prepend(' ');
            row(QStringLiteral("the label in another column"), column << foot, {});
            row(QStringLiteral("the heading inside a line"),
                again("FOR " + text::trimBlanks(heading) + " AS AGENTS", r.other) << foot, {});
            row(QStringLiteral("the head again naming another client"), again(heading, r.other) << foot, {atHead});
            row(QStringLiteral("the head again naming the page's own client"), again(heading, r.code) << foot, {});
            row(QStringLiteral("the head again naming nobody"), again(heading, "      ") << foot,
                {QString::number(n) + QStringLiteral(":0 ")});
            row(QStringLiteral("the head again under a blank line, control bytes and stars"),
                QByteArrayList{"", "\x1b@\x0f", QByteArray(30, '*'), " "} + again(heading, r.other) << foot,
                {QString::number(n) + QStringLiteral(":0 ") + other});
            // A heading that ends a line begins the head where its text begins.
            const QByteArray ending = "      For " + text::trimBlanks(heading);
            const QString endingAt = QString::number(n + r.headingAt) + u':' +
                                     QString::number(ending.size() - text::trimBlanks(heading).size()) + u' ' + other;
            row(QStringLiteral("the heading ending a line"), again(ending, r.other) << foot, ifTitled(endingAt));
            // The lines between that heading and the label: the first page's again (control
            // bytes before them aside), or a letter's own lines. Where the label also heads
            // lines of a page only the first page's make a head; elsewhere the label tells.
            if (lines > 1) {
                QByteArrayList same = again(ending, r.other), others = same;
                for (int i = r.headingAt + 1; i < int(r.above.size()); ++i) {
                    same[i].prepend("\x1b@\x12");
                    others[i] = "Confirmed. Date : ____________ Signature : __________";
                }
                row(QStringLiteral("the heading ending a line over the first page's lines"), same << foot,
                    ifTitled(endingAt));
                const bool labelTells = memberNamed(r.member).secondLabel != split::SecondLabel::OfPage;
                row(QStringLiteral("the heading ending a line over other lines"), others << foot,
                    labelTells ? QStringList{endingAt} : QStringList{});
            }
            // The lost form feed stood right after the foot: the next page's first line ends the
            // foot's line (a ruler there stays with the foot).
            QByteArrayList glued = again(heading, r.other);
            glued[0] = foot + glued[0];
            const QString gluedAt = r.headingAt == 0 ? QString::number(n) + u':' + QString::number(foot.size()) + u' ' + other
                                                     : QString::number(n + r.headingAt) + QStringLiteral(":0 ") + other;
            row(QStringLiteral("a page glued to the foot"), glued << foot, r.headingAt == 0 ? ifTitled(gluedAt) : QStringList{gluedAt});
            // Printer control sequences before the heading: ESC with 0, 1 and 2 parameter bytes,
            // DC2, SI, DC4; on the page's heading or on the first page's.
            for (const char* lead : {"\x1b@", "\x1bx1", "\x1b!0", "\x1b$AB", "\x12", "\x0f", "\x14", "\x1b@\x1b" "3$\x0f"}) {
                row(QStringLiteral("control bytes %1 before the heading").arg(shownBytes(lead)),
                    again(lead + heading, r.other) << foot, {atHead});
                QByteArrayList firstPage = head;
                firstPage[r.headingAt].prepend(lead);
                row(QStringLiteral("control bytes %1 before the first page's heading").arg(shownBytes(lead)),
                    again(heading, r.other) << foot, {atHead}, firstPage + body);
            }
            row(QStringLiteral("two heads"), again(heading, r.other) + body + again(heading, r.code) << foot,
                {atHead, QString::number(n + int(head.size() + body.size())) + QStringLiteral(":0 ") + QString::fromLatin1(r.code)});

            // Read ahead after a form feed to the next label: a continuation page glued to the
            // next head, or none.
            auto ahead = [&](const QString& shape, const QByteArrayList& text, bool codeCut, const QStringList& want) {
                QTest::addRow("%s: read ahead, %s", r.member, qPrintable(shape))
                    << QByteArray(r.member) << (head + body) << text << true << codeCut << want;
            };
            auto continued = [&](const QByteArray& code) {
                QByteArrayList l = r.above + body;
                const QByteArrayList next = again(heading, code);
                l << foot + next[0];
                return l + next.mid(1);
            };
            const int c = int(r.above.size() + body.size());  // the foot's line
            const QString continuedAt = r.headingAt == 0 ? QString::number(c) + u':' + QString::number(foot.size())
                                                         : QString::number(c + r.headingAt) + QStringLiteral(":0");
            // What a head names when the input ends 3 characters before its code's end.
            const QString cutCode = QString::fromLatin1(text::trimBlanks((r.field + r.other.leftJustified(6)).chopped(3).right(6)));
            ahead(QStringLiteral("the next head at the page's start"), again(heading, r.other), false,
                  {QStringLiteral("0:0 ") + other});
            const bool cutAhead = titled || r.headingAt > 0;
            ahead(QStringLiteral("a continuation page glued to the next head"), continued(r.other), false,
                  cutAhead ? QStringList{continuedAt + u' ' + other} : QStringList{});
            ahead(QStringLiteral("a continuation page glued to a head of the client before"), continued(r.code), false, {});
            ahead(QStringLiteral("a continuation page glued to a head whose code the input cut"), continued(r.other), true,
                  cutAhead ? QStringList{continuedAt + u' ' + cutCode} : QStringList{});
            ahead(QStringLiteral("a continuation page glued to a label without its head"),
                  QByteArrayList(r.above) << body << foot + r.label(r.other), false, {});
        }
        // The party confirmation's label heads its ledger lines: they start no client, but one
        // in the label's place under the heading is a head (no report prints its head in a page).
        const QByteArrayList pc{"ACME SHARE BROKERS LTD", "         LEDGER CONFIRMATION", "Date : 31/03/2004      A12   "};
        QTest::newRow("PC: ledger lines under the heading in the body")
            << QByteArray("PC") << QByteArrayList{} << (pc + QByteArrayList{"Date : 01/04/2003 Opening Balance   1200.00",
                                                         "ACME SHARE BROKERS LTD", "Date : 31/03/2004      B7    ",
                                                         "BALANCE AS ON 31/03/2004     1200.00 Dr",
                                                         "Date : 02/04/2003 To Cheque   500.00", "          For ACME SHARE BROKERS LTD",
                                                         "Confirmed. Date : ____ Signature : ____", "     Page 1"})
            << false << false << QStringList{};
        QTest::newRow("PC: a ledger line in the label's place under the heading")
            << QByteArray("PC") << QByteArrayList{} << (pc + QByteArrayList{"ACME SHARE BROKERS LTD", "OPENING BALANCE",
                                                         "Date : 01/04/2003 Opening Balance   1200.00"})
            << false << false << QStringList{QStringLiteral("3:0 ng Bal")};
        // A letter's foot signed for the firm, a ledger line of another code at the head's
        // distance and column under it: the line between is the letter's, not the head's.
        QTest::newRow("PC: the firm's name ending the foot over a ledger line")
            << QByteArray("PC") << QByteArrayList{} << (pc + QByteArrayList{"Date : 01/04/2003 Opening Balance   1200.00",
                                                         "BALANCE AS ON 31/03/2004     1200.00 Dr",
                                                         "Please confirm the balance.",
                                                         "                                For ACME SHARE BROKERS LTD",
                                                         "Confirmed. Date : ____________ Signature : __________",
                                                         "Date :  31/03/2004      B7    Closing Balance   800.00",
                                                         "          Page 1"})
            << false << false << QStringList{};
        QTest::newRow("PC: the heading ending a line of the letter")
            << QByteArray("PC") << QByteArrayList{} << (pc + QByteArrayList{"          For ACME SHARE BROKERS LTD",
                                                         "         LEDGER CONFIRMATION", "Date : 31/03/2004      B7    "})
            << false << false << QStringList{QStringLiteral("3:14 B7")};
        QTest::newRow("HD: either label in the head's column")
            << QByteArray("HD") << QByteArrayList{}
            << QByteArrayList{"=====", " CDSL 11DP05F   STATEMENT OF TRANSACTIONS", "=====", "  BO ID:120109      A00001   NAME",
                              "ROW", "=====", " CDSL 11DP05F   STATEMENT OF TRANSACTIONS", "=====", "  Client ID :   B00002   NAME",
                              "ROW"}
            << false << false << QStringList{QStringLiteral("5:0 B00002")};
        QTest::newRow("TB: a code running into the form feed is no code")
            << QByteArray("TB") << QByteArrayList{}
            << QByteArrayList{"ACME SHARE BROKERS LTD", "Family Name : A12   KUMAR", "ROW", "ACME SHARE BROKERS LTD", "Family Name : C3"}
            << false << false << QStringList{};
        QTest::newRow("TB: a first page without a heading above its label")
            << QByteArray("TB") << QByteArrayList{}
            << QByteArrayList{"Family Name : A12   KUMAR", "ROW", "ACME SHARE BROKERS LTD", "Family Name : C30   DESAI", "ROW"}
            << false << false << QStringList{};
    }
    void secondHead() {
        QFETCH(QByteArray, member);
        QFETCH(QByteArrayList, firstPage);
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, readAhead);
        QFETCH(bool, codeCut);
        QFETCH(QStringList, want);
        const split::LabelMember& m = memberNamed(member);
        QByteArray page = lines.join("\r\n") + "\r\n\f";
        const QByteArray first = firstPage.isEmpty() ? page : firstPage.join("\r\n") + "\r\n\f";
        const split::FirstHead head = split::firstHead(first, labelIn(first, m, 0).first, m);
        QByteArray code;
        qsizetype from = 0;
        if (readAhead) {
            // Read ahead to the end of the last label's code (or into it, when the input cut it).
            qsizetype last = -1;
            for (auto l = labelIn(page, m, 0); l.first >= 0; l = labelIn(page, m, l.first + 1))
                last = l.second;
            page.truncate(codeCut ? last - 3 : last);
            code = text::trimBlanks(QByteArrayView(first).sliced(labelIn(first, m, 0).second - 6, 6));
        } else {
            from = labelIn(page, m, 0).second;
            code = text::trimBlanks(QByteArrayView(page).sliced(from - 6, 6));
        }
        // Read through its form feed, a page's codes end before its last character.
        const QByteArrayView text = readAhead ? QByteArrayView(page) : QByteArrayView(page).chopped(1);
        QStringList got;
        std::optional<QByteArrayView> current = codeCut ? std::nullopt : std::optional<QByteArrayView>(code);
        while (const auto h = split::secondHead(text, from, head, current)) {
            const qsizetype lineStart = h->at > 0 ? page.lastIndexOf('\n', h->at - 1) + 1 : 0;
            got << QStringLiteral("%1:%2 %3")
                       .arg(page.first(h->at).count('\n'))
                       .arg(h->at - lineStart)
                       .arg(QString::fromLatin1(h->code.toByteArray()));
            QVERIFY(got.size() < 10);
            from = h->codeEnd;
            code = h->code.toByteArray();
            current = code;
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
