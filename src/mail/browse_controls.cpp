#include "mail/browse_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"

namespace browse {

namespace {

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

}  // namespace

void placeTw(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(form::twips(left), form::twips(top), form::twips(width), form::twips(height));
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top,
              int width, int height) {
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(QLatin1String(name));
    placeTw(lb, left, top, width, height);
    return lb;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height, bool enabled) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(QString(caption).remove(u'&').trimmed());
    b->setEnabled(enabled);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    placeTw(b, left, top, width, height);
    return b;
}

void named(QWidget* w, const char* name, const QString& accessible) {
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(accessible);
}

void fitTexts(QWidget* form) {
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Push buttons keep their boxes: their captions fit them.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QRadioButton*>(w))
            continue;
        const QSize need = w->sizeHint();
        if (need.width() > w->width())
            w->resize(need.width(), w->height());
    }
}

Controls::Controls(QWidget* form, RunState& rs, Ui& ui, int attachLeft, int attachHeight,
                   int countTop)
    : QObject(form), ui_(ui) {
    Lblfile1 = label(form, "Lblfile1", QStringLiteral("File Name :"), 120, 120, 975, 255);
    Txtfilename = new QLineEdit(form);
    named(Txtfilename, "Txtfilename", QStringLiteral("File Name :"));
    placeTw(Txtfilename, 120, 360, 1935, 285);

    File1 = new FileListBox(rs.FileSys(), form);
    named(File1, "File1", QStringLiteral("Files"));
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    placeTw(File1, 120, 720, 1935, 1845);

    Lblfilelist =
        label(form, "Lblfilelist", QStringLiteral("List Files of Type :"), 120, 2760, 1455, 255);
    Cbofilelist = new QComboBox(form);
    named(Cbofilelist, "Cbofilelist", QStringLiteral("List Files of Type :"));
    Cbofilelist->setEditable(true);
    Cbofilelist->setInsertPolicy(QComboBox::NoInsert);
    placeTw(Cbofilelist, 120, 3000, 1935, 315);

    CmdAdd = button(form, "CmdAdd", QStringLiteral(" &Add All"), 2160, 720, 975, 375, true);
    CmdAddSel = button(form, "CmdAddSel", QStringLiteral(">>S&el.Add"), 2160, 1440, 975, 375, false);
    CmdDel = button(form, "CmdDel", QStringLiteral("&Del All"), 2160, 2160, 975, 375, false);

    Lbldirectory = label(form, "Lbldirectory", QStringLiteral("Directories:"), 2280, 120, 855, 255);
    LblDir = label(form, "LblDir", QString(), 3240, 120, 4815, 255);
    lblselect =
        label(form, "lblselect", QStringLiteral("List of Selected Files"), 3360, 480, 1815, 255);
    lstselect = new QListWidget(form);
    named(lstselect, "lstselect", QStringLiteral("List of Selected Files"));
    lstselect->setSelectionMode(QAbstractItemView::MultiSelection);
    placeTw(lstselect, 3240, 720, 2295, 2595);

    Dir1 = new DirListBox(rs.FileSys(), form);
    named(Dir1, "Dir1", QStringLiteral("Directories:"));
    placeTw(Dir1, 5640, 720, 2415, 1890);
    LblDrive = label(form, "LblDrive", QStringLiteral("Drive"), 5640, 2760, 1335, 255);
    Drive1 = new DriveListBox(rs.FileSys(), form);
    named(Drive1, "Drive1", QStringLiteral("Drive"));
    placeTw(Drive1, 5640, 3000, 2415, 315);

    LblAttach = label(form, "LblAttach", QStringLiteral("List of Attachment Selected"), 8280, 480,
                      2775, 255);
    LstAttach = new QListWidget(form);
    named(LstAttach, "LstAttach", QStringLiteral("List of Attachment Selected"));
    {
        QPalette p = LstAttach->palette();
        p.setColor(QPalette::Text, Qt::blue);
        LstAttach->setPalette(p);
    }
    placeTw(LstAttach, attachLeft, 720, 2175, attachHeight);
    LblAttachCount = label(form, "LblAttachCount", QString(), 8160, countTop, 2175, 495);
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

    connect(Txtfilename, &QLineEdit::textChanged, this,
            [this](const QString& t) { File1->setPattern(t); });
    connect(Cbofilelist, &QComboBox::activated, this, &Controls::Cbofilelist_Click);
    connect(Drive1, &DriveListBox::driveChanged, this, &Controls::Drive1_Change);
    connect(Dir1, &DirListBox::pathChanged, this, &Controls::Dir1_Change);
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
        QMetaObject::invokeMethod(this, &Controls::removeSelectedEntries, Qt::QueuedConnection);
    });

    File1->setPath(Dir1->path());
    LblDir->setText(Dir1->path());
}

void Controls::load(const QString& drive, const QString& path) {
    Txtfilename->setText(QStringLiteral("*.PRN"));
    File1->setPattern(Txtfilename->text());
    for (const FileType& t : kFileTypes)
        Cbofilelist->addItem(QLatin1String(t.item));
    Cbofilelist->setCurrentIndex(-1);
    Cbofilelist->setEditText(QStringLiteral("PRN Files (*.PRN)"));
    Drive1->setDrive(drive);
    Dir1->setPath(path);
    LblDir->setText(Dir1->path());
}

void Controls::Drive1_Change() {
    try {
        Dir1->setPath(Drive1->drive());
    } catch (const AppError& e) {
        if (e.number != lists::DeviceUnavailable)
            return;
        ui_.msgBox(QStringLiteral("Drive not ready"), MsgButtons::Ok,
                   QStringLiteral("Vantrell Warning"));
        Drive1->refresh();
        // The drive list shows the drive of the folder list again.
        const QSignalBlocker block(Drive1);
        try {
            Drive1->setDrive(Dir1->path());
        } catch (const AppError&) {
        }
    }
}

void Controls::Dir1_Change() {
    try {
        File1->setPath(Dir1->path());
    } catch (const AppError&) {
        // The folder went away meanwhile: the file list keeps what it had.
    }
    LblDir->setText(Dir1->path());
}

void Controls::Cbofilelist_Click(int index) {
    if (index < 0 || index >= int(std::size(kFileTypes)))
        return;
    Txtfilename->setText(QLatin1String(kFileTypes[index].pattern));
    File1->setPattern(Txtfilename->text());
}

void Controls::addToSelection(const QStringList& names) {
    CmdDel->setEnabled(true);
    lstselect->clear();
    lstselect->addItems(names);
    emit selectionAdded();
}

void Controls::removeSelectedEntries() {
    const QList<QListWidgetItem*> picked = lstselect->selectedItems();
    for (QListWidgetItem* it : picked)
        delete lstselect->takeItem(lstselect->row(it));
}

}  // namespace browse
