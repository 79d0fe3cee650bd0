#pragma once
// The print file of the reports whose pages carry the client's code at a fixed line of their
// head (outstanding statement badla option, vyaj badla statement), for the routing grammars:
// the report's first line, then pages. A client's page has a head (nobody's until the code
// line below names its client), the heading, the code line and the statement's lines; his
// continuation page may come without a heading, his code line standing on the look-ahead's
// last line or below it (a head one or two lines longer: a page counter, a line naming another
// client at the code's columns; or longer still); another client's heading may start lower on
// a page; a page, most often a short one, may name nobody.
// Heads run shorter or 1 to 30 lines longer than the look-ahead (boxes, rulers across the
// code's columns, a name and address, blank lines); statement lines name other clients' codes
// at the code's columns and elsewhere. Mutated as real files go wrong: pages without a form
// feed, blank codes, codes off by a blank, text after the last page. On a whole file every
// line has one owner.
#include "support/routing.h"

#include <QByteArray>
#include <QList>

namespace routing_pages {

struct Layout {
    QByteArray firstLine;        // the report's first line, the header of every file
    QList<QByteArray> pageHead;  // the head above the heading
    QByteArray heading;
    QList<QByteArray> underHeading;  // the lines between the heading and the code line
    qsizetype codeColumn;
    QByteArray afterCode;  // the line under the code line, which the splitter drops
    QList<QByteArray> codes;  // some the master lacks, some no file name can hold
    int lookAheadLines;  // read after a page end; the last holds a continuation page's code
};

inline constexpr int kLineWidth = 64;  // every column the splitters read; the marker after it
inline constexpr qsizetype kCodeWidth = 6;
inline constexpr QByteArrayView kCodeLineMark = "   CLIENT ";  // after the code field of a code line

// Cuts inside the code field of every code line (and of any line that reads like one).
inline QList<qsizetype> codeFields(const Layout& l, const QByteArray& input) {
    QList<qsizetype> cuts;
    for (qsizetype at = input.indexOf(kCodeLineMark); at >= 0; at = input.indexOf(kCodeLineMark, at + 1)) {
        const qsizetype field = input.lastIndexOf('\n', at) + l.codeColumn;
        // After each of the code's first characters too: K17 cut to K1 reads as K1's code.
        for (qsizetype c : {field, field + 1, field + 2, field + 5})
            if (c < at && (cuts.isEmpty() || cuts.last() < c))
                cuts << c;
    }
    return cuts;
}

// How the input cut at cut ends, as the report is read: under a heading before its code line,
// or inside the code field of a code line (under a heading, or a continuation page's on the
// look-ahead's last line) with some of the code read, a 62; anywhere else a success (the line
// under the code line is read only to be dropped; a head the input ends in is nobody's).
inline routing::Grammar::CutEnd cutEnd(const Layout& l, const QByteArray& input, qsizetype cut) {
    using CutEnd = routing::Grammar::CutEnd;
    if (cut <= 0)
        return CutEnd::CutShort;  // not even the report's first line
    const QByteArrayView in = QByteArrayView(input).first(cut);
    // The last heading line the input holds whole.
    qsizetype heading = -1;
    for (qsizetype at = 0; at < in.size();) {
        const qsizetype end = in.indexOf('\n', at);
        if (end < 0)
            break;
        if (in.sliced(at).startsWith(l.heading))
            heading = end + 1;
        at = end + 1;
    }
    // The input ends under it before its code line.
    if (heading >= 0) {
        qsizetype codeLine = heading;
        for (qsizetype n = 0; n < l.underHeading.size(); ++n) {
            const qsizetype end = in.indexOf('\n', codeLine);
            if (end < 0)
                return CutEnd::CutShort;
            codeLine = end + 1;
        }
        if (codeLine >= in.size())
            return CutEnd::CutShort;
    }
    // Or inside the code of a code line (a heading's, or a continuation page's on the
    // look-ahead's last line), the line cut where its code field holds some of the code.
    const qsizetype field = l.codeColumn - 1;
    const qsizetype lineStart = in.lastIndexOf('\n') + 1;
    const QByteArrayView cutLine = in.sliced(lineStart);
    const QByteArrayView whole = QByteArrayView(input).sliced(lineStart);
    const bool codeLine = whole.size() >= field + kCodeWidth + kCodeLineMark.size() &&
                          whole.sliced(field + kCodeWidth).startsWith(kCodeLineMark);
    if (codeLine && cutLine.size() > field && cutLine.size() < field + kCodeWidth &&
        !cutLine.sliced(field).trimmed().isEmpty())
        return CutEnd::CutShort;
    return CutEnd::Split;
}

class PrintFile : routing::PrintFileBase {
public:
    PrintFile(const Layout& l, quint32 seed) : PrintFileBase(seed), l_(l) {}

    QByteArray make() {
        // The report's first line is the header of every file the run creates.
        line(l_.firstLine.leftJustified(kLineWidth, ' ') + routing::headerMarker(++serial_));
        const int pages = 1 + pick(8);
        for (int p = 0; p < pages; ++p)
            page(p);
        // Lines after the last page: its client's when they follow it on its page; read ahead
        // after its form feed, no line of them names a client, and they are nobody's.
        reportEnd(8, 6, "   End of statement", joined_ ? owner_ : routing::NoOwner, kLineWidth);
        return out_;
    }

private:
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        PrintFileBase::owned(l, owner, kLineWidth, end);
    }
    // A line above the code line: only the code line below names its owner, and a cut that
    // takes that line away (or cuts it inside its code) leaves the head nobody's.
    void head(const QByteArray& l, const QByteArray& owner) {
        line(l.leftJustified(kLineWidth, ' ') + routing::headMarker(owner, ++serial_));
    }
    QByteArray codeLine(const QByteArray& field, const QByteArray& code) const {
        return QByteArray(l_.codeColumn - 1, ' ') + field.leftJustified(kCodeWidth, ' ') + kCodeLineMark.toByteArray() + code;
    }
    // Blanks where the code stands.
    bool blankAtCode(const QByteArray& l) const {
        return l.leftJustified(kLineWidth, ' ').mid(l_.codeColumn - 1, kCodeWidth).trimmed().isEmpty();
    }
    QByteArray layoutCode() { return l_.codes[pick(int(l_.codes.size()))]; }
    // A code of another client than the current one.
    QByteArray otherCode() {
        QByteArray c = layoutCode();
        while (c == code_)
            c = layoutCode();
        return c;
    }

    // A line of a head longer than the page's: a box, a ruler across the code's columns, a
    // name and address, a blank line, a transfer naming a client other than the current one at
    // the code's columns.
    QByteArray extraHeadLine() {
        switch (pick(8)) {
        case 0:
            return '+' + QByteArray(kLineWidth - 2, '-') + '+';
        case 1:
            return QByteArray(kLineWidth, '-');
        case 2:
            return "| 12A KALBADEVI ROAD, MUMBAI 400002" + QByteArray(kLineWidth - 36, ' ') + '|';
        case 3:
            return "| TO," + QByteArray(kLineWidth - 6, ' ') + '|';
        case 4:
            return "   MR BHASKAR SEVEN, 12 MG ROAD, PUNE 411001";
        case 5:
            return {};
        case 6:
            return QByteArray(l_.codeColumn - 1, ' ') + otherCode().leftJustified(kCodeWidth, ' ') + " TRANSFER RECEIVED";
        default:
            return "   Segment : Capital Market";
        }
    }

    // A statement line of the owner's; some name another client's code, at the code's own
    // columns or elsewhere, and some are blank.
    void row() {
        QByteArray text = "  RELIANCE INDUSTRIES       100     512.50";
        if (chance(15))
            text = QByteArray(l_.codeColumn - 1, ' ') + otherCode().leftJustified(kCodeWidth, ' ') + " TRANSFER 100";
        else if (chance(10))
            text = "  PAY-IN FROM " + otherCode() + " ADJUSTED";
        else if (chance(8))
            text.clear();
        owned(text, owner_);
    }

    // The heading, the lines under it and the code line of a client; the line under the code
    // line is dropped when the heading is read in the page, kept when it is read ahead (the
    // page's first heading after a page end).
    void block(const QByteArray& code, bool blankCode, bool readAhead = false) {
        owner_ = blankCode ? routing::NoOwner : code;
        field_ = blankCode ? QByteArray() : code;
        if (chance(10))
            field_.prepend(' ');  // the code off by a blank
        blankClient_ = blankCode;
        named_ = true;
        head(l_.heading, owner_);
        for (const QByteArray& u : l_.underHeading)
            head(u, owner_);
        owned(codeLine(field_, code), owner_);
        PrintFileBase::line(l_.afterCode.leftJustified(kLineWidth, ' ') +
                            (readAhead ? routing::marker(owner_, ++serial_) : routing::droppedMarker(owner_, ++serial_)));
    }

    void page(int p) {
        const bool afterFeed = p > 0 && !joined_;
        if ((p == 0 || afterFeed) && chance(10)) {
            pageOfNobody(p == 0);
            return;
        }
        if (afterFeed && continues_ && chance(25)) {
            continuationPage(p);
        } else {
            const bool sameClient = named_ && owner_ != routing::NoOwner && chance(40);
            const QByteArray code = sameClient ? code_ : layoutCode();
            const bool blankCode = !sameClient && chance(8);
            headedPage(p, code, blankCode);
        }
        for (int i = pick(5); i > 0; --i)
            row();
        // Another client's heading lower on the page.
        if (chance(15)) {
            code_ = layoutCode();
            block(code_, chance(8));
            for (int i = pick(3); i > 0; --i)
                row();
        }
        foot(p);
    }

    // A page whose head is followed by the heading of the client it names.
    void headedPage(int p, const QByteArray& code, bool blankCode) {
        const QByteArray owner = blankCode ? routing::NoOwner : code;
        QList<QByteArray> lines;
        // A page joined to the one before may come without its head.
        if (!(joined_ && chance(40))) {
            const int standard = int(l_.pageHead.size());
            int headLines = standard;
            int extra = 0;
            if (chance(15))
                extra = 1 + pick(30);  // a head longer than the look-ahead
            else if (chance(8))
                headLines -= 1 + pick(standard);  // or shorter
            // The report's second line is read as text, never as a heading.
            if (p == 0)
                headLines = qMax(headLines, 1);
            const int boxAt = pick(headLines + 1);
            for (int i = 0; i < headLines; ++i) {
                if (i == boxAt)
                    for (int e = 0; e < extra; ++e)
                        lines << extraHeadLine();
                lines << l_.pageHead[i % standard];
            }
            if (boxAt == headLines)
                for (int e = 0; e < extra; ++e)
                    lines << extraHeadLine();
        }
        // Whose head it is. Glued to the page before, it is that page's client's whatever a
        // cut leaves of the heading below it. After a page end, the heading's client's, named
        // below; but where the look-ahead's last line holds the blank of the client before
        // (a blank code line's), it continues that client's page, nobody's, up to the heading.
        QByteArray headOwner = owner;
        bool named = !joined_;
        if (joined_) {
            headOwner = owner_;
        } else if (p > 0 && lines.size() >= l_.lookAheadLines && blankClient_ &&
                   blankAtCode(lines[l_.lookAheadLines - 1])) {
            headOwner = routing::NoOwner;
            named = false;
        }
        for (const QByteArray& text : lines) {
            if (named)
                head(text, headOwner);
            else
                owned(text, headOwner);
        }
        code_ = code;
        block(code, blankCode, p > 0 && named);
    }

    // The client's next page without a heading: his code line on the look-ahead's last line,
    // or below it under a longer head (a client whose code line is blank has none such).
    void continuationPage(int) {
        int extra = 0;
        if (owner_ != routing::NoOwner) {
            if (chance(35))
                extra = 1 + pick(2);
            else if (chance(10))
                extra = 1 + pick(30);
        }
        const int extraAt = pick(l_.lookAheadLines);
        for (int i = 0; i < l_.lookAheadLines; ++i) {
            if (i == extraAt)
                for (int e = 0; e < extra; ++e)
                    head(continuationHeadLine(), owner_);
            if (i + 1 < l_.lookAheadLines)
                head(i < l_.pageHead.size() ? l_.pageHead[i] : QByteArray("                             (continued)"), owner_);
        }
        owned(codeLine(field_, code_), owner_);
    }

    // A line that makes a continuation head longer: a page counter, a transfer naming another
    // client at the code's columns, or any line of a longer head.
    QByteArray continuationHeadLine() {
        switch (pick(3)) {
        case 0:
            return "                              Page " + QByteArray::number(2 + pick(8)) + " of 9";
        case 1:
            return QByteArray(l_.codeColumn - 1, ' ') + otherCode().leftJustified(kCodeWidth, ' ') + " OFF-MARKET TRANSFER";
        default:
            return extraHeadLine();
        }
    }

    // A page that names no client, with its form feed: most shorter than the look-ahead,
    // some longer.
    void pageOfNobody(bool first) {
        int lines = 1 + pick(chance(70) ? l_.lookAheadLines : l_.lookAheadLines + 10);
        // The report's second line is read as text: a page end there would not be seen.
        if (first)
            lines = qMax(lines, 2);
        for (int i = 0; i + 1 < lines; ++i)
            owned(i % 2 ? QByteArray("                             Rates are settlement rates")
                        : QByteArray("                             NOTES TO THE STATEMENT"),
                  routing::NoOwner);
        // Below the look-ahead's last line, its foot may name another client's code at the
        // code's columns: the look-ahead's last line decides, not the foot. (The current
        // client's code there, as his code line prints it, would be his code line again: his
        // continuation page.)
        QByteArray foot = "                                                  Notes";
        if (lines > l_.lookAheadLines && chance(30))
            foot = QByteArray(l_.codeColumn - 1, ' ') + otherCode().leftJustified(kCodeWidth, ' ') + " CARRIED FORWARD";
        owned(foot, routing::NoOwner, "\f");
        joined_ = false;
        continues_ = false;
        // Its blank look-ahead line continues the pages of a client whose code line is blank.
        blankClient_ = blankClient_ && lines > l_.lookAheadLines;
    }

    void foot(int p) {
        QByteArray end = "\f";
        if (chance(12))
            end.clear();  // the next page follows without a form feed
        else if (chance(5))
            end += "  ";  // blanks after the form feed: no page end either
        joined_ = !end.endsWith('\f');
        continues_ = !joined_;
        owned("                                                  Page " + QByteArray::number(p + 1), owner_, end);
    }

    const Layout& l_;
    QByteArray owner_ = routing::NoOwner;
    QByteArray code_;   // the current client's code
    QByteArray field_;  // his code field as his code line has it
    bool named_ = false;        // a code line came
    bool blankClient_ = false;  // the current client's code line is blank
    bool joined_ = false;       // the page before ended without its form feed
    bool continues_ = false;    // the page before was the current client's, with its form feed
};

}  // namespace routing_pages
