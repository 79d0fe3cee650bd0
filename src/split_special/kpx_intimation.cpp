#include "split_special/kpx_intimation.h"

#include "frame/run_state.h"
#include "platform/errors.h"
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
// The report's own reading of a page head, one line a pass (a repeated line or the title
// takes the line after it into its pass): the search for the client line gives up after 19
// passes on the first page and 20 after a page end.
constexpr int kFirstHeadPasses = 19;
constexpr int kPageHeadPasses = 20;
// The older splitter's page head: a fixed count of passes before the lines above the client
// pair, on the first page and after a page end.
constexpr int kOldFirstHeadPasses = 6;
constexpr int kOldPageHeadPasses = 7;

bool startsWeHave(QByteArrayView line) { return text::field(line, 3, 7) == "We have"; }
bool isClientLine(QByteArrayView line) { return text::containsNoCase(line, "Client :"); }
// A client label with no code after it: a letter's client line, whose code stands on the line
// below. A line that names a client in a letter's body names him after the label.
bool isLabelWithoutCode(QByteArrayView line) {
    const qsizetype label = line.toByteArray().toLower().indexOf("client :");
    return label >= 0 && text::isBlank(text::field(line, label + 9, 7));
}
bool isTotalInstructions(QByteArrayView line) {
    return text::field(line, 3, 18) == "Total Instructions";
}
void add(QByteArray& to, QByteArrayView line) {
    to += line;
    to += kCrLf;
}

// One run. The current letter's text, and the head of the next page while it is read, are
// the run's unwritten text; its header is the printer line and the letter's head.
class KpxSplit {
public:
    KpxSplit(split::SplitRun& run, bool old) : run_(run), u_(run.unwritten()), old_(old) {}

    void split() {
        printer_ = run_.readLine();
        if (old_)
            fixedFirstHead();
        else
            searchedFirstHead();
        u_.header = printer_ + firstHead_;
        current_ = text::field(QByteArrayView(second_), 12, 6);
        if (codeReadWhole())
            run_.claim(current_);
        else
            run_.nobody(current_);
        add(u_.text, clientLine(pair_, second_));
        if (!opening(u_.text, true))
            throw AppError(err::InputPastEnd);
        mainLoop();
    }

private:
    // Whether the client line just read opens the next letter inside the one before (which
    // lost its end, or its table's close as well): its second line and its opening follow
    // down to "We have", however long the opening, before any table, table close or other
    // client line, and before its page ends. A client named in a letter's body or table (a transfer, a
    // counterparty) is followed by none of that. Where the input ends first, only a bare
    // label opens a letter, the code on the line below it as on every letter's client line:
    // a line naming a client after its label stays in the letter, printed twice or not. The
    // lines looked at are read again, as any line.
    bool opensLetter(QByteArrayView clientLine) {
        using Line = split::SplitRun::AheadLine;
        bool weHave = false;
        run_.readAhead(ahead_, [&weHave](QByteArrayView line, int index) {
            if (startsWeHave(line)) {
                weHave = true;
                return Line::Last;
            }
            if (isTotalInstructions(line) || text::containsNoCase(line, "SecurityName") ||
                isRulingRow(line) || (index > 0 && isClientLine(line)))
                return Line::Before;
            return Line::More;
        });
        bool opens = weHave;
        if (ahead_.end == split::SplitRun::Ahead::End::Input)
            opens = isLabelWithoutCode(clientLine) && (ahead_.lines() == 0 || isClientLine(ahead_.line(0)));
        run_.giveBackFrom(ahead_, 0);
        return opens;
    }

    QByteArray next() { return run_.readLine(); }

    // A line printed twice in a row, or the report's title: the next line in its place.
    bool isRepeat(QByteArrayView line) const {
        return line == pair_ || text::containsNoCase(line, "CLIENT INTIMATION");
    }

    // The client line's code columns were read, not cut off by the end of the input.
    bool codeReadWhole() { return second_.size() >= 17 || !run_.atEnd(); }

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

    void searchedFirstHead() {
        QByteArray line;
        for (int pass = 0; pass < kFirstHeadPasses; ++pass) {
            line = headLine();
            if (isRepeat(line))
                line = headLine();
            if (isClientLine(line)) {
                pair_ = line;
                second_ = headLine();
                return;
            }
            pair_ = line;
            add(firstHead_, line);
        }
        second_ = pair_ = line;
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

    // The lines after the client line down to the one that begins "We have"; false when the
    // input ends first.
    bool opening(QByteArray& into, bool breakAfterWeHave) {
        QByteArrayView current = second_;
        QByteArray line;
        while (!startsWeHave(current)) {
            if (!run_.readLine(line))
                return false;
            if (startsWeHave(line)) {
                into += line;
                if (breakAfterWeHave)
                    into += kCrLf;
                return true;
            }
            pair_ = line;
            if (!run_.readLine(second_))
                return false;
            if (!second_.startsWith('|')) {
                add(into, openingLine(pair_, second_));
            } else {
                add(into, pair_);
                add(into, second_);
            }
            current = second_;
        }
        return true;
    }

    // A pair merged by cut; the line after it is the current one.
    QByteArray merged(QByteArray& current, QByteArray (*cut)(QByteArrayView, QByteArrayView)) {
        pair_ = current;
        second_ = next();
        add(u_.text, cut(pair_, second_));
        return next();
    }

    void mainLoop() {
        QByteArray line;
        while (!run_.atEnd()) {
            run_.readLine(line);
            run_.testFormat(line);
            if (isClientLine(line) && opensLetter(line)) {
                // The letter before ended without its form feed: this line opens the next.
                if (!pageEnd(&line))
                    return;
                continue;
            }
            if (text::containsNoCase(line, "SecurityName")) {
                add(u_.text, line);
                line = next();
                add(u_.text, line);
                line = next();
                add(u_.text, line);
                // The next letter's client line inside the table: the table and the letter
                // before lost their ends.
                std::optional<QByteArray> opened;
                while (!isTotalInstructions(line)) {
                    QByteArray rule = next();
                    if (isClientLine(rule) && opensLetter(rule)) {
                        opened = std::move(rule);
                        break;
                    }
                    if (isRulingRow(rule))
                        add(u_.text, rule);
                    line = next();
                    if (isTotalInstructions(line))
                        break;
                    if (isClientLine(line) && opensLetter(line)) {
                        opened = line;
                        break;
                    }
                    add(u_.text, instructionRow(line));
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
                add(u_.text, line);
                add(u_.text, next());
                pair_ = next();
                next();  // the overprint between the pair's two lines
                second_ = next();
                add(u_.text, acknowledgementLine(pair_, second_));
                line = next();
            }
            add(u_.text, line);
            if (line.endsWith('\f') && !pageEnd())
                return;
        }
        // The last client's letter is written too, closed by a page end or not.
        if (!u_.text.isEmpty())
            writeLetter();
    }

    // After a line ending in a form feed: the next page's head, client line and opening lines;
    // or, given the next letter's client line met in the letter before, its opening lines.
    // They follow the letter's text until their code tells whose they are. False at the end
    // of the input (the current client written).
    bool pageEnd(const QByteArray* clientPair = nullptr) {
        const qsizetype letterEnd = u_.text.size();
        QByteArray line;
        bool found = clientPair != nullptr;
        if (found) {
            pair_ = *clientPair;
            if (!run_.readLine(second_))
                endInsideHead(letterEnd, pair_, {});
        }
        const int passes = found ? 0 : old_ ? kOldPageHeadPasses : kPageHeadPasses;
        for (int pass = 0; pass < passes && !run_.atEnd(); ++pass) {
            run_.readLine(line);
            // A repeated last line ends the file as read through.
            if (isRepeat(line) && !run_.readLine(line))
                break;
            if (!old_ && isClientLine(line)) {
                pair_ = line;
                if (!run_.readLine(second_))
                    endInsideHead(letterEnd, pair_, {});
                found = true;
                break;
            }
            pair_ = line;
            add(u_.text, line);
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
            writeLetter();
            if (!split::onlyBlankPages(rest)) {
                if (found && codeReadWhole())
                    run_.claim(text::field(QByteArrayView(second_), 12, 6));
                else
                    run_.nobody({});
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
        } else if (!found) {
            second_ = pair_ = line;
        }
        add(u_.text, clientLine(pair_, second_));
        const QByteArray code = text::field(QByteArrayView(second_), 12, 6);
        std::optional<QByteArray> named;
        if (codeReadWhole())
            named = code;
        if (!opening(u_.text, false))
            endInsideHead(letterEnd, {}, named);
        if (code != current_) {
            // A new letter: its page head is its head.
            QByteArray head = u_.text.sliced(letterEnd);
            u_.text.truncate(letterEnd);
            writeLetter();
            u_.header = printer_ + head;
            current_ = code;
            run_.claim(current_);
        } else {
            // The letter goes on: the page's head stays in its text and is its head now.
            if (firstHead_.isEmpty())
                u_.header = printer_ + u_.text.sliced(letterEnd);
            if (old_)
                run_.claim(current_);
        }
        return true;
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
        if (!split::onlyBlankPages(u_.text) || !split::onlyBlankPages(firstHead_))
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
    }

    split::SplitRun& run_;
    split::SplitRun::Unwritten& u_;
    split::SplitRun::Ahead ahead_;  // the look-ahead at a client line inside a letter
    const bool old_;
    QByteArray printer_;
    QByteArray firstHead_;  // the first letter's head, until that letter is written
    QByteArray current_;    // columns 12-17 of the client line, as read
    QByteArray pair_;       // the line kept before the current one
    QByteArray second_;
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
