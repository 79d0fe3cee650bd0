#include "support/routing.h"

#include "split/client_files.h"

#include <QDir>
#include <QFile>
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
    return QStringLiteral("%1 inputs, %2 split, %3 leaked lines, %4 lost lines, %5 other faults")
        .arg(inputs)
        .arg(succeeded)
        .arg(leaks)
        .arg(lost)
        .arg(otherFaults);
}

// ---- Runner ------------------------------------------------------------------------------

Runner::Runner(const Grammar& g) : g_(g) {
    for (const MasterClient& c : g.master)
        w_.addClient(c.code, c.emailFile, c.printGroup);
    w_.putFile(kInput, QByteArray());
    driveBefore_ = w_.driveC();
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
        if (c.emailFile && split::isFileNamePart(c.code))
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
    QStringList problems;
    std::function<QByteArray(QByteArrayView)> markerOf = g_.markerOf;
    if (!markerOf)
        markerOf = markerCode;

    // The box says what SplitDone says.
    const bool success = o.boxes.size() == 1 && o.boxes[0].startsWith(QStringLiteral("Your "));
    if (o.boxes.size() != 1 || success != (o.splitDone == 1)) {
        ++*other;
        problems << QStringLiteral("SplitDone %1 after the boxes: %2").arg(o.splitDone).arg(o.boxes.join(u'|'));
    }
    for (const QString& rel : o.outside) {
        ++*other;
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
            ++*leaks;
            if (problems.size() < 8)
                problems << QStringLiteral("%1 holds a line of %2: %3")
                                .arg(name, code == NoOwner ? QStringLiteral("no owner") : QString::fromLatin1(code),
                                     shown(line));
        }
    }
    if (o.splitDone == 1) {
        for (QByteArrayView line : linesOf(input, true)) {
            if (markerOf(line).isEmpty() || written.contains(line))
                continue;
            ++*lost;
            if (problems.size() < 8)
                problems << QStringLiteral("split, but written nowhere: ") + shown(line);
        }
    }
    return problems;
}

Tally Runner::checkSeeds(quint32 first, qint64 count, int keepFindings) {
    Tally t;
    for (qint64 i = 0; i < count; ++i) {
        const quint32 seed = first + quint32(i);
        const QByteArray input = g_.generate(seed);
        const Outcome o = run(input);
        ++t.inputs;
        if (o.splitDone == 1)
            ++t.succeeded;
        const QStringList problems = check(input, o, &t.leaks, &t.lost, &t.otherFaults);
        if (!problems.isEmpty() && t.findings.size() < keepFindings)
            t.findings << Finding{seed, problems.join(u'\n'), input};
    }
    return t;
}

}  // namespace routing
