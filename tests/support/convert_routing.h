#pragma once
// The routing check of the HTML converters: no page shows another client's text or figures,
// and every flagged client's text reaches his page.
//
// A grammar makes print files of one report from a seed. A client's text fields carry his
// marker ("~K17~12") in columns the converter copies to the page; his amounts carry it in
// their digits (figure()), so that a total or head value carried over from another client
// shows on the wrong page. Lines of nobody (a blank code) carry the marker routing::NoOwner:
// a converter has no shared local file, so they may stand on no page at all.
//
// Every line of a generated file but a blank one carries its owner's marker: in a cell the
// converter shows when its rule shows that text, else as a dropped marker
// (routing::droppedMarker) in columns it never reads. A marker of several clients ("K17+B22")
// belongs to each of them.
//
// Each input runs with the usual master and with every e-mail flag flipped, whole and cut
// short (at line ends, and inside a label's code field). The checker fails when
//   - a page shows a marker or a figure of anybody but its own client, or a client without
//     the flag has a page, or another file of the output folder shows a marker, or any page
//     shows a dropped marker (a line the converter's rule never shows),
//   - a marked line of a flagged client does not stand whole on one of his pages (whatever
//     the outcome: what was read is written, also when the input is cut short),
//   - a non-blank line carries no marker (a fault of the grammar),
//   - the outcome is not the one the grammar classes the cut as: success at a block end (or
//     the whole file), 62 inside something read whole; the box disagrees with SplitDone; or
//     the outcome differs between the two masters,
//   - a write that fails in a run cut short (a page or the missing-code log refused, the disk
//     full from one of its writes on) is not what the run reports (its error, SplitDone 0),
//   - the output of the whole file differs from the output of the same file without its
//     decoration lines (rulers, repeated headings, control bytes, page counters, lines that
//     name another client: lines the converter's rule passes over), byte for byte.
// Each converter adds its grammar in tests/html/routing_<converter>.cpp with a
// RegisterGrammar object.
#include "platform/seq_file.h"
#include "support/routing.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

namespace convroute {

// One generated print file and where a cut inside a label's code field falls (byte offsets).
struct Generated {
    QByteArray bytes;
    QList<qsizetype> codeCuts;
    // Lines held for a client line that follows them (a note's head line before its client
    // line): line start, and where the file must reach before the line is owed to a page.
    QList<QPair<qsizetype, qsizetype>> held;
    // Stretches read whole: a cut c with first < c < last ends in 62, every other cut (and the
    // whole file, unless a stretch runs to its end) in success.
    QList<QPair<qsizetype, qsizetype>> whole;
    // Decoration lines (start, length): the file without them gives the same output.
    QList<QPair<qsizetype, qsizetype>> decorations;
    // Whether the grammar classes its cuts (whole is meaningful); an unclassed file accepts
    // success or 62.
    bool classed = false;
    // Cuts inside a code field that end in 62 whatever the stretches say (a code cut short
    // after its label), and cuts in a line whose label stands right of the code, which is no
    // client line once cut: success.
    QList<qsizetype> codeShort, codeNoLabel;
};

// An amount whose digits name its owner: the count (1 to 9) in the digit of the owner's own
// decimal place (K17 0.01, B22 0.10, A05 1.00, C31 10.00, D44 100.00, X99 1000.00, nobody
// 10000.00). A sum of at most nine of one client's amounts keeps to his place.
QByteArray figure(const QByteArray& owner, int count = 1);

// What a converter grammar makes its print files with.
class PrintFile : protected routing::PrintFileBase {
protected:
    explicit PrintFile(quint32 seed) : PrintFileBase(seed) {}
    // Text of n columns holding the owner's marker (blanks after it).
    QByteArray marked(const QByteArray& owner, int n) { return routing::marker(owner, ++serial_).leftJustified(n, ' '); }
    // The next line begins here, its code field at column col (from 1): cuts before the field
    // and after its first and its second character (a code cut short, 62; cut after two it
    // reads as K1 or B2, whom the master holds too). NoLabel: the line's label stands right
    // of the code, so that once cut it is no client line (success); ByStretch: as any other
    // cut, by the stretches read whole.
    enum class CodeCut { Short, NoLabel, ByStretch };
    void codeCutAt(int col, CodeCut c = CodeCut::Short) {
        const qsizetype before = out_.size() + col - 1, inside = before + 1, second = before + 2;
        cuts_ << before << inside << second;
        if (c == CodeCut::NoLabel)
            codeNoLabel_ << before << inside << second;
        else if (c == CodeCut::Short) {
            codeShort_ << inside << second;
            codeSecond_ << second;
        }
    }
    // A line of the file. A non-blank line without a marker gets a dropped marker of
    // dropOwner() at column dropCol_ (or after its text when that is longer).
    void line(const QByteArray& l);
    // A line that stays as it is (its end is read: a report number as its last characters).
    void bareLine(const QByteArray& l) {
        quiet_ = false;
        PrintFileBase::line(l);
    }
    // Printer control bytes before the next line's text (an ESC/P command with none, one or two
    // parameter bytes or with its length bytes, DC2, SI, DC4), left out of the plain file.
    void controlBytes() {
        const QByteArray bytes = anyControlSequence();
        decorations_ << qMakePair(out_.size(), bytes.size());
        out_ += bytes;
    }
    QByteArray anyControlSequence();
    // A decoration line: a line the converter's rule passes over, left out of the plain file.
    void decor(const QByteArray& l) {
        const qsizetype start = out_.size();
        line(l);
        decorations_ << qMakePair(start, out_.size() - start);
    }
    // Now and then (percent) one to three decoration lines of a real page's shapes (rulers,
    // the firm's heading again or inside a line, printer control bytes, page counters, a
    // line naming another client's code); none of their columns from blankFrom to blankTo
    // (from 1) holds anything but blanks.
    // None when quiet_ is set (the next line is read ahead by the line before): the next line clears it.
    void decorations(int percent, int blankFrom = 0, int blankTo = 0);
    // Something read whole starts before the next line / ends after the last line.
    // Something read whole from the next line through n lines (the line itself included): a
    // line read only has to begin, so a cut inside the n-th line is past the stretch.
    void whole(int n) { wholeLines_ << qMakePair(out_.size(), n); }
    void wholeFrom() {
        if (wholeStart_ < 0)
            wholeStart_ = out_.size();
    }
    void wholeTo() {
        if (wholeStart_ >= 0 && out_.size() > wholeStart_)
            whole_ << qMakePair(wholeStart_, out_.size());
        wholeStart_ = -1;
    }
    // The owner of the dropped markers of unmarked lines: dropFor_ when set (a page head that
    // belongs to the client after it), else the block's client.
    QByteArray dropOwner() const {
        return !dropFor_.isEmpty() ? dropFor_ : owner_.isEmpty() ? routing::NoOwner : owner_;
    }
    // Puts text at column col (from 1) of l, padding l with blanks.
    static void put(QByteArray& l, int col, QByteArrayView text);
    // Puts the amount with its decimal point at column dot.
    static void amountAt(QByteArray& l, int dot, const QByteArray& amount) { put(l, dot - int(amount.size()) + 3, amount); }
    // A head text of n columns that only a new page shows: the owner's marker when shown.
    QByteArray headText(const QByteArray& owner, bool shown, int n) {
        return shown ? marked(owner, n) : QByteArrayLiteral("AGAIN").leftJustified(n);
    }
    // The next client's block: the field of his code (now and then blank, and the block then
    // nobody's), whether his page is new (only a new page shows his head), and his sums start
    // again when he is another client than the block before.
    QByteArray nextClient() {
        const QByteArray code = anyCode();
        const QByteArray owner = chance(8) ? routing::NoOwner : code;
        if (owner != owner_)
            summed_ = 0;
        owner_ = owner;
        newPage_ = !named_.contains(owner_);
        named_.insert(owner_);
        return owner_ == routing::NoOwner ? QByteArray() : code;
    }
    // The next line is held for the client line to come; heldDue() marks where it falls due
    // (after the line that names its owner). A line never due is owed to no page.
    void holdNext() { pendingHeld_ << out_.size(); }
    void heldDue() {
        for (qsizetype start : std::as_const(pendingHeld_))
            held_ << qMakePair(start, out_.size());
        pendingHeld_.clear();
    }
    // The file: its first lines, which the converter reads before it tests any, then one to
    // five blocks.
    Generated blocks(std::initializer_list<QByteArray> first, const std::function<void()>& block) {
        for (const QByteArray& l : first)
            line(l);
        for (int n = 1 + pick(5); n > 0; --n)
            block();
        return done();
    }
    Generated done() {
        for (qsizetype start : std::as_const(pendingHeld_))
            held_ << qMakePair(start, std::numeric_limits<qsizetype>::max());
        pendingHeld_.clear();
        if (wholeStart_ >= 0)
            whole_ << qMakePair(wholeStart_, std::numeric_limits<qsizetype>::max());
        wholeStart_ = -1;
        for (const auto& [start, n] : std::as_const(wholeLines_)) {
            qsizetype end = start;
            for (int i = 0; i < n - 1 && end >= 0; ++i) {
                end = out_.indexOf("\r\n", end);
                if (end >= 0)
                    end += 2;
            }
            whole_ << qMakePair(start, end < 0 || end >= out_.size() ? std::numeric_limits<qsizetype>::max() : end + 1);
        }
        // A blank code field is no code cut short, nor is a code cut after its last character.
        codeShort_.removeIf([this](qsizetype at) {
            return at > out_.size() || out_[at - 1] == ' ' ||
                   (codeSecond_.contains(at) && (at == out_.size() || out_[at] == ' ' || out_[at] == '\r'));
        });
        return {out_, cuts_, held_, whole_, decorations_, true, codeShort_, codeNoLabel_};
    }

    QByteArray owner_;  // the client of the block being made, routing::NoOwner for nobody
    bool newPage_ = false;
    int summed_ = 0;  // his amounts in the sums the converter holds
    QSet<QByteArray> named_;
    QList<qsizetype> cuts_;
    QList<qsizetype> pendingHeld_;
    QList<QPair<qsizetype, qsizetype>> held_;
    QList<QPair<qsizetype, qsizetype>> whole_, decorations_;
    QList<qsizetype> codeShort_, codeNoLabel_;
    QSet<qsizetype> codeSecond_;  // the cuts after a code's second character
    qsizetype wholeStart_ = -1;
    QList<QPair<qsizetype, int>> wholeLines_;
    int dropCol_ = 140;
    QByteArray dropFor_;
    bool quiet_ = false;
};

// The plain file: the generated one without its decoration lines.
QByteArray plain(const Generated& gen);

struct Grammar {
    QString name;
    QString entry;   // the "Split Files In HTM format" entry that runs the converter
    QString layout;  // the layout records (a contract.txt of the converter's fixtures)
    std::function<Generated(quint32 seed)> generate;
    bool figures = true;  // amounts on the pages are checked for their owner
    // Lines whose text the converter only holds for the rows after them (a script heading):
    // no loss when no such row follows.
    std::function<bool(QByteArrayView line)> heldOnly;
    // Lines the grammar leaves unmarked: a page head's line whose text any page started after
    // it may show, read in every column to its last two characters (the report number).
    std::function<bool(QByteArrayView line)> unmarked;
};

const std::vector<Grammar>& grammars();
const Grammar* grammar(const QString& name);

struct RegisterGrammar {
    explicit RegisterGrammar(Grammar (*make)());
};

struct Finding {
    quint32 seed = 0;
    QString problem;
    QByteArray input;  // the input of the run that broke the rule (cut as it ran)
};

struct Tally {
    qint64 inputs = 0;     // generated files
    qint64 runs = 0;       // runs (both masters, whole and cut)
    qint64 succeeded = 0;  // runs that reported success
    qint64 cutShort = 0;   // runs that ended in 62
    qint64 misrouted = 0;  // markers or figures on another client's page or outside any page
    qint64 lost = 0;       // marked lines of a flagged client on none of his pages
    qint64 wrongOutcome = 0;  // an outcome the grammar's class of the cut does not allow
    qint64 moved = 0;      // whole files whose output differs from their plain file's
    qint64 faultRuns = 0;  // runs with a write failure injected
    qint64 unreported = 0; // of those, runs that did not report the failure
    qint64 otherFaults = 0;
    QList<Finding> findings;

    bool clean() const { return misrouted == 0 && lost == 0 && wrongOutcome == 0 && moved == 0 && unreported == 0 &&
                                 otherFaults == 0; }
    QString summary() const;
};

class Runner {
public:
    explicit Runner(const Grammar& g);
    ~Runner();

    // Runs seeds [first, first + count); cuts: how many cut points of each file are tried
    // (the line ends and the code fields, spread over the file), -1 for every one.
    Tally checkSeeds(quint32 first, qint64 count, int cuts, int keepFindings = 3);
    // How many write failures each run cut short gets (every page and the log refused in
    // turn count one each, as does each write the disk fills at); -1 for every one.
    void setWriteFaults(int n) { writeFaults_ = n; }

private:
    struct World;
    struct Outcome;
    Outcome run(World& w, const QByteArray& input);
    QStringList check(const World& w, const Generated& gen, const QByteArray& input, const Outcome& o, Tally& t) const;
    // The outcome the grammar classes a run of the input (gen cut to size bytes) as.
    static QString expected(const Generated& gen, qsizetype size);
    Outcome runFaulted(World& w, const QByteArray& input, const seq::WriteFault& fault, qint64* writes = nullptr);
    QStringList checkWriteFaults(World& w, const QByteArray& input, const Outcome& clean, quint32 seed, Tally& t);
    int writeFaults_ = 2;

    const Grammar& g_;
    std::vector<std::unique_ptr<World>> worlds_;  // the usual master, then every flag flipped
};

}  // namespace convroute
