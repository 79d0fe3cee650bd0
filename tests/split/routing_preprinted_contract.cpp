// The routing grammars of the pre-printed contract notes (either exchange): pages whose first
// line holds the client's code as the first word from its 20th character, then the trades (the
// client's), mutated as real files go wrong: a blank code field (the next word is taken for the
// code), the same client on several pages, pages starting with a line end, no form feed at the
// end, text after the last form feed, a file cut inside the next page's code.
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
        afterLastPage(owner_, "CT0001 CONTRACT    K1");
        return out_;
    }

private:
    void page(bool last) {
        if (!out_.isEmpty() && chance(20))
            out_ += "\r\n";
        // The same client's pages often follow each other.
        if (owner_.isEmpty() || owner_ == routing::NoOwner || !chance(40)) {
            code_ = anyCode();
            if (chance(8))
                code_.clear();
            owner_ = code_.isEmpty() ? routing::NoOwner : code_;
        }
        // Columns 1-19, then the code field from column 20.
        out_ += "CT0001 CONTRACT    " + code_.leftJustified(6) + "   DATE : 02/01/2004\r\n";
        out_ += "SETTLEMENT 2004001 " + marker(owner_, ++serial_) + "\r\n";
        const int rows = 1 + pick(4);
        for (int i = 0; i < rows; ++i)
            out_ += QByteArray(kTrades[pick(3)]) + " " + marker(owner_, ++serial_) + "\r\n";
        out_ += "                    Page 1";
        if (!last || !chance(30))
            out_ += "\f";
    }

    QByteArray code_;
    QByteArray owner_;
};

routing::Grammar preprinted(const char* name, void (*command)(RunState&, Ui&)) {
    routing::Grammar g = routing::standardGrammar(
        QString::fromLatin1(name), [](quint32 seed) { return PreprintedFile(seed).make(); }, command);
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "CT0001 CONTRACT    ", 6); };
    return g;
}

const routing::RegisterGrammar bse([] { return preprinted("preprinted_bse", MnuSplitfilesBSEP); });
const routing::RegisterGrammar nse([] { return preprinted("preprinted_nse", MnuSplitfilesNSEP); });

}  // namespace
