#include "split_special/kpx_intimation.h"

#include "frame/run_state.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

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
// The older splitter's page head: a fixed count of passes before the lines above the client
// pair, on the first page and after a page end.
constexpr int kOldFirstHeadPasses = 6;
constexpr int kOldPageHeadPasses = 7;

// The report's columns of a line: printer control bytes before its text are none of them.
using printer::columns;

bool startsWeHave(QByteArrayView line) { return text::fieldIs(columns(line), 3, "We have"); }
// A client line holds the client label at column 3, where the merged client line takes it
// from (the pair's columns 1-11, before the code at columns 12-17); a line that names a client
// after a label further right (a transfer, a counterparty, a pledge) is no client line.
constexpr qsizetype kClientLabelColumn = 3;
bool isClientLine(QByteArrayView line) { return text::fieldIsNoCase(columns(line), kClientLabelColumn, "Client :"); }
// A client label with no code after it: the first line of a letter's client pair, whose code
// stands on the line below.
bool isLabelWithoutCode(QByteArrayView line) {
    return isClientLine(line) && text::isBlank(text::field(columns(line), 12, 6));
}
bool isTotalInstructions(QByteArrayView line) { return text::fieldIs(columns(line), 3, "Total Instructions"); }
// The market pair's first line: the label at column 3, where the pair's cut takes it from. A
// line that only holds the word (an off-market transfer) is the letter's text.
bool isMarketLine(QByteArrayView line) { return text::fieldIsNoCase(columns(line), 3, "Market"); }
void add(QByteArray& to, QByteArrayView line) {
    to += line;
    to += kCrLf;
}

using Cut = QByteArray (*)(QByteArrayView, QByteArrayView);
// A pair merged by its cut over the columns of its two lines; the printer's control bytes
// before either line stay before the merged line.
QByteArray merge(Cut cut, QByteArrayView pair, QByteArrayView second) {
    const QByteArrayView p = columns(pair), s = columns(second);
    if (p.size() == pair.size() && s.size() == second.size())
        return cut(pair, second);
    QByteArray merged = printer::controlsOf(pair).toByteArray();
    merged += printer::controlsOf(second);
    return merged + cut(p, s);
}
QByteArray rebuiltRow(QByteArrayView line) {
    const QByteArrayView t = columns(line);
    return t.size() == line.size() ? instructionRow(line) : line.first(line.size() - t.size()).toByteArray() + instructionRow(t);
}

// One run. The current letter's text, and the head of the next page while it is read, are
// the run's unwritten text; its header is the printer line and the letter's head.
class KpxSplit {
public:
    KpxSplit(split::SplitRun& run, bool old) : run_(run), u_(run.unwritten()), old_(old) {}

    void split() {
        printer_ = run_.readLine();
        if (old_) {
            fixedFirstHead();
        } else if (!searchedFirstHead()) {
            // A first page that names no client: nobody's; the next page is read as after
            // any page end.
            nobodysPage(firstHead_);
            firstHead_.clear();
            if (pageEnd())
                mainLoop();
            return;
        }
        u_.header = printer_ + firstHead_;
        current_ = text::field(columns(second_), 12, 6);
        if (codeReadWhole())
            run_.claim(current_);
        else
            run_.nobody(cutCode());
        letterOpen_ = true;
        add(u_.text, merge(clientLine, pair_, second_));
        switch (opening(u_.text, true)) {
        case Opening::WeHave: break;
        case Opening::InputEnd: throw AppError(err::InputPastEnd);
        case Opening::ClientLine:
            // The letter was cut after its client line: the next one begins in its head.
            if (!pageEnd(opened_))
                return;
            break;
        }
        mainLoop();
    }

private:
    // Whether the client line just read opens the next letter inside the one before (which
    // lost its end, or its table's close as well): its second line and its opening follow
    // down to "We have", however long the opening, before any table or table close, and
    // before its page ends; or another letter's bare client label follows (this one was cut
    // after its client line). Where the input ends first, only a bare label opens a letter,
    // the code on the line below it as on every letter's client line. The lines looked at are
    // read again, as any line.
    bool opensLetter(QByteArrayView clientLine) {
        using Line = split::SplitRun::AheadLine;
        bool opens = false;
        run_.readAhead(ahead_, [&opens](QByteArrayView line, int index) {
            if (startsWeHave(line)) {
                opens = true;
                return Line::Last;
            }
            if (index > 0 && isClientLine(line)) {
                opens = isLabelWithoutCode(line);
                return Line::Before;
            }
            if (isTotalInstructions(line) || text::containsNoCase(line, "SecurityName") ||
                isRulingRow(columns(line)))
                return Line::Before;
            return Line::More;
        });
        if (ahead_.end == split::SplitRun::Ahead::End::Input)
            opens = isLabelWithoutCode(clientLine) && (ahead_.lines() == 0 || isClientLine(ahead_.line(0)));
        run_.giveBackFrom(ahead_, 0);
        return opens;
    }
    // A client line that opens the next letter, met where the report awaits another line of
    // the letter before: kept to be read as that letter's client line.
    bool opens(const QByteArray& line) {
        if (!isClientLine(line) || !opensLetter(line))
            return false;
        opened_ = line;
        return true;
    }
    // The next line, unless it is a client line that opens the next letter (false: opened_
    // holds it).
    bool nextOf(QByteArray& line) {
        line = next();
        return !opens(line);
    }

    QByteArray next() { return run_.readLine(); }

    // A line printed twice in a row, or the report's title: the next line in its place.
    bool isRepeat(QByteArrayView line) const {
        return line == pair_ || text::containsNoCase(line, "CLIENT INTIMATION");
    }

    // The client line's code columns were read, not cut off by the end of the input.
    bool codeReadWhole() { return columns(second_).size() >= 17 || !run_.atEnd(); }
    // The code as far as the input gave it.
    QByteArray cutCode() const { return text::field(columns(second_), 12, 6); }

    // A line of the first page's head. The input ending inside that head leaves a head of no
    // letter: nobody's, written as a head.
    QByteArray headLine() {
        QByteArray line;
        if (run_.readLine(line))
            return line;
        if (!split::onlyBlankPages(printer_ + firstHead_)) {
            run_.nobody({});
            run_.write(printer_ + firstHead_, {});
        }
        throw AppError(err::InputPastEnd);
    }

    // The first page's head down to its client line, however long; false when the page ends
    // before one.
    bool searchedFirstHead() {
        for (;;) {
            QByteArray line = headLine();
            if (isRepeat(line))
                line = headLine();
            if (isClientLine(line)) {
                pair_ = line;
                second_ = headLine();
                return true;
            }
            pair_ = line;
            add(firstHead_, line);
            if (line.endsWith('\f'))
                return false;
        }
    }

    void fixedFirstHead() {
        for (int pass = 0; pass < kOldFirstHeadPasses; ++pass) {
            QByteArray line = headLine();
            if (isRepeat(line))
                line = headLine();
            pair_ = line;
            add(firstHead_, line);
        }
        add(firstHead_, headLine());
        firstHead_ += headLine();
        pair_ = headLine();
        second_ = headLine();
    }

    enum class Opening { WeHave, InputEnd, ClientLine };
    // The lines after the client line down to the one that begins "We have"; the input may
    // end first, or the next letter's client line come (the letter was cut after its own).
    Opening opening(QByteArray& into, bool breakAfterWeHave) {
        QByteArrayView current = second_;
        QByteArray line;
        while (!startsWeHave(current)) {
            if (!run_.readLine(line))
                return Opening::InputEnd;
            if (startsWeHave(line)) {
                into += line;
                if (breakAfterWeHave)
                    into += kCrLf;
                return Opening::WeHave;
            }
            if (opens(line))
                return Opening::ClientLine;
            pair_ = line;
            if (!run_.readLine(second_))
                return Opening::InputEnd;
            if (opens(second_)) {
                add(into, pair_);
                return Opening::ClientLine;
            }
            if (!columns(second_).startsWith('|')) {
                add(into, merge(openingLine, pair_, second_));
            } else {
                add(into, pair_);
                add(into, second_);
            }
            current = second_;
        }
        return Opening::WeHave;
    }

    // A pair merged by cut, current its first line; then the line after it is the current
    // one. False when a client line that opens the next letter comes in its place: the
    // pair's first line stands as it is.
    bool merged(QByteArray& current, Cut cut) {
        pair_ = current;
        if (!nextOf(second_)) {
            add(u_.text, pair_);
            return false;
        }
        add(u_.text, merge(cut, pair_, second_));
        return nextOf(current);
    }

    // The acknowledgement block from its line: the line after it, the pair with the
    // overprint between its two lines, merged; then the line after it is the current one.
    // False when a client line that opens the next letter comes among them: what was read
    // of the block stands as it is.
    bool acknowledgement(QByteArray& current) {
        add(u_.text, current);
        QByteArray line;
        if (!nextOf(line))
            return false;
        add(u_.text, line);
        if (!nextOf(pair_))
            return false;
        if (!nextOf(line)) {  // the overprint between the pair's two lines
            add(u_.text, pair_);
            return false;
        }
        if (!nextOf(second_)) {
            add(u_.text, pair_);
            add(u_.text, line);
            return false;
        }
        add(u_.text, merge(acknowledgementLine, pair_, second_));
        return nextOf(current);
    }

    void mainLoop() {
        QByteArray line;
        while (!run_.atEnd()) {
            run_.readLine(line);
            run_.testFormat(line);
            // A client line opens the next letter inside this one (it lost its end), where
            // the letter is read line by line or where a block awaits its next line.
            bool opened = opens(line);
            if (!opened && text::containsNoCase(line, "SecurityName")) {
                add(u_.text, line);
                line = next();
                add(u_.text, line);
                line = next();
                add(u_.text, line);
                // The next letter's client line inside the table: the table and the letter
                // before lost their ends.
                while (!isTotalInstructions(line)) {
                    QByteArray rule;
                    if (!nextOf(rule)) {
                        opened = true;
                        break;
                    }
                    if (isRulingRow(columns(rule)))
                        add(u_.text, rule);
                    if (!nextOf(line)) {
                        opened = true;
                        break;
                    }
                    if (isTotalInstructions(line))
                        break;
                    add(u_.text, rebuiltRow(line));
                }
            }
            if (!opened && isTotalInstructions(line))
                opened = !merged(line, totalInstructionsLine);
            if (!opened && text::containsNoCase(line, "Clearing"))
                opened = !merged(line, clearingLine);
            if (!opened && isMarketLine(line))
                opened = !merged(line, marketLine);
            if (!opened && text::containsNoCase(line, "acknowledge"))
                opened = !acknowledgement(line);
            if (opened) {
                if (!pageEnd(opened_))
                    return;
                continue;
            }
            add(u_.text, line);
            if (line.endsWith('\f') && !pageEnd())
                return;
        }
        // The last client's letter is written too, closed by a page end or not.
        if (!u_.text.isEmpty())
            writeLetter();
    }

    // A page that names no client, its form feed read: nobody's.
    void nobodysPage(const QByteArray& page) {
        if (split::onlyBlankPages(page))
            return;
        run_.nobody({});
        run_.write(printer_, page);
        run_.disown();
    }

    // After a line ending in a form feed: the next page's head, client line and opening lines;
    // or, given the next letter's client line met in the letter before, its opening lines.
    // They follow the letter's text until their code tells whose they are. False at the end
    // of the input (the current client written).
    bool pageEnd(std::optional<QByteArray> clientPair = std::nullopt) {
        for (;;) {
            const qsizetype letterEnd = u_.text.size();
            QByteArray line;
            bool found = clientPair.has_value();
            if (found) {
                pair_ = *clientPair;
                clientPair.reset();
                if (!run_.readLine(second_))
                    endInsideHead(letterEnd, pair_, {});
            } else if (old_) {
                for (int pass = 0; pass < kOldPageHeadPasses && !run_.atEnd(); ++pass) {
                    run_.readLine(line);
                    // A repeated last line ends the file as read through.
                    if (isRepeat(line) && !run_.readLine(line))
                        break;
                    pair_ = line;
                    add(u_.text, line);
                }
            } else {
                // The head down to its client line, however long; a page that ends before
                // one names no client.
                bool pageWithoutClient = false;
                while (!run_.atEnd()) {
                    run_.readLine(line);
                    if (isRepeat(line) && !run_.readLine(line))
                        break;
                    if (isClientLine(line)) {
                        pair_ = line;
                        if (!run_.readLine(second_))
                            endInsideHead(letterEnd, pair_, {});
                        found = true;
                        break;
                    }
                    pair_ = line;
                    add(u_.text, line);
                    if (line.endsWith('\f')) {
                        pageWithoutClient = true;
                        break;
                    }
                }
                if (pageWithoutClient) {
                    const QByteArray page = u_.text.sliced(letterEnd);
                    u_.text.truncate(letterEnd);
                    if (letterOpen_)
                        writeLetter();
                    nobodysPage(page);
                    continue;
                }
            }
            if (run_.atEnd()) {
                // Lines after the last page end belong to no letter: the local file, unless a
                // client line whose code was read whole names their client.
                QByteArray rest = u_.text.sliced(letterEnd);
                u_.text.truncate(letterEnd);
                if (found) {
                    add(rest, pair_);
                    add(rest, second_);
                }
                if (letterOpen_)
                    writeLetter();
                if (!split::onlyBlankPages(rest)) {
                    if (found && codeReadWhole())
                        run_.claim(text::field(columns(second_), 12, 6));
                    else
                        run_.nobody(found ? cutCode() : QByteArray());
                    run_.write(printer_, rest);
                }
                return false;
            }
            if (old_ && !found) {
                for (int n = 0; n < 2; ++n) {
                    if (!run_.readLine(line))
                        endInsideHead(letterEnd, {}, {});
                    add(u_.text, line);
                }
                if (!run_.readLine(pair_) || !run_.readLine(second_))
                    endInsideHead(letterEnd, {}, {});
            }
            add(u_.text, merge(clientLine, pair_, second_));
            const QByteArray code = text::field(columns(second_), 12, 6);
            std::optional<QByteArray> named;
            if (codeReadWhole())
                named = code;
            const Opening opening = this->opening(u_.text, false);
            if (opening == Opening::InputEnd)
                endInsideHead(letterEnd, {}, named);
            if (!letterOpen_ || code != current_) {
                // A new letter: its page head is its head.
                QByteArray head = u_.text.sliced(letterEnd);
                u_.text.truncate(letterEnd);
                if (letterOpen_)
                    writeLetter();
                u_.header = printer_ + head;
                current_ = code;
                run_.claim(current_);
                letterOpen_ = true;
            } else {
                // The letter goes on: the page's head stays in its text and is its head now.
                if (firstHead_.isEmpty())
                    u_.header = printer_ + u_.text.sliced(letterEnd);
                if (old_)
                    run_.claim(current_);
            }
            if (opening == Opening::WeHave)
                return true;
            // This letter was cut after its client line: the next one begins in its head.
            clientPair = opened_;
        }
    }

    // The input ended inside the next page's head: the letter before it is whole and goes to
    // its client; the head, with the client line whose second line never came, goes to the
    // client its code names when that was read whole, else to nobody.
    [[noreturn]] void endInsideHead(qsizetype letterEnd, QByteArrayView lonePair,
                                    const std::optional<QByteArray>& code) {
        QByteArray head = u_.text.sliced(letterEnd);
        u_.text.truncate(letterEnd);
        if (!lonePair.isEmpty())
            add(head, lonePair);
        if (letterOpen_ && (!split::onlyBlankPages(u_.text) || !split::onlyBlankPages(firstHead_)))
            writeLetter();
        run_.disown();
        u_.clear();
        u_.header = printer_;
        u_.text = head;
        if (code)
            run_.claim(*code);
        else
            u_.openFrom = 0;
        throw AppError(err::InputPastEnd);
    }

    // The current letter: the printer line and its head, then its text.
    void writeLetter() {
        run_.write(u_.header, u_.text);
        firstHead_.clear();
        u_.clear();
        run_.disown();
        letterOpen_ = false;
    }

    split::SplitRun& run_;
    split::SplitRun::Unwritten& u_;
    split::SplitRun::Ahead ahead_;  // the look-ahead at a client line inside a letter
    const bool old_;
    QByteArray printer_;
    QByteArray firstHead_;  // the first letter's head, until that letter is written
    QByteArray current_;    // columns 12-17 of the client line, as read
    bool letterOpen_ = false;  // current_'s letter is read and not written yet
    QByteArray pair_;       // the line kept before the current one
    QByteArray second_;
    QByteArray opened_;     // the client line that opened the next letter inside this one
};

}  // namespace

void splitKpxIntimation(split::SplitRun& run) { KpxSplit(run, false).split(); }

void splitKpxIntimationOld(split::SplitRun& run) { KpxSplit(run, true).split(); }

}  // namespace split_special

void MnuSplitfilesDmatKpxNew(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::kpxIntimationSpec(), split_special::splitKpxIntimation);
}

void SplitDmatKpx(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::kpxIntimationSpec(), split_special::splitKpxIntimationOld);
}
