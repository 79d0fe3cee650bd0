#include "split/statement_split.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"

namespace split {

namespace {

constexpr QByteArrayView kCrLf = "\r\n";
constexpr int kBlockLines = 5;
constexpr int kCodeLine = 3;  // the block's line that names its client

// The columns of a line count from its text: printer control bytes before it are none.
using printer::columns;

bool isCodeBlock(QByteArrayView line) { return text::at(columns(line), 1, "-CODE-"); }
bool isDateBlock(QByteArrayView line) { return text::at(columns(line), 1, "-DATE-"); }
bool isClientTotal(QByteArrayView line) { return text::at(columns(line), 1, "** CLIENT TOTAL **"); }

bool isWordByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A NIL statement's line: the word NIL, standing as a word ("*** NIL STATEMENT ***").
bool isNilLine(QByteArrayView line) {
    const QByteArrayView t = columns(line);
    for (qsizetype at = t.indexOf("NIL"); at >= 0; at = t.indexOf("NIL", at + 1)) {
        const bool wordStart = at == 0 || !isWordByte(t[at - 1]);
        const bool wordEnd = at + 3 == t.size() || !isWordByte(t[at + 3]);
        if (wordStart && wordEnd)
            return true;
    }
    return false;
}

}  // namespace

void splitStatements(SplitRun& run) {
    // The lines gathered since the last write live in the run, which writes them when the
    // input ends inside a block: a block whose client line never came is nobody's.
    SplitRun::Unwritten& gathered = run.unwritten();
    gathered.header = run.readLine();
    const QByteArray& header = gathered.header;
    QByteArray& clientText = gathered.text;
    qsizetype& openBlock = gathered.openFrom;  // where a block without its client line yet begins
    // Lines are views of the read buffer, each gone at the next read.
    QByteArrayView line;
    run.readNext(line);
    // A block among the first two lines names a client nobody looks at: its line would be the
    // report's own head.
    if (isCodeBlock(header) || isDateBlock(header) || isCodeBlock(line) || isDateBlock(line))
        throw AppError(err::WrongFormat);
    text::appendLine(clientText, line);

    // statementEnds: a closing line ended the statement (its client total, or the NIL line
    // that is a NIL statement's block's last), and what follows is the next client's. Any
    // other page written at its block's page end leaves the statement open: the lines after
    // the page end are still his until his client total, or another client's block, comes.
    auto writeAndEmpty = [&](bool statementEnds) {
        // A statement whose client no block named is nobody's.
        run.write(header, clientText);
        clientText.resize(0);
        if (statementEnds)
            run.disown();
    };

    auto readBlock = [&](bool dateBlock) {
        openBlock = qMax<qsizetype>(0, clientText.size() - line.size() - kCrLf.size());
        for (int n = 1; n <= kBlockLines; ++n) {
            run.readNext(line);
            text::appendLine(clientText, line);
            // The report prints "-CODE-" only as the heading of a client's block, and every
            // statement runs on to its client total: one met under the client line of a block
            // shows that this statement was cut off there, and the next client's block starts
            // at it.
            if (n > kCodeLine && isCodeBlock(line)) {
                openBlock = clientText.size() - line.size() - kCrLf.size();
                dateBlock = false;
                n = 0;
                continue;
            }
            if (n == kCodeLine) {
                const QByteArrayView client = columns(line);
                const QByteArrayView code = !dateBlock && !text::at(client, 1, "CLIENT")
                                            ? text::fieldView(client, 1, 6)
                                            : text::fieldView(client, 10, 6);
                // Another owner's block while the current client's text is gathered (a blank
                // code's is nobody's): his text goes to him first.
                if (run.isOtherClient(code) && openBlock > 0) {
                    run.write(header, clientText.first(openBlock));
                    clientText.remove(0, openBlock);
                }
                openBlock = -1;
                run.claim(code);
            }
            if (n == kBlockLines && text::isPageEnd(line))
                writeAndEmpty(isNilLine(line));
        }
    };

    while (run.readLine(line)) {
        text::appendLine(clientText, line);
        run.testFormat(line);
        if (isCodeBlock(line))
            readBlock(false);
        if (isDateBlock(line))
            readBlock(true);
        if (isClientTotal(line)) {
            // The statement ends with the line after its client total; it may be the last.
            if (run.readLine(line))
                text::appendLine(clientText, line);
            writeAndEmpty(true);
        }
    }

    // The last client's text is written too; what follows the last statement names nobody.
    run.writeUnwritten();
}

}  // namespace split

void Split444849(RunState& rs, Ui& ui) {
    const split::SplitterSpec spec{rs.FilePrefix, split::Reading::Lines, split::AllFormatTests,
                                   text::toLatin1(rs.ReportNo), split::PrnFilter};
    split::runSplit(rs, ui, spec, split::splitStatements);
}

namespace split {

const SplitterSpec& confirmationSpec() {
    static const SplitterSpec spec{QStringLiteral("CN"), Reading::Lines, AllFormatTests, "44", PrnFilter};
    return spec;
}

const SplitterSpec& deliverySpec() {
    static const SplitterSpec spec{QStringLiteral("DL"), Reading::Lines, AllFormatTests, "48", PrnFilter};
    return spec;
}

const SplitterSpec& outstandingSpec() {
    static const SplitterSpec spec{QStringLiteral("OS"), Reading::Lines, AllFormatTests, "49", PrnFilter};
    return spec;
}

}  // namespace split

namespace {

// The entry sets the report number and the prefix; the splitter does the rest.
void statementEntry(RunState& rs, Ui& ui, const split::SplitterSpec& spec) {
    try {
        rs.ReportNo = text::fromLatin1(spec.reportNo);
        rs.FilePrefix = spec.prefix;
        Split444849(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 4));
    }
}

}  // namespace

void MnuSplitFilesConfirmation(RunState& rs, Ui& ui) { statementEntry(rs, ui, split::confirmationSpec()); }

void MnuSplitfilesDelivery(RunState& rs, Ui& ui) { statementEntry(rs, ui, split::deliverySpec()); }

void MnuSplitfilesOutstandingNormal(RunState& rs, Ui& ui) {
    statementEntry(rs, ui, split::outstandingSpec());
}
