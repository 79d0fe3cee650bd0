#pragma once
// The outstanding statement splitter, badla option (report 49): each client's pages found by
// the client field under the "-QUANTITY  -CODE-" heading and at each page break, written when
// a page break is followed by another client's page, and the last client's at the end.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& outstandingBadlaSpec();
// The splitter's own reading and writing, between the opened print file and its end.
void splitOutstandingBadla(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Outstanding Statement (49 Fax Report)" >
// "Outstanding Statement (49 Badla Option)".
void MnuSplitfilesOutstandingBadla(RunState& rs, Ui& ui);
