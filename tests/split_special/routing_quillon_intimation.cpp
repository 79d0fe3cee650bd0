// The routing grammar of the Quillon client intimation: the report head (nobody's), then each
// client's letters, every letter line carrying its client's marker, mutated as real files go
// wrong (a letter end without its form feed, a bracket line the count misses or that holds two
// brackets, a letter without its bracket line, a client again after another).
#include "split_special/quillon_intimation.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004"};

// Whether a line holds exactly one "[" in as many characters as the line holds trimmed: a
// bracket line, as the splitter counts them.
bool bracketLine(QByteArrayView line) {
    const qsizetype reach = QByteArray(line.toByteArray()).trimmed().size();
    return line.first(qMin(reach, line.size())).count('[') == 1;
}

class QuillonPrintFile {
public:
    explicit QuillonPrintFile(quint32 seed) : r_(seed) {
        anyone_ = routing::NoOwner;
        for (const char* c : kCodes)
            anyone_ += QByteArray("+") + c;
    }

    QByteArray make() {
        head();  // the head of every file
        const int letters = 1 + int(r_.bounded(6u));
        for (int n = 0; n < letters; ++n)
            letter();
        for (const Line& l : pending_)
            put(l, routing::NoOwner);
        return out_;
    }

private:
    struct Line {
        QByteArray start;
        QByteArray end;  // after the marker
    };

    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void put(const Line& l, const QByteArray& owner) { out_ += l.start + " " + marker(owner, ++serial_) + l.end + "\r\n"; }
    // The report head: the head of every file at the top, dropped after a letter's end,
    // otherwise text of the next letter's.
    void head() {
        const bool first = out_.isEmpty();
        const bool dropped = first || out_.endsWith("\f\r\n");
        QList<Line> lines{Line{"                      QUILLON DEPOSITORY SERVICES LIMITED", {}}};
        for (int i = 2; i <= 11; ++i)
            lines.append(Line{"  HEAD LINE " + QByteArray::number(i), {}});
        for (const Line& l : lines) {
            if (dropped)
                out_ += l.start + " " + (first ? routing::headerMarker(++serial_) : routing::droppedMarker(anyone_, ++serial_)) + "\r\n";
            else
                pending_.append(l);
        }
    }

    void letter() {
        if (!out_.isEmpty())
            head();
        // A blank code in the brackets: nobody's letter.
        const bool blank = chance(6);
        const QByteArray code = blank ? routing::NoOwner : QByteArray(kCodes[r_.bounded(4u)]);
        QList<Line> lines = pending_;
        pending_.clear();
        lines.append(Line{"  To,", {}});
        lines.append(Line{"  We write to", {}});
        QByteArray owner = routing::NoOwner;  // no bracket line the splitter counts: nobody's
        if (!chance(8)) {
            QByteArray lead = chance(10) ? QByteArray(8, ' ') : QByteArray("  ");
            const QByteArray field = blank ? QByteArray(6, ' ') : code;
            QByteArray bracket = chance(8) ? "[x] [" + field + "] " : "[" + field + "] ";
            // The marker stands in a field of its own width, before the brackets.
            const QByteArray mark = marker(code, 0).leftJustified(16, ' ');
            const QByteArray l = lead + "Name " + mark + " Client Id : " + bracket;
            if (bracketLine(l))
                owner = code;
            lines.append(Line{lead + "Name", " Client Id : " + bracket});
        }
        const int body = 1 + int(r_.bounded(4u));
        for (int i = 0; i < body; ++i)
            lines.append(Line{"  INE002A01018  RELIANCE IND     100 EXECUTED", {}});
        lines.append(Line{" AUTHORISED SIGNATORY", chance(10) ? QByteArray() : QByteArray("\f")});
        for (Line& l : lines) {
            if (l.start.endsWith("Name")) {
                // Its marker at the width it was counted with.
                out_ += l.start + " " + marker(owner, ++serial_).leftJustified(16, ' ') + l.end + "\r\n";
                continue;
            }
            put(l, owner);
        }
    }

    QRandomGenerator r_;
    QByteArray out_;
    QByteArray anyone_;
    QList<Line> pending_;  // head lines read as text: the next letter's
    int serial_ = 0;
};

// The head and line 12 are read whole, and so is a bracket line's code; every other line may
// be the input's last.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    using E = routing::Grammar::CutEnd;
    constexpr int kHeadAndFirstLine = 12;
    const QByteArrayView before = QByteArrayView(input).first(cut);
    if (before.count("\r\n") < kHeadAndFirstLine)
        return E::CutShort;
    if (before.endsWith('\n'))
        return E::Split;
    const QByteArrayView last = before.sliced(before.lastIndexOf('\n') + 1);
    return bracketLine(last) ? E::CutShort : E::Split;
}

routing::Grammar quillonIntimation() {
    routing::Grammar g;
    g.name = QStringLiteral("quillon_intimation");
    // No master is consulted: these only say whose file is whose.
    for (const char* c : kCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return QuillonPrintFile(seed).make(); };
    g.command = MnuSplitfilesDmat;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Client Id : [", 6); };
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(quillonIntimation);

}  // namespace
