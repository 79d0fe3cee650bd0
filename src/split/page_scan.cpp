#include "split/page_scan.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <utility>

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
    run.claim(code_);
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

void PageScan::writePiece(const QByteArray& text) {
    if (!run.hasTargets())
        run.ownerUnknown(code_);
    run.write(wholePages || text.startsWith(key_) ? QByteArray() : key_, text);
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
        {scanSpec("TB"), "Family Name :", 7, SecondLabel::StartsClient, AtEnd::Fail},
        {scanSpec("PC"), "Date :", 23, SecondLabel::OfPage, AtEnd::Fail},
    };
    return members[int(report)];
}

namespace {

// The first line of a page with something on it, without its line end, when it stands before
// the line at `before`: the heading that every client's page begins with. Too short a line to
// tell a page start by is none.
QByteArray headingOf(QByteArrayView page, qsizetype before) {
    constexpr qsizetype kLeast = 8;
    for (qsizetype at = 0; at < before;) {
        qsizetype end = page.indexOf('\n', at);
        if (end < 0 || end >= before)
            return {};
        const QByteArrayView line = page.sliced(at, end - at);
        if (!onlyBlankLines(line)) {
            const QByteArrayView text = line.endsWith('\r') ? line.chopped(1) : line;
            return text::trimBlanks(text).size() >= kLeast ? text.toByteArray() : QByteArray();
        }
        at = end + 1;
    }
    return {};
}

// Where the line holding position at begins.
qsizetype lineStart(QByteArrayView text, qsizetype at) {
    return at > 0 ? text.lastIndexOf('\n', at - 1) + 1 : 0;
}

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
        firstPage_ = true;
        const int which = readToLabel(AtEnd::Fail);
        firstPage_ = false;
        s_.takeKey();
        // Pages before the first label name no client: they go to the local file.
        s_.writePagesBefore(page, page.size() - labelBefore_);
        heading_ = headingOf(page, lineStart(page, page.size() - labelBefore_));
        readTail(tailOf(which), AtEnd::Fail);
        run_.clearTargets();
        claim(true);

        for (;;) {
            if (run_.atEnd()) {
                // A label and its code at the very end are a page too.
                if (!page.isEmpty())
                    writeCurrent(page);
                break;
            }
            run_.startPage();
            const qsizetype labelled = page.size();
            s_.readRest();
            if (m_.secondLabel == SecondLabel::WrongFormat && labelAfter(page, labelled, m_.label))
                throw AppError(err::WrongFormat);
            if (m_.secondLabel != SecondLabel::WrongFormat)
                splitAtLaterLabels(labelled);
            writeCurrent(page);
            page.resize(0);
            run_.showReading();
            if (!(m_.labelWindow > 0 ? nextInWindow() : nextLabel()))
                break;
        }
    }

    // The end of the input cut the run short: a code cut short names nobody, and the page read
    // so far goes to the local file.
    void cutShort() {
        // A file without the label names nobody: what it holds goes to the local file.
        if (firstPage_) {
            if (!onlyBlankPages(s_.page))
                s_.writeRest(s_.page);
            return;
        }
        if (tailFrom_ >= 0)
            ownerlessEnd(s_.page.size() - tailFrom_);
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

    // The characters after the label the page ends with; how many the input had.
    qsizetype readTail(qsizetype n, AtEnd atEnd) {
        tailFrom_ = s_.page.size();
        const qsizetype got = run_.readInto(s_.page, n, atEnd);
        tailFrom_ = -1;
        return got;
    }

    // The code after a page's label, at the end of the page read so far.
    void claim(bool first) {
        if (m_.lookup == LabelLookup::OnChange && !first && text::trimBlanks(last6(s_.page)) == s_.code())
            return;
        s_.claimLast6(s_.page);
    }

    // Writes text as the current page: a page from its form feed on, or a piece cut from one.
    void writeCurrent(QByteArray& text) {
        if (std::exchange(pieceStart_, false))
            s_.writePiece(text);
        else
            s_.writePage(text);
    }

    // The input ends inside the code after a label: whose page this is cannot be told.
    void ownerlessEnd(qsizetype got) {
        run_.ownerUnknown(text::trimBlanks(last6(QByteArrayView(s_.page).last(got))));
        writeCurrent(s_.page);
        s_.page.resize(0);
    }

    // Where the next client's text begins before the label line at `line`, after from: his
    // page's heading when it stands there, else the label's line. True when it is a heading (a
    // page start).
    bool nextClientStart(qsizetype from, qsizetype line, qsizetype& at) const {
        const QByteArrayView page(s_.page);
        if (!heading_.isEmpty() && line - from >= heading_.size()) {
            const qsizetype h = page.lastIndexOf(heading_, line - heading_.size());
            if (h >= from) {
                at = h;
                return true;
            }
        }
        at = line;
        return false;
    }

    // Writes the text before at to the current client and leaves the rest as the page.
    void writeBefore(qsizetype at, bool pageStart) {
        QByteArray& page = s_.page;
        QByteArray before = page.first(at);
        writeCurrent(before);
        page.remove(0, at);
        pieceStart_ = !pageStart;
    }

    // A page's label completed before the form feed at or after from: its position (the label
    // that begins first), -1 when none; which is 1 or 2.
    qsizetype laterLabel(qsizetype from, int& which) const {
        const QByteArrayView body = QByteArrayView(s_.page).chopped(1);
        const qsizetype a = body.indexOf(m_.label, from);
        const qsizetype b = m_.otherLabel.isEmpty() ? -1 : body.indexOf(m_.otherLabel, from);
        which = b >= 0 && (a < 0 || b < a) ? 2 : 1;
        return which == 2 ? b : a;
    }

    // Labels later in the page that name another client (or nobody): the page lost the form
    // feed before them. The text before each goes to the client before; the rest is the next
    // client's, from his page's heading or, without one, from the label's line. Where the label
    // also heads lines of a page, only one after such a heading starts a client.
    void splitAtLaterLabels(qsizetype from) {
        for (;;) {
            int which = 1;
            const qsizetype at = laterLabel(from, which);
            if (at < 0)
                return;
            const qsizetype codeEnd = at + (which == 2 ? m_.otherLabel.size() : m_.label.size()) + tailOf(which);
            // A code that runs into the form feed is no code.
            if (codeEnd > s_.page.size() - 1)
                return;
            const QByteArrayView field = QByteArrayView(s_.page).first(codeEnd);
            if (text::trimBlanks(last6(field)) == s_.code()) {
                from = codeEnd;
                continue;
            }
            const qsizetype line = qMax(lineStart(s_.page, at), from);
            qsizetype cut = 0;
            const bool pageStart = nextClientStart(from, line, cut);
            if (!pageStart && m_.secondLabel == SecondLabel::OfPage) {
                from = codeEnd;
                continue;
            }
            writeBefore(cut, pageStart);
            s_.claimLast6(QByteArrayView(s_.page).first(codeEnd - cut));
            from = codeEnd - cut;
        }
    }

    // Text before the next page's label that follows the last form feed: when the heading of
    // a client's page stands in it after other text, that text is the rest of the page before,
    // whose form feed is missing: it goes to the client before.
    void splitLead(qsizetype labelAt) {
        qsizetype cut = 0;
        const qsizetype line = lineStart(s_.page, labelAt);
        if (nextClientStart(0, line, cut) && cut > 0 && !onlyBlankLines(QByteArrayView(s_.page).first(cut)))
            writeBefore(cut, true);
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
        splitLead(page.size() - labelBefore_);
        const qsizetype tail = tailOf(which);
        const qsizetype got = readTail(tail, m_.laterTail);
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
        const qsizetype labelEnd = page.indexOf(m_.label) + m_.label.size();
        const qsizetype codeEnd = labelEnd + m_.tail;
        const qsizetype need = qMax<qsizetype>(0, codeEnd - page.size());
        // Input that ends with the look-ahead ends the run there; one that ends inside the code
        // after it is as the row says.
        const AtEnd atEnd = run_.atEnd() ? AtEnd::Stop : m_.laterTail;
        tailFrom_ = labelEnd;
        const qsizetype more = need > 0 ? run_.readInto(page, need, atEnd) : 0;
        tailFrom_ = -1;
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
    qsizetype tailFrom_ = -1;    // where the code being read begins in the page, while it is read
    bool firstPage_ = false;     // reading up to the first label
    QByteArray heading_;         // the first line of the first client's page
    bool pieceStart_ = false;    // the page text begins where a page was cut, not at a form feed
};

}  // namespace

void splitLabelledPages(SplitRun& run, const LabelMember& m) {
    LabelScan scan(run, m);
    run.cutShortWrites([&] { scan.split(); }, [&] { scan.cutShort(); });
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
