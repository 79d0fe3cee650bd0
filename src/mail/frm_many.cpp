/*
 * Builds the many-files form on top of browse::Controls, which supplies the browsing controls, and
 * adds the recipient combo, subject, message, the Consolidated option, the send buttons and the
 * zip password. Loading fills the combo from the master recordset and opens the browser at the
 * default drive and path. Each button copies the controls into a ManyState with state(), hands it
 * to the matching many:: function, and writes back only the attachment list, its count label and
 * the buttons' enabling through setState(). An event filter handles Escape, Enter, the option's
 * double click and the address check when the combo loses focus.
 */
#include "mail/frm_many.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/browse_controls.h"
#include "mail/sender.h"
#include "mail/zip_pass.h"
#include "platform/dao.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"

using browse::button;
using browse::label;
using browse::named;
using browse::placeTw;

FrmMany::FrmMany(CommandHost& host, many::ManyCommands commands, QWidget* parent)
    : QWidget(parent),
      host_(host),
      rs_(host.runState()),
      ui_(host.ui()),
      commands_(std::move(commands)) {
    setObjectName(QStringLiteral("FrmMany"));
    browse::useFormFont(this);
    setWindowTitle(QStringLiteral("Vantrell Send Many Files 2 One Recipient"));
    // Build comes before load, because load fills the combo and browser that build creates.
    build();
    load();
}

void FrmMany::build() {
    // Created first: the filter setup at the end of build uses Txtfilename, and browse_ is
    // connected and given the Select button below.
    browse_ = new browse::Controls(this, *this, rs_, ui_, 8175, 4740, 5640);

    LblEmailAdd =
        label(this, "LblEmailAdd", QStringLiteral("Enter E-mail Address"), 120, 3600, 1455, 375);
    CboEmailAdd = new QComboBox(this);
    named(CboEmailAdd, "CboEmailAdd", QStringLiteral("Enter E-mail Address"));
    CboEmailAdd->setEditable(true);
    CboEmailAdd->setInsertPolicy(QComboBox::NoInsert);
    placeTw(CboEmailAdd, 1710, 3555, 6390, 315);
    lblSubject = label(this, "lblSubject", QStringLiteral("Enter Subject "), 120, 3960, 1095, 255);
    TxtSubject = new QLineEdit(this);
    named(TxtSubject, "TxtSubject", QStringLiteral("Enter Subject"));
    placeTw(TxtSubject, 1680, 3960, 6375, 285);
    lblMessage = label(this, "lblMessage", QStringLiteral("Enter Message "), 120, 4440, 1095, 375);
    TxtMessage = new QPlainTextEdit(this);
    named(TxtMessage, "TxtMessage", QStringLiteral("Enter Message"));
    TxtMessage->setTabChangesFocus(true);
    TxtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTw(TxtMessage, 1695, 4290, 6360, 1215);

    OptSingle = new QRadioButton(QStringLiteral("Consolidated"), this);
    named(OptSingle, "OptSingle", QStringLiteral("Consolidated"));
    // A click sets it, a double click clears it: it never clears on a single click.
    OptSingle->setAutoExclusive(false);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(8.25);
        f.setBold(true);
        OptSingle->setFont(f);
    }
    placeTw(OptSingle, 300, 5670, 1470, 495);

    CmdOK = button(this, "CmdOK", QStringLiteral("&Select"), 2010, 5760, 1095, 375, true);
    CmdSendPrn = button(this, "CmdSendPrn", QStringLiteral("Send &Prn"), 3600, 5760, 1095, 375, false);
    CmdSendZip = button(this, "CmdSendZip", QStringLiteral("Send &Zip"), 5280, 5760, 975, 375, false);
    CmdCancel = button(this, "CmdCancel", QStringLiteral("E&xit"), 6840, 5760, 1095, 390, true);
    CmdCancel->setCursor(Qt::ArrowCursor);

    // The archive password of Send Zip, masked; it goes to the archiver and nowhere else.
    LblPassword = label(this, "LblPassword", QStringLiteral("Zip Password"), 120, 6300, 1455, 255);
    TxtPassword = new QLineEdit(this);
    named(TxtPassword, "TxtPassword", QStringLiteral("Zip Password"));
    TxtPassword->setEchoMode(QLineEdit::Password);
    placeTw(TxtPassword, 1710, 6240, 2415, 315);

    // Once the browser adds a selection, the focus moves on to the recipient.
    connect(browse_, &browse::Controls::selectionAdded, this,
            [this] { CboEmailAdd->setFocus(Qt::OtherFocusReason); });
    // A non-exclusive radio button unchecks itself when clicked while checked; checking it again
    // here means a click can only set it.
    connect(OptSingle, &QRadioButton::clicked, this, [this] { OptSingle->setChecked(true); });
    connect(CmdOK, &QPushButton::clicked, this, &FrmMany::CMDOK_Click);
    connect(CmdSendPrn, &QPushButton::clicked, this, &FrmMany::CmdSendPrn_Click);
    connect(CmdSendZip, &QPushButton::clicked, this, &FrmMany::CmdSendZip_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmMany::unload);

    // These widgets' keys, double clicks and focus changes pass through eventFilter below.
    for (QWidget* w : {static_cast<QWidget*>(Txtfilename), static_cast<QWidget*>(CboEmailAdd),
                       static_cast<QWidget*>(TxtSubject), static_cast<QWidget*>(OptSingle),
                       static_cast<QWidget*>(CmdOK), static_cast<QWidget*>(CmdCancel)})
        w->installEventFilter(this);
    browse_->watchSelect(CmdOK);
}

void FrmMany::load() {
    try {
        // With no master recordset or no records the combo stays empty, and an address can still
        // be typed.
        if (rs_.MasterRs && rs_.MasterRs->recordCount() > 0) {
            dao::Recordset& master = *rs_.MasterRs;
            // Each client with a non-blank address becomes an item shown as name-->address, with
            // the bare address kept as item data.
            for (master.moveFirst(); !master.eof(); master.moveNext()) {
                const QString email = master.value(QStringLiteral("MSEMAIL")).toString();
                if (email.trimmed().isEmpty())
                    continue;
                CboEmailAdd->addItem(
                    many::addressItem(master.value(QStringLiteral("MSACNAME")).toString(), email),
                    email);
            }
        }
        // Nothing is preselected, so the combo opens empty.
        CboEmailAdd->setCurrentIndex(-1);
        CboEmailAdd->setEditText(QString());
        browse_->load(rs_.DefaultDrive, rs_.DefaultPath);
    } catch (const AppError& e) {
        // A missing default path gets a hint to the Settings menu; any other AppError gets the
        // general error box.
        if (e.number == err::PathNotFound)
            ui_.msgBox(QStringLiteral("Please Check the default ") + QStringLiteral("\r\n") +
                           QStringLiteral("path in Settings Menu"),
                       MsgButtons::Ok, QStringLiteral("Vantrell Warning"));
        else
            ui_.msgBox(errorBoxText(e, 4));
    }
}

QString FrmMany::recipient() const {
    const QString text = CboEmailAdd->currentText();
    // A listed client stands for his e-mail field, whatever his name holds.
    const int listed = CboEmailAdd->findText(text, Qt::MatchExactly);
    if (listed >= 0)
        return CboEmailAdd->itemData(listed).toString();
    return many::recipientText(text);
}

bool FrmMany::checkAddress() {
    if (many::acceptableAddress(recipient()))
        return true;
    // The flag is up while the message box has the focus, so the FocusOut this causes does not run
    // the check a second time.
    browse_->warning = true;
    ui_.msgBox(QStringLiteral("Please Enter Correct Email Address:"));
    CboEmailAdd->setFocus(Qt::OtherFocusReason);
    browse_->warning = false;
    return false;
}

void FrmMany::unload() { form::close(this); }

many::ManyState FrmMany::state() const {
    many::ManyState s;
    for (int i = 0; i < lstselect->count(); ++i)
        s.lstselect << lstselect->item(i)->text();
    s.LblDir = LblDir->text();
    s.recipient = recipient();
    s.TxtSubject = TxtSubject->text();
    // The plain-text box ends lines with LF; the message text gets CRLF line ends.
    s.TxtMessage = TxtMessage->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    s.OptSingle = OptSingle->isChecked();
    for (int i = 0; i < LstAttach->count(); ++i)
        s.LstAttach << LstAttach->item(i)->text();
    s.LblAttachCount = LblAttachCount->text();
    // isEnabledTo(this) reads each button's own enabling, whatever the state of the form's
    // parents.
    s.CmdOK = CmdOK->isEnabledTo(this);
    s.CmdSendPrn = CmdSendPrn->isEnabledTo(this);
    s.CmdSendZip = CmdSendZip->isEnabledTo(this);
    return s;
}

// Writes back only the fields the many:: functions change; the selection, recipient and texts stay
// as the user left them.
void FrmMany::setState(const many::ManyState& s) {
    LstAttach->clear();
    LstAttach->addItems(s.LstAttach);
    LblAttachCount->setText(s.LblAttachCount);
    CmdOK->setEnabled(s.CmdOK);
    CmdSendPrn->setEnabled(s.CmdSendPrn);
    CmdSendZip->setEnabled(s.CmdSendZip);
}

void FrmMany::CMDOK_Click() {
    many::ManyState s = state();
    // The only false result is a rejected address, so the focus goes back to the combo.
    if (!many::CMDOK_Click(rs_, ui_, s))
        CboEmailAdd->setFocus(Qt::OtherFocusReason);
    setState(s);
    // A consolidated Select has written prnfile.prn into the folder the file list shows.
    if (s.OptSingle)
        File1->refresh();
}

void FrmMany::CmdSendPrn_Click() {
    many::ManyState s = state();
    many::CmdSendPrn_Click(rs_, ui_, s, commands_);
    setState(s);
}

void FrmMany::CmdSendZip_Click() {
    many::ManyState s = state();
    // The password is read when the button is clicked and passed only to the zip pass.
    many::CmdSendZip_Click(rs_, ui_, s, commands_, TxtPassword->text());
    setState(s);
}

bool FrmMany::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape closes the form from these four controls; from the others it goes on to the
        // control itself.
        if (key == Qt::Key_Escape &&
            (watched == Txtfilename || watched == CboEmailAdd || watched == CmdOK ||
             watched == CmdCancel)) {
            unload();
            return true;
        }
        // Enter in the combo or subject moves on like Tab instead of reaching a default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (watched == CboEmailAdd || watched == TxtSubject)) {
            focusNextChild();
            return true;
        }
    }
    // Consumed so the radio button does no handling of its own for the double click.
    if (watched == OptSingle && type == QEvent::MouseButtonDblClick) {
        OptSingle->setChecked(false);
        return true;
    }
    if (watched == CboEmailAdd && type == QEvent::FocusOut && !browse_->warning) {
        // The box is left when the focus goes to another control of this form: not when it
        // goes into the box's own list (a window of its own), nor to another window. Leaving
        // by "E&xit" closes the window, so nothing typed matters then.
        QWidget* to = QApplication::focusWidget();
        // The check runs only when the new focus widget is inside this form and is neither the
        // combo nor Exit.
        if (to && to != CboEmailAdd && to != CmdCancel && isAncestorOf(to))
            checkAddress();
    }
    // All other events go on to their normal handling.
    return QWidget::eventFilter(watched, event);
}

void FrmMany::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        // Placed against the main window once; the focus goes to the file name box on every show.
        browse::placeChild(this, host_.mainWidget(), browse::HeightFromMain, Txtfilename);
    }
    Txtfilename->setFocus(Qt::ActiveWindowFocusReason);
}

FrmMany* openFrmMany(CommandHost& host) {
    // The cast relies on the only widget registered as "FrmMany" being the one this factory
    // creates, wired to the real sender and archiver pass.
    return static_cast<FrmMany*>(host.showChild(QStringLiteral("FrmMany"), [&host] {
        return new FrmMany(host, many::ManyCommands{SendMail, zipfileWithPassword});
    }));
}
