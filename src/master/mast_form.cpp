/*
 * Builds the client record window: eight edit boxes, an update button, an exit button and four
 * row-move buttons, laid out as a grid above a button row. Row data moves between the browser's
 * Data1 record set and the widgets through the free functions IniFlds, mastUpdate and mastMove,
 * with MastFields as the go-between that fields() and setFields() copy to and from the boxes. The
 * browser is held through a QPointer, so each action first checks that it still exists.
 * activated() runs each time the window becomes active and uses RunState's RecordMode to decide
 * whether to load the current row or clear the boxes. showMast and closeMast reach the window
 * through CommandHost by its object name.
 */
#include "master/mast_form.h"

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "platform/errors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kFormName = QStringLiteral("Mast");

// Creates a one-line box owned by parent. The accessible name is the label without surrounding
// spaces, so "Group " becomes "Group". A maxLength of 0 or less keeps QLineEdit's default limit.
QLineEdit* box(QWidget* parent, const char* name, const QString& label, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(label.trimmed());
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

MastForm::MastForm(CommandHost& host, FrmVideo& browser, QWidget* parent)
    : QWidget(parent), host_(host), browser_(&browser) {
    // The object name is the same kFormName that showMast and closeMast pass to the host.
    setObjectName(kFormName);
    setWindowTitle(form::caption(QStringLiteral("Vantrell Master"), host.runState()));

    // Only the code box and the name box are capped, at MastCodeLength (6) and MastNameLength (40)
    // characters; the other boxes accept any length here.
    TxtCode = box(this, "TxtCode", QStringLiteral("Client Code"), MastCodeLength);
    TxtName = box(this, "TxtName", QStringLiteral("Client Name"), MastNameLength);
    TxtEmail = box(this, "TxtEmail", QStringLiteral("E-mail Add."));
    TxtGroup = box(this, "TxtGroup", QStringLiteral("Group "));
    TxtPwd = box(this, "TxtPwd", QStringLiteral("Password"));
    TxtPwd->setEchoMode(QLineEdit::Password);
    TxtPrintfile = box(this, "TxtPrintfile", QStringLiteral("Print File .."));
    TxtSub = box(this, "TxtSub", QStringLiteral("Subject "));
    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setObjectName(QStringLiteral("TxtMsg"));
    TxtMsg->setAccessibleName(QStringLiteral("Message"));
    // The message box neither wraps nor hides its scroll bars. Tab leaves the box instead of
    // inserting a tab character, so Tab walks through all eight boxes.
    TxtMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtMsg->setTabChangesFocus(true);

    Command1 = button(this, "Command1", QStringLiteral("&Update"));
    Command2 = button(this, "Command2", QStringLiteral("E&xit"));
    Command6 = button(this, "Command6", QStringLiteral("&First"));
    Command7 = button(this, "Command7", QStringLiteral("&Next"));
    Command8 = button(this, "Command8", QStringLiteral("&Prev."));
    Command9 = button(this, "Command9", QStringLiteral("&Last"));

    // Row 0 holds code, group and password side by side. Rows 1 to 5 let each box span columns 1
    // to 5, and row 5, the message, takes all extra height.
    auto* grid = new QGridLayout;
    // Each label is made the buddy of its box, which ties the label to that box for keyboard
    // focus.
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("Client Code"), TxtCode), 0, 0);
    grid->addWidget(TxtCode, 0, 1);
    grid->addWidget(label(QStringLiteral("Group "), TxtGroup), 0, 2);
    grid->addWidget(TxtGroup, 0, 3);
    grid->addWidget(label(QStringLiteral("Password"), TxtPwd), 0, 4);
    grid->addWidget(TxtPwd, 0, 5);
    grid->addWidget(label(QStringLiteral("Client Name"), TxtName), 1, 0);
    grid->addWidget(TxtName, 1, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("E-mail Add."), TxtEmail), 2, 0);
    grid->addWidget(TxtEmail, 2, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Print File .."), TxtPrintfile), 3, 0);
    grid->addWidget(TxtPrintfile, 3, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Subject "), TxtSub), 4, 0);
    grid->addWidget(TxtSub, 4, 1, 1, 5);
    grid->addWidget(label(QStringLiteral("Message"), TxtMsg), 5, 0, Qt::AlignTop);
    grid->addWidget(TxtMsg, 5, 1, 1, 5);
    grid->setRowStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    // The stretch keeps Update and Exit on the left and pushes the four move buttons to the right.
    buttons->addStretch();
    for (QPushButton* b : {Command6, Command7, Command8, Command9})
        buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &MastForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MastForm::Command2_Click);
    // Each move button calls moveRow with a fixed MastMove value.
    connect(Command6, &QPushButton::clicked, this, [this] { moveRow(MastMove::First); });
    connect(Command7, &QPushButton::clicked, this, [this] { moveRow(MastMove::Next); });
    connect(Command8, &QPushButton::clicked, this, [this] { moveRow(MastMove::Prev); });
    connect(Command9, &QPushButton::clicked, this, [this] { moveRow(MastMove::Last); });

    // The filter goes on every child that exists at this point, so eventFilter sees keys from all
    // boxes and buttons. Widgets created later are not covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Opening: the boxes from the current row.
    IniFlds();
}

MastFields MastForm::fields() const {
    MastFields f;
    f.TxtCode = TxtCode->text();
    f.TxtName = TxtName->text();
    f.TxtEmail = TxtEmail->text();
    f.TxtGroup = TxtGroup->text();
    f.TxtPwd = TxtPwd->text();
    f.TxtPrintfile = TxtPrintfile->text();
    f.TxtSub = TxtSub->text();
    f.TxtMsg = TxtMsg->toPlainText();
    return f;
}

void MastForm::setFields(const MastFields& f) {
    TxtCode->setText(f.TxtCode);
    TxtName->setText(f.TxtName);
    TxtEmail->setText(f.TxtEmail);
    TxtGroup->setText(f.TxtGroup);
    TxtPwd->setText(f.TxtPwd);
    TxtPrintfile->setText(f.TxtPrintfile);
    TxtSub->setText(f.TxtSub);
    TxtMsg->setPlainText(f.TxtMsg);
}

// Errors from loading or moving are shown through the host's Ui, using the same errorBoxText call
// as showMast.
void MastForm::showError(const AppError& e) {
    host_.ui().msgBox(errorBoxText(e, 4));
}

// Delegates to the free ::IniFlds on Data1. Nothing changes when the browser is gone or the set
// has no row (nullopt). After a load, currentMoved is emitted because ::IniFlds may have moved
// Data1 off BOF or EOF. An AppError is shown rather than propagated.
void MastForm::IniFlds() {
    if (!browser_)
        return;
    try {
        if (const std::optional<MastFields> f = ::IniFlds(browser_->browser().Data1())) {
            setFields(*f);
            browser_->browser().notifyCurrentMoved();
        }
    } catch (const AppError& e) {
        showError(e);
    }
}

// A default MastFields empties all eight boxes.
void MastForm::ClFlds() { setFields(MastFields{}); }

// Example: with RecordMode "EDIT" the title ends in " -- EDIT Mode.". The move buttons are visible
// only in DISPL or EDIT, and in those modes the boxes reload the current row. In any other mode,
// such as ADD, the boxes are cleared for a new client. Focus always goes to the code box.
void MastForm::activated() {
    const QString mode = host_.runState().RecordMode;
    setWindowTitle(form::caption(QStringLiteral("Vantrell Master"), host_.runState()) +
                   QStringLiteral(" -- ") + mode + QStringLiteral(" Mode."));
    TxtCode->setFocus(Qt::OtherFocusReason);
    const bool moves = mode == QLatin1String("DISPL") || mode == QLatin1String("EDIT");
    for (QPushButton* b : {Command6, Command7, Command8, Command9})
        b->setVisible(moves);
    if (moves)
        IniFlds();
    else
        ClFlds();
}

// Runs mastUpdate on a snapshot of the boxes, then sets focus according to the outcome. After
// Added, the boxes are emptied so the next client can be typed at once.
void MastForm::Command1_Click() {
    if (!browser_)
        return;
    RunState& rs = host_.runState();
    const MastFields f = fields();
    switch (mastUpdate(rs, host_.ui(), browser_->browser(), f)) {
    case MastUpdate::Added:
        ClFlds();
        TxtCode->setFocus(Qt::OtherFocusReason);
        break;
    case MastUpdate::Refused:
        // mastUpdate reports only Refused, so mastCheck is run again to learn the reason. Only
        // BadPrintFile focuses the print-file box; every other refusal focuses the code box.
        if (mastCheck(browser_->browser(), rs.RecordMode, f) == MastRefusal::BadPrintFile)
            TxtPrintfile->setFocus(Qt::OtherFocusReason);
        else
            TxtCode->setFocus(Qt::OtherFocusReason);
        break;
    case MastUpdate::Failed:
        TxtCode->setFocus(Qt::OtherFocusReason);
        break;
    // A saved edit or a mode with no update leaves both the boxes and the focus as they are.
    case MastUpdate::Changed:
    case MastUpdate::Nothing:
        break;
    }
}

void MastForm::Command2_Click() { form::close(this); }

// mastMove returns nullopt outside DISPL and EDIT, or on an empty set; in that case the boxes keep
// their text.
void MastForm::moveRow(MastMove m) {
    if (!browser_)
        return;
    try {
        if (const std::optional<MastFields> f = mastMove(host_.runState(), browser_->browser(), m))
            setFields(*f);
    } catch (const AppError& e) {
        showError(e);
    }
}

// Acts only on key presses in child widgets, because watched != this. Esc in any child closes the
// form. All other events go to the base class.
bool MastForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && watched != this) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            form::close(this);
            return true;
        }
        // Enter in a one-line box moves on as Tab does; in the message box it starts a line.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool MastForm::event(QEvent* event) {
    // When the form is placed inside a QMdiSubWindow, that window's aboutToActivate drives
    // activated(). Qt::UniqueConnection stops repeated ParentChange events from connecting twice,
    // which would run activated() twice per activation. A top-level form relies on WindowActivate
    // instead.
    if (event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &MastForm::activated, Qt::UniqueConnection);
    } else if (event->type() == QEvent::WindowActivate && isWindow()) {
        activated();
    }
    return QWidget::event(event);
}

// The form is placed only on its first show, using placed_, and is positioned relative to the
// browser's frame. The offsets are 1100 and 400 twips from the frame's left and top, and the size
// is the frame's size reduced by 1900 and 1100 twips.
void MastForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_ || !browser_)
        return;
    placed_ = true;
    const QRect b = form::frameOf(browser_)->geometry();
    form::place(this, b.left() + form::twips(1100), b.top() + form::twips(400), b.width() - form::twips(1900),
                b.height() - form::twips(1100));
}

// Returns the host's child cast to MastForm. It returns nullptr when that child is of another type
// or when an AppError was shown.
MastForm* showMast(CommandHost& host, FrmVideo& browser) {
    try {
        QWidget* w = host.showChild(kFormName, [&host, &browser]() -> QWidget* { return new MastForm(host, browser); });
        return qobject_cast<MastForm*>(w);
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, 4));
        return nullptr;
    }
}

void closeMast(CommandHost& host) {
    if (QWidget* w = host.child(kFormName))
        form::close(w);
}
