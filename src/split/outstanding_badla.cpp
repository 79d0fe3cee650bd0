#include "split/outstanding_badla.h"

#include "frame/run_state.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr int kLookAheadLines = 11;
constexpr int kLinesToClientLine = 3;

// The client field: columns 21-26, untrimmed.
QByteArray clientField(QByteArrayView line) { return text::field(line, 21, 6); }

bool isCodeHeading(QByteArrayView line) {
    return text::field(line, 10, 17) == QByteArrayView("-QUANTITY  -CODE-");
}

}  // namespace

const SplitterSpec& outstandingBadlaSpec() {
    static const SplitterSpec spec{QStringLiteral("OS"), Reading::Lines, AllFormatTests,
                                   QByteArrayLiteral("49"), PrnFilter};
    return spec;
}

void splitOutstandingBadla(SplitRun& run) {
    RunState& rs = run.rs;
    const QByteArray header = run.readLine();
    QByteArray text;   // the current client's lines since the last write
    QByteArray field;  // columns 21-26 of the current client's line, untrimmed
    // No client line has named the text's owner yet (before the first heading, or after a
    // blank client field): it goes to the shared local file, logged, never to a client's file.
    bool ownerUnknown = true;
    QByteArray line;
    QByteArray ahead;
    QByteArray last;

    auto writeText = [&] {
        if (text.isEmpty())
            return;
        if (ownerUnknown) {
            run.logMissing(field);
            rs.ClientMailFile = localFile(rs);
            rs.ClientPrintFile.clear();
            ownerUnknown = false;
        }
        run.write(header, text);
        text.resize(0);  // keeps its storage for the next client
    };
    auto takeClient = [&](const QByteArray& f) {
        field = f;
        ownerUnknown = text::trimBlanks(QByteArrayView(f)).isEmpty();
        if (!ownerUnknown)
            run.lookup(f);
    };

    // A heading at the very end of the file leaves its client line unread: the file has been
    // read to its end, and the run finishes as split.
    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        if (isCodeHeading(line)) {
            QByteArray block = line + "\r\n";
            int read = 0;
            for (; read < kLinesToClientLine && run.readLine(last); ++read)
                block += last + "\r\n";
            const QByteArray newField = read == kLinesToClientLine ? clientField(last) : QByteArray();
            const QByteArray oldCode = text::trimBlanks(QByteArrayView(field));
            // Another client's heading while this one's text is gathered: his text goes to
            // him first.
            if (!oldCode.isEmpty() && text::trimBlanks(QByteArrayView(newField)) != oldCode)
                writeText();
            text += block;
            takeClient(newField);
            // The line after the client line is never copied; it is the current line.
            if (read < kLinesToClientLine || !run.readLine(line))
                break;
        } else {
            text += line;
            text += "\r\n";
        }

        if (line.isEmpty() || line.back() != '\f')
            continue;

        // Look ahead into the next page: its 11th line decides whether the client changes.
        ahead.resize(0);
        last = line;
        for (int n = 0; n < kLookAheadLines && run.readLine(line); ++n) {
            ahead += line;
            ahead += "\r\n";
            last = line;
        }
        const QByteArray next = clientField(last);
        if (next != field) {
            writeText();
            text.swap(ahead);  // ahead's storage is reused by the next look-ahead
            rs.ClientMailFile.clear();
            rs.ClientPrintFile.clear();
            takeClient(next);
        } else {
            text += ahead;
        }
    }

    // The last client's text is written too.
    writeText();
}

}  // namespace split

void MnuSplitfilesOutstandingBadla(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::outstandingBadlaSpec(), split::splitOutstandingBadla);
}
