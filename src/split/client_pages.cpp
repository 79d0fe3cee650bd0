#include "split/client_pages.h"

#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

// Up to n lines, stopping at the end of the input, each appended with CR LF to text; last
// becomes the last line read. Returns how many were read.
int readLines(SplitRun& run, QByteArray& text, int n, QByteArray& last) {
    int read = 0;
    for (; read < n && run.readLine(last); ++read) {
        text += last;
        text += "\r\n";
    }
    return read;
}

}  // namespace

void splitClientPages(SplitRun& run, const ClientPageLayout& layout, QByteArray text,
                      const ClientPageHooks& hooks) {
    QByteArray field;  // the current client's code field, untrimmed
    QByteArray line;
    QByteArray ahead;
    QByteArray last;
    auto codeOf = [&](QByteArrayView l) {
        return text::field(l, layout.codeColumn, layout.codeWidth);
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
            QByteArray block = line + "\r\n";
            const int read = readLines(run, block, layout.linesToCodeLine, last);
            const QByteArray newField = read == layout.linesToCodeLine ? codeOf(last) : QByteArray();
            const QByteArray oldCode = text::trimBlanks(QByteArrayView(field));
            // Another client's heading while this one's text is gathered: his text goes to
            // him first.
            if (!oldCode.isEmpty() && text::trimBlanks(QByteArrayView(newField)) != oldCode)
                handOver();
            text += block;
            field = newField;
            hooks.takeClient(field, false);
            // The line after the code line is never copied; it is the current line.
            if (read < layout.linesToCodeLine || !run.readLine(line))
                break;
        } else {
            text += line;
            text += "\r\n";
        }

        if (line.isEmpty() || line.back() != '\f')
            continue;

        // Look ahead into the next page's head.
        ahead.resize(0);
        last = line;
        readLines(run, ahead, layout.lookAheadLines, last);
        const QByteArray next = codeOf(last);
        if (next != field) {
            handOver();
            text.swap(ahead);  // ahead's storage is reused by the next look-ahead
            field = next;
            hooks.takeClient(field, true);
        } else {
            text += ahead;
        }
    }

    // The last client's text is handed over too.
    handOver();
}

}  // namespace split
