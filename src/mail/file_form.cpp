#include "mail/file_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/sender.h"
#include "mail/zip_pass.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"
#include "platform/seq_file.h"

namespace {

const QString kWarning = QStringLiteral("Vantrell Warning");

struct FileType {
    const char* item;
    const char* pattern;
};

const FileType kFileTypes[] = {
    {"Print Files (*.PRN)", "*.PRN"},
    {"Text Files (*.TXT)", "*.TXT"},
    {"Database Files(*.DBF)", "*.DBF"},
    {"All Files (*.*)", "*.*"},
};

void placeTw(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(form::twips(left), form::twips(top), form::twips(width), form::twips(height));
}

QString withoutAccel(QString caption) {
    return caption.remove(u'&').trimmed();
}

}  // namespace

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

FileForm::FileForm(CommandHost& host, selector::SelectorCommands commands, QWidget* parent)
    : QWidget(parent),
      host_(host),
      rs_(host.runState()),
      ui_(host.ui()),
      commands_(std::move(commands)) {
    setObjectName(QStringLiteral("FILE"));
    // The run time's form font, which the twips boxes of the controls are made for.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    setFont(font);
    // This window keeps its design caption: no version or company text.
    setWindowTitle(QStringLiteral("Vantrell Select Attachment Files"));
    build();
    load();
}

void FileForm::build() {
    auto label = [this](const char* name, const QString& text, int l, int t, int w, int h,
                        QWidget* parent = nullptr) {
        auto* lb = new QLabel(text, parent ? parent : this);
        lb->setObjectName(QLatin1String(name));
        placeTw(lb, l, t, w, h);
        return lb;
    };
    auto button = [this](const char* name, const QString& caption, int l, int t, int w, int h,
                         bool enabled, QWidget* parent = nullptr) {
        auto* b = new QPushButton(caption, parent ? parent : this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(withoutAccel(caption));
        b->setEnabled(enabled);
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
        placeTw(b, l, t, w, h);
        return b;
    };
    auto named = [](QWidget* w, const char* name, const QString& accessible) {
        w->setObjectName(QLatin1String(name));
        w->setAccessibleName(accessible);
    };

    Lblfile1 = label("Lblfile1", QStringLiteral("File Name :"), 120, 120, 975, 255);
    Txtfilename = new QLineEdit(this);
    named(Txtfilename, "Txtfilename", QStringLiteral("File Name :"));
    placeTw(Txtfilename, 120, 360, 1935, 285);

    File1 = new FileListBox(rs_.FileSys(), this);
    named(File1, "File1", QStringLiteral("Files"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    placeTw(File1, 120, 720, 1935, 1845);

    Lblfilelist =
        label("Lblfilelist", QStringLiteral("List Files of Type :"), 120, 2760, 1455, 255);
    Cbofilelist = new QComboBox(this);
    named(Cbofilelist, "Cbofilelist", QStringLiteral("List Files of Type :"));
    Cbofilelist->setEditable(true);
    Cbofilelist->setInsertPolicy(QComboBox::NoInsert);
    placeTw(Cbofilelist, 120, 3000, 1935, 315);

    CmdAdd = button("CmdAdd", QStringLiteral(" &Add All"), 2160, 720, 975, 375, true);
    CmdAddSel = button("CmdAddSel", QStringLiteral(">>S&el.Add"), 2160, 1440, 975, 375, false);
    CmdDel = button("CmdDel", QStringLiteral("&Del All"), 2160, 2160, 975, 375, false);

    Lbldirectory = label("Lbldirectory", QStringLiteral("Directories:"), 2280, 120, 855, 255);
    LblDir = label("LblDir", QString(), 3240, 120, 4815, 255);
    lblselect = label("lblselect", QStringLiteral("List of Selected Files"), 3360, 480, 1815, 255);
    lstselect = new QListWidget(this);
    named(lstselect, "lstselect", QStringLiteral("List of Selected Files"));
    lstselect->setSelectionMode(QAbstractItemView::MultiSelection);
    placeTw(lstselect, 3240, 720, 2295, 2595);

    Dir1 = new DirListBox(rs_.FileSys(), this);
    named(Dir1, "Dir1", QStringLiteral("Directories:"));
    placeTw(Dir1, 5640, 720, 2415, 1890);
    LblDrive = label("LblDrive", QStringLiteral("Drive"), 5640, 2760, 1335, 255);
    Drive1 = new DriveListBox(rs_.FileSys(), this);
    named(Drive1, "Drive1", QStringLiteral("Drive"));
    placeTw(Drive1, 5640, 3000, 2415, 315);

    LblAttach =
        label("LblAttach", QStringLiteral("List of Attachment Selected"), 8280, 480, 2775, 255);
    LstAttach = new QListWidget(this);
    named(LstAttach, "LstAttach", QStringLiteral("List of Attachment Selected"));
    {
        QPalette p = LstAttach->palette();
        p.setColor(QPalette::Text, Qt::blue);
        LstAttach->setPalette(p);
    }
    placeTw(LstAttach, 8160, 720, 2175, 3570);
    LblAttachCount = label("LblAttachCount", QString(), 8160, 4320, 2175, 495);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(9.75);
        f.setBold(true);
        LblAttachCount->setFont(f);
        QPalette p = LblAttachCount->palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        LblAttachCount->setPalette(p);
    }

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
    connect(Txtfilename, &QLineEdit::textChanged, this,
            [this](const QString& t) { File1->setPattern(t); });
    connect(Cbofilelist, &QComboBox::activated, this, &FileForm::Cbofilelist_Click);
    connect(Drive1, &DriveListBox::driveChanged, this, &FileForm::Drive1_Change);
    connect(Dir1, &DirListBox::pathChanged, this, &FileForm::Dir1_Change);
    connect(File1, &QListWidget::itemClicked, this, [this] { CmdAddSel->setEnabled(true); });
    connect(File1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && File1->hasFocus())
            CmdAddSel->setEnabled(true);
    });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { addToSelection(File1->entries()); });
    connect(CmdAddSel, &QPushButton::clicked, this,
            [this] { addToSelection(File1->selectedEntries()); });
    connect(CmdDel, &QPushButton::clicked, this, [this] {
        lstselect->clear();
        CmdDel->setEnabled(false);
    });
    // A click selects the entry; the selection then gives it up. Removing it once the click
    // has been handled keeps the list's own bookkeeping intact.
    connect(lstselect, &QListWidget::itemSelectionChanged, this, [this] {
        QMetaObject::invokeMethod(this, &FileForm::removeSelectedEntries, Qt::QueuedConnection);
    });
    connect(CmdOK, &QPushButton::clicked, this, &FileForm::CMDOK_Click);
    connect(CmdSendPrn, &QPushButton::clicked, this, &FileForm::CmdSendPrn_Click);
    connect(CmdSendZip, &QPushButton::clicked, this, &FileForm::CmdSendZip_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FileForm::unload);
    connect(CmdUpload, &QPushButton::clicked, this, &FileForm::CmdUpload_Click);
    connect(CmdCopy, &QPushButton::clicked, this, &FileForm::CmdCopy_Click);
    connect(CmdNo, &QPushButton::clicked, this, &FileForm::CmdNo_Click);
    connect(CmdDigital, &QPushButton::clicked, this, &FileForm::CmdDigital_Click);

    for (QWidget* w : {static_cast<QWidget*>(Txtfilename), static_cast<QWidget*>(CmdOK),
                       static_cast<QWidget*>(CmdCancel)})
        w->installEventFilter(this);

    File1->setPath(Dir1->path());
    LblDir->setText(Dir1->path());
}

void FileForm::load() {
    for (QString& slot : rs_.DisclaimerLines)
        slot.clear();
    rs_.DisclaimerCount = 0;
    try {
        Txtfilename->setText(QStringLiteral("*.PRN"));
        File1->setPattern(Txtfilename->text());
        for (const FileType& t : kFileTypes)
            Cbofilelist->addItem(QLatin1String(t.item));
        Cbofilelist->setCurrentIndex(-1);
        Cbofilelist->setEditText(QStringLiteral("PRN Files (*.PRN)"));
        Drive1->setDrive(rs_.DefaultDrive);
        Dir1->setPath(rs_.DefaultPath);
        LblDir->setText(Dir1->path());
        readDisclaimer(rs_);
    } catch (const AppError& e) {
        if (e.number == err::PathNotFound)
            ui_.msgBox(QStringLiteral("Please Check the default ") + QStringLiteral("\r\n") +
                           QStringLiteral("path in Settings Menu"),
                       MsgButtons::Ok, kWarning);
        else
            ui_.msgBox(errorBoxText(e, 4));
    }
}

void FileForm::Drive1_Change() {
    try {
        Dir1->setPath(Drive1->drive());
    } catch (const AppError& e) {
        if (e.number != lists::DeviceUnavailable)
            return;
        ui_.msgBox(QStringLiteral("Drive not ready"), MsgButtons::Ok, kWarning);
        Drive1->refresh();
        // The drive list shows the drive of the folder list again.
        const QSignalBlocker block(Drive1);
        try {
            Drive1->setDrive(Dir1->path());
        } catch (const AppError&) {
        }
    }
}

void FileForm::Dir1_Change() {
    try {
        File1->setPath(Dir1->path());
    } catch (const AppError&) {
        // The folder went away meanwhile: the file list keeps what it had.
    }
    LblDir->setText(Dir1->path());
}

void FileForm::Cbofilelist_Click(int index) {
    if (index < 0 || index >= int(std::size(kFileTypes)))
        return;
    Txtfilename->setText(QLatin1String(kFileTypes[index].pattern));
    File1->setPattern(Txtfilename->text());
}

void FileForm::addToSelection(const QStringList& names) {
    CmdDel->setEnabled(true);
    lstselect->clear();
    lstselect->addItems(names);
}

void FileForm::removeSelectedEntries() {
    const QList<QListWidgetItem*> picked = lstselect->selectedItems();
    for (QListWidgetItem* it : picked)
        delete lstselect->takeItem(lstselect->row(it));
}

void FileForm::unload() {
    form::close(this);
}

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
    if (f.shown)
        Frame1->raise();
}

void FileForm::CmdUpload_Click() {
    selector::SelectorState s = state();
    upload::UploadFrame f = uploadFrame();
    try {
        upload::CmdUpload_Click(rs_, s, f, QDate::currentDate());
    } catch (const AppError& e) {
        ui_.msgBox(QString::number(e.number) + QStringLiteral("   ") + e.description);
    }
    setState(s);
    setUploadFrame(f);
    if (f.shown)
        CboExch->setFocus(Qt::OtherFocusReason);
}

void FileForm::CmdCopy_Click() {
    upload::UploadFrame f = uploadFrame();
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
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    if (watched == Txtfilename && event->type() == QEvent::FocusOut)
        File1->setPattern(Txtfilename->text());
    if (watched == CmdOK && event->type() == QEvent::FocusIn && !warning_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from a box or another window is no new arrival at the button.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            Txtfilename->text().isEmpty()) {
            warning_ = true;
            ui_.msgBox(QStringLiteral("Please Enter proper filename or ") + QStringLiteral("\r\n") +
                           QStringLiteral("select the file name 1"),
                       MsgButtons::Ok, kWarning);
            Txtfilename->setFocus(Qt::OtherFocusReason);
            warning_ = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        QWidget* main = host_.mainWidget();
        const QSize area = main ? form::mainArea(main) : size() + QSize(form::twips(1500), 0);
        form::place(this, form::twips(200), form::twips(50), area.width() - form::twips(1500),
                    form::twips(5250));
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form::frameOf(this)))
            connect(sub, &QMdiSubWindow::aboutToActivate, this,
                    [this] { Txtfilename->setFocus(Qt::ActiveWindowFocusReason); });
    }
    Txtfilename->setFocus(Qt::ActiveWindowFocusReason);
}

FileForm* openFileForm(CommandHost& host) {
    return static_cast<FileForm*>(host.showChild(QStringLiteral("FILE"), [&host] {
        return new FileForm(host, selector::SelectorCommands{SendMail, zipfile});
    }));
}
