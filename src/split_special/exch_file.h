#pragma once
// The exchanges' delimited trade files: the BSE BR and TR files and the NSE TRADE.TXT and
// TRADE.CSV files. Each line is a list of fields split at a separator (no quoting); the client
// code stands in a fixed field, and every code found gets its own file
// <prefix>_<code><extension>, written without the client master. A BSE record is two lines,
// the client's on the first; an NSE TRADE.CSV line names two parties, each of whom gets it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct RunState;
class Ui;

namespace split {
class SplitRun;
struct SplitterSpec;
}

namespace split_special {

enum class TradeFile { BseBr, BseTr, NseTxt, NseCsv };

const split::SplitterSpec& tradeFileSpec(TradeFile type);

// Field number n (from 0) of the line split at every separator; false when the line has fewer.
bool tradeField(QByteArrayView line, QByteArrayView separator, int n, QByteArrayView& field);
// The first count fields of the line split at every separator, in one pass; how many there are
// (fewer than count when the line has fewer). Field k is the one tradeField gives for k.
int tradeFields(QByteArrayView line, char separator, QByteArrayView* fields, int count);
// The client code a field names: the six characters after its first "/" (fewer where the field
// ends sooner), otherwise the whole field; untrimmed.
QByteArrayView tradeCode(QByteArrayView field);

// Splits the run's trade file. clm: the client field (not used for NSE TRADE.CSV, whose lines
// name the client in field 8 or, when that is "0", in field 10); every client file is
// OutFolder + FilePrefix + "_" + code + extension.
void ExchFile(split::SplitRun& run, QByteArrayView Sepr, TradeFile FTYPE, int clm,
              const QString& Fext);

void splitBseBr(split::SplitRun& run);
void splitBseTr(split::SplitRun& run);
void splitNseTrade(split::SplitRun& run);
void splitNseCsv(split::SplitRun& run);

}  // namespace split_special

// File > "Split Files in PRN format" > "BSE BR file", "BSE TR file", "NSE - TRADE.TXT" and
// "NSE - TRADE.CSV" (hidden and disabled entries).
void MnuSplitfilesBSEBR(RunState& rs, Ui& ui);
void MnuSplitfilesBSETR(RunState& rs, Ui& ui);
void MnuSplitfilesNSETrade(RunState& rs, Ui& ui);
void MnuSplitfilesNSECSV(RunState& rs, Ui& ui);
