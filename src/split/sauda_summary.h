#pragma once
// The sauda summary splitter (report 45): each client's business by scrip, closed by his
// turnover totals, written with the report's ten header lines in front.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& saudaSummarySpec();
// The splitter's own reading and writing, between the opened print file and its end.
void splitSaudaSummary(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Sauda Summary (45 Summary Report)".
void MnuSplitfilesSummary(RunState& rs, Ui& ui);
