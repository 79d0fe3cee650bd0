#pragma once
// Decorated golden cases: what real pages hold beside a well-formed report's text (rulers,
// boxes, the firm's heading again, other clients' codes, page counters, printer control
// sequences, longer heads) inserted into a golden case's input at the places that no slot of
// the report's layout counts. A splitter must give the golden output with the decoration in the
// same place of the same files and nothing else changed; a converter exactly the golden output.
//
// A report's rule (in the test of its area) says where those places are: given a case's input
// lines, its places (before which input line, whose text, what kind of place) and its heads
// (where 1 to 30 more head lines must move nothing). The harness builds the decorated inputs,
// runs each through the golden case's world, and compares.
#include "support/golden.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace deco {

// What is inserted.
enum class Kind {
    RulerDashes,        // "-----..."
    RulerEquals,        // "=====..."
    RulerBoxSingle,     // 218 196... 191
    RulerBoxDouble,     // 201 205... 187
    BoxedBars,          // "| ... |"
    BoxedLines,         // 179 ... 179
    HeadingLine,        // the firm's heading as a whole line
    HeadingInLine,      // the firm's heading inside a line
    CodeAtColumns,      // another client's code at the code's own columns
    CodeElsewhere,      // another client's code elsewhere in a line
    LabelNoClient,      // the report's label with another code, where it is no client line
    Blank,              // an empty line
    PageCounter,        // "Page n of N"
    EscNoParameter,     // ESC "E" before a line
    EscOneParameterX,   // ESC "x" 1 before a line
    EscOneParameter3,   // ESC "3" 24 before a line
    EscTwoParameters,   // ESC "$" 10 0 before a line
    Dc2,                // DC2 before a line
    Si,                 // SI before a line
    Dc4,                // DC4 before a line
    HeadLines,          // a head lengthened by 1 to 30 name, address and box lines
    FormFeedEndingLine,    // a page end's form feed at the end of the page's last line
    FormFeedStartingLine,  // a page end's form feed at the start of the next page's first line
    HeadingEndsAboveLabel,  // a line ending with the first line of text, the label line under it
};
QString kindName(Kind kind);
// Whether the kind goes before a line's text rather than on lines of its own.
bool beforeALine(Kind kind);

// A place of a client's text that no slot counts: decorations go on lines of their own right
// before input line `line` (the line count: after the last line), and printer control sequences
// before that line's text.
struct Place {
    int line = 0;
    QByteArray owner;   // the client whose text it is, as far as the rule can tell (empty: unknown)
    QString what;       // the kind of place ("body", "after the total", ...): each is sampled
    bool controls = true;  // control sequences may go before the line (there is one there)
    QList<Kind> without;   // kinds that would make the text another shape here (left out)
    bool lineDropped = false;  // the report drops the line: a control sequence before it goes
                               // with it, and the output is exactly the golden output
};

// A head that may be lengthened: the lines go right before input line `line`.
struct Head {
    int line = 0;
    QByteArray owner;
    QString what;
};

struct Layout {
    QList<Place> places;
    QList<Head> heads;
};

// The report's own texts, from which lines naming another client are built.
struct Texts {
    QByteArray heading;        // the firm's heading; empty: the input's first text line
    QByteArray label;          // "Code :", "CLIENT", "To,", ...
    int labelColumn = 0;       // where the label stands on a client line (0-based)
    int codeColumn = 0;        // where the code field begins (0-based)
    int codeWidth = 6;         // its width
    // A line that holds the label with `code` but is no client line of the report; the default
    // puts a date between the label and the code ("Date :  31/03/2004  B7 ..."). An empty
    // result: the report has no such line (the kind is left out).
    std::function<QByteArray(const QByteArray& code)> labelLine;
    // The report's label also heads body lines: a letter signed for the firm (a line ending
    // with the input's first line of text) right above such a label line is no head.
    bool headingAboveLabel = false;
};

// Input lines as the rule sees them: without their CR LF (a form feed is an ordinary byte).
using Lines = QList<QByteArray>;

struct Rule {
    QString name;              // how the report is named in the test's rows and counts
    QString area = QStringLiteral("split");
    QString folder;            // tests/fixtures/<area>/<folder>
    golden::Command command;   // the menu command
    // The menu command of a case, where the cases of the folder run several (else `command`).
    std::function<golden::Command(const QString& caseDir)> commandFor;
    bool converter = false;    // a converter passes decorations over: exactly the golden output
    QMap<QString, QString> damaged;       // case -> why it is not decorated (one line)
    QMap<QString, QString> expectedFail;  // case -> the shape a mend elsewhere is making good
    std::function<Layout(const Lines& lines)> layout;
    Texts texts;
    int mostRuns = 160;        // decorated runs of one case at most (the sample covers every kind
                               // at every kind of place first)
    // A converter's page ends: every form feed on a line of its own is also tried at the end of
    // the line before it and at the start of the line after it (runs beside the sample;
    // a form feed that is the file's last line stays there, since the last line is one some
    // readers never test).
    bool formFeedsMoved = false;
};

// One decorated input and what it is measured against.
struct Decorated {
    QString description;       // "ruler ----- before line 12 (body, K17)"
    Kind kind = Kind::Blank;
    int line = 0;
    QByteArray owner;
    QByteArray inserted;       // the lines (CR LF each) or the control bytes
    QByteArray input;
    bool lineDropped = false;  // control bytes before a line the report drops
};

// The decorated inputs of a case, the sample seeded by the case's name.
QList<Decorated> decorate(const Rule& rule, const QString& caseDir);

struct CaseResult {
    int runs = 0;
    int differences = 0;
    QStringList first;         // the first differences, one text each
    QString golden;            // problems of the undecorated run (it must match its golden files)
};

// Runs the case undecorated (it must match its golden files) and every decorated input.
CaseResult check(const Rule& rule, const QString& caseDir);

// QTest rows, one per (report, case), with the columns "report" (index into the list) and
// "caseDir"; rows named "<rule name>/<case>".
void addRows(const QList<Rule>& rules);
// The test body of a row: skips a damaged case, marks an expected failure, counts, prints the
// count of runs and the first differences.
void runRow(const QList<Rule>& rules);
// Per report: decorated runs and differences of the rows run so far, one line each.
QStringList tally();

}  // namespace deco
