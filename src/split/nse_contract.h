#pragma once
// The NSE contract-note splitter (report 63, normal option): one file per client, found by the
// "To," line, each client's pages written together when the next client's page is seen, and
// the last client's at the end of the input. On the way it merges the stamp-duty lines with
// the lines printed after them and redraws the trade table's rows with vertical bars.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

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

// A note's page head: its "To," line (or, on a continuation page, the client's key) stands on
// the 14th line after the page end before it, so that many lines are looked into there.
constexpr int kNseLookAheadLines = 14;

// Whose page begins after a page end, told by the lines a look-ahead read there.
struct NsePageHead {
    enum class By {
        Label,     // a "To," line names the page's client
        OwnKey,    // the current client's key stands in its column: his next page
        LastLine,  // no label: the code field of the last line taken decides, as for any page
    };
    By by = By::LastLine;
    // The lines that go with the page end as they stand; the rest is read again as the note.
    int lines = 0;
    // Columns 6-11 of the line that decides (of the page-end line when no line is taken).
    QByteArray key;
    // The lines taken end with a page end of their own: the page after it is looked into too.
    bool pageEnd = false;
};
// ahead: the lines read after pageEndLine (up to kNseLookAheadLines, fewer at the end of the
// input); ownKey: the current client's key when a "To," line named him, else empty.
NsePageHead nsePageHead(const QList<QByteArrayView>& ahead, QByteArrayView pageEndLine,
                        QByteArrayView ownKey);
}  // namespace split

// File > "Split Files in PRN format" > "Normal Contracts (63 Report)" >
// "Contract (NSE) (63 Normal Option)".
void MnuSplitfilesNSE(RunState& rs, Ui& ui);
