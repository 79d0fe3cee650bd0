// The routing grammars of the pre-printed contract notes (either exchange): pages whose first
// line holds the client's code as the first word from its 20th character, then the trades (the
// client's), mutated as real files go wrong: a blank code field (the next word is taken for the
// code), the same client on several pages, pages starting with a line end, no form feed at the
// end. A new client's later page loses its first character to the report and one more to the
// page rule, and a page written without its first character ends with a shift-in: such lines
// are rebuilt ones.
#include "split/preprinted_contract.h"
#include "support/routing.h"

namespace {

using routing::marker;

const char* const kTrades[] = {
    "RELIANCE INDUSTRIES LTD    B        100     512.50       51301.25",
    "STATE BANK OF INDIA        B         50     566.25       28340.81",
    "TATA STEEL LTD             S        250     188.40       47147.10",
};

class PreprintedFile : routing::PrintFileBase {
public:
    explicit PreprintedFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        const int pages = 1 + pick(8);
        for (int p = 0; p < pages; ++p)
            page(p == pages - 1);
        return out_;
    }

private:
    void page(bool last) {
        const bool lineEndFirst = !out_.isEmpty() && chance(20);
        if (lineEndFirst)
            out_ += "\r\n";
        // The same client's pages often follow each other.
        if (owner_.isEmpty() || owner_ == routing::NoOwner || !chance(40)) {
            code_ = anyCode();
            if (chance(8))
                code_.clear();
            owner_ = code_.isEmpty() ? routing::NoOwner : code_;
        }
        // The code the report reads: the word from column 20 (the next one for a blank field).
        const QByteArray word = code_.isEmpty() ? QByteArray("DATE") : code_;
        // A later page of a new client loses its first character to the report, and then one
        // more to the page rule: when the page begins with its code line, that line is cut.
        const bool later = !out_.isEmpty();
        const bool cutHead = later && !lineEndFirst && word != word_;
        // A page that no longer begins with the report's first characters is written without
        // its first one and ends with a shift-in; without a form feed it joins the last line.
        const bool shifted = later && (lineEndFirst || word != word_);
        word_ = word;
        // Columns 1-19, then the code field from column 20.
        const QByteArray codeMark = cutHead ? routing::rebuiltMarker(owner_, ++serial_) : marker(owner_, ++serial_);
        out_ += "CT0001 CONTRACT    " + code_.leftJustified(6) + "   DATE : 02/01/2004 " + codeMark + "\r\n";
        out_ += "SETTLEMENT 2004001 " + marker(owner_, ++serial_) + "\r\n";
        const int rows = 1 + pick(4);
        for (int i = 0; i < rows; ++i)
            out_ += QByteArray(kTrades[pick(3)]) + " " + marker(owner_, ++serial_) + "\r\n";
        const bool feed = !last || !chance(30);
        out_ += "                    Page 1 " +
                (feed ? marker(owner_, ++serial_) + "\f"
                      : shifted ? routing::rebuiltMarker(owner_, ++serial_) : marker(owner_, ++serial_));
    }

    QByteArray code_;
    QByteArray owner_;
    QByteArray word_;  // the code the page before was read with
};

// How the input cut at cut ends: inside a page's code word (the word from the page's 20th
// character, ended by a blank once it has 2 characters) a 62, once the page holds more than
// blanks and line ends; anywhere else a success.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    using CutEnd = routing::Grammar::CutEnd;
    constexpr qsizetype kWordFrom = 19;
    for (qsizetype page = 0; page < cut;) {
        qsizetype first = -1;
        qsizetype last = -1;
        qsizetype end = page;
        for (; end < input.size(); ++end) {
            if (input[end] == ' ' && first >= 0 && last - first + 1 >= 2)
                break;
            if (input[end] != ' ' && end - page >= kWordFrom) {
                if (first < 0)
                    first = end;
                last = end;
            }
        }
        // The word's ending blank is read: the page's code is whole.
        if (cut <= end) {
            const bool firstPage = page == 0;
            const QByteArrayView read = QByteArrayView(input).sliced(page, cut - page);
            bool blank = true;
            for (char c : read)
                blank = blank && (c == ' ' || c == '\r' || c == '\n');
            return firstPage || !blank ? CutEnd::CutShort : CutEnd::Split;
        }
        const qsizetype feed = input.indexOf('\f', end);
        if (feed < 0 || feed + 1 >= cut)
            return CutEnd::Split;
        page = feed + 1;
    }
    return CutEnd::Split;
}

routing::Grammar preprinted(const char* name, void (*command)(RunState&, Ui&)) {
    routing::Grammar g = routing::standardGrammar(
        QString::fromLatin1(name), [](quint32 seed) { return PreprintedFile(seed).make(); }, command);
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "CT0001 CONTRACT    ", 6); };
    g.cutEnd = cutEnd;
    g.pageStartDrop = true;
    return g;
}

const routing::RegisterGrammar bse([] { return preprinted("preprinted_bse", MnuSplitfilesBSEP); });
const routing::RegisterGrammar nse([] { return preprinted("preprinted_nse", MnuSplitfilesNSEP); });

}  // namespace
