#pragma once
// The CDSL 11DP05F statement in its older layout: one statement per client, a head whose last
// line carries the client code at columns 47-52, a "Page No. :" line on every page, and an
// "Authorised Signatory" block of six lines at its end, after which the next statement's head
// follows. Each statement is written through the client lookup and the page writer; a long one
// page by page from its fiftieth page on.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

const split::SplitterSpec& oldCdslSpec();
void splitOldCdsl(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "OLD-CDSL (11DP05F.PRN)".
void MnuSplitfilesWJDP09(RunState& rs, Ui& ui);
