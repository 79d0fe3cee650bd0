#include "split/preprinted_contract.h"

#include "platform/errors.h"
#include "platform/text.h"
#include "split/page_scan.h"
#include "split/run_frame.h"

#include <map>
#include <optional>

namespace split {

namespace {

constexpr qsizetype kKeyLength = 7;
constexpr qsizetype kWordFrom = 20;  // the code word stands at or after this character
constexpr qsizetype kFirstLimit = 6;
constexpr char kShiftIn = 15;

// The code word as a page gives it: the code field (the scanned text's last 6 characters,
// untrimmed) and whether the word stands whole in it. A word longer than 6 characters (counted
// from its first one, which may stand before the 20th) is another report's longer code: it
// names nobody.
struct CodeWord {
    QByteArray field;
    bool whole = true;
};

bool endsWord(char c) { return uchar(c) <= ' '; }

// Reads the code word of a page into text (which starts the page): the word that begins at
// or after its 20th character. A blank read once the word has 2 characters ends it; the
// first page's word also ends at 6 characters. The blank stays in the page but is no part of
// the code. Nothing when the input ends first (the first page fails with 62 there).
std::optional<CodeWord> scanCodeWord(SplitRun& run, QByteArray& text, bool firstPage) {
    qsizetype first = -1;  // the word's first and last characters in text
    qsizetype last = -1;
    auto wordLength = [&] { return first < 0 ? 0 : last - first + 1; };
    bool endedByBlank = false;
    for (;;) {
        if (firstPage && wordLength() >= kFirstLimit)
            break;
        if (!firstPage && run.atEnd())
            return std::nullopt;
        const char c = run.readChar();
        if (c == ' ' && wordLength() >= 2) {
            endedByBlank = true;
            break;
        }
        text += c;
        if (c != ' ' && text.size() >= kWordFrom) {
            if (first < 0)
                first = text.size() - 1;
            last = text.size() - 1;
        }
    }
    CodeWord w{text.last(qMin<qsizetype>(6, text.size())), true};
    qsizetype from = first;  // where the word as the page holds it begins
    while (from > 0 && !endsWord(text[from - 1]))
        --from;
    // The first page's word may go on after its sixth character: its next one tells.
    if (firstPage && !endedByBlank && !run.atEnd()) {
        text += run.readChar();
        if (!endsWord(text.back()))
            w.whole = false;
    }
    if (first >= 0 && last + 1 - from > kFirstLimit)
        w.whole = false;
    if (endedByBlank)
        text += ' ';
    return w;
}

// The client a page's code word names: a whole one is looked up, a longer one names nobody.
void claim(SplitRun& run, PageScan& s, const CodeWord& w) {
    if (w.whole)
        s.lookupLast6(w.field);
    else
        run.nobody(w.field);
}

}  // namespace

const SplitterSpec& preprintedSpec(const QString& prefix) {
    static std::map<QString, SplitterSpec> specs;  // its elements stay where they are
    auto [it, made] = specs.try_emplace(prefix);
    if (made) {
        it->second.prefix = prefix;
        it->second.reading = Reading::Characters;
    }
    return it->second;
}

void splitPreprintedContract(SplitRun& run) {
    QByteArray page;
    PageScan s(run, kKeyLength, page);

    CodeWord current = *scanCodeWord(run, page, true);
    s.takeKey();
    claim(run, s, current);

    QByteArray next;
    for (;;) {
        if (run.atEnd()) {
            if (!page.isEmpty())
                s.writePage(page, QByteArrayView(&kShiftIn, 1));
            break;
        }
        run.startPage();
        s.readRest();
        s.writePage(page, QByteArrayView(&kShiftIn, 1));
        page.resize(0);
        run.showReading();

        next.resize(0);
        const std::optional<CodeWord> word = scanCodeWord(run, next, false);
        if (!word) {
            // The input ends before the next page's code is complete: whose text this is
            // cannot be told, and the run fails with 62. Blank lines after the last page are
            // no page.
            if (onlyBlankLines(next))
                break;
            run.nobody(text::trimBlanks(QByteArrayView(next).last(qMin<qsizetype>(6, next.size()))));
            s.writeRest(next);
            throw AppError(err::InputPastEnd);
        }
        if (word->whole == current.whole &&
            text::trimBlanks(QByteArrayView(word->field)) == text::trimBlanks(QByteArrayView(current.field))) {
            page.swap(next);
        } else {
            // A new client's first page loses its first character.
            current = *word;
            claim(run, s, current);
            page = next.sliced(qMin<qsizetype>(1, next.size()));
        }
    }
}

}  // namespace split

void SPLITFILE(RunState& rs, Ui& ui, const QString& PREFIX) {
    split::runSplit(rs, ui, split::preprintedSpec(PREFIX), split::splitPreprintedContract);
}

void MnuSplitfilesBSEP(RunState& rs, Ui& ui) { SPLITFILE(rs, ui, QStringLiteral("BC")); }
void MnuSplitfilesNSEP(RunState& rs, Ui& ui) { SPLITFILE(rs, ui, QStringLiteral("NC")); }
