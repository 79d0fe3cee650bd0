/*
 * Each call records what was shown in the public lists, then answers from the front of its queue,
 * or by default when it is empty: the first button, the prefix dialog's current text by OK, cancel
 * for the open dialog. clearRecords empties the records between runs but keeps queued answers.
 */
#include "support/scripted_ui.h"

#include "frame/file_name.h"
#include "frame/run_state.h"
#include "platform/errors.h"

QStringList ScriptedUi::boxTexts() const {
    QStringList out;
    for (const ShownBox& b : boxes)
        out << b.text;
    return out;
}

void ScriptedUi::clearRecords() {
    boxes.clear();
    openDialogs.clear();
    statuses.clear();
    prefixDialogShown.clear();
    helpShown.clear();
    doEventsCount = 0;
    inputStates.clear();
    boxesWhileInputOff = 0;
    progressTexts.clear();
}

MsgAnswer ScriptedUi::msgBox(const QString& text, MsgButtons buttons, const QString& title,
                             MsgIcon icon) {
    boxes << ShownBox{text, title, buttons, icon};
    // A box counts as unanswerable only when the latest input switch turned input off; with no
    // switch recorded it counts as answerable.
    if (!inputStates.isEmpty() && !inputStates.back())
        ++boxesWhileInputOff;
    if (!answers.empty()) {
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    default:
        return MsgAnswer::Ok;
    }
}

void ScriptedUi::showHelp() { helpShown << CmDialog1.HelpFile; }

void ScriptedUi::showFilePrefixDialog(RunState& rs) {
    prefixDialogShown << rs.FilePrefix;
    // With no scripted answer the user presses OK on the shown text; a refused text with no
    // further answer leaves the dialog as it is, which a test sees as an unchanged prefix.
    PrefixAnswer a{rs.FilePrefix, true};
    bool scripted = !prefixAnswers.empty();
    for (;;) {
        if (scripted) {
            a = prefixAnswers.front();
            prefixAnswers.pop_front();
        }
        if (a.escape)
            throw AppError(err::CancelSelected);
        // Returns once a text is accepted or no answer is left; otherwise it tries the next queued
        // answer, so a refused text can be followed by a corrected one.
        if (fileNameAccept(rs, *this, a.text, a.viaOk) || prefixAnswers.empty())
            return;
        scripted = true;
    }
}

void ScriptedUi::setStatus(const QString& text) {
    status_ = text;
    statuses << text;
}

std::optional<QString> ScriptedUi::askOpenFile(const CommonDialog& dialog) {
    openDialogs << dialog;
    if (openAnswers.empty())
        return std::nullopt;
    // A queued nullopt is a cancel and is consumed like a chosen path.
    const bool chosen = openAnswers.front().has_value();
    const QString path = chosen ? *openAnswers.front() : QString();
    openAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}
