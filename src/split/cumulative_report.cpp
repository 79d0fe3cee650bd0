#include "split/cumulative_report.h"

#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

#include <optional>

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kHeaderLines = 9;
constexpr int kPageHeadLines = 12;

bool isPageEnd(QByteArrayView line) { return !line.isEmpty() && line.back() == '\f'; }

// A line's columns count from its text: printer control bytes before it are none.
using printer::columns;

bool isClientLine(QByteArrayView line) { return text::fieldIs(columns(line), 1, "CLIENT"); }
bool isClientTotal(QByteArrayView line) { return text::fieldIs(columns(line), 1, "** CLIENT TOTAL **"); }

constexpr qsizetype kCodeColumn = 10;
constexpr qsizetype kCodeWidth = 6;

QByteArrayView clientField(QByteArrayView line) { return text::fieldView(columns(line), kCodeColumn, kCodeWidth); }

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
    // The input's last line stops inside its code field: the rest of the code was never read.
    auto cutInField = [&](QByteArrayView clientLine) {
        const qsizetype size = columns(clientLine).size();
        return run.atEnd() && size >= kCodeColumn && size < kCodeColumn + kCodeWidth - 1 &&
               !text::trimBlanks(clientField(clientLine)).isEmpty();
    };
    // The lines since the last write live in the run, which writes them when the input ends
    // inside a client line's code.
    SplitRun::Unwritten& gathered = run.unwritten();
    gathered.header = run.readHeader(kHeaderLines);
    const QByteArray& header = gathered.header;
    QByteArray& text = gathered.text;
    QByteArray current;  // columns 10-15 of the current client's line, untrimmed
    QByteArray lastClient;  // the code of the last client line that named one, trimmed
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    QByteArrayView head;
    // The run's client is now current.
    auto claimCurrent = [&] {
        run.claim(current);
        if (!text::isBlank(current))
            lastClient = text::trimBlanks(QByteArrayView(current));
    };

    // A client line starts his block: what another owner has gathered goes to him first (a
    // blank code's lines are nobody's); lines gathered with no client yet are the new one's.
    auto startClient = [&](QByteArrayView clientLine) {
        if (run.isOtherClient(clientField(clientLine)) && !text.isEmpty()) {
            run.writeOwned(header, text);
            text.resize(0);
        }
        current = clientField(clientLine).toByteArray();
        if (cutInField(clientLine)) {
            // Nobody can tell whose text the line begins: its code was never read whole. What
            // was gathered before it is still its owner's.
            gathered.openFrom = text.size();
            gathered.openCode = current;
            copy(text, clientLine);
            throw AppError(err::InputPastEnd);
        }
        copy(text, clientLine);
        claimCurrent();
    };

    // A blank code names nobody: under a client's line it ends his block as another's does.
    auto cutsBlockOff = [&](QByteArrayView l) { return isClientLine(l) && run.isOtherClient(clientField(l)); };

    while (run.readLine(line)) {
        // A line read again was read in a slot the report does not test.
        if (!run.readAgain())
            run.testFormat(line);
        if (isClientLine(line)) {
            startClient(line);
            // The line after a client line is not copied. The report prints "CLIENT" at column
            // 1 only as a client's line, and every block runs on to its total: another
            // client's line here shows that this block was cut off, and his starts at it.
            bool more = run.readLine(line);
            while (more && cutsBlockOff(line)) {
                startClient(line);
                more = run.readLine(line);
            }
            if (!more)
                break;
        } else {
            copy(text, line);
        }

        if (isClientTotal(line)) {
            if (!run.readLine(line))
                break;
            // The block ends with the line after its total; a client line there shows that
            // line was lost: the block ends with the total, and his starts at his line.
            const bool nextClient = isClientLine(line);
            if (nextClient)
                run.giveBackLine(line);
            else
                copy(text, line);
            run.writeOwned(header, text);
            text.resize(0);
            run.disown();
            if (nextClient)
                continue;
        }

        if (isPageEnd(line)) {
            // The next page's head is dropped; a client line in it names whose lines follow.
            std::optional<QByteArray> headClient;
            bool cut = false;
            for (int i = 0; i < kPageHeadLines && run.readLine(head); ++i) {
                if (isClientLine(head)) {
                    headClient = clientField(head).toByteArray();
                    cut = cutInField(head);
                }
            }
            // Lines between two clients written here are nobody's; those under the head are
            // still the next client's.
            const bool between = run.owner() == SplitRun::Owner::NotYet;
            run.writeOwned(header, text);
            text.resize(0);
            if (between)
                run.disown();
            if (cut) {
                run.logMissing(*headClient);
                throw AppError(err::InputPastEnd);
            }
            // A head whose client line is blank names nobody: the lines under it are no
            // client's, and go to the local file. A head that repeats the client whose block
            // ended before it is head text: the lines under it are between two clients, and
            // go to the next client named.
            const bool repeatsEnded = between && headClient && sameCode(lastClient, *headClient);
            if (headClient && !repeatsEnded && !sameCode(current, *headClient)) {
                run.disown();
                current = *headClient;
                claimCurrent();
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
