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

class PrintFile : routing::PrintFileBase {
public:
    PrintFile(const Layout& l, quint32 seed) : PrintFileBase(seed), l_(l) {}

    QByteArray make() {
        line(l_.firstLine);
        const int clients = 1 + pick(5);
        for (int c = 0; c < clients; ++c)
            client();
        reportEnd(8, 6, "   End of statement", owner_, 64);
        return out_;
    }

private:
    // A client's line: its marker stands right of every column the splitter reads.
    void owned(const QByteArray& l, const QByteArray& owner, const QByteArray& end = {}) {
        PrintFileBase::owned(l, owner, 64, end);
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
            // A page joined to the one before may come without its head.
            if (!(joined_ && chance(40))) {
                int headLines = int(l_.pageHead.size());
                if (chance(10))  // a head longer or shorter than the look-ahead
                    headLines += chance(50) ? -1 - pick(headLines) : 1 + pick(3);
                for (int i = 0; i < headLines; ++i)
                    line(i < l_.pageHead.size() ? l_.pageHead[i] : QByteArray("   Segment : Capital Market"));
            }
            owned(l_.heading, owner_);
            for (const QByteArray& u : l_.underHeading)
                owned(u, owner_);
            owned(QByteArray(l_.codeColumn - 1, ' ') + field.leftJustified(6, ' ') + "   CLIENT " + code, owner_);
            line(l_.afterCode);
            const int rows = pick(5);
            for (int i = 0; i < rows; ++i)
                owned("  RELIANCE INDUSTRIES       100     512.50", owner_);
            QByteArray end = "\f";
            if (chance(12))
                end.clear();  // the next page follows without a form feed
            else if (chance(5))
                end += "  ";  // blanks after the form feed: no page end either
            joined_ = !end.endsWith('\f');
            owned("                                                  Page " + QByteArray::number(p + 1), owner_, end);
        }
    }

    const Layout& l_;
    QByteArray owner_ = routing::NoOwner;
    bool joined_ = false;
};

}  // namespace routing_pages
