#pragma once
// The NSE contract-note splitter (report 63, normal option): one file per client, found by the
// "To," line, each client's pages written together when the next client's page is seen, and
// the last client's at the end of the input. On the way it merges the stamp-duty lines with
// the lines printed after them and redraws the trade table's rows with vertical bars.
#include "split/run_frame.h"

#include <QByteArray>
#include <QByteArrayView>

#include <span>

struct RunState;
class Ui;

namespace split {

const SplitterSpec& nseContractSpec();
// The splitter's own reading and writing, between the opened print file and its end.
void splitNseContract(SplitRun& run);

// A table row redrawn: a bar, then the twelve columns of the row, each followed by a bar.
QByteArray nseTableRow(QByteArrayView line);

// A note's page head: its "To," line (or, on a continuation page, the client's key) stands on
// the 14th line after the page end before it, so that many lines are always looked into there.
// A longer head is searched on only as far as the report's structure goes (see NseHeadSearch).
constexpr int kNseLookAheadLines = 14;

// Whose page begins after a page end, told by the lines a look-ahead read there.
struct NsePageHead {
    enum class By {
        Label,     // a "To," line names the page's client
        OwnKey,    // the current client's key stands in its column and no "To," line follows
        LastLine,  // no label: the code field of the last line taken decides, as for any page
    };
    By by = By::LastLine;
    // The lines that go with the page end as they stand; the rest is read again as the note.
    int lines = 0;
    // Columns 6-11 of the line that decides (of the page-end line when no line is taken).
    QByteArray key;
    // The code ends inside its columns: one that runs on past them (another report's longer
    // code) names nobody.
    bool whole = true;
    // The lines taken end with a page end of their own: the page after it is looked into too.
    bool pageEnd = false;
    // The lines of a subject block still to come after the lines taken (0 to 3): the first
    // lines read again, or read next, are copied as they stand, as the block's.
    int subjectLines = 0;
};

// The rule of the look-ahead at a page end. The head's 14 lines are always read; past them the
// head goes on only while it can still be a head: the search ends at a "To," line (the page's
// label, taken), at a table start (a note's body, given back), after a page end (the frame's
// look-ahead never reads past one) or at the end of the input, never after a number of lines.
// A stamp line ends nothing: the stamp box stands in heads of any length. The current client's
// key, wherever it stands, names his continuation page when no label follows it; another code
// in a head names nothing by itself: where nothing names the page, the code field of its 14th
// line decides, as on any page, and where the input ends before anything ended the search the
// lines read are nobody's. The three lines under a subject line are copied as they stand, here
// as in the note: none of them is a table start or a stamp line. A block the lines taken end
// inside goes on in the lines after them (NsePageHead::subjectLines).
class NseHeadSearch {
public:
    // ownKey: the current client's key when a "To," line named him, else empty.
    // subjectLines: lines of a subject block that the page before left to come.
    explicit NseHeadSearch(QByteArrayView ownKey, int subjectLines = 0)
        : ownKey_(ownKey), subjectFrom_(subjectLines), subjectLines_(subjectLines) {}
    // Whether the head goes on past the line read at index (counted from the page end).
    SplitRun::AheadLine next(QByteArrayView line, int index);
    // Whose page it is, from the lines the search took; pageEndLine decides when none is.
    NsePageHead head(const SplitRun::Ahead& ahead, QByteArrayView pageEndLine) const;

private:
    NsePageHead whose(const SplitRun::Ahead& ahead, QByteArrayView pageEndLine) const;
    SplitRun::AheadLine ended(SplitRun::AheadLine said) {
        ended_ = true;
        return said;
    }

    QByteArrayView ownKey_;
    int subjectFrom_ = 0;   // lines of a subject block to come when the search began
    int subjectLines_ = 0;  // lines of a subject block still to come
    int label_ = -1;        // the "To," line
    int ownKeyAt_ = -1;     // the first line with the client's key
    int bodyAt_ = -1;       // the first table start or stamp line of the head's 14
    bool table_ = false;    // a table started in the head's 14: the note's body has begun
    bool ended_ = false;    // the page's structure ended the search (not the page end)
};

// The page head that a look-ahead after pageEndLine would find in following (the lines after
// the page end, as far as they go); subjectLines as NseHeadSearch takes them.
NsePageHead nsePageHead(std::span<const QByteArrayView> following, QByteArrayView pageEndLine,
                        QByteArrayView ownKey, int subjectLines = 0);
}  // namespace split

// File > "Split Files in PRN format" > "Normal Contracts (63 Report)" >
// "Contract (NSE) (63 Normal Option)".
void MnuSplitfilesNSE(RunState& rs, Ui& ui);
