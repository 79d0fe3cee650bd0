/*
 * Builds a test world around the main window. Installed installs a program folder in a temporary
 * directory, sets the e-mail path in the database and writes the ini. ModalWatcher checks the
 * active modal widget every 10 ms and answers message boxes, open dialogs and the file-name form.
 * ShownWindow points its run state at the folder before the window is built, then loads and shows
 * it.
 */
#include "support/window_world.h"

#include "frame/file_name_form.h"
#include "frame/install.h"
#include "platform/dao.h"
#include "platform/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

Installed::Installed(const QString& outlook) {
    folder = dir.path() + QStringLiteral("/home");
    installIfMissing(folder, QStringLiteral("/opt/vantrell/bin"));
    auto db = dao::Database::open(folder + QStringLiteral("/DRAVO.MDB"), false);
    db->execute(QStringLiteral("UPDATE SETTING SET outlook = ?"), {outlook});
    db->close();
    QFile ini(iniFilePath(folder));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ini.write("[Install]\nFirmName=ACME Stock Brokers\n");
}

QString Installed::driveC(const QString& relative) const {
    return folder + QStringLiteral("/drive_c/") + relative;
}

void chooseInOpenDialog(forms::OpenFileDialog* d, const QString& nativePath,
                        Qt::ConnectionType accept) {
    const QFileInfo file(nativePath);
    d->setDirectory(file.absolutePath());
    d->selectFile(file.absoluteFilePath());
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(file.fileName());
    // With the default connection in the same thread, accept runs at once; a queued connection
    // defers it to the event loop, letting the caller return first.
    QMetaObject::invokeMethod(d, "accept", accept);
}

ModalWatcher::ModalWatcher() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
    timer_.start();
}

void ModalWatcher::chooseFile(const QString& nativePath) {
    onDialog = [nativePath](forms::OpenFileDialog* d) { chooseInOpenDialog(d, nativePath); };
}

void ModalWatcher::poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        const Box seen{box->windowTitle(), box->text()};
        boxes << seen;
        // With no onBox the default button is clicked; when the chosen or default button does not
        // exist, the box is closed with result 0.
        QAbstractButton* b = onBox ? box->button(onBox(seen)) : box->defaultButton();
        if (b)
            b->click();
        else
            box->done(0);
    } else if (auto* dialog = qobject_cast<forms::OpenFileDialog*>(w)) {
        // handled_ holds guarded pointers, so each dialog is answered only once while it stays up,
        // and a deleted one leaves a null entry rather than a dangling pointer.
        if (dialog->isVisible() && !handled_.contains(dialog)) {
            handled_ << dialog;
            onDialog(dialog);
        }
    } else if (auto* prefixDialog = qobject_cast<FrmFileName*>(w)) {
        if (prefixDialog->isVisible() && !handled_.contains(prefixDialog)) {
            handled_ << prefixDialog;
            ++prefixDialogs;
            // An empty prefix keeps the text the form already shows.
            if (!prefix.isEmpty())
                prefixDialog->findChild<QLineEdit*>(QStringLiteral("TxtFileName"))->setText(prefix);
            prefixDialog->findChild<QPushButton*>(QStringLiteral("CmdFileName"))->click();
        }
    }
}

// rs is declared before w, so it exists when inFolder sets its folder inside w's initializer.
ShownWindow::ShownWindow(const QString& folder) : w(inFolder(rs, folder)) {
    w.load();
    w.show();
}

RunState& ShownWindow::inFolder(RunState& rs, const QString& folder) {
    rs.ProgramFolder = folder;
    return rs;
}
