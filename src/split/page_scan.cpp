#include "split/page_scan.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace split {

namespace {

constexpr qsizetype kKeyLength = 5;
constexpr qsizetype kCodeLength = 6;

QByteArrayView last6(QByteArrayView text) { return text.last(qMin(kCodeLength, text.size())); }

// A label that ends inside the page after its first `from` characters, before its last one
// (the form feed, or at the end of the input the last character read).
bool labelAfter(QByteArrayView page, qsizetype from, QByteArrayView label) {
    const QByteArrayView body = page.first(page.size() - 1);
    return body.indexOf(label, qMax<qsizetype>(0, from - label.size())) >= 0;
}

SplitterSpec scanSpec(const char* prefix) {
    SplitterSpec spec;
    spec.prefix = QString::fromLatin1(prefix);
    spec.reading = Reading::Characters;
    return spec;
}

}  // namespace

// ---- PageScan ----------------------------------------------------------------------------

PageScan::PageScan(SplitRun& r, qsizetype keyLength) : run(r), keyLength_(keyLength) {}

void PageScan::takeKey() { key_ = page.first(qMin(keyLength_, page.size())); }

void PageScan::lookupLast6(QByteArrayView text) {
    code_ = text::trimBlanks(last6(text));
    run.lookup(code_);
}

void PageScan::writePage(const QByteArray& text, QByteArrayView trailer) {
    if (!run.hasTargets())
        run.ownerUnknown(code_);
    // The key is compared with the page without its last character.
    if (text.size() > key_.size() && text.startsWith(key_)) {
        run.write(QByteArray(), text);
        return;
    }
    QByteArray piece;
    piece.reserve(text.size() + trailer.size());
    piece.append(QByteArrayView(text).sliced(qMin<qsizetype>(1, text.size())));
    piece.append(trailer);
    run.write(key_, piece);
}

void PageScan::writePagesBefore(QByteArray& text, qsizetype from) {
    const qsizetype lastFeed = from > 0 ? text.lastIndexOf('\f', from - 1) : -1;
    if (lastFeed < 0)
        return;
    qsizetype at = 0;
    while (at <= lastFeed) {
        const qsizetype feed = text.indexOf('\f', at);
        writePage(text.sliced(at, feed + 1 - at));
        at = feed + 1;
    }
    text.remove(0, lastFeed + 1);
}

void PageScan::writeRest(QByteArray& text) {
    writePagesBefore(text, text.size());
    if (!onlyBlankLines(text)) {
        // What follows the last page is no page: it is written as it stands, without the
        // first character that a page not beginning with the key loses.
        if (!run.hasTargets())
            run.ownerUnknown(code_);
        run.write(text.startsWith(key_) ? QByteArray() : key_, text);
    }
    text.resize(0);
}

// ---- the label engine --------------------------------------------------------------------

const LabelMember& labelMember(LabelReport report) {
    static const LabelMember members[] = {
        {scanSpec("BL"), "Name :", 7, SecondLabel::WrongFormat, AtEnd::Stop},
        {scanSpec("CM"), "CLIENT :", 7, SecondLabel::WrongFormat, AtEnd::Fail},
        {scanSpec("TB"), "Family Name :", 7, SecondLabel::Allowed, AtEnd::Fail},
        {scanSpec("PC"), "Date :", 23, SecondLabel::Allowed, AtEnd::Fail},
    };
    return members[int(report)];
}

void splitLabelledPages(SplitRun& run, const LabelMember& m) {
    PageScan s(run, kKeyLength);
    QByteArray& page = s.page;

    // The first page: a print file without the label, or one that ends in the code after
    // it, fails with 62.
    run.readThrough(page, m.label, AtEnd::Fail);
    run.readInto(page, m.tail, AtEnd::Fail);
    s.takeKey();
    // Pages before the first label name no client: they go to the local file.
    s.writePagesBefore(page, page.size() - m.tail - m.label.size());
    run.clearTargets();
    s.lookupLast6(page);

    for (;;) {
        if (run.atEnd()) {
            // A label and its code at the very end are a page too.
            if (!page.isEmpty())
                s.writePage(page);
            break;
        }
        run.startPage();
        const qsizetype labelled = page.size();
        s.readRest();
        if (m.secondLabel == SecondLabel::WrongFormat && labelAfter(page, labelled, m.label))
            throw AppError(err::WrongFormat);
        s.writePage(page);
        page.resize(0);
        run.showReading();

        // On to the next page's label. Pages passed on the way lack their label: they belong
        // to the client of the page before them.
        if (!run.readThrough(page, m.label, AtEnd::Stop)) {
            s.writeRest(page);
            break;
        }
        s.writePagesBefore(page, page.size() - m.label.size());
        const qsizetype got = run.readInto(page, m.tail, m.laterTail);
        if (got < m.tail) {
            // The input ends inside the code: whose page this is cannot be told.
            run.ownerUnknown(text::trimBlanks(last6(QByteArrayView(page).last(got))));
            s.writePage(page);
            break;
        }
        s.lookupLast6(page);
    }
}

}  // namespace split

namespace {

template <split::LabelReport R>
void runLabelled(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::labelMember(R).spec, split::splitLabelled<R>);
}

}  // namespace

void MnuSplitfilesBill(RunState& rs, Ui& ui) { runLabelled<split::LabelReport::Bill>(rs, ui); }
void MnuSplitfilesCumD32(RunState& rs, Ui& ui) { runLabelled<split::LabelReport::CumD32>(rs, ui); }
void MnuSplitfilesFamilyTrial(RunState& rs, Ui& ui) { runLabelled<split::LabelReport::FamilyTrial>(rs, ui); }
void MnuSplitfilesPartyCnf(RunState& rs, Ui& ui) { runLabelled<split::LabelReport::PartyCnf>(rs, ui); }
