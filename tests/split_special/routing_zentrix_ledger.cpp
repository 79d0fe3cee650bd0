// The routing grammar of the Zentrix party ledger: per account its pages (page header, the
// account line and its opening balance, each printed twice, entries, month totals and balance
// lines, "Continued..." at the foot). Mutated as real files go wrong: a page that ends without
// "Continued..." (or with trailing blanks after it), an account line in the middle of a page,
// an account again after another, a blank code, a stray end-of-report line, no end-of-report
// line, "Continued..." as the file's last line.
// Every line is marked as the ledger reads it: the lines it leaves out are dropped ones, an
// account line (its columns 1-41 or 1-43 joined with the line after) and a month total (joined
// with its figures) are rebuilt with their marker among the columns copied, and a page header
// is the head of the account whose line follows it. After a page's "Continued..." the ledger
// copies every line as it stands up to the next page header (or another account's line).
#include "split_special/zentrix_ledger.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

const char* const kCodes[] = {"P00001", "P00002", "P00003", "P00004"};

QByteArray at(int column, const QByteArray& text) { return QByteArray(column - 1, ' ') + text; }
QByteArray ownerOf(const QByteArray& code) { return code.trimmed().isEmpty() ? routing::NoOwner : code; }

bool isAccountLine(QByteArrayView l) { return l.startsWith("Account :"); }
QByteArrayView accountCode(QByteArrayView l) { return l.size() <= 10 ? QByteArrayView() : l.sliced(10, qMin<qsizetype>(6, l.size() - 10)); }
bool fieldIs(QByteArrayView l, int column, QByteArrayView text) { return l.size() >= column - 1 && l.sliced(column - 1).startsWith(text); }

class LedgerPrintFile {
public:
    explicit LedgerPrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        out_ += "\x1b@\x1bM " + routing::headerMarker(++serial_) + "\r\n";  // every file's first line
        if (chance(10))
            put("  PARTY LEDGER 2004-05", routing::NoOwner, Kind::Plain);
        const int accounts = 1 + int(r_.bounded(5u));
        for (int a = 0; a < accounts; ++a) {
            const QByteArray code = chance(8) ? QByteArray("      ") : QByteArray(kCodes[r_.bounded(4u)]);
            const int pages = 1 + int(r_.bounded(3u));
            for (int p = 0; p < pages; ++p) {
                if (!(a == 0 && p == 0))
                    pageFoot();
                if (p == 0 && a > 0 && chance(10)) {
                    // The next account right on this page.
                    accountWithoutHeader(code);
                } else {
                    pageTop(code, p == 0);
                }
                body();
            }
            if (chance(5))
                put("  *** End of Report *** printed by mistake", cur_, Kind::Plain);
        }
        if (chance(5)) {
            continued();
        } else if (!chance(10)) {
            put("*** End of Report ***", cur_, Kind::Plain);
            if (chance(20))
                out_ += "\r\n";
        }
        return out_;
    }

private:
    enum class Kind { Plain, Dropped, Rebuilt, Head, RebuiltHead };

    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    QByteArray mark(const QByteArray& owner, Kind kind) {
        const int s = ++serial_;
        switch (kind) {
        case Kind::Plain: return marker(owner, s);
        case Kind::Dropped: return routing::droppedMarker(owner, s);
        case Kind::Rebuilt: return routing::rebuiltMarker(owner, s);
        case Kind::Head: return routing::headMarker(owner, s);
        case Kind::RebuiltHead: return routing::headMarker(owner, s) + '*';
        }
        return {};
    }
    void put(const QByteArray& text, const QByteArray& owner, Kind kind) {
        out_ += text + " " + mark(owner, kind) + "\r\n";
    }
    // Ledger lines in the stretch after a "Continued..." are copied as they stand.
    Kind asRead(Kind kind) const { return copying_ ? Kind::Plain : kind; }
    // An account line: its marker among the columns 17-41 that are copied.
    void accountLine(const QByteArray& code, const QByteArray& owner, Kind kind) {
        QByteArray l = "Account : " + code + " " + mark(owner, kind);
        out_ += l.leftJustified(42, ' ') + "Branch : FORT\r\n";
    }
    void balance(const QByteArray& label, Kind kind) {
        put(at(44, label) + "            100.00 Dr", cur_, kind);
    }

    // "Continued..." ends the line: its marker stands before it.
    void continued() {
        out_ += ("  " + mark(cur_, Kind::Dropped)).leftJustified(60, ' ') + "Continued...\r\n";
    }

    void pageFoot() {
        if (chance(10)) {
            put("  end of page without its mark", cur_, Kind::Plain);
            return;
        }
        if (chance(5)) {
            put(at(61, "Continued...  "), cur_, Kind::Plain);
        } else {
            // The foot itself is left out; what follows it is copied.
            continued();
            copying_ = true;
        }
        if (chance(50))
            put("  page footer", cur_, Kind::Plain);
    }

    void newAccount(const QByteArray& code) {
        cur_ = ownerOf(code);
        code_ = code;
        named_ = true;
    }

    // An account line where no page header precedes it: another account's starts a text of
    // its own, joined with its opening balance; the same account's, after "Continued...", is
    // copied as it stands.
    void accountWithoutHeader(const QByteArray& code) {
        if (copying_ && named_ && code == code_) {
            accountLine(code, cur_, Kind::Plain);
            balance("Op.Balance", Kind::Plain);
            balance("Op.Balance", Kind::Plain);
            return;
        }
        copying_ = false;
        newAccount(code);
        accountLine(code, cur_, Kind::Rebuilt);
        balance("Op.Balance", Kind::Dropped);  // its columns 42-81 join the account line
        balance("Op.Balance", Kind::Dropped);
    }

    void headerLines(const QByteArray& owner, Kind kept) {
        put("Date : 01/04/2004        ZENTRIX REVARORU SECURITIES LTD", owner, kept);
        for (int i = 1; i <= 10; ++i)
            put("  header line " + QByteArray::number(i), owner, i == 3 || i >= 6 ? kept : Kind::Dropped);
    }

    void pageTop(const QByteArray& code, bool first) {
        const QByteArray owner = ownerOf(code);
        const QByteArray second = first ? "Op.Balance" : "B/f.Balance";
        if (copying_) {
            // A page break: the header waits for the account line below it; the first account
            // line's columns 1-43 are joined with the next line's columns.
            copying_ = false;
            headerLines(owner, Kind::Head);
            accountLine(code, owner, Kind::RebuiltHead);
            accountLine(code, owner, Kind::Dropped);
            newAccount(code);
            balance(second, Kind::Dropped);
            balance(second, Kind::Dropped);
            return;
        }
        // A page header outside a break: the account line below names its owner.
        headerLines(owner, Kind::Head);
        accountLine(code, owner, Kind::Dropped);
        newAccount(code);
        accountLine(code, owner, Kind::Rebuilt);
        balance(second, Kind::Dropped);  // joined with the account line
        balance(second, first ? Kind::Dropped : Kind::Plain);
    }

    void body() {
        const int entries = 1 + int(r_.bounded(5u));
        for (int e = 0; e < entries; ++e) {
            put("  01/04/04  BILL 0001     1000.00", cur_, Kind::Plain);
            if (chance(10)) {
                // Joined with columns 56-81 of its figures; the lines around them left out.
                put(at(44, "Month Total"), cur_, asRead(Kind::Rebuilt));
                put("  (dropped)", cur_, asRead(Kind::Dropped));
                put(at(56, "1000.00     900.00   100.00 Dr"), cur_, asRead(Kind::Dropped));
                put("  (dropped)", cur_, asRead(Kind::Dropped));
            }
            if (chance(10))
                balanceBlock(chance(50) ? "Mth.End Bal" : "C/f.Balance");
        }
        if (chance(50))
            balanceBlock("Cl.Balance");
    }

    // Of a balance block only the line after its label is copied.
    void balanceBlock(const QByteArray& label) {
        put(at(44, label), cur_, asRead(Kind::Dropped));
        put("  balance figures", cur_, Kind::Plain);
        put("  (dropped)", cur_, asRead(Kind::Dropped));
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
    QByteArray cur_;   // the owner of the text so far; empty: none yet
    QByteArray code_;  // the account's code as its line has it
    bool named_ = false;
    bool copying_ = false;  // after "Continued...", up to the next page header
};

// Where the input may end: after a line that no step still needs more lines for. Every step
// that reads on needs the lines it reads; the stretch after "Continued..." may end anywhere;
// an account line cut inside its code ends the input short where its code is read (a step
// that reads on, or the code compared at a page break), not where the line is only read past.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    using E = routing::Grammar::CutEnd;
    const QByteArrayView before = QByteArrayView(input).first(cut);
    // A cut inside a line leaves it the input's last, its code cut short; a code cut before
    // its first letter reads as a blank one.
    const qsizetype lastStart = before.lastIndexOf('\n') + 1;
    const bool cutInside = !before.endsWith('\n') && !accountCode(before.sliced(lastStart)).trimmed().isEmpty();
    QList<QByteArrayView> lines;
    for (QByteArrayView rest = before; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf("\r\n");
        lines << rest.first(end < 0 ? rest.size() : end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 2);
    }
    const qsizetype n = lines.size();
    qsizetype at = 0;  // the current line
    bool needMore = false;
    // The step reads the next line: the input must hold it.
    auto read = [&] {
        if (++at >= n) {
            needMore = true;
            return false;
        }
        return true;
    };
    auto pageEnd = [](QByteArrayView l) { return l.endsWith("Continued..."); };
    QByteArray code;
    bool named = false;
    bool held = false;
    while (!needMore && (held || at + 1 < n)) {
        if (!held)
            ++at;
        held = false;
        QByteArrayView l = lines[at];
        if (fieldIs(l, 44, "Month Total") && !(read() && read() && read() && read()))
            break;
        for (QByteArrayView label : {"Mth.End Bal", "C/f.Balance", "Cl.Balance"})
            if (fieldIs(lines[at], 44, label) && !(read() && read() && read()))
                break;
        if (needMore)
            break;
        if (isAccountLine(lines[at])) {
            code = accountCode(lines[at]).toByteArray();
            named = true;
            if (!read())
                break;
        }
        if (fieldIs(lines[at], 44, "Op.Balance") && !(read() && read()))
            break;
        if (lines[at].startsWith("Date :")) {
            bool whole = true;
            for (int i = 0; i < 11 && whole; ++i)
                whole = read();
            if (!whole)
                break;
        }
        if (!pageEnd(lines[at]))
            continue;
        // A page break: copied up to the next header, or another account's line.
        while (!lines[at].startsWith("Date :")) {
            if (isAccountLine(lines[at]) && (!named || accountCode(lines[at]) != code)) {
                held = true;
                break;
            }
            if (at + 1 >= n)
                break;
            ++at;
        }
        if (held || !lines[at].startsWith("Date :"))
            continue;
        bool whole = true;
        for (int i = 0; i < 12 && whole; ++i)
            whole = read();
        if (!whole)
            break;
        // The code compared here is read whole.
        if (cutInside && at == n - 1) {
            needMore = true;
            break;
        }
        if (!named || accountCode(lines[at]) != code) {
            code = accountCode(lines[at]).toByteArray();
            named = true;
        } else if (!(read() && read())) {
            break;
        }
    }
    return needMore ? E::CutShort : E::Split;
}

routing::Grammar zentrixLedger() {
    routing::Grammar g;
    g.name = QStringLiteral("zentrix_ledger");
    // No master is consulted: these only say whose file is whose.
    for (const char* c : kCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return LedgerPrintFile(seed).make(); };
    g.command = MnuSplitfilesPLZ;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Account : ", 6); };
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(zentrixLedger);

}  // namespace
