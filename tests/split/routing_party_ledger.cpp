// The routing grammar of the party ledger: the report's first line (the head of every file),
// each account's page head (printer control bytes, the firm's heading again, a ruler, the
// client's name and address), account line, opening balance, entries (some naming another
// client's account) and closing balance, pages that break inside an account under a page head
// of their own, with page counters that restart. Mutated as real files go wrong: a blank or
// missing account line, an account without its opening or closing balance (a blank one too,
// followed by the next account), an account cut off right after its account line or its
// opening balance by the next account's line, an account line as the file's second line or
// right after a closing balance, text after the last account, the file ending right after the
// last closing balance.
#include "split/party_ledger.h"
#include "support/routing.h"

#include <utility>

namespace {

using routing::NoOwner;

class PartyLedgerFile : routing::PrintFileBase {
public:
    explicit PartyLedgerFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        // The first line heads every file the run writes, and no file when the run writes
        // none.
        line(firmHeading(routing::headerMarker(++serial_)));
        // The file's second line an account line (blank now and then), cut off at once by the
        // first account's line.
        const bool accountSecond = chance(8);
        if (accountSecond) {
            const bool blank = chance(25);
            const QByteArray code = anyCode();
            owner_ = blank ? NoOwner : code;
            mine("ACCOUNT : " + (blank ? QByteArray() : code).leftJustified(6) + " CLIENT " + code, owner_);
            cutOff_ = true;
        }
        const int accounts = 1 + pick(5);
        for (int a = 0; a < accounts; ++a)
            account(a == 0 && !accountSecond, a + 1 == accounts);
        if (closed_ && !cut_ && chance(15))  // after the last account: nobody's
            mine("END OF LEDGER", NoOwner);
        return out_;
    }

private:
    // The firm's heading with a marker inside it, left of the report number the format test
    // reads at the line's end.
    static QByteArray firmHeading(const QByteArray& mark) {
        return "                 ACME SHARE BROKERS LIMITED " + mark + "   PARTY LEDGER  REPORT NO.: 42";
    }

    void mine(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        owned(l, owner, 60, end);
    }
    // A line that stands before the account line that names its owner: when the file is cut
    // before that line, nobody can tell whose it is.
    void ahead(const QByteArray& l, const QByteArray& owner) {
        line(l.leftJustified(60, ' ') + routing::headMarker(owner, ++serial_));
    }
    // A line the ledger drops.
    void dropped(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        line(l.leftJustified(60, ' ') + routing::droppedMarker(owner, ++serial_) + end);
    }

    // A page's head: printer control bytes, the firm's heading again, a ruler, the client's
    // name and address above his account line.
    void pageHead(const QByteArray& owner, int page, bool named) {
        auto put = [&](const QByteArray& l) { named ? mine(l, owner) : ahead(l, owner); };
        if (chance(30))
            put(chance(50) ? QByteArray("\x1b@\x12") : QByteArray("\x0f"));
        if (chance(20))
            put("");
        if (chance(50))
            line(firmHeading(named ? routing::marker(owner, ++serial_)
                                   : routing::headMarker(owner, ++serial_)));
        put("   page head  PAGE " + QByteArray::number(page));
        if (chance(50))
            put(QByteArray(60, '='));
        if (chance(30)) {
            put("   NAME OF THE CLIENT");
            put("   12 Dalal Street, Mumbai");
        }
    }

    void account(bool first, bool last) {
        // The account line follows at once: in place of the ruler after the account line
        // before, or of the line after its closing balance.
        const bool cutOff = std::exchange(cutOff_, false);
        const bool wasCutOff = std::exchange(atOnce_, false) || cutOff;
        QByteArray code = anyCode();
        // The account line that cuts the one before off names another client.
        while (wasCutOff && code == owner_)
            code = anyCode();
        // Only an account line, even one without a code, tells a new account from the rest of
        // an unclosed one.
        const int kind = pick(100);
        const bool missing = closed_ && kind >= 94 && !wasCutOff;
        // A blank account line in the line a blank one drops is no account line of its own.
        const bool blank = kind >= 88 && !missing && !(wasCutOff && owner_ == NoOwner);
        const QByteArray owner = missing || blank ? NoOwner : code;
        // The page head before the account (the file's second line for the first one); it
        // goes on with an unclosed account before it.
        const QByteArray headOwner = closed_ ? owner : owner_;
        if (first)
            ahead("   From 01/04/2004 To 30/04/2004", headOwner);
        else if (wasCutOff)
            ;  // the account line follows the cut-off one's at once
        else if (closed_)
            pageHead(headOwner, 1, false);
        else
            pageHead(headOwner, 1, true);
        owner_ = owner;
        if (!missing) {
            mine("ACCOUNT : " + (blank ? QByteArray() : code).leftJustified(6) + " CLIENT " + code, owner);
            // Cut off by the next account's line in place of the ruler: he has no more.
            if (!last && !blank && chance(6)) {
                cutOff_ = true;
                return;
            }
            dropped(QByteArray(60, '-'), owner);
        }
        if (!chance(10)) {
            mine("01/04/2004           * OPENING BALANCE *        1000.00", owner);
            // Cut off by the next account's line after the opening balance (in the dropped
            // line, or in the one after it).
            if (!last && !blank && chance(6)) {
                if (chance(50))
                    dropped(QByteArray(60, '-'), owner);
                cutOff_ = true;
                return;
            }
            dropped(QByteArray(60, '-'), owner);
        }
        int page = 1;
        for (int e = 1 + pick(5); e > 0; --e) {
            // Entries that name another client's account at columns no test reads.
            if (chance(20))
                mine("02/04/2004  JV TRANSFER TO ACCOUNT : " + anyCode() + "   125.00", owner);
            else
                mine("02/04/2004  BILL 000100            125.00", owner);
            // The account goes on on the next page, whose counter may start again.
            if (e > 1 && chance(10)) {
                mine("                                        Page " + QByteArray::number(page), owner, "\f");
                page = chance(30) ? 1 : page + 1;
                pageHead(owner, page, true);
            }
        }
        // An account without an account line could not be told from the next.
        closed_ = missing || !chance(10);
        if (!closed_)
            return;
        // The closing balance ends with the last character of the line after it: nothing when
        // that line is empty, a form feed when it is the page's foot.
        const QByteArray closing = "30/04/2004           * CLOSING BALANCE *        1250.00";
        if (last && chance(8)) {
            mine(closing, owner);  // the file ends with it
            cut_ = true;
        } else if (!last && chance(8)) {
            mine(closing, owner);  // the next account's line in place of the line after it
            atOnce_ = true;
        } else if (chance(50)) {
            mine(closing, owner);
            line("");
        } else {
            // The closing line takes the form feed the page's foot ends with; the rest of the
            // foot is dropped.
            mine(closing, owner);
            dropped("                                        Page " + QByteArray::number(page), owner, "\f");
        }
    }

    QByteArray owner_;
    bool closed_ = true;
    bool cut_ = false;
    bool cutOff_ = false;  // the last account was cut off: the next account line follows at once
    bool atOnce_ = false;  // the next account line follows the closing balance at once
};

// Only the first two lines are read whole: a file cut before it has a second line ends in 62.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    const QByteArrayView kept = QByteArrayView(input).first(cut);
    const qsizetype firstEnd = kept.indexOf('\n');
    return firstEnd < 0 || firstEnd + 1 == kept.size() ? routing::Grammar::CutEnd::CutShort
                                                       : routing::Grammar::CutEnd::Split;
}

routing::Grammar partyLedger() {
    routing::Grammar g = routing::standardGrammar(
        QStringLiteral("party_ledger"), [](quint32 seed) { return PartyLedgerFile(seed).make(); },
        MnuSplitfilesParty);
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(partyLedger);

}  // namespace
