// The routing grammar of the F&O contract note (54), read by the standard layout (BSE and NSE)
// and by the equity layout: each note's "Client PANNo:" line (the PAN his, held for his
// "Sett. No.:" line and shown on his page head when the page is new), "Contract No.:" and
// "Date :" lines, the "Sett. No.:" client line, the "Sett. Period:" line with the address line
// after it, trades with his marker in the contract and his figures, the total and the closing
// line after it (the standard layout shows it in bold, the equity layout passes over it).
// Mutated: blank codes, codes missing from the master, a note over two printed pages, a note
// without its total (its sums are not the next client's), a trade as the line after
// "Sett. Period:", a note of nothing but its head, and a note without its closing line, so
// that the next note's "Client PANNo:" line follows the total. A page's form feed stands on a
// line of its own, at the end of the page's last line or at the start of the next page's first
// line; a page may begin with the firm's letterhead (its telephone and fax line holds two
// colons, as a trade does) and the last page may have a trailer line with a time after it:
// lines the converter passes over. A trade line may follow a printer command whose parameter
// byte is 12, a form feed's code.
#include "support/convert_routing.h"

namespace {

class FoNote : convroute::PrintFile {
public:
    FoNote(quint32 seed, bool closingShown) : PrintFile(seed), closingShown_(closingShown) {}

    convroute::Generated make() {
        whole(2);
        line("VANTRELL BACK OFFICE  F&O CONTRACT NOTES  54 REPORT");
        pageStart_ = true;
        for (int n = 1 + pick(5); n > 0; --n)
            note();
        if (pageEndDue_) {
            endPage(false);
            if (chance(30)) {
                decor("  PRINTED ON : 01/04/2003 AT 10:15:20");
                decor("END OF REPORT");
            }
        }
        return done();
    }

private:
    // A line of the file; a form feed due at the start of the next line goes before it.
    void line(const QByteArray& l) {
        formFeedFirst();
        PrintFile::line(l);
    }
    void formFeedFirst() {
        if (formFeedFirst_)
            out_ += '\f';
        formFeedFirst_ = false;
    }

    // The page ends: its form feed on a line of its own, at the end of the page's last line
    // (not a decoration's, which the plain file leaves out), or, where a page follows, at the
    // start of its first line.
    void endPage(bool pageFollows) {
        pageEndDue_ = false;
        pageStart_ = true;
        const bool afterDecoration =
                !decorations_.isEmpty() && decorations_.last().first + decorations_.last().second == out_.size();
        const int shape = pick(pageFollows ? 3 : 2);
        if (shape == 1 && !afterDecoration && out_.endsWith("\r\n"))
            out_.insert(out_.size() - 2, '\f');
        else if (shape == 2)
            formFeedFirst_ = true;
        else
            line("\f");
    }

    // A page's first lines: now and then the firm's letterhead.
    void letterhead() {
        if (!pageStart_)
            return;
        pageStart_ = false;
        if (!chance(60))
            return;
        formFeedFirst();
        if (chance(50))
            decor("                              ABC SECURITIES LTD");
        decor("          TEL : 2204 1234          FAX : 2204 5678          E-MAIL : INFO@ABC.EXAMPLE");
    }

    void head(const QByteArray& field, bool newPage, bool panLine, bool empty = false) {
        letterhead();
        QByteArray l;
        if (panLine) {
            put(l, 91, "Client PANNo:");
            put(l, 104, headText(owner_, newPage, 18));
            holdNext();
            line(l);
        }
        l.clear();
        put(l, 91, "Contract No.:NC/000123");
        line(l);
        l.clear();
        put(l, 98, "Date :  01/04/2003");
        line(l);
        l.clear();
        if (chance(10))
            controlBytes();
        codeCutAt(5, CodeCut::NoLabel);
        put(l, 5, field);
        put(l, 16, headText(owner_, newPage, 40));
        put(l, 94, "Sett. No.:2003045");
        line(l);
        heldDue();
        l = headText(owner_, newPage, 52);
        put(l, 91, "Sett. Period:01/04/2003 - 07/04/2003");
        whole(2);  // the second address line after it
        line(l);
        // A note of nothing but its head: the next note's first line follows.
        if (empty)
            return;
        if (chance(85)) {
            line(headText(owner_, newPage, 52));
            line("ORDER  ORD TIME TRADE  TRD TIME                  CONTRACT          "
                 "        B/S      QTY         RATE  "
                 "BROKERAGE     NET RATE     OTHER");
        }
        // else the first trade is the line after "Sett. Period:".
    }

    void trade() {
        // Now and then a line spacing of 12/180 inch before it: a parameter byte that is a
        // form feed's code and begins no page.
        if (chance(5)) {
            decorations_ << qMakePair(out_.size(), qsizetype(3));
            out_ += "\x1b" "3" "\x0c";
        }
        QByteArray l = "000001 10:00:01 000011 10:00:05 XXXXXX YYYYYY";
        put(l, 47, marked(owner_, 25));
        put(l, 73, chance(60) ? "B" : "S");
        amountAt(l, 82, "1");
        amountAt(l, 96, convroute::figure(owner_, 1 + pick(9)));
        amountAt(l, 107, convroute::figure(owner_, 1 + pick(9)));
        amountAt(l, 119, convroute::figure(owner_));
        amountAt(l, 129, convroute::figure(owner_));
        ++summed_;
        line(l);
    }

    void note() {
        const QByteArray field = nextClient();
        const bool newPage = newPage_;
        if (pageEndDue_)
            endPage(true);

        // The line after the last total is this note's first: its PAN line, unless the note has
        // none.
        const bool empty = chance(4);
        head(field, newPage, !afterTotal_ || chance(90), empty);
        afterTotal_ = empty;
        if (empty)
            return;
        for (int page = chance(20) ? 2 : 1; page > 0; --page) {
            for (int r = 1 + pick(4); r > 0 && summed_ < 9; --r) {
                trade();
                decorations(8);
            }
            if (page > 1) {
                endPage(true);
                head(field, false, true);
            }
        }
        if (chance(85)) {
            QByteArray l;
            put(l, 61, "*** TOTAL ***");
            line(l);
            summed_ = 0;
            if (chance(85)) {
                // Shown in bold by the standard layout, passed over by the equity layout.
                const QByteArray owner = closingShown_ ? owner_ : routing::NoOwner;
                line(("NET OBLIGATION " + convroute::figure(owner_, 1 + pick(9)) + ' ' +
                      routing::marker(owner, ++serial_))
                             .leftJustified(104));
                pageEndDue_ = chance(70);
            } else {
                afterTotal_ = true;
                // The next note's first line may begin the next page: it is read for the
                // closing line and given back.
                formFeedFirst_ = chance(20);
            }
        }
    }

    const bool closingShown_;
    bool afterTotal_ = false;
    bool pageEndDue_ = false;     // the page ended after the closing line: its form feed is due
    bool pageStart_ = false;      // the next line is a page's first
    bool formFeedFirst_ = false;  // the page's form feed begins the next line
};

convroute::Grammar foNote(const char* name, const char* entry, const char* layout, bool closingShown) {
    convroute::Grammar g;
    g.name = QLatin1String(name);
    g.entry = QLatin1String(entry);
    g.layout = QStringLiteral(VANTRELL_FIXTURES "/html/") + QLatin1String(layout) + QStringLiteral("/contract.txt");
    g.generate = [closingShown](quint32 seed) { return FoNote(seed, closingShown).make(); };
    return g;
}

const convroute::RegisterGrammar bse([] { return foNote("FOCONT_BSE", "MnuSplitfilesHtmFBse", "fo_contract", true); });
const convroute::RegisterGrammar nse([] { return foNote("FOCONT_NSE", "MnuSplitfilesHtmFNse", "fo_contract", true); });
const convroute::RegisterGrammar equity([] {
    return foNote("FOEQFORMATCONT", "MnuSplitfilesHtmFNseEq", "fo_equity_contract", false);
});

}  // namespace
