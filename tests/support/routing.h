#pragma once
// The routing check: no client's text ever reaches another client's file, every line arrives
// whole, and nothing read is lost.
//
// What a grammar must do
//   - Mark EVERY line it generates that holds any byte but blanks and form feeds: heads,
//     rulers, name and address lines, stamp lines, footers, lines of printer control bytes.
//     A marker stands right of every column the splitter reads: marker(code) for a client's
//     line, marker({a, b}) for a line of two clients, NoOwner for a line the layout gives no
//     owner (a blank code: it belongs in the local file), droppedMarker(code) for a line the
//     report drops (it must stand in no file), headerMarker for a line of the report's header
//     that heads every file. An unmarked line is reported as a fault of the grammar.
//   - Mark a line the report drops for what a line below it shows (a later block that replaces
//     it, the line that ends the search it was read in) with droppedBelowMarker: a cut input
//     may end before that line, and then it is its owners' text. Mark a line the report writes
//     in one case and drops in another that no line of the input tells apart (a head written
//     only into a file the run creates) with optionalMarker: it may stand in its owners' files
//     and need stand in none.
//   - Mark a line the splitter rebuilds by its own rule (merges with the line after it,
//     redraws) with rebuiltMarker, where the rebuilt line keeps the marker: it must arrive
//     where its owners' lines do, but its bytes are not compared.
//   - Mark a head line whose owner only a line below it names (his code or name line) with
//     headMarker: when a cut takes that line away, or cuts it inside its code, nobody can tell
//     whose the head is, and it may stand in the local file instead.
//   - Class every cut: cutEnd must answer Split (the input may end there) or CutShort (62) for
//     each cut. No cutEnd, or CutEnd::Either, is reported as an unclassed cut.
//   - Set pageStartDrop when the splitter applies the page rule (a page after a form feed whose
//     first 5 bytes differ from the file's first 5 is written without its first byte). That is
//     the only change a line may undergo on its way; a form feed may also move to the end of
//     the page before, or join the line after.
//   - Give ownFile when a client's own file is not prefix_CODE.PRN, and set flagsMatter false
//     when every code in the master gets its own file whatever its e-mail flag.
//
// Lines are taken apart at CR LF, at a lone CR and after every form feed (a form feed ends the
// piece it stands in). For each piece of a generated file the checker runs the splitter on it,
// on cuts of it (at line ends, and inside a label's code field), on the file again against the
// master with every e-mail flag flipped, and, for each cut that ends as a 62, with a write
// refused or the disk full (seq::setWriteFault). It fails when
//   - a line of the generated file carries no marker (unmarked), or
//   - a marked line stands in a file none of its owners may read (misrouted; in the local file:
//     a local-file misroute), where each code's files are those lookupClient gives it: the own
//     file for a code in the master with the e-mail flag and a file-name-safe code, otherwise
//     the local file; the print group's file besides for a code with a group; or
//   - after a success or a 62, a marked line is missing from its owner's own (or local) file
//     (lost) or from his print group's file (print-group missing); a line of two clients is lost
//     when none of their files holds it; a header or optional line need stand nowhere; in a
//     cut input the last owner's lines may stand in the local file instead when his code
//     stands in none of them (the cut took his label away), and so may the head lines
//     (headMarker) that end a cut input below the last line of plain text, or
//   - a line marked dropped stands in a file (in a cut input, one dropped for a line below may
//     stand in its owners' files); in a client's or group's file none of its owners reads it
//     is misrouted as well: no marker excuses a line in another client's file, or
//   - a marked line arrives changed (not whole; a rebuilt line is not compared), or
//   - the run's box does not match SplitDone, or a file outside the output folder changed, or
//   - a cut is unclassed, or ends otherwise than its class says (a wrong format that the whole
//     file ends in as well is allowed), or
//   - the outcome depends on the clients' e-mail flags, or
//   - a run with a write refused or the disk full reports anything but that error's number,
//     or writes a marked line to a client's or group's file none of its owners reads.
// Each splitter adds its grammar in a file of its own (tests/split/routing_<splitter>.cpp)
// with a RegisterGrammar object; the checker never changes for it.
#include "platform/seq_file.h"
#include "support/golden.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace routing {

// Marker of a line the layout gives no owner (a blank code): it may stand only in the shared
// local file.
inline const QByteArray NoOwner = QByteArrayLiteral("-");

// A marker: "~" + code + "~" + a serial number that makes the line unique in its file.
QByteArray marker(const QByteArray& code, int serial);
// The marker of a line that belongs to several clients (a trade between two of them): their
// codes joined by "+"; the line may stand in the file of any of them.
QByteArray marker(const QList<QByteArray>& codes, int serial);
// The code of the first marker in the line, empty when it carries none.
QByteArray markerCode(QByteArrayView line);
// The marker of a line that the report drops (a stamp, a SEBI line, the line after a code
// line): it must stand in no file.
QByteArray droppedMarker(const QByteArray& code, int serial);
// The marker of a line that the report drops for what a line below it shows: a whole input
// writes it nowhere, a cut input that ends before that line may write it to its owners.
QByteArray droppedBelowMarker(const QByteArray& code, int serial);
// The marker of a line that the report writes in one case and drops in another, which no line
// of the input tells apart (a head that only a file the run creates gets): it may stand in
// its owners' files, and need stand in none.
QByteArray optionalMarker(const QByteArray& code, int serial);
// Whether the line's first marker is a dropped one (droppedBelowMarker's too).
bool markedDropped(QByteArrayView line);
// The marker of a line the splitter rebuilds (merged with the line after it, redrawn) and that
// keeps its marker: it must arrive, but not byte for byte.
QByteArray rebuiltMarker(const QByteArray& code, int serial);
// The marker of a head line that only a line below it names the owner of: in a cut input that
// ends before that line, or inside its code, it may stand in the local file.
QByteArray headMarker(const QByteArray& code, int serial);
// The marker of a line of the report's header, which heads every file the run creates: it may
// stand in any file, and need stand in none.
QByteArray headerMarker(int serial);

// Offsets inside the code field after every label in the input (its first byte, the byte
// after each of the code's characters but its last, the field's last of width), for the cuts
// of the check: a grammar's codeFields.
QList<qsizetype> labelCuts(const QByteArray& input, QByteArrayView label, int width);

// The codes a generated file draws from: K17 with his own file, B22 in print group G1, A05 in
// G1 without the e-mail flag, C31, D44 without the flag, and X99, whom the master lacks. The
// usual master also holds K1 and B2, with their own files, whom no file names: a code cut
// short that is read as theirs sends its text to them.
inline const char* const Codes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

// What a grammar makes its print files with: the seed's choices, the bytes so far and the
// markers' serial numbers.
class PrintFileBase {
protected:
    explicit PrintFileBase(quint32 seed) : r_(seed) {}
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    // 0 to n - 1.
    int pick(int n) { return int(r_.bounded(quint32(n))); }
    QByteArray anyCode() { return Codes[r_.bounded(6u)]; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    // A line of the owner's: its marker stands right of every column a splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) { owned(l, owner, 60, end); }
    // A line of the owner's: the text in width columns, then its marker, right of every column
    // the splitter reads, then end (a form feed, blanks).
    void owned(const QByteArray& l, const QByteArray& owner, int width, const QByteArray& end = {}) {
        line(l.leftJustified(width, ' ') + marker(owner, ++serial_) + end);
    }

    // Now and then (percent), 1 to most lines after the report's last page: still its last
    // client's.
    void reportEnd(int percent, int most, const QByteArray& l, const QByteArray& owner, int width) {
        if (chance(percent))
            for (int n = 1 + pick(most); n > 0; --n)
                owned(l, owner, width);
    }

    // After the last page of a page report, when it ends with a form feed: text of the last
    // owner's (its first line shares the line of the page's foot, or starts on a line of its
    // own), or the next page cut inside its code, which nobody can tell the owner of.
    void afterLastPage(const QByteArray& owner, const QByteArray& cutInsideCode) {
        if (!out_.endsWith('\f'))
            return;
        if (chance(10)) {
            out_ += chance(50) ? "\r\n" : "END OF REPORT\r\n";
            out_ += "TOTAL PAGES 9 " + marker(owner, ++serial_) + "\r\n";
        } else if (chance(5)) {
            out_ += cutInsideCode;
        }
    }


    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
};

struct MasterClient {
    QString code;
    bool emailFile = true;
    QString printGroup;  // empty: none
};

// The usual master of a grammar: K17 and C31 with their own files, B22 in print group G1, A05
// in that group without the e-mail flag, D44 without the flag, K1 and B2 (codes that begin
// K17's and B22's) with their own files; other codes are missing.
QList<MasterClient> usualMaster();

struct Grammar {
    QString name;
    // The client master the files are split against. Codes a grammar uses that are not here
    // are missing from the master.
    QList<MasterClient> master;
    // A print file from the seed.
    std::function<QByteArray(quint32 seed)> generate;
    // The splitter's menu command (open dialog, prefix dialog with its default, the run).
    golden::Command command;
    // The name of a client's own file under the run's prefix. Default: prefix + "_" + code +
    // ".PRN".
    std::function<QString(const QString& prefix, const QString& code)> ownFile;

    // Whether a marked line is one the report drops by its name, so that it need be written
    // nowhere. Default: markedDropped.
    std::function<bool(QByteArrayView line)> droppedByName;
    // Byte offsets inside the label code fields of an input, where the check cuts it as well
    // as at its line ends. Default: none.
    std::function<QList<qsizetype>(const QByteArray& input)> codeFields;
    // How a run of the input cut at byte cut must end: at a block end (Split) or inside one
    // (CutShort, 62). Either, or no cutEnd, is a fault: the cut is unclassed.
    enum class CutEnd { Either, Split, CutShort };
    std::function<CutEnd(const QByteArray& input, qsizetype cut)> cutEnd;
    // False when the splitter gives every code its own file whatever the master says: a
    // client's own file is his with the flag flipped too.
    bool flagsMatter = true;
    // The splitter writes a page after a form feed without its first byte unless the page
    // begins with the file's first 5 bytes (the page rule of the page reports).
    bool pageStartDrop = false;
};

// Every grammar registered so far.
const std::vector<Grammar>& grammars();
const Grammar* grammar(const QString& name);

struct RegisterGrammar {
    explicit RegisterGrammar(Grammar (*make)());
};

// One input that broke the rule.
struct Finding {
    quint32 seed = 0;
    QString problem;
    QByteArray input;
};

// How far the check goes for each generated input.
struct Plan {
    int lineCuts = 2;       // cuts at line (and page) ends, chosen by the seed; -1: every one
    int fieldCuts = 1;      // cuts inside a code field, chosen by the seed; -1: every one
    bool flipFlags = true;  // the input again with every e-mail flag flipped
    bool flipCuts = false;  // each cut again with the flags flipped
    // For each cut that ends as a 62: runs with a client's file refused (70), the local file
    // refused (70), and the disk full from a write on (61), chosen by the seed; -1: every
    // file refused and the disk full from every write; 0: none.
    int writeFaults = 1;
};
// The long run: every cut, and every cut with the flags flipped as well.
Plan everyCut();

// The kinds of problem the check counts.
enum class Kind {
    Unmarked,        // a generated line without a marker (the grammar's fault)
    Misrouted,       // a marked line in a client's or group's file none of its owners reads
    LocalMisroute,   // a known owner's line in the shared local file
    Lost,            // missing from the owner's own (or local) file after a success or a 62
    GroupMissing,    // missing from the owner's print-group file
    NotWhole,        // a marked line that arrived changed
    DroppedWritten,  // a line the report drops stands in a file
    Unclassed,       // a cut the grammar does not class
    WrongCutEnd,     // a cut that ended otherwise than its class, or a third outcome
    FlagDepends,     // an outcome that differs with the flags flipped
    WriteFault,      // a write refused or the disk full, not reported as that error
    Other,           // box against SplitDone, a write outside the output folder
};
inline constexpr int KindCount = int(Kind::Other) + 1;
QString kindName(Kind k);

struct Tally {
    qint64 inputs = 0;      // runs of the splitter: generated, cut, flipped and fault inputs
    qint64 succeeded = 0;   // generated inputs whose run reported success
    qint64 generated = 0;   // inputs made by the grammar
    qint64 cuts = 0;        // runs of cut inputs
    qint64 flipped = 0;     // runs against the flipped master
    qint64 faultRuns = 0;   // runs with a write refused or the disk full
    qint64 count[KindCount] = {};
    qint64 of(Kind k) const { return count[int(k)]; }
    // The first findings of each kind, for the report.
    QList<Finding> findings;
    // The smallest input of each kind and its problem; of the whole (uncut) inputs only.
    QMap<int, Finding> smallest;
    QMap<int, Finding> smallestWhole;

    bool clean() const;
    QString summary() const;
};

// One program folder for many runs of one grammar: the master loaded once, the output folder
// emptied before each run.
class Runner {
public:
    explicit Runner(const Grammar& g);
    ~Runner();

    struct Outcome {
        int splitDone = 0;
        QStringList boxes;
        QMap<QString, QByteArray> files;  // the output folder after the run
        QStringList outside;              // files changed outside the output folder
    };
    Outcome run(const QByteArray& input);
    // As run, with the writes failing as the seam says; writes: the system writes of the run.
    Outcome runFaulted(const QByteArray& input, const seq::WriteFault& fault, qint64* writes = nullptr);

    // The problems of one input's run, counted into t; empty when it kept every rule.
    QStringList check(const QByteArray& input, const Outcome& o, Tally& t) const;
    // The unmarked lines of a generated input, counted into t.
    QStringList checkMarked(const QByteArray& input, Tally& t) const;

    // Runs seeds [first, first + count), each with the cuts and flips of the plan.
    Tally checkSeeds(quint32 first, qint64 count, int keepFindings = 3);
    Tally checkSeeds(quint32 first, qint64 count, const Plan& plan, int keepFindings = 3);

    // How a run ended, by its box.
    enum class End { Split, CutShort, WrongFormat, Other };
    static End endOf(const Outcome& o);

private:
    Runner(const Grammar& g, bool flipped);
    struct Problems {
        QStringList text;
        QList<Kind> kinds;
        void add(Kind k, const QString& s) {
            if (!kinds.contains(k))
                kinds << k;
            if (text.size() < 8)
                text << s;
        }
    };
    // cut: the input is a cut one, whose last owner the cut may leave unnamed. faulted: a run
    // with a write refused or the disk full, whose files are only looked at for lines in
    // another client's file.
    void checkInto(const QByteArray& input, const Outcome& o, Tally& t, Problems& p, bool cut,
                   bool faulted = false) const;
    void record(Tally& t, int keep, quint32 seed, const QString& what, const Problems& problems,
                const QByteArray& input, bool whole = false) const;
    // The write-failure runs of one cut input that ended as a 62.
    void checkWriteFaults(const QByteArray& input, const Outcome& clean, quint32 seed, const Plan& plan,
                          Tally& t, int keep, const QString& what);
    // The cuts of one input the plan asks for.
    QList<qsizetype> cutsOf(const QByteArray& input, quint32 seed, const Plan& plan) const;
    Runner& flippedRunner();

    // The files (upper-cased names under the run's prefix) a code's text must reach: its own
    // file or the local file, and its print group's file.
    struct Targets {
        QString mail;
        QString group;
    };
    Targets targetsOf(const QByteArray& code) const;
    bool mayRead(const QByteArray& code, const QString& fileName) const;

    const Grammar& g_;
    bool flipped_ = false;
    std::unique_ptr<Runner> flippedRunner_;
    SplitWorld w_;
    QMap<QString, QByteArray> driveBefore_;
    QString prefix_;
    QString local_;
    QString log_;
};

// A grammar against the standard master.
Grammar standardGrammar(const QString& name, std::function<QByteArray(quint32)> generate,
                        golden::Command command);


}  // namespace routing
