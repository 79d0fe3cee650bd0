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
    // The head's lines as a page head prints them: what follows them on a line aside.
    QList<QByteArray> headLines;
    for (int n = 0; n < kHeadLines; ++n) {
        const QByteArray l = run.readLine();
        head += l;
        head += kCrLf;
        QByteArrayView t = printer::columns(l);
        while (!t.isEmpty() && t.back() == ' ')
            t.chop(1);
        headLines << t.toByteArray();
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

    // A page head read as text inside a letter no page of which ended (no form feed since its
    // first line, nor before the head's own text): the letter was cut short, and the head
    // begins the next letter's page. A letter over pages keeps the heads of its later pages,
    // whatever stands at their top. Where it begins in the text it was read into, and how many
    // of its lines were read.
    qsizetype glueAt = -1;
    int glued = 0;
    bool paged = false;  // a page of the current letter ended
    auto headLine = [&](QByteArrayView l, int n) {
        const QByteArrayView t = printer::columns(l);
        const QByteArray& h = headLines[n];
        if (h.isEmpty())
            return text::isBlank(t);
        return t.startsWith(h) && (t.size() == h.size() || t[h.size()] == ' ');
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
        if (!bracket && glued > 0 && headLine(line, glued))
            ++glued;
        else if (!bracket && !paged && !printer::controlsOf(line).contains('\f') && headLine(line, 0))
            glued = 1, glueAt = into.size();
        else
            glued = 0;
        paged = paged || line.contains('\f');
        into += line;
        into += kCrLf;
        if (glued == kHeadLines) {
            // What stands above the head is the cut letter's: its client's where its bracket
            // line named him, else nobody's (the letter's first line's code's, for the first
            // letter); from the head on it is the next letter's.
            glued = 0;
            paged = false;
            QByteArray rest = into.mid(glueAt);
            into.truncate(glueAt);
            if (claimed) {
                if (!owned.isEmpty())
                    writeTo(current, owned, false);
                owned.resize(0);
                claimed = false;
            } else if (!split::onlyBlankPages(loose)) {
                writeLoose(false);
            }
            loose = std::move(rest);
            continue;
        }

        // Columns are counted from the line's text: the printer's control sequences before it
        // are none.
        if (text::field(printer::columns(line), 2, 10) != "AUTHORISED")
            continue;
        // The letter's text goes to its client here even when the line lacks its form feed
        // (then the letter goes on, but what follows is nobody's until a bracket line names
        // its client).
        claimed = false;
        paged = false;
        glued = 0;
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
