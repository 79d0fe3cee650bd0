#pragma once
// The routing check: no client's text ever reaches another client's file.
//
// A grammar makes print files of one report from a seed. Every line it means for a client
// carries that client's marker, so that wherever the line lands in the output it still says
// whose it is; lines of nobody (a firm heading) carry none. It mutates the layout the way real
// files go wrong (joined clients, blank codes, missing name lines, pages without a form feed,
// lines past a look-ahead, trailing blanks). The checker runs the splitter on each file and
// fails when
//   - a marked line lands in the own file or print-group file of another client, or
//   - the run reports success while a marked line was written nowhere, or
//   - the run's box does not match SplitDone, or a file outside the output folder changed.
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

struct Tally {
    qint64 inputs = 0;
    qint64 succeeded = 0;   // runs that reported success
    qint64 leaks = 0;       // marked lines in another client's file
    qint64 lost = 0;        // marked lines written nowhere after a success
    qint64 otherFaults = 0; // box against SplitDone, writes outside the output folder
    QList<Finding> findings;  // the first few, for the report

    bool clean() const { return leaks == 0 && lost == 0 && otherFaults == 0; }
    QString summary() const;
};

// One program folder for many runs of one grammar: the master loaded once, the output folder
// emptied before each run.
class Runner {
public:
    explicit Runner(const Grammar& g);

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

    // Runs seeds [first, first + count).
    Tally checkSeeds(quint32 first, qint64 count, int keepFindings = 3);

private:
    // Who may read a file of the output folder: nullptr when anyone (the shared local file,
    // the log), otherwise the codes of its client or print group.
    const QStringList* readersOf(const QString& fileName) const;

    const Grammar& g_;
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
