/*
 * A modal dialog that asks for the file prefix and starts with the current FilePrefix in a box of
 * up to five characters. The OK button and the close box both pass the text to fileNameAccept. The
 * dialog closes only when that call accepts; a refused text keeps it open and puts the focus back
 * in the box. Escape alone sets the cancelled flag, and runFileNameDialog turns that flag into a
 * cancel error once exec returns.
 */
#include "frame/file_name_form.h"

#include "frame/file_name.h"
#include "frame/form_fit.h"
#include "frame/form_place.h"
#include "frame/run_state.h"

#include "platform/errors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmFileName::FrmFileName(RunState& rs, Ui& ui, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      rs_(rs), ui_(ui) {
    setObjectName(QStringLiteral("FrmFileName"));
    setWindowTitle(QStringLiteral("Vantrell File Character"));
    setModal(true);

    LblFileName = new QLabel(QStringLiteral("Enter Prefix Character of File "), this);
    LblFileName->setObjectName(QStringLiteral("LblFileName"));
    LblFileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    LblFileName->setFont(bold);

    TxtFileName = new QLineEdit(rs.FilePrefix, this);
    TxtFileName->setObjectName(QStringLiteral("TxtFileName"));
    // No more than five characters can be typed, and a longer FilePrefix shown at the start is cut
    // to five.
    TxtFileName->setMaxLength(5);
    TxtFileName->setAccessibleName(LblFileName->text());
    LblFileName->setBuddy(TxtFileName);

    CmdFileName = new QPushButton(QStringLiteral("OK"), this);
    CmdFileName->setObjectName(QStringLiteral("CmdFileName"));
    // Because OK is the default button, Enter in the text box triggers it.
    CmdFileName->setDefault(true);
    connect(CmdFileName, &QPushButton::clicked, this, &FrmFileName::CmdFileName_Click);

    auto* row = new QHBoxLayout;
    row->addWidget(LblFileName);
    row->addWidget(TxtFileName);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(CmdFileName);
    buttonRow->addStretch();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(2);
    top->addLayout(row);
    top->addLayout(buttonRow);

    // 4035 by 1260 twips is 269 by 84 pixels, grown where the bold label or the title needs more
    // room at the font in use.
    setFixedSize(form::fitted(this, QSize(form::twips(4035), form::twips(1260))));
    if (mainWindow)
        move(mainWindow->frameGeometry().topLeft() +
             QPoint(form::twips(4000), form::twips(4000)));
}

void FrmFileName::CmdFileName_Click() { tryAccept(true); }

void FrmFileName::reject() { tryAccept(false); }

void FrmFileName::keyPressEvent(QKeyEvent* event) {
    // Escape is caught here before QDialog's own handling, which would call reject and so run the
    // accept checks instead of cancelling.
    if (event->matches(QKeySequence::Cancel)) {
        // The operator backs out: no prefix is taken and no earlier output is touched.
        cancelled_ = true;
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmFileName::tryAccept(bool viaOk) {
    // viaOk tells fileNameAccept whether the OK button or the close box asked.
    if (fileNameAccept(rs_, ui_, TxtFileName->text(), viaOk)) {
        done(QDialog::Accepted);
        return;
    }
    // A refused text leaves the dialog open, with the cursor back in the box for another try.
    TxtFileName->setFocus();
}

void runFileNameDialog(RunState& rs, Ui& ui, QWidget* mainWindow) {
    FrmFileName dialog(rs, ui, mainWindow);
    dialog.exec();
    // This is checked after exec returns: an accepted prefix returns normally, and an Escape
    // reaches the caller as an AppError.
    if (dialog.cancelled())
        throw AppError(err::CancelSelected);
}
