// The routing grammars of the Zentrix bill and client summary. Bill: four report lines, then
// per client his pages, each a "Date :" block (nobody's) above his "NAME :" line and trade
// lines, all his lines carrying his marker; mutated with two clients on one page, a client
// again after another, a blank code, a page without its client line, a last block without a
// client. Summary: the 15-line head, then per client his "Client :" line and rows, mutated with
// "Continued..." page breaks (his line repeated on the next page, or another client's line
// right after), a client again after another, a blank code, "Continued..." as the last line.
#include "split_special/zentrix_bill.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

// The codes of each report; a blank code names nobody.
const char* const kBillCodes[] = {"C001", "C002", "C003", "C004"};
const char* const kSummaryCodes[] = {"S00001", "S00002", "S00003", "S00004"};

// Anyone's: a line that heads every file or that the report drops, whose own it need be none.
template <size_t N>
QByteArray anyone(const char* const (&codes)[N]) {
    QByteArray all = routing::NoOwner;
    for (const char* c : codes)
        all += QByteArray("+") + c;
    return all;
}

class ZentrixPrintFile {
public:
    explicit ZentrixPrintFile(quint32 seed) : r_(seed) {}

    // The bill's lines are marked once the whole bill is laid out: a "Date :" block is the
    // head of the client whose "NAME :" line follows it, or the current client's text when
    // none follows; a block replaced by a later one of the same client is dropped.
    QByteArray bill() {
        for (const char* l : {"ZENTRIX REVARORU SECURITIES LTD", "NORMAL BILL", "SETTLEMENT 2004001"})
            add(l, anyone(kBillCodes), Kind::Dropped);
        add("", anyone(kBillCodes), Kind::Dropped);
        const int clients = 1 + int(r_.bounded(5u));
        QByteArray current;  // the owner of the stretch so far; empty: none yet
        QList<int> header;   // the lines of the block that heads the current stretch
        for (int c = 0; c < clients; ++c) {
            const QByteArray code = chance(8) ? QByteArray("    ") : QByteArray(kBillCodes[r_.bounded(4u)]);
            const int pages = 1 + int(r_.bounded(2u));
            for (int p = 0; p < pages; ++p) {
                QList<int> block;
                if (!(c > 0 && p == 0 && chance(15)))
                    block = dateBlock();
                if (chance(5)) {
                    // A page without its client line: its block and the line are nobody's (the
                    // current client's, when the input ends before the next block).
                    const QList<int> unnamed = block;
                    for (int i : unnamed)
                        lines_[i].owner = current.isEmpty() ? QByteArray(routing::NoOwner)
                                                            : QByteArray(routing::NoOwner) + "+" + current;
                    const QByteArray lineOwner = unnamed.isEmpty() ? current
                                                 : current.isEmpty() ? QByteArray(routing::NoOwner)
                                                                     : QByteArray(routing::NoOwner) + "+" + current;
                    add("  unnamed page line", lineOwner.isEmpty() ? QByteArray(routing::NoOwner) : lineOwner,
                        Kind::Plain);
                    block = dateBlock();
                }
                const QByteArray owner = ownerOf(code);
                // His block; the current client's when the input ends before this "NAME :" line.
                for (int i : block) {
                    lines_[i].owner = current.isEmpty() || current == owner ? owner : owner + "+" + current;
                    lines_[i].kind = current.isEmpty() ? Kind::Head : Kind::Plain;
                }
                if (!block.isEmpty()) {
                    if (!current.isEmpty() && code == currentCode_)
                        for (int i : header)
                            lines_[i].kind = Kind::Replaced;
                    header = block;
                } else if (code != currentCode_) {
                    header.clear();
                }
                add("NAME :    " + code, owner, Kind::Plain);
                current = owner;
                currentCode_ = code;
                const int trades = 1 + int(r_.bounded(4u));
                for (int t = 0; t < trades; ++t)
                    add("  RELIANCE   100  2000.00", owner, Kind::Plain);
            }
        }
        if (chance(10)) {
            for (int i : dateBlock())
                lines_[i].owner = current;
            add("  GRAND TOTAL            2000.00", current, Kind::Plain);
        }
        for (const Line& l : lines_) {
            switch (l.kind) {
            case Kind::Dropped: line(l.text + " " + routing::droppedMarker(l.owner, ++serial_)); break;
            // A cut input that ends before the later block keeps the block it replaces.
            case Kind::Replaced: line(l.text + " " + routing::droppedBelowMarker(l.owner, ++serial_)); break;
            case Kind::Head: line(l.text + " " + routing::headMarker(l.owner, ++serial_)); break;
            case Kind::Plain: line(l.text + " " + marker(l.owner, ++serial_)); break;
            }
        }
        return out_;
    }

    QByteArray summary() {
        // The head of every file.
        line("ZENTRIX REVARORU SECURITIES LTD " + routing::headerMarker(++serial_));
        for (int i = 2; i <= 15; ++i)
            line("  HEAD LINE " + QByteArray::number(i) + " " + routing::headerMarker(++serial_));
        const int clients = 1 + int(r_.bounded(5u));
        QByteArray last;
        for (int c = 0; c < clients; ++c) {
            // The same client's line right after his own is his heading repeated, not a client.
            QByteArray code = last;
            while (code == last)
                code = chance(8) ? QByteArray("      ") : QByteArray(kSummaryCodes[r_.bounded(4u)]);
            last = code;
            const QByteArray client = "  Client :    " + code + " CLIENT NAME";
            line(client + " " + marker(ownerOf(code), ++serial_));
            const int rows = 1 + int(r_.bounded(4u));
            for (int n = 0; n < rows; ++n) {
                owned(code, "    BSE  EQ   2000.00");
                if (chance(10)) {
                    line(client + " " + marker(ownerOf(code), ++serial_) + "     Continued...");
                    if (chance(80)) {
                        // His line again at the top of the next page: read past.
                        line(client + " " + routing::droppedMarker(ownerOf(code), ++serial_));
                        if (chance(30))
                            line(client + " " + routing::droppedMarker(ownerOf(code), ++serial_));
                    }
                }
            }
        }
        if (chance(5))
            line("  Client :    S00001 CLIENT NAME " + marker("S00001", ++serial_) + "     Continued...");
        return out_;
    }

private:
    enum class Kind { Plain, Head, Dropped, Replaced };
    struct Line {
        QByteArray text;
        QByteArray owner;
        Kind kind;
    };

    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    void add(const QByteArray& text, const QByteArray& owner, Kind kind) { lines_.append({text, owner, kind}); }
    static QByteArray ownerOf(const QByteArray& code) {
        return code.trimmed().isEmpty() ? routing::NoOwner : code;
    }
    void owned(const QByteArray& code, const QByteArray& start) {
        line(start + " " + marker(ownerOf(code), ++serial_));
    }
    // A page's "Date :" block: its lines, owned by whoever the caller says.
    QList<int> dateBlock() {
        QList<int> at;
        for (const char* l : {"Date : 01/04/2004            ZENTRIX REVARORU SECURITIES LTD",
                              "BILL PAGE   SETT 2004001", "----------------------------------------"}) {
            at << int(lines_.size());
            add(l, routing::NoOwner, Kind::Plain);
        }
        return at;
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
    QList<Line> lines_;
    QByteArray currentCode_;
};

// The first lines (four of the bill, fifteen of the summary and its first client line) are
// read whole, and so is a client line's code; every other line may be the input's last.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut, int headLines) {
    using E = routing::Grammar::CutEnd;
    const QByteArrayView before = QByteArrayView(input).first(cut);
    const bool atLineEnd = before.endsWith('\n');
    return before.count("\r\n") < headLines || !atLineEnd ? E::CutShort : E::Split;
}

routing::Grammar zentrixBill() {
    routing::Grammar g;
    g.name = QStringLiteral("zentrix_bill");
    // No master is consulted: these only say whose file is whose.
    for (const char* c : kBillCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return ZentrixPrintFile(seed).bill(); };
    g.command = MnuSplitfilesCLBill;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "NAME :    ", 4); };
    g.cutEnd = [](const QByteArray& in, qsizetype cut) { return cutEnd(in, cut, 4); };
    return g;
}

routing::Grammar zentrixSummary() {
    routing::Grammar g;
    g.name = QStringLiteral("zentrix_summary");
    for (const char* c : kSummaryCodes)
        g.master << routing::MasterClient{QString::fromLatin1(c), true, {}};
    g.generate = [](quint32 seed) { return ZentrixPrintFile(seed).summary(); };
    g.command = MnuSplitfilesCLSum;
    g.flagsMatter = false;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Client :    ", 6); };
    g.cutEnd = [](const QByteArray& in, qsizetype cut) { return cutEnd(in, cut, 16); };
    return g;
}

const routing::RegisterGrammar registeredBill(zentrixBill);
const routing::RegisterGrammar registeredSummary(zentrixSummary);

}  // namespace
