#include "split/client_pages.h"

#include "platform/errors.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

// A head boxed with the client's name and address may run this many lines past the look-ahead
// before its heading.
constexpr int kMostHeadLinesPastLookAhead = 8;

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

}  // namespace

void splitClientPages(SplitRun& run, const ClientPageLayout& layout, QByteArray gathered,
                      const ClientPageHooks& hooks) {
    QByteArray& text = run.unwritten().text;  // the current client's text since the last write
    text = std::move(gathered);
    QByteArray field;  // the current client's code field, untrimmed
    bool named = false;  // a code line was read: the text is that field's, blank or not
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    QByteArray ahead;
    QByteArrayView last;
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
            hooks.takeClient(field, false);
            // The line after the code line is never copied; it is the current line.
            if (!run.readLine(line))
                break;
        } else {
            text += line;
            text += "\r\n";
        }

        if (line.isEmpty() || line.back() != '\f')
            continue;

        // Look ahead into the next page's head: its last line names the client; a heading
        // among those lines names him at its code line, though the head be shorter or longer.
        ahead.resize(0);
        last = line;
        int read = 0;
        int want = layout.lookAheadLines;
        bool headingAhead = false;
        for (; read < want && run.readLine(last); ++read) {
            ahead += last;
            ahead += "\r\n";
            if (layout.isHeading(last)) {
                want = read + layout.linesToCodeLine + 1;
                headingAhead = true;
            }
        }
        QByteArray next = codeOf(last);
        // A head longer than the look-ahead (a box with the client's name and address): a
        // heading in the lines after it, before the page ends, names the client at its code
        // line. Without one there, those lines are read again as the page's.
        if (!headingAhead && read == want) {
            const qsizetype lookedAhead = ahead.size();
            const int lookAheadRead = read;
            for (int more = 0; more < kMostHeadLinesPastLookAhead && run.readLine(last); ++more) {
                ahead += last;
                ahead += "\r\n";
                ++read;
                if (layout.isHeading(last)) {
                    headingAhead = true;
                    want = read + layout.linesToCodeLine;
                    break;
                }
                if (text::isPageEnd(last))
                    break;
            }
            if (headingAhead) {
                for (; read < want && run.readLine(last); ++read) {
                    ahead += last;
                    ahead += "\r\n";
                }
                next = codeOf(last);
            } else {
                run.giveBack(QByteArrayView(ahead).sliced(lookedAhead));
                ahead.truncate(lookedAhead);
                read = lookAheadRead;
            }
        }
        // The input ends under a heading read ahead, or inside the code field: whose page
        // this is was never read.
        if ((headingAhead && read < want) || (read == want && cutInField(last))) {
            handOver();
            text.swap(ahead);
            failCut(read == want ? next : QByteArray());
        }
        if (next != field) {
            handOver();
            text.swap(ahead);  // ahead's storage is reused by the next look-ahead
            field = next;
            named = true;
            hooks.takeClient(field, true);
        } else {
            text += ahead;
        }
    }

    // The last client's text is handed over too.
    handOver();
}

}  // namespace split
