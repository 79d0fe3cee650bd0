#pragma once
// The print file of the reports whose pages carry the client's code at a fixed line of their
// head (outstanding statement badla option, vyaj badla statement), for the routing grammars:
// the report's first line and the page head above the heading (nobody's), then the heading,
// the code line and the statement's lines (the client's), mutated as real files go wrong:
// pages without a form feed, blank codes, codes off by a blank, heads longer or shorter than
// the look-ahead, a client met again later, text after the last page.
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
};

// Cuts inside the code field of every code line (and of any line that reads like one).
inline QList<qsizetype> codeFields(const Layout& l, const QByteArray& input) {
    QList<qsizetype> cuts;
    for (qsizetype at = input.indexOf("   CLIENT "); at >= 0; at = input.indexOf("   CLIENT ", at + 1)) {
        const qsizetype field = input.lastIndexOf('\n', at) + l.codeColumn;
        for (qsizetype c : {field, field + 1, field + 5})
            if (c < at && (cuts.isEmpty() || cuts.last() < c))
                cuts << c;
    }
    return cuts;
}

// How the input cut at cut ends, as the report is read: under a heading before its code line,
// or inside a code field with some of the code read, a 62; anywhere else a success (the line
// under the code line is read only to be dropped).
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
    if (heading < 0)
        return CutEnd::Split;
    // The code line: the last of the lines under the heading.
    qsizetype codeLine = heading;
    for (qsizetype n = 0; n < l.underHeading.size(); ++n) {
        const qsizetype end = in.indexOf('\n', codeLine);
        if (end < 0)
            return CutEnd::CutShort;
        codeLine = end + 1;
    }
    if (codeLine >= in.size())
        return CutEnd::CutShort;
    const QByteArrayView code = in.sliced(codeLine);
    if (code.contains('\n'))
        return CutEnd::Split;
    const qsizetype field = l.codeColumn - 1;
    if (code.size() <= field || code.size() >= field + 5 + 1)
        return CutEnd::Split;
    return code.sliced(field).trimmed().isEmpty() ? CutEnd::Split : CutEnd::CutShort;
}

class PrintFile : routing::PrintFileBase {
public:
    PrintFile(const Layout& l, quint32 seed) : PrintFileBase(seed), l_(l) {}

    QByteArray make() {
        // The report's first line is the header of every file the run creates: anyone's.
        QList<QByteArray> everyone = l_.codes;
        everyone << routing::NoOwner;
        line(l_.firstLine.leftJustified(64, ' ') + routing::droppedMarker(everyone.join('+'), ++serial_));
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client();
        // Lines after the last page: its client's when they follow it on its page; read ahead
        // after its form feed, their last line names no client, and they are nobody's.
        reportEnd(8, 6, "   End of statement", joined_ ? owner_ : routing::NoOwner, 64);
        return out_;
    }

private:
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        PrintFileBase::owned(l, owner, 64, end);
    }
    // A line above the code line: only the code line below names its owner, and a cut that
    // takes that line away (or cuts it inside its code) leaves the head nobody's.
    void head(const QByteArray& l, const QByteArray& owner) {
        line(l.leftJustified(64, ' ') + routing::headMarker(owner, ++serial_));
    }

    void client() {
        const QByteArray code = l_.codes[pick(int(l_.codes.size()))];
        const bool blankCode = chance(8);
        owner_ = blankCode ? routing::NoOwner : code;
        QByteArray field = blankCode ? QByteArray() : code;
        if (chance(10))
            field.prepend(' ');  // the code off by a blank
        const int pages = 1 + pick(3);
        for (int p = 0; p < pages; ++p) {
            // A page joined to the one before may come without its head. A head is its page's
            // client's; one glued to the page before may stay with that page's client.
            if (!(joined_ && chance(40))) {
                int headLines = int(l_.pageHead.size());
                if (chance(10))  // a head longer or shorter than the look-ahead
                    headLines += chance(50) ? -1 - pick(headLines) : 1 + pick(3);
                // The report's second line is read as text, never as a heading.
                if (out_.count('\n') == 1)
                    headLines = qMax(headLines, 1);
                const QByteArray headOwner = joined_ && before_ != owner_
                                                 ? QList<QByteArray>{before_, owner_}.join('+')
                                                 : owner_;
                for (int i = 0; i < headLines; ++i) {
                    const QByteArray text = i < l_.pageHead.size() ? l_.pageHead[i] : QByteArray("   Segment : Capital Market");
                    // Glued to the page before, a head has an owner whatever a cut leaves
                    // of the heading below it: that page's client.
                    if (joined_)
                        owned(text, headOwner);
                    else
                        head(text, headOwner);
                }
            }
            head(l_.heading, owner_);
            for (const QByteArray& u : l_.underHeading)
                head(u, owner_);
            owned(QByteArray(l_.codeColumn - 1, ' ') + field.leftJustified(6, ' ') + "   CLIENT " + code, owner_);
            PrintFileBase::line(l_.afterCode.leftJustified(64, ' ') + routing::droppedMarker(owner_, ++serial_));
            const int rows = pick(5);
            for (int i = 0; i < rows; ++i)
                owned("  RELIANCE INDUSTRIES       100     512.50", owner_);
            QByteArray end = "\f";
            if (chance(12))
                end.clear();  // the next page follows without a form feed
            else if (chance(5))
                end += "  ";  // blanks after the form feed: no page end either
            joined_ = !end.endsWith('\f');
            before_ = owner_;
            owned("                                                  Page " + QByteArray::number(p + 1), owner_, end);
        }
    }

    const Layout& l_;
    QByteArray owner_ = routing::NoOwner;
    bool joined_ = false;
    QByteArray before_;  // the owner of the page before
};

}  // namespace routing_pages
