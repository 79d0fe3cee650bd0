#pragma once
// The routing check: no client's text ever reaches another client's file, and nothing read is
// lost.
//
// A grammar makes print files of one report from a seed. Every line it means for a client
// carries that client's marker, so that wherever the line lands in the output it still says
// whose it is; lines of nobody (a firm heading) carry none. It mutates the layout the way real
// files go wrong (joined clients, blank codes, missing name lines, pages without a form feed,
// lines past a look-ahead, trailing blanks). The checker runs the splitter on each file, on
// cuts of it (at line ends, and inside a label's code field), and on the file again against the
// master with every e-mail flag flipped, and fails when
//   - a marked line lands in the own file or print-group file of another client, or
//   - the run ends as a success or as cut short (62) while a marked line was written nowhere
//     (a wrong format ends the reading at the rejected line: what follows is never read), or
//   - the run's box does not match SplitDone, or a file outside the output folder changed, or
//   - a cut ends in a third way (neither success, nor 62, nor the failure the whole file ends
//     in), or otherwise than the grammar says a cut there must end, or
//   - the outcome depends on the clients' e-mail flags.
// Each splitter adds its grammar in a file of its own (tests/split/routing_<splitter>.cpp)
// with a RegisterGrammar object; the checker never changes for it.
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
// The marker of a line that the report drops by its name (a stamp, a SEBI line): it must
// never reach another client's file, but it need stand in none.
QByteArray droppedMarker(const QByteArray& code, int serial);
// Whether the line's first marker is a dropped one.
bool markedDropped(QByteArrayView line);

// Offsets inside the code field after every label in the input (its first byte, its second,
// its last of width), for the cuts of the check: a grammar's codeFields.
QList<qsizetype> labelCuts(const QByteArray& input, QByteArrayView label, int width);

// The codes a generated file draws from: K17 with his own file, B22 in print group G1, A05 in
// G1 without the e-mail flag, C31, D44 without the flag, and X99, whom the master lacks.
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
// in that group without the e-mail flag, D44 without the flag; other codes are missing.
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
    // The client code of a marked output line; empty for a line of nobody. Default: markerCode.
    std::function<QByteArray(QByteArrayView line)> markerOf;
    // The name of a client's own file under the run's prefix. Default: prefix + "_" + code +
    // ".PRN".
    std::function<QString(const QString& prefix, const QString& code)> ownFile;

    // Whether a marked line is one the report drops by its name, so that it need be written
    // nowhere. Default: markedDropped.
    std::function<bool(QByteArrayView line)> droppedByName;
    // Byte offsets inside the label code fields of an input, where the check cuts it as well
    // as at its line ends. Default: none.
    std::function<QList<qsizetype>(const QByteArray& input)> codeFields;
    // How a run of the input cut at byte cut must end. Default: Either.
    enum class CutEnd { Either, Split, CutShort };
    std::function<CutEnd(const QByteArray& input, qsizetype cut)> cutEnd;
    // False when the splitter gives every code its own file whatever the master says: a
    // client's own file is his with the flag flipped too.
    bool flagsMatter = true;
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
};
// The long run: every cut, and every cut with the flags flipped as well.
Plan everyCut();

struct Tally {
    qint64 inputs = 0;      // runs of the splitter: generated, cut and flipped inputs
    qint64 succeeded = 0;   // generated inputs whose run reported success
    qint64 leaks = 0;       // marked lines in another client's file
    qint64 lost = 0;        // marked lines written nowhere after a success or a 62
    qint64 otherFaults = 0; // all below, and box against SplitDone, writes outside the folder
    qint64 generated = 0;   // inputs made by the grammar
    qint64 cuts = 0;        // runs of cut inputs
    qint64 flipped = 0;     // runs against the flipped master
    qint64 outcomeFaults = 0;  // a third outcome, or a cut that ended against the grammar
    qint64 flagFaults = 0;     // outcomes that differ with the flags flipped
    QList<Finding> findings;  // the first few, for the report

    bool clean() const { return leaks == 0 && lost == 0 && otherFaults == 0; }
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

    // The problems of one input's run, empty when it kept every rule.
    QStringList check(const QByteArray& input, const Outcome& o, qint64* leaks, qint64* lost,
                      qint64* other) const;

    // Runs seeds [first, first + count), each with the cuts and flips of the plan.
    Tally checkSeeds(quint32 first, qint64 count, int keepFindings = 3);
    Tally checkSeeds(quint32 first, qint64 count, const Plan& plan, int keepFindings = 3);

    // How a run ended, by its box.
    enum class End { Split, CutShort, WrongFormat, Other };
    static End endOf(const Outcome& o);

private:
    Runner(const Grammar& g, bool flipped);
    // One run checked into the tally; its problems, empty when it kept every rule.
    QStringList checkInto(const QByteArray& input, const Outcome& o, Tally& t) const;
    void record(Tally& t, int keep, quint32 seed, const QString& what, const QStringList& problems,
                const QByteArray& input) const;
    // The cuts of one input the plan asks for.
    QList<qsizetype> cutsOf(const QByteArray& input, quint32 seed, const Plan& plan) const;
    Runner& flippedRunner();

    // Who may read a file of the output folder: nullptr when anyone (the shared local file,
    // the log), otherwise the codes of its client or print group.
    const QStringList* readersOf(const QString& fileName) const;

    const Grammar& g_;
    bool flipped_ = false;
    std::unique_ptr<Runner> flippedRunner_;
    SplitWorld w_;
    QMap<QString, QByteArray> driveBefore_;
    QString local_;
    QString log_;
    QMap<QString, QStringList> readers_;  // upper-cased file name -> codes
};

// A grammar against the standard master.
Grammar standardGrammar(const QString& name, std::function<QByteArray(quint32)> generate,
                        golden::Command command);


}  // namespace routing
