/*
 * Builds the client master browser window: a toolbar made from kButtons, two check boxes, a
 * read-only grid on MasterGridModel and a find box that appears on demand. Toolbar buttons reach
 * MasterBrowser through Hkey by their number and keys through keyDown, while header clicks, the
 * check boxes and the find text go to their own slots. The browser answers with signals that move
 * the grid's selection, show the find box or record form, enable controls, close the window or ask
 * the host for other commands by name. One event filter on the window and every child hands each
 * key to the browser once.
 */
#include "master/frm_video.h"

#include "frame/command_host.h"
#include "frame/form_fit.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/mast_form.h"
#include "master/master_browser.h"
#include "master/master_grid_model.h"
#include "platform/errors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace {

// One toolbar entry; number is both the command Hkey receives and the entry's position in
// buttons_.
struct ButtonDef {
    int number;
    const char* caption;  // nullptr: a separator
    const char* key;
    const char* tooltip;
    QStyle::StandardPixmap icon;
};

// Numbers must run 1 to 20 in table order, since button() finds an action at index number minus 1,
// and separators keep a number so that later positions do not shift. An empty caption, as for
// Zoomin and Zoomout, still makes a command button that shows only its icon.
const ButtonDef kButtons[] = {
    {1, "Add", "Add", "Add Record (Ctrl+A)", QStyle::SP_FileIcon},
    {2, "Edit", "Edit", "Edit Record (Ctrl+E)", QStyle::SP_FileDialogDetailedView},
    {3, "Del", "Delete", "Delete Record (Ctrl+D)", QStyle::SP_TrashIcon},
    {4, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {5, "Prnt", "Print", "Print ", QStyle::SP_FileDialogContentsView},
    {6, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {7, "Filt", "Filter", "Filter (Ctrl+F)", QStyle::SP_FileDialogListView},
    {8, "Find", "Find", "Search (Ctrl+S)", QStyle::SP_FileDialogContentsView},
    {9, "Asc", "Asc", "Sort Ascending (Alt+A)", QStyle::SP_ArrowUp},
    {10, "Desc", "Desc", "Sort Descending (Alt+D)", QStyle::SP_ArrowDown},
    {11, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {12, "Top", "Top", "First Record (Alt+F)", QStyle::SP_MediaSkipBackward},
    {13, "Next", "Next", "Next Record (Alt+N)", QStyle::SP_MediaSeekForward},
    {14, "Prev", "Previous", "Previous Record (Alt+P)", QStyle::SP_MediaSeekBackward},
    {15, "Last", "Bottom", "Last Record (Alt+L)", QStyle::SP_MediaSkipForward},
    {16, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {17, "Ref", "Refresh", "Refresh Data (Ctrl+R)", QStyle::SP_BrowserReload},
    {18, "", "Zoomin", "Zoomin", QStyle::SP_TitleBarMaxButton},
    {19, "", "Zoomout", "Zoomout", QStyle::SP_TitleBarMinButton},
    {20, "Exit", "Exit", "Exit (Esc)", QStyle::SP_DialogCloseButton},
};

// True for a focus change caused by another window becoming active or by a pop-up, not by the user
// moving within the form.
bool byWindowChange(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

}  // namespace

FrmVideo::FrmVideo(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("frmVIDEO"));
    RunState& rs = host.runState();
    // Both are children of this window and are deleted with it; the model is built on the browser.
    browser_ = new MasterBrowser(rs, host.ui(), this);
    model_ = new MasterGridModel(*browser_, this);
    setWindowTitle(form::caption(QStringLiteral("Vantrell Master"), rs));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    buildToolbar();

    ChkEmail = new QCheckBox(QStringLiteral("Email All"), this);
    ChkEmail->setObjectName(QStringLiteral("ChkEmail"));
    ChkEmail->setAccessibleName(QStringLiteral("Email All"));
    ChkFlag = new QCheckBox(QStringLiteral("Flag All"), this);
    ChkFlag->setObjectName(QStringLiteral("ChkFlag"));
    ChkFlag->setAccessibleName(QStringLiteral("Flag All"));
    Toolbar1->addWidget(ChkEmail);
    Toolbar1->addWidget(ChkFlag);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Client Master"));
    DBGrid1->setModel(model_);
    // The grid only displays: no editing, one row at a time, and no built-in sorting, since header
    // clicks go to the browser's headerClick instead.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSortingEnabled(false);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(model_, &QAbstractItemModel::modelReset, DBGrid1, [this] { form::fitColumns(DBGrid1); });

    LblName = new QLabel(QStringLiteral("Enter Search Name"), this);
    LblName->setObjectName(QStringLiteral("LblName"));
    TxtFindName = new QLineEdit(this);
    TxtFindName->setObjectName(QStringLiteral("TxtFindName"));
    TxtFindName->setAccessibleName(QStringLiteral("Enter Search Name"));
    LblName->setBuddy(TxtFindName);
    LblName->hide();
    TxtFindName->hide();

    // A click brings the record form to the front once it is clear that no double click
    // follows: raised at once, the form would cover the grid and take the second click.
    pendingClick_ = new QTimer(this);
    pendingClick_->setSingleShot(true);
    pendingClick_->setInterval(QApplication::doubleClickInterval());
    connect(pendingClick_, &QTimer::timeout, this, &FrmVideo::showRecordForm);
    // A single click makes the row current at once, but the record form waits for the timer.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        model_->setCurrentRow(i.row());
        pendingClick_->start();
    });
    // The double click cancels the pending single click so that the record form is not shown
    // twice, then tells the browser which column was clicked.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        pendingClick_->stop();
        model_->setCurrentRow(i.row());
        showRecordForm();
        browser_->gridDoubleClick(i.column());
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                // syncing_ is set while selectCurrentRow moves the grid itself; without the check,
                // that move would be fed back into the model as a new current row.
                if (!syncing_ && i.isValid())
                    model_->setCurrentRow(i.row());
            });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, browser_, &MasterBrowser::headerClick);
    connect(ChkEmail, &QCheckBox::clicked, browser_, &MasterBrowser::emailAll);
    connect(ChkFlag, &QCheckBox::clicked, browser_, &MasterBrowser::flagAll);
    connect(TxtFindName, &QLineEdit::textChanged, browser_, &MasterBrowser::SeekX);

    connect(browser_, &MasterBrowser::data1Replaced, this, &FrmVideo::selectCurrentRow);
    connect(browser_, &MasterBrowser::currentMoved, this, &FrmVideo::selectCurrentRow);
    connect(browser_, &MasterBrowser::findBoxShown, this, &FrmVideo::showFindBox);
    connect(browser_, &MasterBrowser::recordFormRequested, this, &FrmVideo::showRecordForm);
    connect(browser_, &MasterBrowser::checkBoxesEnabled, this, [this](bool on) {
        ChkEmail->setEnabled(on);
        ChkFlag->setEnabled(on);
    });
    connect(browser_, &MasterBrowser::sortButtonsEnabled, this, [this] {
        // Only these three buttons are turned on here; nothing in this window turns them off.
        for (int n : {MasterBrowser::CmdSortAsc, MasterBrowser::CmdSortDesc, MasterBrowser::CmdZoomin})
            button(n)->setEnabled(true);
    });
    connect(browser_, &MasterBrowser::closeRequested, this, [this] { form::close(this); });
    // The query filter and the client list page connect their commands under these names.
    connect(browser_, &MasterBrowser::filterRequested, this, [this] {
        // The command is looked up at each request; when none is registered under the name, the
        // request does nothing.
        if (const auto open = host_.command(QStringLiteral("FRMVALID")))
            open();
    });
    connect(browser_, &MasterBrowser::printRequested, this, [this] {
        if (const auto print = host_.command(QStringLiteral("PrintMastHtm")))
            print();
    });

    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The grid starts on the model's current row, or with no selection when there is none.
    selectCurrentRow();
}

FrmVideo::~FrmVideo() = default;

void FrmVideo::buildToolbar() {
    for (const ButtonDef& b : kButtons) {
        QAction* a;
        // A separator still gets an action with its number, so buttons_ holds one entry for every
        // row of kButtons.
        if (!b.caption) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(style()->standardIcon(b.icon), QLatin1String(b.caption));
            a->setObjectName(QLatin1String(b.key));
            a->setToolTip(QLatin1String(b.tooltip));
            const int n = b.number;
            connect(a, &QAction::triggered, this, [this, n] { browser_->Hkey(n); });
        }
        a->setData(b.number);
        buttons_ << a;
    }
}

// For example, button(7) is the Filt action at buttons_[6], button(4) is a separator, and 0 or 21
// gives nullptr.
QAction* FrmVideo::button(int number) const {
    return number >= 1 && number <= buttons_.size() ? buttons_[number - 1] : nullptr;
}

FrmVideo* showFrmVideo(CommandHost& host) {
    try {
        QWidget* w = host.showChild(QStringLiteral("frmVIDEO"), [&host]() -> QWidget* { return new FrmVideo(host); });
        // nullptr when the child under that name is not a FrmVideo.
        return qobject_cast<FrmVideo*>(w);
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, 4));
        return nullptr;
    }
}

void FrmVideo::showRecordForm() {
    showMast(host_, *this);
}

void FrmVideo::showFindBox(bool shown) {
    if (!shown) {
        TxtFindName->hide();
        LblName->hide();
        return;
    }
    // The find box sits 750 twips above the bottom edge, with the label 100 twips from the left
    // and the box 100 twips right of the label and 3000 twips wide.
    const int y = height() - form::twips(750);
    LblName->adjustSize();
    LblName->move(form::twips(100), y);
    TxtFindName->setGeometry(LblName->geometry().right() + form::twips(100), y, form::twips(3000),
                             TxtFindName->sizeHint().height());
    LblName->show();
    TxtFindName->show();
    TxtFindName->raise();
    // The focus arrives with OtherFocusReason, so the FocusIn handling below clears any earlier
    // search text.
    TxtFindName->setFocus(Qt::OtherFocusReason);
}

void FrmVideo::selectCurrentRow() {
    const int row = model_->currentRow();
    syncing_ = true;
    if (row < 0) {
        DBGrid1->selectionModel()->clearCurrentIndex();
        DBGrid1->clearSelection();
    } else {
        // The grid keeps its column; with no current index the column is -1 and becomes 0.
        const int col = qMax(0, DBGrid1->currentIndex().column());
        const QModelIndex i = model_->index(row, col);
        DBGrid1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        DBGrid1->scrollTo(i);
    }
    syncing_ = false;
}

void FrmVideo::activated() {
    const bool on = browser_->rowsShown();
    ChkEmail->setEnabled(on);
    ChkFlag->setEnabled(on);
}

bool FrmVideo::isShortcut(int key, Qt::KeyboardModifiers mods) const {
    // Ctrl with A, E, D, F, S or R, and Alt with A, D, T, N, P or L, count as the window's own
    // keys.
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    if (ctrl && (key == Qt::Key_A || key == Qt::Key_E || key == Qt::Key_D || key == Qt::Key_F ||
                 key == Qt::Key_S || key == Qt::Key_R))
        return true;
    return alt && (key == Qt::Key_A || key == Qt::Key_D || key == Qt::Key_T || key == Qt::Key_N ||
                   key == Qt::Key_P || key == Qt::Key_L);
}

bool FrmVideo::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window sees its keys before the menus do.
        auto* k = static_cast<QKeyEvent*>(event);
        // Escape is taken as well, so it reaches the KeyPress branch below.
        if (isShortcut(k->key(), k->modifiers()) || k->key() == Qt::Key_Escape) {
            k->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        // Once per key: a key that its control ignores travels on to the parents.
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver)
            break;
        // lastKey_ and lastKeyReceiver_ remember the first delivery of a key; a later delivery of
        // the same event to an ancestor of that receiver passes on without calling the browser
        // again, and KeyRelease clears the memory.
        if (event == lastKey_ && lastKeyReceiver_ && receiver != lastKeyReceiver_ &&
            receiver->isAncestorOf(lastKeyReceiver_))
            break;
        lastKey_ = event;
        lastKeyReceiver_ = receiver;
        auto* k = static_cast<QKeyEvent*>(event);
        const int key = k->key();
        const Qt::KeyboardModifiers mods = k->modifiers();
        // keyDown can close and delete this window, for example through closeRequested; self then
        // turns null and nothing below touches members.
        QPointer<FrmVideo> self(this);
        browser_->keyDown(key, mods & Qt::ControlModifier, mods & Qt::AltModifier);
        if (!self)
            return true;
        // On the grid, End and Home also go to the last and first record.
        if (watched == DBGrid1 && key == Qt::Key_End)
            browser_->Hkey(MasterBrowser::CmdLast);
        else if (watched == DBGrid1 && key == Qt::Key_Home)
            browser_->Hkey(MasterBrowser::CmdFirst);
        if (!self)
            return true;
        if (key == Qt::Key_Escape) {
            browser_->escapeTyped();
            return true;
        }
        // Enter has opened the record form; it moves no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
        break;
    }
    case QEvent::KeyRelease:
        lastKey_ = nullptr;
        break;
    // A message box or a pop-up taking the focus for a moment is no leaving of the find box.
    case QEvent::FocusIn:
        // Entering the find box starts a new search by clearing it, unless the focus only came
        // back from another window or pop-up.
        if (watched == TxtFindName && !byWindowChange(static_cast<QFocusEvent*>(event)))
            TxtFindName->clear();
        break;
    case QEvent::FocusOut:
        // The find box and its label hide when the user leaves the box.
        if (watched == TxtFindName && !byWindowChange(static_cast<QFocusEvent*>(event))) {
            TxtFindName->hide();
            LblName->hide();
        }
        break;
    case QEvent::ChildAdded:
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            w->installEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmVideo::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // Inside an MDI subwindow, activation comes from aboutToActivate; UniqueConnection keeps
        // repeated parent changes from connecting it twice.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::aboutToActivate, this, &FrmVideo::activated, Qt::UniqueConnection);
    } else if (event->type() == QEvent::WindowActivate && isWindow()) {
        activated();
    }
    return QWidget::event(event);
}

void FrmVideo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placement happens only on the first show: 200 twips in from the main area's top left, the
    // area's width less 600 twips wide and its height less 1750 twips high.
    if (!placed_) {
        placed_ = true;
        if (QWidget* main = host_.mainWidget()) {
            const QSize area = form::mainArea(main);
            form::place(this, form::twips(200), form::twips(200), area.width() - form::twips(600),
                        area.height() - form::twips(1750));
        }
    }
    arrange();
}

void FrmVideo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void FrmVideo::arrange() {
    const int tb = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), tb);
    // The grid starts one pixel below the toolbar and leaves 1000 twips at the bottom for the find
    // box, with both sizes at least 40 pixels; a window 800 pixels wide gives a grid 799 wide.
    DBGrid1->setGeometry(form::twips(10), tb + 1, qMax(40, width() - 1),
                         qMax(40, height() - tb - form::twips(1000)));
    form::fitColumns(DBGrid1);
}

void FrmVideo::closeEvent(QCloseEvent* event) {
    // The record form works on this window's record set and goes with it.
    closeMast(host_);
    QWidget::closeEvent(event);
}
