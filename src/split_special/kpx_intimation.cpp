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
// A client line holds the client label anywhere in it.
bool isClientLine(QByteArrayView line) { return text::containsNoCase(line, "Client :"); }
// Where the client label begins among the line's columns (0 for column 1), -1 without one.
qsizetype labelColumn(QByteArrayView line) {
    const QByteArrayView t = columns(line);
    for (qsizetype at = 0; at + 8 <= t.size(); ++at)
        if (text::fieldIsNoCase(t, at + 1, "Client :"))
            return at;
    return -1;
}
bool isTotalInstructions(QByteArrayView line) { return text::fieldIs(columns(line), 3, "Total Instructions"); }
bool isMarketLine(QByteArrayView line) { return text::containsNoCase(line, "Market"); }
// A line that begins with a form feed begins a page: the page before ended with the line above.
bool startsPage(QByteArrayView line) { return line.startsWith('\f') && !line.endsWith('\f'); }
// The widest column the report's cuts read: what stands right of it is no text of its page.
constexpr qsizetype kReportWidth = 135;
// A line's text within the report's width, without the blanks around it.
QByteArrayView pageText(QByteArrayView line) {
    const QByteArrayView t = columns(line);
    return text::trimBlanksView(t.first(qMin(t.size(), kReportWidth)));
}
bool isRuler(QByteArrayView t) {
    for (char c : t)
        if (c != '-' && c != '=' && c != '_' && c != '+' && c != '|' && c != '*' && c != ' ' && uchar(c) < 0xB0)
            return false;
    return true;
}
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
        reading_ = current_;
        if (codeReadWhole())
            run_.claim(current_);
        else
            run_.nobody(cutCode());
        letterOpen_ = true;
        add(u_.text, merge(clientLine, pair_, second_));
        switch (opening(u_.text, true)) {
        case Opening::WeHave: break;
        case Opening::InputEnd: throw AppError(err::InputPastEnd);
        case Opening::NextHead:
            // The letter was cut after its client line: the next one's head follows.
            if (!pageEnd())
                return;
            break;
        }
        mainLoop();
    }

private:
    // The first page's head, as a later page that lost the form feed before it is told by:
    // its heading (its first line of text that is no ruler), how many lines below it the
    // client label stands, and the label's column.
    struct FirstHead {
        QByteArray heading;
        qsizetype labelLines = 0;
        qsizetype labelColumn = -1;
        bool known = false;
    };
    // The lines of a head as its search reads them, the first counted 0.
    struct HeadSearch {
        qsizetype lines = 0;
        qsizetype headingAt = -1;
        QByteArray heading;
        void read(QByteArrayView line) {
            const QByteArrayView t = pageText(line);
            if (headingAt < 0 && !t.isEmpty() && !isRuler(t)) {
                heading = t.toByteArray();
                headingAt = lines;
            }
            ++lines;
        }
    };
    // The head search found its client line (the search's last line read).
    void noteFirstHead(const HeadSearch& search, QByteArrayView clientLine) {
        if (first_.known || search.headingAt < 0)
            return;
        first_.heading = search.heading;
        first_.labelLines = search.lines - 1 - search.headingAt;
        first_.labelColumn = labelColumn(clientLine);
        first_.known = first_.labelColumn >= 0 && first_.labelLines > 0;
    }

    // Whether the line just read, met inside a letter, begins the next page's head, whose form
    // feed the letter before lost: the first page's heading as all the line's text, with the
    // client label the first page's count of lines below it in the first page's column, no
    // other heading or label between, and on the line after the label a code other than the
    // letter's own, or a blank one (or the input's end). No report prints its own head inside
    // a letter. A heading printed twice over itself is one heading and its overprint, as on
    // the first page. The lines looked at, and the heading, are given back to be read again.
    bool beginsHead(QByteArrayView line) {
        if (!first_.known || pageText(line) != QByteArrayView(first_.heading))
            return false;
        using Line = split::SplitRun::AheadLine;
        bool head = false;
        const QByteArray kept = line.toByteArray();
        run_.readAhead(ahead_, [this, &head, &kept](QByteArrayView l, int index) {
            const qsizetype below = index + 1;
            // The heading again, not as the overprint of the line above it: the head begins
            // there, if anywhere.
            const auto headingAgain = [&] {
                return pageText(l) == QByteArrayView(first_.heading) && l != (index == 0 ? QByteArrayView(kept) : ahead_.line(index - 1));
            };
            if (below < first_.labelLines)
                return startsPage(l) || isClientLine(l) || headingAgain() ? Line::Before : Line::More;
            if (below == first_.labelLines)
                return !startsPage(l) && labelColumn(l) == first_.labelColumn ? Line::More : Line::Before;
            const QByteArray code = text::field(columns(l), 12, 6);
            head = text::isBlank(code) || code != reading_;
            return Line::Last;
        });
        if (ahead_.end == split::SplitRun::Ahead::End::Input && ahead_.lines() == first_.labelLines)
            head = true;
        run_.giveBackFrom(ahead_, 0);
        if (head)
            run_.giveBackLine(kept);
        gluedHead_ = head;
        return head;
    }
    // The next line, unless it begins the next page's head (false: it is given back).
    bool nextOf(QByteArray& line) {
        line = next();
        return !beginsHead(line);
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
    QByteArray headLine(HeadSearch& search) {
        QByteArray line;
        if (run_.readLine(line)) {
            search.read(line);
            return line;
        }
        if (!split::onlyBlankPages(printer_ + firstHead_)) {
            run_.nobody({});
            run_.write(printer_ + firstHead_, {});
        }
        throw AppError(err::InputPastEnd);
    }

    // The first page's head down to its client line, however long; false when the page ends
    // before one.
    bool searchedFirstHead() {
        HeadSearch search;
        for (;;) {
            QByteArray line = headLine(search);
            if (search.lines > 1 && startsPage(line)) {
                run_.giveBackLine(line);
                return false;
            }
            if (isRepeat(line))
                line = headLine(search);
            if (isClientLine(line)) {
                noteFirstHead(search, line);
                pair_ = line;
                second_ = headLine(search);
                return true;
            }
            pair_ = line;
            add(firstHead_, line);
            if (line.endsWith('\f'))
                return false;
        }
    }

    void fixedFirstHead() {
        HeadSearch search;
        for (int pass = 0; pass < kOldFirstHeadPasses; ++pass) {
            QByteArray line = headLine(search);
            if (isRepeat(line))
                line = headLine(search);
            pair_ = line;
            add(firstHead_, line);
        }
        add(firstHead_, headLine(search));
        firstHead_ += headLine(search);
        pair_ = headLine(search);
        noteFirstHead(search, pair_);
        second_ = headLine(search);
    }

    enum class Opening { WeHave, InputEnd, NextHead };
    // The lines after the client line down to the one that begins "We have"; the input may
    // end first, or the next page's head come (the letter was cut after its client line).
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
            if (beginsHead(line))
                return Opening::NextHead;
            pair_ = line;
            if (!run_.readLine(second_))
                return Opening::InputEnd;
            if (beginsHead(second_)) {
                add(into, pair_);
                return Opening::NextHead;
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
    // one. False when the next page's head comes in its place: the pair's first line stands
    // as it is.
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
    // False when the next page's head comes among them: what was read of the block stands
    // as it is.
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
            // A page end whose form feed begins the next page's first line.
            if (startsPage(line)) {
                run_.giveBackLine(line);
                if (!pageEnd())
                    return;
                continue;
            }
            // The next page's head inside this letter (it lost its form feed), where the
            // letter is read line by line or where a block awaits its next line.
            bool headNext = beginsHead(line);
            if (!headNext && text::containsNoCase(line, "SecurityName")) {
                add(u_.text, line);
                line = next();
                add(u_.text, line);
                line = next();
                add(u_.text, line);
                // The next page's head inside the table: the table and the letter lost their
                // ends.
                while (!isTotalInstructions(line)) {
                    QByteArray rule;
                    if (!nextOf(rule)) {
                        headNext = true;
                        break;
                    }
                    if (isRulingRow(columns(rule)))
                        add(u_.text, rule);
                    if (!nextOf(line)) {
                        headNext = true;
                        break;
                    }
                    if (isTotalInstructions(line))
                        break;
                    add(u_.text, rebuiltRow(line));
                }
            }
            if (!headNext && isTotalInstructions(line))
                headNext = !merged(line, totalInstructionsLine);
            if (!headNext && text::containsNoCase(line, "Clearing"))
                headNext = !merged(line, clearingLine);
            if (!headNext && isMarketLine(line))
                headNext = !merged(line, marketLine);
            if (!headNext && text::containsNoCase(line, "acknowledge"))
                headNext = !acknowledgement(line);
            if (headNext) {
                if (!pageEnd())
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

    // After a line ending in a form feed, or where the next page's head begins: that page's
    // head, client line and opening lines. They follow the letter's text until their code
    // tells whose they are. False at the end of the input (the current client written).
    bool pageEnd() {
        for (;;) {
            const qsizetype letterEnd = u_.text.size();
            QByteArray line;
            bool found = false;
            // A head whose form feed was lost is read as the first page's: no line of a page
            // end stands above its heading.
            const int passes = gluedHead_ ? kOldFirstHeadPasses : kOldPageHeadPasses;
            gluedHead_ = false;
            if (old_) {
                for (int pass = 0; pass < passes && !run_.atEnd(); ++pass) {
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
                HeadSearch search;
                while (!run_.atEnd()) {
                    run_.readLine(line);
                    search.read(line);
                    if (search.lines > 1 && startsPage(line)) {
                        run_.giveBackLine(line);
                        pageWithoutClient = true;
                        break;
                    }
                    if (isRepeat(line)) {
                        if (!run_.readLine(line))
                            break;
                        search.read(line);
                    }
                    if (isClientLine(line)) {
                        noteFirstHead(search, line);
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
                // The input ends inside the client line's code: a 62, the head nobody's.
                if (found && !codeReadWhole()) {
                    add(u_.text, pair_);
                    endInsideHead(letterEnd, second_, {}, cutCode());
                }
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
                    if (found)
                        run_.claim(text::field(columns(second_), 12, 6));
                    else
                        run_.nobody({});
                    run_.write(printer_, rest);
                }
                return false;
            }
            if (old_) {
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
            reading_ = code;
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
            // This letter was cut after its client line: the next page's head follows.
        }
    }

    // The input ended inside the next page's head: the letter before it is whole and goes to
    // its client; the head, with the client line whose second line never came, goes to the
    // client its code names when that was read whole, else to nobody (with the code as far
    // as it was read).
    [[noreturn]] void endInsideHead(qsizetype letterEnd, QByteArrayView lonePair,
                                    const std::optional<QByteArray>& code, const QByteArray& cut = {}) {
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
        if (code) {
            run_.claim(*code);
        } else {
            u_.openFrom = 0;
            u_.openCode = text::trimBlanks(cut);
        }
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
    split::SplitRun::Ahead ahead_;  // the look-ahead at a heading inside a letter
    const bool old_;
    FirstHead first_;
    QByteArray printer_;
    QByteArray firstHead_;  // the first letter's head, until that letter is written
    QByteArray current_;    // columns 12-17 of the client line, as read
    QByteArray reading_;    // the same, of the letter whose lines are being read
    bool letterOpen_ = false;  // current_'s letter is read and not written yet
    bool gluedHead_ = false;   // the next page's head was met inside a letter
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
