// The routing grammar of the NSE contract note: the report's first line and every page's head
// (nobody's), then the "To," line and the contract's lines (the client's), with the stamp lines
// and trade tables that the splitter rebuilds (left unmarked: their output is not their input),
// mutated as real files go wrong: pages without a form feed, blank codes, codes off by a blank,
// heads longer or shorter than the look-ahead (the label one before or one past its last line),
// stamp lines in the page head, pages without a "To," line, text after the last page.
#include "split/nse_contract.h"
#include "support/routing.h"

namespace {


const char* const kBody[] = {
    "     12 Dalal Street, Fort, Mumbai",
    "   Brokerage and charges as per the rules of the exchange",
    "   RELIANCE INDUSTRIES LTD    B        100     512.50       51.25",
    "   STATE BANK OF INDIA        S         50     566.25       28.31",
    "   Net amount payable by the client           51301.25",
};

class NsePrintFile : routing::PrintFileBase {
public:
    explicit NsePrintFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        if (chance(2))
            line("To,  K17    MR RAVI KUMAR");  // a client line as the report's first line
        else
            line("\x1b@NSE CONTRACT NOTES 02/01/2004");
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client();
        reportEnd(10, 16, "   End of report", owner_, 82);
        return out_;
    }

private:
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        PrintFileBase::owned(l, owner, 82, end);
    }

    // Thirteen lines, so that the look-ahead's 14th and last line is the client's; some
    // files have one more or one fewer (the label one past or one before the last line the
    // look-ahead reads), a few more or fewer still. Many heads carry the stamp box (three
    // stamp lines, each with the line printed after it) above the contract number. The
    // contract number is the page's own: it may stand in the file of the page's client
    // (owner) or in the local file, never in another client's.
    void head(const QByteArray& owner) {
        int lines = 13;
        if (chance(12))
            lines = 12;
        else if (chance(12))
            lines = 14;
        else if (chance(6))
            lines += chance(50) ? -2 - pick(2) : 2 + pick(2);
        const char* const kHead[] = {
            "                         ACME SHARE BROKERS LIMITED",
            "   Member : National Stock Exchange of India Ltd.     SEBI Regn. No. INB230000000",
            "   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001               Subject to Mumbai Jurisdiction",
            "   Tel : 022-22720000   Fax : 022-22720001",
            "   Trade Code : 0707    Clearing No. : 07",
            "   ================================================================================",
            "                      CONTRACT NOTE CUM BILL",
            "Contract No. : N000101                Trade Date : 02/01/2004",
            "Settlement No: 2004001             Settlement Date : 06/01/2004",
            "--------------------------------------------------------------------------------",
            "Order No.  Order Time  Trade No.  Trade Time",
            "--------------------------------------------------------------------------------",
        };
        QList<QByteArray> h;
        if (chance(40)) {
            // The stamp box right of the firm's lines; the subject line comes after it.
            h << stampLine(kHead[0], 125, "Stamp as required under") << stampValue(kHead[1])
              << stampLine(kHead[3], 128, "schedule 1 to the") << stampValue(kHead[4])
              << stampLine(kHead[5], 128, "Indian Stamp Act") << stampValue(kHead[6]) << kHead[2];
            for (int i = 7; i < 12; ++i)
                h << kHead[i];
        } else {
            for (const char* l : kHead)
                h << l;
        }
        while (h.size() < lines)
            h << "   Exchange : NSE    Segment : Capital Market";
        for (int i = 0; i < lines; ++i) {
            if (h[i].startsWith("Contract No.") && !joined_)
                owned(h[i], owner);
            else
                line(h[i]);
        }
    }
    static QByteArray stampLine(const QByteArray& l, int col, const QByteArray& marker) {
        return (l.leftJustified(col - 1, ' ') + marker).leftJustified(175, ' ') + "Rs.     0.50";
    }
    // The line after a stamp line: the merge keeps only its columns 166 on.
    static QByteArray stampValue(const QByteArray& l) {
        return l.leftJustified(165, ' ') + "(stamp value paid)";
    }

    // A trade table: its rows are redrawn and the line under each is dropped.
    void table() {
        const QByteArray sep = QByteArray(1, char(195)) + QByteArray(185, char(196));
        line(sep);
        const int rows = 1 + pick(3);
        for (int i = 0; i < rows; ++i) {
            line(QByteArray(" 0000101       10:01   2001     10:01:07 RELIANCE INDUSTRIES").leftJustified(186, ' '));
            line("  (order under the row)");
        }
        line(sep);
        line(QByteArray(" 0000101       10:01   2001     10:01:07 TOTAL").leftJustified(186, ' '));
        line("  (line under the total)");
    }

    void stamps() {
        line(QByteArray(124, ' ') + "Stamp as required under       STAMP-AMT-1");
        line(QByteArray(186, 'N'));
        line(QByteArray(127, ' ') + "schedule 1 to the             STAMP-AMT-2");
        line(QByteArray(186, 'N'));
        line(QByteArray(127, ' ') + "Indian Stamp Act");
        line(QByteArray(186, 'N'));
    }

    void client() {
        const QByteArray code = anyCode();
        const bool blankCode = chance(8);
        const QByteArray own = blankCode ? routing::NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        if (chance(10))
            field.prepend(' ');  // the code off by a blank
        const QByteArray key = field.leftJustified(6, ' ');
        const int pages = 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            const bool labelled = p == 0 || chance(40);
            // A page joined to the one before may come without a head of its own.
            if (!(joined_ && chance(40)))
                head(labelled ? own : owner_);
            if (labelled) {
                owner_ = own;
                owned("To,  " + key + " MR CLIENT " + code, owner_);
            } else if (chance(75)) {
                // A continuation page: the client's key where the look-ahead reads it.
                owned("     " + key + " (continued)", owner_);
            } else if (!joined_) {
                // A page without anything of its client where the look-ahead reads: whose it
                // is nobody can tell, so the shared local file is as good as the client's.
                owned("   continued trade without a label", owner_);
            } else {
                owned("To,  " + key + " MR CLIENT " + code, owner_);
            }
            const int lines = pick(6);
            for (int i = 0; i < lines; ++i) {
                // A short head brings tables and stamp lines into the look-ahead too.
                if (chance(8))
                    table();
                else if (chance(5))
                    stamps();
                else
                    owned(kBody[pick(5)], owner_);
            }
            QByteArray end = "\f";
            if (chance(12))
                end.clear();  // the next page follows without a form feed
            else if (chance(5))
                end += "  ";  // blanks after the form feed: no page end either
            joined_ = !end.endsWith('\f');
            owned("                                                           Page " + QByteArray::number(p + 1),
                  owner_, end);
        }
    }

    QByteArray owner_ = routing::NoOwner;
    bool joined_ = false;
};

routing::Grammar nseContract() {
    routing::Grammar g;
    g.name = QStringLiteral("nse_contract");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return NsePrintFile(seed).make(); };
    g.command = MnuSplitfilesNSE;
    return g;
}

const routing::RegisterGrammar registered(nseContract);

}  // namespace
