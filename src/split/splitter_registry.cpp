#include "split/splitter_registry.h"

#include "frame/command_host.h"
#include "split/bse_contract.h"
#include "split/nse_contract.h"
#include "split/sauda_summary.h"
#include "split/statement_split.h"
#include "split/run_frame.h"

namespace split {

namespace {

const SplitterEntry kSplitters[] = {
    {"MnuSplitfilesBSE", &bseContractSpec(), splitBseContract},
    {"MnuSplitfilesNSE", &nseContractSpec(), splitNseContract},
    // The statement entries set ReportNo as well as the prefix before their run.
    {"MnuSplitFilesConfirmation", &confirmationSpec(), nullptr, MnuSplitFilesConfirmation},
    {"MnuSplitfilesSummary", &saudaSummarySpec(), splitSaudaSummary},
    {"MnuSplitfilesDelivery", &deliverySpec(), nullptr, MnuSplitfilesDelivery},
    {"MnuSplitfilesOutstandingNormal", &outstandingSpec(), nullptr, MnuSplitfilesOutstandingNormal},
};

}  // namespace

void SplitterEntry::run(RunState& rs, Ui& ui) const {
    if (handler)
        handler(rs, ui);
    else
        runSplit(rs, ui, *spec, body);
}

SplitterTable splitterTable() { return kSplitters; }

SplitterRegistry::SplitterRegistry(std::initializer_list<SplitterTable> tables)
    : tables_(tables) {}

const SplitterEntry* SplitterRegistry::find(QStringView name) const {
    for (SplitterTable table : tables_)
        for (const SplitterEntry& e : table)
            if (QLatin1StringView(e.name) == name)
                return &e;
    return nullptr;
}

void connectSplitters(CommandHost& host, SplitterTable table) {
    for (const SplitterEntry& e : table)
        if (e.onMenu)
            host.setCommand(e.objectName(), [&host, &e] { e.run(host.runState(), host.ui()); });
}

}  // namespace split
