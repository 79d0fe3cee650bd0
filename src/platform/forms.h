#pragma once
// The forms run time: message boxes and the shared open dialog. Paths the user sees and
// picks are DOS paths; the dialog walks the Linux folders behind the drive links.
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>


namespace dos {
class DosFs;
}

namespace forms {

// Shown as a message box's title when the program gives none.
QString programName();

// A modal message box with the exact text; an empty title shows programName(). The first
// button is the default one. Returns the button pressed.
QMessageBox::StandardButton messageBox(QWidget* parent, const QString& text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       const QString& title = {},
                                       QMessageBox::Icon icon = QMessageBox::NoIcon);

// One choice of an open dialog's filter.
struct FilterItem {
    QString description;
    QStringList patterns;  // "*.prn", "*.0??": the platform's wildcards
};

// Reads a filter in the form "DESC|pattern|DESC|pattern;pattern|" (a trailing "|" or a
// missing last pattern is allowed; an empty text gives no choice, which shows every file).
QList<FilterItem> parseFilter(const QString& filter);

// The toolkit's name filters (its wildcards, matched without regard to case) that list the
// same names as one of the platform's patterns: a "?" at the end of the extension may stand
// for no character, an extension of "*" alone may be missing.
QStringList toolkitNameFilters(const QString& dosPattern);

// The open dialog: the toolkit's own (not the desktop's) file dialog, so that patterns
// match as the platform's wildcards do, without regard to letter case. The file model's own
// name filters do the listing: a filtering model between the dialog and its file model breaks
// the toolkit's accessibility bridge (a screen reader's questions during the model's sort
// read freed memory).
class OpenFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // initDir is a DOS folder; when it cannot be found the dialog starts at drive C:.
    // An empty title shows "Open".
    OpenFileDialog(QWidget* parent, const dos::DosFs& fs, const QString& title,
                   const QString& filter, const QString& initDir, int filterIndex = 1);

    // The patterns of the chosen filter item (empty: every file).
    QStringList currentPatterns() const { return patterns_; }
    // Whether a file of this name is listed under the current filter item.
    bool lists(const QString& fileName) const;
    // The chosen file in DOS form, once the dialog was accepted.
    std::optional<QString> chosenDosPath() const;

public slots:
    // A typed name is found in whatever letter case the file is stored.
    void accept() override;

private:
    void selectFilterItem(int index);

    const dos::DosFs& fs_;
    QList<FilterItem> items_;
    QStringList patterns_;
    QString chosen_;  // native path of a typed name found in another letter case
};

// Runs OpenFileDialog modally; nullopt when cancelled.
std::optional<QString> openFile(QWidget* parent, const dos::DosFs& fs, const QString& title,
                                const QString& filter, const QString& initDir,
                                int filterIndex = 1);

// While it lives, no mouse, key, wheel, touch or drag input and no close request of the user
// reaches any window of the program: a command that lets the message loop run meanwhile is
// not interrupted by a second one. Painting, timers and the program's own events go on.
class InputBlock : public QObject {
public:
    InputBlock();
    ~InputBlock() override;
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms
