/*
 * Runs the Select Attachment Files form. The form is itself the ControlSet that browse::Controls
 * fills, so the browsing controls are its members. Each send, upload, copy and digital button
 * works on snapshots: state() and uploadFrame() copy the widgets into structs, a selector or
 * upload function changes the structs, and setState and setUploadFrame write them back. A handler
 * must therefore read, call and write back in that order, or the changes are lost. readDisclaimer
 * loads disclaim.txt into RunState's disclaimer lines, and openFileForm shows the form as the
 * host's "FILE" child.
 */
#include "mail/file_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/browse_controls.h"
#include "mail/sender.h"
#include "mail/zip_pass.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"
#include "platform/seq_file.h"

namespace {

const QString kWarning = QStringLiteral("Vantrell Warning");

}  // namespace

// All slots are cleared first, so a missing file leaves a count of zero. Each line is decoded into
// the next slot. One line more than there are slots raises SubscriptRange, with the slots full and
// the count at their number.
void readDisclaimer(RunState& rs) {
    for (QString& slot : rs.DisclaimerLines)
        slot.clear();
    rs.DisclaimerCount = 0;
    if (!rs.hasProgramFile(QStringLiteral("disclaim.txt")))
        return;
    const QString path = rs.programFile(QStringLiteral("disclaim.txt"));
    seq::SeqReader in(path);
    QByteArray line;
    while (in.readLine(line)) {
        if (rs.DisclaimerCount == int(rs.DisclaimerLines.size()))
            throw AppError(err::SubscriptRange);
        rs.DisclaimerLines[size_t(rs.DisclaimerCount)] = selector::decodeTextLine(line);
        ++rs.DisclaimerCount;
    }
}

// build must come before load, because load fills the controls that build creates.
FileForm::FileForm(CommandHost& host, selector::SelectorCommands commands, QWidget* parent)
    : QWidget(parent),
      host_(host),
      rs_(host.runState()),
      ui_(host.ui()),
      commands_(std::move(commands)) {
    setObjectName(QStringLiteral("FILE"));
    browse::useFormFont(this);
    // This window keeps its design caption: no version or company text.
    setWindowTitle(QStringLiteral("Vantrell Select Attachment Files"));
    build();
    load();
}

void FileForm::build() {
    // The numbers are the attachment list's left and height and the count label's top, in twips.
    browse_ = new browse::Controls(this, *this, rs_, ui_, 8160, 3570, 4320);
    // The helpers place on the form unless a parent is given; the upload frame's controls pass
    // Frame1.
    auto label = [this](const char* name, const QString& text, int l, int t, int w, int h,
                        QWidget* parent = nullptr) {
        return browse::label(parent ? parent : this, name, text, l, t, w, h);
    };
    auto button = [this](const char* name, const QString& caption, int l, int t, int w, int h,
                         bool enabled, QWidget* parent = nullptr) {
        return browse::button(parent ? parent : this, name, caption, l, t, w, h, enabled);
    };
    using browse::named;
    using browse::placeTw;

    lblSubject =
        label("lblSubject", QStringLiteral("Enter Default Subject for All"), 120, 3360, 2055, 255);
    TxtSubject = new QLineEdit(this);
    named(TxtSubject, "TxtSubject", QStringLiteral("Enter Default Subject for All"));
    placeTw(TxtSubject, 2280, 3360, 5775, 285);
    lblMessage =
        label("lblMessage", QStringLiteral("Enter Default Message for All"), 120, 3840, 2175, 375);
    lblMessage->setWordWrap(true);
    TxtMessage = new QPlainTextEdit(this);
    named(TxtMessage, "TxtMessage", QStringLiteral("Enter Default Message for All"));
    // Tab leaves the message box instead of going into the text.
    TxtMessage->setTabChangesFocus(true);
    TxtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTw(TxtMessage, 2280, 3720, 5775, 615);

    CmdOK = button("CmdOK", QStringLiteral("&Select"), 1200, 4440, 1095, 375, true);
    CmdSendPrn = button("CmdSendPrn", QStringLiteral("Send &File"), 2400, 4440, 1095, 375, false);
    CmdSendZip = button("CmdSendZip", QStringLiteral("Send &Zip"), 3600, 4440, 975, 375, false);
    CmdDigital = button("CmdDigital", QStringLiteral("Send &Digital"), 4680, 4440, 975, 375, false);
    CmdUpload = button("CmdUpload", QStringLiteral("&Upload"), 5760, 4440, 975, 375, false);
    CmdCancel = button("CmdCancel", QStringLiteral("E&xit"), 6840, 4440, 1095, 390, true);
    CmdCancel->setCursor(Qt::ArrowCursor);

    // The frame lies over the lower right of the form and stays hidden until an upload shows it.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    // Shown, the upload frame hides the controls it is placed over.
    Frame1->setAutoFillBackground(true);
    placeTw(Frame1, 4680, 2520, 3375, 1815);
    Label1 = label("Label1", QStringLiteral("File for  Exch"), 360, 120, 975, 255, Frame1);
    CboExch = new QComboBox(Frame1);
    named(CboExch, "CboExch", QStringLiteral("File for  Exch"));
    CboExch->setEditable(true);
    placeTw(CboExch, 1320, 120, 1935, 315);
    Label2 = label("Label2", QStringLiteral("File Type "), 360, 480, 975, 255, Frame1);
    CboFileType = new QComboBox(Frame1);
    named(CboFileType, "CboFileType", QStringLiteral("File Type"));
    CboFileType->setEditable(true);
    placeTw(CboFileType, 1320, 480, 1935, 315);
    Label3 = label("Label3", QStringLiteral("File Date"), 360, 960, 975, 255, Frame1);
    TxtFileDate = new QLineEdit(Frame1);
    named(TxtFileDate, "TxtFileDate", QStringLiteral("File Date"));
    placeTw(TxtFileDate, 1320, 840, 1935, 375);
    CmdCopy = button("CmdCopy", QStringLiteral("&Copy"), 1320, 1320, 735, 375, true, Frame1);
    CmdNo = button("CmdNo", QStringLiteral("&Cancel"), 2280, 1320, 735, 375, true, Frame1);
    Frame1->hide();

    // The window's handlers.
    connect(CmdOK, &QPushButton::clicked, this, &FileForm::CMDOK_Click);
    connect(CmdSendPrn, &QPushButton::clicked, this, &FileForm::CmdSendPrn_Click);
    connect(CmdSendZip, &QPushButton::clicked, this, &FileForm::CmdSendZip_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FileForm::unload);
    connect(CmdUpload, &QPushButton::clicked, this, &FileForm::CmdUpload_Click);
    connect(CmdCopy, &QPushButton::clicked, this, &FileForm::CmdCopy_Click);
    connect(CmdNo, &QPushButton::clicked, this, &FileForm::CmdNo_Click);
    connect(CmdDigital, &QPushButton::clicked, this, &FileForm::CmdDigital_Click);

    // Escape closes the form only from these three controls. browse_ installs its filter
    // afterwards, so it runs first on Txtfilename and CmdOK; it never consumes an event, so this
    // filter still sees Escape.
    for (QWidget* w : {static_cast<QWidget*>(Txtfilename), static_cast<QWidget*>(CmdOK),
                       static_cast<QWidget*>(CmdCancel)})
        w->installEventFilter(this);
    browse_->watchSelect(CmdOK);
}

void FileForm::load() {
    // The disclaimer is emptied before the try, so a failing browse load leaves no lines from an
    // earlier form.
    for (QString& slot : rs_.DisclaimerLines)
        slot.clear();
    rs_.DisclaimerCount = 0;
    try {
        browse_->load(rs_.DefaultDrive, rs_.DefaultPath);
        readDisclaimer(rs_);
    } catch (const AppError& e) {
        // A missing default path points to the Settings menu; any other error shows the general
        // error box.
        if (e.number == err::PathNotFound)
            ui_.msgBox(QStringLiteral("Please Check the default ") + QStringLiteral("\r\n") +
                           QStringLiteral("path in Settings Menu"),
                       MsgButtons::Ok, kWarning);
        else
            ui_.msgBox(errorBoxText(e, 4));
    }
}

void FileForm::unload() {
    form::close(this);
}

// isEnabledTo reads each button's own enabled setting, whatever the form's state. canDigital and
// canUpload are always true, and canSend comes from the commands.
selector::SelectorState FileForm::state() const {
    selector::SelectorState s;
    for (int i = 0; i < lstselect->count(); ++i)
        s.lstselect << lstselect->item(i)->text();
    s.LblDir = LblDir->text();
    s.TxtSubject = TxtSubject->text();
    // The box's lines are CR LF separated, as every mail text is.
    s.TxtMessage = TxtMessage->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    for (int i = 0; i < LstAttach->count(); ++i)
        s.LstAttach << LstAttach->item(i)->text();
    s.LblAttachCount = LblAttachCount->text();
    s.CmdOK = CmdOK->isEnabledTo(this);
    s.CmdSendPrn = CmdSendPrn->isEnabledTo(this);
    s.CmdSendZip = CmdSendZip->isEnabledTo(this);
    s.CmdDigital = CmdDigital->isEnabledTo(this);
    s.CmdUpload = CmdUpload->isEnabledTo(this);
    s.canSend = commands_.ready();
    s.canDigital = true;
    s.canUpload = true;
    return s;
}

void FileForm::setState(const selector::SelectorState& s) {
    // The list and the text boxes are rewritten only when they differ, so an unchanged box keeps
    // its cursor and scroll position. The attachment list is always rebuilt.
    if (state().lstselect != s.lstselect) {
        lstselect->clear();
        lstselect->addItems(s.lstselect);
    }
    LblDir->setText(s.LblDir);
    if (TxtSubject->text() != s.TxtSubject)
        TxtSubject->setText(s.TxtSubject);
    QString message = s.TxtMessage;
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (TxtMessage->toPlainText() != message)
        TxtMessage->setPlainText(message);
    LstAttach->clear();
    LstAttach->addItems(s.LstAttach);
    LblAttachCount->setText(s.LblAttachCount);
    CmdOK->setEnabled(s.CmdOK);
    CmdSendPrn->setEnabled(s.CmdSendPrn);
    CmdSendZip->setEnabled(s.CmdSendZip);
    CmdDigital->setEnabled(s.CmdDigital);
    CmdUpload->setEnabled(s.CmdUpload);
}

bool FileForm::CMDOK_Click() {
    selector::SelectorState s = state();
    // The selector's result is passed on to the caller.
    const bool ended = selector::CMDOK_Click(rs_, ui_, s);
    setState(s);
    return ended;
}

void FileForm::CmdSendPrn_Click() {
    selector::SelectorState s = state();
    selector::CmdSendPrn_Click(rs_, ui_, s, commands_);
    setState(s);
}

void FileForm::CmdSendZip_Click() {
    selector::SelectorState s = state();
    selector::CmdSendZip_Click(rs_, ui_, s, commands_);
    setState(s);
}

upload::UploadFrame FileForm::uploadFrame() const {
    upload::UploadFrame f;
    for (int i = 0; i < CboExch->count(); ++i)
        f.CboExchItems << CboExch->itemText(i);
    for (int i = 0; i < CboFileType->count(); ++i)
        f.CboFileTypeItems << CboFileType->itemText(i);
    f.CboExch = CboExch->currentText();
    f.CboFileType = CboFileType->currentText();
    f.TxtFileDate = TxtFileDate->text();
    f.shown = Frame1->isVisibleTo(this);
    return f;
}

void FileForm::setUploadFrame(const upload::UploadFrame& f) {
    // An item that is not in the list gives index -1, and setEditText still shows the text.
    auto fill = [](QComboBox* box, const QStringList& items, const QString& text) {
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(items.indexOf(text));
        box->setEditText(text);
    };
    fill(CboExch, f.CboExchItems, f.CboExch);
    fill(CboFileType, f.CboFileTypeItems, f.CboFileType);
    TxtFileDate->setText(f.TxtFileDate);
    Frame1->setVisible(f.shown);
    // Raising keeps the shown frame above the controls it covers.
    if (f.shown)
        Frame1->raise();
}

void FileForm::CmdUpload_Click() {
    selector::SelectorState s = state();
    upload::UploadFrame f = uploadFrame();
    // An upload error is shown, and what the handler changed before it failed is still written
    // back.
    try {
        upload::CmdUpload_Click(rs_, s, f, rs_.runDate());
    } catch (const AppError& e) {
        ui_.msgBox(errorBoxText(e, 3));
    }
    setState(s);
    setUploadFrame(f);
    if (f.shown)
        CboExch->setFocus(Qt::OtherFocusReason);
}

void FileForm::CmdCopy_Click() {
    upload::UploadFrame f = uploadFrame();
    // The selector state is only read here; only the frame is written back. On failure the date
    // box gets the focus.
    const bool done = upload::CmdCopy_Click(rs_, ui_, state(), f);
    setUploadFrame(f);
    if (!done)
        TxtFileDate->setFocus(Qt::OtherFocusReason);
}

void FileForm::CmdNo_Click() {
    selector::SelectorState s = state();
    upload::UploadFrame f = uploadFrame();
    upload::CmdNo_Click(s, f);
    setState(s);
    setUploadFrame(f);
}

void FileForm::CmdDigital_Click() {
    selector::SelectorState s = state();
    upload::CmdDigital_Click(rs_, ui_, s);
    setState(s);
}

bool FileForm::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes the form and is consumed here.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FileForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The form is placed once, on its first show; the pattern box gets the focus on every show.
    if (!placed_) {
        placed_ = true;
        browse::placeChild(this, host_.mainWidget(), 5250, Txtfilename);
    }
    Txtfilename->setFocus(Qt::ActiveWindowFocusReason);
}

FileForm* openFileForm(CommandHost& host) {
    // The factory gives the form SendMail and zipfile as its send commands. The host's child under
    // "FILE" is cast to FileForm.
    return static_cast<FileForm*>(host.showChild(QStringLiteral("FILE"), [&host] {
        return new FileForm(host, selector::SelectorCommands{SendMail, zipfile});
    }));
}
