#include "split_special/zentrix_ledger.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/run_frame.h"
#include "split_special/own_files.h"
#include "split_special/special_names.h"


namespace split_special {

namespace {

constexpr QByteArrayView kCrLf("\r\n");
constexpr QByteArrayView kContinued("Continued...");
constexpr QByteArrayView kEndOfReport("*** End of Report ***");

// Columns are counted from a line's text: the printer's control sequences before it are none.
bool isAt(QByteArrayView line, int col, QByteArrayView marker) { return text::fieldIs(printer::columns(line), col, marker); }
bool isDateLine(QByteArrayView line) { return isAt(line, 1, "Date :"); }
bool isPageEnd(QByteArrayView line) { return line.endsWith(kContinued); }
bool isAccountLine(QByteArrayView line) { return isAt(line, 1, "Account :"); }
QByteArrayView accountCode(QByteArrayView line) { return text::fieldView(printer::columns(line), 11, 6); }
// An account line that stops inside its code: the rest of the code was never printed.
bool codeCutShort(QByteArrayView line) {
    return printer::columns(line).size() < 16 && !text::trimBlanks(accountCode(line)).isEmpty();
}

// One account's stretch of text at a time, and whose it is.
class LedgerSplit {
public:
    explicit LedgerSplit(split::SplitRun& run) : run_(run), files_(run) {}

    void split() {
        QByteArray line = run_.readLine();
        control_ = line;
        control_ += kCrLf;
        while (held_ || !run_.atEnd()) {
            if (!held_) {
                run_.readNext(line);
                run_.testFormat(line);
            }
            held_ = false;
            pass(line);
        }
        // The last account's text, also without an end-of-report line.
        writeAccount();
    }

private:
    // A line the step needs: the input ending before it cuts the run short.
    void read(QByteArray& line) {
        if (!run_.readLine(line))
            endOfInput();
    }
    void add(QByteArrayView piece) {
        text_ += piece;
        headOnly_ = false;
    }
    void addLine(QByteArrayView line) {
        add(line);
        text_ += kCrLf;
    }
    // Columns col to col + n - 1 of a line's text, after the control sequences that stand
    // before it.
    void addPiece(QByteArrayView line, int col, int n) {
        add(printer::controlsOf(line));
        add(text::fieldView(printer::columns(line), col, n));
    }
    void addPieceLine(QByteArrayView line, int col, int n) {
        addPiece(line, col, n);
        text_ += kCrLf;
    }

    // The steps of one pass; each one that reads on leaves the last line read for the next.
    void pass(QByteArray& line) {
        if (isAt(line, 44, "Month Total")) {
            add(line);
            read(line);
            read(line);
            add(" ");
            addPieceLine(line, 56, 26);
            read(line);
            read(line);
        }
        for (QByteArrayView balance : {QByteArrayView("Mth.End Bal"), QByteArrayView("C/f.Balance")})
            if (isAt(line, 44, balance))
                balanceFigures(line);
        if (isAt(line, 44, "Cl.Balance"))
            balanceFigures(line);
        if (isAccountLine(line)) {
            const QByteArrayView code = accountCode(line);
            // Text gathered for another account goes there first; a page header that no
            // account line has claimed yet is this account's.
            if ((!named_ || code != code_) && !headOnly_) {
                writeAccount();
                text_.clear();
            }
            addPiece(line, 1, 41);
            if (run_.atEnd() && codeCutShort(line))
                endInsideCode();
            setAccount(code);
            read(line);
        }
        if (isAt(line, 44, "Op.Balance")) {
            addPieceLine(line, 42, 40);
            read(line);
            read(line);
        }
        if (isDateLine(line)) {
            // A page that ended without "Continued...": its text goes to its owner before the
            // next page's header starts a text.
            if (!headOnly_)
                writeAccount();
            // The header is the account's whose line follows it: until then nobody's.
            named_ = false;
            pageHeader(line);
            headOnly_ = true;
            read(line);
        } else if (!isPageEnd(line)) {
            addLine(line);
        }
        if (text::containsNoCase(line, kEndOfReport)) {
            writeAccount();
            text_.clear();
            headOnly_ = false;
        }
        if (isPageEnd(line))
            pageBreak(line);
    }

    // "Mth.End Bal", "C/f.Balance", "Cl.Balance": only the line after the marked one.
    void balanceFigures(QByteArray& line) {
        read(line);
        addLine(line);
        read(line);
        read(line);
    }

    // From a "Date :" line, at the end of the text (in place of the header in waiting, or of
    // the whole text when none waits): four empty lines, then that line and the 3rd, 6th, 7th,
    // 8th, 9th and 10th after it. The 10th is left as the current line.
    void pageHeader(QByteArray& line) {
        text_.truncate(qMax<qsizetype>(waitingFrom_, 0));
        text_ += "\r\n\r\n\r\n\r\n";
        text::appendLine(text_, line);
        for (int skip : {3, 3, 1, 1, 1, 1}) {
            for (int n = 0; n < skip; ++n)
                read(line);
            text::appendLine(text_, line);
        }
    }

    // The current line ends a page with "Continued...".
    void pageBreak(QByteArray& line) {
        // The page's last lines, up to the next page's header, or up to another account's line
        // where a page lacks its header: that line starts the next pass.
        while (!isDateLine(line)) {
            if (isAccountLine(line) && (!named_ || accountCode(line) != code_)) {
                held_ = true;
                return;
            }
            if (run_.atEnd()) {
                // The file ends inside the break: the account's text is complete as it stands.
                if (!isPageEnd(line))
                    addLine(line);
                return;
            }
            if (!isPageEnd(line))
                addLine(line);
            read(line);
        }
        // The next page's header waits at the end of the text until its account line tells
        // whose it is.
        waitingFrom_ = text_.size();
        pageHeader(line);
        read(line);
        text_ += printer::controlsOf(line);
        text_ += text::fieldView(printer::columns(line), 1, 43);
        read(line);
        const QByteArrayView code = accountCode(line);
        if (run_.atEnd() && codeCutShort(line)) {
            writeAccount();
            text_.remove(0, waitingFrom_);
            waitingFrom_ = 0;
            text_ += kCrLf;
            text_ += line;
            endInsideCode();
        }
        if (!named_ || code != code_) {
            writeAccount();
            text_.remove(0, waitingFrom_);
            waitingFrom_ = -1;
            headOnly_ = false;
            setAccount(code);
            return;
        }
        read(line);
        waitingFrom_ = -1;
        headOnly_ = false;
        addPieceLine(line, 41, 40);
        read(line);
    }

    // The input ended inside something read whole: the account's text goes to its file as it
    // stands; a page header read at a break, whose account was not read through, is nobody's.
    // The files are the run's own, not the master's targets: this run writes them itself
    // before it reports.
    [[noreturn]] void endOfInput() {
        writeAccount();
        QByteArray waiting = text_.sliced(waitingFrom_ < 0 ? text_.size() : waitingFrom_);
        text_.clear();
        waitingFrom_ = -1;
        if (!split::onlyBlankPages(waiting)) {
            waiting += kCrLf;
            files_.writeOwnerless(control_, waiting);
        }
        throw AppError(err::InputPastEnd);
    }

    // The input ends inside an account's code: the text since that account line is nobody's,
    // never a file of the part of the code that was read.
    [[noreturn]] void endInsideCode() {
        named_ = false;
        headOnly_ = false;
        endOfInput();
    }

    void setAccount(QByteArrayView code) {
        code_ = code.toByteArray();
        named_ = true;
        run_.ui.setStatus(QStringLiteral("Spliting your ") + run_.printFile() + QStringLiteral(" into ") +
                          files_.target(code_));
    }

    // The text gathered so far to the current account's file, or to the shared local file when
    // no account owns it; blank text is nobody's and goes nowhere.
    // A header in waiting at the end of the text is not yet anyone's and stays.
    void writeAccount() {
        const QByteArrayView owned = QByteArrayView(text_).first(waitingFrom_ < 0 ? text_.size() : waitingFrom_);
        if (split::onlyBlankPages(owned))
            return;
        QByteArray body;
        body.reserve(owned.size() + 2);
        body += owned;
        body += kCrLf;
        if (named_)
            files_.write(code_, control_, body);
        else
            files_.writeOwnerless(control_, body);
    }

    split::SplitRun& run_;
    OwnFiles files_;
    QByteArray control_;  // the print file's first line and CR LF: every file's first line
    QByteArray code_;     // as the account line has it, blanks included
    bool named_ = false;  // an account line has named the owner of the text
    QByteArray text_;
    qsizetype waitingFrom_ = -1;  // where the header in waiting, read at a page break, begins
    // text_ is only a page header read outside a page break, still waiting for its account line
    bool headOnly_ = false;
    bool held_ = false;  // the current line is still to go through a pass
};

}  // namespace

void splitZentrixLedger(split::SplitRun& run) {
    LedgerSplit(run).split();
}

}  // namespace split_special

void MnuSplitfilesPLZ(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::zentrixLedgerSpec(), split_special::splitZentrixLedger);
}
