#include "split_special/quillon_intimation.h"

#include "frame/module1.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/printer_control.h"
#include "platform/text.h"
#include "split/client_files.h"
#include "split/run_frame.h"
#include "split_special/special_names.h"

#include <QSet>

namespace split_special {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");
constexpr int kHeadLines = 11;

}  // namespace

// The brackets are counted in the line's text: the printer's control sequences before it are
// no columns of it.
bool bracketCode(RunState& rs, QByteArrayView line, QByteArray& code) {
    if (!line.contains('[') || CountChar(rs, printer::columns(line), "[") != 1)
        return false;
    code = text::trimBlanks(QByteArrayView(line.last(qMin<qsizetype>(8, line.size())).toByteArray().replace("]", "")));
    return true;
}

void splitQuillonIntimation(split::SplitRun& run) {
    RunState& rs = run.rs;
    QByteArray head;
    for (int n = 0; n < kHeadLines; ++n) {
        head += run.readLine();
        head += kCrLf;
    }
    QByteArray line = run.readLine();
    // Until a bracket line names one, the first letter's client is columns 15-20 of line 12.
    QByteArray current = text::field(printer::columns(line), 15, 6);
    bool named = false;
    // The current client's text since its bracket line, and the text of a letter whose client
    // no bracket line has named yet (its lines before the bracket line).
    QByteArray owned;
    QByteArray loose = line + kCrLf;
    bool claimed = false;  // the current letter's bracket line has been read
    QSet<QString> created;  // the files this run made (upper case)

    // A client's file is made once per run: later text of his is appended to it.
    auto writeFile = [&](const QString& file, const QByteArray& text, bool headIfNew) {
        run.ui.setStatus(QStringLiteral("Spliting your ") + run.printFile() +
                         QStringLiteral(" into ") + file);
        const QString key = file.toUpper();
        if (headIfNew && !created.contains(key)) {
            if (run.fileExists(file))
                run.createFile(file);
            created.insert(key);
            run.appendLine(file, head + kCrLf + text);
            return;
        }
        created.insert(key);
        run.appendLine(file, text);
    };
    auto writeTo = [&](QByteArrayView code, const QByteArray& text, bool headIfNew) {
        QString file = ownFile(rs, code);
        if (file.isEmpty()) {
            file = split::localFile(rs);
            run.nobody(code);
        }
        writeFile(file, text, headIfNew);
    };
    // Text no bracket line has named goes to the shared local file once a client has been named.
    auto writeLoose = [&](bool headIfNew) {
        if (named)
            writeTo({}, loose, true);
        else
            writeTo(current, loose, headIfNew);
        loose.resize(0);
    };

    while (!run.atEnd()) {
        run.readLine(line);
        run.testFormat(line);
        QByteArray code;
        const bool bracket = bracketCode(rs, line, code);
        if (bracket && run.atEnd() && !QByteArrayView(line).sliced(line.lastIndexOf('[')).contains(']')) {
            // The input ends inside the bracket's code: the letter so far goes to its client,
            // the lines no bracket has named to nobody's, the code logged as far as it was read.
            if (!owned.isEmpty())
                writeTo(current, owned, false);
            loose += line;
            loose += kCrLf;
            run.nobody(text::trimBlanks(QByteArrayView(line).sliced(line.lastIndexOf('[') + 1)));
            writeFile(split::localFile(rs), loose, true);
            throw AppError(err::InputPastEnd);
        }
        if (bracket) {
            if (code != current) {
                // The rest of a letter that did not end goes to its own client first.
                if (!owned.isEmpty())
                    writeTo(current, owned, false);
                owned.resize(0);
                current = code;
                writeTo(current, loose, true);
                loose.resize(0);
            } else {
                owned += loose;
                loose.resize(0);
            }
            named = true;
            claimed = true;
        }
        QByteArray& into = claimed ? owned : loose;
        into += line;
        into += kCrLf;

        // Columns are counted from the line's text: the printer's control sequences before it
        // are none.
        if (text::field(printer::columns(line), 2, 10) != "AUTHORISED")
            continue;
        // The letter's text goes to its client here even when the line lacks its form feed
        // (then the letter goes on, but what follows is nobody's until a bracket line names
        // its client).
        claimed = false;
        if (!owned.isEmpty())
            writeTo(current, owned, false);
        owned.resize(0);
        if (!loose.isEmpty())
            writeLoose(false);
        if (!line.endsWith('\f'))
            continue;
        // The next page's report head.
        for (int n = 0; n < kHeadLines && run.readLine(line); ++n) {
        }
    }

    // The last client's text is written too; text after it without a client goes to the
    // local file.
    if (!owned.isEmpty())
        writeTo(current, owned, false);
    if (!split::onlyBlankPages(loose)) {
        named = true;
        writeLoose(true);
    }
}

}  // namespace split_special

void MnuSplitfilesDmat(RunState& rs, Ui& ui) {
    split::runSplit(rs, ui, split_special::quillonIntimationSpec(),
                    split_special::splitQuillonIntimation);
}
