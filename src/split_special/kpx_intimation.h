#pragma once
// The client-intimation report of the KPX depository package: one letter per client, each page
// a head, an overprinted client line, opening lines down to "We have", a table of instructions,
// totals and an acknowledgement, ending in a form feed. Overprinted pairs of lines are merged
// into one, the table is rebuilt with bars as column rules, and each client's letter is written
// through the client lookup and the page writer.
#include <QByteArray>
#include <QByteArrayView>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

const split::SplitterSpec& kpxIntimationSpec();
// The current splitter: finds each page's client line by "Client :".
void splitKpxIntimation(split::SplitRun& run);
// The older one: takes each page's head as a fixed number of lines.
void splitKpxIntimationOld(split::SplitRun& run);

// The merged and rebuilt lines, from the first line of an overprinted pair and the line after
// it (or from one line). Columns count from 1; a short line gives what it has.
namespace kpx {
QByteArray clientLine(QByteArrayView pair, QByteArrayView second);
QByteArray openingLine(QByteArrayView pair, QByteArrayView second);
// "+" at columns 1, 15 and 29.
bool isRulingRow(QByteArrayView line);
QByteArray instructionRow(QByteArrayView line);
QByteArray totalInstructionsLine(QByteArrayView pair, QByteArrayView second);
QByteArray clearingLine(QByteArrayView pair, QByteArrayView second);
QByteArray marketLine(QByteArrayView pair, QByteArrayView second);
QByteArray acknowledgementLine(QByteArrayView pair, QByteArrayView second);
}  // namespace kpx

}  // namespace split_special

// File > "Split Files in PRN format" > "Dmat Client Intimation-KPX".
void MnuSplitfilesDmatKpxNew(RunState& rs, Ui& ui);
// The older splitter, run by "Split and Send Files" > "Dmat Client Intimation-KPX".
void SplitDmatKpx(RunState& rs, Ui& ui);
