#pragma once
// The user-interface services that commands use: message boxes, the shared open dialog, the
// modal prefix dialog, status panel 1, the progress strip and one turn of the message loop.
// The main window implements them with widgets; tests use a scripted double.
#include <QString>

#include <optional>

struct RunState;
class AppError;

// The text of an error box: the number, that many blanks, the description.
QString errorBoxText(const AppError& e, int blanks);

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The properties of the shared open dialog `CmDialog1`. Each command sets what it needs;
// nothing restores them.
struct CommonDialog {
    QString DialogTitle;
    QString Filter;     // "DESC|pattern|..." form
    QString InitDir;    // DOS form
    bool CancelError = false;
    QString FileName;   // DOS form, set by showOpen
    QString HelpFile;
    int HelpCommand = 0;
};

class Ui {
public:
    virtual ~Ui() = default;

    // A message box; an empty title shows the program's name.
    virtual MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                             const QString& title = {}, MsgIcon icon = MsgIcon::None) = 0;

    CommonDialog CmDialog1;
    // Shows the open dialog with CmDialog1's properties. On a choice FileName holds the DOS path;
    // on cancel FileName is emptied and, with CancelError set, AppError 32755 is raised.
    void showOpen();
    // Shows the help file named in CmDialog1.HelpFile; AppError when it cannot be shown.
    virtual void showHelp() = 0;

    // The modal file-prefix dialog: returns when it has accepted a prefix into FilePrefix.
    virtual void showFilePrefixDialog(RunState& rs) = 0;

    // Status panel 1.
    virtual void setStatus(const QString& text) = 0;
    virtual QString status() const = 0;

    // The progress strip at the bottom of the main window.
    virtual void showProgress(bool visible) = 0;
    virtual void setProgressRange(int max) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressText(const QString& text) = 0;

    // Lets the message loop run once (the character-scan splitters, once per page).
    virtual void doEvents() = 0;
    // Off while a command lets the message loop run: no mouse or key input reaches any window
    // of the program (so no second command starts) until it is on again.
    virtual void setInputEnabled(bool enabled) = 0;

protected:
    // Asks for a file with CmDialog1's properties; nullopt on cancel. Returns a DOS path.
    virtual std::optional<QString> askOpenFile(const CommonDialog& dialog) = 0;
};
