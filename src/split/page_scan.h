#pragma once
// Reports printed one client per page and read character by character: a page runs through its
// form feed, and a label near its top is followed by the client's code. One engine splits them;
// each report is a row of its table (label, characters after it, what a second label on a page
// means, what the end of the input inside a later code means, default prefix).
// PageScan is the part every character-scan splitter shares: the page read so far, the header
// key, reading to the page's form feed and writing a page.
#include "split/run_frame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QByteArrayList>
#include <QList>

#include <optional>
#include <span>

struct RunState;
class Ui;

namespace split {

class PageScan {
public:
    // page is where the page read so far is kept: the run's unwritten text when the run is to
    // write it should the input end inside it.
    PageScan(SplitRun& run, qsizetype keyLength, QByteArray& page);

    SplitRun& run;
    QByteArray& page;  // the current page read so far

    // The header key: the first characters of the print file, which page holds. A key of no
    // characters writes every page whole with an empty header.
    void takeKey();
    const QByteArray& key() const { return key_; }

    // SeekCode with the last 6 characters of text, trimmed.
    void lookupLast6(QByteArrayView text);
    // As lookupLast6; a blank code names nobody: the pages that follow go to the shared local
    // file with a log line.
    void claimLast6(QByteArrayView text);
    // The code of the last lookup.
    const QByteArray& code() const { return code_; }

    // Reads on through the page's form feed, or to the end of the input.
    void readRest() { run.readThrough(page, "\f", AtEnd::Stop); }

    // Writes one page by the page writer's rule; a page that loses its first character ends
    // with trailer. A page met before any lookup gave it a client is nobody's.
    void writePage(const QByteArray& text, QByteArrayView trailer = {});
    // Writes a piece of a page cut where another client's text begins.
    void writePiece(const QByteArray& text) { run.writePage(SplitRun::PageForm::Piece, key_, text); }
    // Writes the pages of text that end before from (each through its form feed) to the
    // current client, and removes them from text.
    void writePagesBefore(QByteArray& text, qsizetype from);
    // Text left at the end of the input without the next client's code: its pages go to the
    // current client, and so does what follows the last form feed, as a piece; a rest of
    // nothing but blanks and line ends is not written.
    void writeRest(QByteArray& text);

private:
    qsizetype keyLength_;
    QByteArray key_;
    QByteArray code_;
};

// What a second label on one page means: a report of another shape; the start of its
// client's text (the label stands nowhere but at a client's head, so the form feed before it
// was lost; one naming the page's own client again changes nothing); or text of the page (the
// label also heads lines of the page, or names a counterparty), which only a second head cuts.
enum class SecondLabel { WrongFormat, StartsClient, OfPage };

// When a labelled page looks its client up: at every label, or only when the code differs from
// the current one (trimmed).
enum class LabelLookup { EveryLabel, OnChange };
// The header the page writer gets: the header key (a page not beginning with it loses its first
// character), or none (every page whole).
enum class PageHeader { Key, None };

// One report of the label engine.
struct LabelMember {
    SplitterSpec spec;
    QByteArrayView label;
    qsizetype tail;  // characters read after the label; the code is the last 6 of them
    SecondLabel secondLabel;
    // The input ends within the characters after a later page's label: stop there (the page
    // start goes to the local file), or fail with 62.
    AtEnd laterTail;
    // A second way of labelling a page, with its own tail (none when empty).
    QByteArrayView otherLabel = {};
    qsizetype otherTail = 0;
    // 0: the next page's label is the first one after the form feed. n: it stands only as the
    // last characters of the n after the form feed; without it there the page goes on with the
    // current client, and a label elsewhere among those n is a wrong format.
    qsizetype labelWindow = 0;
    LabelLookup lookup = LabelLookup::EveryLabel;
    PageHeader header = PageHeader::Key;
};

// The head of a report's first page, which tells a page that lost its form feed: its heading
// (the text of the first line above the label that is neither blank nor a ruler), how many
// lines below the heading the label stands, the text of each line between them, and the
// label's column (a control sequence is no column). Without a heading no page is told by its
// head.
struct FirstHead {
    const LabelMember* member = nullptr;
    QByteArray heading;
    qsizetype labelLines = 0;
    QByteArrayList between;
    bool titled = false;  // a line between them holds text (neither blank nor a ruler)
    qsizetype labelColumn = 0;
};
// The head of the first page, whose label (either of the member's) begins at labelAt.
FirstHead firstHead(QByteArrayView page, qsizetype labelAt, const LabelMember& member);

// A second head: where it begins, where its label's code ends, and the code (trimmed; a view
// into the page).
struct SecondHead {
    qsizetype at;
    qsizetype codeEnd;
    QByteArrayView code;
    bool operator==(const SecondHead&) const = default;
};
// Where the first second head in page from `from` on begins: the first page's heading standing
// as a whole line or ending a line (where a lost form feed stood), with a label of the member
// at the first page's number of lines below it and in its column, naming another code than
// `code` or a blank one. Where the member's label also heads lines of a page, a heading that
// ends a line is a head only with the first page's lines between it and the label, a line of
// text among them (a letter's foot may end with the firm's name right above such a line, or
// above a blank or a ruler and then one). It begins where the heading's text begins; a
// heading standing as a whole line begins its line, with the rulers, blanks and control bytes
// on the whole lines right above it (none above the first whole line from `from`). A label's code ends inside
// page; without `code` (the input ended inside the code of the page's last label) that label
// may run to the page's end and name anyone: whoever it names, the text before its head is the
// page before's.
std::optional<SecondHead> secondHead(QByteArrayView page, qsizetype from, const FirstHead& head,
                                     std::optional<QByteArrayView> code);

enum class LabelReport { Bill, CumD32, FamilyTrial, PartyCnf };

// The table of the label engine's reports.
const LabelMember& labelMember(LabelReport report);

// The label engine, between the opened print file and its end.
void splitLabelledPages(SplitRun& run, const LabelMember& member);

template <LabelReport R>
void splitLabelled(SplitRun& run) {
    splitLabelledPages(run, labelMember(R));
}

}  // namespace split

// File > "Split Files in PRN format" > ...
void MnuSplitfilesBill(RunState& rs, Ui& ui);         // "Normal Bill Prn Files (56 Normal Option)"
void MnuSplitfilesCumD32(RunState& rs, Ui& ui);       // "Cummulative (D32 Report with New Page)"
void MnuSplitfilesFamilyTrial(RunState& rs, Ui& ui);  // "Familywise Trial Balance (B47 Report)"
void MnuSplitfilesPartyCnf(RunState& rs, Ui& ui);     // "Party Ledger Confirmation (FA 42 Report )"
