/*
 * Builds the mail forms' file-browsing controls in twips boxes and wires them to one another. The
 * Controls constructor creates each widget into a ControlSet that the form owns. A drive change
 * moves the folder list, a folder change moves the file list and LblDir, and the pattern box and
 * file-type box set the file list's pattern. Add All and Sel.Add replace the selection list and
 * emit selectionAdded, and a click on a selected entry removes it through a queued call. load must
 * follow construction to give the pattern, the types, the drive and the folder, and watchSelect
 * adds the empty-pattern check on the form's Select button.
 */
#include "mail/browse_controls.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>

#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"

namespace browse {

namespace {

// One entry of the file-type box: the text shown and the pattern it puts into the pattern box.
// load adds the entries in this order, so a box index is also an index into kFileTypes.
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
    // The accessible name drops the mnemonic sign and the blanks, so " &Add All" becomes "Add
    // All".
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

void useFormFont(QWidget* form) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    form->setFont(font);
}

void placeChild(QWidget* form, QWidget* mainWindow, int fixedHeightTw, QWidget* focusOnActivate) {
    // With no main window the area is the form's own size plus 1500 by 2000 twips, so the width
    // and the HeightFromMain height below come out as the form's current size.
    const QSize area = mainWindow ? form::mainArea(mainWindow)
                                  : form->size() + QSize(form::twips(1500), form::twips(2000));
    // HeightFromMain (-1) takes the height from the area; any other value is a height in twips.
    const int height = fixedHeightTw == HeightFromMain ? area.height() - form::twips(2000)
                                                       : form::twips(fixedHeightTw);
    form::place(form, form::twips(200), form::twips(50), area.width() - form::twips(1500), height);
    // The focus hook exists only when the form sits in an MDI sub-window. The connection's context
    // is the form, so it ends when the form is destroyed.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form::frameOf(form)))
        QObject::connect(sub, &QMdiSubWindow::aboutToActivate, form, [focusOnActivate] {
            focusOnActivate->setFocus(Qt::ActiveWindowFocusReason);
        });
}

Controls::Controls(QWidget* form, ControlSet& set, RunState& rs, Ui& ui, int attachLeft,
                   int attachHeight, int countTop)
    : QObject(form), c_(set), ui_(ui) {
    c_.Lblfile1 = label(form, "Lblfile1", QStringLiteral("File Name :"), 120, 120, 975, 255);
    c_.Txtfilename = new QLineEdit(form);
    named(c_.Txtfilename, "Txtfilename", QStringLiteral("File Name :"));
    placeTw(c_.Txtfilename, 120, 360, 1935, 285);

    c_.File1 = new FileListBox(rs.FileSys(), form);
    named(c_.File1, "File1", QStringLiteral("Files"));
    // Extended selection lets Sel.Add take several files at once.
    c_.File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    placeTw(c_.File1, 120, 720, 1935, 1845);

    c_.Lblfilelist =
        label(form, "Lblfilelist", QStringLiteral("List Files of Type :"), 120, 2760, 1455, 255);
    c_.Cbofilelist = new QComboBox(form);
    named(c_.Cbofilelist, "Cbofilelist", QStringLiteral("List Files of Type :"));
    // The box is editable but inserts nothing, so typed text stays in the edit field and never
    // becomes an item. load uses this to show a caption that is not one of the items.
    c_.Cbofilelist->setEditable(true);
    c_.Cbofilelist->setInsertPolicy(QComboBox::NoInsert);
    placeTw(c_.Cbofilelist, 120, 3000, 1935, 315);

    c_.CmdAdd = button(form, "CmdAdd", QStringLiteral(" &Add All"), 2160, 720, 975, 375, true);
    c_.CmdAddSel = button(form, "CmdAddSel", QStringLiteral(">>S&el.Add"), 2160, 1440, 975, 375, false);
    c_.CmdDel = button(form, "CmdDel", QStringLiteral("&Del All"), 2160, 2160, 975, 375, false);

    c_.Lbldirectory = label(form, "Lbldirectory", QStringLiteral("Directories:"), 2280, 120, 855, 255);
    c_.LblDir = label(form, "LblDir", QString(), 3240, 120, 4815, 255);
    c_.lblselect =
        label(form, "lblselect", QStringLiteral("List of Selected Files"), 3360, 480, 1815, 255);
    c_.lstselect = new QListWidget(form);
    named(c_.lstselect, "lstselect", QStringLiteral("List of Selected Files"));
    // In multi-selection each click toggles one entry. Together with the removal handler below, a
    // click takes the entry off the list.
    c_.lstselect->setSelectionMode(QAbstractItemView::MultiSelection);
    placeTw(c_.lstselect, 3240, 720, 2295, 2595);

    c_.Dir1 = new DirListBox(rs.FileSys(), form);
    named(c_.Dir1, "Dir1", QStringLiteral("Directories:"));
    placeTw(c_.Dir1, 5640, 720, 2415, 1890);
    c_.LblDrive = label(form, "LblDrive", QStringLiteral("Drive"), 5640, 2760, 1335, 255);
    c_.Drive1 = new DriveListBox(rs.FileSys(), form);
    named(c_.Drive1, "Drive1", QStringLiteral("Drive"));
    placeTw(c_.Drive1, 5640, 3000, 2415, 315);

    c_.LblAttach = label(form, "LblAttach", QStringLiteral("List of Attachment Selected"), 8280, 480,
                      2775, 255);
    c_.LstAttach = new QListWidget(form);
    named(c_.LstAttach, "LstAttach", QStringLiteral("List of Attachment Selected"));
    {
        QPalette p = c_.LstAttach->palette();
        p.setColor(QPalette::Text, Qt::blue);
        c_.LstAttach->setPalette(p);
    }
    // Only the attachment list and its count label take their boxes from the caller.
    placeTw(c_.LstAttach, attachLeft, 720, 2175, attachHeight);
    c_.LblAttachCount = label(form, "LblAttachCount", QString(), 8160, countTop, 2175, 495);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(9.75);
        f.setBold(true);
        c_.LblAttachCount->setFont(f);
        QPalette p = c_.LblAttachCount->palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        c_.LblAttachCount->setPalette(p);
    }

    // Each keystroke re-filters the file list. The event filter applies the text again on
    // focus-out.
    connect(c_.Txtfilename, &QLineEdit::textChanged, this,
            [this](const QString& t) { c_.File1->setPattern(t); });
    connect(c_.Cbofilelist, &QComboBox::activated, this, &Controls::Cbofilelist_Click);
    connect(c_.Drive1, &DriveListBox::driveChanged, this, &Controls::Drive1_Change);
    connect(c_.Dir1, &DirListBox::pathChanged, this, &Controls::Dir1_Change);
    connect(c_.File1, &QListWidget::itemClicked, this, [this] { c_.CmdAddSel->setEnabled(true); });
    // A row change counts only while the file list has the focus, which is a keyboard move; a row
    // set from code does not enable Sel.Add.
    connect(c_.File1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && c_.File1->hasFocus())
            c_.CmdAddSel->setEnabled(true);
    });
    // Add All takes every entry the file list shows. addToSelection replaces the selection rather
    // than adding to it.
    connect(c_.CmdAdd, &QPushButton::clicked, this, [this] { addToSelection(c_.File1->entries()); });
    connect(c_.CmdAddSel, &QPushButton::clicked, this,
            [this] { addToSelection(c_.File1->selectedEntries()); });
    // Del All disables itself; only a new Add All or Sel.Add enables it again.
    connect(c_.CmdDel, &QPushButton::clicked, this, [this] {
        c_.lstselect->clear();
        c_.CmdDel->setEnabled(false);
    });
    // A click selects the entry; the selection then gives it up. Removing it once the click
    // has been handled keeps the list's own bookkeeping intact.
    connect(c_.lstselect, &QListWidget::itemSelectionChanged, this, [this] {
        QMetaObject::invokeMethod(this, &Controls::removeSelectedEntries, Qt::QueuedConnection);
    });

    // At first the file list and the folder label follow the folder list's starting path.
    c_.File1->setPath(c_.Dir1->path());
    c_.LblDir->setText(c_.Dir1->path());
}

// The pattern box starts at "*.PRN". The type box shows "PRN Files (*.PRN)" with no item current,
// a caption that is not among the four items. The folder is set after the drive, so it is what the
// folder list shows even if the drive change moved it.
void Controls::load(const QString& drive, const QString& path) {
    c_.Txtfilename->setText(QStringLiteral("*.PRN"));
    c_.File1->setPattern(c_.Txtfilename->text());
    for (const FileType& t : kFileTypes)
        c_.Cbofilelist->addItem(QLatin1String(t.item));
    c_.Cbofilelist->setCurrentIndex(-1);
    c_.Cbofilelist->setEditText(QStringLiteral("PRN Files (*.PRN)"));
    c_.Drive1->setDrive(drive);
    c_.Dir1->setPath(path);
    c_.LblDir->setText(c_.Dir1->path());
}

// Both filters go on this object: the Select button for the empty-pattern check, and the pattern
// box so that focus-out applies the typed pattern.
void Controls::watchSelect(QWidget* selectButton) {
    select_ = selectButton;
    select_->installEventFilter(this);
    c_.Txtfilename->installEventFilter(this);
}

// The filter never consumes an event, because the base class's filter returns false. The warning
// flag keeps the check from running again while the message box is up: focus that comes back to
// Select during the box does not show a second warning.
bool Controls::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c_.Txtfilename && event->type() == QEvent::FocusOut)
        c_.File1->setPattern(c_.Txtfilename->text());
    if (watched == select_ && event->type() == QEvent::FocusIn && !warning) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from a box or another window is no new arrival at the button.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            c_.Txtfilename->text().isEmpty()) {
            warning = true;
            ui_.msgBox(QStringLiteral("Please Enter proper filename or ") + QStringLiteral("\r\n") +
                           QStringLiteral("select the file name 1"),
                       MsgButtons::Ok, QStringLiteral("Vantrell Warning"));
            // The focus goes back to the pattern box before the flag is cleared, so leaving the
            // box does not reach Select again as a new arrival.
            c_.Txtfilename->setFocus(Qt::OtherFocusReason);
            warning = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The folder list moves to the chosen drive. If the drive is unavailable, the message is shown,
// the drive list is refreshed and set back to the folder's drive. Any other AppError returns with
// nothing changed.
void Controls::Drive1_Change() {
    try {
        c_.Dir1->setPath(c_.Drive1->drive());
    } catch (const AppError& e) {
        if (e.number != lists::DeviceUnavailable)
            return;
        ui_.msgBox(QStringLiteral("Drive not ready"), MsgButtons::Ok,
                   QStringLiteral("Vantrell Warning"));
        c_.Drive1->refresh();
        // The drive list shows the drive of the folder list again.
        const QSignalBlocker block(c_.Drive1);
        try {
            c_.Drive1->setDrive(c_.Dir1->path());
        } catch (const AppError&) {
        }
    }
}

void Controls::Dir1_Change() {
    try {
        c_.File1->setPath(c_.Dir1->path());
    } catch (const AppError&) {
        // The folder went away meanwhile: the file list keeps what it had.
    }
    // LblDir is updated even when the file list kept its old path, so the label always shows the
    // folder list's path.
    c_.LblDir->setText(c_.Dir1->path());
}

void Controls::Cbofilelist_Click(int index) {
    // An index outside kFileTypes is ignored. For example, index 1 puts "*.TXT" into the pattern
    // box and into the file list's pattern.
    if (index < 0 || index >= int(std::size(kFileTypes)))
        return;
    c_.Txtfilename->setText(QLatin1String(kFileTypes[index].pattern));
    c_.File1->setPattern(c_.Txtfilename->text());
}

// The new names replace the whole selection and enable Del All. selectionAdded lets the form react
// to the filled selection.
void Controls::addToSelection(const QStringList& names) {
    c_.CmdDel->setEnabled(true);
    c_.lstselect->clear();
    c_.lstselect->addItems(names);
    emit selectionAdded();
}

void Controls::removeSelectedEntries() {
    // The selected items are copied first and each row is looked up again, because every takeItem
    // shifts the rows after it. takeItem hands the item to the caller, so it is deleted here. If
    // the removal signals another selection change, the queued call that follows finds nothing
    // selected.
    const QList<QListWidgetItem*> picked = c_.lstselect->selectedItems();
    for (QListWidgetItem* it : picked)
        delete c_.lstselect->takeItem(c_.lstselect->row(it));
}

}  // namespace browse
