#pragma once
// The holding and transaction statements of the Kelvara layout: a report head of 11 (holding)
// or 13 (transaction) lines, then each client's statement from its "Client Id" line (the id at
// columns 15-20). Every client file <prefix>_<id as a number>.TXT starts with the report head
// and an empty line and ends with an empty line; it is written without the client master.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

enum class KelvaraStatement { Holding, Transaction };

const split::SplitterSpec& kelvaraSpec(KelvaraStatement kind);

// The file name part of a client id: the trimmed id's number in its plain form ("001234" gives
// "1234"), or empty when the trimmed id is not all digits (its text then goes to the shared
// local file).
QByteArray kelvaraIdName(QByteArrayView id);

void splitKelvaraHolding(split::SplitRun& run);
void splitKelvaraTransaction(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "Kelvara Securities" > "Holding Statement" and
// "Transaction Statement" (a hidden and disabled submenu).
void MnuSplitfilesHold(RunState& rs, Ui& ui);
void MnuSplitfilesTrn(RunState& rs, Ui& ui);
