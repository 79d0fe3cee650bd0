/*
 * Fuzzing support for the split commands: registered grammars generate print files whose lines
 * carry owner markers "~CODE~serial" and whose figures encode the owner by the decimal place of
 * their single non-zero digit. Runner::checkSeeds generates a file per seed, cuts it after lines
 * and inside code fields, and runs each cut in two worlds whose email flags are opposite. It then
 * reads the output pages back with markersIn and figuresIn, so that text shown on another client's
 * page, and a flagged client's text on none of his pages, are both counted. Write faults and
 * decoration-free copies add further runs, and every count lands in one Tally.
 */
#include "support/convert_routing.h"

#include "frame/run_state.h"
#include "platform/dos_path.h"
#include "support/converter_suite.h"
#include "support/golden.h"
#include "platform/text.h"

#include <QDir>
#include <QMap>
#include <QSet>

#include <memory>
#include <utility>

namespace convroute {

namespace {

// A function-local static, so the vector exists before any RegisterGrammar object in another file
// pushes into it.
std::vector<Grammar>& registry() {
    static std::vector<Grammar> all;
    return all;
}

// The open dialog is answered with this path, and each run writes its input there first.
const QString kInput = QStringLiteral("C:\\PRN\\INPUT.PRN");
// The label shown for a figure whose place lies past every code.
const QByteArray kNobodyPlace = QByteArrayLiteral("nobody");

// The decimal place of an owner's figures, in hundredths: his index among routing::Codes,
// nobody's after them.
int placeOf(const QByteArray& owner) {
    for (int i = 0; i < int(std::size(routing::Codes)); ++i)
        if (owner == routing::Codes[i])
            return i;
    // An owner not among the codes gets the place after them. This includes the empty client of a
    // file that is no client page.
    return int(std::size(routing::Codes));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isCodeChar(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == '-';
}

// Every marker in the text: code (upper-cased) and serial.
using Marker = QPair<QByteArray, int>;
// Finds "~" code "~" digits, where the code must be non-empty and made of letters, digits, "+" or
// "-". For example, "x ~ab+C1~42!" yields ("AB+C1", 42). A tilde that starts no valid marker is
// skipped, and the search resumes after a found marker's digits.
void markersIn(QByteArrayView text, const std::function<void(const Marker&)>& each) {
    for (qsizetype i = text.indexOf('~'); i >= 0 && i < text.size(); i = text.indexOf('~', i + 1)) {
        qsizetype j = i + 1;
        while (j < text.size() && isCodeChar(text[j]))
            ++j;
        if (j == i + 1 || j >= text.size() || text[j] != '~')
            continue;
        qsizetype k = j + 1;
        while (k < text.size() && isDigit(text[k]))
            ++k;
        if (k == j + 1)
            continue;
        each({text.sliced(i + 1, j - i - 1).toByteArray().toUpper(), text.sliced(j + 1, k - j - 1).toInt()});
        i = k - 1;
    }
}

// The places (hundredths, tenths, ...) whose digit is not 0 in each decimal number of the text
// ("1,234.50", "0.0100"); numbers without a decimal point, or with hundredths of hundredths,
// are nobody's figures and left out.
void figuresIn(QByteArrayView text, const std::function<void(QByteArrayView number, QList<int> places)>& each) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A number starts only at a digit not preceded by a digit, comma or point, so the tail of
        // "1.234" is not read as a second number.
        if (!isDigit(text[i]) || (i > 0 && (isDigit(text[i - 1]) || text[i - 1] == ',' || text[i - 1] == '.')))
            continue;
        qsizetype j = i;
        QByteArray digits;
        while (j < text.size() && (isDigit(text[j]) || text[j] == ',')) {
            if (text[j] != ',')
                digits += text[j];
            ++j;
        }
        // Integers, and a point with no digit after it, are skipped whole by jumping to their end.
        if (j + 1 >= text.size() || text[j] != '.' || !isDigit(text[j + 1])) {
            i = j;
            continue;
        }
        qsizetype k = j + 1;
        QByteArray fraction;
        while (k < text.size() && isDigit(text[k]))
            fraction += text[k++];
        const QByteArrayView number = text.sliced(i, k - i);
        i = k;
        // Digits past the hundredths are allowed only when all are zero. "0.0100" passes, while
        // "0.015" is left out.
        if (fraction.size() > 2 && fraction.mid(2).count('0') != fraction.size() - 2)
            continue;
        // The integer digits and two fraction digits are read as one count of hundredths. "0.0100"
        // gives "001", place 0; "0.30" gives "030", place 1.
        const QByteArray hundredths = digits + fraction.left(2).leftJustified(2, '0');
        QList<int> places;
        for (qsizetype p = 0; p < hundredths.size(); ++p)
            if (hundredths[hundredths.size() - 1 - p] != '0')
                places << int(p);
        if (!places.isEmpty())
            each(number, places);
    }
}

// Splits on CR or CRLF only, so a lone LF stays inside a line. The views point into bytes, which
// must outlive them. A final unterminated piece is kept, but a trailing CR adds no empty line.
QList<QByteArrayView> inputLines(const QByteArray& bytes) {
    QList<QByteArrayView> out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            continue;
        out << QByteArrayView(bytes).sliced(start, i - start);
        start = i + (i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1);
        i = start - 1;
    }
    if (start < bytes.size())
        out << QByteArrayView(bytes).sliced(start);
    return out;
}

QString shown(QByteArrayView line) {
    // Only the first 100 bytes are kept, and form feeds are spelt <FF> so a problem line stays
    // readable.
    QString s = QString::fromLatin1(line.first(qMin<qsizetype>(100, line.size())));
    s.replace(u'\f', QStringLiteral("<FF>"));
    return s;
}

QString boxesText(const QStringList& boxes) {
    QString s = boxes.join(QStringLiteral(" | "));
    // Line breaks inside box texts become spaces, keeping each problem on one line.
    s.replace(u'\n', u' ');
    s.replace(u'\r', u' ');
    return s;
}

}  // namespace

// Encodes the owner in the figure's decimal place. With owner index 1 and count 3, "3" plus one
// zero gives "30", padded to "030", which is "0.30". figuresIn reads that back as place 1.
QByteArray figure(const QByteArray& owner, int count) {
    QByteArray hundredths = QByteArray::number(count) + QByteArray(placeOf(owner), '0');
    hundredths = hundredths.rightJustified(3, '0');
    return hundredths.chopped(2) + '.' + hundredths.right(2);
}

void PrintFile::line(const QByteArray& l) {
    // Any real line re-enables decorations until quiet_ is set again.
    quiet_ = false;
    // Lines that already carry a marker, and blank lines, pass unchanged.
    if (l.contains('~') || text::isBlank(l)) {
        PrintFileBase::line(l);
        return;
    }
    QByteArray marked = l;
    // The dropped marker goes at dropCol_, or two columns past the line's end if that is further,
    // so at least one space separates it from the text. The serial is incremented first, so each
    // marked line gets a new one.
    put(marked, qMax<int>(dropCol_, int(l.size()) + 2), routing::droppedMarker(dropOwner(), ++serial_));
    PrintFileBase::line(marked);
}

QByteArray PrintFile::anyControlSequence() {
    // Parameter bytes of any value, NUL and line feed among them: a skip that does not know a
    // command's parameters leaves them as the line's first columns.
    static const QByteArrayView kinds[] = {
        QByteArrayView("\x12", 1),             QByteArrayView("\x0f", 1),
        QByteArrayView("\x14", 1),             QByteArrayView("\x1b" "E", 2),
        QByteArrayView("\x1b" "@" "\x12", 3),   QByteArrayView("\x1b" "x" "\x01", 3),
        QByteArrayView("\x1b" "3" "\x18", 3),   QByteArrayView("\x1b" "!" "A", 3),
        QByteArrayView("\x1b" "$" "\x0a\x00", 4), QByteArrayView("\x1b" "\\" "\x3c\x00", 4),
        QByteArrayView("\x1b" "(" "U" "\x01\x00\x0a", 6),
    };
    // The explicit lengths keep the embedded NUL bytes in the sequences.
    return kinds[pick(int(std::size(kinds)))].toByteArray();
}

void PrintFile::decorations(int percent, int blankFrom, int blankTo) {
    // Nothing is added while quiet_ is set, or when the percent chance fails; otherwise one to
    // three lines are added.
    if (quiet_ || !chance(percent))
        return;
    for (int n = 1 + pick(3); n > 0; --n) {
        QByteArray l;
        switch (pick(7)) {
        case 0:
            l = QByteArray(40 + pick(90), chance(50) ? '-' : '=');
            break;
        case 1:
            l = "ABC SECURITIES LTD";
            break;
        case 2:
            l = QByteArray(8 + pick(30), ' ') + "ABC SECURITIES LTD  MEMBER BSE";
            break;
        case 3:
            l = anyControlSequence() + QByteArray(pick(4), '*');
            break;
        case 4:
            l = QByteArray(60, ' ') + "PAGE NO. : " + QByteArray::number(1 + pick(3));
            break;
        case 5:
            l = "  TRANSFER FROM " + anyCode() + " ACCOUNT";
            break;
        default:
            l = "  ********  ";
            break;
        }
        // Columns blankFrom..blankTo (1-based, inclusive) are blanked, clipped to the line's
        // length, and only when the line reaches blankFrom. With blankFrom 5 and blankTo 8 on an
        // 18-byte line, bytes 4..7 become spaces.
        if (blankTo > 0 && l.size() >= blankFrom)
            l.replace(blankFrom - 1, qMin<qsizetype>(blankTo, l.size()) - blankFrom + 1,
                      QByteArray(qMin<qsizetype>(blankTo, l.size()) - blankFrom + 1, ' '));
        decor(l);
    }
}

QByteArray plain(const Generated& gen) {
    QByteArray out;
    qsizetype at = 0;
    // Stretches are cut out in the order listed, and each starts at or after the end of the one
    // before, so the result is the file without its decorations.
    for (const auto& [start, size] : gen.decorations) {
        out += gen.bytes.mid(at, start - at);
        at = start + size;
    }
    return out + gen.bytes.mid(at);
}

void PrintFile::put(QByteArray& l, int col, QByteArrayView text) {
    // col is 1-based, and the line is padded with spaces to fit. Putting 5 bytes at column 10 of a
    // 3-byte line pads it to 14 bytes and overwrites bytes 9..13.
    if (l.size() < col - 1 + text.size())
        l = l.leftJustified(col - 1 + text.size(), ' ');
    l.replace(col - 1, text.size(), text.toByteArray());
}

const std::vector<Grammar>& grammars() { return registry(); }

// The pointer stays valid only while the registry vector is not grown by a later registration.
const Grammar* grammar(const QString& name) {
    for (const Grammar& g : registry())
        if (g.name == name)
            return &g;
    return nullptr;
}

RegisterGrammar::RegisterGrammar(Grammar (*make)()) { registry().push_back(make()); }

QString Tally::summary() const {
    return QStringLiteral("%1 inputs, %2 runs (%3 converted, %4 cut short with 62), %5 misrouted, %6 lost, "
                          "%7 wrong outcome, %8 moved, %9 of %10 write failures unreported, %11 other faults")
        .arg(inputs)
        .arg(runs)
        .arg(succeeded)
        .arg(cutShort)
        .arg(misrouted)
        .arg(lost)
        .arg(wrongOutcome)
        .arg(moved)
        .arg(unreported)
        .arg(faultRuns)
        .arg(otherFaults);
}

// ---- Runner ------------------------------------------------------------------------------

struct Runner::World {
    // Each world keeps its own client master, layout and output folder across all runs of this
    // Runner.
    SplitWorld w;
    QSet<QByteArray> flagged;  // upper-cased codes with the flag
    QString name;
};

struct Runner::Outcome {
    int splitDone = 0;
    QStringList boxes;
    QString prefix;
    QMap<QString, QByteArray> files;
    // "converted", "62" or the boxes themselves.
    QString kind() const {
        // Success needs exactly one box starting "Your " and SplitDone 1. A cut-short run needs
        // exactly one box starting "62 " and SplitDone 0. Anything else is described in full, and
        // check counts it as another fault.
        if (boxes.size() == 1 && splitDone == 1 && boxes[0].startsWith(QStringLiteral("Your ")))
            return QStringLiteral("converted");
        if (boxes.size() == 1 && splitDone == 0 && boxes[0].startsWith(QStringLiteral("62 ")))
            return QStringLiteral("62");
        return QStringLiteral("SplitDone %1 after the boxes: %2").arg(splitDone).arg(boxesText(boxes));
    }
};

Runner::Runner(const Grammar& g) : g_(g) {
    // World one keeps each client's email flag, and world two inverts it, so every client is
    // flagged in exactly one world.
    for (bool flip : {false, true}) {
        auto world = std::make_unique<World>();
        world->name = flip ? QStringLiteral("flags flipped") : QStringLiteral("usual flags");
        for (const routing::MasterClient& c : routing::usualMaster()) {
            const bool flag = c.emailFile != flip;
            world->w.addClient(c.code, flag, c.printGroup);
            if (flag)
                world->flagged.insert(c.code.toLatin1().toUpper());
        }
        world->w.loadLayout(g.layout);
        // A fixed run date keeps the dates in the output the same on every run.
        world->w.rs.RunDate = QDate(2005, 4, 1);
        worlds_.push_back(std::move(world));
    }
}

Runner::~Runner() = default;

Runner::Outcome Runner::runFaulted(World& world, const QByteArray& input, const seq::WriteFault& fault,
                                  qint64* writes) {
    // The fault is cleared on both a normal return and an exception, so no later run inherits it.
    seq::setWriteFault(fault);
    Outcome o;
    try {
        o = run(world, input);
    } catch (...) {
        seq::clearWriteFault();
        throw;
    }
    // The write count is read before clearing, while the fault's counter still holds it.
    if (writes)
        *writes = seq::faultCountedWrites();
    seq::clearWriteFault();
    return o;
}

QStringList Runner::checkWriteFaults(World& world, const QByteArray& input, const Outcome& clean, quint32 seed,
                                     Tally& t) {
    QStringList problems;
    // A writeFaults_ of 0 turns the check off entirely.
    if (writeFaults_ == 0)
        return problems;
    qint64 writes = 0;
    // A run with an empty fault only counts the writes the clean run makes, so that each write
    // index can be failed below.
    runFaulted(world, input, seq::WriteFault{}, &writes);
    ++t.runs;
    struct Try {
        seq::WriteFault fault;
        int error;
        QString what;
    };
    QList<Try> tries;
    for (const QString& name : clean.files.keys())
        tries << Try{{u'/' + name, -1}, 70, name + QStringLiteral(" refused")};
    for (qint64 i = 0; i < writes; ++i)
        tries << Try{{{}, i}, 61, QStringLiteral("disk full from write %1 of %2").arg(i + 1).arg(writes)};
    // Seeded from the seed, a constant and the input size, so a rerun of the same cut drops the
    // same tries; a negative writeFaults_ keeps them all.
    QRandomGenerator r(seed ^ 0x51ed2701u ^ quint32(input.size()));
    while (writeFaults_ >= 0 && tries.size() > writeFaults_)
        tries.removeAt(qsizetype(r.bounded(quint32(tries.size()))));
    for (const Try& x : std::as_const(tries)) {
        const Outcome fo = runFaulted(world, input, x.fault);
        ++t.runs;
        ++t.faultRuns;
        const QString number = QString::number(x.error);
        // A fault counts as reported only when it gives a single box beginning with its own error
        // number and SplitDone stays 0.
        if (fo.boxes.size() == 1 && fo.splitDone == 0 && fo.boxes[0].startsWith(number + u' '))
            continue;
        ++t.unreported;
        // Every unreported fault is counted, but only four are described.
        if (problems.size() < 4)
            problems << QStringLiteral("%1, %2: SplitDone %3, %4")
                                .arg(world.name, x.what)
                                .arg(fo.splitDone)
                                .arg(boxesText(fo.boxes));
    }
    return problems;
}

Runner::Outcome Runner::run(World& world, const QByteArray& input) {
    SplitWorld& w = world.w;
    QDir dir(w.rs.FileSys().toNativeFolder(w.rs.OutFolder));
    // Output from the previous run, hidden files included, is removed so it cannot pass as this
    // run's output.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    w.putFile(kInput, input);
    w.ui.boxes.clear();
    w.ui.statuses.clear();
    w.ui.openDialogs.clear();
    w.ui.prefixDialogShown.clear();
    w.ui.openAnswers.clear();
    // The single queued answer makes the command's open dialog pick the input just written.
    w.ui.openAnswers.push_back(kInput);
    // Reset so a success left over from an earlier run cannot be read as this one's.
    w.rs.SplitDone = 0;
    htmEntryCommand(g_.entry)(w.rs, w.ui);

    Outcome o;
    o.splitDone = w.rs.SplitDone;
    for (const ShownBox& b : w.ui.boxes)
        o.boxes << b.text;
    // Upper-cased because check matches page names in upper case.
    o.prefix = w.rs.FilePrefix.toUpper();
    o.files = w.files(w.rs.OutFolder);
    return o;
}

QString Runner::expected(const Generated& gen, qsizetype size) {
    // An unclassed file gets no expected outcome, and its kind is not compared.
    if (!gen.classed)
        return {};
    if (size == gen.bytes.size())
        ;  // the whole file: by its stretches
    else if (gen.codeShort.contains(size))
        return QStringLiteral("62");
    else if (gen.codeNoLabel.contains(size))
        return QStringLiteral("converted");
    // The whole file, and any cut not listed in codeShort or codeNoLabel, is judged by the whole
    // stretches. With a stretch (100, 200), a cut at 150 must give "62", while one at 100 or 200
    // must convert.
    for (const auto& [first, last] : gen.whole)
        if (first < size && size < last)
            return QStringLiteral("62");
    return QStringLiteral("converted");
}

QStringList Runner::check(const World& world, const Generated& gen, const QByteArray& input, const Outcome& o,
                          Tally& t) const {
    QStringList problems;
    // Counts are kept for every problem, but only the first eight are described.
    auto note = [&](const QString& p) {
        if (problems.size() < 8)
            problems << world.name + QStringLiteral(": ") + p;
    };
    const QString kind = o.kind();
    if (kind == u"converted")
        ++t.succeeded;
    else if (kind == u"62")
        ++t.cutShort;
    else {
        ++t.otherFaults;
        note(kind);
    }

    // The codes of a marker: one client, or several joined by "+".
    auto codesOf = [](const Marker& m) { return m.first.split('+'); };
    // A marker followed by "!" is one PrintFile::line added for a line its rule drops. It must
    // appear on no page.
    auto droppedAt = [](QByteArrayView text, const Marker& m) {
        const QByteArray tail = '~' + QByteArray::number(m.second) + '!';
        const qsizetype at = text.indexOf(QByteArray('~' + m.first + tail));
        return at >= 0;
    };

    // Markers each client's pages show.
    QSet<Marker> shownOnOwnPage;
    for (auto it = o.files.cbegin(); it != o.files.cend(); ++it) {
        // Named, not bound: a lambda below uses the name, which clang 14 cannot capture bound.
        const QString& name = it.key();
        const QByteArray& bytes = it.value();
        const QString upper = name.toUpper();
        QByteArray client;  // the page's client; empty for any other file
        // Page names are prefix "_" client "_" ... ".HTM", and the client is the part between the
        // prefix's underscore and the next one.
        if (upper.startsWith(o.prefix + u'_') && upper.endsWith(QStringLiteral(".HTM"))) {
            const QString rest = upper.mid(o.prefix.size() + 1);
            client = rest.left(rest.indexOf(u'_')).toLatin1();
            if (!world.flagged.contains(client)) {
                ++t.otherFaults;
                note(QStringLiteral("a page for %1, who has no flag: %2").arg(QString::fromLatin1(client), name));
            }
        }
        const int place = placeOf(client);
        for (QByteArrayView line : inputLines(bytes)) {
            markersIn(line, [&](const Marker& m) {
                const QByteArrayList codes = codesOf(m);
                // A marker belongs on this page only if one of its "+"-joined codes is the page's
                // client. Every other marker, including any in a file that is no client page,
                // counts as misrouted.
                if (!client.isEmpty() && codes.contains(client)) {
                    if (droppedAt(line, m)) {
                        ++t.otherFaults;
                        note(QStringLiteral("%1 shows a line its rule passes over: %2").arg(name, shown(line)));
                    }
                    shownOnOwnPage.insert(m);
                    return;
                }
                ++t.misrouted;
                note(QStringLiteral("%1 shows text of %2: %3")
                         .arg(name, m.first == routing::NoOwner ? QStringLiteral("nobody") : QString::fromLatin1(m.first),
                              shown(line)));
            });
            // Figures are checked only on client pages, and only for grammars that encode them.
            if (!g_.figures || client.isEmpty())
                continue;
            figuresIn(line, [&](QByteArrayView number, const QList<int>& places) {
                // The figure's non-zero places must be exactly the client's one place. A figure
                // carrying several places, or another owner's, is misrouted.
                if (places == QList<int>{place})
                    return;
                ++t.misrouted;
                QStringList owners;
                for (int p : places)
                    owners << (p < int(std::size(routing::Codes)) ? QString::fromLatin1(routing::Codes[p])
                                                                   : QString::fromLatin1(kNobodyPlace));
                note(QStringLiteral("%1 shows a figure %2 of %3: %4")
                         .arg(name, QString::fromLatin1(number), owners.join(u'+'), shown(line)));
            });
        }
    }

    // Whatever the outcome, a flagged client's marked lines stand on his pages; a marker of
    // several clients on a page of each flagged one.
    QMap<qsizetype, qsizetype> dueAt;
    // held maps a line's start offset to the offset its client line is due at. Lines not listed
    // look up 0 and are always checked.
    for (const auto& [start, due] : gen.held)
        dueAt.insert(start, due);
    for (QByteArrayView line : inputLines(input)) {
        // Only the whole generated file of a classed grammar must have every non-blank line
        // marked, unless the grammar excuses it through unmarked.
        if (gen.classed && input.size() == gen.bytes.size() && !text::isBlank(line) && !line.contains('~') &&
            !(g_.unmarked && g_.unmarked(line))) {
            ++t.otherFaults;
            note(QStringLiteral("the grammar left a line unmarked: %1").arg(shown(line)));
        }
        if (g_.heldOnly && g_.heldOnly(line))
            continue;
        // A head line whose client line the cut file never reaches is nobody's yet.
        if (dueAt.value(line.data() - input.constData(), 0) > input.size())
            continue;
        markersIn(line, [&](const Marker& m) {
            if (droppedAt(line, m) || shownOnOwnPage.contains(m))
                return;
            // A marker is counted lost once, for its first flagged code, when no page showed it.
            for (const QByteArray& code : codesOf(m)) {
                if (!world.flagged.contains(code))
                    continue;
                ++t.lost;
                note(QStringLiteral("%1 (%2), on none of his pages: %3")
                         .arg(QString::fromLatin1(code), kind == u"converted" ? QStringLiteral("converted") : kind,
                              shown(line)));
                return;
            }
        });
    }
    return problems;
}

Tally Runner::checkSeeds(quint32 first, qint64 count, int cuts, int keepFindings) {
    Tally t;
    for (qint64 i = 0; i < count; ++i) {
        const quint32 seed = first + quint32(i);
        const Generated gen = g_.generate(seed);
        ++t.inputs;
        // Where the file may be cut: after each line but the last, inside each code field.
        QList<qsizetype> points;
        // Cut points lie just after each CRLF except one that ends the file, so the whole file is
        // not tried twice.
        for (qsizetype p = gen.bytes.indexOf("\r\n"); p >= 0 && p + 2 < gen.bytes.size();
             p = gen.bytes.indexOf("\r\n", p + 2))
            points << p + 2;
        for (qsizetype c : gen.codeCuts)
            if (c > 0 && c < gen.bytes.size())
                points << c;
        // A non-negative cuts keeps that many points, chosen by a generator seeded from the seed
        // so a finding can be replayed; a negative cuts keeps them all.
        if (cuts >= 0 && points.size() > cuts) {
            QRandomGenerator pickCuts(seed);
            QList<qsizetype> chosen;
            for (int n = 0; n < cuts; ++n)
                chosen << points.takeAt(pickCuts.bounded(int(points.size())));
            points = chosen;
        }
        // The whole file is tried first, then each cut.
        QList<qsizetype> sizes{gen.bytes.size()};
        sizes << points;
        const QByteArray plainBytes = gen.decorations.isEmpty() ? QByteArray() : plain(gen);

        for (qsizetype size : std::as_const(sizes)) {
            const QByteArray input = gen.bytes.left(size);
            const bool whole = size == gen.bytes.size();
            const QString want = expected(gen, size);
            QStringList problems;
            QString firstKind;
            for (const auto& world : worlds_) {
                const Outcome o = run(*world, input);
                ++t.runs;
                problems << check(*world, gen, input, o, t);
                // A write that fails while a cut file is read is what the run reports, not the 62.
                if (o.kind() == u"62" && world == worlds_.front())
                    problems << checkWriteFaults(*world, input, o, seed + quint32(size), t);
                // A wrong converted or 62 outcome is counted here. Any other kind was already
                // counted as a fault by check.
                if (!want.isEmpty() && o.kind() != want && (o.kind() == u"converted" || o.kind() == u"62")) {
                    ++t.wrongOutcome;
                    problems << QStringLiteral("%1: %2 where the cut is classed %3").arg(world->name, o.kind(), want);
                }
                // Removing the decorations from the whole file must change neither the files
                // written nor the outcome.
                if (whole && !plainBytes.isEmpty()) {
                    const Outcome p = run(*world, plainBytes);
                    ++t.runs;
                    if (p.files != o.files || p.kind() != o.kind()) {
                        ++t.moved;
                        QStringList diff;
                        for (auto it = o.files.cbegin(); it != o.files.cend(); ++it)
                            if (p.files.value(it.key()) != it.value())
                                diff << it.key();
                        for (auto it = p.files.cbegin(); it != p.files.cend(); ++it)
                            if (!o.files.contains(it.key()))
                                diff << it.key();
                        problems << QStringLiteral("%1: the decorations moved something (%2; %3, plain %4)")
                                            .arg(world->name, diff.join(u' '), o.kind(), p.kind());
                    }
                }
                // Both worlds must reach the same kind of outcome, since flags decide only which
                // pages exist.
                if (firstKind.isNull()) {
                    firstKind = o.kind();
                } else if (o.kind() != firstKind) {
                    ++t.otherFaults;
                    problems << QStringLiteral("the outcome depends on the flags: %1, then %2").arg(firstKind, o.kind());
                }
            }
            // Only the first keepFindings problem sets are kept, each with its seed and the exact
            // input bytes.
            if (!problems.isEmpty() && t.findings.size() < keepFindings)
                t.findings << Finding{seed,
                                      QStringLiteral("%1 (%2 of %3 bytes):\n")
                                              .arg(input.size() == gen.bytes.size() ? QStringLiteral("whole file")
                                                                                     : QStringLiteral("cut"))
                                              .arg(input.size())
                                              .arg(gen.bytes.size()) +
                                          problems.join(u'\n'),
                                      input};
        }
    }
    return t;
}

}  // namespace convroute
