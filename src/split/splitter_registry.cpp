/*
 * Holds this library's table of splitter rows, and the lookup and menu wiring built on such
 * tables. Each row pairs a menu object name with its run settings and either a body, run inside
 * runSplit, or a handler run on its own; SplitterEntry::run picks between them. splitterTable
 * hands out the static array as a span, and SplitterRegistry searches such spans in the order
 * given. connectSplitters binds each built menu row to a command that takes the host's run state
 * and UI only when it is invoked.
 */
#include "split/splitter_registry.h"

#include "frame/command_host.h"
#include "split/bill_register.h"
#include "split/bse_contract.h"
#include "split/outstanding_badla.h"
#include "split/page_scan.h"
#include "split/preprinted_contract.h"
#include "split/cumulative_report.h"
#include "split/estimated_bill.h"
#include "split/party_ledger.h"
#include "split/nse_contract.h"
#include "split/sauda_summary.h"
#include "split/statement_split.h"
#include "split/run_frame.h"
#include "split/vyaj_badla.h"

namespace split {

namespace {

// Names must differ across all tables, since find returns the first match and a repeated name
// would hide the later row. The statement rows have no body, so their handler runs instead.
const SplitterEntry kSplitters[] = {
    {"MnuSplitfilesBSE", &bseContractSpec(), splitBseContract},
    {"MnuSplitfilesOutstandingBadla", &outstandingBadlaSpec(), splitOutstandingBadla},
    {"MnuVyajBadla", &vyajBadlaSpec(), splitVyajBadla},
    {"MnuSplitfilesBSEP", &preprintedSpec(QStringLiteral("BC")), splitPreprintedContract},
    {"MnuSplitfilesNSEP", &preprintedSpec(QStringLiteral("NC")), splitPreprintedContract},
    {"MnuSplitfilesBill", &labelMember(LabelReport::Bill).spec, splitLabelled<LabelReport::Bill>},
    {"MnuSplitfilesPartyCnf", &labelMember(LabelReport::PartyCnf).spec,
     splitLabelled<LabelReport::PartyCnf>},
    {"MnuSplitfilesCumD32", &labelMember(LabelReport::CumD32).spec,
     splitLabelled<LabelReport::CumD32>},
    {"MnuSplitfilesFamilyTrial", &labelMember(LabelReport::FamilyTrial).spec,
     splitLabelled<LabelReport::FamilyTrial>},
    {"MnuSplitfilesEstiBill", &estimatedBillSpec(), splitEstimatedBill},
    {"MnuSplitfilesBillreg", &billRegisterSpec(), splitBillRegister},
    {"MnuSplitfilesParty", &partyLedgerSpec(), splitPartyLedger},
    {"MnuSplitfilesCumD32N", &cumulativeReportSpec(), splitCumulativeReport},
    {"MnuSplitfilesNSE", &nseContractSpec(), splitNseContract},
    // The statement entries set ReportNo as well as the prefix before their run.
    {"MnuSplitFilesConfirmation", &confirmationSpec(), nullptr, MnuSplitFilesConfirmation},
    {"MnuSplitfilesSummary", &saudaSummarySpec(), splitSaudaSummary},
    {"MnuSplitfilesDelivery", &deliverySpec(), nullptr, MnuSplitfilesDelivery},
    {"MnuSplitfilesOutstandingNormal", &outstandingSpec(), nullptr, MnuSplitfilesOutstandingNormal},
};

}  // namespace

void SplitterEntry::run(RunState& rs, Ui& ui) const {
    // A handler wins over body; a row with neither does nothing here.
    if (handler)
        handler(rs, ui);
    else if (body)
        runSplit(rs, ui, *spec, body);
}

// The span views the static array, so it stays valid for the program's life.
SplitterTable splitterTable() { return kSplitters; }

SplitterRegistry::SplitterRegistry(std::initializer_list<SplitterTable> tables)
    : tables_(tables) {}

const SplitterEntry* SplitterRegistry::find(QStringView name) const {
    // Tables are searched in constructor order, and rows in table order; the name comparison is
    // exact and case-sensitive.
    for (SplitterTable table : tables_)
        for (const SplitterEntry& e : table)
            if (QLatin1StringView(e.name) == name)
                return &e;
    return nullptr;
}

void connectSplitters(CommandHost& host, SplitterTable table) {
    // The lambda keeps references: the row is static, and the host must outlive the command it
    // sets.
    for (const SplitterEntry& e : table)
        if (e.onMenu && e.built())
            host.setCommand(e.objectName(), [&host, &e] { e.run(host.runState(), host.ui()); });
}

}  // namespace split
