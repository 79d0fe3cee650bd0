#include "split/cumulative_report.h"

#include "platform/text.h"
#include "split/run_frame.h"

#include <optional>

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kHeaderLines = 9;
constexpr int kPageHeadLines = 12;

bool isPageEnd(QByteArrayView line) { return !line.isEmpty() && line.back() == '\f'; }

bool isClientLine(QByteArrayView line) { return text::fieldIs(line, 1, "CLIENT"); }

QByteArrayView clientField(QByteArrayView line) { return text::fieldView(line, 10, 6); }

bool sameCode(QByteArrayView a, QByteArrayView b) {
    return text::trimBlanks(a) == text::trimBlanks(b);
}

// A copied line loses the form feed it ends with.
void copy(QByteArray& to, QByteArrayView line) {
    to += isPageEnd(line) ? line.chopped(1) : line;
    to += kCrLf;
}

}  // namespace

const SplitterSpec& cumulativeReportSpec() {
    // Report-number lines stand in the untested head; no number is compared.
    static const SplitterSpec spec{QStringLiteral("CM"), Reading::Lines, TestE | TestB | TestA,
                                   {}, PrnFilter};
    return spec;
}

void splitCumulativeReport(SplitRun& run) {
    const QByteArray header = run.readHeader(kHeaderLines);
    QByteArray text;     // the lines since the last write
    QByteArray current;  // columns 10-15 of the current client's line, untrimmed
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    QByteArrayView head;

    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        const bool clientLine = isClientLine(line);
        if (clientLine && run.hasTargets() && !text.isEmpty() &&
            !text::trimBlanks(clientField(line)).isEmpty() && !sameCode(current, clientField(line))) {
            // Another client begins before this one's total: his text goes to him first.
            run.writeOwned(header, text);
            text.resize(0);
        }
        copy(text, line);

        if (clientLine) {
            current = clientField(line).toByteArray();
            run.lookup(current);
            // The line after a client line is not copied.
            if (!run.readLine(line))
                break;
        }

        if (text::fieldIs(line, 1, "** CLIENT TOTAL **")) {
            if (!run.readLine(line))
                break;
            copy(text, line);
            run.writeOwned(header, text);
            text.resize(0);
            run.clearTargets();
        }

        if (isPageEnd(line)) {
            // The next page's head is dropped; a client line in it names whose lines follow.
            std::optional<QByteArray> headClient;
            for (int i = 0; i < kPageHeadLines && run.readLine(head); ++i)
                if (isClientLine(head))
                    headClient = clientField(head).toByteArray();
            run.writeOwned(header, text);
            text.resize(0);
            // A head whose client line is blank names nobody: the lines under it are no
            // client's, and go to the local file unless a client line claims them.
            if (headClient && !sameCode(current, *headClient)) {
                run.clearTargets();
                current = *headClient;
                run.lookup(current);
            }
        }
    }

    // The last client's text is written too, and text after the last client to the local file.
    if (!text.isEmpty())
        run.writeOwned(header, text);
}

}  // namespace split

void MnuSplitfilesCumD32N(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::cumulativeReportSpec(), split::splitCumulativeReport);
}
