#include "split/client_pages.h"

#include "platform/errors.h"
#include "platform/text.h"
#include "split/run_frame.h"

#include <functional>
#include <utility>

namespace split {

namespace {

using AheadLine = SplitRun::AheadLine;

// Up to n lines, stopping at the end of the input, each appended with CR LF to text; last
// becomes the last line read. Returns how many were read.
int readLines(SplitRun& run, QByteArray& text, int n, QByteArrayView& last) {
    int read = 0;
    for (; read < n && run.readLine(last); ++read) {
        text += last;
        text += "\r\n";
    }
    return read;
}

// The line without the blanks at its end.
QByteArrayView withoutTrailingBlanks(QByteArrayView l) {
    while (!l.isEmpty() && l.back() == ' ')
        l.chop(1);
    return l;
}

// What the lines read after a page end tell of the page's client.
enum class PageHead {
    CodeLine,         // the last line taken names him: a heading's code line, or the
                      // look-ahead's last line
    OwnLines,         // the page ended inside the look-ahead: its last line decides
    CutUnderHeading,  // the input ended under a heading before its code line
    NotNamed,         // the input ended before any line of the head named its client
};

}  // namespace

void splitClientPages(SplitRun& run, const ClientPageLayout& layout, QByteArray gathered,
                      const ClientPageHooks& hooks) {
    QByteArray& text = run.unwritten().text;  // the current client's text since the last write
    text = std::move(gathered);
    QByteArray field;  // the current client's code field, untrimmed
    bool named = false;  // a code line was read: the text is that field's, blank or not
    // The field is a blank code line's (under a heading): a client whose code is blank, whose
    // continuation pages repeat that blank. A blank read elsewhere names nobody.
    bool blankCodeLine = false;
    // The line that named the current client (his heading's code line, or the look-ahead's last
    // line) up to his code, trailing blanks aside: a continuation page repeats his code line as
    // his first page printed it.
    QByteArray ownCodeLine;
    auto upToCode = [&](QByteArrayView l) {
        return withoutTrailingBlanks(l.first(qMin(l.size(), layout.codeColumn - 1 + layout.codeWidth)));
    };
    auto nameBy = [&](QByteArrayView codeLine) { ownCodeLine = upToCode(codeLine).toByteArray(); };
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    QByteArrayView last;
    SplitRun::Ahead ahead;  // the head of the next page, as far as it was read
    SplitRun::Ahead past;   // a head longer than the look-ahead, from its last line to the heading
    auto codeOf = [&](QByteArrayView l) {
        return text::field(l, layout.codeColumn, layout.codeWidth);
    };
    // The code line is the input's last and stops inside its code field: the rest of the code
    // was never read.
    auto cutInField = [&](QByteArrayView codeLine) {
        return codeLine.size() >= layout.codeColumn &&
               codeLine.size() < layout.codeColumn + layout.codeWidth - 1 &&
               !text::trimBlanks(codeOf(codeLine)).isEmpty() && run.atEnd();
    };
    // The text gathered now is nobody's: the run writes it to the local file as it fails.
    auto failCut = [&](QByteArrayView cutField) {
        run.unwritten().openFrom = 0;
        run.unwritten().openCode = text::trimBlanks(cutField);
        throw AppError(err::InputPastEnd);
    };
    auto handOver = [&] {
        if (text.isEmpty())
            return;
        hooks.write(field, text);
        text.resize(0);  // keeps its storage for the next client
    };
    // The line holds the current client's code where his code line holds it: his page goes on.
    auto namesCurrent = [&](QByteArrayView l) {
        const QByteArrayView code = text::trimBlanksView(text::fieldView(l, layout.codeColumn, layout.codeWidth));
        return named && code == text::trimBlanksView(field) && (!code.isEmpty() || blankCodeLine);
    };
    // The line shows the current client's own code (not a blank) where his code line has it.
    auto showsCurrentCode = [&](QByteArrayView l) {
        const QByteArrayView code = text::trimBlanksView(text::fieldView(l, layout.codeColumn, layout.codeWidth));
        return named && !code.isEmpty() && code == text::trimBlanksView(field);
    };
    // After a heading, the lines down to its code line; before one, the look-ahead's lines.
    // Past the look-ahead nothing but the report's structure bounds the search: the page end,
    // a heading, or a line showing the current client's code, whose page this may be.
    int headingAt = -1;
    bool currentCodeAt = false;  // the search ended at a line showing the current client's code
    auto headRule = [&](int lookAheadLines) -> std::function<AheadLine(QByteArrayView, int)> {
        return [&, lookAheadLines](QByteArrayView l, int i) {
            if (headingAt < 0 && layout.isHeading(l))
                headingAt = i;
            if (headingAt >= 0)
                return i == headingAt + layout.linesToCodeLine ? AheadLine::Last : AheadLine::More;
            if (lookAheadLines == 0 && showsCurrentCode(l)) {
                currentCodeAt = true;
                return AheadLine::Last;
            }
            return i + 1 == lookAheadLines ? AheadLine::Last : AheadLine::More;
        };
    };
    const auto aheadRule = headRule(layout.lookAheadLines);
    const auto searchRule = headRule(0);
    // The page head's client line is a code line: a heading's, or the look-ahead's last line
    // holding the current client's code (his continuation page).
    bool codeLineAhead = false;

    // The next page's head, read after a page end: the look-ahead's lines, and where none of
    // them names the page's client, on to the heading before the page ends.
    auto readPageHead = [&]() -> PageHead {
        headingAt = -1;
        codeLineAhead = false;
        run.readAhead(ahead, aheadRule);
        if (headingAt >= 0 ? ahead.lines() < headingAt + layout.linesToCodeLine + 1
                           : ahead.lines() < layout.lookAheadLines) {
            if (ahead.end == SplitRun::Ahead::End::PageEnd)
                return PageHead::OwnLines;
            return headingAt >= 0 ? PageHead::CutUnderHeading : PageHead::NotNamed;
        }
        // A heading within the look-ahead names the client at its code line; a page that ends
        // on the look-ahead's last line is decided on its own lines; a last line that names the
        // current client is his continuation page.
        const QByteArrayView partLine = ahead.last();
        if (headingAt < 0 && text::isPageEnd(partLine))
            return PageHead::CodeLine;
        codeLineAhead = headingAt >= 0 || namesCurrent(partLine);
        if (codeLineAhead)
            return PageHead::CodeLine;
        if (run.atEnd())
            return cutInField(partLine) ? PageHead::CodeLine : PageHead::NotNamed;
        // A head longer than the look-ahead (boxes, a name and address): the heading below it
        // names the page's client, however far down it stands. Without one before the page
        // ends, the lines are read again as the page's, and the look-ahead's last line decides.
        headingAt = -1;
        currentCodeAt = false;
        run.readAhead(past, searchRule);
        // His own code line again, below a head longer than the look-ahead: his continuation
        // page. Another line showing his code (after other text, or off by a blank) names
        // nobody for certain: the search is given back, and the look-ahead's last line decides.
        if (currentCodeAt) {
            if (upToCode(past.last()) == QByteArrayView(ownCodeLine)) {
                ahead.append(past);
                codeLineAhead = true;
                return PageHead::CodeLine;
            }
            run.giveBackFrom(past, 0);
            return PageHead::CodeLine;
        }
        const bool inputEnded = past.end == SplitRun::Ahead::End::Input;
        // The input ends inside the code of what reads as his own code line: its code was cut.
        if (inputEnded && headingAt < 0 && past.lines() > 0 && cutInField(past.last()) &&
            QByteArrayView(ownCodeLine).startsWith(upToCode(past.last()))) {
            ahead.append(past);
            return PageHead::CodeLine;
        }
        const bool codeLineRead = headingAt >= 0 && past.lines() == headingAt + layout.linesToCodeLine + 1;
        if (codeLineRead || (headingAt >= 0 && inputEnded)) {
            ahead.append(past);
            codeLineAhead = codeLineRead;
            return codeLineRead ? PageHead::CodeLine : PageHead::CutUnderHeading;
        }
        run.giveBackFrom(past, 0);
        return inputEnded ? PageHead::NotNamed : PageHead::CodeLine;
    };

    // At a page end: whose page follows. A page that ends inside the look-ahead is decided on
    // its own lines, and the page after it looked into in turn.
    auto lookAhead = [&] {
        QByteArray pageEndField = codeOf(line);
        for (;;) {
            const PageHead head = readPageHead();
            if (ahead.lines() == 0) {
                // Nothing follows the page end: the page-end line is the last line read.
                if (pageEndField != field) {
                    handOver();
                    field = pageEndField;
                    named = true;
                    blankCodeLine = false;
                    ownCodeLine.clear();
                    hooks.takeClient(field, true);
                }
                return;
            }
            const QByteArray lastField = codeOf(ahead.last());
            const bool pageEnded = text::isPageEnd(ahead.last());
            // The input ends under a heading read ahead, or inside the code field: whose page
            // this is was never read.
            if (head == PageHead::CutUnderHeading || (head == PageHead::CodeLine && cutInField(ahead.last()))) {
                handOver();
                text.swap(ahead.text);
                failCut(head == PageHead::CodeLine ? lastField : QByteArray());
            }
            // The input ends inside a page head that no line named the client of: nobody's.
            const QByteArray next = head == PageHead::NotNamed ? QByteArray() : lastField;
            if (next != field) {
                handOver();
                if (head == PageHead::NotNamed)
                    ownCodeLine.clear();
                else
                    nameBy(ahead.last());
                text.swap(ahead.text);  // ahead's storage is reused by the next look-ahead
                field = next;
                named = true;
                hooks.takeClient(field, true);
            } else {
                text += ahead.text;
            }
            blankCodeLine = codeLineAhead && text::isBlank(field);
            if (!pageEnded)
                return;
            pageEndField = lastField;
        }
    };

    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        if (layout.isHeading(line)) {
            QByteArray block;
            text::appendLine(block, line);
            const bool codeLineRead = readLines(run, block, layout.linesToCodeLine, last) == layout.linesToCodeLine;
            const QByteArray newField = codeLineRead ? codeOf(last) : QByteArray();
            // The input ends under the heading before its code field is whole. The text before
            // goes to its client; with none named yet, it is the cut one's.
            if (!codeLineRead || cutInField(last)) {
                if (named)
                    handOver();
                text += block;
                failCut(newField);
            }
            // Another client's heading while this one's text is gathered: his text goes to
            // him first (a blank field's to nobody's file, never to the next client).
            if (named && text::trimBlanks(QByteArrayView(newField)) != text::trimBlanks(QByteArrayView(field)))
                handOver();
            text += block;
            field = newField;
            named = true;
            nameBy(last);
            blankCodeLine = text::isBlank(field);
            hooks.takeClient(field, false);
            // The line after the code line is never copied; it is the current line.
            if (!run.readLine(line))
                break;
        } else {
            text += line;
            text += "\r\n";
        }

        if (text::isPageEnd(line))
            lookAhead();
    }

    // The last client's text is handed over too.
    handOver();
}

}  // namespace split
