// The routing grammars of the pre-printed contract notes (either exchange): pages whose first
// line holds the client's code as the first word from its 20th character, then the trades (the
// client's), mutated as real files go wrong: a blank code field (the next word is taken for the
// code), the same client on several pages, pages starting with a line end, no form feed at the
// end, text after the last form feed, a file cut inside the next page's code.
#include "split/preprinted_contract.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

const char* const kTrades[] = {
    "RELIANCE INDUSTRIES LTD    B        100     512.50       51301.25",
    "STATE BANK OF INDIA        B         50     566.25       28340.81",
    "TATA STEEL LTD             S        250     188.40       47147.10",
};

class PreprintedFile {
public:
    explicit PreprintedFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        const int pages = 1 + int(r_.bounded(8u));
        for (int p = 0; p < pages; ++p)
            page(p == pages - 1);
        if (out_.endsWith('\f') && chance(10)) {
            // The first line shares its line with the last page's foot.
            out_ += chance(50) ? "\r\n" : "END OF REPORT\r\n";
            out_ += "TOTAL PAGES 9 " + marker(owner_, ++serial_) + "\r\n";
        } else if (out_.endsWith('\f') && chance(5)) {
            out_ += "CT0001 CONTRACT NOTE   K1";  // cut inside the code
        }
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }

    void page(bool last) {
        if (!out_.isEmpty() && chance(20))
            out_ += "\r\n";
        // The same client's pages often follow each other.
        if (owner_.isEmpty() || owner_ == routing::NoOwner || !chance(40)) {
            code_ = kCodes[r_.bounded(6u)];
            if (chance(8))
                code_.clear();
            owner_ = code_.isEmpty() ? routing::NoOwner : code_;
        }
        // Columns 1-19, then the code field from column 20.
        out_ += "CT0001 CONTRACT NOTE" + code_.leftJustified(6) + "   DATE : 02/01/2004\r\n";
        out_ += "SETTLEMENT 2004001 " + marker(owner_, ++serial_) + "\r\n";
        const int rows = 1 + int(r_.bounded(4u));
        for (int i = 0; i < rows; ++i)
            out_ += QByteArray(kTrades[r_.bounded(3u)]) + " " + marker(owner_, ++serial_) + "\r\n";
        out_ += "                    Page 1";
        if (!last || !chance(30))
            out_ += "\f";
    }

    QRandomGenerator r_;
    QByteArray out_;
    QByteArray code_;
    QByteArray owner_;
    int serial_ = 0;
};

routing::Grammar preprinted(const char* name, void (*command)(RunState&, Ui&)) {
    routing::Grammar g;
    g.name = QString::fromLatin1(name);
    g.master = {{QStringLiteral("K17"), true, {}},
                {QStringLiteral("B22"), true, QStringLiteral("G1")},
                {QStringLiteral("A05"), false, QStringLiteral("G1")},
                {QStringLiteral("C31"), true, {}},
                {QStringLiteral("D44"), false, {}}};
    g.generate = [](quint32 seed) { return PreprintedFile(seed).make(); };
    g.command = command;
    return g;
}

const routing::RegisterGrammar bse([] { return preprinted("preprinted_bse", MnuSplitfilesBSEP); });
const routing::RegisterGrammar nse([] { return preprinted("preprinted_nse", MnuSplitfilesNSEP); });

}  // namespace
