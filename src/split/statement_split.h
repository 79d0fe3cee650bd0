#pragma once
// The splitter of the confirmation (44), delivery (48) and outstanding (49, fax option)
// statements: each client's lines, found by the code or date block that names him, written
// at the end of his page or of his statement.
struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;

// The run each entry starts: its default prefix and the report number it expects.
const SplitterSpec& confirmationSpec();  // CN, "44"
const SplitterSpec& deliverySpec();      // DL, "48"
const SplitterSpec& outstandingSpec();   // OS, "49"

// The splitter's own reading and writing, between the opened print file and its end.
void splitStatements(SplitRun& run);
}  // namespace split

// Splits the statement that ReportNo names into files of FilePrefix; both are set by the entry.
void Split444849(RunState& rs, Ui& ui);

// File > "Split Files in PRN format" > "Confirmation Files (44 Fax Report)".
void MnuSplitFilesConfirmation(RunState& rs, Ui& ui);
// File > "Split Files in PRN format" > "Delivery Statement (48 Fax Report)".
void MnuSplitfilesDelivery(RunState& rs, Ui& ui);
// File > "Split Files in PRN format" > "Outstanding Statement (49 Fax Report)" >
// "Outstanding Statement (49 Fax Option)".
void MnuSplitfilesOutstandingNormal(RunState& rs, Ui& ui);
