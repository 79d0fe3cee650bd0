#pragma once
// The CDSL 11DP05F statement in its older layout: one statement per client, a head whose last
// line carries the client code at columns 47-52, a "Page No. :" line on every page, and an
// "Authorised Signatory" block of six lines at its end, after which the next statement's head
// follows. Each statement is written through the client lookup and the page writer; a long one
// page by page from its fiftieth page on.
#include <QByteArray>
#include <QByteArrayView>

#include <span>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

// A head the run has read: what its first line (a later head's seven lines above its code
// line; on the first page the second line) and its code line hold before the code's columns,
// without the printer's control bytes (no first line where it holds no word: a ruler or a blank
// line). Right of them a head's first line may carry what changes from statement to statement
// (a date, a page counter).
struct HeadShape {
    QByteArray top;
    QByteArray words;
    bool operator==(const HeadShape& o) const;
};

// Whether the line may be the code line of a new statement's head inside the statement of
// code: what it holds before the code is what one of the run's heads holds there, and its code
// is another client's or a blank one while code names a client.
bool headCodeLine(QByteArrayView line, QByteArrayView code, std::span<const HeadShape> heads);
// Whether the line, with top seven lines above it, is the code line of a new statement's head,
// met where the statement before awaits its signature block: top and what the line holds
// before the code are those of one of the run's heads, and its code is another client's than
// code, the current one as it stands, or a blank one while code names a client.
bool namesNewStatement(QByteArrayView top, QByteArrayView line, QByteArrayView code, std::span<const HeadShape> heads);
// Whether the line may stand between a head's code line and its page line: it names no code
// at the code's columns and is no signature.
bool betweenHeadAndPage(QByteArrayView line);

const split::SplitterSpec& oldCdslSpec();
void splitOldCdsl(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "OLD-CDSL (11DP05F.PRN)".
void MnuSplitfilesWJDP09(RunState& rs, Ui& ui);
