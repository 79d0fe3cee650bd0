/*
 * The main window, with a firm-name strip on top, an area for child windows, a hidden progress
 * strip and a six-panel status bar; its menus are built from the menu table. Menu items run named
 * commands through runCommand, which reports any AppError or standard exception in a box.
 * setCommand both stores a command's handler and enables its item. Child forms live in sub-windows
 * kept by form name, and while such a child is active the menu bar shows the child's own menu
 * instead of the main ones. The window also answers the Ui and startup calls: message boxes, the
 * file-prefix dialog, help, a throttled status text, progress, event pumping and the input block
 * of a run.
 */
#include "frame/main_window.h"

#include "frame/file_name_form.h"
#include "frame/menu_table.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// At 15 twips a pixel, rounded down, 11640 by 5910 twips is 776 by 394 pixels.
constexpr int twips(int tw) { return tw / 15; }

QFont msSansSerif(qreal points, bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A path with a drive letter and colon, or one that starts with a backslash, counts as a DOS path.
// "C:\HELP" and "\HELP" count, while "/usr/x" does not.
bool looksDos(const QString& path) {
    return (path.size() >= 2 && path[1] == QLatin1Char(':')) || path.startsWith(QLatin1Char('\\'));
}

}  // namespace

// Follows the lock keys and the insert mode for the status bar's CAPS, INS and NUM panels.
// The toolkit does not report lock states, so they are inferred from the keys the user types.
class KeyStateWatcher : public QObject {
public:
    // The watcher is parented to the window, so it is deleted along with it.
    explicit KeyStateWatcher(VODEzevivudu* w) : QObject(w), w_(w) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every key press reaches its top-level window first, once; the widgets get it after.
        if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Auto-repeat is skipped so that a held Caps Lock or Insert key flips its state once,
            // not at every repeat.
            if (!k->isAutoRepeat() && seen(k))
                w_->updateKeyPanels();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Whether the key told something about the states.
    bool seen(const QKeyEvent* k) {
        const bool shift = k->modifiers().testFlag(Qt::ShiftModifier);
        const bool keypad = k->modifiers().testFlag(Qt::KeypadModifier);
        const QString t = k->text();
        switch (k->key()) {
        case Qt::Key_CapsLock:
            // Each press flips the guess, and a wrong guess is put right by the next letter typed.
            w_->capsOn_ = !w_->capsOn_;
            return true;
        case Qt::Key_NumLock:
            w_->numOn_ = !w_->numOn_;
            return true;
        case Qt::Key_Insert:
            // Only a bare Insert, or the keypad's Insert, flips insert mode; with any other
            // modifier held, the key is not counted.
            if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            w_->insertOn_ = !w_->insertOn_;
            // The keypad sends Insert only while Num Lock is off.
            if (keypad)
                w_->numOn_ = false;
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Delete:
        case Qt::Key_Clear:
            // The keypad's digit keys move the cursor while Num Lock is off.
            if (keypad)
                w_->numOn_ = false;
            // Only the keypad's version of these keys tells anything; the cursor block's keys say
            // nothing about Num Lock.
            return keypad;
        default:
            break;
        }
        if (t.size() != 1)
            return false;
        // This uses letters that have a case. A capital typed without Shift, or a small letter
        // typed with Shift, means Caps Lock is on. For example, 'A' with Shift gives capsOn_ =
        // (true != true) = false.
        if (t[0].isLetter() && t[0].isUpper() != t[0].isLower()) {
            w_->capsOn_ = t[0].isUpper() != shift;
            return true;
        }
        // A digit or decimal sign from the keypad means Num Lock is on.
        if (keypad && (t[0].isDigit() || t[0] == QLatin1Char('.') || t[0] == QLatin1Char(','))) {
            w_->numOn_ = true;
            return true;
        }
        return false;
    }

    VODEzevivudu* w_;
};

VODEzevivudu::VODEzevivudu(RunState& rs, QWidget* parent) : QMainWindow(parent), rs_(rs) {
    setObjectName(QStringLiteral("VODEzevivudu"));
    setWindowTitle(QStringLiteral("Vantrell"));
    resize(twips(11640), twips(5910));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Picture1 = new QFrame(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // 495 twips makes a 33-pixel strip.
    Picture1->setFixedHeight(twips(495));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(1, 1, 1, 1);
    TxtConame = new QLineEdit(Picture1);
    TxtConame->setObjectName(QStringLiteral("TxtConame"));
    TxtConame->setAccessibleName(QStringLiteral("Firm name"));
    // The box is shown but cannot be edited; setFirmText fills it.
    TxtConame->setEnabled(false);
    TxtConame->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtConame->setFont(msSansSerif(18, true));
    TxtConame->setFrame(false);
    {
        // Dark red on the button face, also while disabled.
        QPalette p = TxtConame->palette();
        const QColor darkRed(0x80, 0x00, 0x00);
        const QColor face = p.color(QPalette::Button);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(g, QPalette::Text, darkRed);
            p.setColor(g, QPalette::Base, face);
        }
        TxtConame->setPalette(p);
    }
    strip->addWidget(TxtConame);
    column->addWidget(Picture1);

    // Kept in mdi_, which showChild, refreshMenuBar and the destructor use.
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    column->addWidget(mdi_, 1);
    // When a sub-window becomes active, or none is, the bar switches between that child's own menu
    // and the main menus.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { refreshMenuBar(); });

    Picture2 = new QFrame(central);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* progress = new QHBoxLayout(Picture2);
    progress->setContentsMargins(2, 2, 2, 2);
    pbr = new QProgressBar(Picture2);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->setAccessibleName(QStringLiteral("Progress"));
    pbr->setTextVisible(false);
    pbr->setRange(0, 100);
    pbr->setValue(0);
    // The progress bar and its strip stay hidden until showProgress is called.
    pbr->hide();
    LblPbr = new QLabel(Picture2);
    LblPbr->setObjectName(QStringLiteral("LblPbr"));
    LblPbr->setFont(msSansSerif(9.75, true));
    LblPbr->setAutoFillBackground(true);
    {
        QPalette p = LblPbr->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        LblPbr->setPalette(p);
    }
    // With equal stretch, the bar and its text each take half of the strip's width.
    progress->addWidget(pbr, 1);
    progress->addWidget(LblPbr, 1);
    Picture2->hide();
    column->addWidget(Picture2);

    setCentralWidget(central);
    buildStatusBar();
    buildMenus();

    // Installed on the whole application, so keys typed in any window, dialogs included, update
    // the lock panels.
    qApp->installEventFilter(new KeyStateWatcher(this));
    // Registered through setCommand so that the Exit item, which buildMenus disabled, becomes
    // enabled.
    setCommand(QStringLiteral("MnuExit"), [this] { MnuExit_Click(); });
}

// Disconnecting first keeps the activation signals of closing sub-windows from reaching
// refreshMenuBar. Setting mdi_ to null makes any later refreshMenuBar return at once.
VODEzevivudu::~VODEzevivudu() {
    // Child windows go while the main window is still whole; nothing is asked of them.
    disconnect(mdi_, nullptr, this, nullptr);
    delete mdi_;
    mdi_ = nullptr;
}

void VODEzevivudu::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StBar1"));
    bar->setSizeGripEnabled(true);
    // Panel 0 holds the status text, panels 1 to 3 are the key panels, 4 is the date and 5 is the
    // time; the other methods use these indices.
    const char* names[6] = {"Status", "Caps Lock", "Insert", "Num Lock", "Date", "Time"};
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StBar1Panel%1").arg(i + 1));
        l->setAccessibleName(QString::fromLatin1(names[i]));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(3, 0, 3, 0);
        panels_[i] = l;
        if (i == 0) {
            // A long progress text must not widen the window.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            l->setMinimumWidth(1);
            bar->addWidget(l, 1);
        } else {
            l->setAlignment(Qt::AlignCenter);
            bar->addPermanentWidget(l);
        }
    }
    panels_[1]->setText(QStringLiteral("CAPS"));
    panels_[2]->setText(QStringLiteral("INS"));
    panels_[3]->setText(QStringLiteral("NUM"));
    // The key panels start from the current guesses. updateClock is also called once now, so the
    // date and time show before the first tick.
    updateKeyPanels();
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &VODEzevivudu::updateClock);
    clock_->start();
    updateClock();
}

void VODEzevivudu::updateKeyPanels() {
    // A panel whose state is off is greyed out, not emptied.
    panels_[1]->setEnabled(capsOn_);
    panels_[2]->setEnabled(insertOn_);
    panels_[3]->setEnabled(numOn_);
}

void VODEzevivudu::updateClock() {
    const QLocale locale;
    const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString time = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    // Only a changed text is set, so the labels are not redrawn at every tick.
    if (panels_[4]->text() != date)
        panels_[4]->setText(date);
    if (panels_[5]->text() != time)
        panels_[5]->setText(time);
}

void VODEzevivudu::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    QHash<QString, QMenu*> menus;
    // A parent submenu must come earlier in the table than its entries. menus.value gives null for
    // a parent not yet made, and the entry then goes onto the menu bar.
    for (const MenuEntry& e : menuTable()) {
        const QString name = e.objectName();
        QMenu* parentMenu = menus.value(e.parentName());
        QAction* action = nullptr;
        if (e.kind == MenuKind::Submenu) {
            QWidget* owner = parentMenu ? static_cast<QWidget*>(parentMenu) : bar;
            auto* menu = new QMenu(e.text(), owner);
            menu->setObjectName(name);
            menus.insert(name, menu);
            action = menu->menuAction();
            if (parentMenu)
                parentMenu->addAction(action);
            else
                bar->addAction(action);
        } else {
            action = parentMenu ? parentMenu->addAction(e.text()) : bar->addAction(e.text());
            // name is captured by value, so the item runs whatever handler setCommand holds at the
            // moment of the click.
            connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        action->setObjectName(name);
        if (e.state == MenuState::Hidden)
            action->setVisible(false);
        // Every command item starts disabled, as does any entry whose state is not shown.
        // setCommand enables a shown command once it has a handler.
        if (e.state != MenuState::Shown || e.kind == MenuKind::Command)
            action->setEnabled(false);
        entries_.insert(name, action);
        // Items without a parent make up topLevel_, which refreshMenuBar hides while a child shows
        // its own menu.
        if (e.parentName().isEmpty())
            topLevel_ << action;
    }
}

QAction* VODEzevivudu::menuEntry(const QString& name) const { return entries_.value(name); }

void VODEzevivudu::runCommand(const QString& name) {
    const std::function<void()> fn = commands_.value(name);
    // A name without a handler does nothing.
    if (!fn)
        return;
    // A failure that a command lets through is reported; it never ends the program.
    try {
        fn();
    } catch (const AppError& e) {
        msgBox(errorBoxText(e, 3));
    } catch (const std::exception& e) {
        // Any other standard exception shows only its what() text, read in the local 8-bit
        // encoding.
        msgBox(QString::fromLocal8Bit(e.what()));
    }
}

void VODEzevivudu::setCommand(const QString& menuName, std::function<void()> fn) {
    const bool connected = bool(fn);
    // An empty function removes the handler, and the item is disabled again below.
    if (connected)
        commands_.insert(menuName, std::move(fn));
    else
        commands_.remove(menuName);
    const MenuEntry* e = findMenuEntry(menuName);
    QAction* action = entries_.value(menuName);
    // Hidden, greyed and submenu entries keep their state; only a shown command follows whether it
    // has a handler.
    if (e && action && e->kind == MenuKind::Command && e->state == MenuState::Shown)
        action->setEnabled(connected);
}

std::function<void()> VODEzevivudu::command(const QString& menuName) const {
    return commands_.value(menuName);
}

QWidget* VODEzevivudu::showChild(const QString& formName,
                                 const std::function<QWidget*()>& factory) {
    // An open form is restored, raised and made active instead of being made again, and the
    // factory is not called.
    if (QMdiSubWindow* sub = children_.value(formName)) {
        if (sub->widget()) {
            sub->showNormal();
            sub->raise();
            mdi_->setActiveSubWindow(sub);
            return sub->widget();
        }
        // A sub-window whose form is gone is dropped and deleted later, and a new form is then
        // made.
        children_.remove(formName);
        sub->deleteLater();
    }
    QWidget* form = factory ? factory() : nullptr;
    // A missing factory, or one that returns null, leaves no window and returns null.
    if (!form)
        return nullptr;
    if (form->objectName().isEmpty())
        form->setObjectName(formName);
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    // Closing the sub-window deletes it together with the form inside.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(formName + QStringLiteral("Window"));
    // children_ is keyed by the form name given here, not by the form's object name.
    children_.insert(formName, sub);
    // A form that deletes itself takes its sub-window along (later: the sub-window may be the
    // one deleting it).
    connect(form, &QObject::destroyed, this, [guard = QPointer<QObject>(sub)] {
        if (guard)
            QMetaObject::invokeMethod(guard.data(), "close", Qt::QueuedConnection);
    });
    // The menu is refreshed on the next turn of the event loop, after the sub-window has left the
    // area.
    connect(sub, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] { refreshMenuBar(); });
    });
    sub->show();
    mdi_->setActiveSubWindow(sub);
    refreshMenuBar();
    return form;
}

QWidget* VODEzevivudu::child(const QString& formName) const {
    const QMdiSubWindow* sub = children_.value(formName);
    return sub ? sub->widget() : nullptr;
}

void VODEzevivudu::refreshMenuBar() {
    if (!mdi_)
        return;
    QMenu* childMenu = nullptr;
    // A child supplies its own menu through a "childMenu" property holding a QMenu; any other
    // object gives no menu.
    if (QMdiSubWindow* sub = mdi_->currentSubWindow()) {
        if (QWidget* w = sub->widget())
            childMenu = qobject_cast<QMenu*>(w->property("childMenu").value<QObject*>());
    }
    QMenuBar* bar = menuBar();
    // The previous child's menu leaves the bar when another child, or none, becomes current.
    if (shownChildMenu_ && shownChildMenu_ != childMenu)
        bar->removeAction(shownChildMenu_->menuAction());
    for (QAction* a : std::as_const(topLevel_)) {
        const MenuEntry* e = findMenuEntry(a->objectName());
        // With a child menu, every top-level entry is hidden. Without one, each entry shows unless
        // its table state is hidden or it has no table entry.
        a->setVisible(!childMenu && e && e->state != MenuState::Hidden);
    }
    // This check keeps the same menu from being added twice when the same child is activated
    // again.
    if (childMenu && !bar->actions().contains(childMenu->menuAction()))
        bar->addAction(childMenu->menuAction());
    shownChildMenu_ = childMenu;
}

void VODEzevivudu::load() {
    // startUp runs once, however often load is called.
    if (loaded_)
        return;
    loaded_ = true;
    startUp(rs_, *this, this);
}

void VODEzevivudu::attachSingleInstance(shell::SingleInstance& instance) {
    connect(&instance, &shell::SingleInstance::raiseRequested, this, &VODEzevivudu::bringToFront);
}

void VODEzevivudu::bringToFront() {
    // Clearing only the minimized flag keeps a maximized state.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    emit broughtToFront();
}

void VODEzevivudu::MnuExit_Click() {
    // ended_ makes closeDown run only once, whether Exit or the window's close comes first.
    if (ended_)
        return;
    ended_ = true;
    closeDown(rs_, *this, CloseBy::Exit);
    // The window is hidden, not closed; a later close finds ended_ set and only accepts the close.
    hide();
    emit programEnded();
}

void VODEzevivudu::closeEvent(QCloseEvent* event) {
    if (!ended_) {
        ended_ = true;
        closeDown(rs_, *this, CloseBy::Window);
        emit programEnded();
    }
    // The close is always accepted, even when closeDown has already run.
    event->accept();
}

// ---- Ui -------------------------------------------------------------------------------------

MsgAnswer VODEzevivudu::msgBox(const QString& text, MsgButtons buttons, const QString& title,
                               MsgIcon icon) {
    // The buttons and the icon are mapped to the toolkit's values, and the clicked button is
    // mapped back below.
    QMessageBox::StandardButtons qb = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok:
        qb = QMessageBox::Ok;
        break;
    case MsgButtons::OkCancel:
        qb = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        qb = QMessageBox::Yes | QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        qb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox::Icon qi = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None:
        break;
    case MsgIcon::Information:
        qi = QMessageBox::Information;
        break;
    case MsgIcon::Warning:
        qi = QMessageBox::Warning;
        break;
    case MsgIcon::Critical:
        qi = QMessageBox::Critical;
        break;
    case MsgIcon::Question:
        qi = QMessageBox::Question;
        break;
    }
    switch (forms::messageBox(this, text, qb, title, qi)) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    // For example, a Yes/No box closed by its close box gives No, an OK box gives Ok, and
    // OK/Cancel or Yes/No/Cancel boxes give Cancel.
    default:
        // Closed without a button: the box's way out.
        if (buttons == MsgButtons::YesNo)
            return MsgAnswer::No;
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    }
}

std::optional<QString> VODEzevivudu::askOpenFile(const CommonDialog& dialog) {
    // The dialog's title, filter and starting folder go to forms::openFile along with the run's
    // file system.
    return forms::openFile(this, rs_.FileSys(), dialog.DialogTitle, dialog.Filter,
                           dialog.InitDir);
}

void VODEzevivudu::showHelp() {
    const QString file = CmDialog1.HelpFile;
    // A DOS-style help path is first turned into an existing native path; any other path is used
    // as given.
    const QString native = looksDos(file) ? rs_.FileSys().toNativeExisting(file) : file;
    // When the shell cannot open the file, the result becomes an InvalidCall AppError naming the
    // path as it was given.
    if (!shell::openDocument(native))
        throw AppError(err::InvalidCall,
                       QStringLiteral("No program is set up to show the help file %1.").arg(file));
}

// The prefix dialog opens modally over this window and may throw the cancel error to the caller.
void VODEzevivudu::showFilePrefixDialog(RunState& rs) { runFileNameDialog(rs, *this, this); }

void VODEzevivudu::setStatus(const QString& text) {
    // A run sets a text at every page: the panel shows the latest a few times a second.
    status_ = text;
    constexpr qint64 kShowEveryMs = 100;
    // When nothing has been shown yet, since counts as the full interval, so the first text shows
    // at once.
    const qint64 since = statusShown_.isValid() ? statusShown_.elapsed() : kShowEveryMs;
    // For example, if the last text was shown 30 ms ago, the timer is started for 70 ms. Texts set
    // in the meantime only replace status_, and the timer then shows the last of them.
    if (since >= kShowEveryMs) {
        showStatus();
        return;
    }
    if (!statusLater_) {
        statusLater_ = new QTimer(this);
        statusLater_->setSingleShot(true);
        connect(statusLater_, &QTimer::timeout, this, &VODEzevivudu::showStatus);
    }
    // A running timer is left alone, so that a stream of texts does not keep pushing the showing
    // further back.
    if (!statusLater_->isActive())
        statusLater_->start(int(kShowEveryMs - since));
}

void VODEzevivudu::showStatus() {
    // Stopping the timer lets a direct show, made at least 100 ms after the last one, cancel a
    // pending show.
    if (statusLater_)
        statusLater_->stop();
    if (panels_[0]->text() != status_)
        panels_[0]->setText(status_);
    statusShown_.start();
}

QString VODEzevivudu::status() const { return status_; }

void VODEzevivudu::showProgress(bool visible) {
    Picture2->setVisible(visible);
    pbr->setVisible(visible);
}

// A negative maximum is clamped to 0, which gives a 0..0 range that the progress bar shows as
// busy.
void VODEzevivudu::setProgressRange(int max) { pbr->setRange(0, qMax(0, max)); }

void VODEzevivudu::setProgressValue(int value) { pbr->setValue(value); }

void VODEzevivudu::setProgressText(const QString& text) { LblPbr->setText(text); }

void VODEzevivudu::doEvents() {
    // A run turns the loop at every page; a few turns a second keep the window painted and
    // answering, and leave the time to the run.
    constexpr qint64 kTurnEveryMs = 100;
    // For example, with calls 40 ms apart, the loop turns at the first call and then at every
    // third call.
    if (lastTurn_.isValid() && lastTurn_.elapsed() < kTurnEveryMs)
        return;
    QCoreApplication::processEvents();
    lastTurn_.start();
}

void VODEzevivudu::setInputEnabled(bool enabled) {
    // The menu bar is also disabled, in addition to the InputBlock made below.
    menuBar()->setEnabled(enabled);
    // A run that begins turns the loop at its first page.
    if (!enabled)
        lastTurn_.invalidate();
    // Enabling destroys the InputBlock, and disabling a second time keeps the block already made.
    if (enabled)
        inputBlock_.reset();
    else if (!inputBlock_)
        inputBlock_ = std::make_unique<forms::InputBlock>();
}

// ---- StartupView ----------------------------------------------------------------------------

void VODEzevivudu::maximise() { setWindowState(windowState() | Qt::WindowMaximized); }

void VODEzevivudu::setCaption(const QString& caption) { setWindowTitle(caption); }

void VODEzevivudu::setFirmText(const QString& text) { TxtConame->setText(text); }
