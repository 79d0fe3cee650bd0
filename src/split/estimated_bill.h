#pragma once
// The estimated bill splitter (report 56, estimated option): each bill, from the report's two
// head lines to the line after its "AMOUNT DUE TO" line, to the client of its "Name     :"
// line; a very long bill in pieces from its 50th total line on.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& estimatedBillSpec();
void splitEstimatedBill(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Estimated Bill Prn Files (56 Estimated Option)".
void MnuSplitfilesEstiBill(RunState& rs, Ui& ui);
