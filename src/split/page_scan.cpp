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

void PageScan::claimLast6(QByteArrayView text) {
    code_ = text::trimBlanks(last6(text));
    if (code_.isEmpty())
        run.ownerUnknown(code_);
    else
        run.lookup(code_);
}

void PageScan::writePage(const QByteArray& text, QByteArrayView trailer) {
    if (!run.hasTargets())
        run.ownerUnknown(code_);
    if (wholePages) {
        run.write(QByteArray(), text);
        return;
    }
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

namespace {

// The label engine's run over one print file.
class LabelScan {
public:
    LabelScan(SplitRun& run, const LabelMember& m) : run_(run), m_(m), s_(run, kKeyLength) {
        s_.wholePages = m.header == PageHeader::None;
    }

    void split() {
        QByteArray& page = s_.page;
        // The first page: a print file without the label, or one that ends in the code after
        // it, fails with 62.
        const qsizetype tail = tailOf(readToLabel(AtEnd::Fail));
        run_.readInto(page, tail, AtEnd::Fail);
        s_.takeKey();
        // Pages before the first label name no client: they go to the local file.
        s_.writePagesBefore(page, page.size() - tail - labelBefore_);
        run_.clearTargets();
        claim(true);

        for (;;) {
            if (run_.atEnd()) {
                // A label and its code at the very end are a page too.
                if (!page.isEmpty())
                    s_.writePage(page);
                break;
            }
            run_.startPage();
            const qsizetype labelled = page.size();
            s_.readRest();
            if (m_.secondLabel == SecondLabel::WrongFormat && labelAfter(page, labelled, m_.label))
                throw AppError(err::WrongFormat);
            s_.writePage(page);
            page.resize(0);
            run_.showReading();
            if (!(m_.labelWindow > 0 ? nextInWindow() : nextLabel()))
                break;
        }
    }

private:
    // 1 or 2 for the label the page text ends with, 0 at the end of the input.
    int readToLabel(AtEnd atEnd) {
        int which = 0;
        if (m_.otherLabel.isEmpty())
            which = run_.readThrough(s_.page, m_.label, atEnd) ? 1 : 0;
        else
            which = run_.readThroughEither(s_.page, m_.label, m_.otherLabel, atEnd);
        labelBefore_ = which == 2 ? m_.otherLabel.size() : m_.label.size();
        return which;
    }
    qsizetype tailOf(int which) const { return which == 2 ? m_.otherTail : m_.tail; }

    // The code after a page's label.
    void claim(bool first) {
        if (m_.lookup == LabelLookup::OnChange && !first &&
            text::trimBlanks(last6(s_.page)) == s_.code())
            return;
        if (m_.blankCode == BlankCode::OwnerUnknown)
            s_.claimLast6(s_.page);
        else
            s_.lookupLast6(s_.page);
    }

    // The input ends inside the code after a label: whose page this is cannot be told.
    void ownerlessEnd(qsizetype got) {
        run_.ownerUnknown(text::trimBlanks(last6(QByteArrayView(s_.page).last(got))));
        s_.writePage(s_.page);
    }

    // On to the next page's label, the first after the form feed. Pages passed on the way lack
    // their label: they belong to the client of the page before them. False when the run ends.
    bool nextLabel() {
        QByteArray& page = s_.page;
        const int which = readToLabel(AtEnd::Stop);
        if (!which) {
            s_.writeRest(page);
            return false;
        }
        s_.writePagesBefore(page, page.size() - labelBefore_);
        const qsizetype tail = tailOf(which);
        const qsizetype got = run_.readInto(page, tail, m_.laterTail);
        if (got < tail) {
            ownerlessEnd(got);
            return false;
        }
        claim(false);
        return true;
    }

    // The next page's label among the window of characters after the form feed. Without one
    // the page goes on with the current client. The report prints it as their last characters;
    // one elsewhere among them is taken where it stands, so that its page never goes to the
    // client before. False when the run ends.
    bool nextInWindow() {
        QByteArray& page = s_.page;
        const qsizetype got = run_.readInto(page, m_.labelWindow, AtEnd::Stop);
        const qsizetype at = page.indexOf(m_.label);
        if (at < 0) {
            if (got < m_.labelWindow || run_.atEnd()) {
                s_.writeRest(page);
                return false;
            }
            return true;
        }
        // A second label among them: pages of another shape.
        if (page.indexOf(m_.label, at + m_.label.size()) >= 0)
            throw AppError(err::WrongFormat);
        s_.writePagesBefore(page, at);
        // Where it stands once the pages before it are written.
        const qsizetype codeEnd = page.indexOf(m_.label) + m_.label.size() + m_.tail;
        const qsizetype need = qMax<qsizetype>(0, codeEnd - page.size());
        // Input that ends with the look-ahead ends the run there; one that ends inside the code
        // after it is as the row says.
        const AtEnd atEnd = run_.atEnd() ? AtEnd::Stop : m_.laterTail;
        const qsizetype more = need > 0 ? run_.readInto(page, need, atEnd) : 0;
        if (more < need) {
            ownerlessEnd(m_.tail - (need - more));
            return false;
        }
        // The code: the last 6 of the tail, which the window may have passed.
        const QByteArray rest = page.sliced(codeEnd);
        page.truncate(codeEnd);
        claim(false);
        page += rest;
        return true;
    }

    SplitRun& run_;
    const LabelMember& m_;
    PageScan s_;
    qsizetype labelBefore_ = 0;  // the size of the label last read through
};

}  // namespace

void splitLabelledPages(SplitRun& run, const LabelMember& m) { LabelScan(run, m).split(); }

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
