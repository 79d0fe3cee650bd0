#include "support/routing.h"

#include "split/client_files.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

namespace routing {

namespace {

std::vector<Grammar>& registry() {
    static std::vector<Grammar> all;
    return all;
}

const QString kInput = QStringLiteral("C:\\PRN\\INPUT.PRN");

QList<QByteArrayView> linesOf(const QByteArray& bytes, bool crAlone) {
    QList<QByteArrayView> out;
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != '\r')
            continue;
        const bool crlf = i + 1 < all.size() && all[i + 1] == '\n';
        if (!crlf && !crAlone)
            continue;
        out << all.sliced(start, i - start);
        start = i + (crlf ? 2 : 1);
        i = start - 1;
    }
    if (start < all.size())
        out << all.sliced(start);
    return out;
}

QString shown(QByteArrayView line) {
    QString s = QString::fromLatin1(line.first(qMin<qsizetype>(90, line.size())));
    s.replace(u'\f', QStringLiteral("<FF>"));
    return s;
}

}  // namespace

QByteArray marker(const QByteArray& code, int serial) {
    return '~' + code + '~' + QByteArray::number(serial);
}

QByteArray marker(const QList<QByteArray>& codes, int serial) {
    QByteArray joined;
    for (const QByteArray& c : codes)
        joined += (joined.isEmpty() ? "" : "+") + c;
    return marker(joined, serial);
}

QByteArray markerCode(QByteArrayView line) {
    const qsizetype at = line.indexOf('~');
    if (at < 0)
        return {};
    const qsizetype end = line.indexOf('~', at + 1);
    if (end < 0)
        return {};
    return line.sliced(at + 1, end - at - 1).toByteArray();
}

QByteArray droppedMarker(const QByteArray& code, int serial) { return marker(code, serial) + '!'; }

bool markedDropped(QByteArrayView line) {
    const qsizetype at = line.indexOf('~');
    const qsizetype end = at < 0 ? -1 : line.indexOf('~', at + 1);
    if (end < 0)
        return false;
    qsizetype i = end + 1;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    return i > end + 1 && i < line.size() && line[i] == '!';
}

QList<qsizetype> labelCuts(const QByteArray& input, QByteArrayView label, int width) {
    QList<qsizetype> cuts;
    for (qsizetype at = input.indexOf(label); at >= 0; at = input.indexOf(label, at + 1)) {
        const qsizetype field = at + label.size();
        for (qsizetype c : {field, field + 1, field + width - 1})
            if (c < input.size() && (cuts.isEmpty() || cuts.last() < c))
                cuts << c;
    }
    return cuts;
}

Plan everyCut() { return Plan{-1, -1, true, true}; }

QList<MasterClient> usualMaster() {
    return {{QStringLiteral("K17"), true, {}},
            {QStringLiteral("B22"), true, QStringLiteral("G1")},
            {QStringLiteral("A05"), false, QStringLiteral("G1")},
            {QStringLiteral("C31"), true, {}},
            {QStringLiteral("D44"), false, {}}};
}

const std::vector<Grammar>& grammars() { return registry(); }

const Grammar* grammar(const QString& name) {
    for (const Grammar& g : registry())
        if (g.name == name)
            return &g;
    return nullptr;
}

Grammar standardGrammar(const QString& name, std::function<QByteArray(quint32)> generate,
                        golden::Command command) {
    Grammar g;
    g.name = name;
    g.master = usualMaster();
    g.generate = std::move(generate);
    g.command = std::move(command);
    return g;
}

RegisterGrammar::RegisterGrammar(Grammar (*make)()) { registry().push_back(make()); }

QString Tally::summary() const {
    return QStringLiteral("%1 inputs (%2 generated, %3 cut, %4 flipped), %5 split, %6 leaked lines, "
                          "%7 lost lines, %8 other faults (%9 outcomes, %10 flag differences)")
        .arg(inputs)
        .arg(generated)
        .arg(cuts)
        .arg(flipped)
        .arg(succeeded)
        .arg(leaks)
        .arg(lost)
        .arg(otherFaults)
        .arg(outcomeFaults)
        .arg(flagFaults);
}

// ---- Runner ------------------------------------------------------------------------------

Runner::Runner(const Grammar& g) : Runner(g, false) {}

Runner::Runner(const Grammar& g, bool flipped) : g_(g), flipped_(flipped) {
    for (const MasterClient& c : g.master)
        w_.addClient(c.code, c.emailFile != flipped, c.printGroup);
    w_.putFile(kInput, QByteArray());
    driveBefore_ = w_.driveC();
}

Runner::~Runner() = default;

Runner& Runner::flippedRunner() {
    if (!flippedRunner_)
        flippedRunner_.reset(new Runner(g_, !flipped_));
    return *flippedRunner_;
}

Runner::End Runner::endOf(const Outcome& o) {
    if (o.boxes.size() != 1)
        return End::Other;
    const QString& box = o.boxes[0];
    if (box.startsWith(QStringLiteral("Your ")))
        return End::Split;
    if (box == QStringLiteral("62") || box.startsWith(QStringLiteral("62 ")))
        return End::CutShort;
    // The trade files show the bare number of every error.
    if (box.startsWith(QStringLiteral("You have Selected the Wrong File format")) || box == QStringLiteral("-1"))
        return End::WrongFormat;
    return End::Other;
}

Runner::Outcome Runner::run(const QByteArray& input) {
    const QString out = w_.rs.FileSys().toNativeFolder(w_.rs.OutFolder);
    QDir dir(out);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    w_.putFile(kInput, input);
    w_.ui.boxes.clear();
    w_.ui.statuses.clear();
    w_.ui.openDialogs.clear();
    w_.ui.prefixDialogShown.clear();
    w_.ui.openAnswers.clear();
    w_.ui.openAnswers.push_back(kInput);
    w_.rs.SplitDone = 0;

    g_.command(w_.rs, w_.ui);

    Outcome o;
    o.splitDone = w_.rs.SplitDone;
    for (const ShownBox& b : w_.ui.boxes)
        o.boxes << b.text;
    o.files = w_.files(w_.rs.OutFolder);
    driveBefore_[QStringLiteral("PRN/INPUT.PRN")] = input;
    const QString outRel = QStringLiteral("REPORTS/");
    const QMap<QString, QByteArray> after = w_.driveC();
    for (auto [rel, bytes] : after.asKeyValueRange())
        if (!rel.startsWith(outRel) && driveBefore_.value(rel) != bytes)
            o.outside << rel;
    for (const QString& rel : driveBefore_.keys())
        if (!rel.startsWith(outRel) && !after.contains(rel))
            o.outside << rel;

    // Who may read which file, under the run's prefix.
    const QString p = w_.rs.FilePrefix.toUpper();
    local_ = p + QStringLiteral("_LOCAL.PRN");
    log_ = p + QStringLiteral("LOG.TXT");
    readers_.clear();
    for (const MasterClient& c : g_.master) {
        if ((c.emailFile != flipped_ || !g_.flagsMatter) && split::isFileNamePart(c.code))
            readers_[g_.ownFile ? g_.ownFile(p, c.code).toUpper()
                                : p + u'_' + c.code.toUpper() + QStringLiteral(".PRN")]
                << c.code.toUpper();
        if (!c.printGroup.trimmed().isEmpty())
            readers_[p + c.printGroup.trimmed().toUpper() + QStringLiteral(".PRN")] << c.code.toUpper();
    }
    return o;
}

const QStringList* Runner::readersOf(const QString& fileName) const {
    static const QStringList nobody;
    const QString name = fileName.toUpper();
    if (name == local_ || name == log_)
        return nullptr;
    const auto it = readers_.constFind(name);
    return it == readers_.constEnd() ? &nobody : &it.value();
}

QStringList Runner::check(const QByteArray& input, const Outcome& o, qint64* leaks, qint64* lost,
                          qint64* other) const {
    Tally t;
    const QStringList problems = checkInto(input, o, t);
    *leaks += t.leaks;
    *lost += t.lost;
    *other += t.otherFaults;
    return problems;
}

QStringList Runner::checkInto(const QByteArray& input, const Outcome& o, Tally& t) const {
    QStringList problems;
    std::function<QByteArray(QByteArrayView)> markerOf = g_.markerOf;
    if (!markerOf)
        markerOf = markerCode;
    std::function<bool(QByteArrayView)> dropped = g_.droppedByName;
    if (!dropped)
        dropped = markedDropped;

    // The box says what SplitDone says.
    const End end = endOf(o);
    if (o.boxes.size() != 1 || (end == End::Split) != (o.splitDone == 1)) {
        ++t.otherFaults;
        problems << QStringLiteral("SplitDone %1 after the boxes: %2").arg(o.splitDone).arg(o.boxes.join(u'|'));
    }
    for (const QString& rel : o.outside) {
        ++t.otherFaults;
        problems << QStringLiteral("changed outside the output folder: ") + rel;
    }

    QSet<QByteArrayView> written;
    for (auto [name, bytes] : o.files.asKeyValueRange()) {
        const QStringList* readers = readersOf(name);
        for (QByteArrayView line : linesOf(bytes, false)) {
            written.insert(line);
            // A form feed that a splitter puts after a closing line joins the next line.
            if (line.startsWith('\f'))
                written.insert(line.sliced(1));
            if (!readers)
                continue;
            const QByteArray code = markerOf(line).toUpper();
            if (code.isEmpty())
                continue;
            bool reader = false;
            for (const QByteArray& c : code.split('+'))
                reader = reader || (c != NoOwner && readers->contains(QString::fromLatin1(c)));
            if (reader)
                continue;
            ++t.leaks;
            if (problems.size() < 8)
                problems << QStringLiteral("%1 holds a line of %2: %3")
                                .arg(name, code == NoOwner ? QStringLiteral("no owner") : QString::fromLatin1(code),
                                     shown(line));
        }
    }
    // Whatever the end of the input gives, success or 62, all that was read is written. A wrong
    // format stops the reading at the rejected line, and the report is refused as a whole.
    if (end == End::Split || end == End::CutShort) {
        for (QByteArrayView line : linesOf(input, true)) {
            if (markerOf(line).isEmpty() || written.contains(line) || dropped(line))
                continue;
            ++t.lost;
            if (problems.size() < 8)
                problems << (end == End::Split ? QStringLiteral("split, but written nowhere: ")
                                               : QStringLiteral("cut short (62), but written nowhere: ")) +
                                shown(line);
        }
    }
    return problems;
}

Tally Runner::checkSeeds(quint32 first, qint64 count, int keepFindings) {
    return checkSeeds(first, count, Plan{}, keepFindings);
}

void Runner::record(Tally& t, int keep, quint32 seed, const QString& what, const QStringList& problems,
                    const QByteArray& input) const {
    if (problems.isEmpty() || t.findings.size() >= keep)
        return;
    t.findings << Finding{seed, (what.isEmpty() ? QString() : what + QStringLiteral(":\n")) + problems.join(u'\n'),
                          input};
}

QList<qsizetype> Runner::cutsOf(const QByteArray& input, quint32 seed, const Plan& plan) const {
    // Line ends, and page ends that no line end follows.
    QList<qsizetype> ends;
    for (qsizetype i = 0; i + 1 < input.size(); ++i) {
        if (input[i] == '\r' && input[i + 1] == '\n')
            ends << ++i + 1;
        else if (input[i] == '\f' && input[i + 1] != '\r')
            ends << i + 1;
    }
    if (!ends.isEmpty() && ends.last() >= input.size())
        ends.removeLast();
    QList<qsizetype> fields = g_.codeFields ? g_.codeFields(input) : QList<qsizetype>();
    fields.removeIf([&](qsizetype c) { return c <= 0 || c >= input.size(); });

    QRandomGenerator r(seed ^ 0x9e3779b9u);
    auto sample = [&](QList<qsizetype> all, int n) {
        if (n < 0 || n >= all.size())
            return all;
        QList<qsizetype> some;
        for (int i = 0; i < n; ++i)
            some << all.takeAt(qsizetype(r.bounded(quint32(all.size()))));
        return some;
    };
    return sample(ends, plan.lineCuts) + sample(fields, plan.fieldCuts);
}

Tally Runner::checkSeeds(quint32 first, qint64 count, const Plan& plan, int keepFindings) {
    Tally t;
    for (qint64 i = 0; i < count; ++i) {
        const quint32 seed = first + quint32(i);
        const QByteArray input = g_.generate(seed);
        const Outcome o = run(input);
        ++t.inputs;
        ++t.generated;
        if (o.splitDone == 1)
            ++t.succeeded;
        const End whole = endOf(o);
        record(t, keepFindings, seed, {}, checkInto(input, o, t), input);

        // The same input with every flag flipped: routing holds, and the outcome is the same.
        auto flip = [&](const QByteArray& in, const Outcome& as, const QString& what) {
            Runner& f = flippedRunner();
            const Outcome fo = f.run(in);
            ++t.inputs;
            ++t.flipped;
            QStringList problems = f.checkInto(in, fo, t);
            if (fo.splitDone != as.splitDone || fo.boxes != as.boxes) {
                ++t.otherFaults;
                ++t.flagFaults;
                problems.prepend(QStringLiteral("with the flags flipped: SplitDone %1, %2; as generated: SplitDone %3, %4")
                                     .arg(fo.splitDone)
                                     .arg(fo.boxes.join(u'|'))
                                     .arg(as.splitDone)
                                     .arg(as.boxes.join(u'|')));
            }
            record(t, keepFindings, seed, what + QStringLiteral(" (flags flipped)"), problems, in);
        };
        if (plan.flipFlags)
            flip(input, o, QStringLiteral("whole"));

        for (qsizetype cut : cutsOf(input, seed, plan)) {
            const QByteArray part = input.first(cut);
            const Outcome co = run(part);
            ++t.inputs;
            ++t.cuts;
            QStringList problems = checkInto(part, co, t);
            const End end = endOf(co);
            const Grammar::CutEnd want = g_.cutEnd ? g_.cutEnd(input, cut) : Grammar::CutEnd::Either;
            // A cut ends as a success or a 62, or as the whole input ends (a line it refuses).
            const bool allowed = end == End::Split      ? want != Grammar::CutEnd::CutShort
                                 : end == End::CutShort ? want != Grammar::CutEnd::Split
                                                        : whole != End::Split && co.boxes == o.boxes;
            if (!allowed) {
                ++t.otherFaults;
                ++t.outcomeFaults;
                problems.prepend(QStringLiteral("cut, ends as %1; whole, as %2").arg(co.boxes.join(u'|'), o.boxes.join(u'|')));
            }
            const int lineNo = int(part.count('\n')) + 1;
            const QString what = QStringLiteral("cut at byte %1 (line %2)").arg(cut).arg(lineNo);
            record(t, keepFindings, seed, what, problems, part);
            if (plan.flipCuts)
                flip(part, co, what);
        }
    }
    return t;
}

}  // namespace routing
