#pragma once
// The bill register splitter (report 57): the register's head above every client file, each
// client's rows up to the line that closes his block and the net line after it, page breaks
// and repeated page heads left out.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& billRegisterSpec();
void splitBillRegister(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Bill Register (57 Report)".
void MnuSplitfilesBillreg(RunState& rs, Ui& ui);
