// The routing grammar of the KPX client intimation, of both entries: the printer line heads
// every file and is nobody's; every other line is the letter's client's. Most of a letter is
// printed twice over itself and merged, or rebuilt as a table, their markers cut off: as they
// stand they reach no file unless a cut input ends before the line that merges them. A head
// reaches only a file it creates: its lines may stand in his files and need stand in none. The
// lines that reach his file unchanged carry his marker plainly. Real pages: printer control
// bytes before the heading, the heading again in the body, rulers, his address, openings of
// any length, lines and table rows that name another client, printed once or twice, a joint
// holder's or a pledgee's pair with the client label in the opening or after the total,
// clearing, market or signature pairs (a "We have" line after it), an off-market transfer
// (the market pair's word inside a line, merged with the line below as that pair is), a form
// feed at the start of the next page's first line. Mutated as real files go wrong: a letter
// end without its form feed, a letter that lost its table's close and its end before the next
// letter (the next letter's opening then mostly long), a letter cut after its client line or
// after its signature line (the next page's head follows), each told by the next page's head
// (the first page's shape); a short page naming no client between two letters, heads longer
// than the report's own count of head lines (the current entry), a form feed inside the
// instruction table (no letter end there), a blank code, a client again on the next page,
// repeated head lines, text after the last letter. The master holds a code that begins
// another (B0000 beside B00002), so that a code cut short read as the shorter one would show.
// The older entry reads its heads as a count of lines: its heads keep the first page's shape.
#include "split_special/kpx_intimation.h"
#include "support/routing.h"

namespace {

const char* const kCodes[] = {"A00001", "B00002", "C00003", "D00004", "E00005"};

class KpxPrintFile : routing::PrintFileBase {
public:
    KpxPrintFile(quint32 seed, bool old) : PrintFileBase(seed), old_(old) {}

    QByteArray make() {
        // Every file's printer line, joined with the first head line that follows it.
        line("\x1b@\x1bM " + routing::headerMarker(++serial_) + '*');
        const int letters = 1 + pick(5);
        for (int n = 0; n < letters; ++n)
            letter(n == letters - 1);
        if (chance(8)) {
            // The report's own end after the last letter: the last client's when his letter
            // lost its form feed, nobody's after a page end.
            if (out_.endsWith("\f\r\n"))
                owner_ = routing::NoOwner;
            owned("");
            owned("  End of intimations");
        }
        return out_;
    }

private:
    // A line of the client's that the splitter copies as it stands: its marker stands right of
    // every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& end = {}) { PrintFileBase::owned(l, owner_, 140, end); }
    // A line of the client's that reaches his file merged with the line below it or rebuilt,
    // its marker cut off: as it stands, only a cut input that ends before that line writes it.
    void merged(const QByteArray& l) {
        line(l.leftJustified(140, ' ') + routing::droppedBelowMarker(owner_, ++serial_));
    }
    // A head line: after a letter left open (no form feed, its table not closed, cut after its
    // client line or its signature line) the head lines above the next client line are read
    // as the open letter's, as they stand or merged, so they may stand in either client's file.
    void headLine(const QByteArray& l) {
        if (open_)
            line(l.leftJustified(140, ' ') + routing::marker(QList{previous_, owner_}, ++serial_) + "?^");
        else
            namedBelow(l);
    }
    // A line of the letter's head above its code: an input that ends before the code leaves
    // it nobody's.
    void namedBelow(const QByteArray& l) {
        line(l.leftJustified(140, ' ') + routing::optionalMarker(owner_, ++serial_) + '^');
    }
    QByteArray otherCode() {
        QByteArray other;
        do
            other = kCodes[pick(5)];
        while (owner_ == other);
        return other;
    }

    void head() {
        // A head longer than the report's own count of head lines: it still goes to the
        // client its client line names. The head after a letter left open has the first
        // page's shape, by which it is told; the older entry's heads are a count of lines.
        const bool glued = open_ && !first_;
        const bool longHead = old_ ? false : glued ? firstLong_ : chance(4);
        const bool overprint = old_ ? false : glued ? firstOverprint_ : chance(5);
        const bool headingTwice = old_ ? false : glued ? firstHeadingTwice_ : chance(5);
        // The client label at column 3, now and then at column 1 or 4 (the code at 12-17).
        label_ = glued ? firstLabel_ : chance(90) ? QByteArray("  Client :") : chance(50) ? QByteArray("Client :  ") : QByteArray("   Client :");
        if (first_) {
            firstLong_ = longHead;
            firstOverprint_ = overprint;
            firstHeadingTwice_ = headingTwice;
            firstLabel_ = label_;
        }
        // A page end whose form feed begins the next page's first line.
        QByteArray feed = feedNext_ ? QByteArray("\f") : QByteArray();
        if (!first_ && !feedNext_)
            headLine("");
        feedNext_ = false;
        if (!old_ && chance(20)) {  // printer control bytes before the heading
            headLine(feed + "\x1b@\x12\x0f");
            feed.clear();
        }
        headLine(feed + (old_ && chance(20) ? "\x1b@\x12\x0f" : "") +
                 "                                   KPX DEPOSITORY PARTICIPANT");
        if (headingTwice) {  // the heading printed twice over itself (a form feed before it once)
            QByteArray again = out_.mid(out_.lastIndexOf("\r\n", out_.size() - 3) + 2);
            if (again.startsWith('\f'))
                again.remove(0, 1);
            out_ += again;
        }
        headLine(chance(10) ? "                                        Client Intimation"
                          : "                                        CLIENT INTIMATION");
        headLine("                              DP ID : IN300001");
        if (overprint) {  // an overprinted head line: the same line twice
            headLine("  ------------------------------------------------------------");
            out_ += out_.mid(out_.lastIndexOf("\r\n", out_.size() - 3) + 2);
        } else {
            headLine("  ------------------------------------------------------------");
        }
        headLine("  Date : 02/01/2004");
        headLine("  Ref  : KPX/INT/2004");
        if (longHead) {
            for (int i = 0; i < 16; ++i)
                headLine("  Note " + QByteArray::number(i));
        }
        headLine("  To,");
        headLine("");
        headLine("  ------------------------------------------------------------");
    }

    // A joint holder's or a pledgee's pair: the client label, then the label with his code.
    void holderPair(bool merge) {
        const QByteArray first = "  Client :";
        const QByteArray second = "  Client : " + otherCode() + (chance(50) ? " MR HOLDER (joint holder)" : " GAMMA LTD (pledgee of the above)");
        if (merge) {
            merged(first);
            merged(second);
        } else {
            owned(first);
            owned(second);
        }
    }
    // Now and then a pair or two, or a client line alone, with the client label in the
    // letter's body, a "We have" line after it.
    void holders() {
        if (!chance(10))
            return;
        if (chance(20)) {
            owned("  Client : " + otherCode() + " GAMMA LTD (pledgee of the above)");
        } else {
            holderPair(false);
            if (chance(30))
                holderPair(false);
        }
        owned("  We have noted the pledge of the shares above in favour of the pledgee.");
    }

    void letter(bool last) {
        QByteArray code = kCodes[pick(5)];
        // After a letter left open a client again would be his letter's text.
        while (open_ && code == previous_)
            code = kCodes[pick(5)];
        const bool blankCode = chance(8);
        const QByteArray field = blankCode ? QByteArray(6, ' ') : code;
        // The same client as the letter before continues his file: his pages join.
        owner_ = blankCode ? routing::NoOwner : code;
        head();
        first_ = false;
        open_ = false;
        namedBelow(label_.leftJustified(102, ' ') + "BO ID : ");
        merged(label_.leftJustified(11, ' ') + field + " MR CLIENT " + code + QByteArray(60, ' ') + "1201090000");
        if (!last && chance(8)) {
            // The letter is cut after its client line: the next letter's head follows.
            open_ = true;
            previous_ = owner_;
            return;
        }
        merged("  Address : 12 DALAL STREET");
        merged("  Address : 12 DALAL STREET, FORT, MUMBAI");
        // A joint holder's pair in the opening, merged as its pairs are.
        if (chance(10))
            holderPair(true);
        // An opening of any length: more address, nominee and bank lines, each printed twice,
        // down to "We have" (the last one now and then printed once). After a letter left open
        // it is the opening that tells a new letter from a client named in the one before.
        if (chance(open_ ? 75 : 40)) {
            const int more = 1 + pick(30);
            for (int i = 0; i < more; ++i) {
                const QByteArray n = QByteArray::number(i / 2);
                merged(i % 2 == 0 ? "  Nominee " + n + " : MRS LATA"
                                  : "  Nominee " + n + " : MRS LATA KUMAR, 4 SEA VIEW, WORLI, MUMBAI 400018");
            }
        }
        // On a later page of his letter the line below runs on from this one: where it
        // arrives, it may arrive joined.
        line(QByteArray("  We have received the following instructions from you :").leftJustified(140, ' ') +
             routing::optionalMarker(owner_, ++serial_) + '*');
        // On a later page of his letter this line runs on from the "We have" line.
        line(QByteArray(140, ' ') + routing::optionalMarker(owner_, ++serial_));
        if (chance(10))  // a line that names another client, before the table
            owned("  Shares to be received from Client : " + otherCode() + " under the transfer below");
        // A form feed inside the table is no letter end: the letter goes on.
        owned("|ISIN         |SecurityName |Quantity    |Date     |Exec Date|Instr No     |Counter BO   |Remarks");
        owned("|             |             |            |         |         |             |             |",
              chance(5) ? "\f" : "");
        const QByteArray rule =
            "+-------------+-------------+------------+---------+---------+-------------+-------------+--------------------------------+------------+";
        owned(rule);
        const int rows = 1 + pick(3);
        // The letter loses its table's close and its end after a row, or after a ruler: the
        // next letter's head follows inside the table.
        const int cutAfter = !last && chance(8) ? pick(2 * rows) : -1;
        for (int i = 0; i < 2 * rows; i += 2) {
            // A row printed twice: its first copy stands where a ruler may, and the table
            // drops it. A row naming a counterparty names him on both copies.
            const QByteArray row =
                chance(15) ? " INE002A01018  RELIANCE IND  100          02/01/04  03/01/04  INS000001     "
                             "1201090000009 FROM Client : " + otherCode() + "             EXECUTED"
                           : " INE002A01018  RELIANCE IND  100          02/01/04  03/01/04  INS000001     "
                             "1201090000009 DELIVERY                         EXECUTED";
            if (chance(20))
                merged(row);
            else
                owned(rule);
            if (i == cutAfter) {
                open_ = true;
                previous_ = owner_;
                return;
            }
            merged(row);
            if (i + 1 == cutAfter) {
                open_ = true;
                previous_ = owner_;
                return;
            }
        }
        merged("  overprint end");
        merged("  Total Instructions :");
        merged("  Total Instructions :      1");
        holders();
        merged("  Clearing Member : ICICI");
        merged("  Clearing Member : ICICI BANK LIMITED            CM ID 001");
        holders();
        if (chance(20)) {
            merged("MARKET TYPE : NORMAL                                        SETTLEMENT NO : ");
            merged("MARKET TYPE : NORMAL ROLLING                                           2004001");
        } else {
            merged("  Market Type : NORMAL                                      Settlement No : ");
            merged("  Market Type : NORMAL ROLLING                                         2004001");
        }
        holders();
        owned("  Kindly acknowledge receipt of this intimation.");
        owned("  Discrepancies, if any, to be reported within 7 days.");
        if (!last && chance(8)) {
            // The letter is cut after its signature line: it stands as it is, or merged with
            // the next page's head line it is taken to pair with.
            line(QByteArray("  Signature of the                                                   Client")
                     .leftJustified(140, ' ') +
                 routing::optionalMarker(owner_, ++serial_));
            open_ = true;
            previous_ = owner_;
            return;
        }
        merged("  Signature of the                                                   Client");
        merged("  ____________________________");
        merged("  Signature of the                                                   Client / Authorised Person");
        owned("  Thanking you,");
        if (chance(10)) {  // a transfer that names another client: the market pair's word in a line
            merged("    OFF-MARKET TRANSFER TO " + otherCode() + " (COUNTERPARTY)");
            merged("    100 RELIANCE INDUSTRIES ON 02/01/2004");
        }
        holders();
        if (chance(10)) {  // a line that names another client, now and then printed twice
            const QByteArray pledge = "  Shares of the pledge of Client : " + otherCode() + " released to you";
            owned(pledge);
            if (chance(30))
                owned(pledge);
        }
        if (chance(10))  // the firm's heading again in the body
            owned("                                   KPX DEPOSITORY PARTICIPANT");
        const int body = pick(3);
        for (int i = 0; i < body; ++i)
            owned("  Thanking you,");
        // A letter end without its form feed: the next letter's head follows at once.
        const bool feed = !chance(last ? 30 : 10);
        // The form feed at the start of the next page's first line.
        feedNext_ = feed && !last && !old_ && chance(10);
        owned("                                        For KPX DP", feed && !feedNext_ ? "\f" : "");
        open_ = !feed;
        previous_ = owner_;
        if (feed && !feedNext_ && !last && !old_ && chance(8)) {
            // A short page between two letters that names no client: nobody's.
            owner_ = routing::NoOwner;
            owned("");
            owned("  NOTICE TO ALL CLIENTS : OFFICE CLOSED ON 26/01/2004");
            owned("  ------------------------------------------------------------", "\f");
        }
    }

    const bool old_;          // the older entry: heads of its count of lines
    QByteArray owner_;
    QByteArray previous_;  // the owner of the letter before
    bool open_ = false;    // the letter before ended without its form feed or its table's close
    bool feedNext_ = false;  // the page's form feed begins the next page's first line
    bool firstLong_ = false, firstOverprint_ = false, firstHeadingTwice_ = false;  // the first page's head
    QByteArray label_, firstLabel_;  // the client label as the page's client pair prints it
    bool first_ = true;
};

using CutEnd = routing::Grammar::CutEnd;

bool isPairLine(const QByteArray& l) { return l.left(11).contains("Client :") && l.contains("BO ID :"); }
bool isWeHave(const QByteArray& l) { return l.mid(2, 7) == "We have"; }
qsizetype nextWhere(const QList<QByteArray>& lines, qsizetype from, bool (*test)(const QByteArray&)) {
    for (qsizetype i = from; i < lines.size(); ++i)
        if (test(lines[i]))
            return i;
    return -1;
}

// A line of a joint holder's or a pledgee's pair, or the line after it, in a letter's body: read
// as any line of the letter.
bool isHolderLine(const QByteArray& l) { return (l.startsWith("  Client :") && !isPairLine(l)) || l.startsWith("  We have noted"); }

// How a run ends when the input stops inside or after each line of a generated file: a 62
// wherever the report reads on without testing for the end (the first letter's head, a client
// line's second line on the first page, an opening, the instruction table down to the line
// after the acknowledgement, a pair merged as the market pair is and the line after it; the
// older entry's page head after its count of lines read while the file has lines), a split
// elsewhere: a line that names a client in a letter's body ends the input as well as any other.
QList<CutEnd> lineEnds(const QList<QByteArray>& lines, bool old) {
    const qsizetype n = lines.size();
    QList<CutEnd> ends(n, CutEnd::Split);
    auto cutShort = [&](qsizetype from, qsizetype to) {  // [from, to)
        for (qsizetype i = from; i < to && i < n; ++i)
            ends[i] = CutEnd::CutShort;
    };
    ends[0] = CutEnd::CutShort;  // the printer line: the first head is read on without a test
    enum class Start { First, AfterFeed, OpenBody, OpenTable } start = Start::First;
    qsizetype i = 1;
    while (i < n) {
        qsizetype pair = nextWhere(lines, i, isPairLine);
        if (pair < 0)
            break;  // the report's own end after the last letter
        const qsizetype weHave = nextWhere(lines, pair, isWeHave);
        if (start == Start::First || start == Start::OpenTable) {
            cutShort(i, pair + 1);
            if (start == Start::First)
                cutShort(pair + 1, pair + 2);
        } else {
            // The search for the client line reads on while the input has lines; the line
            // after the label is read on without a test. The older entry reads the two lines
            // above the client line after a page end's count of lines without a test.
            ends[pair] = CutEnd::CutShort;
            if (old && start == Start::AfterFeed)
                cutShort(pair - 2, pair);
        }
        if (old)  // the older entry reads the opening after the client line's second line
            ends[pair + 1] = CutEnd::CutShort;
        // A letter cut after its client line: the next letter's head and client label are
        // read as its opening; the next client's code line may end the input.
        for (qsizetype next = nextWhere(lines, pair + 1, isPairLine); next >= 0 && next < weHave;
             next = nextWhere(lines, pair + 1, isPairLine)) {
            cutShort(pair + 2, next + 1);
            pair = next;
            if (old)
                ends[pair + 1] = CutEnd::CutShort;
        }
        cutShort(pair + 2, weHave);
        qsizetype k = weHave + 1;
        const qsizetype table = nextWhere(lines, k, [](const QByteArray& l) { return l.contains("SecurityName"); });
        if (weHave < 0 || table < 0)
            break;
        const qsizetype total = nextWhere(lines, table, [](const QByteArray& l) { return l.startsWith("  Total Instructions"); });
        const qsizetype nextPair = nextWhere(lines, table, isPairLine);
        if (nextPair >= 0 && (total < 0 || nextPair < total)) {  // the table never closed
            cutShort(table, nextPair);
            start = Start::OpenTable;
            i = nextPair;
            continue;
        }
        if (total < 0)
            break;
        const qsizetype signature = nextWhere(lines, total, [](const QByteArray& l) { return l.contains("Authorised Person"); });
        const qsizetype afterSignature = nextWhere(lines, total, isPairLine);
        if (afterSignature >= 0 && (signature < 0 || afterSignature < signature)) {
            // The letter cut after its signature line: the three lines after it are read
            // as the acknowledgement's, unless the next client line comes among them.
            const qsizetype cut = nextWhere(lines, total, [](const QByteArray& l) {
                return l.startsWith("  Signature of the ");
            });
            cutShort(table, qMin(cut + 3, afterSignature + 1));
            for (qsizetype k = table; k < cut; ++k)
                if (isHolderLine(lines[k]))
                    ends[k] = CutEnd::Split;
            start = Start::OpenBody;
            i = cut + 1;
            continue;
        }
        if (signature < 0)
            break;
        cutShort(table, signature + 1);
        for (qsizetype k = table; k < signature; ++k)
            if (isHolderLine(lines[k]))
                ends[k] = CutEnd::Split;
        const qsizetype end = nextWhere(lines, signature + 1, [](const QByteArray& l) {
            return l.startsWith("                                        For KPX DP");
        });
        if (end < 0)
            break;
        for (qsizetype k = signature + 1; k < end; ++k)
            if (lines[k].startsWith("    OFF-MARKET TRANSFER"))
                cutShort(k, k + 2);
        start = lines[end].contains('\f') ? Start::AfterFeed : Start::OpenBody;
        i = end + 1;
    }
    return ends;
}

CutEnd cutEnd(const QByteArray& input, qsizetype cut, bool old) {
    const QList<QByteArray> lines = input.left(input.endsWith("\r\n") ? input.size() - 2 : input.size()).split('\n');
    // The line the input now ends in: the one ending at the cut, or the one cut inside.
    qsizetype at = 0;
    qsizetype line = 0;
    while (line + 1 < lines.size() && at + lines[line].size() + 1 < cut) {
        at += lines[line].size() + 1;
        ++line;
    }
    if (cut <= 0)
        return CutEnd::CutShort;
    // The input ending inside a client line's code, before its last column.
    if (line > 0 && isPairLine(lines[line - 1]) && cut - at < 17)
        return CutEnd::CutShort;
    return lineEnds(lines, old)[line];
}

routing::Grammar kpxIntimation(bool old) {
    routing::Grammar g;
    g.name = old ? QStringLiteral("kpx_intimation_old") : QStringLiteral("kpx_intimation");
    // The first client of a run follows the e-mail flag like every other.
    g.master = {{QStringLiteral("A00001"), true, {}},
                {QStringLiteral("B00002"), true, QStringLiteral("G1")},
                {QStringLiteral("C00003"), false, QStringLiteral("G1")},
                {QStringLiteral("D00004"), false, {}},
                {QStringLiteral("B0000"), true, {}}};
    g.generate = [old](quint32 seed) { return KpxPrintFile(seed, old).make(); };
    g.command = old ? SplitDmatKpx : MnuSplitfilesDmatKpxNew;
    g.codeFields = [](const QByteArray& in) {
        QList<qsizetype> cuts = routing::labelCuts(in, "  Client : ", 6);
        cuts << routing::labelCuts(in, "Client :   ", 6) << routing::labelCuts(in, "   Client :", 6);
        return cuts;
    };
    g.cutEnd = [old](const QByteArray& input, qsizetype cut) { return cutEnd(input, cut, old); };
    return g;
}

routing::Grammar kpxIntimationNew() { return kpxIntimation(false); }
routing::Grammar kpxIntimationOld() { return kpxIntimation(true); }

const routing::RegisterGrammar registered(kpxIntimationNew);
const routing::RegisterGrammar registeredOld(kpxIntimationOld);

}  // namespace
