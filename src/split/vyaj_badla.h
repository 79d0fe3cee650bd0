#pragma once
// The vyaj badla statement splitter: each client's pages into a file of its own, named by the
// code under the "VYAJ BADLA ANALYSIS" heading or at the head of the next page, without the
// client master. A client met in two places of the file gets both stretches.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& vyajBadlaSpec();
// The splitter's own reading and writing, between the opened print file and its end.
void splitVyajBadla(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Vyaj Badla Statement" (hidden and disabled).
void MnuVyajBadla(RunState& rs, Ui& ui);
