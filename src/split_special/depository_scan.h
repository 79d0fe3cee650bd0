#pragma once
// The depository reports read character by character on the page engine of the back-office
// splitters: the KPX demat holding (Demat 49 C) and client confirmation (Demat 38 C) reports and
// the CDSL 11DP05F statement in its newer layout. Each page runs through its form feed and is
// written to the client whose label was read last.
#include <QString>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct LabelMember;
}  // namespace split

namespace split_special {

enum class DepositoryReport { Holding49C, Confirmation38C, NewCdsl };

const split::LabelMember& depositoryMember(DepositoryReport report);

void splitHolding49C(split::SplitRun& run);
void splitConfirmation38C(split::SplitRun& run);
void splitNewCdsl(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "Dmat Client Holding-KPX (Demat 49 C Report)".
void MnuSplitfilesDmat49C(RunState& rs, Ui& ui);
// File > "Split Files in PRN format" > "Dmat Client Confirmation-KPX (Demat 38 C Report)".
void MnuSplitfilesDmatCnf(RunState& rs, Ui& ui);
// The CDSL statement splitter with its default prefix.
void SPLIT11dp(RunState& rs, Ui& ui, const QString& PREFIX);
// File > "Split Files in PRN format" > "NEW-CDSL (11DP05F.PRN)": SPLIT11dp with "HD".
void MnuSplitfilesWJ(RunState& rs, Ui& ui);
