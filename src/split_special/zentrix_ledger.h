#pragma once
// The Zentrix party ledger, split without the client master into one <prefix>_<code>.PRN per
// account (code at columns 11-16 of its "Account :" line). Each file starts with the print
// file's first line (its printer control); an account's text keeps a fixed choice of each page
// header's lines, joins the account line with its opening balance and a month total with its
// figures, and leaves out the "Continued..." lines that end its pages.
#include <QByteArray>
#include <QByteArrayView>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

const split::SplitterSpec& zentrixLedgerSpec();
void splitZentrixLedger(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "Zentrix RevarOru " > "Party Ledger (Zentrix)".
void MnuSplitfilesPLZ(RunState& rs, Ui& ui);
