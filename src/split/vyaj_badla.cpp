#include "split/vyaj_badla.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr int kLookAheadLines = 4;
constexpr int kLinesToCodeLine = 2;

// The code: columns 8-13, untrimmed.
QByteArray codeField(QByteArrayView line) { return text::field(line, 8, 6); }

// The client's own file, when the code can stand in a file name.
QString ownFile(const RunState& rs, QByteArrayView code) {
    const QString name = text::fromLatin1(text::trimBlanks(code));
    if (!isFileNamePart(name))
        return {};
    return rs.OutFolder + rs.FilePrefix + QStringLiteral("_") + name + QStringLiteral(".PRN");
}

}  // namespace

const SplitterSpec& vyajBadlaSpec() {
    static const SplitterSpec spec{QStringLiteral("VB"), Reading::Lines, AllFormatTests, {},
                                   PrnFilter};
    return spec;
}

void splitVyajBadla(SplitRun& run) {
    RunState& rs = run.rs;
    const QByteArray header = run.readLine();
    QByteArray text;  // the current client's lines since the last write
    QByteArray code;  // columns 8-13 of the line that gave the current client, untrimmed
    QByteArray line;
    QByteArray ahead;
    QByteArray last;
    if (run.readLine(line)) {
        text += line;
        text += "\r\n";
    }

    // A code that cannot be a file name (blank, before any heading, or holding other
    // characters) sends its text to the shared local file, logged.
    auto writeText = [&] {
        if (text.isEmpty())
            return;
        QString file = ownFile(rs, code);
        if (file.isEmpty()) {
            run.logMissing(code);
            file = localFile(rs);
        }
        run.write(ClientTargets{file, {}}, header, text);
        text.resize(0);  // keeps its storage for the next client
    };

    // A heading at the very end of the file leaves its code line unread: the file has been
    // read to its end, and the run finishes as split.
    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        if (text::containsNoCase(line, "VYAJ BADLA ANALYSIS")) {
            QByteArray block = line + "\r\n";
            int read = 0;
            for (; read < kLinesToCodeLine && run.readLine(last); ++read)
                block += last + "\r\n";
            const QByteArray newCode = read == kLinesToCodeLine ? codeField(last) : QByteArray();
            const QByteArray oldName = text::trimBlanks(QByteArrayView(code));
            // Another client's heading while this one's text is gathered: his text goes to
            // him first.
            if (!oldName.isEmpty() && text::trimBlanks(QByteArrayView(newCode)) != oldName)
                writeText();
            text += block;
            code = newCode;
            const QString file = ownFile(rs, code);
            run.ui.setStatus(QStringLiteral("Spliting your ") + run.printFile() +
                             QStringLiteral(" into ") + (file.isEmpty() ? localFile(rs) : file));
            // The line after the code line is never copied; it is the current line.
            if (read < kLinesToCodeLine || !run.readLine(line))
                break;
        } else {
            text += line;
            text += "\r\n";
        }

        if (line.isEmpty() || line.back() != '\f')
            continue;

        // Look ahead into the next page: its 4th line holds the next page's code.
        ahead.resize(0);
        last = line;
        for (int n = 0; n < kLookAheadLines && run.readLine(line); ++n) {
            ahead += line;
            ahead += "\r\n";
            last = line;
        }
        const QByteArray next = codeField(last);
        if (next != code) {
            writeText();
            text.swap(ahead);  // ahead's storage is reused by the next look-ahead
            code = next;
        } else {
            text += ahead;
        }
    }

    // The last client's text is written too.
    writeText();
}

}  // namespace split

void MnuVyajBadla(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::vyajBadlaSpec(), split::splitVyajBadla);
}
