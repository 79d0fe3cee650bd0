#pragma once
// The reading that the outstanding statement (badla option) and the vyaj badla statement
// share: pages whose head carries the client's code at a fixed line. A heading met in the
// main loop names the client a few lines below it. At every page end the next page's head is
// read ahead: a heading within the look-ahead names the client at its code line, else the
// look-ahead's last line does; a head longer than the look-ahead goes on to the heading that
// names its client before the page ends, or to the current client's own code line, which keeps
// the page his (a line showing his code otherwise names nobody: the look-ahead's last line
// decides). Every stretch of one client's text is handed over once it ends, the last one at
// the end of the input.
#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace split {

class SplitRun;

struct ClientPageLayout {
    bool (*isHeading)(QByteArrayView line);
    int linesToCodeLine;  // after the heading; the line after the code line is not copied
    qsizetype codeColumn;
    qsizetype codeWidth;
    int lookAheadLines;  // after a page end; the last of them holds a continuation page's code
};

struct ClientPageHooks {
    // A client's code field (untrimmed; empty when the file ended before the code line) was
    // taken from a heading, or from the head of a page after a page end.
    std::function<void(const QByteArray& field, bool atPageEnd)> takeClient;
    // The text gathered for the client of that field (never empty).
    std::function<void(const QByteArray& field, const QByteArray& text)> write;
};

// Reads the print file to its end from where the splitter left it; text holds what the
// splitter gathered before. A heading of another client while one's text is gathered hands
// that text over first. A file that ends under a heading (one read ahead included) before its
// code field is whole fails with 62: the text under that heading has no owner, and the run
// writes it as nobody's (the text being gathered is the run's unwritten text, whose header the
// splitter sets). A file that ends in a page head read ahead before any line of it named the
// page's client ends there: that head is nobody's, handed over with a blank field.
void splitClientPages(SplitRun& run, const ClientPageLayout& layout, QByteArray text,
                      const ClientPageHooks& hooks);

}  // namespace split
