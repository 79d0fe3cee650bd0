#pragma once
// Contract notes printed on pre-printed stationery (report 63, either exchange): no label; the
// client's code is the first word at or after a page's 20th character. Pages are read
// character by character and looked up only when the code changes.
#include <QString>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

// The run of SPLITFILE with the default prefix of either entry ("BC" or "NC").
const SplitterSpec& preprintedSpec(const QString& prefix);
// The splitter's own reading and writing, between the opened print file and its end.
void splitPreprintedContract(SplitRun& run);
}  // namespace split

void SPLITFILE(RunState& rs, Ui& ui, const QString& PREFIX);

// File > "Split Files in PRN format" > "Pre Printed Contracts" >
void MnuSplitfilesBSEP(RunState& rs, Ui& ui);  // "Contract (BSE) (63 Pre-Printed Option)"
void MnuSplitfilesNSEP(RunState& rs, Ui& ui);  // "Contract (NSE) (63 Pre-Printed Option)"
