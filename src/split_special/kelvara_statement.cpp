#include "split_special/kelvara_statement.h"

#include "frame/amount.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"

#include <QSet>

#include <optional>

namespace split_special {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Columns are counted from a line's text: the printer's control sequences before it are none.
bool isIdLine(QByteArrayView line) { return text::fieldIs(printer::columns(line), 2, "Client Id"); }
QByteArrayView idOf(QByteArrayView line) { return text::fieldView(printer::columns(line), 15, 6); }
// An id that runs on past column 20 is another report's longer number and names nobody: the
// longer number, for the log (empty: the id is whole).
QByteArray longerIdOf(QByteArrayView line) { return split::longerCode(printer::columns(line), 15, 6); }
bool isAt(QByteArrayView line, int col, QByteArrayView marker) { return text::fieldIs(printer::columns(line), col, marker); }
// An id line that ends before its id does: at the end of the input, the id was cut short.
constexpr qsizetype kIdEnd = 20;

// The client files of one run. A file is made afresh at its client's first statement of the
// run (replacing one of an earlier run); a client met again later in the run gets his further
// statements appended.
class StatementFiles {
public:
    StatementFiles(split::SplitRun& run, QByteArray header) : run_(run), header_(std::move(header)) {}

    void write(QByteArrayView id, const QByteArray& text) { write(id, text, false); }
    // Text of nobody's (an id cut short): the local file, the id logged as far as it was read.
    void writeNobody(QByteArrayView id, const QByteArray& text) { write(id, text, true); }

private:
    void write(QByteArrayView id, const QByteArray& text, bool nobody) {
        const QByteArray name = nobody ? QByteArray() : kelvaraIdName(id);
        QString file;
        if (name.isEmpty()) {
            file = split::localFile(run_.rs);
            run_.nobody(id);
        } else {
            file = run_.rs.OutFolder + run_.rs.FilePrefix + QStringLiteral("_") + QString::fromLatin1(name) +
                   QStringLiteral(".TXT");
        }
        run_.ui.setStatus(QStringLiteral("Spliting your ") + run_.printFile() + QStringLiteral(" into ") + file);
        const QString key = file.toUpper();
        if (started_.contains(key)) {
            run_.appendLine(file, text);
            return;
        }
        started_.insert(key);
        if (run_.fileExists(file))
            run_.createFile(file);
        run_.appendLine(file, header_ + kCrLf + text);
    }

    split::SplitRun& run_;
    QByteArray header_;
    QSet<QString> started_;
};

void splitStatement(split::SplitRun& run, KelvaraStatement kind) {
    const bool holding = kind == KelvaraStatement::Holding;
    StatementFiles files(run, run.readHeader(holding ? 11 : 13));

    QByteArray text;
    QByteArray id;
    QByteArray longerId;  // the current id ran on past its columns: nobody's
    auto takeId = [&](QByteArrayView l) {
        id = idOf(l).toByteArray();
        longerId = longerIdOf(l);
    };
    auto writeClient = [&] {
        if (longerId.isEmpty())
            files.write(id, text);
        else
            files.writeNobody(longerId, text);
    };
    // The input ends inside an id line's id: the client so far goes to his file, the line to
    // nobody's, and the run fails.
    auto endInsideId = [&](QByteArrayView l) {
        if (!text.isEmpty())
            writeClient();
        QByteArray open;
        text::appendLine(open, l);
        files.writeNobody(text::trimBlanks(idOf(l)), open);
        throw AppError(err::InputPastEnd);
    };
    auto idCutShort = [&](QByteArrayView l) { return isIdLine(l) && run.atEnd() && printer::columns(l).size() < kIdEnd; };

    // The line after the head is the first client's, whatever it holds.
    QByteArray line = run.readLine();
    if (idCutShort(line))
        endInsideId(line);
    takeId(line);
    text::appendLine(text, line);

    // A "Client Id" line with another id begins the next client: the text so far is the
    // current client's.
    auto clientAt = [&](QByteArrayView l) {
        if (idCutShort(l))
            endInsideId(l);
        if (!isIdLine(l) || (idOf(l) == id && longerIdOf(l).isEmpty() == longerId.isEmpty()))
            return;
        writeClient();
        takeId(l);
        text.resize(0);
    };
    // A "Client Id" line met among the lines a transaction statement drops after its end: a
    // statement begins there and is not dropped (nor, for another id, taken for the current
    // client's).
    std::optional<QByteArray> carried;

    for (;;) {
        if (carried) {
            line = std::move(*carried);
            carried.reset();
        } else if (run.readLine(line)) {
            run.testFormat(line);
        } else {
            break;
        }
        clientAt(line);
        if (holding) {
            if (isAt(line, 3, "Statement of Holdings")) {
                // The heading is dropped and the line after it is taken untested for a bill or
                // report line; a heading that ends the file ends the statement.
                if (!run.readLine(line))
                    break;
                clientAt(line);
            }
            if (!isAt(line, 64, "Statu  Active"))
                text::appendLine(text, line);
            continue;
        }
        text::appendLine(text, line);
        if (!isAt(line, 37, "End of Report"))
            continue;
        for (int n = 0; n < 4 && run.readLine(line); ++n) {
            if (isIdLine(line)) {
                carried = line;
                break;
            }
        }
    }
    if (!text.isEmpty())
        writeClient();
}

}  // namespace

QByteArray kelvaraIdName(QByteArrayView id) {
    const QByteArray t = text::trimBlanks(id);
    if (t.isEmpty())
        return {};
    for (char c : t)
        if (c < '0' || c > '9')
            return {};
    return amount::plainNumber(text::val(QByteArrayView(t)));
}

void splitKelvaraHolding(split::SplitRun& run) { splitStatement(run, KelvaraStatement::Holding); }
void splitKelvaraTransaction(split::SplitRun& run) { splitStatement(run, KelvaraStatement::Transaction); }

}  // namespace split_special

void MnuSplitfilesHold(RunState& rs, Ui& ui) {
    using namespace split_special;
    split::runSplit(rs, ui, kelvaraSpec(KelvaraStatement::Holding), splitKelvaraHolding);
}

void MnuSplitfilesTrn(RunState& rs, Ui& ui) {
    using namespace split_special;
    split::runSplit(rs, ui, kelvaraSpec(KelvaraStatement::Transaction), splitKelvaraTransaction);
}
