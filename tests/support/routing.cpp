#include "support/routing.h"

#include "split/client_files.h"

#include <QDir>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>

#include <optional>

namespace routing {

namespace {

std::vector<Grammar>& registry() {
    static std::vector<Grammar> all;
    return all;
}

const QString kInput = QStringLiteral("C:\\PRN\\INPUT.PRN");

// The pieces of a file: lines at CR LF or a lone CR, and a form feed ends the piece it stands
// in (a page's form feed may end the page before in one file and the next line may begin the
// page after in another).
struct Piece {
    QByteArrayView text;
    qsizetype at;   // where it begins in the file
    bool ended;     // a line end or a form feed ends it (not the end of the file)
};

QList<Piece> piecesOf(const QByteArray& bytes) {
    QList<Piece> out;
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == '\f') {
            out << Piece{all.sliced(start, i + 1 - start), start, true};
            start = i + 1;
            continue;
        }
        if (all[i] != '\r')
            continue;
        const bool crlf = i + 1 < all.size() && all[i + 1] == '\n';
        out << Piece{all.sliced(start, i - start), start, true};
        start = i + (crlf ? 2 : 1);
        i = start - 1;
    }
    if (start < all.size())
        out << Piece{all.sliced(start), start, false};
    return out;
}

// A line's marker: "~" codes "~" serial, then its marks: "!" when the report drops the line,
// ">" when it drops it for what a line below it shows, "?" when it may drop it, "*" when the
// splitter rebuilds it, "^" for a head line that only a line below it names, "#" for a line of
// the report's header.
struct Mark {
    QByteArrayView key;  // the marker itself, unique in the file
    QByteArray codes;    // upper-cased, "+"-joined
    bool dropped = false;
    bool droppedBelow = false;
    bool optional = false;
    bool rebuilt = false;
    bool namedBelow = false;
    bool header = false;
};

std::optional<Mark> markOf(QByteArrayView line) {
    const qsizetype at = line.indexOf('~');
    if (at < 0)
        return std::nullopt;
    const qsizetype end = line.indexOf('~', at + 1);
    if (end < 0 || end == at + 1)
        return std::nullopt;
    qsizetype i = end + 1;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    if (i == end + 1)
        return std::nullopt;
    Mark m;
    for (; i < line.size(); ++i) {
        bool* flag = line[i] == '!'   ? &m.dropped
                     : line[i] == '>' ? &m.droppedBelow
                     : line[i] == '?' ? &m.optional
                     : line[i] == '*' ? &m.rebuilt
                     : line[i] == '^' ? &m.namedBelow
                     : line[i] == '#' ? &m.header
                                      : nullptr;
        if (!flag || *flag)
            break;
        *flag = true;
    }
    m.key = line.sliced(at, i - at);
    m.codes = line.sliced(at + 1, end - at - 1).toByteArray().toUpper();
    return m;
}

// Text that needs an owner: anything but blanks and form feeds.
bool holdsText(QByteArrayView line) {
    for (char c : line)
        if (c != ' ' && c != '\f')
            return true;
    return false;
}

QString shown(QByteArrayView line) {
    QString s;
    for (char c : line.first(qMin<qsizetype>(100, line.size()))) {
        if (c == '\f')
            s += QStringLiteral("<FF>");
        else if (uchar(c) < 32 || c == 127)
            s += QStringLiteral("<%1>").arg(uchar(c), 2, 16, QChar(u'0')).toUpper();
        else
            s += QChar(uchar(c));
    }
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
    const auto m = markOf(line);
    return m && m->dropped;
}

QByteArray droppedBelowMarker(const QByteArray& code, int serial) { return marker(code, serial) + "!>"; }

QByteArray optionalMarker(const QByteArray& code, int serial) { return marker(code, serial) + '?'; }

QByteArray rebuiltMarker(const QByteArray& code, int serial) { return marker(code, serial) + '*'; }

QByteArray headerMarker(int serial) { return marker(QByteArrayLiteral("HEADER"), serial) + '#'; }

QByteArray headMarker(const QByteArray& code, int serial) { return marker(code, serial) + '^'; }

QList<qsizetype> labelCuts(const QByteArray& input, QByteArrayView label, int width) {
    QList<qsizetype> cuts;
    for (qsizetype at = input.indexOf(label); at >= 0; at = input.indexOf(label, at + 1)) {
        const qsizetype field = at + label.size();
        // A code cut after any of its characters reads as a shorter code, which may be
        // another client's.
        qsizetype code = 0;
        while (code < width && field + code < input.size() && input[field + code] != ' ' &&
               input[field + code] != '\r' && input[field + code] != '\n')
            ++code;
        QList<qsizetype> inField{field};
        for (qsizetype c = 1; c < qMax<qsizetype>(code, 2); ++c)
            inField << field + c;
        inField << field + width - 1;
        for (qsizetype c : inField)
            if (c < input.size() && (cuts.isEmpty() || cuts.last() < c))
                cuts << c;
    }
    return cuts;
}

Plan everyCut() { return Plan{-1, -1, true, true, -1}; }

QList<MasterClient> usualMaster() {
    return {{QStringLiteral("K17"), true, {}},
            {QStringLiteral("B22"), true, QStringLiteral("G1")},
            {QStringLiteral("A05"), false, QStringLiteral("G1")},
            {QStringLiteral("C31"), true, {}},
            {QStringLiteral("D44"), false, {}},
            {QStringLiteral("K1"), true, {}},
            {QStringLiteral("B2"), true, {}}};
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

QString kindName(Kind k) {
    switch (k) {
    case Kind::Unmarked: return QStringLiteral("unmarked lines");
    case Kind::Misrouted: return QStringLiteral("misrouted");
    case Kind::LocalMisroute: return QStringLiteral("local-file misroute");
    case Kind::Lost: return QStringLiteral("lost");
    case Kind::GroupMissing: return QStringLiteral("print-group missing");
    case Kind::NotWhole: return QStringLiteral("lines not whole");
    case Kind::DroppedWritten: return QStringLiteral("dropped lines written");
    case Kind::Unclassed: return QStringLiteral("unclassed cuts");
    case Kind::WrongCutEnd: return QStringLiteral("wrong cut outcome");
    case Kind::FlagDepends: return QStringLiteral("outcome follows flags");
    case Kind::WriteFault: return QStringLiteral("write failure not reported");
    case Kind::Other: return QStringLiteral("other");
    }
    return {};
}

bool Tally::clean() const {
    for (qint64 n : count)
        if (n != 0)
            return false;
    return true;
}

QString Tally::summary() const {
    QString s = QStringLiteral("%1 runs (%2 generated, %3 cut, %4 flipped, %5 write faults), %6 split")
                    .arg(inputs)
                    .arg(generated)
                    .arg(cuts)
                    .arg(flipped)
                    .arg(faultRuns)
                    .arg(succeeded);
    for (int k = 0; k < KindCount; ++k)
        if (count[k] != 0)
            s += QStringLiteral(", %1 %2").arg(count[k]).arg(kindName(Kind(k)));
    if (clean())
        s += QStringLiteral(", clean");
    return s;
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

Runner::Outcome Runner::run(const QByteArray& input) { return runFaulted(input, {}, nullptr); }

Runner::Outcome Runner::runFaulted(const QByteArray& input, const seq::WriteFault& fault, qint64* writes) {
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

    const bool faulted = writes || !fault.refusePath.isEmpty() || fault.fullFrom >= 0;
    if (faulted)
        seq::setWriteFault(fault);
    try {
        g_.command(w_.rs, w_.ui);
    } catch (...) {
        seq::clearWriteFault();
        throw;
    }
    if (faulted) {
        if (writes)
            *writes = seq::faultCountedWrites();
        seq::clearWriteFault();
    }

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

    prefix_ = w_.rs.FilePrefix.toUpper();
    local_ = prefix_ + QStringLiteral("_LOCAL.PRN");
    log_ = prefix_ + QStringLiteral("LOG.TXT");
    return o;
}

// As lookupClient sends a code's text: a code in the master with the e-mail flag (or any code
// in the master where the flags do not matter) and a file-name-safe code to its own file, any
// other to the local file; a print group to its file, or with a group that cannot be a file
// name, to the local file when the client has his own file.
Runner::Targets Runner::targetsOf(const QByteArray& code) const {
    const QString c = QString::fromLatin1(code).trimmed();
    const MasterClient* found = nullptr;
    for (const MasterClient& m : g_.master)
        if (m.code.trimmed().compare(c, Qt::CaseInsensitive) == 0) {
            found = &m;
            break;
        }
    if (!found || code == NoOwner)
        return {local_, {}};
    const bool own = (!g_.flagsMatter || found->emailFile != flipped_) && split::isFileNamePart(c);
    Targets t;
    t.mail = own ? (g_.ownFile ? g_.ownFile(prefix_, c).toUpper() : prefix_ + u'_' + c.toUpper() + QStringLiteral(".PRN"))
                 : local_;
    const QString group = found->printGroup.trimmed();
    if (group.isEmpty())
        t.group.clear();
    else if (split::isFileNamePart(group))
        t.group = prefix_ + group.toUpper() + QStringLiteral(".PRN");
    else
        t.group = own ? local_ : QString();
    return t;
}

bool Runner::mayRead(const QByteArray& code, const QString& fileName) const {
    const Targets t = targetsOf(code);
    return fileName == t.mail || (!t.group.isEmpty() && fileName == t.group);
}

QStringList Runner::check(const QByteArray& input, const Outcome& o, Tally& t) const {
    Problems p;
    checkInto(input, o, t, p, false);
    return p.text;
}

QStringList Runner::checkMarked(const QByteArray& input, Tally& t) const {
    QStringList problems;
    for (const Piece& piece : piecesOf(input)) {
        if (!holdsText(piece.text) || markOf(piece.text))
            continue;
        ++t.count[int(Kind::Unmarked)];
        if (problems.size() < 8)
            problems << QStringLiteral("line %1 carries no marker: %2")
                            .arg(input.first(piece.at).count('\n') + 1)
                            .arg(shown(piece.text));
    }
    return problems;
}

// The keys of the lines at the end of a cut input whose owner the cut leaves unnamed: the last
// owner's lines, when his code stands nowhere in them left of a marker (his label cut away or
// cut inside its code). The splitter cannot know him: they may go to the local file.
QSet<QByteArrayView> unnamedTail(const QList<Piece>& pieces) {
    QSet<QByteArrayView> keys;
    QByteArray owner;
    qsizetype from = pieces.size();
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        const auto m = markOf(pieces[i].text);
        if (!m || m->header)
            continue;
        if (owner.isEmpty()) {
            if (m->codes.contains('+') || m->codes == NoOwner)
                return {};
            owner = m->codes;
        } else if (m->codes != owner) {
            break;
        }
        from = i;
    }
    if (owner.isEmpty())
        return {};
    for (qsizetype i = from; i < pieces.size(); ++i) {
        const QByteArrayView text = pieces[i].text;
        const qsizetype at = text.indexOf('~');
        if ((at < 0 ? text : text.first(at)).toByteArray().toUpper().contains(owner))
            return {};
    }
    for (qsizetype i = from; i < pieces.size(); ++i)
        if (const auto m = markOf(pieces[i].text))
            keys.insert(m->key);
    return keys;
}

// The keys of the head lines of a cut input that no line below them names any more: the cut
// took their owner's naming line away (or cut it inside its code), and no line of plain
// text is left after them.
QSet<QByteArrayView> unnamedHeads(const QList<Piece>& pieces) {
    QSet<QByteArrayView> keys;
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        const auto m = markOf(pieces[i].text);
        if (!m)
            continue;
        if (m->namedBelow)
            keys.insert(m->key);
        else if (!m->dropped)
            break;  // a dropped line (a name line) leaves the naming line below it to come
    }
    return keys;
}

void Runner::checkInto(const QByteArray& input, const Outcome& o, Tally& t, Problems& p, bool cut,
                       bool faulted) const {
    std::function<bool(QByteArrayView)> dropped = g_.droppedByName;
    if (!dropped)
        dropped = markedDropped;
    auto count = [&](Kind k, const QString& text) {
        // A failed write leaves files short and lines unwritten: only another client's file
        // holding a line is a fault of its own.
        if (faulted && k != Kind::Misrouted)
            return;
        ++t.count[int(k)];
        p.add(k, text);
    };

    // The box says what SplitDone says.
    const End end = endOf(o);
    if (o.boxes.size() != 1 || (end == End::Split) != (o.splitDone == 1))
        count(Kind::Other, QStringLiteral("SplitDone %1 after the boxes: %2").arg(o.splitDone).arg(o.boxes.join(u'|')));
    for (const QString& rel : o.outside)
        count(Kind::Other, QStringLiteral("changed outside the output folder: ") + rel);

    // The input's marked pieces by marker, and how the page rule may change each.
    struct In {
        QByteArrayView text;
        bool rebuilt = false;    // the splitter writes it by a rule of its own
        bool dropFirst = false;  // the page rule may drop its first byte
        bool afterBreak = false; // the page rule may drop the line break before it ("\n" + text)
    };
    const QList<Piece> pieces = piecesOf(input);
    QList<In> ins;
    QHash<QByteArrayView, QList<int>> byKey;
    const QByteArrayView key5 = QByteArrayView(input).first(qMin<qsizetype>(5, input.size()));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        In in{piece.text};
        if (g_.pageStartDrop && piece.at > 0) {
            // The page's text begins after the form feed before it.
            qsizetype feed = -1;
            if (input[piece.at - 1] == '\f')
                feed = piece.at - 1;
            else if (piece.at >= 3 && input[piece.at - 1] == '\n' && input[piece.at - 2] == '\r' &&
                     input[piece.at - 3] == '\f')
                feed = piece.at - 3;
            if (feed >= 0 && QByteArrayView(input).sliced(feed + 1).first(qMin<qsizetype>(5, input.size() - feed - 1)) != key5) {
                in.dropFirst = feed == piece.at - 1;
                in.afterBreak = feed != piece.at - 1;
            }
        }
        if (const auto m = markOf(piece.text)) {
            byKey[m->key] << int(ins.size());
            in.rebuilt = m->rebuilt;
        }
        ins << in;
    }
    QSet<QByteArrayView> unnamed;
    if (cut)
        unnamed = unnamedTail(pieces) + unnamedHeads(pieces);
    auto whole = [&](const In& in, QByteArrayView out) {
        // Where a line's form feed went is no matter of routing.
        if (in.rebuilt)
            return true;  // its marker arrived: no byte of it is compared
        QByteArrayView text = in.text;
        if (text.endsWith('\f'))
            text.chop(1);
        if (out.endsWith('\f'))
            out.chop(1);
        if (out == text)
            return true;
        if (in.dropFirst && !text.isEmpty() && out == text.sliced(1))
            return true;
        return in.afterBreak && out.size() == text.size() + 1 && out[0] == '\n' && out.sliced(1) == text;
    };

    // Where each marker arrived.
    QHash<QByteArrayView, QSet<QString>> delivered;
    for (auto [fileName, bytes] : o.files.asKeyValueRange()) {
        const QString name = fileName.toUpper();
        if (name == log_)
            continue;
        for (const Piece& piece : piecesOf(bytes)) {
            const auto m = markOf(piece.text);
            if (!m)
                continue;
            const auto from = byKey.constFind(m->key);
            bool isWhole = false;
            if (from != byKey.constEnd())
                for (int i : *from)
                    isWhole = isWhole || whole(ins[i], piece.text);
            if (from != byKey.constEnd())
                delivered[from.key()].insert(name);
            if (!isWhole) {
                QString was;
                if (from != byKey.constEnd())
                    was = QStringLiteral(" (read as: %1)").arg(shown(ins[from->first()].text));
                count(Kind::NotWhole, QStringLiteral("%1 holds a line not whole: %2%3").arg(fileName, shown(piece.text), was));
            }
            if (m->header)
                continue;  // the report's header heads every file
            bool reader = name == local_ && from != byKey.constEnd() && unnamed.contains(from.key());
            for (const QByteArray& c : m->codes.split('+'))
                reader = reader || mayRead(c, name);
            // What drops a line may stand below it, where a cut input ends before it: the
            // line is then its owners' text.
            if (m->dropped && !(cut && m->droppedBelow)) {
                count(Kind::DroppedWritten, QStringLiteral("%1 holds a line the report drops: %2").arg(fileName, shown(piece.text)));
                // Whatever the report does with the line, another client's file is no place
                // for it; in the local file it is only a line written that was to be dropped.
                if (reader || name == local_)
                    continue;
            }
            if (reader)
                continue;
            count(name == local_ ? Kind::LocalMisroute : Kind::Misrouted,
                  QStringLiteral("%1 holds a line of %2: %3")
                      .arg(fileName, m->codes == NoOwner ? QStringLiteral("no owner") : QString::fromLatin1(m->codes),
                           shown(piece.text)));
        }
    }

    // Whatever the end of the input gives, success or 62, all that was read is written to
    // its owners' files. A wrong format stops the reading at the rejected line, and the report
    // is refused as a whole.
    if (end != End::Split && end != End::CutShort)
        return;
    const QString how = end == End::Split ? QStringLiteral("split") : QStringLiteral("cut short (62)");
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto m = markOf(pieces[i].text);
        if (!m || !pieces[i].ended || m->dropped || m->optional || m->header || dropped(pieces[i].text))
            continue;
        const QSet<QString> at = delivered.value(m->key);
        if (unnamed.contains(m->key) && at.contains(local_))
            continue;
        const QList<QByteArray> codes = m->codes.split('+');
        if (codes.size() > 1) {
            bool any = false;
            for (const QByteArray& c : codes)
                for (const QString& f : at)
                    any = any || mayRead(c, f);
            if (!any)
                count(Kind::Lost, how + QStringLiteral(", but in no file of %1: %2")
                                            .arg(QString::fromLatin1(m->codes), shown(pieces[i].text)));
            continue;
        }
        const Targets want = targetsOf(m->codes);
        if (!at.contains(want.mail))
            count(Kind::Lost, how + QStringLiteral(", but not in %1%2: %3")
                                        .arg(want.mail)
                                        .arg(at.isEmpty() ? QStringLiteral(" (nowhere)") : QString())
                                        .arg(shown(pieces[i].text)));
        if (!want.group.isEmpty() && !at.contains(want.group))
            count(Kind::GroupMissing,
                  how + QStringLiteral(", but not in the group file %1: %2").arg(want.group, shown(pieces[i].text)));
    }
}

Tally Runner::checkSeeds(quint32 first, qint64 count, int keepFindings) {
    return checkSeeds(first, count, Plan{}, keepFindings);
}

void Runner::record(Tally& t, int keep, quint32 seed, const QString& what, const Problems& problems,
                    const QByteArray& input, bool whole) const {
    if (problems.text.isEmpty())
        return;
    const Finding f{seed, (what.isEmpty() ? QString() : what + QStringLiteral(":\n")) + problems.text.join(u'\n'), input};
    if (t.findings.size() < keep)
        t.findings << f;
    for (Kind k : problems.kinds) {
        for (QMap<int, Finding>* m : {&t.smallest, whole ? &t.smallestWhole : nullptr}) {
            if (!m)
                continue;
            auto it = m->find(int(k));
            if (it == m->end() || input.size() < it->input.size())
                (*m)[int(k)] = f;
        }
    }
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

void Runner::checkWriteFaults(const QByteArray& input, const Outcome& clean, quint32 seed, const Plan& plan,
                              Tally& t, int keep, const QString& what) {
    if (plan.writeFaults == 0)
        return;
    // The writes of the run, counted.
    qint64 writes = 0;
    runFaulted(input, seq::WriteFault{}, &writes);
    ++t.inputs;
    ++t.faultRuns;

    struct Try {
        seq::WriteFault fault;
        int error;
        QString what;
    };
    QList<Try> tries;
    QStringList clientFiles;
    for (const QString& name : clean.files.keys()) {
        const QString upper = name.toUpper();
        if (upper != local_ && upper != log_)
            clientFiles << name;
    }
    QRandomGenerator r(seed ^ 0x51ed2701u ^ quint32(input.size()));
    auto some = [&](int total) {
        QList<int> all;
        for (int i = 0; i < total; ++i)
            all << i;
        if (plan.writeFaults < 0 || plan.writeFaults >= total)
            return all;
        QList<int> chosen;
        for (int i = 0; i < plan.writeFaults; ++i)
            chosen << all.takeAt(qsizetype(r.bounded(quint32(all.size()))));
        return chosen;
    };
    for (int i : some(int(clientFiles.size())))
        tries << Try{{u'/' + clientFiles[i], -1}, 70, clientFiles[i] + QStringLiteral(" refused")};
    for (const QString& name : clean.files.keys())
        if (name.toUpper() == local_)
            tries << Try{{u'/' + name, -1}, 70, name + QStringLiteral(" refused")};
    for (int i : some(int(writes)))
        tries << Try{{{}, i}, 61, QStringLiteral("disk full from write %1 of %2").arg(i + 1).arg(writes)};

    for (const Try& x : tries) {
        const Outcome fo = runFaulted(input, x.fault);
        ++t.inputs;
        ++t.faultRuns;
        {
            Problems p;
            checkInto(input, fo, t, p, true, true);
            record(t, keep, seed, what + QStringLiteral(", ") + x.what, p, input);
        }
        const QString number = QString::number(x.error);
        const bool reported = fo.boxes.size() == 1 && fo.splitDone == 0 &&
                              (fo.boxes[0] == number || fo.boxes[0].startsWith(number + u' '));
        if (reported)
            continue;
        ++t.count[int(Kind::WriteFault)];
        Problems p;
        p.add(Kind::WriteFault, QStringLiteral("%1: SplitDone %2, %3").arg(x.what).arg(fo.splitDone).arg(fo.boxes.join(u'|')));
        record(t, keep, seed, what, p, input);
    }
}

Tally Runner::checkSeeds(quint32 first, qint64 count, const Plan& plan, int keepFindings) {
    Tally t;
    for (qint64 i = 0; i < count; ++i) {
        const quint32 seed = first + quint32(i);
        const QByteArray input = g_.generate(seed);
        {
            Problems marks;
            for (const QString& s : checkMarked(input, t))
                marks.add(Kind::Unmarked, s);
            record(t, keepFindings, seed, QStringLiteral("as generated"), marks, input, true);
        }
        const Outcome o = run(input);
        ++t.inputs;
        ++t.generated;
        if (o.splitDone == 1)
            ++t.succeeded;
        const End whole = endOf(o);
        {
            Problems p;
            checkInto(input, o, t, p, false);
            record(t, keepFindings, seed, {}, p, input, true);
        }

        // The same input with every flag flipped: routing holds, and the outcome is the same.
        auto flip = [&](const QByteArray& in, const Outcome& as, const QString& what, bool isCut) {
            Runner& f = flippedRunner();
            const Outcome fo = f.run(in);
            ++t.inputs;
            ++t.flipped;
            Problems p;
            if (fo.splitDone != as.splitDone || fo.boxes != as.boxes) {
                ++t.count[int(Kind::FlagDepends)];
                p.add(Kind::FlagDepends,
                      QStringLiteral("with the flags flipped: SplitDone %1, %2; as generated: SplitDone %3, %4")
                          .arg(fo.splitDone)
                          .arg(fo.boxes.join(u'|'))
                          .arg(as.splitDone)
                          .arg(as.boxes.join(u'|')));
            }
            f.checkInto(in, fo, t, p, isCut);
            record(t, keepFindings, seed, what + QStringLiteral(" (flags flipped)"), p, in, !isCut);
        };
        if (plan.flipFlags)
            flip(input, o, QStringLiteral("whole"), false);

        for (qsizetype cut : cutsOf(input, seed, plan)) {
            const QByteArray part = input.first(cut);
            const Outcome co = run(part);
            ++t.inputs;
            ++t.cuts;
            Problems p;
            const End end = endOf(co);
            const Grammar::CutEnd want = g_.cutEnd ? g_.cutEnd(input, cut) : Grammar::CutEnd::Either;
            const int lineNo = int(part.count('\n')) + 1;
            const QString what = QStringLiteral("cut at byte %1 (line %2)").arg(cut).arg(lineNo);
            if (want == Grammar::CutEnd::Either) {
                ++t.count[int(Kind::Unclassed)];
                p.add(Kind::Unclassed, QStringLiteral("unclassed cut; it ends as %1").arg(co.boxes.join(u'|')));
            }
            // A cut ends as its class says, or as the whole input ends (a line it refuses).
            const bool allowed = end == End::Split      ? want != Grammar::CutEnd::CutShort
                                 : end == End::CutShort ? want != Grammar::CutEnd::Split
                                                        : whole != End::Split && co.boxes == o.boxes;
            if (!allowed) {
                ++t.count[int(Kind::WrongCutEnd)];
                p.add(Kind::WrongCutEnd, QStringLiteral("cut, ends as %1 (class %2); whole, as %3")
                                             .arg(co.boxes.join(u'|'))
                                             .arg(want == Grammar::CutEnd::Split      ? QStringLiteral("split")
                                                  : want == Grammar::CutEnd::CutShort ? QStringLiteral("cut short")
                                                                                      : QStringLiteral("none"))
                                             .arg(o.boxes.join(u'|')));
            }
            checkInto(part, co, t, p, true);
            record(t, keepFindings, seed, what, p, part);
            if (plan.flipCuts)
                flip(part, co, what, true);
            // A write that fails while the cut is read is what the run reports, not the 62.
            if (end == End::CutShort)
                checkWriteFaults(part, co, seed + quint32(cut), plan, t, keepFindings, what);
        }
    }
    return t;
}

}  // namespace routing
