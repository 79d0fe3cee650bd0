#include "split_special/old_cdsl.h"

#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

#include <algorithm>
#include <utility>

namespace split_special {

namespace {

constexpr int kFirstHeadLines = 9;
constexpr int kLaterHeadLines = 7;  // and the code line after them
// A later statement's whole head: its lines and its code line.
constexpr int kHeadLines = kLaterHeadLines + 1;
constexpr int kPageHeadLines = 3;   // read after a "Page No. :" line
constexpr int kSignatureLines = 5;  // read after "Authorised Signatory"
constexpr double kEarlyWritePage = 50;
constexpr int kCodeColumn = 47;
constexpr int kCodeWidth = 6;
// What a code line holds before its code: on a head's code line, the head's own words.
constexpr int kCodeLineText = kCodeColumn - 1;

// Columns are counted from a line's text: the printer's control sequences before it are none.
bool isPageLine(QByteArrayView line) { return text::fieldIs(printer::columns(line), 65, "Page No. :"); }
bool isSignature(QByteArrayView line) { return text::fieldIs(printer::columns(line), 1, "Authorised Signatory"); }
QByteArrayView codeOf(QByteArrayView line) { return text::fieldView(printer::columns(line), kCodeColumn, kCodeWidth); }
QByteArrayView codeLineText(QByteArrayView line) { return text::fieldView(printer::columns(line), 1, kCodeLineText); }
bool isWordChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool holdsWord(QByteArrayView line) { return std::any_of(line.begin(), line.end(), isWordChar); }

class OldCdslSplit {
public:
    // What was read and not written lives in the run, which writes it when the input ends
    // inside a block read whole: the head as text (its files get it even where they exist,
    // and without an owner it begins the local file's text), then the page text.
    explicit OldCdslSplit(split::SplitRun& run)
        : run_(run), head_(run.unwritten().header), page_(run.unwritten().text) {
        setEarly(false);
    }

    void split() {
        for (int i = 0; i < kFirstHeadLines; ++i) {
            text::appendLine(head_, next());
            // The first page's head is a later head's lines below a line of its own.
            if (i == kFirstHeadLines - 1 - kLaterHeadLines)
                headTop_ = codeLineText(line_).toByteArray();
        }
        takeCode(line_);

        while (run_.readLine(line_)) {
            run_.testFormat(line_);
            learnHead();
            if (const HeadHere here = headHere(); here != HeadHere::No) {
                startStatementHere(here);
                continue;
            }
            bool added = false;
            if (isPageLine(line_)) {
                const double pageNo = text::val(line_.last(qMin<qsizetype>(6, line_.size())));
                addLine(line_, true);
                added = true;
                for (int i = 0; i < kPageHeadLines; ++i) {
                    next();
                    // The signature where the page's own lines were awaited: the statement
                    // ends here, and the signature step takes it (the last of them it would
                    // anyway).
                    if (i < kPageHeadLines - 1 && isSignature(line_)) {
                        added = false;
                        break;
                    }
                    addLine(line_);
                }
                afterPageBlock_ = page_.size();
                paged_ = true;
                if (pageNo >= kEarlyWritePage) {
                    setEarly(true);
                    write(head_);
                }
            }
            if (isSignature(line_)) {
                if (!added)
                    addLine(line_);
                for (int i = 0; i < kSignatureLines; ++i)
                    addLine(next());
                write(early() ? QByteArray() : head_);
                head_.resize(0);
                run_.disown();
                setEarly(false);
                added = nextHead();
            }
            // A line that repeats the client's code is the page's code line, already in the head.
            if (!added) {
                if (hasCode_ && codeOf(line_) == code_)
                    skipCodeLine();
                else
                    addLine(line_);
            }
        }
        writeRest();
    }

    // The input ends after the last statement's lines: its text goes to its client; text
    // after the last statement's end that no code line claimed goes to the local file.
    void writeRest() {
        if (split::onlyBlankPages(head_) && split::onlyBlankPages(page_))
            return;
        if (run_.owner() == split::SplitRun::Owner::NotYet) {
            page_.prepend(head_);
            head_.resize(0);
        }
        // The statement never reached its end: its head is text read like any other, and goes
        // to a file that exists already as well.
        headIsText_ = true;
        write(early() ? QByteArray() : head_);
    }

private:
    // A line the layout puts here: 62 at the end of the input.
    QByteArrayView next() {
        if (!run_.readLine(line_))
            throw AppError(err::InputPastEnd);
        return line_;
    }

    // The statement's code line: columns 47-52 as they stand. A blank code names nobody, and
    // so does a code the end of the input cut short (it may begin another client's code).
    void takeCode(QByteArrayView line) {
        paged_ = false;
        code_ = codeOf(line).toByteArray();
        hasCode_ = !text::isBlank(code_);
        // The head of a statement nobody owns goes with its text, wherever that lands.
        headIsText_ = !hasCode_;
        headText_ = codeLineText(line).toByteArray();
        headPending_ = true;
        if (hasCode_ && printer::columns(line).size() < kCodeColumn + kCodeWidth - 1 && run_.atEnd()) {
            hasCode_ = false;
            headIsText_ = true;
            run_.nobody(code_);
        } else if (hasCode_) {
            run_.lookup(code_);
        }
    }

    // A head's code line whose page line follows shows what the report's heads look like.
    void learnHead() {
        if (!headPending_)
            return;
        if (isPageLine(line_)) {
            headPending_ = false;
            // A ruler or a blank line begins too many lines of a body to tell a head by.
            const HeadShape shape{holdsWord(headTop_) ? headTop_ : QByteArray(), headText_};
            if (!text::isBlank(headText_) && !heads_.contains(shape))
                heads_ << shape;
        } else if (!betweenHeadAndPage(line_)) {
            headPending_ = false;
        }
    }

    // After a statement's end, the next one's head: up to seven lines, then its code line.
    // True when the code line was read (it is the current line, and in the head).
    bool nextHead() {
        code_.resize(0);
        hasCode_ = false;
        headIsText_ = false;
        headTop_.resize(0);
        for (int i = 0; i < kLaterHeadLines && run_.readLine(line_); ++i) {
            if (i == 0)
                headTop_ = codeLineText(line_).toByteArray();
            text::appendLine(head_, line_);
        }
        if (!run_.readLine(line_))
            return true;  // the lines read are in the head text already
        text::appendLine(head_, line_);
        takeCode(line_);
        return true;
    }

    // A statement without a code (no owner yet) goes to the shared local file, with a line in
    // the log.
    void write(const QByteArray& header) {
        if (std::exchange(headIsText_, false) && !header.isEmpty())
            run_.writeHeadAsText(header, page_);  // once: from then on the files hold it
        else
            run_.write(header, page_);
        page_.resize(0);
        gathered_ = 0;
        afterPageBlock_ = 0;
    }

    // The head went out with a long statement's early pages: the files hold it from then on.
    bool early() const { return !run_.unwritten().headerIsText; }
    void setEarly(bool early) { run_.unwritten().headerIsText = !early; }

    void addLine(QByteArrayView line, bool pageLine = false) {
        recent_[gathered_++ % kHeadLines] = {page_.size(), line.size(), true, pageLine};
        text::appendLine(page_, line);
    }
    // A line repeating the client's code is left out, but it still counts as a line.
    void skipCodeLine() { recent_[gathered_++ % kHeadLines] = {page_.size(), 0, false, false}; }

    // Where a new client's head stands inside a statement that awaits its signature block:
    // its code line is the current line, with a head's words before another code or a blank
    // one, and its page line below it (or the end of the input) past lines that name no code.
    enum class HeadHere {
        No,
        // The head as the run's heads print it: its first line a head's seven lines above,
        // no page line among them.
        Whole,
        // No whole head above it, but the page below names its code on its client line (the
        // last of the page line's own lines): the statement is his from the code line on, and
        // what stands between the page block before and the code line is nobody's, a head of
        // unknown length below the last lines of the statement before.
        PageNamesIt,
    };
    // The lines read to see it are read again; the code line stays the current line.
    HeadHere headHere() {
        if (!headCodeLine(line_, code_, heads_))
            return HeadHere::No;
        bool whole = gathered_ >= kLaterHeadLines && above(kLaterHeadLines).kept;
        for (int n = 1; whole && n <= kLaterHeadLines; ++n)
            whole = !above(n).pageLine;
        if (whole) {
            const Gathered& top = above(kLaterHeadLines);
            whole = namesNewStatement(QByteArrayView(page_).sliced(top.at, top.size), line_, code_, heads_);
        }
        // Only a code can be named by a page, and only below a page of the statement before
        // (right below a head, the line is that head's).
        if (!whole && (!paged_ || text::isBlank(codeOf(line_))))
            return HeadHere::No;
        codeLine_ = line_.toByteArray();
        int pageLines = -1;  // the page line's own lines read so far
        run_.readAhead(ahead_, [&](QByteArrayView l, int) {
            if (pageLines >= 0)
                return ++pageLines == kPageHeadLines ? split::SplitRun::AheadLine::Last : split::SplitRun::AheadLine::More;
            if (isPageLine(l)) {
                if (whole)
                    return split::SplitRun::AheadLine::Last;
                pageLines = 0;
                return split::SplitRun::AheadLine::More;
            }
            return betweenHeadAndPage(l) ? split::SplitRun::AheadLine::More : split::SplitRun::AheadLine::Before;
        });
        HeadHere here = HeadHere::No;
        if (whole) {
            if (ahead_.end == split::SplitRun::Ahead::End::Input || (ahead_.lines() > 0 && isPageLine(ahead_.last())))
                here = HeadHere::Whole;
        } else if (pageLines == kPageHeadLines && codeOf(ahead_.last()) == codeOf(codeLine_)) {
            here = HeadHere::PageNamesIt;
        }
        run_.giveBackFrom(ahead_, 0);
        line_ = codeLine_;
        return here;
    }

    // The statement before ends without its signature block: its text goes to its client,
    // and the new statement begins with its head: the head lines gathered last and the code
    // line (a whole head), or the code line alone after the lines whose owner is unknown.
    void startStatementHere(HeadHere here) {
        const qsizetype from = here == HeadHere::Whole ? above(kLaterHeadLines).at : afterPageBlock_;
        QByteArray head = page_.mid(from);
        page_.truncate(from);
        write(early() ? QByteArray() : head_);
        setEarly(false);
        run_.disown();
        if (here == HeadHere::PageNamesIt) {
            if (!split::onlyBlankPages(head)) {
                run_.nobody({});
                page_ = std::move(head);
                write(QByteArray());
            }
            head.resize(0);
        }
        text::appendLine(head, codeLine_);
        head_ = std::move(head);
        takeCode(codeLine_);
        headPending_ = false;  // its shape is known already
        headIsText_ = true;
    }

    split::SplitRun& run_;
    QByteArrayView line_;  // the current line (a view of the read buffer until the next read)
    QByteArray& head_;     // the statement's head
    QByteArray& page_;     // its lines since the last write
    QByteArray code_;
    bool hasCode_ = false;
    // The head was read as page text (taken from gathered lines, or nobody's): it must reach
    // the file even where that exists already.
    bool headIsText_ = false;
    // The heads the run has seen.
    QList<HeadShape> heads_;
    QByteArray headTop_;       // what the latest head's first line holds before the code's columns
    QByteArray headText_;      // what the latest head's code line holds before the code
    bool headPending_ = false; // until a page line shows it was a head's code line
    // Where the last kHeadLines lines gathered since the latest write stand in page_ (a ring;
    // a line left out takes no bytes), and how many were gathered.
    struct Gathered {
        qsizetype at = 0;
        qsizetype size = 0;
        bool kept = false;      // it is in page_
        bool pageLine = false;
    };
    Gathered recent_[kHeadLines];
    qsizetype gathered_ = 0;
    qsizetype afterPageBlock_ = 0;  // where page_ goes on after its latest page block
    bool paged_ = false;            // a page block was read since the statement's head
    // The line gathered n lines above the current one.
    const Gathered& above(int n) const { return recent_[(gathered_ - n) % kHeadLines]; }
    split::SplitRun::Ahead ahead_;  // the lines from a head's code line down to its page line
    QByteArray codeLine_;           // that code line
};

}  // namespace

bool betweenHeadAndPage(QByteArrayView line) {
    if (isSignature(line))
        return false;
    return !holdsWord(codeOf(line));
}

bool headCodeLine(QByteArrayView line, QByteArrayView code, std::span<const HeadShape> heads) {
    const QByteArrayView other = codeOf(line);
    // A blank code inside a statement nobody owns changes nothing.
    if (other == code || (text::isBlank(other) && text::isBlank(code)))
        return false;
    // A line naming another client's code (a transfer, a counterparty) has words of its own
    // before it.
    const QByteArrayView words = codeLineText(line);
    return std::any_of(heads.begin(), heads.end(), [&](const HeadShape& h) { return words == h.words; });
}

bool namesNewStatement(QByteArrayView top, QByteArrayView line, QByteArrayView code, std::span<const HeadShape> heads) {
    if (!headCodeLine(line, code, heads))
        return false;
    // The head's words in the body are no head's code line unless the head's first line
    // stands at its place above them: only a whole head begins a statement.
    const QByteArrayView words = codeLineText(line);
    const QByteArrayView first = codeLineText(top);
    return std::any_of(heads.begin(), heads.end(),
                       [&](const HeadShape& h) { return words == h.words && !h.top.isEmpty() && first == h.top; });
}

bool HeadShape::operator==(const HeadShape& o) const { return top == o.top && words == o.words; }

void splitOldCdsl(split::SplitRun& run) { OldCdslSplit(run).split(); }

}  // namespace split_special

void MnuSplitfilesWJDP09(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::oldCdslSpec(), split_special::splitOldCdsl);
}
