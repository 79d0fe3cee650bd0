// The routing grammar of the NSE contract note. Pages as real reports print them: heads of 13
// lines above the "To," line (its 14th line), heads one line shorter with the stamp box beside
// the firm's lines, a few lines shorter or longer still, heads lengthened by 1 to 30 lines of
// what real heads hold besides (boxes with the client's name and address, rulers, the firm's
// heading again, lines naming another client's code at the key's columns and elsewhere,
// "Subject to" blocks with a box ruler under them) so that the "To," line stands far below the
// 14th, continuation pages keyed by the client's code, rulers, control bytes, trade tables and
// stamp lines in the body, and lines that name another client's code. Mutated as real files go
// wrong: pages without a form feed, blank codes, codes off by a blank, pages without any label,
// continuation pages after another client's page or first in the report (their client's first
// page cut or moved), tables never closed, text after the last page. Every line carries the marker of the owner the
// splitter gives it: on a well-formed page exactly one; where the layout cannot tell whose a
// line is, the marker names each owner that reading allows.
#include "split/nse_contract.h"
#include "platform/text.h"
#include "support/routing.h"

namespace {

using routing::NoOwner;

const char* const kBody[] = {
    "     12 Dalal Street, Fort, Mumbai",
    "   Brokerage and charges as per the rules of the exchange",
    "   RELIANCE INDUSTRIES LTD    B        100     512.50       51.25",
    "   STATE BANK OF INDIA        S         50     566.25       28.31",
    "   Net amount payable by the client           51301.25",
};

const char* const kHead[] = {
    "                         ACME SHARE BROKERS LIMITED",
    "   Member : National Stock Exchange of India Ltd.     SEBI Regn. No. INB230000000",
    "   Regd. Office : 12 Dalal Street, Fort, Mumbai 400 001               Subject to Mumbai Jurisdiction",
    "   Tel : 022-22720000   Fax : 022-22720001",
    "\x12   Trade Code : 0707    Clearing No. : 07\x0f",
    "   ================================================================================",
    "\x1b" "E                      CONTRACT NOTE CUM BILL\x1b" "F",
    "Contract No. : N000101                Trade Date : 02/01/2004",
    "Settlement No: 2004001             Settlement Date : 06/01/2004",
    "--------------------------------------------------------------------------------",
    "Order No.  Order Time  Trade No.  Trade Time",
    "--------------------------------------------------------------------------------",
    " ",
};
// The line after a page end where the report prints a note's label ("To," line) or a
// continuation page's key: the 14th. The grammar's own count, not the splitter's.
constexpr int kLabelLine = 14;
// A line that lengthens a head past the look-ahead.
const char* const kLongerHead = "   Exchange : NSE    Segment : Capital Market";

constexpr char kTee = char(195);  // left tee of code page 437: a table start at column 1
constexpr char kRule = char(196);
constexpr char kBar = char(179);

class NsePrintFile : routing::PrintFileBase {
public:
    explicit NsePrintFile(quint32 seed) : PrintFileBase(seed) {}

    QByteArray make() {
        // The report's first line heads every file the run creates.
        const QByteArray anyone = routing::headerMarker(++serial_);
        if (chance(2))
            line("To,  K17    MR RAVI KUMAR " + anyone);  // a client line as the report's first line
        else
            line("\x1b@NSE CONTRACT NOTES 02/01/2004 " + anyone);
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client();
        // Lines after the last page end are read as a page without a label: the local file's.
        // A last page without its form feed that a look-ahead reads to the input's end, no
        // label or key of the client's own naming it, is nobody's: its label may be what was
        // cut away.
        if (joined_ && readThrough_ >= 0)
            mayAlsoBe(readThrough_, NoOwner);
        reportEnd(10, 16, "   End of report", either(gathering_, NoOwner), 120);
        return out_;
    }

private:
    // A line of the owner's: its marker stands right of every column the splitter reads
    // (the code field, the subject marker), left of the stamp markers.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        PrintFileBase::owned(l, owner, 82, end);
    }
    // The lines the splitter rebuilds: a stamp line merged with the line after it and a
    // table row redrawn keep their marker (it stands where the rebuilt line keeps it); the
    // line under a stamp line or a row gives none of its marker's columns: dropped.
    QByteArray rebuilt(const QByteArray& owner) { return routing::rebuiltMarker(owner, ++serial_); }
    // A line the note drops where the main loop reads it (under a stamp line, a row, a total);
    // a look-ahead or a subject block copies it as it stands.
    QByteArray dropped(const QByteArray& owner) { return routing::optionalMarker(owner, ++serial_); }
    static QByteArray either(const QByteArray& a, const QByteArray& b) {
        return a == b ? a : a + '+' + b;
    }
    static bool isSubjectLine(QByteArrayView l) { return text::at(l, 71, "Subject to"); }

    static QByteArray stampLine(const QByteArray& l, int col, const QByteArray& marker) {
        return (l.leftJustified(col - 1, ' ') + marker).leftJustified(175, ' ') + "Rs.     0.50";
    }
    // The line after a stamp line: the merge keeps only its columns 166 on.
    static QByteArray stampValue(const QByteArray& l) {
        return l.leftJustified(165, ' ') + "(stamp value paid)";
    }

    // A head line: marked already (a stamp line and the line merged into it), or to be marked
    // as the head's.
    struct HeadLine {
        QByteArray text;
        bool marked = false;
    };

    static QList<HeadLine> subjectPiece() {
        return {{QByteArray("   Delivery : NSDL / CDSL").leftJustified(70, ' ') + "Subject to the rules of the exchange"},
                {kTee + QByteArray(98, kRule) + char(180)},
                {"   (the rules are printed overleaf)"},
                {kBar + QByteArray(60, ' ') + kBar}};
    }

    // What lengthens a real head besides its own lines, one piece at a time: a box with the
    // client's name and address, rulers, the firm's heading again, a name or address line, a
    // line naming a client's code at the key's columns or elsewhere, a "Subject to" block with
    // a box ruler under it (a table start, were it not in the block).
    QList<HeadLine> headPiece() {
        const QByteArray rule(60, kRule);
        switch (pick(9)) {
        case 0:
            return {{char(218) + rule + char(191)},
                    {kBar + QByteArray(" MR CLIENT " + anyCode()).leftJustified(60, ' ') + kBar},
                    {kBar + QByteArray(" 4 Market Yard, Pune 411 037").leftJustified(60, ' ') + kBar},
                    {char(192) + rule + char(217)}};
        case 1:
            return {{kHead[0]}};
        case 2:
            return {{chance(50) ? "   MR CLIENT " + anyCode() : QByteArray("   4 Market Yard, Pune 411 037")}};
        case 3: {
            // Never the key of the client whose page came before, in a note's head: a cut
            // right below it could not be told from his continuation page cut below its key.
            QByteArray k;
            do
                k = QByteArray(anyCode()).leftJustified(6, ' ');
            while (k == notKey_);
            return {{"     " + k + " transfer of shares as instructed"}};
        }
        case 4:
            return {{"   Transfer from " + anyCode() + " account as instructed"}};
        case 5:
            return subjectPiece();
        case 6:
            return {{" "}};
        case 7:
            return {{"   " + QByteArray(80, '-')}};
        default:
            return {{"   " + QByteArray(80, '=')}};
        }
    }

    // A page's head of the given number of lines, the owner's, lengthened by `more` lines or a
    // few more of pieces inserted between its lines: never between a stamp line and the line
    // merged into it, nor into the three lines a subject line copies; and no subject block
    // where the line before is the last a stamp merge or another subject block reads (the
    // line read after one is never a subject line itself). With the stamp box it is one line
    // shorter than the plain head.
    QList<HeadLine> headLines(int lines, bool stampBox, int more, const QByteArray& owner) {
        QList<HeadLine> h;
        if (stampBox) {
            // The stamp lines' markers stand left of their stamp markers, in the columns the
            // merged line keeps; the line merged into each gives none of its marker's columns.
            auto stamped = [&](const char* l) { return QByteArray(l) + ' ' + rebuilt(owner) + '^'; };
            auto value = [&](const char* l) { return QByteArray(l) + ' ' + dropped(owner) + '^'; };
            h << HeadLine{stampLine(stamped(kHead[0]), 125, "Stamp as required under"), true}
              << HeadLine{stampValue(value(kHead[1])), true}
              << HeadLine{stampLine(stamped(kHead[3]), 128, "schedule 1 to the"), true}
              << HeadLine{stampValue(value(kHead[4])), true}
              << HeadLine{stampLine(stamped(kHead[5]), 128, "Indian Stamp Act"), true}
              << HeadLine{stampValue(value(kHead[6])), true} << HeadLine{kHead[2]};
            for (int i = 7; i < 12; ++i)
                h << HeadLine{kHead[i]};
        } else {
            for (const char* l : kHead)
                h << HeadLine{l};
        }
        h.resize(qMin<qsizetype>(h.size(), lines));
        while (h.size() < lines)
            h << HeadLine{kLongerHead};
        for (int added = 0; added < more;) {
            QList<int> at;
            // Above the heading too: a name box there pushes the stamp box below the 14th line.
            // Never inside the stamp box (its lines are the marked ones).
            for (int i = 0; i <= h.size(); ++i) {
                if (i > 0 && i < h.size() && h[i - 1].marked && h[i].marked)
                    continue;
                bool inBlock = false;
                for (int back = 1; back <= 3 && i - back >= 0; ++back)
                    inBlock = inBlock || isSubjectLine(h[i - back].text);
                if (!inBlock)
                    at << i;
            }
            const QList<HeadLine> piece = headPiece();
            if (at.isEmpty())
                continue;
            const int where = at[pick(int(at.size()))];
            if (isSubjectLine(piece.first().text) &&
                ((where < h.size() && isSubjectLine(h[where].text)) || (where > 0 && h[where - 1].marked) ||
                 (where >= 4 && isSubjectLine(h[where - 4].text))))
                continue;
            for (int i = 0; i < piece.size(); ++i)
                h.insert(where + i, piece[i]);
            added += int(piece.size());
        }
        // Where no label comes (a head cut above it), a subject line may be the 14th: the
        // lines under it are read again within its block.
        return h;
    }

    void head(const QList<HeadLine>& h, const QByteArray& owner) {
        // Only the label below a head names its owner: cut above it, the head is nobody's.
        for (const HeadLine& l : h) {
            if (l.marked)
                line(l.text);
            else
                line(l.text.leftJustified(82, ' ') + routing::headMarker(owner, ++serial_));
        }
    }

    // A trade table: its rows are redrawn and the line under each is dropped; now and then
    // it is never closed.
    void table(const QByteArray& owner) {
        const QByteArray sep = kTee + QByteArray(185, kRule);
        auto row = [&](const char* what) {
            // The marker in the fifth column, which the redrawn row keeps whole.
            line((" 0000101       10:01   2001     10:01:07 " + QByteArray(what) + ' ' + rebuilt(owner))
                     .leftJustified(186, ' '));
        };
        owned(sep, owner);
        const int rows = 1 + pick(3);
        for (int i = 0; i < rows; ++i) {
            row("RELIANCE");
            line("  (order under the row) " + dropped(owner));
        }
        if (chance(3)) {
            tableOpen_ = true;  // the table is never closed
            return;
        }
        owned(sep, owner);
        row("TOTAL");
        line("  (line under the total) " + dropped(owner));
    }

    void stamps(const QByteArray& owner) {
        // Each marker ends left of column 166, where the merge takes the line after it.
        line(QByteArray(124, ' ') + "Stamp as required under " + rebuilt(owner));
        line(QByteArray(82, 'N') + ' ' + dropped(owner));
        line(QByteArray(127, ' ') + "schedule 1 to the " + rebuilt(owner));
        line(QByteArray(82, 'N') + ' ' + dropped(owner));
        line(QByteArray(127, ' ') + "Indian Stamp Act " + rebuilt(owner));
        line(QByteArray(82, 'N') + ' ' + dropped(owner));
    }

    // The markers of the text from `from` on may name `other` as well.
    void mayAlsoBe(qsizetype from, const QByteArray& other) {
        const QByteArray rest = out_.sliced(from);
        out_.truncate(from);
        qsizetype at = 0;
        // A marker: "~" codes "~" serial.
        for (qsizetype open; (open = rest.indexOf('~', at)) >= 0;) {
            const qsizetype close = rest.indexOf('~', open + 1);
            out_ += rest.sliced(at, open + 1 - at);
            out_ += either(rest.sliced(open + 1, close - open - 1), other) + '~';
            at = close + 1;
        }
        out_ += rest.sliced(at);
    }

    // How the page's label reaches the splitter, and so who gets the lines of the page.
    void client() {
        const QByteArray code = anyCode();
        const bool blankCode = chance(8);
        const QByteArray own = blankCode ? NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        if (chance(10))
            field.prepend(' ');  // the code off by a blank
        const QByteArray key = field.leftJustified(6, ' ');
        const int pages = 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            const bool first = out_.count("\r\n") == 1;
            enum { Label, Key, None } label = p == 0 || chance(40) ? Label : chance(75) ? Key : None;
            // The report's first page a continuation page: its client's first page was cut or
            // moved.
            if (first && chance(10))
                label = Key;
            const bool stampBox = chance(40);
            // The label's line in the page: the 14th of the plain head, the 13th below the
            // stamp box; some heads are a line or a few shorter or longer.
            int at = stampBox ? kLabelLine - 1 : kLabelLine;
            if (chance(12))
                at -= 1;
            else if (chance(12))
                at += 1;
            else if (chance(6))
                at += chance(50) ? -2 - pick(2) : 2 + pick(2);
            // Below the stamp box the subject line is the 7th: the three lines copied after it
            // never reach the label.
            if (stampBox)
                at = qMax(at, 11);
            // A note's head may be longer still: its "To," line far below the 14th. A
            // continuation page's head one or two lines longer, its key below the 14th line,
            // where another client's code may stand (a transfer line).
            const bool ownKey = label == Key && !first && !joined_ && named_ && key == key_;
            const int more = label == Label && chance(35) ? 1 + pick(30) : ownKey && chance(30) ? 1 + pick(2) : 0;
            // A page read from the page end before it: the look-ahead there reads its head.
            // Its label, wherever it stands, gives the head to its client; a continuation page
            // carries its client's key on its 14th line (or higher), or the page goes where
            // that line's code field sends it. A page that follows one without a form feed is
            // read on as that page: its head goes where the page before went; but when the
            // look-ahead at that page's start read through it (no label of its own, no table
            // or stamp line to end the search), the page before and this head go to this
            // page's label (a damaged shape the splitter cannot tell from a longer head, left
            // to its reading).
            QByteArray headOwner;  // whose the head is
            QByteArray pageOwner;  // whose the text after the label is
            if (first && label == Key) {
                // Read before any look-ahead and no "To," line in it: nobody's.
                headOwner = pageOwner = NoOwner;
                named_ = false;
                key_.clear();
            } else if (first) {
                headOwner = pageOwner = own;
            } else if (joined_) {
                headOwner = gathering_;
                pageOwner = label == Label ? own : gathering_;
                if (label == Label && readThrough_ >= 0) {
                    mayAlsoBe(readThrough_, own);
                    headOwner = either(gathering_, own);
                }
            } else if (label == Label) {
                headOwner = pageOwner = own;
            } else if (ownKey) {
                // The client's key names his continuation page wherever his head puts it.
                headOwner = pageOwner = gathering_;
            } else if (label == Key && at == kLabelLine && !stampBox && key == key_) {
                // The key where the look-ahead ends (nobody's where the input ends first).
                headOwner = pageOwner = either(gathering_, NoOwner);
            } else if (label == Key && at > kLabelLine) {
                // Another key below the 14th line names nobody: the head's lines decide, and
                // none of them is a client's key (with the stamp box, the page end before them).
                headOwner = pageOwner = NoOwner;
                named_ = false;
                key_ = "?";
            } else if (label == Key && at == kLabelLine && !stampBox) {
                // The key where the look-ahead ends, of a code the master lacks or a blank one:
                // the local file's; where the input ends before the page's structure ended the
                // search, nobody's as well.
                headOwner = pageOwner = either(own, NoOwner);
                named_ = false;
                key_ = key;
            } else {
                headOwner = pageOwner = either(own, NoOwner);
                named_ = false;
                key_ = "?";
            }
            const qsizetype pageStart = out_.size();
            notKey_ = label == Label && named_ ? key_ : QByteArray();
            // The report's first page without a label is read by the main loop: the first
            // "To," line it reads on to names its owner.
            const bool lookedInto = (!first || label != Label) && !joined_;
            head(headLines(at - 1, stampBox, more, headOwner), headOwner);
            if (label == Label) {
                owned("To,  " + key + " MR CLIENT " + code, pageOwner);
                named_ = !blankCode;
                key_ = key;
            } else if (label == Key) {
                owned("     " + key + " (continued)", pageOwner);
            } else {
                owned("   continued trade without a label", pageOwner);
            }
            gathering_ = pageOwner;
            const int lines = pick(6);
            // The line read after a subject block, a stamp merge or a table is never a subject
            // line itself.
            bool afterBlock = false;
            for (int i = 0; i < lines && !tableOpen_; ++i) {
                if (!afterBlock && chance(5)) {
                    // A subject block in the body, its box ruler a table start were it not in
                    // the block: on a continuation page the look-ahead gives it back.
                    for (const HeadLine& l : subjectPiece())
                        owned(l.text, pageOwner);
                    afterBlock = true;
                    continue;
                }
                afterBlock = true;
                if (chance(8)) {
                    table(pageOwner);
                } else if (chance(5)) {
                    stamps(pageOwner);
                } else {
                    afterBlock = false;
                    if (chance(5) && label == Label)
                        owned("     " + QByteArray(anyCode()).leftJustified(6, ' ') + " counterparty of the trade", pageOwner);
                    else
                        owned(kBody[pick(5)], pageOwner);
                }
            }
            QByteArray end = "\f";
            // A table never closed ends at the page end; without one the next page's head
            // would be read as rows of the table.
            if (tableOpen_)
                tableOpen_ = false;
            else if (chance(12))
                end.clear();  // the next page follows without a form feed
            else if (chance(5))
                end += "  ";  // blanks after the form feed: no page end either
            joined_ = !end.endsWith('\f');
            // A look-ahead from this page's start, or one that read on into it, that no label
            // of its own ends may read on into the next page, and the next, up to a page end.
            if (!joined_ || label == Label)
                readThrough_ = -1;
            else if (lookedInto)
                readThrough_ = pageStart;
            owned("                                                           Page " + QByteArray::number(p + 1),
                  pageOwner, end);
        }
    }

    QByteArray gathering_ = NoOwner;  // whose the text being read is
    QByteArray key_;                  // the field of the label the splitter read last
    bool named_ = false;              // a "To," line with a code named the current client
    bool joined_ = false;             // the page before ended without a form feed
    bool tableOpen_ = false;          // a table of this page is never closed
    qsizetype readThrough_ = -1;      // where a look-ahead still reading on began its page
    QByteArray notKey_;               // a key the head's code-like lines leave out
};

// How a run of the input cut at a line end must end: with 62 where the cut falls inside what
// the splitter reads whole (a subject line's three lines, a stamp line's value line, a table up
// to the row after its closing line), as a split elsewhere. The pages are read as the splitter
// reads them: the look-ahead's lines are taken or given back as the page head decides, and a
// line given back is read again as any line.
routing::Grammar::CutEnd cutEnd(const QByteArray& input, qsizetype cut) {
    using End = routing::Grammar::CutEnd;
    QList<QByteArrayView> l;
    const QByteArrayView in = QByteArrayView(input).first(cut);
    for (qsizetype at = 0; at < in.size();) {
        const qsizetype e = in.indexOf("\r\n", at);
        l << in.sliced(at, (e < 0 ? in.size() : e) - at);
        at = e < 0 ? in.size() : e + 2;
    }
    const qsizetype n = l.size();
    auto to = [](QByteArrayView x) { return text::at(x, 1, "To,"); };
    auto tee = [](QByteArrayView x) { return !x.isEmpty() && x.front() == char(195); };
    auto endsTable = [&](QByteArrayView x) { return to(x) || text::isPageEnd(x); };
    const QByteArrayView stampAt[] = {"Stamp as required under", "schedule 1 to the", "Indian Stamp Act"};
    const int stampCol[] = {125, 128, 128};
    qsizetype i = 1;
    QByteArray key;
    bool named = false;
    int subjectLines = 0;  // lines of a subject block a look-ahead ended inside, still to come
    while (i < n) {
        QByteArrayView line = l[i++];
        // The lines of a subject block after the one held: the three under a subject line, or
        // what a look-ahead left of one.
        const int block = subjectLines > 0 ? subjectLines - 1 : text::at(line, 71, "Subject to") ? 3 : -1;
        subjectLines = 0;
        if (block >= 0) {
            if (i + block > n)
                return End::CutShort;
            i += block;
            if (i >= n)
                return End::Split;
            line = l[i++];
        }
        for (int s = 0; s < 3; ++s) {
            if (!text::at(line, stampCol[s], stampAt[s]))
                continue;
            if (i >= n)
                return End::CutShort;
            ++i;
            if (i >= n)
                return End::Split;
            line = l[i++];
        }
        bool leftOpen = false;
        while (tee(line) && !leftOpen) {
            auto next = [&](bool needed) -> int {  // 1 read, 0 the table left open, -1 the end
                if (i >= n)
                    return needed ? -1 : -2;
                if (endsTable(l[i])) {
                    leftOpen = true;
                    return 0;
                }
                line = l[i++];
                return 1;
            };
            int r;
            for (;;) {
                if ((r = next(true)) != 1)
                    break;
                if (tee(line))
                    break;
                if (line.startsWith(' ') && (r = next(true)) != 1)
                    break;
            }
            if (r == -1)
                return End::CutShort;
            if (leftOpen)
                break;
            if ((r = next(true)) == -1)
                return End::CutShort;
            if (leftOpen)
                break;
            if ((r = next(false)) == -2)
                return End::Split;  // the line under the last row is not needed
            if (leftOpen)
                break;
            if (i >= n)
                return End::Split;
            line = l[i++];
        }
        if (leftOpen)
            continue;
        if (to(line)) {
            key = text::field(line, 6, 6);
            named = !text::isBlank(key);
        }
        for (bool pageEnd = text::isPageEnd(line); pageEnd && i < n;) {
            QByteArrayView pageEndLine = l[i - 1];
            const split::NsePageHead head = split::nsePageHead(std::span(l.constData() + i, n - i), pageEndLine,
                                                               named ? QByteArrayView(key) : QByteArrayView(),
                                                               subjectLines);
            i += head.lines;
            pageEnd = head.pageEnd;
            subjectLines = head.subjectLines;
            const bool labelled = head.by == split::NsePageHead::By::Label && !text::isBlank(head.key);
            if (head.by == split::NsePageHead::By::OwnKey || head.key == key) {
                named = named || labelled;
            } else {
                key = head.key;
                named = labelled;
            }
        }
    }
    return End::Split;
}

routing::Grammar nseContract() {
    routing::Grammar g;
    g.name = QStringLiteral("nse_contract");
    g.master = routing::usualMaster();
    g.generate = [](quint32 seed) { return NsePrintFile(seed).make(); };
    g.command = MnuSplitfilesNSE;
    g.cutEnd = cutEnd;
    return g;
}

const routing::RegisterGrammar registered(nseContract);

}  // namespace
