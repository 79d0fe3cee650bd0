#pragma once
// The CDSL 11DP05F statement in its older layout: one statement per client, a head whose last
// line carries the client code at columns 47-52, a "Page No. :" line on every page, and an
// "Authorised Signatory" block of six lines at its end, after which the next statement's head
// follows. Each statement is written through the client lookup and the page writer; a long one
// page by page from its fiftieth page on.
#include <QByteArrayView>
#include <QSet>

#include <span>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

// Whether a new client's statement starts with the last lines before a "Page No. :" line,
// its head having come where the statement before awaits its signature block. lines are the
// statement's lines since its latest page block (the page line and the three read with it),
// oldest first, at most a head's worth; pageLine the line after them; code the current client's
// code as it stands; headTexts what the run has seen before the code on a head's code line
// that a page line followed. A page number tells nothing: counters restart inside a statement
// and run across statements.
bool startsStatement(std::span<const QByteArrayView> lines, QByteArrayView pageLine, QByteArrayView code,
                     const QSet<QByteArray>& headTexts);

const split::SplitterSpec& oldCdslSpec();
void splitOldCdsl(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "OLD-CDSL (11DP05F.PRN)".
void MnuSplitfilesWJDP09(RunState& rs, Ui& ui);
