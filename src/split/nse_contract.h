#pragma once
// The NSE contract-note splitter (report 63, normal option): one file per client, found by the
// "To," line, each client's pages written together when the next client's page is seen, and
// the last client's at the end of the input. On the way it merges the stamp-duty lines with
// the lines printed after them and redraws the trade table's rows with vertical bars.
#include <QByteArray>
#include <QByteArrayView>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

const SplitterSpec& nseContractSpec();
// The splitter's own reading and writing, between the opened print file and its end.
void splitNseContract(SplitRun& run);

// A table row redrawn: a bar, then the twelve columns of the row, each followed by a bar.
QByteArray nseTableRow(QByteArrayView line);
}  // namespace split

// File > "Split Files in PRN format" > "Normal Contracts (63 Report)" >
// "Contract (NSE) (63 Normal Option)".
void MnuSplitfilesNSE(RunState& rs, Ui& ui);
