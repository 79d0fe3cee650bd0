#include "split/page_scan.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"

#include <string_view>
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

PageScan::PageScan(SplitRun& r, qsizetype keyLength, QByteArray& p) : run(r), page(p), keyLength_(keyLength) {}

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
    run.writePage(SplitRun::PageForm::Page, key_, text, trailer);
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
    // What follows the last page is no page: it keeps its first character.
    if (!onlyBlankLines(text))
        writePiece(text);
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

// Where the line holding position at begins.
qsizetype lineStart(QByteArrayView text, qsizetype at) {
    return at > 0 ? text.lastIndexOf('\n', at - 1) + 1 : 0;
}

// The first line that begins at or after at.
qsizetype lineFrom(QByteArrayView text, qsizetype at) {
    if (at <= 0 || text[at - 1] == '\n')
        return at;
    const qsizetype end = text.indexOf('\n', at);
    return end < 0 ? text.size() : end + 1;
}

// The line from at, without its line end.
QByteArrayView lineAt(QByteArrayView text, qsizetype at) {
    const qsizetype end = text.indexOf('\n', at);
    return text.sliced(at, (end < 0 ? text.size() : end) - at);
}

// A ruler is drawn as a run of one ornament character; a shorter run may be a dash or a sign
// of the text.
constexpr qsizetype kRulerLeast = 4;

bool isOrnament(char c) { return c == '-' || c == '=' || c == '_' || c == '*' || c == '~' || c == '.'; }

// A line drawn for the eye (a ruler, a row of stars), whatever stands right of it.
bool isRuler(QByteArrayView text) {
    if (text.size() < kRulerLeast || !isOrnament(text[0]))
        return false;
    for (qsizetype i = 1; i < kRulerLeast; ++i)
        if (text[i] != text[0])
            return false;
    return true;
}

// Where the text of a line begins: past the printer control sequences and blanks before it (a
// control byte the command set does not know counts as one).
qsizetype textFrom(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && (uchar(line[at]) < 0x20 || line[at] == ' ' || line[at] == '\x7f'))
        at += qMax<qsizetype>(1, printer::controlLength(line, at));
    return at;
}

// Where it ends: before the blanks and control bytes after it.
qsizetype textEnd(QByteArrayView line, qsizetype from) {
    qsizetype end = line.size();
    while (end > from && uchar(line[end - 1]) <= 0x20)
        --end;
    return end;
}

// The text of a line for telling lines apart: without the printer control sequences and
// blanks before it, and without blanks and control bytes after it.
QByteArrayView lineText(QByteArrayView line) {
    const qsizetype from = textFrom(line);
    return line.sliced(from, textEnd(line, from) - from);
}

// The column of position at in the line beginning at line: the characters before it, a
// control sequence none.
qsizetype columnOf(QByteArrayView text, qsizetype line, qsizetype at) {
    qsizetype column = 0;
    for (qsizetype i = line; i < at;) {
        const qsizetype n = printer::controlLength(text, i);
        i += n > 0 ? n : 1;
        column += n > 0 ? 0 : 1;
    }
    return column;
}

// Whether the label at `at` is the end of another member's longer label standing there
// ("Name :" of "Family Name :"): that is the other report's label, and the code after it names
// nobody here.
constexpr int kLabelReports = int(LabelReport::PartyCnf) + 1;

bool endsLongerLabel(QByteArrayView text, qsizetype at, QByteArrayView label) {
    for (int r = 0; r < kLabelReports; ++r) {
        const QByteArrayView longer = labelMember(LabelReport(r)).label;
        const qsizetype lead = longer.size() - label.size();
        if (lead > 0 && longer.endsWith(label) && at >= lead && text.sliced(at - lead, longer.size()) == longer)
            return true;
    }
    return false;
}

// Without the blanks around it, as a view.
QByteArrayView blanksOff(QByteArrayView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == ' ')
        ++from;
    while (to > from && text[to - 1] == ' ')
        --to;
    return text.sliced(from, to - from);
}

// Where the first line at or after at (a line start) and before end begins whose text is
// neither blank nor a ruler; -1 when none does.
qsizetype textLineFrom(QByteArrayView page, qsizetype at, qsizetype end) {
    while (at < end) {
        const QByteArrayView line = lineAt(page, at);
        const QByteArrayView text = lineText(line);
        if (!text.isEmpty() && !isRuler(text))
            return at;
        at += line.size() + 1;
    }
    return -1;
}

// A label of the member: where it begins, and where the characters after it begin and end.
struct FoundLabel {
    qsizetype at;
    qsizetype tailFrom;
    qsizetype codeEnd;
};

// Where what stands in text at or after from, -1 when it stands nowhere there. Every page is
// searched for its labels: a search by the first byte and a compare, without the setting up of
// a general search for a text of a few bytes.
qsizetype find(QByteArrayView text, QByteArrayView what, qsizetype from) {
    const std::string_view t(text.data(), size_t(text.size()));
    const size_t at = t.find(std::string_view(what.data(), size_t(what.size())), size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

// The first label of the member (either one) at or after from.
std::optional<FoundLabel> labelFrom(QByteArrayView text, qsizetype from, const LabelMember& m) {
    const qsizetype a = find(text, m.label, from);
    const qsizetype b = m.otherLabel.isEmpty() ? -1 : find(text, m.otherLabel, from);
    const bool other = b >= 0 && (a < 0 || b < a);
    const qsizetype at = other ? b : a;
    if (at < 0)
        return std::nullopt;
    const qsizetype tailFrom = at + (other ? m.otherLabel.size() : m.label.size());
    return FoundLabel{at, tailFrom, tailFrom + (other ? m.otherTail : m.tail)};
}

// Whether the lines under the heading's line (at `line`) down to the label repeat the first
// page's. Where the label stands nowhere but at a client's head, the label itself names him
// and the head only tells where his text begins: its count of lines does. Where the label also
// heads lines of a page, a letter signed for the firm ends a body line with the heading, and a
// ledger or counterparty line may stand right under it: only a line of text of the head
// between them (a title, a name) tells a head from that; blanks and rulers do not.
bool repeatsBetween(QByteArrayView page, qsizetype line, const FirstHead& h) {
    if (h.member->secondLabel != SecondLabel::OfPage)
        return true;
    if (!h.titled)
        return false;
    for (const QByteArray& want : h.between) {
        line += lineAt(page, line).size() + 1;
        if (lineText(lineAt(page, line)) != QByteArrayView(want))
            return false;
    }
    return true;
}

// Where the head begins whose label is the one at labelAt: the line the first page's number of
// lines above the label's line, at or after first, ending with the first page's heading, the
// label standing in the first page's column. -1 when no head stands there.
qsizetype headAbove(QByteArrayView page, qsizetype labelAt, qsizetype first, const FirstHead& h) {
    qsizetype line = lineStart(page, labelAt);
    if (columnOf(page, line, labelAt) != h.labelColumn)
        return -1;
    for (qsizetype n = 0; n < h.labelLines; ++n) {
        if (line <= first)
            return -1;
        line = lineStart(page, line - 1);
    }
    const QByteArrayView text = lineAt(page, line);
    const qsizetype from = textFrom(text);
    const qsizetype end = textEnd(text, from);
    if (end - from < h.heading.size() || text.sliced(end - h.heading.size(), h.heading.size()) != h.heading)
        return -1;
    // The heading ends the line: the head begins with its text, and what stands before it on
    // the line is the page before's, whose form feed was lost there.
    if (end - h.heading.size() > from)
        return repeatsBetween(page, line, h) ? line + end - h.heading.size() : -1;
    // A whole line: with the rulers, blanks and control bytes right above it.
    while (line > first) {
        const qsizetype above = lineStart(page, line - 1);
        const QByteArrayView t = lineText(lineAt(page, above));
        if (!t.isEmpty() && !isRuler(t))
            break;
        line = above;
    }
    return line;
}

}  // namespace

FirstHead firstHead(QByteArrayView page, qsizetype labelAt, const LabelMember& member) {
    FirstHead h;
    h.member = &member;
    const qsizetype labelLine = lineStart(page, labelAt);
    h.labelColumn = columnOf(page, labelLine, labelAt);
    if (const qsizetype at = textLineFrom(page, 0, labelLine); at >= 0) {
        h.heading = lineText(lineAt(page, at)).toByteArray();
        h.labelLines = page.sliced(at, labelLine - at).count('\n');
        for (qsizetype l = at + lineAt(page, at).size() + 1; l < labelLine; l += lineAt(page, l).size() + 1) {
            h.between << lineText(lineAt(page, l)).toByteArray();
            h.titled = h.titled || (!h.between.back().isEmpty() && !isRuler(h.between.back()));
        }
    }
    return h;
}

std::optional<SecondHead> secondHead(QByteArrayView page, qsizetype from, const FirstHead& head,
                                     std::optional<QByteArrayView> code) {
    if (head.heading.isEmpty() || !head.member)
        return std::nullopt;
    const QByteArrayView current = code ? blanksOff(*code) : QByteArrayView();
    const qsizetype first = lineFrom(page, from);
    for (qsizetype at = first; const auto label = labelFrom(page, at, *head.member);) {
        at = label->at + 1;
        if (code && label->codeEnd > page.size())
            break;
        const qsizetype end = qMin(label->codeEnd, page.size());
        const QByteArrayView named = blanksOff(last6(page.sliced(label->tailFrom, end - label->tailFrom)));
        if (code && named == current)
            continue;
        const qsizetype start = headAbove(page, label->at, first, head);
        if (start >= 0)
            return SecondHead{start, label->codeEnd, named};
    }
    return std::nullopt;
}

namespace {

// The label engine's run over one print file. The page read so far is the run's unwritten
// text: when the input ends inside the code after a label, the page is nobody's.
class LabelScan {
public:
    LabelScan(SplitRun& run, const LabelMember& m)
        : run_(run),
          m_(m),
          s_(run, m.header == PageHeader::Key ? kKeyLength : 0, run.unwritten().text) {}

    void split() {
        QByteArray& page = s_.page;
        // A print file without the label names nobody: what it holds goes to the local file,
        // and the run fails with 62.
        const int which = readToLabel(AtEnd::Stop);
        if (!which) {
            if (!onlyBlankPages(page))
                s_.writeRest(page);
            run_.unwritten().clear();
            throw AppError(err::InputPastEnd);
        }
        s_.takeKey();
        run_.unwritten().header = s_.key();
        // Pages before the first label name no client: they go to the local file.
        s_.writePagesBefore(page, page.size() - labelBefore_);
        first_ = firstHead(page, page.size() - labelBefore_, m_);
        readTailOf(which, AtEnd::Fail);
        claim(true);
        labelled_ = page.size();

        for (;;) {
            if (run_.atEnd()) {
                // A label and its code at the very end are a page too; the look-ahead may have
                // read a later page along, which is looked at as any page's rest is.
                if (!page.isEmpty()) {
                    settleLaterLabels(labelled_);
                    writeCurrent(page);
                }
                break;
            }
            run_.startPage();
            const qsizetype labelled = labelled_;
            s_.readRest();
            settleLaterLabels(labelled);
            writeCurrent(page);
            page.resize(0);
            run_.showReading();
            if (!(m_.labelWindow > 0 ? nextInWindow() : nextLabel()))
                break;
        }
    }

private:
    // The labels of the page read through after its own label's code (which ends at labelled).
    void settleLaterLabels(qsizetype labelled) {
        if (m_.secondLabel == SecondLabel::WrongFormat && labelAfter(s_.page, labelled, m_.label))
            throw AppError(err::WrongFormat);
        if (m_.secondLabel == SecondLabel::StartsClient || m_.secondLabel == SecondLabel::OfPage)
            splitAtLaterLabels(labelled);
    }

    // 1 or 2 for the label the page text ends with, 0 at the end of the input.
    int readToLabel(AtEnd atEnd) {
        int which = 0;
        if (m_.otherLabel.isEmpty())
            which = run_.readThrough(s_.page, m_.label, atEnd) ? 1 : 0;
        else
            which = run_.readThroughEither(s_.page, m_.label, m_.otherLabel, atEnd);
        labelBefore_ = which == 2 ? m_.otherLabel.size() : m_.label.size();
        tailAfter_ = which == 2 ? m_.otherTail : m_.tail;
        labelRead_ = which == 2 ? m_.otherLabel : m_.label;
        return which;
    }

    // Reads the page on to the end of the n characters after a label, which begin at tailFrom;
    // false when the input ends inside them (see cutInCode).
    bool readTail(qsizetype tailFrom, qsizetype n, AtEnd atEnd, bool lookAhead = false) {
        QByteArray& page = s_.page;
        if (page.size() < tailFrom + n)
            run_.readInto(page, tailFrom + n - page.size(), AtEnd::Stop);
        if (page.size() < tailFrom + n) {
            cutInCode(tailFrom, atEnd, lookAhead);
            return false;
        }
        return true;
    }
    // The characters after the label (1 or 2) the page ends with.
    bool readTailOf(int which, AtEnd atEnd, bool lookAhead = false) {
        return readTail(s_.page.size(), which == 2 ? m_.otherTail : m_.tail, atEnd, lookAhead);
    }

    // The input ended inside the code after a label (from tailFrom on): whose page this is
    // cannot be told. The page read so far is nobody's, with what was read of the code in the
    // log; the run writes it as it fails with 62 (Fail), or now (Stop). Read ahead after a form
    // feed, text before a head standing above the label is the page before's, whoever the
    // label names.
    void cutInCode(qsizetype tailFrom, AtEnd atEnd, bool lookAhead) {
        if (lookAhead)
            tailFrom -= cutBeforeHead(true);
        SplitRun::Unwritten& u = run_.unwritten();
        u.pageForm = pieceStart_ ? SplitRun::PageForm::Piece : SplitRun::PageForm::Page;
        u.openFrom = 0;
        u.openCode = text::trimBlanks(last6(QByteArrayView(s_.page).sliced(tailFrom)));
        if (atEnd == AtEnd::Fail)
            throw AppError(err::InputPastEnd);
        run_.writeUnwritten();
    }

    // The code after a page's label, at the end of the page read so far.
    void claim(bool first) {
        if (m_.lookup == LabelLookup::OnChange && !first && text::trimBlanks(last6(s_.page)) == s_.code())
            return;
        if (endsLongerLabel(s_.page, s_.page.size() - tailAfter_ - labelBefore_, labelRead_)) {
            run_.nobody(last6(s_.page));
            return;
        }
        s_.claimLast6(s_.page);
    }

    // Writes text as the current page: a page from its form feed on, or a piece cut from one.
    void writeCurrent(QByteArray& text) {
        if (std::exchange(pieceStart_, false))
            s_.writePiece(text);
        else
            s_.writePage(text);
    }

    // Where another client's text begins later in the page, whose form feed before it was lost
    // (from `from` on; body is the page without its last character, before which a code
    // ends): at a second head; where the label stands nowhere but at a client's head, at every
    // label naming another client (or nobody), at its head when one stands above it, else at
    // its line. A label on the line of the code before is text of that line.
    std::optional<SecondHead> nextOwner(QByteArrayView body, qsizetype from) {
        if (m_.secondLabel == SecondLabel::OfPage)
            return secondHead(body, from, first_, s_.code());
        const QByteArrayView current = s_.code();
        for (qsizetype at = from; const auto label = labelFrom(body, at, m_);) {
            if (label->codeEnd > body.size())
                break;  // a code that runs into the form feed is no code
            const qsizetype codeBefore = at;
            at = label->codeEnd;
            const QByteArrayView named = blanksOff(last6(body.first(label->codeEnd)));
            if (named == current || lineStart(body, label->at) < lineFrom(body, codeBefore))
                continue;
            if (const auto head = secondHead(body, codeBefore, first_, current); head && head->codeEnd == at)
                return head;
            return SecondHead{lineStart(body, label->at), at, named};
        }
        return std::nullopt;
    }

    // Text of other clients later in the page: the page lost the form feed before each. The
    // text before each goes to the client before, the rest to him; a piece cut there begins no
    // page.
    void splitAtLaterLabels(qsizetype from) {
        QByteArray& page = s_.page;
        const QByteArrayView body = QByteArrayView(page).chopped(qMin<qsizetype>(1, page.size()));
        qsizetype done = 0;
        while (const auto o = nextOwner(body, from)) {
            QByteArray before = page.sliced(done, o->at - done);
            writeCurrent(before);
            pieceStart_ = true;
            s_.claimLast6(o->code);
            done = o->at;
            from = o->codeEnd;
        }
        page.remove(0, done);
    }

    // The text read after the form feed up to the next label (its code whole, or cut by the end
    // of the input): when a second head stands above that label, the form feed before the head
    // was lost, and the text before it is the page before's. Returns how much was written.
    qsizetype cutBeforeHead(bool codeCut) {
        QByteArray& page = s_.page;
        const auto head =
            secondHead(page, 0, first_, codeCut ? std::nullopt : std::optional<QByteArrayView>(s_.code()));
        if (!head || head->at == 0)
            return 0;
        // After a form feed the page begins with its own head: a head lower down cuts only where
        // the form feed before it was lost: a whole page stands above it (its own heading with
        // its text under it), or it is glued into the end of a line of a page that does not
        // begin with the heading (a continuation page's foot). Lines a page prints above its
        // heading (a counter, a name), a heading printed twice, or a title of the page's own
        // head that ends with the firm's name, stay on it.
        const qsizetype headLine = lineStart(page, head->at);
        const bool glued = head->at > headLine && !beginsWithHeading(page);
        if (!glued && !headingAbove(page, headLine))
            return 0;
        QByteArray before = page.first(head->at);
        writeCurrent(before);
        page.remove(0, head->at);
        pieceStart_ = true;
        return head->at;
    }

    // Whether a page stands whole before `end`: the first page's heading as a whole line with
    // text of that page under it (a heading printed twice in one head is one head).
    bool headingAbove(QByteArrayView page, qsizetype end) const {
        bool headed = false;
        for (qsizetype at = textLineFrom(page, 0, end); at >= 0;) {
            const QByteArrayView line = lineAt(page, at);
            if (lineText(line) == QByteArrayView(first_.heading))
                headed = true;
            else if (headed)
                return true;
            at = textLineFrom(page, at + line.size() + 1, end);
        }
        return false;
    }

    // Whether the page's first line of text (rulers, blanks and control bytes aside) is the
    // first page's heading.
    bool beginsWithHeading(QByteArrayView page) const {
        const qsizetype at = textLineFrom(page, 0, page.size());
        return at >= 0 && lineText(lineAt(page, at)) == QByteArrayView(first_.heading);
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
        if (!readTailOf(which, m_.laterTail, true))
            return false;
        cutBeforeHead(false);
        claim(false);
        labelled_ = page.size();
        return true;
    }

    // The next page's label among the window of characters after the form feed. Without one
    // the page goes on with the current client. The report prints it as their last characters;
    // one elsewhere among them is taken where it stands, so that its page never goes to the
    // client before. False when the run ends.
    bool nextInWindow() {
        QByteArray& page = s_.page;
        const qsizetype got = run_.readInto(page, m_.labelWindow, AtEnd::Stop);
        // The label at its place, else the first one among them.
        const qsizetype first = page.indexOf(m_.label);
        qsizetype at = page.endsWith(m_.label) ? page.size() - m_.label.size() : first;
        if (at < 0) {
            if (got < m_.labelWindow || run_.atEnd()) {
                s_.writeRest(page);
                return false;
            }
            labelled_ = -1;  // the page has no label of its own: one later on stands past its place
            return true;
        }
        // One above the label at its place is text of its head; one on a page of its own
        // before it, a form feed among them, is a report of another shape.
        if (first < at && page.lastIndexOf('\f', at) > first)
            throw AppError(err::WrongFormat);
        // The input ended before the label's place: a label short of it, in what follows the
        // last page, may be a line of that page's body (a counterparty) as well as the head
        // of a page cut short. It names nobody: the text goes to the local file.
        const bool shortOfPlace = got < m_.labelWindow;
        // Where it stands once the pages before it are written.
        const qsizetype size = page.size();
        s_.writePagesBefore(page, at);
        at -= size - page.size();
        const qsizetype labelEnd = at + m_.label.size();
        const qsizetype codeEnd = labelEnd + m_.tail;
        // Input that ends with the look-ahead ends the run there; one that ends inside the code
        // after it is as the row says.
        if (!readTail(labelEnd, m_.tail, run_.atEnd() ? AtEnd::Stop : m_.laterTail))
            return false;
        // The code: the last 6 of the tail, which the window may have passed.
        const QByteArray rest = page.sliced(codeEnd);
        page.truncate(codeEnd);
        labelBefore_ = m_.label.size();
        tailAfter_ = m_.tail;
        labelRead_ = m_.label;
        if (shortOfPlace)
            run_.nobody(last6(page));
        else
            claim(false);
        page += rest;
        labelled_ = codeEnd;
        return true;
    }

    SplitRun& run_;
    const LabelMember& m_;
    PageScan s_;
    qsizetype labelBefore_ = 0;  // the size of the label last read through
    qsizetype tailAfter_ = 0;    // and the count of characters read after it
    QByteArrayView labelRead_;   // and the label itself
    qsizetype labelled_ = 0;     // where the page's label's code ends in the page read so far
    FirstHead first_;            // the head of the first client's page
    bool pieceStart_ = false;    // the page text begins where a page was cut, not at a form feed
};

}  // namespace

void splitLabelledPages(SplitRun& run, const LabelMember& m) {
    LabelScan(run, m).split();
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
