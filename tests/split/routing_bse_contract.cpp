// The routing grammar of the BSE contract note: every page's lines are its client's, from the
// head (rulers, the firm's heading, printer control bytes, his address) through its trades
// (among them lines that name another client) to its page line; the first line of the file
// heads every file and is anyone's. Mutated as real files go wrong: joined pages, blank
// codes, missing name lines, name lines past the look-ahead, short notes whose whole page
// stands inside the look-ahead.
#include "split/bse_contract.h"
#include "support/routing.h"

#include <QRandomGenerator>

namespace {

using routing::marker;

// Codes with their own file, one in a print group, one without the e-mail flag in that group,
// one without the flag, and one the master does not hold.
const char* const kCodes[] = {"K17", "B22", "A05", "C31", "D44", "X99"};

const char* const kTrades[] = {
    "RELIANCE INDUSTRIES LTD    B        100     512.50       51.25      51301.25",
    "STATE BANK OF INDIA        B         50     566.25       28.31      28340.81",
    "TATA STEEL LTD             S        250     188.40       47.10      47147.10",
    "INFOSYS TECHNOLOGIES       B         10    4410.00       44.10      44144.10",
    "HDFC BANK LTD              B         25     690.00       17.25      17267.25",
    "                                          Net Amount Payable :      51301.25",
};

const QByteArray kHeading = "                         ACME SHARE BROKERS LIMITED";

class BsePrintFile {
public:
    explicit BsePrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        // The first line heads every file the run creates, and no file when the run writes
        // none.
        line(kHeading.leftJustified(80, ' ') + routing::headerMarker(++serial_));
        const int clients = 1 + int(r_.bounded(5u));
        for (int c = 0; c < clients; ++c)
            client();
        // Trailer lines after the last page: the look-ahead's key from the last of them names
        // nobody, and they go to the local file.
        if (out_.endsWith("\f\r\n") && chance(25)) {
            if (chance(50))
                owned("                          *** End of contract notes ***", routing::NoOwner);
            owned("Notes printed : " + QByteArray::number(clients), routing::NoOwner);
        }
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        line(l.leftJustified(80, ' ') + marker(owner, ++serial_) + end);
    }
    void owned(const QByteArray& l, const QList<QByteArray>& owners) {
        line(l.leftJustified(80, ' ') + (owners.size() == 1 ? marker(owners.first(), ++serial_)
                                                             : marker(owners, ++serial_)));
    }
    // A line the splitter drops by its name (a SEBI or form line, a name line).
    void dropped(const QByteArray& l, const QByteArray& owner) {
        line(l.leftJustified(80, ' ') + routing::droppedMarker(owner, ++serial_));
    }
    void dropped(const QByteArray& l, const QList<QByteArray>& owners) {
        line(l.leftJustified(80, ' ') + marker(owners, ++serial_) + '!');
    }
    // A dropped line of a head (a SEBI or form line).
    void droppedHead(const QByteArray& l, const QList<QByteArray>& owners) {
        line(l.leftJustified(80, ' ') + marker(owners, ++serial_) + "!^");
    }
    QByteArray otherCode(const QByteArray& code) {
        QByteArray other;
        do
            other = kCodes[r_.bounded(6u)];
        while (other == code);
        return other;
    }

    // A page's head, eight lines and extraLines before its name line. Owners: whose the lines
    // are (after a joined page, where they go to the client before, they may be either's).
    // Only the code line below names the owner: a cut above it, or inside its code, leaves
    // the head nobody's (the name and address in it are no label).
    // A head so long that the look-ahead after a page end stops three lines or more above
    // its name line is read as the look-ahead reads it: it goes to the key guessed from the
    // look-ahead's last line, no client's (left to the report's reading).
    void head(int extraLines, QList<QByteArray> owners, const QByteArray& code, bool named) {
        constexpr int kPastLookAhead = 3;
        const bool first = out_.count("\r\n") == 1;
        if (extraLines >= kPastLookAhead && !first && !joined_)
            owners << routing::NoOwner;
        auto put = [&](const QByteArray& l) {
            QByteArray codes;
            for (const QByteArray& c : owners)
                codes += (codes.isEmpty() ? "" : "+") + c;
            line(l.leftJustified(80, ' ') + routing::headMarker(codes, ++serial_));
        };
        // Printer control bytes before the heading, on its line.
        put(chance(30) ? "\x1b@\x12" + kHeading.mid(3) : kHeading);
        // The SEBI line is dropped in the main loop, copied inside the look-ahead after a page
        // end.
        const QByteArray sebi = "   Member : The Stock Exchange, Mumbai          SEBI Reg.No.: INB010101010";
        if (first || joined_)
            droppedHead(sebi, owners);
        else
            put(sebi);
        droppedHead("                      CONTRACT NOTE CUM BILL (FORM A)", owners);
        if (chance(30)) {  // the client's name and address above his label
            put("   To : CLIENT " + code);
        } else {
            put("   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001");
        }
        put(chance(20) ? "================================================================================"
                       : "--------------------------------------------------------------------------------");
        put("Contract No. : 000101                                      Date : 02/01/2004");
        put(chance(20) ? "Settlement   : 2004001        " + kHeading.trimmed()
                       : "Settlement   : 2004001                               Trade Date : 02/01/2004");
        // A head one or two lines longer may end with a line holding a code where a code line
        // holds it (the client before's, or another's): the look-ahead ends on it, and the
        // name line right below it names the head (without a name line the key is that line's).
        const bool codeLike = named && extraLines >= 1 && extraLines <= 2 && chance(50);
        for (int i = codeLike ? 1 : 0; i < extraLines; ++i)  // pushes the name line past the look-ahead
            put("Exchange     : BSE                              Segment : Equity");
        put("--------------------------------------------------------------------------------");
        if (codeLike)
            put("Ref.   " + (chance(50) ? previousField_ : otherCode(code).leftJustified(6, ' ')) + " Dealer : 04");
    }

    // A trade line; now and then one that names another client, or the firm's heading again.
    // Such lines stand below a name line's code line: on a page without a name line, the
    // look-ahead may end on one, and takes its columns for the key (the report's own rule).
    void trade(const QByteArray& owner, const QByteArray& code, bool belowCodeLine) {
        const int kind = belowCodeLine ? int(r_.bounded(10u)) : 9;
        if (kind == 0)
            owned("TRANSFER TO " + otherCode(code) + "        S         10     100.00        1.00       1001.00",
                  owner);
        else if (kind == 1)
            owned(kHeading, owner);
        else if (kind == 2)
            owned("Code : " + otherCode(code).leftJustified(6, ' ') + " Counterparty", owner);
        else
            owned(kTrades[r_.bounded(6u)], owner);
    }

    void client() {
        const QByteArray code = kCodes[r_.bounded(6u)];
        const bool blankCode = chance(8);
        const QByteArray owner = blankCode ? routing::NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        if (chance(15))
            field.prepend(' ');  // the code off by a blank
        field = field.leftJustified(6, ' ');
        const QByteArray codeLine = "Code : " + field + " Branch : Fort";
        // A whole short note inside the look-ahead after a page end: its name and code line,
        // a few trades and its page line, all its client's.
        if (!joined_ && chance(12)) {
            dropped("Name : CLIENT " + code, owner);
            owned(codeLine, owner);
            for (int t = 1 + int(r_.bounded(3u)); t > 0; --t)
                owned(kTrades[r_.bounded(6u)], owner);
            owned("                                                  Page 1", owner, "\f");
            previous_ = owner;
            previousField_ = field;
            return;
        }
        const int pages = 1 + int(r_.bounded(3u));
        for (int p = 0; p < pages; ++p) {
            // A page of the same client without its head, name and code, longer than the
            // look-ahead.
            const bool continuation = p > 0 && chance(25);
            // After a page end the look-ahead takes the key of such a page from its tenth
            // line, a trade: it names no client, and the page goes to the local file (left to
            // the report's reading). Joined to the page before, it goes where that page went.
            QByteArray pageOwner = continuation && joined_ ? previous_
                                   : continuation && owner != routing::NoOwner ? owner + '+' + routing::NoOwner
                                                                                : owner;
            bool named = false;
            if (!continuation) {
                const int extraLines = chance(20) ? 1 + int(r_.bounded(4u)) : 0;
                // Only a name line tells a joined client: without one no layout rule can.
                named = joined_ || !chance(10);
                // Without a name line only the look-ahead after a page end can read the code
                // line, where it is the look-ahead's last line (one extra head line); otherwise
                // the key it takes names nobody (left to the report's reading). An input that
                // ends on that code line cannot be told from a head cut above its name line:
                // the page may go to the local file then.
                if (!named && owner != routing::NoOwner)
                    pageOwner = owner + '+' + routing::NoOwner;
                // A client joined to the page before may come without a head of its own; the
                // head of one joined goes to the client before (the name line below it is the
                // first sign of another client), or to his own where the codes agree.
                const QList<QByteArray> owners =
                    joined_ ? QList<QByteArray>{previous_, owner} : QList<QByteArray>{pageOwner};
                if (!(joined_ && chance(50)))
                    head(extraLines, owners, code, named);
                if (named)
                    dropped("Name : CLIENT " + code, owner);
                owned(codeLine, pageOwner);
            }
            const int trades = continuation ? 11 + int(r_.bounded(4u)) : 1 + int(r_.bounded(5u));
            for (int t = 0; t < trades; ++t)
                trade(pageOwner, code, named);
            // A page without its name line, but not one past the look-ahead, ends: a client
            // joined to it could not be told from its own lines.
            const bool mayJoin = named || continuation;
            QByteArray end = "\f";
            if (mayJoin && chance(12))
                end.clear();  // the next page follows without a form feed
            else if (mayJoin && chance(5))
                end += "  ";  // blanks after the form feed: no page end either
            joined_ = !end.endsWith('\f');
            owned("                                                  Page " + QByteArray::number(p + 1),
                  pageOwner, end);
            previous_ = pageOwner;
        }
        previousField_ = field;
    }

    QRandomGenerator r_;
    QByteArray out_;
    int serial_ = 0;
    bool joined_ = false;
    QByteArray previous_ = routing::NoOwner;  // the owner of the page before
    QByteArray previousField_ = "      ";        // the code field of the client before's code line
};

// A code line whose code gives the key is read whole as far as its code field: an input that
// ends in it with some of the code read ends inside a note nobody can name (62). That is a
// name line's code line, and the code line of a page without one that the look-ahead after a
// page end reaches (its tenth line at most), where the input's end makes it the look-ahead's
// last line. Anywhere else (the first page's code line without a name line, one below a head
// longer than the look-ahead, a counterparty's code among the trades) the input may end and
// the run splits.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    using E = routing::Grammar::CutEnd;
    const QByteArrayView before = QByteArrayView(input).first(cut);
    if (before.endsWith('\n') || before.endsWith('\f'))
        return E::Split;
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const QByteArrayView last = before.sliced(lineStart);
    QByteArrayView whole = QByteArrayView(input).sliced(lineStart);
    if (const qsizetype end = whole.indexOf('\r'); end >= 0)
        whole.truncate(end);
    const bool codeLine = last.startsWith("Code : ") && whole.contains("Branch :");
    const qsizetype above = lineStart >= 2 ? before.first(lineStart - 2).lastIndexOf('\n') + 1 : -1;
    const bool underName = above >= 0 && before.sliced(above).startsWith("Name : ");
    constexpr int kLookAheadLines = 10;
    const qsizetype pageEnd = before.lastIndexOf("\f\r\n");
    const bool keyAhead = pageEnd >= 0 && before.sliced(pageEnd).count("\r\n") <= kLookAheadLines;
    const bool codeRead = last.size() > 7 && !last.sliced(7).trimmed().isEmpty();
    return codeLine && (underName || keyAhead) && last.size() < 13 && codeRead ? E::CutShort : E::Split;
}

routing::Grammar bseContract() {
    routing::Grammar g;
    g.name = QStringLiteral("bse_contract");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return BsePrintFile(seed).make(); };
    g.command = MnuSplitfilesBSE;
    g.codeFields = [](const QByteArray& in) { return routing::labelCuts(in, "Code : ", 6); };
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(bseContract);

}  // namespace
