#include "split/estimated_bill.h"

#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

// The columns of a line count from its text: printer control bytes before it are none.
using printer::columns;

constexpr QByteArrayView kCrLf = "\r\n";
// From this total line on, every total line closes a piece of the bill.
constexpr int kPieceTotals = 50;
// A name line's code field.
constexpr qsizetype kCodeColumn = 12;
constexpr qsizetype kCodeWidth = 6;

bool isClosingLine(QByteArrayView line) {
    return line.sliced(printer::textStart(line, true)).startsWith("AMOUNT DUE TO");
}

}  // namespace

const SplitterSpec& estimatedBillSpec() {
    static const SplitterSpec spec{QStringLiteral("EB"), Reading::Lines, TestB | TestR, {},
                                   PrnFilter};
    return spec;
}

void splitEstimatedBill(SplitRun& run) {
    const QByteArray head1 = run.readLine();
    const QByteArray head2 = run.readLine();
    // Every bill after the first begins with the report's two head lines.
    const QByteArray nextBill = head1 + "\r\n" + head2 + "\r\n";
    QByteArray text = nextBill + run.readLine() + "\r\n";
    // The report's head lines that begin text: nobody's own.
    qsizetype headLength = text.size();
    int totals = 0;
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;

    auto billHeader = [&] { return totals < kPieceTotals ? head1 : QByteArray(); };
    auto endBill = [&] {
        // A bill whose last piece was written at its last total line has nothing left.
        if (!text.isEmpty())
            run.writeOwned(billHeader(), text, headLength);
        text = nextBill;
        headLength = text.size();
        run.disown();
        totals = 0;
    };

    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        if (text::fieldIs(columns(line), 1, "Name     :")) {
            const QByteArrayView field = text::fieldView(columns(line), kCodeColumn, kCodeWidth);
            // A second owner's bill begins before the first one's closing line: the first
            // bill goes to its own owner. A client line without a code names nobody, and its
            // bill neither goes with the one before nor takes the one after.
            if (run.isOtherClient(field))
                endBill();
            if (run.atEnd() && line.size() < kCodeColumn + kCodeWidth - 1) {
                // The input ends inside the code: nobody can tell whose bill begins here.
                SplitRun::Unwritten& u = run.unwritten();
                u.header = billHeader();
                u.openFrom = text.size();
                u.text = text;
                u.text += line;
                u.openCode = text::trimBlanks(field);
                throw AppError(err::InputPastEnd);
            }
            run.claim(field);
        }
        text += line;
        text += kCrLf;

        if (text::fieldIs(columns(line), 35, "* T O T A L *") && ++totals >= kPieceTotals) {
            run.writeOwned({}, text, headLength);
            text.resize(0);
            headLength = 0;
        }

        if (isClosingLine(line)) {
            if (run.readLine(line)) {
                text += line;
                text += kCrLf;
            }
            endBill();
        }
    }

    // A last bill without its closing line is written too, and text after the last bill to
    // the local file.
    if (!text.isEmpty())
        run.writeOwned(billHeader(), text, headLength);
}

}  // namespace split

void MnuSplitfilesEstiBill(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split::estimatedBillSpec(), split::splitEstimatedBill);
}
