#pragma once
// The cumulative report splitter for the layout without a new page per client (report D32):
// the report's first nine lines above every client file, each client's block from his client
// line through the line after his total, page breaks and repeated page heads left out.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& cumulativeReportSpec();
void splitCumulativeReport(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Cummulative (D32 Report without New Page)".
void MnuSplitfilesCumD32N(RunState& rs, Ui& ui);
