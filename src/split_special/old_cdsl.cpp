#include "split_special/old_cdsl.h"

#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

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
        for (int i = 0; i < kFirstHeadLines; ++i)
            text::appendLine(head_, next());
        takeCode(line_);

        while (run_.readLine(line_)) {
            run_.testFormat(line_);
            learnHead();
            if (wholeHeadHere()) {
                startStatementHere();
                continue;
            }
            bool added = false;
            if (isPageLine(line_)) {
                const double pageNo = text::val(line_.last(qMin<qsizetype>(6, line_.size())));
                addLine(line_);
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
                sincePage_ = 0;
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
            if (!text::isBlank(headText_) && !headTexts_.contains(headText_))
                headTexts_ << headText_;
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
        for (int i = 0; i < kLaterHeadLines && run_.readLine(line_); ++i)
            text::appendLine(head_, line_);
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
        sincePage_ = 0;
    }

    // The head went out with a long statement's early pages: the files hold it from then on.
    bool early() const { return !run_.unwritten().headerIsText; }
    void setEarly(bool early) { run_.unwritten().headerIsText = !early; }

    void addLine(QByteArrayView line) {
        recent_[sincePage_++ % kHeadLines] = {page_.size(), line.size()};
        text::appendLine(page_, line);
    }
    // A line repeating the client's code is left out, but it still counts as a head line.
    void skipCodeLine() { recent_[sincePage_++ % kHeadLines] = {page_.size(), 0}; }

    // Whether the current line is the code line of a new client's whole head, where the
    // statement before awaits its signature: a head's own words before another code (or a
    // blank one), a head's worth of lines above it since the latest page block, and its page
    // line below it (or the end of the input) with nothing between that names a code. The
    // lines read to see it are read again; the code line stays the current line.
    bool wholeHeadHere() {
        if (sincePage_ < kLaterHeadLines || !namesNewStatement(line_, code_, headTexts_))
            return false;
        codeLine_ = line_.toByteArray();
        run_.readAhead(ahead_, [](QByteArrayView l, int) {
            if (isPageLine(l))
                return split::SplitRun::AheadLine::Last;
            return betweenHeadAndPage(l) ? split::SplitRun::AheadLine::More : split::SplitRun::AheadLine::Before;
        });
        const bool pageFollows = ahead_.end == split::SplitRun::Ahead::End::Input ||
                                 (ahead_.lines() > 0 && isPageLine(ahead_.last()));
        run_.giveBackFrom(ahead_, 0);
        line_ = codeLine_;
        return pageFollows;
    }

    // The statement before ends without its signature block: its text goes to its client, and
    // the head lines gathered last, with the current code line, are the new statement's.
    void startStatementHere() {
        const qsizetype from = recent_[(sincePage_ - kLaterHeadLines) % kHeadLines].at;
        QByteArray head = page_.mid(from);
        text::appendLine(head, codeLine_);
        page_.truncate(from);
        write(early() ? QByteArray() : head_);
        setEarly(false);
        head_ = std::move(head);
        run_.disown();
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
    // The heads the run has seen: what their code lines hold before the code.
    QList<QByteArray> headTexts_;
    QByteArray headText_;      // that of the latest head's code line
    bool headPending_ = false; // until a page line shows it was a head's code line
    // Where the last kHeadLines lines gathered since the latest page block stand in page_ (a
    // ring; a line left out takes no bytes), and how many were gathered.
    struct Gathered {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    Gathered recent_[kHeadLines];
    qsizetype sincePage_ = 0;
    split::SplitRun::Ahead ahead_;  // the lines from a head's code line down to its page line
    QByteArray codeLine_;           // that code line
};

}  // namespace

bool betweenHeadAndPage(QByteArrayView line) {
    if (isSignature(line))
        return false;
    for (char c : codeOf(line))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
    return true;
}

bool namesNewStatement(QByteArrayView line, QByteArrayView code, std::span<const QByteArray> headTexts) {
    const QByteArrayView other = codeOf(line);
    // A blank code inside a statement nobody owns changes nothing.
    if (other == code || (text::isBlank(other) && text::isBlank(code)))
        return false;
    // A line naming another client's code (a transfer, a counterparty) has words of its own
    // before it; only a head's own words make a head's code line.
    const QByteArrayView words = codeLineText(line);
    for (const QByteArray& t : headTexts)
        if (words == t)
            return true;
    return false;
}

void splitOldCdsl(split::SplitRun& run) { OldCdslSplit(run).split(); }

}  // namespace split_special

void MnuSplitfilesWJDP09(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::oldCdslSpec(), split_special::splitOldCdsl);
}
