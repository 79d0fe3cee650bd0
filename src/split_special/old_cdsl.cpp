#include "split_special/old_cdsl.h"

#include "platform/errors.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

#include <utility>

namespace split_special {

namespace {

constexpr int kFirstHeadLines = 9;
constexpr int kLaterHeadLines = 7;  // and the code line after them
constexpr int kPageHeadLines = 3;   // read after a "Page No. :" line
constexpr int kSignatureLines = 5;  // read after "Authorised Signatory"
constexpr double kEarlyWritePage = 50;

class OldCdslSplit {
public:
    explicit OldCdslSplit(split::SplitRun& run) : run_(run) {}

    void split() {
        for (int i = 0; i < kFirstHeadLines; ++i)
            text::appendLine(head_, next());
        takeCode(line_);

        while (run_.readLine(line_)) {
            run_.testFormat(line_);
            bool added = false;
            if (text::fieldIs(line_, 65, "Page No. :")) {
                const double pageNo = text::val(line_.last(qMin<qsizetype>(6, line_.size())));
                // Page numbers going back: a new statement may have begun without the
                // signature block that ends the one before. Pages count from 1: a number that
                // does not read as one tells nothing, but it is a page (at least the first).
                if (pageNo >= 1) {
                    if (lastPage_ >= 1 && pageNo <= lastPage_)
                        startStatementHere();
                    lastPage_ = pageNo;
                } else {
                    lastPage_ = qMax(lastPage_, 1.0);
                }
                pageAt_ = gathered_;
                addLine(line_);
                for (int i = 0; i < kPageHeadLines; ++i)
                    addLine(next());
                added = true;
                if (pageNo >= kEarlyWritePage) {
                    early_ = true;
                    write(head_);
                }
            }
            if (text::fieldIs(line_, 1, "Authorised Signatory")) {
                if (!added)
                    addLine(line_);
                for (int i = 0; i < kSignatureLines; ++i)
                    addLine(next());
                write(early_ ? QByteArray() : head_);
                head_.resize(0);
                run_.clearTargets();
                early_ = false;
                lastPage_ = 0;
                added = nextHead();
            }
            // A line that repeats the client's code is the page's code line, already in the head.
            if (!added) {
                if (hasCode_ && text::fieldView(line_, 47, 6) == code_)
                    skipCodeLine();
                else
                    addLine(line_);
            }
        }
        writeRest();
    }

    // The input ends inside a statement: its text goes to its client; text after the last
    // statement's end that no code line claimed goes to the local file.
    void writeRest() {
        if (split::onlyBlankPages(head_) && split::onlyBlankPages(page_))
            return;
        if (!run_.hasTargets()) {
            run_.ownerUnknown(code_);
            page_.prepend(head_);
            head_.resize(0);
        }
        write(early_ ? QByteArray() : head_);
    }

private:
    // A line the layout puts here: 62 at the end of the input.
    QByteArrayView next() {
        if (!run_.readLine(line_))
            throw AppError(err::InputPastEnd);
        return line_;
    }

    // The statement's code line: columns 47-52 as they stand. A blank code names nobody.
    void takeCode(QByteArrayView line) {
        code_ = text::field(line, 47, 6);
        hasCode_ = !text::trimBlanks(QByteArrayView(code_)).isEmpty();
        // The head of a statement nobody owns goes with its text, wherever that lands.
        headIsText_ = !hasCode_;
        if (hasCode_)
            run_.lookup(code_);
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

    // A statement without a code goes to the shared local file, with a line in the log.
    void write(const QByteArray& header) {
        if (!run_.hasTargets())
            run_.ownerUnknown(code_);
        if (std::exchange(headIsText_, false) && !header.isEmpty())
            writeHeadAsText(header);  // once: from then on the files hold it
        else
            run_.write(header, page_);
        page_.resize(0);
        gathered_ = 0;
        pageAt_ = -1;
    }

    // A head that was read as page text: a file that exists already (where a header would
    // go unwritten) gets it before the page.
    void writeHeadAsText(const QByteArray& header) {
        const split::ClientTargets to = split::ClientTargets::of(run_.rs);
        for (const QString& target : {to.mailFile, to.printFile}) {
            if (text::isBlank(target))
                continue;
            const split::ClientTargets one{target, {}};
            if (run_.fileExists(target))
                run_.write(one, {}, header + page_);
            else
                run_.write(one, header, page_);
        }
    }

    void addLine(QByteArrayView line) {
        starts_[gathered_++ % kHeadLines] = page_.size();
        text::appendLine(page_, line);
        skippedLast_ = false;
    }
    // A line repeating the client's code is left out, but it still counts as a head line.
    void skipCodeLine() {
        starts_[gathered_++ % kHeadLines] = page_.size();
        skippedLast_ = true;
    }

    // A page number going back. When a head's worth of lines stands between the last page
    // block and this page line, they are the next statement's head, the last one its code
    // line: the text before them is the old statement's and goes to its client. Otherwise, or
    // when the code is the current client's, his statement simply goes on.
    void startStatementHere() {
        if (gathered_ - pageAt_ - 1 < kHeadLines || skippedLast_)
            return;
        const qsizetype from = starts_[gathered_ % kHeadLines];
        QByteArray head = page_.mid(from);
        page_.truncate(from);
        write(early_ ? QByteArray() : head_);
        early_ = false;
        head_ = head;
        run_.clearTargets();
        const qsizetype lastStart = head.size() > 2 ? head.lastIndexOf("\r\n", head.size() - 3) : -1;
        takeCode(QByteArrayView(head).sliced(lastStart < 0 ? 0 : lastStart + 2).chopped(2));
        headIsText_ = true;
    }

    split::SplitRun& run_;
    QByteArrayView line_;  // the current line (a view of the read buffer until the next read)
    QByteArray head_;
    QByteArray page_;
    QByteArray code_;
    bool hasCode_ = false;
    bool early_ = false;
    // The head was read as page text (taken from gathered lines, or nobody's): it must reach
    // the file even where that exists already.
    bool headIsText_ = false;
    double lastPage_ = 0;  // the latest page number of the current statement; 0 before its first page
    // Where the last kHeadLines gathered lines start in page_ (a ring), and how many were added.
    static constexpr int kHeadLines = kLaterHeadLines + 1;
    qsizetype starts_[kHeadLines] = {};
    qsizetype gathered_ = 0;
    qsizetype pageAt_ = -1;  // the gathered line that is the latest page line; -1: none since the last write
    bool skippedLast_ = false;
};

}  // namespace

void splitOldCdsl(split::SplitRun& run) {
    // A file that ends inside a block read whole still gives what was read to its owner.
    OldCdslSplit s(run);
    run.cutShortWrites([&] { s.split(); }, [&] { s.writeRest(); });
}

}  // namespace split_special

void MnuSplitfilesWJDP09(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::oldCdslSpec(), split_special::splitOldCdsl);
}
