/*
 * Builds the common-message form: subject and message boxes, a choice between selective and
 * group-wise recipients with a group combo filled from the main database, and an attachment
 * picker. The constructor lays out and wires every control and then fills the group list; when the
 * database is missing it throws AppError, which MnuSendfileCommonMessage turns into a message box
 * instead of a form. Sending gathers the controls into a CommonMessage for sendCommonMessage, and
 * the outcome decides whether the focus returns to the subject, the form comes back to the front,
 * or the form closes.
 */
#include "mail/frm_common_msg.h"

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/common_message.h"
#include "platform/errors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The object name the host looks an open form up by, so MnuSendfileCommonMessage and the Stay case
// of sending find this form again instead of building a second one.
const QString kFormName = QStringLiteral("FrmCommonMsg");

// Sets the object name so the label can be found by name; the caller sets its buddy.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

FrmCommonMsg::FrmCommonMsg(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(kFormName);
    RunState& rs = host.runState();
    setWindowTitle(form::caption(QStringLiteral("Vantrell Common Messages"), rs));

    Label1 = label(this, "Label1", QStringLiteral("Enter Subject"));
    TxtCommonSubject = new QLineEdit(this);
    TxtCommonSubject->setObjectName(QStringLiteral("TxtCommonSubject"));
    TxtCommonSubject->setAccessibleName(QStringLiteral("Enter Subject"));
    Label1->setBuddy(TxtCommonSubject);
    Label2 = label(this, "Label2", QStringLiteral("Enter Message"));
    TxtCommonMessage = new QPlainTextEdit(this);
    TxtCommonMessage->setObjectName(QStringLiteral("TxtCommonMessage"));
    TxtCommonMessage->setAccessibleName(QStringLiteral("Enter Message"));
    // Long lines scroll sideways instead of wrapping, since both scroll bars stay on.
    TxtCommonMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtCommonMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtCommonMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control rather than inserting a tab into the message.
    TxtCommonMessage->setTabChangesFocus(true);
    Label2->setBuddy(TxtCommonMessage);

    OptSel = new QRadioButton(QStringLiteral("Selective"), this);
    OptSel->setObjectName(QStringLiteral("OptSel"));
    OptSel->setAccessibleName(QStringLiteral("Selective"));
    OptGrp = new QRadioButton(QStringLiteral("Group Wise"), this);
    OptGrp->setObjectName(QStringLiteral("OptGrp"));
    OptGrp->setAccessibleName(QStringLiteral("Group Wise"));
    LblGrp = label(this, "LblGrp", QStringLiteral("Select Group"));
    CboGroup = new QComboBox(this);
    CboGroup->setObjectName(QStringLiteral("CboGroup"));
    CboGroup->setAccessibleName(QStringLiteral("Select Group"));
    CboGroup->setEditable(true);
    // The user may type into the combo, but typed text never becomes a new list entry.
    CboGroup->setInsertPolicy(QComboBox::NoInsert);
    LblGrp->setBuddy(CboGroup);

    Label4 = label(this, "Label4", QStringLiteral("Select Attachment"));
    CmdAttach = new QToolButton(this);
    CmdAttach->setObjectName(QStringLiteral("CmdAttach"));
    CmdAttach->setAccessibleName(QStringLiteral("Select Attachment"));
    CmdAttach->setToolTip(QStringLiteral("Select Attachment"));
    CmdAttach->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    CmdAttach->setIconSize(QSize(24, 24));
    CmdAttach->setFixedSize(form::twips(495), form::twips(495));
    // Starts empty; its text is the attachment sent with the message and is also passed to the
    // chooser as the current choice.
    LblAttach = label(this, "LblAttach", QString());
    LblAttach->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CmdEdit = new QPushButton(QStringLiteral("Cancel"), this);
    CmdEdit->setObjectName(QStringLiteral("CmdEdit"));
    CmdExit = new QPushButton(QStringLiteral("Send Message"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    // Auto-default is off so Enter in a text box presses neither Cancel nor Send Message.
    for (QPushButton* b : {CmdEdit, CmdExit}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(form::twips(495));
    }

    // The groups of the client master.
    if (!rs.MainDb)
        throw AppError(err::ObjectNotSet);
    // Reached only when MainDb is set; the list starts with no group chosen and hidden until Group
    // Wise is clicked.
    CboGroup->addItems(commonMessageGroups(*rs.MainDb));
    CboGroup->setCurrentIndex(-1);
    CboGroup->setEditText(QString());
    showGroup(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(TxtCommonSubject, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(TxtCommonMessage, 1, 1);
    auto* choice = new QHBoxLayout;
    choice->addWidget(OptSel);
    choice->addWidget(OptGrp);
    choice->addSpacing(form::twips(500));
    choice->addWidget(LblGrp);
    choice->addWidget(CboGroup, 1);
    grid->addLayout(choice, 2, 1);
    grid->addWidget(Label4, 3, 0);
    auto* attach = new QHBoxLayout;
    attach->addWidget(CmdAttach);
    attach->addWidget(LblAttach, 1);
    attach->addWidget(CmdEdit);
    attach->addWidget(CmdExit);
    grid->addLayout(attach, 3, 1);
    // Extra space on resize goes to the message row and the input column.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);

    // Only clicks show or hide the group controls, and neither option is checked when the form
    // opens.
    connect(OptGrp, &QRadioButton::clicked, this, [this] { showGroup(true); });
    connect(OptSel, &QRadioButton::clicked, this, [this] { showGroup(false); });
    connect(CmdAttach, &QToolButton::clicked, this, &FrmCommonMsg::CmdAttach_Click);
    connect(CmdEdit, &QPushButton::clicked, this, [this] { form::close(this); });
    connect(CmdExit, &QPushButton::clicked, this, &FrmCommonMsg::CmdExit_Click);
}

void FrmCommonMsg::showGroup(bool shown) {
    LblGrp->setVisible(shown);
    CboGroup->setVisible(shown);
    CboGroup->setEnabled(shown);
}

void FrmCommonMsg::CmdAttach_Click() {
    // Whatever the chooser returns replaces the label text, which is what gets sent.
    LblAttach->setText(chooseCommonAttachment(host_, LblAttach->text()));
}

void FrmCommonMsg::CmdExit_Click() {
    CommonMessage m;
    m.subject = TxtCommonSubject->text();
    m.message = TxtCommonMessage->toPlainText();
    m.attachment = LblAttach->text();
    // With neither option checked, recipients keeps the value a default CommonMessage has.
    if (OptGrp->isChecked())
        m.recipients = CommonMessage::Recipients::GroupWise;
    else if (OptSel->isChecked())
        m.recipients = CommonMessage::Recipients::Selective;
    // The combo text is sent even under Selective, when the combo is hidden.
    m.group = CboGroup->currentText();
    // If the form is destroyed while sendCommonMessage runs, this pointer turns null and the
    // method returns without touching any control.
    QPointer<FrmCommonMsg> self(this);
    const CommonMessageOutcome outcome = sendCommonMessage(host_, m);
    if (!self)
        return;
    switch (outcome) {
    case CommonMessageOutcome::NoText:
        TxtCommonSubject->setFocus(Qt::OtherFocusReason);
        break;
    case CommonMessageOutcome::Stay:
        // The browser came to the front to show the set; the form goes on in front of it.
        host_.showChild(kFormName, []() -> QWidget* { return nullptr; });
        break;
    case CommonMessageOutcome::Done:
        form::close(this);
        break;
    }
}

void FrmCommonMsg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placement happens on the first show only, so later moves by the user survive hiding and
    // showing.
    if (placed_)
        return;
    placed_ = true;
    form::place(this, form::twips(200), form::twips(100), form::twips(10720), form::twips(4700));
}

void MnuSendfileCommonMessage(CommandHost& host) {
    try {
        // The factory runs, and the constructor can throw, only when no form of this name is open;
        // otherwise the open one is shown.
        host.showChild(kFormName, [&host]() -> QWidget* { return new FrmCommonMsg(host); });
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, 3));
    }
}
