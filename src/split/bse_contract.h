#pragma once
// The BSE contract-note splitter (report 63, normal option): one file per client, found by the
// code line after "Name :", each client's pages written together when the next client's page
// is seen, and the last client's at the end of the input.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& bseContractSpec();
// The splitter's own reading and writing, between the opened print file and its end.
void splitBseContract(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Normal Contracts (63 Report)" >
// "Contract (BSE) (63 Normal Option)".
void MnuSplitfilesBSE(RunState& rs, Ui& ui);
