#include "split_special/kpx_intimation.h"

#include "frame/run_state.h"
#include "platform/text.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

#include <QList>

#include <optional>
#include <utility>

namespace split_special {

namespace kpx {

namespace {

QByteArray cols(QByteArrayView line, qsizetype from, qsizetype to) {
    return text::field(line, from, to - from + 1);
}

QByteArray padded(QByteArray s, qsizetype width) { return s.leftJustified(width, ' '); }

}  // namespace

QByteArray clientLine(QByteArrayView pair, QByteArrayView second) {
    return cols(pair, 1, 11) + cols(second, 12, 103) + cols(pair, 105, 112) +
           cols(second, 112, 121) + QByteArray(14, ' ') + '|';
}

QByteArray openingLine(QByteArrayView pair, QByteArrayView second) {
    return cols(pair, 1, 11) + padded(text::trimBlanks(QByteArrayView(cols(second, 12, 103))), 124) + '|';
}

bool isRulingRow(QByteArrayView line) {
    return line.size() >= 29 && line[0] == '+' && line[14] == '+' && line[28] == '+';
}

QByteArray instructionRow(QByteArrayView line) {
    QByteArray row;
    row.reserve(136);
    row += '|';
    for (auto [from, to] : {std::pair{2, 14}, {16, 28}, {30, 41}, {43, 51}, {53, 61}, {63, 75}, {77, 89}}) {
        row += cols(line, from, to);
        row += '|';
    }
    row += padded(cols(line, 91, 122), 32);
    row += '|';
    row += padded(cols(line, 124, 135), 12);
    row += '|';
    return row;
}

QByteArray totalInstructionsLine(QByteArrayView pair, QByteArrayView second) {
    return cols(pair, 1, 25) + cols(second, 26, 29) + QByteArray(106, ' ') + '|';
}

QByteArray clearingLine(QByteArrayView pair, QByteArrayView second) {
    return cols(pair, 1, 25) + cols(second, 26, 70) + QByteArray(97, ' ') + '|';
}

QByteArray marketLine(QByteArrayView pair, QByteArrayView second) {
    return cols(pair, 1, 17) + cols(second, 18, 55) + cols(pair, 55, 71) + cols(second, 72, 97) +
           cols(pair, 98, 114) + cols(second, 115, 124) + QByteArray(10, ' ') + '|';
}

QByteArray acknowledgementLine(QByteArrayView pair, QByteArrayView second) {
    return cols(pair, 1, 69) + cols(second, 70, 135) + "  |";
}

}  // namespace kpx

namespace {

using namespace kpx;

constexpr QByteArrayView kCrLf = "\r\n";
// A letter's client line is followed by its second line and its address lines, each printed
// twice, down to "We have": more lines than that never stand between them.
constexpr int kMostOpeningLines = 24;

bool startsWeHave(QByteArrayView line) { return text::field(line, 3, 7) == "We have"; }
bool isClientLine(QByteArrayView line) { return text::containsNoCase(line, "Client :"); }
bool isTotalInstructions(QByteArrayView line) {
    return text::field(line, 3, 18) == "Total Instructions";
}

class KpxSplit {
public:
    KpxSplit(split::SplitRun& run, bool old) : run_(run), old_(old) {}

    void split() {
        printer_ = next();
        if (old_)
            fixedFirstHead();
        else
            searchedFirstHead();
        current_ = text::field(QByteArrayView(second_), 12, 6);
        if (codeReadWhole())
            lookup(current_);
        else
            run_.ownerUnknown(current_);
        add(text_, clientLine(pair_, second_));
        opening(text_, true);
        mainLoop();
    }

private:
    // Lines read to tell whether a client line opens a letter are read again from here.
    QByteArray next() { return pushedBack_.isEmpty() ? run_.readLine() : pushedBack_.takeFirst(); }
    bool read(QByteArray& line) {
        if (pushedBack_.isEmpty())
            return run_.readLine(line);
        line = pushedBack_.takeFirst();
        return true;
    }
    bool atEnd() { return pushedBack_.isEmpty() && run_.atEnd(); }

    // Whether the client line just read opens the next letter inside the one before (which
    // lost its end, or its table's close as well): its second line and its opening follow
    // down to "We have", before any table, table close, page end or other client line. A
    // client named in a letter's body or table (a transfer, a counterparty) is followed by
    // none of that. Where the input ends first, a client line right at the end, or one whose
    // second line is a client line too, is read as the next letter's: its owner is known only
    // once its code has been read.
    bool opensLetter() {
        QList<QByteArray> probed;
        QByteArray line;
        bool opens = false;
        while (probed.size() < kMostOpeningLines) {
            if (!read(line)) {
                opens = probed.isEmpty() || isClientLine(probed.first());
                break;
            }
            probed.append(line);
            if (startsWeHave(line)) {
                opens = true;
                break;
            }
            if (isTotalInstructions(line) || text::containsNoCase(line, "SecurityName") ||
                isRulingRow(line) || line.endsWith('\f') || (probed.size() > 1 && isClientLine(line)))
                break;
        }
        pushedBack_ = probed + pushedBack_;
        return opens;
    }

    static void add(QByteArray& to, QByteArrayView line) {
        to += line;
        to += kCrLf;
    }

    // A line printed twice in a row, or the report's title: the next line in its place.
    bool isRepeat(QByteArrayView line) const {
        return line == pair_ || text::containsNoCase(line, "CLIENT INTIMATION");
    }

    // The client line's code columns were read, not cut off by the end of the input.
    bool codeReadWhole() { return second_.size() >= 17 || !atEnd(); }

    // A blank code names no one: its letter goes to the shared local file.
    void lookup(QByteArrayView code) {
        if (text::trimBlanks(code).isEmpty())
            run_.ownerUnknown(code);
        else
            run_.lookup(code);
    }

    void searchedFirstHead() {
        QByteArray line;
        for (int pass = 0; pass < 19; ++pass) {
            line = next();
            if (isRepeat(line))
                line = next();
            if (isClientLine(line)) {
                pair_ = line;
                second_ = next();
                return;
            }
            pair_ = line;
            add(firstHead_, line);
        }
        second_ = pair_ = line;
    }

    void fixedFirstHead() {
        for (int pass = 0; pass < 6; ++pass) {
            QByteArray line = next();
            if (isRepeat(line))
                line = next();
            pair_ = line;
            add(firstHead_, line);
        }
        add(firstHead_, next());
        firstHead_ += next();
        pair_ = next();
        second_ = next();
    }

    // The lines after the client line down to the one that begins "We have".
    void opening(QByteArray& into, bool breakAfterWeHave) {
        QByteArrayView current = second_;
        while (!startsWeHave(current)) {
            const QByteArray line = next();
            if (startsWeHave(line)) {
                into += line;
                if (breakAfterWeHave)
                    into += kCrLf;
                return;
            }
            pair_ = line;
            second_ = next();
            if (!second_.startsWith('|')) {
                add(into, openingLine(pair_, second_));
            } else {
                add(into, pair_);
                add(into, second_);
            }
            current = second_;
        }
    }

    // A pair merged by cut; the line after it is the current one.
    QByteArray merged(QByteArray& current, QByteArray (*cut)(QByteArrayView, QByteArrayView)) {
        pair_ = current;
        second_ = next();
        add(text_, cut(pair_, second_));
        return next();
    }

    void mainLoop() {
        QByteArray line;
        while (!atEnd()) {
            read(line);
            run_.testFormat(line);
            if (isClientLine(line) && opensLetter()) {
                // The letter before ended without its form feed: this line opens the next.
                if (!pageEnd(&line))
                    return;
                continue;
            }
            if (text::containsNoCase(line, "SecurityName")) {
                add(text_, line);
                line = next();
                add(text_, line);
                line = next();
                add(text_, line);
                // The next letter's client line inside the table: the table and the letter
                // before lost their ends.
                std::optional<QByteArray> opened;
                while (!isTotalInstructions(line)) {
                    QByteArray rule = next();
                    if (isClientLine(rule) && opensLetter()) {
                        opened = std::move(rule);
                        break;
                    }
                    if (isRulingRow(rule))
                        add(text_, rule);
                    line = next();
                    if (isTotalInstructions(line))
                        break;
                    if (isClientLine(line) && opensLetter()) {
                        opened = line;
                        break;
                    }
                    add(text_, instructionRow(line));
                }
                if (opened) {
                    if (!pageEnd(&*opened))
                        return;
                    continue;
                }
            }
            if (isTotalInstructions(line))
                line = merged(line, totalInstructionsLine);
            if (text::containsNoCase(line, "Clearing"))
                line = merged(line, clearingLine);
            if (text::containsNoCase(line, "Market"))
                line = merged(line, marketLine);
            if (text::containsNoCase(line, "acknowledge")) {
                add(text_, line);
                add(text_, next());
                pair_ = next();
                next();  // the overprint between the pair's two lines
                second_ = next();
                add(text_, acknowledgementLine(pair_, second_));
                line = next();
            }
            add(text_, line);
            if (line.endsWith('\f') && !pageEnd())
                return;
        }
        // The last client's letter is written too, closed by a page end or not.
        if (!text_.isEmpty())
            writeClient();
    }

    // After a line ending in a form feed: the next page's head, client line and opening lines;
    // or, given the next letter's client line met in the letter before, its opening lines.
    // False at the end of the input (the current client written).
    bool pageEnd(const QByteArray* clientPair = nullptr) {
        QByteArray line;
        bool found = clientPair != nullptr;
        if (found) {
            pair_ = *clientPair;
            pairPending_ = true;
            second_ = next();
        }
        const int passes = found ? 0 : old_ ? 7 : 20;
        for (int pass = 0; pass < passes && !atEnd(); ++pass) {
            read(line);
            // A repeated last line ends the file as read through.
            if (isRepeat(line) && !read(line))
                break;
            if (!old_ && isClientLine(line)) {
                pair_ = line;
                pairPending_ = true;
                second_ = next();
                found = true;
                break;
            }
            pair_ = line;
            add(pageHead_, line);
        }
        if (atEnd()) {
            QByteArray rest = pageHead_;
            if (found) {
                add(rest, pair_);
                add(rest, second_);
            }
            writeClient();
            // Lines after the last page end belong to no letter: the local file.
            if (!split::onlyBlankPages(rest)) {
                run_.ownerUnknown({});
                run_.write(printer_, rest);
            }
            return false;
        }
        if (old_ && !found) {
            add(pageHead_, next());
            add(pageHead_, next());
            pair_ = next();
            second_ = next();
        } else if (!found) {
            second_ = pair_ = line;
        }
        add(pageHead_, clientLine(pair_, second_));
        pairPending_ = false;
        const QByteArray code = text::field(QByteArrayView(second_), 12, 6);
        if (codeReadWhole())
            nextCode_ = code;
        opening(pageHead_, false);
        nextCode_.reset();
        if (code != current_) {
            writeClient();
            current_ = code;
            lookup(current_);
        } else {
            clientHead_ = pageHead_;
            text_ += pageHead_;
            pageHead_.resize(0);
            if (old_)
                lookup(current_);
        }
        return true;
    }

public:
    // The input ended inside something read whole: what stands of the letter goes to its
    // client (the local file, logged, while none is known), and so does the head of the next
    // letter, whose client is known once his code was read whole.
    void cutShort() {
        QByteArray nextHead = std::exchange(pageHead_, {});
        if (pairPending_)  // a client line whose second line never came
            add(nextHead, pair_);
        if (!split::onlyBlankPages(text_) || !split::onlyBlankPages(firstHead_)) {
            if (!run_.hasTargets())
                run_.ownerUnknown({});
            writeClient();
        }
        if (!split::onlyBlankPages(nextHead)) {
            if (nextCode_)
                lookup(*nextCode_);
            else
                run_.ownerUnknown({});
            run_.write(printer_, nextHead);
        }
    }

private:
    // The current client's letter: the printer line and its head, then its text.
    void writeClient() {
        run_.write(printer_ + (firstHead_.isEmpty() ? clientHead_ : firstHead_), text_);
        firstHead_.clear();
        clientHead_ = pageHead_;
        pageHead_.resize(0);
        text_.resize(0);
        run_.clearTargets();
    }

    split::SplitRun& run_;
    const bool old_;
    QByteArray printer_;
    QByteArray firstHead_;
    QByteArray clientHead_;
    QByteArray current_;  // columns 12-17 of the client line, as read
    QByteArray text_;
    QByteArray pageHead_;
    std::optional<QByteArray> nextCode_;  // the code of the letter whose head pageHead_ gathers
    QByteArray pair_;  // the line kept before the current one
    QByteArray second_;
    QList<QByteArray> pushedBack_;
    bool pairPending_ = false;  // pair_ is a client line not yet merged with its second line
};

}  // namespace

namespace {

void splitKpx(split::SplitRun& run, bool old) {
    KpxSplit split(run, old);
    run.cutShortWrites([&] { split.split(); }, [&] { split.cutShort(); });
}

}  // namespace

void splitKpxIntimation(split::SplitRun& run) { splitKpx(run, false); }

void splitKpxIntimationOld(split::SplitRun& run) { splitKpx(run, true); }

}  // namespace split_special

void MnuSplitfilesDmatKpxNew(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::kpxIntimationSpec(), split_special::splitKpxIntimation);
}

void SplitDmatKpx(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::kpxIntimationSpec(), split_special::splitKpxIntimationOld);
}
