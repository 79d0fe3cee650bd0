#include "split_special/depository_scan.h"

#include "split/page_scan.h"
#include "split/run_frame.h"

namespace split_special {

namespace {

using namespace split;

SplitterSpec scanSpec(const char* prefix) {
    SplitterSpec spec;
    spec.prefix = QString::fromLatin1(prefix);
    spec.reading = Reading::Characters;
    return spec;
}

// The holding report prints a page's label as the last of the 587 characters after the form
// feed; a label that completes later in the page is a report of another shape.
LabelMember holding() {
    LabelMember m{scanSpec("HD"), "CLIENT :", 7, SecondLabel::WrongFormat, AtEnd::Fail};
    m.labelWindow = 587;
    return m;
}

// The confirmation's label may also name a counterparty in a page's body: only a second head
// starts another client's text in a page.
LabelMember confirmation() {
    LabelMember m{scanSpec("DC"), "Client :", 7, SecondLabel::OfPage, AtEnd::Fail};
    return m;
}

// The statement names its client by the BO id or by the client id (either may also name a
// counterparty in the body); consecutive pages of one client are looked up once, and every
// page is written whole.
LabelMember newCdsl() {
    LabelMember m{scanSpec("HD"), "BO ID:", 18, SecondLabel::OfPage, AtEnd::Fail};
    m.otherLabel = "Client ID :";
    m.otherTail = 9;
    m.lookup = LabelLookup::OnChange;
    m.header = PageHeader::None;
    return m;
}

}  // namespace

const LabelMember& depositoryMember(DepositoryReport report) {
    static const LabelMember members[] = {holding(), confirmation(), newCdsl()};
    return members[int(report)];
}

void splitHolding49C(SplitRun& run) {
    splitLabelledPages(run, depositoryMember(DepositoryReport::Holding49C));
}

void splitConfirmation38C(SplitRun& run) {
    splitLabelledPages(run, depositoryMember(DepositoryReport::Confirmation38C));
}

void splitNewCdsl(SplitRun& run) { splitLabelledPages(run, depositoryMember(DepositoryReport::NewCdsl)); }

}  // namespace split_special

using split_special::DepositoryReport;
using split_special::depositoryMember;

void MnuSplitfilesDmat49C(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, depositoryMember(DepositoryReport::Holding49C).spec, split_special::splitHolding49C);
}

void MnuSplitfilesDmatCnf(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, depositoryMember(DepositoryReport::Confirmation38C).spec,
                    split_special::splitConfirmation38C);
}

void SPLIT11dp(RunState& rs, Ui& ui, const QString& PREFIX) {
    split::SplitterSpec spec = depositoryMember(DepositoryReport::NewCdsl).spec;
    spec.prefix = PREFIX;
    split::runSplit(rs, ui, spec, split_special::splitNewCdsl);
}

void MnuSplitfilesWJ(RunState& rs, Ui& ui) { SPLIT11dp(rs, ui, QStringLiteral("HD")); }
