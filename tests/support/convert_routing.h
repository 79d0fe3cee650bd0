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
// Each input runs with the usual master and with every e-mail flag flipped, whole and cut
// short (at line ends, and inside a label's code field). The checker fails when
//   - a page shows a marker or a figure of anybody but its own client, or a client without
//     the flag has a page, or another file of the output folder shows a marker,
//   - a marked line of a flagged client does not stand on one of his pages (whatever the
//     outcome: what was read is written, also when the input is cut short),
//   - the outcome is anything but success or error 62, the box disagrees with SplitDone, or
//     the outcome differs between the two masters.
// Each converter adds its grammar in tests/html/routing_<converter>.cpp with a
// RegisterGrammar object.
#include "support/routing.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace convroute {

// One generated print file and where a cut inside a label's code field falls (byte offsets).
struct Generated {
    QByteArray bytes;
    QList<qsizetype> codeCuts;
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
    // The next line begins here: a cut at column col (from 1) falls inside its code field.
    void codeCutAt(int col) { cuts_ << out_.size() + col - 1; }
    // Puts text at column col (from 1) of l, padding l with blanks.
    static void put(QByteArray& l, int col, QByteArrayView text);
    Generated done() { return {out_, cuts_}; }

    QList<qsizetype> cuts_;
};

struct Grammar {
    QString name;
    QString entry;   // the "Split Files In HTM format" entry that runs the converter
    QString layout;  // the layout records (a contract.txt of the converter's fixtures)
    std::function<Generated(quint32 seed)> generate;
    bool figures = true;  // amounts on the pages are checked for their owner
    // Lines whose text the converter only holds for the rows after them (a script heading):
    // no loss when no such row follows.
    std::function<bool(QByteArrayView line)> heldOnly;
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
    qint64 otherFaults = 0;
    QList<Finding> findings;

    bool clean() const { return misrouted == 0 && lost == 0 && otherFaults == 0; }
    QString summary() const;
};

class Runner {
public:
    explicit Runner(const Grammar& g);
    ~Runner();

    // Runs seeds [first, first + count); cuts: how many cut points of each file are tried
    // (the line ends and the code fields, spread over the file), -1 for every one.
    Tally checkSeeds(quint32 first, qint64 count, int cuts, int keepFindings = 3);

private:
    struct World;
    struct Outcome;
    Outcome run(World& w, const QByteArray& input);
    QStringList check(const World& w, const QByteArray& input, const Outcome& o, Tally& t) const;

    const Grammar& g_;
    std::vector<std::unique_ptr<World>> worlds_;  // the usual master, then every flag flipped
};

}  // namespace convroute
