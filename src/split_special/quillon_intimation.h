#pragma once
// The client-intimation report of the Quillon depository package: an 11-line report head,
// then one letter per page; a letter names its client at the end of its one line with a "[",
// and ends at its "AUTHORISED" line with a form feed. Each client gets <prefix>_<code>.PRN,
// written without the client master.
#include <QByteArray>
#include <QByteArrayView>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}  // namespace split

namespace split_special {

const split::SplitterSpec& quillonIntimationSpec();
void splitQuillonIntimation(split::SplitRun& run);

// The code a line names when it holds exactly one "[" among its first n characters (n its
// length without leading and trailing blanks): its last 8 characters without "]", trimmed.
// False for any other line.
bool bracketCode(RunState& rs, QByteArrayView line, QByteArray& code);

}  // namespace split_special

// File > "Split Files in PRN format" > "Dmat Client Intimation-Quillon".
void MnuSplitfilesDmat(RunState& rs, Ui& ui);
