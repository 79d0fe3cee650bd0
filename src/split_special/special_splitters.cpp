/*
 * Builds the SplitterSpec of each depository, exchange-file and firm-specific report and lists
 * them in kSplitters, the table that registerSpecialSplitCommands hands to
 * split::connectSplitters. Most specs come from lines() with the three bill tests; the four
 * exchange specs come from exchange(), with no format tests. Prefixes are shared: "DM" by both
 * intimation reports, "HD" by the old CDSL and Kelvara holding runs, and "TR" by the Kelvara
 * transaction and NSE trade runs.
 */
#include "split_special/special_splitters.h"

#include "split/page_scan.h"
#include "split/run_frame.h"
#include "split_special/exch_file.h"
#include "split_special/kelvara_statement.h"
#include "split_special/depository_scan.h"
#include "split_special/kpx_intimation.h"
#include "split_special/old_cdsl.h"
#include "split_special/quillon_intimation.h"
#include "split_special/zentrix_bill.h"
#include "split_special/zentrix_ledger.h"

namespace split_special {

namespace {

using split::FailureStyle;
using split::Reading;
using split::SplitterSpec;
using split::TestB;
using split::TestE;
using split::TestR;

// The bill and back-office report lines that these reports never hold.
constexpr unsigned kBillTests = TestE | TestB | TestR;

// Each filter is a description and a pattern, each ended by "|". The three differ only in the
// extension they match.
const QString kPrnLower = QStringLiteral("PRN FILES (*.prn)|*.prn|");
const QString kPrnUpper = QStringLiteral("PRN FILES (*.PRN)|*.PRN|");
const QString kPrnTxt = QStringLiteral("PRN FILES (*.TXT)|*.TXT|");

// The braces fill SplitterSpec's fields in declaration order, so this order must match it; the
// fourth field is left empty.
SplitterSpec lines(const char* prefix, const QString& filter, unsigned tests) {
    return {QString::fromLatin1(prefix), Reading::Lines, tests, {}, filter};
}

// The exchange trade files tell every failure, a cancel included, by its bare number; only
// the TR file's run gives the status panel back its idle text.
SplitterSpec exchange(const char* prefix, const char* filter, bool idleStatusAtEnd) {
    // Format tests are 0, so no line of a trade file is checked against the bill and report lines.
    return {QString::fromLatin1(prefix), Reading::Lines, 0, {}, QString::fromLatin1(filter),
            FailureStyle::NumberOnly, idleStatusAtEnd};
}

// Defined before kSplitters in this file, so they are already built when its rows take their
// addresses.
const SplitterSpec kBseBr = exchange("BT", "DAT FILES (*.dat)|BR*.dat|", false);
const SplitterSpec kBseTr = exchange("TT", "TR FILES (*.00?)|TR*.0??|", true);
const SplitterSpec kNseTrade = exchange("TR", "TRADE FILES (*.TXT)|TRADE*.TXT|", false);
const SplitterSpec kNseCsv = exchange("TR", "TRADE FILES (*.CSV)|TRADE*.CSV|", false);

}  // namespace

// Built on the first call and kept for the program's life, so the table's row and every caller
// share one object.
const SplitterSpec& kpxIntimationSpec() {
    static const SplitterSpec spec = lines("DM", kPrnUpper, kBillTests);
    return spec;
}

// NseCsv breaks out to the return below, which also catches any value none of the cases names.
const SplitterSpec& tradeFileSpec(TradeFile type) {
    switch (type) {
    case TradeFile::BseBr: return kBseBr;
    case TradeFile::BseTr: return kBseTr;
    case TradeFile::NseTxt: return kNseTrade;
    case TradeFile::NseCsv: break;
    }
    return kNseCsv;
}

// Holding gets the HD spec; every other kind, Transaction among them, gets TR.
const SplitterSpec& kelvaraSpec(KelvaraStatement kind) {
    static const SplitterSpec holding = lines("HD", kPrnTxt, kBillTests);
    static const SplitterSpec transaction = lines("TR", kPrnTxt, kBillTests);
    return kind == KelvaraStatement::Holding ? holding : transaction;
}

// Same prefix and tests as the Kelvara holding spec, but it matches upper-case .PRN files.
const SplitterSpec& oldCdslSpec() {
    static const SplitterSpec spec = lines("HD", kPrnUpper, kBillTests);
    return spec;
}

// Shares prefix DM with the KPX intimation spec but lists .TXT files.
const SplitterSpec& quillonIntimationSpec() {
    static const SplitterSpec spec = lines("DM", kPrnTxt, kBillTests);
    return spec;
}

// The four Zentrix specs differ only in prefix (PL, SM, CL, BL); the detail run reuses the summary
// splitter.
const SplitterSpec& zentrixLedgerSpec() {
    static const SplitterSpec spec = lines("PL", kPrnLower, kBillTests);
    return spec;
}

const SplitterSpec& zentrixSummarySpec() {
    static const SplitterSpec spec = lines("SM", kPrnLower, kBillTests);
    return spec;
}

const SplitterSpec& zentrixDetailSpec() {
    static const SplitterSpec spec = lines("CL", kPrnLower, kBillTests);
    return spec;
}

const SplitterSpec& zentrixBillSpec() {
    static const SplitterSpec spec = lines("BL", kPrnLower, kBillTests);
    return spec;
}

namespace {

// In the menu's order; SplitDmatKpx has no entry of its own (a split-and-send entry runs it).
const split::SplitterEntry kSplitters[] = {
    {"MnuSplitfilesBSEBR", &kBseBr, splitBseBr},
    {"MnuSplitfilesBSETR", &kBseTr, splitBseTr},
    {"MnuSplitfilesNSETrade", &kNseTrade, splitNseTrade},
    {"MnuSplitfilesNSECSV", &kNseCsv, splitNseCsv},
    {"MnuSplitfilesDmat49C", &depositoryMember(DepositoryReport::Holding49C).spec, splitHolding49C},
    {"MnuSplitfilesDmatCnf", &depositoryMember(DepositoryReport::Confirmation38C).spec, splitConfirmation38C},
    {"MnuSplitfilesDmatKpxNew", &kpxIntimationSpec(), splitKpxIntimation},
    {"MnuSplitfilesDmat", &quillonIntimationSpec(), splitQuillonIntimation},
    {"MnuSplitfilesWJDP09", &oldCdslSpec(), splitOldCdsl},
    // The menu command runs SPLIT11dp with its prefix.
    {"MnuSplitfilesWJ", &depositoryMember(DepositoryReport::NewCdsl).spec, nullptr, MnuSplitfilesWJ},
    {"MnuSplitfilesHold", &kelvaraSpec(KelvaraStatement::Holding), splitKelvaraHolding},
    {"MnuSplitfilesTrn", &kelvaraSpec(KelvaraStatement::Transaction), splitKelvaraTransaction},
    {"MnuSplitfilesPLZ", &zentrixLedgerSpec(), splitZentrixLedger},
    {"MnuSplitfilesCLSum", &zentrixSummarySpec(), splitZentrixSummary},
    // Client detail sets ReportNo as well as its prefix before the summary's run.
    {"MnuSplitfilesCLDet", &zentrixDetailSpec(), nullptr, MnuSplitfilesCLDet},
    {"MnuSplitfilesCLBill", &zentrixBillSpec(), splitZentrixBill},
    {"SplitDmatKpx", &kpxIntimationSpec(), splitKpxIntimationOld, nullptr, false},
};

}  // namespace

// Hands out kSplitters itself, its rows in menu order.
split::SplitterTable splitterTable() { return kSplitters; }

}  // namespace split_special

void registerSpecialSplitCommands(CommandHost& host) {
    split::connectSplitters(host, split_special::splitterTable());
}
