// The routing grammar of the cumulative report without new page: the report head (everybody's),
// each client's line, his scrip lines and his total (the client's), page breaks with the next
// page's head of 12 lines (nobody's), mutated as real files go wrong: a blank or missing client
// line, a client whose line falls in a page head, a page head that repeats the client or names
// none, a client without his total, text after the last client.
#include "split/cumulative_report.h"
#include "support/routing.h"

namespace {

using routing::marker;

class CumulativeFile : routing::PrintFileBase {
public:
    explicit CumulativeFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        head("");
        for (int i = 0; i < 3; ++i)
            line("");
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client();
        if (totalled_ && chance(15))  // the report's own total: nobody's
            owned("** GRAND TOTAL **               900        400        500", routing::NoOwner);
        return out_;
    }

private:
    QByteArray clientLine(const QByteArray& code) {
        return "CLIENT   " + code.leftJustified(6) + " CLIENT " + code;
    }

    // The report's head, as it begins the file and every page.
    void head(const QByteArray& page) {
        line("                         ACME SHARE BROKERS LIMITED");
        line("                   CUMMULATIVE REPORT (D32)" + page);
        line("   From 01/04/2004 To 30/04/2004");
        line(QByteArray(78, '-'));
        line("SCRIP                       BUY QTY   SELL QTY        NET");
        line(QByteArray(78, '-'));
    }

    // A page break: the foot line ends with the form feed; the next page's head is 12 lines,
    // one of them the client's line again (or another's, or none), now and then its last.
    void pageBreak(const QByteArray& headClient) {
        line("                                        Page 1\f");
        head(chance(5) ? "   Page 1" : "   Page 2");  // a page number that goes back: read past
        const bool last = chance(20);
        const QByteArray client = headClient.isNull() ? QByteArray() : clientLine(headClient);
        if (!last)
            line(client);
        for (int i = 0; i < 5; ++i)
            line("");
        if (last)
            line(client);
    }

    void client() {
        const QByteArray code = anyCode();
        // A client's line may fall in the head of a new page (only after a client who ended).
        const bool inHead = totalled_ && chance(15);
        // Without a client line, or with a blank one, nobody can tell whose lines follow, unless
        // the client before has not ended yet: his lines go on.
        const int kind = inHead ? 0 : pick(100);
        const bool missing = kind >= 92;
        const bool blank = kind >= 86 && !missing;
        QByteArray owner = code;
        if (missing || blank)
            owner = totalled_ ? routing::NoOwner : owner_;
        if (inHead) {
            pageBreak(code);
        } else if (!missing) {
            line(clientLine(blank ? QByteArray() : code));
            line(QByteArray(40, '-'));  // the line after the client line: dropped
        }
        owner_ = owner;
        const int rows = 1 + pick(5);
        for (int i = 0; i < rows; ++i) {
            owned("RELIANCE INDUSTRIES          100          0        100", owner);
            if (i + 1 < rows && chance(10)) {
                if (owner != routing::NoOwner && chance(8)) {
                    // The next page's head names a client with a blank code: nobody's from here.
                    pageBreak(" ");
                    owner = routing::NoOwner;
                    continue;
                }
                // The next page's head repeats the client's line, or shows none.
                pageBreak(chance(70) && owner != routing::NoOwner ? (blank || missing ? code_ : code)
                                                                   : QByteArray());
            }
        }
        // Lines of nobody without a total could not be told from the lines before the next
        // client's line, which are his.
        totalled_ = owner == routing::NoOwner || !chance(10);
        if (totalled_) {
            owned("** CLIENT TOTAL **              500        200        300", owner);
            owned(QByteArray(58, '='), owner);
        }
        if (!(missing || blank))
            code_ = code;
    }

    QByteArray owner_;
    QByteArray code_;  // the code of the last client line
    bool totalled_ = true;
};

routing::Grammar cumulativeReport() {
    routing::Grammar g = routing::standardGrammar(
        QStringLiteral("cumulative_report"), [](quint32 seed) { return CumulativeFile(seed).make(); },
        MnuSplitfilesCumD32N);
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "\nCLIENT   ", 6); };
    return g;
}

const routing::RegisterGrammar registered(cumulativeReport);

}  // namespace
