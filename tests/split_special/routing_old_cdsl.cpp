// The routing grammar of the older CDSL statement: statements of a head (the firm's heading on
// the first, rulers, printer control bytes, name and address lines, and the code line), pages
// of a "Page No. :" block and holding lines, and the six-line signature block. Real pages:
// page counters that restart inside a statement, go back (reprints) or run on across
// statements, page numbers that do not read as numbers, statements of 50 pages and more,
// transfer lines naming another client's code at columns 47-52, lines repeating the client's
// own code, the firm's heading in the body. Mutated as real files go wrong: blank codes, a
// page block whose third line lacks the code, a statement without its signature (the last, or
// one before the next statement's whole head, whose code may be blank, with blank lines or
// rulers above its page line), the signature among the lines read with the page line, a
// client again after another, blank lines or a head without its code line after
// the last statement, and a file cut inside the last signature block or page block. Every
// line carries the marker of the client the splitter gives it to.
#include "split_special/old_cdsl.h"
#include "support/routing.h"

#include <QRandomGenerator>
#include <QSet>

namespace {

using routing::marker;

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004", "Z00009"};
const QByteArray kBlankCode = "      ";
const QByteArray kHeadCodeText = QByteArray("  STATEMENT OF HOLDING FOR").leftJustified(46);
const QByteArray kHeadTop = "  HEAD 1  DP 12010900  TRANSACTION STATEMENT";

QByteArray codeLine(const QByteArray& start, const QByteArray& code) { return start.leftJustified(46) + code; }
bool isPageLine(QByteArrayView l) { return l.size() >= 74 && l.sliced(64, 10) == "Page No. :"; }
bool isSignature(QByteArrayView l) { return l.startsWith("Authorised Signatory"); }

class OldCdslPrintFile {
public:
    explicit OldCdslPrintFile(quint32 seed) : r_(seed) {}

    QByteArray make() {
        const int statements = 1 + int(r_.bounded(5u));
        for (int n = 0; n < statements; ++n)
            statement(n, n == statements - 1);
        if (cut_)
            return chance(50) ? out_ : out_.chopped(2);  // the last line with or without its end
        if (chance(10))
            out_ += QByteArray("\r\n").repeated(1 + int(r_.bounded(12u)));
        else if (signed_ && chance(5))  // after a statement's end: its owner unknown
            line("  HEAD 1  A STATEMENT THAT NEVER BEGINS " + marker(routing::NoOwner, ++serial_));
        return out_;
    }

private:
    bool chance(int percent) { return int(r_.bounded(100u)) < percent; }
    void line(const QByteArray& l) { out_ += l + "\r\n"; }
    QByteArray mark(const QList<QByteArray>& owners) {
        const bool one = owners.size() == 1 || (owners.size() == 2 && owners[0] == owners[1]);
        return one ? marker(owners.front(), ++serial_) : marker(owners, ++serial_);
    }
    // A line of the owners': its marker right of every column the splitter reads.
    void owned(const QByteArray& start, const QList<QByteArray>& owners) {
        line(start.leftJustified(60) + " " + mark(owners));
    }
    void owned(const QByteArray& start) { owned(start, {owner_}); }
    static QByteArray joined(const QList<QByteArray>& owners) {
        return owners.size() == 2 && owners[0] != owners[1] ? owners[0] + "+" + owners[1] : owners[0];
    }
    // The files a client's text goes to, with the master's e-mail flags as they are or
    // flipped.
    static QStringList filesOf(const QByteArray& owner, bool flipped) {
        const bool flagged = owner == "A00001" || owner == "B00002" || owner == "D00004";
        const bool own = flipped ? owner == "C00003" : flagged;
        QStringList files{own ? QString::fromLatin1(owner) : QStringLiteral("LOCAL")};
        if (owner == "B00002" || owner == "C00003")
            files << QStringLiteral("G1");
        return files;
    }
    // Whether none of the client's files has been written yet, whatever the flags.
    bool fresh(const QByteArray& owner) const {
        for (bool flipped : {false, true})
            for (const QString& f : filesOf(owner, flipped))
                if (written_[flipped].contains(f))
                    return false;
        return true;
    }
    void wrote(const QByteArray& owner) {
        for (bool flipped : {false, true})
            for (const QString& f : filesOf(owner, flipped))
                written_[flipped].insert(f);
    }
    static QByteArray ownerOf(const QByteArray& code) { return code.trimmed().isEmpty() ? routing::NoOwner : code; }
    QByteArray otherCode() {
        for (;;) {
            const QByteArray c = kCodes[r_.bounded(5u)];
            if (c != current_)
                return c;
        }
    }

    // The head's lines before its code line: a ruler, printer control bytes, the firm's
    // heading again, the client's name and address.
    QByteArray headLine(int i) {
        switch (r_.bounded(6u)) {
        case 0: return "  " + QByteArray(60, '=');
        case 1: return QByteArray("\x1b@\x12") + "  CENTRAL DEPOSITORY SERVICES (INDIA) LTD";
        case 2: return QByteArray("\x0f") + "  MR RAVI KUMAR";
        case 3: return "  12 MG ROAD, FORT, MUMBAI 400001";
        case 4: return "  " + QByteArray(60, '-');
        default: return "  HEAD " + QByteArray::number(i) + "  DP 12010900  TRANSACTION STATEMENT";
        }
    }

    void statement(int n, bool last) {
        QByteArray code = kCodes[r_.bounded(5u)];
        if (chance(8))
            code = kBlankCode;
        const QByteArray before = owner_;
        // After a statement without its signature block, the code line of a new client's head
        // (its page line below it, or the end of the input) starts his statement with the
        // head's lines; a blank code there names nobody. A blank head inside a statement nobody
        // owns changes nothing, and the same client's head goes on with his statement. After a
        // signature a cut before the code line leaves the head nobody's; after a statement
        // without one, the statement before's (or nobody's, when the cut takes the code line's
        // end away).
        const bool absorbed = !signed_ && code == kBlankCode && current_ == kBlankCode;
        const bool afterUnsigned = !signed_ && !absorbed;
        // The head's lines before its code line; its first is the head's first line, as a
        // later head prints it.
        QList<QByteArray> head;
        for (int i = 1; i <= 7; ++i)
            head << (i == 1 && chance(60) ? kHeadTop : headLine(i));
        // The pages, drawn first: whether the first page's own lines name the statement's code
        // decides how a head inside a statement without its signature is read.
        const int pages = 1 + int(r_.bounded(6u));
        struct PagePlan {
            bool cut = false, signs = false, isinBeforeSignature = false, clientLine = false;
        };
        QList<PagePlan> plan(pages);
        for (int p = 0; p < pages; ++p) {
            plan[p].cut = last && p == pages - 1 && chance(5);
            plan[p].signs = p == pages - 1 && chance(4);
            plan[p].isinBeforeSignature = chance(50);
            plan[p].clientLine = chance(80);
        }
        // A new client's head inside a statement that awaits its signature: a whole head (its
        // first line one a head the splitter read began with) starts his statement with it; a
        // head of another first line whose page names his code starts it at the code line,
        // what stands between the page block before and the code line being nobody's;
        // otherwise the statement before goes on.
        enum class Inside { No, Whole, PageNamesIt, GoesOn };
        Inside inside = Inside::No;
        if (afterUnsigned && code != current_) {
            if (tops_.contains(columnsOf(head[0])))
                inside = Inside::Whole;
            else if (code != kBlankCode && plan[0].clientLine && !plan[0].cut && !plan[0].signs)
                inside = Inside::PageNamesIt;
            else
                inside = Inside::GoesOn;
        }
        if (inside == Inside::PageNamesIt)
            unownSinceBlock(before);
        const QByteArray mine = absorbed || inside == Inside::GoesOn ? before : ownerOf(code);
        QList<QByteArray> headOwners = n == 0 || signed_ ? QList{routing::NoOwner, mine} : QList{before, mine};
        if (inside == Inside::PageNamesIt)
            headOwners = {before, routing::NoOwner};
        else if (inside == Inside::GoesOn)
            headOwners = {before};
        // A head read after a signature is the header of the client's files: a file that
        // exists already does not get it again.
        const bool headMayGo = signed_ && n > 0 && mine != routing::NoOwner && !fresh(mine);
        auto headMarker = [&](const QList<QByteArray>& owners) {
            if (headMayGo)
                return routing::optionalMarker(joined(owners), ++serial_);
            if (inside == Inside::PageNamesIt && owners.size() > 1)
                return mark(owners);  // either, as far as the input was read
            return owners.size() > 1 && !signed_ ? routing::headMarker(joined(owners), ++serial_) : mark(owners);
        };
        // A head the splitter reads by its count, its page line below it, shows its shape.
        if ((n == 0 || signed_) && holdsWord(columnsOf(head[0])))
            tops_.insert(columnsOf(head[0]));
        owner_ = mine;
        wrote(mine);
        if (n == 0)
            line(QByteArray("                 CENTRAL DEPOSITORY SERVICES (INDIA) LTD").leftJustified(60) + " " +
                 headMarker(headOwners));
        for (const QByteArray& h : head)
            line(h.leftJustified(60) + " " + headMarker(headOwners));
        const QByteArray codeStart = codeLine(kHeadCodeText, code) + "  ";
        // Until the page's own lines are read, the code line and the lines to them are the
        // statement before's.
        const QList<QByteArray> toPage = inside == Inside::PageNamesIt ? QList{before, mine} : QList{mine};
        if (afterUnsigned && code == current_)
            line(codeStart + routing::droppedMarker(mine, ++serial_));  // it repeats the code
        else if (inside == Inside::PageNamesIt)
            line(codeStart + routing::headMarker(joined(toPage), ++serial_));
        else
            line(codeStart + headMarker(QList{mine}));
        if (!absorbed && inside != Inside::GoesOn)
            current_ = code;
        // Blank lines and rulers between the code line and the page line.
        if (chance(15))
            for (int i = 1 + int(r_.bounded(2u)); i > 0; --i)
                chance(50) ? line({}) : owned("  " + QByteArray(58, chance(50) ? '=' : '-'), toPage);

        // Page counters restart, run on from the statement before, or start high.
        const int start = r_.bounded(3u);
        if (start == 0 || counter_ < 1)
            counter_ = 1;
        else if (start == 1)
            ++counter_;
        if (chance(10))
            counter_ = 45 + int(r_.bounded(10u));
        for (int p = 0; p < pages; ++p) {
            const QList<QByteArray> owners = p == 0 ? toPage : QList{owner_};
            if (p > 0) {
                ++counter_;
                if (chance(5))
                    counter_ = 1;  // the counter restarts inside the statement
                else if (chance(5))
                    counter_ = qMax(1, counter_ - 1 - int(r_.bounded(3u)));  // reprinted pages
            }
            QByteArray pageNo = QByteArray::number(counter_);
            if (chance(5))
                pageNo = chance(50) ? "ABC" + pageNo.right(2) : "****";
            line(("  " + mark(owners)).leftJustified(64) + "Page No. :" + pageNo.rightJustified(6));
            if (plan[p].cut)
                return cutShort(3);
            // The signature among the lines read with the page line.
            if (plan[p].signs) {
                if (plan[p].isinBeforeSignature)
                    owned("  ISIN          SECURITY");
                signed_ = true;
                return signature(last);
            }
            owned("  ISIN          SECURITY", owners);
            owned("  ----------", owners);
            if (plan[p].clientLine)
                owned(codeLine("  CLIENT", code));
            else
                owned("  CLIENT BALANCES");
            blockEnd_ = out_.size();
            // Now and then a page without holdings: a head right below its page block.
            const int rows = chance(5) ? 0 : 1 + int(r_.bounded(chance(10) ? 12u : 4u));
            for (int i = 0; i < rows; ++i)
                row(code);
        }
        signed_ = !chance(last ? 20 : 8);
        if (signed_)
            signature(last);
    }

    void row(const QByteArray& code) {
        const int kind = r_.bounded(10u);
        if (kind == 0) {  // a transfer to another client: his code at 47-52
            owned(codeLine("  INE002A01018  TRANSFER TO BO", otherCode()));
        } else if (kind == 1 && current_ == code && code != kBlankCode) {
            // A line repeating the client's code is left out.
            line(codeLine("  CLIENT ID", code) + "  " + routing::droppedMarker(owner_, ++serial_));
        } else if (kind == 2) {
            owned("  CENTRAL DEPOSITORY SERVICES (INDIA) LTD");
        } else {
            owned("  INE002A01018  RELIANCE IND   100");
        }
    }

    void signature(bool last) {
        owned("Authorised Signatory");
        if (last && chance(5))
            return cutShort(5);
        for (int i = 1; i <= 5; ++i)
            owned("  SIGN " + QByteArray::number(i));
    }

    // The file ends before the lines the layout puts after the last one (62).
    void cutShort(int most) {
        for (int i = int(r_.bounded(quint32(most))); i > 0; --i)
            owned("  CUT " + QByteArray::number(i));
        cut_ = true;
    }

    // The lines of the statement before's last page after its page block: a head below them
    // that only its page names leaves their owner unknown (his, as far as the input was read).
    void unownSinceBlock(const QByteArray& owner) {
        QList<QByteArray> lines = out_.sliced(blockEnd_).split('\n');
        const QByteArray mine = '~' + owner + '~';
        const QByteArray either = '~' + owner + '+' + routing::NoOwner + '~';
        for (QByteArray& l : lines)
            if (!l.endsWith("!\r"))
                l.replace(mine, either);
        out_.truncate(blockEnd_);
        out_ += lines.join('\n');
    }
    // What a head line holds before the code's columns, without its printer control bytes.
    static QByteArray columnsOf(QByteArray l) {
        while (!l.isEmpty() && (l[0] == '\x12' || l[0] == '\x0f' || l.startsWith("\x1b@")))
            l.remove(0, l[0] == '\x1b' ? 2 : 1);
        return l.left(46);
    }
    static bool holdsWord(QByteArrayView l) {
        for (char c : l)
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                return true;
        return false;
    }

    QRandomGenerator r_;
    QByteArray out_;
    qsizetype blockEnd_ = 0;    // where the latest page block ends in out_
    QSet<QByteArray> tops_;     // the first lines of the heads the splitter read by count
    QByteArray owner_;    // whom the splitter gives the statement's lines
    QByteArray current_;  // the code the splitter holds, as it stands
    int counter_ = 0;
    QSet<QString> written_[2];  // the files written so far, with the flags as they are and flipped
    int serial_ = 0;
    bool signed_ = true;
    bool cut_ = false;
};

// How the input cut at byte cut ends: 62 inside the lines the layout puts after others (the
// first nine, the three after a page line, the five after the signature), which the splitter
// reads whole; the head after a signature block is read while there are lines.
routing::Grammar::CutEnd cutEndOf(const QByteArray& input, qsizetype cut) {
    enum class Block { None, FirstHead, PageLines, Signature, Head };
    Block block = Block::FirstHead;
    int left = 9;
    QList<QByteArray> lines = input.first(cut).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();  // the cut is at a line end
    for (QByteArray& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
        switch (block) {
        case Block::FirstHead:
        case Block::Head:
            if (--left == 0)
                block = Block::None;
            break;
        case Block::PageLines:
            --left;
            // The signature among them ends the page block (the third line is the signature
            // step's anyway).
            if (isSignature(l)) {
                block = Block::Signature;
                left = 5;
            } else if (left == 0) {
                block = Block::None;
            }
            break;
        case Block::Signature:
            if (--left == 0) {
                block = Block::Head;
                left = 8;
            }
            break;
        case Block::None:
            if (isPageLine(l)) {
                block = Block::PageLines;
                left = 3;
            } else if (isSignature(l)) {
                block = Block::Signature;
                left = 5;
            }
            break;
        }
    }
    const bool whole = block == Block::FirstHead || block == Block::PageLines || block == Block::Signature;
    return whole ? routing::Grammar::CutEnd::CutShort : routing::Grammar::CutEnd::Split;
}

routing::Grammar oldCdsl() {
    routing::Grammar g;
    g.name = QStringLiteral("old_cdsl");
    g.master = {{QStringLiteral("A00001"), true, {}},
                {QStringLiteral("B00002"), true, QStringLiteral("G1")},
                {QStringLiteral("C00003"), false, QStringLiteral("G1")},
                // Its code begins B00002's: a code cut short must not reach his file.
                {QStringLiteral("B0000"), true, {}},
                {QStringLiteral("D00004"), true, {}}};
    g.generate = [](quint32 seed) { return OldCdslPrintFile(seed).make(); };

    g.command = MnuSplitfilesWJDP09;
    g.codeFields = [](const QByteArray& input) { return routing::labelCuts(input, kHeadCodeText, 6); };
    g.cutEnd = cutEndOf;
    return g;
}

const routing::RegisterGrammar registered(oldCdsl);

}  // namespace
