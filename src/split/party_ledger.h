#pragma once
// The party ledger splitter (report FA 42, 80 columns): each account, from its "ACCOUNT :"
// line through its closing balance, to the client of that account line.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& partyLedgerSpec();
void splitPartyLedger(SplitRun& run);
}  // namespace split

// File > "Split Files in PRN format" > "Party Ledger Prn Files (FA 42 Report 80 Column)".
void MnuSplitfilesParty(RunState& rs, Ui& ui);
