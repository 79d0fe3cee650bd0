// The routing grammar of the cumulative report without new page: the report head (the head
// of every file), each client's line, his scrip lines (some naming another client) and his
// total (the client's), his name and address above his line now and then, page breaks with the next page's head of 12 lines (dropped; printer
// control bytes and page counters that start again among them). Mutated as real files go
// wrong: a blank or missing client line, a client whose line falls in a page head, a page head
// that repeats the client (within his block, or after his total) or names none, a client without his total, a client cut off by the
// next one's line right after his own (a blank one too), a client's line right after the total
// before (the input's last line now and then), text after the last client.
#include "split/cumulative_report.h"
#include "support/routing.h"

#include <functional>
#include <utility>

namespace {

using routing::NoOwner;

class CumulativeFile : routing::PrintFileBase {
public:
    explicit CumulativeFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        // The first nine lines head every file the run writes, and no file when the run
        // writes none.
        head("", [&](const QByteArray& l) { mark(l, routing::headerMarker(++serial_)); });
        for (int i = 0; i < 3; ++i)
            mark("", routing::headerMarker(++serial_));
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client(c + 1 == clients);
        if (totalled_ && chance(15))  // the report's own total: nobody's
            mine("** GRAND TOTAL **               900        400        500", NoOwner);
        return out_;
    }

private:
    void mark(const QByteArray& l, const QByteArray& mk, const QByteArray& end = {}) {
        line(l.leftJustified(60, ' ') + mk + end);
    }
    void mine(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        mark(l, routing::marker(owner, ++serial_), end);
    }
    void dropped(const QByteArray& l, const QByteArray& owner) {
        mark(l, routing::droppedMarker(owner, ++serial_));
    }
    // A line before the client line that names its owner: cut there, nobody can tell whose
    // it is.
    void ahead(const QByteArray& l, const QByteArray& owner) {
        mark(l, routing::headMarker(owner, ++serial_));
    }

    QByteArray clientLine(const QByteArray& code) {
        return "CLIENT   " + code.leftJustified(6) + " CLIENT " + code;
    }

    // The report's head, as it begins the file and every page.
    void head(const QByteArray& page, const std::function<void(const QByteArray&)>& put) {
        put("                         ACME SHARE BROKERS LIMITED");
        put("                   CUMMULATIVE REPORT (D32)" + page);
        put("   From 01/04/2004 To 30/04/2004");
        put(QByteArray(78, '-'));
        put("SCRIP                       BUY QTY   SELL QTY        NET");
        put(QByteArray(78, '-'));
    }

    // A page break: the foot line (the open block's, or nobody's between blocks) ends with the
    // form feed; the next page's head is 12 lines, one of them the client's line again (or
    // another's, or none), now and then its last, printer control bytes now and then its first.
    void pageBreak(const QByteArray& footOwner, const QByteArray& headClient) {
        // The foot line is copied without its form feed.
        mark("                                        Page 1", routing::marker(footOwner, ++serial_), "\f");
        auto drop = [&](const QByteArray& l) { dropped(l, NoOwner); };
        int lines = 0;
        if (chance(20)) {
            drop("\x1b@\x12");
            ++lines;
        }
        head(chance(5) ? "   Page 1" : "   Page 2", drop);  // a page number that goes back
        lines += 6;
        const bool last = chance(20);
        const QByteArray client = headClient.isNull() ? QByteArray() : clientLine(headClient);
        if (!last) {
            drop(client);
            ++lines;
        }
        while (lines < 11) {
            drop("");
            ++lines;
        }
        if (last)
            drop(client);
        else
            drop("");
    }

    void client(bool lastClient) {
        QByteArray code = anyCode();
        const bool wasCutOff = std::exchange(cutOff_, false);
        // His line in place of the line after the total before.
        const bool afterTotal = std::exchange(afterTotal_, false);
        while (wasCutOff && code == owner_)
            code = anyCode();
        // A client's line may fall in the head of a new page (only after a client who ended).
        const bool inHead = totalled_ && !wasCutOff && !afterTotal && chance(15);
        // Without a client line nobody can tell whose lines follow: the client before's, when
        // he has not ended yet. A blank client line names nobody, under the line of the client
        // he cuts off too.
        const int kind = inHead || wasCutOff ? 0 : pick(afterTotal ? 92 : 100);
        const bool missing = kind >= 92;
        const bool blank = (kind >= 86 && !missing) || (wasCutOff && chance(25));
        QByteArray owner = code;
        // A page head that repeats the client who ended is head text: a block under it names
        // no owner (with a total of its own; without one it would be the next client's).
        const bool headRepeats = inHead && code == code_;
        if (blank || (missing && totalled_) || headRepeats)
            owner = NoOwner;
        else if (missing)
            owner = owner_;
        if (inHead) {
            pageBreak(NoOwner, code);
        } else if (!missing) {
            // A page head that repeats the client who ended names nobody: the lines under it
            // are the next client's.
            const bool repeated = totalled_ && !afterTotal && !blank && !code_.isEmpty() && chance(10);
            if (repeated)
                pageBreak(NoOwner, code_);
            // The client's name and address above his line, after the block before ended.
            if (repeated) {
                // His, unless a cut takes his line away.
                mark("   MR RAVI KUMAR", routing::headMarker(owner, ++serial_));
                mark("   12 Dalal Street, Mumbai", routing::headMarker(owner, ++serial_));
            } else if (totalled_ && !afterTotal && !blank && chance(20)) {
                ahead("   MR RAVI KUMAR", owner);
                ahead("   12 Dalal Street, Mumbai", owner);
            }
            mine(clientLine(blank ? QByteArray() : code), owner);
            // After a total, the input may end with his line.
            if (lastClient && afterTotal && chance(30)) {
                owner_ = owner;
                totalled_ = false;
                return;
            }
            // Cut off right after his line by the next client's line.
            if (!lastClient && !blank && chance(6)) {
                owner_ = owner;
                cutOff_ = true;
                totalled_ = false;
                return;
            }
            dropped(QByteArray(40, '-'), owner);  // the line after the client line
        }
        owner_ = owner;
        const int rows = 1 + pick(5);
        for (int i = 0; i < rows; ++i) {
            if (chance(15))
                mine("RELIANCE INDUSTRIES  TRANSFER TO CLIENT " + anyCode(), owner);
            else
                mine("RELIANCE INDUSTRIES          100          0        100", owner);
            if (i + 1 < rows && chance(10)) {
                if (owner != NoOwner && chance(8)) {
                    // The next page's head names a client with a blank code: nobody's from here.
                    pageBreak(owner, " ");
                    owner = NoOwner;
                    continue;
                }
                // The next page's head repeats the client's line, or shows none.
                pageBreak(owner, chance(70) && owner != NoOwner ? (blank || missing ? code_ : code)
                                                                : QByteArray());
            }
        }
        // Lines after a total without a client line of their own could not be told from the
        // lines before the next client's line, which are his.
        totalled_ = (missing && owner == NoOwner) || headRepeats || !chance(10);
        if (totalled_) {
            mine("** CLIENT TOTAL **              500        200        300", owner);
            // The next client's line in place of the line after the total.
            if (!lastClient && chance(8))
                afterTotal_ = true;
            else
                mine(QByteArray(58, '='), owner);
        }
        if (!(missing || blank))
            code_ = code;
        owner_ = owner;
    }

    QByteArray owner_;
    QByteArray code_;  // the code of the last client line
    bool totalled_ = true;
    bool cutOff_ = false;
    bool afterTotal_ = false;  // the next client's line follows the total at once
};

// A cut ends in 62 inside the report's first nine lines, or inside the code field of a client
// line (the rest of the code was never read).
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    const QByteArrayView kept = QByteArrayView(input).first(cut);
    using E = routing::Grammar::CutEnd;
    if (kept.count('\n') + (kept.endsWith('\n') ? 0 : 1) < 9 || kept.isEmpty())
        return E::CutShort;
    const QByteArrayView last = kept.sliced(kept.lastIndexOf('\n') + 1);
    const bool inField = last.startsWith("CLIENT") && last.size() >= 10 && last.size() < 15 &&
                         !last.sliced(9).trimmed().isEmpty();
    return inField ? E::CutShort : E::Split;
}

routing::Grammar cumulativeReport() {
    routing::Grammar g = routing::standardGrammar(
        QStringLiteral("cumulative_report"), [](quint32 seed) { return CumulativeFile(seed).make(); },
        MnuSplitfilesCumD32N);
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "\nCLIENT   ", 6); };
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(cumulativeReport);

}  // namespace
