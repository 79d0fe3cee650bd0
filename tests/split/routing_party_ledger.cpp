// The routing grammar of the party ledger: the report's first line (everybody's), each account's
// line, opening balance, entries and closing balance, and the page head before the next account
// (the next account's client), mutated as real files go wrong: a blank or missing account line,
// an account without its opening or closing balance (a blank one too, followed by the next
// account), text after the last account, the file ending right after the last closing balance.
#include "split/party_ledger.h"
#include "support/routing.h"

namespace {

using routing::marker;

class PartyLedgerFile : routing::PrintFileBase {
public:
    explicit PartyLedgerFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        line("                 ACME SHARE BROKERS LIMITED    PARTY LEDGER  REPORT NO.: 42");
        const int accounts = 1 + pick(5);
        for (int a = 0; a < accounts; ++a)
            account(a == 0, a + 1 == accounts);
        if (closed_ && !cut_ && chance(15))  // after the last account: nobody's
            owned("END OF LEDGER", routing::NoOwner);
        return out_;
    }

private:
    void account(bool first, bool last) {
        const QByteArray code = anyCode();
        // Only an account line, even one without a code, tells a new account from the rest of
        // an unclosed one.
        const int kind = pick(100);
        const bool missing = closed_ && kind >= 94;
        const bool blank = kind >= 88 && !missing;
        const QByteArray owner = missing || blank ? routing::NoOwner : code;
        // The page head before the account (the file's second line for the first one); it
        // goes on with an unclosed account before it.
        owned(first ? "   From 01/04/2004 To 30/04/2004" : "   page head", closed_ ? owner : owner_);
        owner_ = owner;
        if (!missing) {
            owned("ACCOUNT : " + (blank ? QByteArray() : code).leftJustified(6) + " CLIENT " + code, owner);
            line(QByteArray(60, '-'));  // dropped
        }
        if (!chance(10)) {
            owned("01/04/2004           * OPENING BALANCE *        1000.00", owner);
            line(QByteArray(60, '-'));  // dropped
        }
        for (int e = 1 + pick(4); e > 0; --e)
            owned("02/04/2004  BILL 000100            125.00", owner);
        // An account without an account line could not be told from the next.
        closed_ = missing || !chance(10);
        if (!closed_)
            return;
        // The closing balance ends with the last character of the line after it: only when
        // that line is empty does it stand in the output as it stands here.
        const QByteArray closing = "30/04/2004           * CLOSING BALANCE *        1250.00";
        if (last && chance(8)) {
            owned(closing, owner);  // the file ends with it
            cut_ = true;
        } else if (chance(50)) {
            owned(closing, owner);
            line("");
        } else {
            line(closing);
            line("                                        Page 1\f");
        }
    }

    QByteArray owner_;
    bool closed_ = true;
    bool cut_ = false;
};

routing::Grammar partyLedger() {
    return routing::standardGrammar(
        QStringLiteral("party_ledger"), [](quint32 seed) { return PartyLedgerFile(seed).make(); },
        MnuSplitfilesParty);
}

const routing::RegisterGrammar registered(partyLedger);

}  // namespace
