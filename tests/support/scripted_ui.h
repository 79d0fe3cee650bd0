#pragma once
// A Ui double for tests: answers boxes and dialogs from queues and records what was shown.
#include "frame/ui.h"

#include <QList>
#include <QStringList>

#include <deque>

struct ShownBox {
    QString text;
    QString title;
    MsgButtons buttons;
    MsgIcon icon;
};

struct PrefixAnswer {
    QString text;
    bool viaOk = true;
    bool escape = false;  // Escape: the command is cancelled
};

class ScriptedUi : public Ui {
public:
    // Answers for message boxes, in order; when empty a box gets its first button (OK or Yes).
    std::deque<MsgAnswer> answers;
    // Answers for the open dialog: a DOS path, or nullopt for cancel. When empty: cancel.
    std::deque<std::optional<QString>> openAnswers;
    // Texts typed into the prefix dialog, each ended by OK or the close box. When the queue runs
    // dry the dialog accepts its current text by OK.
    std::deque<PrefixAnswer> prefixAnswers;

    // What was shown.
    QList<ShownBox> boxes;
    QList<CommonDialog> openDialogs;  // the dialog's properties at each showOpen
    QStringList statuses;             // every text written to status panel 1
    QStringList prefixDialogShown;    // FilePrefix as the dialog showed it at load
    QStringList helpShown;
    int doEventsCount = 0;
    QList<bool> inputStates;   // every switch of the user's input, off (false) or on
    int boxesWhileInputOff = 0;  // boxes the user could not have answered
    bool progressVisible = false;
    int progressMax = 0;
    int progressValue = 0;
    QStringList progressTexts;

    QStringList boxTexts() const;
    void clearRecords();

    MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                     const QString& title = {}, MsgIcon icon = MsgIcon::None) override;
    void showHelp() override;
    void showFilePrefixDialog(RunState& rs) override;
    void setStatus(const QString& text) override;
    QString status() const override { return status_; }
    void showProgress(bool visible) override { progressVisible = visible; }
    void setProgressRange(int max) override { progressMax = max; }
    void setProgressValue(int value) override { progressValue = value; }
    void setProgressText(const QString& text) override { progressTexts << text; }
    void doEvents() override { ++doEventsCount; }
    void setInputEnabled(bool enabled) override { inputStates << enabled; }

protected:
    std::optional<QString> askOpenFile(const CommonDialog& dialog) override;

private:
    QString status_;
};
