// The routing grammars of the page engine's label reports (normal bill, cumulative with new
// page, familywise trial balance, party ledger confirmation): pages as real reports print them,
// every line marked with its owner, mutated as real files go wrong (see page_report_file.h).
#include "split/page_report_file.h"
#include "split/page_scan.h"

namespace {

routing::Grammar labelGrammar(const char* name, page_report::Layout (*layout)(), golden::Command command) {
    QList<QByteArray> codes;
    for (const char* c : routing::Codes)
        codes << c;
    routing::Grammar g = routing::standardGrammar(
        QString::fromLatin1(name),
        [layout, codes](quint32 seed) { return page_report::PrintFile(layout(), seed, codes, true).make(); },
        std::move(command));
    g.codeFields = [layout](const QByteArray& input) { return page_report::codeFields(input, layout()); };
    g.pageStartDrop = !layout().wholePages;
    g.cutEnd = [layout](const QByteArray& input, qsizetype cut) { return page_report::cutEnd(input, cut, layout()); };
    return g;
}

const routing::RegisterGrammar bill([] {
    return labelGrammar("normal_bill", page_report::billLayout, MnuSplitfilesBill);
});
const routing::RegisterGrammar cumD32([] {
    return labelGrammar("cumulative_d32", page_report::cumD32Layout, MnuSplitfilesCumD32);
});
const routing::RegisterGrammar familyTrial([] {
    return labelGrammar("family_trial", page_report::familyTrialLayout, MnuSplitfilesFamilyTrial);
});
const routing::RegisterGrammar partyCnf([] {
    return labelGrammar("party_confirmation", page_report::partyCnfLayout, MnuSplitfilesPartyCnf);
});

}  // namespace
