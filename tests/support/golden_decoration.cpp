/*
 * Checks that splitters and converters ignore decorations added to a golden case's print file. A
 * decoration is an extra line, a printer control sequence, head lines or a moved form feed.
 * decorate takes a Rule's layout of the case's lines and builds decorated inputs from candidates
 * drawn by a generator seeded from the rule and case names. check first reruns the case
 * undecorated, then runs each decorated input from a temporary copy of the case with the golden
 * update switch forced on, so golden::runCase writes the outputs, and compares them with the
 * case's expected files. addRows and runRow drive this as a data-driven QTest, and counts()
 * gathers per-rule totals across rows for tally.
 */
#include "support/golden_decoration.h"

#include "platform/printer_control.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <utility>

namespace deco {

namespace {

// Decorations that are whole lines ending in CR LF (HeadingEndsAboveLabel is two such lines),
// tried at every place that does not exclude them.
constexpr Kind kLineKinds[] = {Kind::RulerDashes,  Kind::RulerEquals,  Kind::RulerBoxSingle,
                               Kind::RulerBoxDouble, Kind::BoxedBars,  Kind::BoxedLines,
                               Kind::HeadingLine,  Kind::HeadingInLine, Kind::CodeAtColumns,
                               Kind::CodeElsewhere, Kind::LabelNoClient, Kind::Blank,
                               Kind::PageCounter,  Kind::HeadingEndsAboveLabel};
// Sequences with no line end of their own: they are put directly before a line's text, after its
// leading form feeds, and beforeALine recognises a kind by its presence in this list.
constexpr Kind kControlKinds[] = {Kind::EscNoParameter, Kind::EscOneParameterX, Kind::EscOneParameter3,
                                  Kind::EscTwoParameters, Kind::Dc2, Kind::Si, Kind::Dc4};
// Head lengths every kind of head is tried with (the rest are sampled): the ends of the range
// and the lengths round the look-aheads that readers of heads have used.
constexpr int kHeadLengthsAlways[] = {1, 8, 9, 14, 15, 30};
// Head decorations are tried with 1 up to this many lines; lengths outside kHeadLengthsAlways only
// compete in the shuffled remainder.
constexpr int kMostHeadLines = 30;
// How many described differences check keeps for a case, unless VANTRELL_DECORATION_ALL is set.
constexpr int kDifferencesShown = 5;

// A missing or unreadable file reads as empty, so an absent master.csv or outcome.txt behaves like
// an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first; a failed open or a short write stops the whole test process
// through qFatal, so no run starts from a half-written copy.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The input split at its CR LF line ends; `starts` holds each line's first byte.
struct Split {
    Lines lines;
    // starts[i] is the byte offset of lines[i] in the input; decorate inserts its bytes at these
    // offsets.
    QList<qsizetype> starts;
    bool lastEnded = true;  // the last line has its CR LF
};

// Example: "A\r\nB" gives lines "A" and "B", starts 0 and 3, and lastEnded false; input ending in
// CR LF yields no empty last line, and empty input yields no lines with lastEnded true.
Split splitLines(const QByteArray& input) {
    Split s;
    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype end = input.indexOf("\r\n", at);
        s.starts << at;
        if (end < 0) {
            s.lines << input.mid(at);
            s.lastEnded = false;
            break;
        }
        s.lines << input.mid(at, end - at);
        at = end + 2;
    }
    return s;
}

// A line counts as a ruler when, after trimming, it is not empty and each byte is one of -=_*+| or
// has a value of 0xB0 or more, as the box rulers built below do; "----" and "+--+" qualify,
// "--A--" does not.
bool isRuler(QByteArrayView text) {
    const QByteArrayView t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (char c : t)
        if (!QByteArrayView("-=_*+|").contains(c) && uchar(c) < 0xB0)
            return false;
    return true;
}

// A line without its form feeds and the printer control sequences before its text.
QByteArray withoutControls(QByteArray line) {
    // Form feeds are removed wherever they stand in the line, before the control prefix is
    // measured.
    line.replace('\f', "");
    // Only the sequences printer::textStart finds ahead of the text are cut; control bytes later
    // in the line stay.
    return line.mid(printer::textStart(line));
}

// The first line of text: printer control bytes, blanks and rulers aside.
QByteArray firstTextLine(const Lines& lines) {
    // The line is returned with its leading blanks; callers trim it where they need to. Empty when
    // every line is blank, a ruler or only controls.
    for (const QByteArray& l : lines) {
        const QByteArray t = withoutControls(l);
        if (!t.trimmed().isEmpty() && !isRuler(t))
            return t;
    }
    return {};
}

QList<QByteArray> masterCodes(const QString& caseDir) {
    QList<QByteArray> codes;
    const QList<QByteArray> rows = readAll(QDir(caseDir).filePath(QStringLiteral("master.csv"))).split('\n');
    const QList<QByteArray> names = rows.value(0).trimmed().split(',');
    const qsizetype col = names.indexOf("MSACCODE");
    if (col < 0)
        return codes;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QByteArray code = rows[i].trimmed().split(',').value(col).replace('"', "").trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

// A negative count gives no spaces rather than failing.
QByteArray spaces(int n) { return QByteArray(qMax(0, n), ' '); }

// Makes the bytes of line and control decorations for one case from the rule's texts and the
// case's master codes; decorate fills the heading, headingLine and firstLine before it asks for
// any bytes.
struct Builder {
    const Texts& texts;
    QByteArray headingLine;  // the heading as it stands on its line
    QByteArray heading;      // its text alone
    QList<QByteArray> codes;
    QByteArray firstLine;    // the input's first line of text, trimmed

    // Example: codes A1, B22 and C3 with owner b22 leave A1 and C3 (the comparison ignores case),
    // and pick 5 takes 5 % 2 = 1, C3. With no other code the fixed code Z99 is used.
    QByteArray otherCode(const QByteArray& owner, quint32 pick) const {
        QList<QByteArray> others;
        for (const QByteArray& c : codes)
            if (c.compare(owner, Qt::CaseInsensitive) != 0)
                others << c;
        return others.isEmpty() ? QByteArray("Z99") : others[pick % others.size()];
    }

    // The decoration's bytes (lines with CR LF, or the control bytes).
    QByteArray bytes(Kind kind, const QByteArray& owner, quint32 pick) const {
        // The same owner and pick always give the same bytes; decorate calls this with pick 0 only
        // to learn whether a label kind yields anything.
        const QByteArray other = otherCode(owner, pick);
        auto line = [](const QByteArray& text) { return text + "\r\n"; };
        switch (kind) {
        case Kind::RulerDashes: return line(QByteArray(64, '-'));
        case Kind::RulerEquals: return line(QByteArray(64, '='));
        case Kind::RulerBoxSingle: return line('\xDA' + QByteArray(62, '\xC4') + '\xBF');
        case Kind::RulerBoxDouble: return line('\xC9' + QByteArray(62, '\xCD') + '\xBB');
        case Kind::BoxedBars: return line("| SUBJECT TO MUMBAI JURISDICTION    E.& O.E.                   |");
        case Kind::BoxedLines: return line("\xB3 SUBJECT TO MUMBAI JURISDICTION    E.& O.E.                   \xB3");
        case Kind::HeadingLine: return line(headingLine);
        case Kind::HeadingInLine: return line("  BEING AMOUNT RECEIVED FROM " + heading + " BY CHEQUE");
        case Kind::CodeAtColumns:
            return line(spaces(texts.codeColumn) + other.leftJustified(texts.codeWidth, ' ') +
                        "  TRANSFER OF SHARES 100 RELIANCE");
        case Kind::CodeElsewhere: return line("    OFF-MARKET TRANSFER TO " + other + " (COUNTERPARTY)");
        // Empty when the rule's own labelLine returns nothing for this code, and decorate then
        // does not offer the candidate.
        case Kind::LabelNoClient: {
            const QByteArray l = labelLine(other);
            return l.isEmpty() ? QByteArray() : line(l);
        }
        case Kind::HeadingEndsAboveLabel: {
            // Only for rules whose texts set headingAboveLabel: a line ending with the input's
            // first text line, then a label line, inserted together as one decoration.
            const QByteArray l = texts.headingAboveLabel ? labelLine(other) : QByteArray();
            return l.isEmpty() ? QByteArray() : line("                    FOR " + firstLine) + line(l);
        }
        case Kind::Blank: return line({});
        case Kind::PageCounter: return line(spaces(30) + "Page 2 of 3");
        case Kind::EscNoParameter: return QByteArray("\x1b" "E");
        case Kind::EscOneParameterX: return QByteArray("\x1bx\x01", 3);
        case Kind::EscOneParameter3: return QByteArray("\x1b" "3\x18", 3);
        // The length is passed because the sequence holds a zero byte, which would otherwise end
        // the literal.
        case Kind::EscTwoParameters: return QByteArray("\x1b$\x0a\x00", 4);
        case Kind::Dc2: return QByteArray("\x12");
        case Kind::Si: return QByteArray("\x0f");
        case Kind::Dc4: return QByteArray("\x14");
        // These kinds get their bytes from headLines and movedFormFeeds, not from here.
        case Kind::HeadLines:
        case Kind::FormFeedEndingLine:
        case Kind::FormFeedStartingLine: break;
        }
        return {};
    }

    QByteArray labelLine(const QByteArray& other) const {
        // A rule's own labelLine function takes precedence; otherwise the rule's label text and
        // the other code go into a fixed transfer entry line.
        return texts.labelLine ? texts.labelLine(other)
                               : "  TRANSFER ENTRY " + texts.label + "  31/03/2004      " + other + "  CONFIRMED";
    }

    // The sample lines repeat in order: 12 head lines are the nine samples followed by the first
    // three again, each ending in CR LF.
    static QByteArray headLines(int count) {
        static const QByteArray kinds[] = {
            "  SHRI RAMESH KANTILAL SHAH",
            "  14, SHANTI NIWAS, MARINE DRIVE",
            "  MUMBAI - 400 002",
            '\xDA' + QByteArray(50, '\xC4') + '\xBF',
            "\xB3 TEL : 2204 1234          FAX : 2204 5678          \xB3",
            '\xC0' + QByteArray(50, '\xC4') + '\xD9',
            "+" + QByteArray(50, '-') + "+",
            "| PAN : AAAPS1234K                                 |",
            '\xC9' + QByteArray(50, '\xCD') + '\xBB',
        };
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += kinds[i % std::size(kinds)] + "\r\n";
        return out;
    }
};

// Every form feed that stands on a line of its own, at the end of the line before it (where
// that line has text) and at the start of the line after it: the same page end.
QList<Decorated> movedFormFeeds(const Split& split, const QByteArray& input) {
    QList<Decorated> out;
    const qsizetype n = split.lines.size();
    // i + 1 < n: a form feed on the input's last line has no line after it and is not moved.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (split.lines[i] != "\f")
            continue;
        const qsizetype at = split.starts[i];
        auto add = [&](Kind kind, QByteArray bytes) {
            Decorated d;
            d.kind = kind;
            d.line = int(i);
            d.input = std::move(bytes);
            d.description = QStringLiteral("%1 (the form feed of line %2)").arg(kindName(kind)).arg(i + 1);
            out << d;
        };
        // Example: "AB\r\n\f\r\nCD\r\n" gives "AB\f\r\nCD\r\n": the form feed goes before the
        // previous line's CR LF and the three bytes of its own line go. This variant is made only
        // when the previous line has text.
        if (i > 0 && !split.lines[i - 1].isEmpty())
            add(Kind::FormFeedEndingLine, input.left(at - 2) + '\f' + input.mid(at - 2, 2) + input.mid(at + 3));
        // For the same input this gives "AB\r\n\fCD\r\n": the form feed is kept and its CR LF
        // removed, so it starts the next line.
        add(Kind::FormFeedStartingLine, input.left(at + 1) + input.mid(at + 3));
    }
    return out;
}

// One decoration not yet built; index points into layout.heads for HeadLines and into
// layout.places for every other kind.
struct Candidate {
    Kind kind;
    int index;   // into places or heads
    int count;   // head lines
};

}  // namespace

// These names also key the candidate groups in decorate, so two kinds sharing a name would be
// drawn as a single group.
QString kindName(Kind kind) {
    switch (kind) {
    case Kind::RulerDashes: return QStringLiteral("ruler -----");
    case Kind::RulerEquals: return QStringLiteral("ruler =====");
    case Kind::RulerBoxSingle: return QStringLiteral("box-drawn ruler 218/196/191");
    case Kind::RulerBoxDouble: return QStringLiteral("box-drawn ruler 201/205/187");
    case Kind::BoxedBars: return QStringLiteral("boxed line | |");
    case Kind::BoxedLines: return QStringLiteral("boxed line 179 179");
    case Kind::HeadingLine: return QStringLiteral("heading line");
    case Kind::HeadingInLine: return QStringLiteral("heading inside a line");
    case Kind::CodeAtColumns: return QStringLiteral("other code at the code's columns");
    case Kind::CodeElsewhere: return QStringLiteral("other code elsewhere");
    case Kind::LabelNoClient: return QStringLiteral("label with another code, no client line");
    case Kind::Blank: return QStringLiteral("blank line");
    case Kind::PageCounter: return QStringLiteral("\"Page n of N\"");
    case Kind::EscNoParameter: return QStringLiteral("ESC E");
    case Kind::EscOneParameterX: return QStringLiteral("ESC x 1");
    case Kind::EscOneParameter3: return QStringLiteral("ESC 3 24");
    case Kind::EscTwoParameters: return QStringLiteral("ESC $ 10 0");
    case Kind::Dc2: return QStringLiteral("DC2");
    case Kind::Si: return QStringLiteral("SI");
    case Kind::Dc4: return QStringLiteral("DC4");
    case Kind::HeadLines: return QStringLiteral("head lines");
    case Kind::FormFeedEndingLine: return QStringLiteral("form feed at the end of the line before");
    case Kind::FormFeedStartingLine: return QStringLiteral("form feed at the start of the line after");
    case Kind::HeadingEndsAboveLabel: return QStringLiteral("line ending with the heading over a label line");
    }
    return {};
}

// True for the control kinds only: their bytes have no line end and join the line they precede
// instead of forming one.
bool beforeALine(Kind kind) { return std::find(std::begin(kControlKinds), std::end(kControlKinds), kind) != std::end(kControlKinds); }

QList<Decorated> decorate(const Rule& rule, const QString& caseDir) {
    const QByteArray input = readAll(QDir(caseDir).filePath(QStringLiteral("input.prn")));
    const Split split = splitLines(input);
    const Layout layout = rule.layout(split.lines);

    // Built with only the codes; heading, headingLine and firstLine are set below, before the
    // first call to bytes.
    Builder build{rule.texts, {}, {}, masterCodes(caseDir), {}};
    if (!rule.texts.heading.isEmpty()) {
        for (const QByteArray& l : split.lines)
            if (l.contains(rule.texts.heading)) {
                // The heading as it stands, without what the head prints right of it on the
                // same line (a stamp text, a date).
                const QByteArray plain = withoutControls(l);
                // Example: heading "CONTRACT NOTE" on "  CONTRACT NOTE     01/02/2004" gives "
                // CONTRACT NOTE". Only the first line holding the heading is used.
                build.headingLine = plain.left(plain.indexOf(rule.texts.heading) + rule.texts.heading.size());
                break;
            }
        build.heading = rule.texts.heading;
    }
    // With no heading text set, or none found on any line, the first line of text stands in as the
    // heading line, and its trimmed form as the heading.
    if (build.headingLine.isEmpty())
        build.headingLine = firstTextLine(split.lines);
    if (build.heading.isEmpty())
        build.heading = build.headingLine.trimmed();
    build.firstLine = firstTextLine(split.lines).trimmed();

    // Every candidate, grouped by its kind and the kind of place.
    QMap<QString, QList<Candidate>> groups;
    QList<Candidate> rest;
    const qsizetype n = split.lines.size();
    for (int p = 0; p < layout.places.size(); ++p) {
        const Place& place = layout.places[p];
        // A place may lie at n, after the last line, only when that line ends in CR LF, so every
        // insertion begins a line.
        if (place.line < 0 || place.line > n || (place.line == n && !split.lastEnded))
            continue;
        // Label kinds are offered only where they yield bytes for this owner; the probe uses pick
        // 0, and the real pick later picks among the same codes.
        for (Kind k : kLineKinds)
            if (!place.without.contains(k) &&
                ((k != Kind::LabelNoClient && k != Kind::HeadingEndsAboveLabel) || !build.bytes(k, place.owner, 0).isEmpty()))
                groups[kindName(k) + u'/' + place.what] << Candidate{k, p, 0};
        // Control kinds need a line to stand before, so they are never offered at n.
        if (place.controls && place.line < n)
            for (Kind k : kControlKinds)
                if (!place.without.contains(k))
                    groups[kindName(k) + u'/' + place.what] << Candidate{k, p, 0};
    }
    for (int h = 0; h < layout.heads.size(); ++h) {
        const Head& head = layout.heads[h];
        if (head.line < 0 || head.line > n)
            continue;
        // Each head gets every length from 1 to kMostHeadLines; the lengths in kHeadLengthsAlways
        // get a group each, so one of them is always run.
        for (int count = 1; count <= kMostHeadLines; ++count) {
            const bool always = std::find(std::begin(kHeadLengthsAlways), std::end(kHeadLengthsAlways),
                                          count) != std::end(kHeadLengthsAlways);
            if (always)
                groups[QStringLiteral("head of %1 lines/").arg(count) + head.what] << Candidate{Kind::HeadLines, h, count};
            else
                rest << Candidate{Kind::HeadLines, h, count};
        }
    }

    // The seed hashes the rule name and the case folder name, so the same rule and case draw the
    // same decorations on every run.
    QRandomGenerator gen(qHash(rule.name + u'/' + QDir(caseDir).dirName()));
    QList<Candidate> chosen;
    // One candidate is drawn from each group, in the QMap's key order; the rest of the group joins
    // the remainder.
    for (QList<Candidate>& g : groups) {
        const qsizetype pick = gen.bounded(qsizetype(g.size()));
        chosen << g[pick];
        g.removeAt(pick);
        rest << g;
    }
    std::shuffle(rest.begin(), rest.end(), gen);
    // Group picks are all kept even when they alone reach mostRuns: 40 groups with mostRuns 60 run
    // 40 picks plus 20 from the remainder, and with mostRuns 30 they run all 40.
    for (qsizetype i = 0; i < rest.size() && chosen.size() < rule.mostRuns; ++i)
        chosen << rest[i];

    QList<Decorated> out;
    for (const Candidate& c : chosen) {
        Decorated d;
        d.kind = c.kind;
        if (c.kind == Kind::HeadLines) {
            const Head& head = layout.heads[c.index];
            d.line = head.line;
            d.owner = head.owner;
            // Head lines need no owner's code, so no pick is drawn for them.
            d.inserted = Builder::headLines(c.count);
            d.description = QStringLiteral("%1 head lines before line %2 (%3, %4)")
                                .arg(c.count)
                                .arg(d.line + 1)
                                .arg(head.what, QString::fromLatin1(head.owner));
        } else {
            const Place& place = layout.places[c.index];
            d.line = place.line;
            d.owner = place.owner;
            // The pick is drawn here, so which other code a line shows can differ between
            // candidates but not between runs.
            d.inserted = build.bytes(c.kind, place.owner, gen.generate());
            // Controls put before a line the splitter drops leave its output as it was, so check
            // compares such runs byte for byte.
            d.lineDropped = place.lineDropped && beforeALine(c.kind);
            d.description = QStringLiteral("%1 before line %2 (%3, %4)")
                                .arg(kindName(c.kind))
                                .arg(d.line + 1)
                                .arg(place.what, QString::fromLatin1(place.owner));
        }
        qsizetype at = d.line < n ? split.starts[d.line] : input.size();
        // Control bytes go after any form feeds that start the line, so a page break stays first
        // and the controls stand directly before the text.
        if (beforeALine(c.kind))
            while (at < input.size() && input[at] == '\f')
                ++at;
        d.input = input.left(at) + d.inserted + input.mid(at);
        out << d;
    }
    // Moved form feeds are added on top of the drawn candidates and do not count against mostRuns.
    if (rule.formFeedsMoved && rule.converter)
        out << movedFormFeeds(split, input);
    return out;
}

namespace {

// The positions q at which `got` is `want` with `inserted` put in: want.left(q) + inserted + want.mid(q).
QList<qsizetype> insertionsAt(const QByteArray& want, const QByteArray& got, const QByteArray& inserted) {
    // Example: want "ab", got "aXb", inserted "X": the common prefix is 1 and the common suffix 1,
    // so only q = 1 is tried and matches. For want "aa", got "aaa", inserted "a", each of q = 0, 1
    // and 2 matches. A size mismatch yields no position.
    QList<qsizetype> out;
    if (got.size() != want.size() + inserted.size())
        return out;
    qsizetype prefix = 0;
    while (prefix < want.size() && want[prefix] == got[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < want.size() && want[want.size() - 1 - suffix] == got[got.size() - 1 - suffix])
        ++suffix;
    for (qsizetype q = want.size() - suffix; q <= prefix; ++q)
        if (QByteArrayView(got).sliced(q, inserted.size()) == QByteArrayView(inserted))
            out << q;
    return out;
}

// Bytes below 0x20 and DEL show as two hex digits in angle brackets, CR as <0d>; bytes from 0x80
// show as their Latin-1 characters.
QString escapedLine(QByteArrayView bytes) {
    QString out;
    for (char c : bytes) {
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7f)
            out += QStringLiteral("<%1>").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += QChar(u);
    }
    return out;
}

// The first line where two texts differ.
QString firstDifference(const QByteArray& want, const QByteArray& got) {
    // Splitting at LF leaves each CR at its line's end, where escapedLine shows it as <0d>. A line
    // present in one text only is compared with an empty one.
    const QList<QByteArray> a = want.split('\n'), b = got.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1: expected \"%2\", got \"%3\"")
                .arg(i + 1)
                .arg(escapedLine(a.value(i)), escapedLine(b.value(i)));
    return QStringLiteral("same lines, different bytes");
}

// Whether text ends with the line (CR LF included); a page splitter may have taken the form
// feed and the first byte of a page's first line off.
bool endsWithLine(QByteArrayView text, QByteArrayView line) {
    // Example: for the line "\fABCDEF\r\n" the text may end with it whole, with "ABCDEF\r\n" or
    // with "BCDEF\r\n"; a line is shortened only while at least 6 bytes remain, and shorter lines
    // must match whole.
    if (line.isEmpty())
        return false;
    for (qsizetype cut = 0; cut <= 2 && line.size() - cut >= 6; ++cut)
        if (text.endsWith(line.sliced(cut)))
            return true;
    return text.endsWith(line);
}

// Whether text begins with the line; a line that begins with a form feed begins a page, which
// a page splitter writes with what it puts after the form feed.
bool beginsWithLine(QByteArrayView text, QByteArrayView line) {
    if (line.isEmpty())
        return false;
    // Any text starting with a form feed matches a line that starts with one, whatever follows it.
    return text.startsWith(line) || (line.front() == '\f' && text.startsWith('\f'));
}

bool namesOwner(const QString& fileName, const QByteArray& owner) {
    // Example: owner B22 matches "REP_b22.TXT" and "REP_B22.PRN", as the base name is taken
    // without its last suffix and compared without case; an empty owner matches nothing.
    return !owner.isEmpty() &&
           QFileInfo(fileName).completeBaseName().endsWith(u'_' + QString::fromLatin1(owner), Qt::CaseInsensitive);
}

// The differences of a splitter's decorated run from its golden output.
QStringList splitterDifferences(const Decorated& d, const Lines& lines, const QMap<QString, QByteArray>& want,
                                const QMap<QString, QByteArray>& got) {
    // A file that differs passes only when it is the golden file with the inserted bytes at a line
    // start, next to one of the place's neighbouring lines, or, for controls, directly before the
    // line's text. The decoration must land in some file, and in the owner's file when the owner
    // has one.
    QStringList problems;
    const bool control = beforeALine(d.kind);
    // The neighbours: the two lines before the place and the two after it (one of each may be
    // a line the splitter drops).
    QByteArray before[2], after[2];
    for (int k = 0; k < 2; ++k) {
        if (d.line - 1 - k >= 0)
            before[k] = lines[d.line - 1 - k] + "\r\n";
        if (d.line + k < lines.size())
            after[k] = lines[d.line + k] + "\r\n";
    }
    // The line a control sequence stands before, as written (a splitter may leave its form
    // feeds off).
    QByteArray text = d.line < lines.size() ? lines[d.line] : QByteArray();
    while (text.startsWith('\f'))
        text.remove(0, 1);
    if (text.contains('\f'))
        text.truncate(text.indexOf('\f'));

    QSet<QString> holding;
    // Names from both sides are checked in sorted order, so missing and new files are reported in
    // a stable order.
    QSet<QString> names(want.keyBegin(), want.keyEnd());
    for (auto it = got.keyBegin(); it != got.keyEnd(); ++it)
        names.insert(*it);
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    for (const QString& name : sorted) {
        if (!got.contains(name)) {
            problems << QStringLiteral("%1 missing").arg(name);
            continue;
        }
        if (!want.contains(name)) {
            problems << QStringLiteral("new file %1: %2").arg(name, escapedLine(got[name].left(120)));
            continue;
        }
        // g is the golden file and o the run's output.
        const QByteArray& g = want[name];
        const QByteArray& o = got[name];
        if (g == o)
            continue;
        bool placed = false;
        for (qsizetype q : insertionsAt(g, o, d.inserted)) {
            // After a control insertion, a position just after a form feed also counts as a line
            // start.
            const bool lineStart = q == 0 || g[q - 1] == '\n' || (control && g[q - 1] == '\f');
            if (!lineStart)
                continue;
            if (control)
                placed = QByteArrayView(g).sliced(q).startsWith(text);
            else
                for (int k = 0; k < 2 && !placed; ++k)
                    placed = endsWithLine(QByteArrayView(g).first(q), before[k]) ||
                             beginsWithLine(QByteArrayView(g).sliced(q), after[k]);
            if (placed)
                break;
        }
        if (placed)
            holding.insert(name);
        else
            problems << QStringLiteral("%1 differs: %2").arg(name, firstDifference(g, o));
    }
    // With every file unchanged the decoration was lost, which is a problem even though nothing
    // differs.
    if (problems.isEmpty() && holding.isEmpty())
        problems << QStringLiteral("the decoration is in no file");
    // The owner check runs only once everything else passes; an owner without a file of its own in
    // the golden output is not checked.
    if (problems.isEmpty() && !d.owner.isEmpty()) {
        bool ownerHasFile = false, ownerHolds = false;
        for (auto it = want.keyBegin(); it != want.keyEnd(); ++it)
            if (namesOwner(*it, d.owner)) {
                ownerHasFile = true;
                ownerHolds = ownerHolds || holding.contains(*it);
            }
        if (ownerHasFile && !ownerHolds) {
            QStringList in(holding.begin(), holding.end());
            in.sort();
            problems << QStringLiteral("the decoration is not in %1's file but in %2")
                            .arg(QString::fromLatin1(d.owner), in.join(QStringLiteral(", ")));
        }
    }
    return problems;
}

// Every file must match byte for byte: a converter's output, or a splitter's when its decoration
// was on a dropped line, must not change at all.
QStringList converterDifferences(const QMap<QString, QByteArray>& want, const QMap<QString, QByteArray>& got) {
    QStringList problems;
    for (auto [name, bytes] : want.asKeyValueRange()) {
        if (!got.contains(name))
            problems << QStringLiteral("%1 missing").arg(name);
        else if (got[name] != bytes)
            problems << QStringLiteral("%1 differs: %2").arg(name, firstDifference(bytes, got[name]));
    }
    for (auto it = got.keyBegin(); it != got.keyEnd(); ++it)
        if (!want.contains(*it))
            problems << QStringLiteral("new file %1").arg(*it);
    return problems;
}

void copyFolder(const QString& from, const QString& to) {
    // Files are copied recursively, hidden ones included, keeping their paths relative to from.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        writeAll(QDir(to).filePath(QDir(from).relativeFilePath(path)), readAll(path));
    }
}

// The run writes its golden files of a decorated input into the copy's expected/ (the golden
// runner's update mode); the note it leaves for each is ours, not the user's.
QtMessageHandler previousHandler = nullptr;
// Only the notes of the forced update mode are dropped; every other message reaches the handler
// runDecorated replaced.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("golden files written for")))
        return;
    previousHandler(type, context, message);
}

struct Output {
    QMap<QString, QByteArray> files;
    QString outcome;
    QString problems;
};

// Each run writes its own input.prn, and the expected folder is deleted after reading, so no run
// sees an earlier run's outputs.
Output runDecorated(const QString& copyDir, const QByteArray& input, const golden::Command& command) {
    writeAll(QDir(copyDir).filePath(QStringLiteral("input.prn")), input);
    const QByteArray before = qgetenv("VANTRELL_UPDATE_GOLDEN");
    // Update mode makes runCase write expected/ and outcome.txt from the run instead of comparing
    // them, which is how the outputs are collected.
    qputenv("VANTRELL_UPDATE_GOLDEN", "1");
    previousHandler = qInstallMessageHandler(quietHandler);
    Output out;
    out.problems = golden::runCase(copyDir, command);
    qInstallMessageHandler(previousHandler);
    // qgetenv gives a null array only for an unset variable, so an unset variable is unset again,
    // and any earlier value, even an empty one, is restored.
    if (before.isNull())
        qunsetenv("VANTRELL_UPDATE_GOLDEN");
    else
        qputenv("VANTRELL_UPDATE_GOLDEN", before);
    const QString expected = QDir(copyDir).filePath(QStringLiteral("expected"));
    out.files = golden::folderFiles(expected);
    QDir(expected).removeRecursively();
    out.outcome = QString::fromLatin1(readAll(QDir(copyDir).filePath(QStringLiteral("outcome.txt"))));
    return out;
}

// Runs and differences per rule name, summed over all rows of the test process; tally reads them
// at the end.
QMap<QString, QPair<int, int>>& counts() {
    static QMap<QString, QPair<int, int>> c;
    return c;
}

}  // namespace

CaseResult check(const Rule& rule, const QString& caseDir) {
    CaseResult result;
    // A rule with commandFor picks the command per case; otherwise its single command serves every
    // case.
    const golden::Command command = rule.commandFor ? rule.commandFor(caseDir) : rule.command;
    // The golden files are the golden suites' to write, never this check's.
    if (qEnvironmentVariableIntValue("VANTRELL_UPDATE_GOLDEN") == 1) {
        result.golden = QStringLiteral("VANTRELL_UPDATE_GOLDEN is set: the golden files are not checked here");
        return result;
    }
    // The undecorated run must match first: the decorated runs are judged against the same golden
    // files, and with a mismatch the check ends with no runs.
    result.golden = golden::runCase(caseDir, command);
    if (!result.golden.isEmpty())
        return result;

    // A copy of the case (and of the layout records its converter's cases share) to run from.
    QTemporaryDir tmp;
    const QDir source(caseDir);
    const QString copyDir = tmp.filePath(QStringLiteral("cases/") + source.dirName());
    // Only the files at the case's top level are copied: input.prn is written anew for each run,
    // outcome.txt by the run itself, and expected/ is a folder, so it is not copied.
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden))
        if (name != u"input.prn" && name != u"outcome.txt")
            writeAll(QDir(copyDir).filePath(name), readAll(source.filePath(name)));
    for (const QString& sub : {QStringLiteral("program"), QStringLiteral("before")})
        if (source.exists(sub))
            copyFolder(source.filePath(sub), QDir(copyDir).filePath(sub));
    // A shared contract.txt goes beside the copied case folder, where runCase looks for it.
    if (!source.exists(QStringLiteral("contract.txt")) && source.exists(QStringLiteral("../contract.txt")))
        writeAll(tmp.filePath(QStringLiteral("cases/contract.txt")),
                 readAll(source.filePath(QStringLiteral("../contract.txt"))));

    const QMap<QString, QByteArray> want = golden::folderFiles(source.filePath(QStringLiteral("expected")));
    const QString wantOutcome = QString::fromLatin1(readAll(source.filePath(QStringLiteral("outcome.txt"))));
    const QByteArray input = readAll(source.filePath(QStringLiteral("input.prn")));
    const Lines lines = splitLines(input).lines;
    // A print file named like an output stands among the outputs as it was read: decorated.
    QString printFile;
    // When several expected files equal the input, the last in name order is taken as the print
    // file.
    for (auto [name, bytes] : want.asKeyValueRange())
        if (bytes == input)
            printFile = name;
    QMap<QString, QByteArray> wantWritten = want;
    wantWritten.remove(printFile);

    for (const Decorated& d : decorate(rule, caseDir)) {
        ++result.runs;
        Output got = runDecorated(copyDir, d.input, command);
        QStringList problems;
        // The print file is taken out of the run's files, so it is compared only here, with the
        // decorated input.
        if (!printFile.isEmpty() && got.files.take(printFile) != d.input)
            problems << QStringLiteral("%1: the print file is not the input as it was read").arg(printFile);
        if (!got.problems.isEmpty())
            problems << got.problems;
        if (got.outcome != wantOutcome)
            problems << QStringLiteral("outcome differs:\n--- expected\n%1--- got\n%2").arg(wantOutcome, got.outcome);
        // Converters and dropped-line controls must leave the output unchanged; other splitter
        // runs may place the inserted bytes next to their line.
        problems << (rule.converter || d.lineDropped ? converterDifferences(wantWritten, got.files)
                                                     : splitterDifferences(d, lines, wantWritten, got.files));
        if (problems.isEmpty())
            continue;
        ++result.differences;
        // Every differing run is counted, but only the first kDifferencesShown are described
        // unless VANTRELL_DECORATION_ALL is set.
        if (result.first.size() < kDifferencesShown || qEnvironmentVariableIsSet("VANTRELL_DECORATION_ALL"))
            result.first << d.description + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
    }
    return result;
}

// Rows are named "<rule name>/<case folder>", in folder name order; report holds the rule's index
// in rules, which runRow uses to find the rule again.
void addRows(const QList<Rule>& rules) {
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("caseDir");
    for (int r = 0; r < rules.size(); ++r) {
        const QDir dir(QStringLiteral(VANTRELL_FIXTURES) + u'/' + rules[r].area + u'/' + rules[r].folder);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            QTest::newRow(qPrintable(rules[r].name + u'/' + name)) << r << dir.filePath(name);
    }
}

// Skipped cases, damaged ones, unsplit ones and those with no output files, add nothing to the
// counts.
void runRow(const QList<Rule>& rules) {
    QFETCH(int, report);
    QFETCH(QString, caseDir);
    const Rule& rule = rules[report];
    const QString name = QDir(caseDir).dirName();
    if (rule.damaged.contains(name)) {
        QSKIP(qPrintable(QStringLiteral("damaged, not decorated: ") + rule.damaged.value(name)));
    }
    // A run that does not split its file (a wrong report, a cancelled dialog, input cut short)
    // or that writes no client text has no client text to decorate.
    const QString outcome = QString::fromLatin1(readAll(QDir(caseDir).filePath(QStringLiteral("outcome.txt"))));
    // outcome.txt must hold the line "SplitDone: 1" exactly; any other value skips the case.
    if (!outcome.contains(QStringLiteral("SplitDone: 1\n")))
        QSKIP("not split (SplitDone 0): no client text to decorate");
    if (golden::folderFiles(QDir(caseDir).filePath(QStringLiteral("expected"))).isEmpty())
        QSKIP("no client file written: no client text to decorate");
    const CaseResult result = check(rule, caseDir);
    QPair<int, int>& c = counts()[rule.name];
    c.first += result.runs;
    c.second += result.differences;
    qInfo("%d decorated runs, %d differences", result.runs, result.differences);
    // VANTRELL_DECORATION_ALL=1 prints every difference, not only the first.
    for (const QString& f : result.first)
        qInfo("  %s", qPrintable(f));
    // The listed differences take the place of the golden message when there are any.
    QString why = result.golden.isEmpty() ? QString() : QStringLiteral("undecorated: ") + result.golden;
    if (!result.first.isEmpty())
        why = result.first.join(u'\n');
    // With Continue, a listed expected failure still runs to the end of the row and is reported as
    // an expected fail.
    if (rule.expectedFail.contains(name))
        QEXPECT_FAIL("", qPrintable(rule.expectedFail.value(name)), Continue);
    // Passes only when the undecorated run matched and not one decorated run differed.
    QVERIFY2(result.golden.isEmpty() && result.differences == 0, qPrintable(why));
}

// One line per rule name, in name order, from the totals runRow gathered.
QStringList tally() {
    QStringList out;
    for (auto [name, c] : counts().asKeyValueRange())
        out << QStringLiteral("%1: %2 decorated runs, %3 differences").arg(name).arg(c.first).arg(c.second);
    return out;
}

}  // namespace deco
