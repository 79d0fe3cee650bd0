#pragma once
// The real main window in a test: an installed program folder, the window loaded and shown,
// and a watcher that answers the modal boxes and dialogs that come up meanwhile.
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "platform/forms.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>


// A program folder as the first start installs it, with the e-mail program's path set and the
// firm name in vantrell.ini.
struct Installed {
    QTemporaryDir dir;
    QString folder;

    explicit Installed(const QString& outlook = QStringLiteral("C:\\Mail\\mail.exe"));
    // The native path of a DOS path on drive C: of the folder.
    QString driveC(const QString& relative) const;
};

// Chooses the file (native path) in the open dialog and accepts it. The name goes straight
// into the dialog's name field: the dialog's own selectFile leaves the field as it is while the
// field has the focus, and a dialog that got the focus first would then wait for ever.
void chooseInOpenDialog(forms::OpenFileDialog* d, const QString& nativePath,
                        Qt::ConnectionType accept = Qt::AutoConnection);

// Answers the modal boxes, open dialogs and the prefix dialog that come up while a test runs.
class ModalWatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };
    QList<Box> boxes;
    // Open dialogs are cancelled unless the test says otherwise.
    std::function<void(forms::OpenFileDialog*)> onDialog = [](forms::OpenFileDialog* d) { d->reject(); };
    // The button a box is answered with; its default button unless the test says otherwise.
    std::function<QMessageBox::StandardButton(const Box&)> onBox;
    // The prefix dialog: what is typed before its OK (empty: the prefix it shows).
    QString prefix;
    int prefixDialogs = 0;

    ModalWatcher();
    // Open dialogs choose this file (native path) from now on.
    void chooseFile(const QString& nativePath);

private:
    void poll();

    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
};

// The window of a program folder, loaded and shown, with its boxes and dialogs answered.
struct ShownWindow {
    ModalWatcher watcher;
    RunState rs;
    VODEzevivudu w;

    explicit ShownWindow(const QString& folder);

private:
    // The window reads the run state from its start, so the folder comes first.
    static RunState& inFolder(RunState& rs, const QString& folder);
};
