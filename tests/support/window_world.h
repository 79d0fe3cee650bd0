#pragma once
// The real main window driven offscreen: an installed program folder, and a watcher that
// answers the modal boxes, open dialogs and prefix dialogs that come up while a test runs.
#include "frame/file_name_form.h"
#include "frame/install.h"
#include "frame/main_window.h"
#include "frame/run_state.h"
#include "platform/dao.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>

struct Installed {
    QTemporaryDir dir;
    QString folder;

    explicit Installed(const QString& outlook = QStringLiteral("C:\\Mail\\mail.exe")) {
        folder = dir.path() + QStringLiteral("/home");
        installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
        auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
        db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?"), {outlook});
        db->close();
        QFile ini(iniFilePath(folder));
        if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ini.write("[Install]\nFirmName=ACME Stock Brokers\n");
    }
};

// Answers the modal boxes and dialogs that come up while a test runs.
class ModalWatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };
    QList<Box> boxes;
    // Buttons for the next boxes, in order; when empty a box gets its default button.
    std::deque<QMessageBox::StandardButton> answers;
    std::function<void(forms::OpenFileDialog*)> onDialog = [](forms::OpenFileDialog* d) { d->reject(); };
    // The prefix dialog is accepted with what it shows.
    int prefixDialogs = 0;

    ModalWatcher() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
        timer_.start();
    }

private:
    void poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << Box{box->windowTitle(), box->text()};
            QAbstractButton* b = box->defaultButton();
            if (!answers.empty()) {
                b = box->button(answers.front());
                answers.pop_front();
            }
            if (b)
                b->click();
            else
                box->done(0);
        } else if (auto* dialog = qobject_cast<forms::OpenFileDialog*>(w)) {
            if (dialog->isVisible() && !handled_.contains(dialog)) {
                handled_ << dialog;
                onDialog(dialog);
            }
        } else if (auto* prefix = qobject_cast<FrmFileName*>(w)) {
            if (prefix->isVisible() && !handled_.contains(prefix)) {
                handled_ << prefix;
                ++prefixDialogs;
                prefix->findChild<QPushButton*>(QStringLiteral("CmdFileName"))->click();
            }
        }
    }

    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
};

// The window of a program folder, loaded and shown, with its boxes and dialogs answered.
struct ShownWindow {
    ModalWatcher watcher;
    RunState rs;
    VODEzevivudu w;

    explicit ShownWindow(const QString& folder) : w(inFolder(rs, folder)) {
        w.load();
        w.show();
    }
    // The window reads the run state from its start, so the folder comes first.
    static RunState& inFolder(RunState& rs, const QString& folder) {
        rs.ProgramFolder = folder;
        return rs;
    }
};
