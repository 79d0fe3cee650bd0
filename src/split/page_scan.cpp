#include "split/page_scan.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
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

// A client code stands apart from the text around it in its field: a blank or the field's
// edge before its columns, a blank or the line's end after them.
bool standsApart(QByteArrayView page, qsizetype fieldFrom, qsizetype codeEnd) {
    const qsizetype before = codeEnd - kCodeLength - 1;
    if (before >= fieldFrom && page[before] != ' ')
        return false;
    return codeEnd >= page.size() || page[codeEnd] == ' ' || page[codeEnd] == '\r' || page[codeEnd] == '\n';
}

// What a client code can be made of (the alphabet of the clients' file names).
bool canBeCode(QByteArrayView code) {
    if (code.isEmpty())
        return false;
    for (char c : code)
        if (!(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

}  // namespace

QByteArray lineText(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && (uchar(line[at]) < 0x20 || line[at] == ' ' || line[at] == '\x7f'))
        at += qMax<qsizetype>(1, printer::controlLength(line, at));
    qsizetype end = line.size();
    while (end > at && (uchar(line[end - 1]) <= 0x20))
        --end;
    return at < end ? line.sliced(at, end - at).toByteArray() : QByteArray();
}

QByteArray pageHeading(QByteArrayView page, qsizetype labelAt) {
    const qsizetype labelLine = lineStart(page, labelAt);
    for (qsizetype at = 0; at < labelLine;) {
        const QByteArrayView line = lineAt(page, at);
        const QByteArray text = lineText(line);
        if (!text.isEmpty() && !isRuler(text))
            return text;
        at += line.size() + 1;
    }
    return {};
}

QList<OwnerStart> ownerStarts(QByteArrayView page, qsizetype from, QByteArrayView code, QByteArrayView heading,
                              const LabelMember& m) {
    QList<OwnerStart> starts;
    if (page.isEmpty())
        return starts;
    // A label completes before the page's last character (its form feed).
    const QByteArrayView body = page.chopped(1);
    QByteArray current = text::trimBlanks(code);
    for (;;) {
        const qsizetype a = body.indexOf(m.label, from);
        const qsizetype b = m.otherLabel.isEmpty() ? -1 : body.indexOf(m.otherLabel, from);
        const bool other = b >= 0 && (a < 0 || b < a);
        const qsizetype at = other ? b : a;
        if (at < 0)
            break;
        const qsizetype fieldFrom = at + (other ? m.otherLabel.size() : m.label.size());
        const qsizetype codeEnd = fieldFrom + (other ? m.otherTail : m.tail);
        // A code that runs into the form feed is no code.
        if (codeEnd > body.size())
            break;
        const QByteArray named = text::trimBlanks(last6(page.first(codeEnd)));
        // Text from the first whole line after the code before may begin another client's.
        const qsizetype first = lineFrom(page, from);
        from = codeEnd;
        if (named == current)
            continue;
        // A label on the line of the code before is text of that line.
        const qsizetype line = lineStart(page, at);
        if (line < first)
            continue;
        // The heading of a client's page as a whole line above the label starts his text;
        // the rulers, blanks and control bytes right above it are his page's too.
        qsizetype cut = -1;
        if (!heading.isEmpty()) {
            for (qsizetype l = line; l > first;) {
                l = lineStart(page, l - 1);
                if (l < first)
                    break;
                if (lineText(lineAt(page, l)) == heading) {
                    cut = l;
                    break;
                }
            }
        }
        if (cut >= 0) {
            while (cut > first) {
                const qsizetype l = lineStart(page, cut - 1);
                const QByteArray text = lineText(lineAt(page, l));
                if (!(text.isEmpty() || isRuler(text) || text == heading))
                    break;
                cut = l;
            }
        }
        if (m.secondLabel == SecondLabel::OfPage) {
            // The label heads lines of the page too: only one under a client's heading whose
            // field holds a client code starts his text.
            if (cut < 0 || !canBeCode(named) || !standsApart(page, fieldFrom, codeEnd))
                continue;
        } else if (cut < 0) {
            cut = line;
        }
        starts.append({cut, named});
        current = named;
    }
    return starts;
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
        heading_ = pageHeading(page, page.size() - labelBefore_);
        readTailOf(which, AtEnd::Fail);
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

    // Reads the page on to the end of the n characters after a label, which begin at tailFrom;
    // false when the input ends inside them (see cutInCode).
    bool readTail(qsizetype tailFrom, qsizetype n, AtEnd atEnd) {
        QByteArray& page = s_.page;
        if (page.size() < tailFrom + n)
            run_.readInto(page, tailFrom + n - page.size(), AtEnd::Stop);
        if (page.size() < tailFrom + n) {
            cutInCode(tailFrom, atEnd);
            return false;
        }
        return true;
    }
    // The characters after the label (1 or 2) the page ends with.
    bool readTailOf(int which, AtEnd atEnd) {
        return readTail(s_.page.size(), which == 2 ? m_.otherTail : m_.tail, atEnd);
    }

    // The input ended inside the code after a label (from tailFrom on): whose page this is
    // cannot be told. The page read so far is nobody's, with what was read of the code in the
    // log; the run writes it as it fails with 62 (Fail), or now (Stop).
    void cutInCode(qsizetype tailFrom, AtEnd atEnd) {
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
        s_.claimLast6(s_.page);
    }

    // Writes text as the current page: a page from its form feed on, or a piece cut from one.
    void writeCurrent(QByteArray& text) {
        if (std::exchange(pieceStart_, false))
            s_.writePiece(text);
        else
            s_.writePage(text);
    }

    // Labels later in the page that name another client (or nobody): the page lost the form
    // feed before them. The text before each goes to the client before, the rest to him; a piece
    // cut there begins no page.
    void splitAtLaterLabels(qsizetype from) {
        QByteArray& page = s_.page;
        qsizetype done = 0;
        for (const OwnerStart& o : ownerStarts(page, from, s_.code(), heading_, m_)) {
            QByteArray before = page.sliced(done, o.at - done);
            writeCurrent(before);
            pieceStart_ = true;
            s_.claimLast6(o.code);
            done = o.at;
        }
        page.remove(0, done);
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
        if (!readTailOf(which, m_.laterTail))
            return false;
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
        // Input that ends with the look-ahead ends the run there; one that ends inside the code
        // after it is as the row says.
        if (!readTail(labelEnd, m_.tail, run_.atEnd() ? AtEnd::Stop : m_.laterTail))
            return false;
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
    QByteArray heading_;         // the first line of the first client's page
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
