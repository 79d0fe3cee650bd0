#pragma once
// The Zentrix bill and client summary print files, split without the client master into one
// <prefix>_<code>.PRN per client. A bill client begins at his "NAME :" line (code at columns
// 11-14) below the "Date :" block that heads his page; a summary client at his "Client :" line
// (columns 3-10, code at columns 15-20) below the report's 15-line head.
#include <QByteArray>
#include <QByteArrayView>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

const split::SplitterSpec& zentrixBillSpec();
const split::SplitterSpec& zentrixSummarySpec();
const split::SplitterSpec& zentrixDetailSpec();

void splitZentrixBill(split::SplitRun& run);
void splitZentrixSummary(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "Zentrix RevarOru " > "Normal Bill (Zentrix)".
void MnuSplitfilesCLBill(RunState& rs, Ui& ui);
// ... > "Client Summary (Zentrix)": prefix "SM", whatever an earlier run left in ReportNo.
void MnuSplitfilesCLSum(RunState& rs, Ui& ui);
// ... > "Client Detail (Zentrix)": ReportNo "CL", then the summary's splitter with prefix "CL".
void MnuSplitfilesCLDet(RunState& rs, Ui& ui);
