#pragma once
// The main window `VODEzevivudu`: title strip, child-window area, progress strip, status bar and
// the whole menu tree. It is the program's Ui (boxes, the shared open dialog, status panel 1)
// and the CommandHost through which each library connects its menu entries.
#include "frame/command_host.h"
#include "frame/startup.h"
#include "frame/ui.h"

#include <QHash>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTimer;

namespace forms {
class InputBlock;
}
namespace shell {
class SingleInstance;
}

class VODEzevivudu : public QMainWindow, public Ui, public CommandHost, public StartupView {
    Q_OBJECT
public:
    explicit VODEzevivudu(RunState& rs, QWidget* parent = nullptr);
    ~VODEzevivudu() override;

    // The load handler (start-up); run once, before the window is shown.
    void load();
    // Raise requests of a later start bring this window to the front.
    void attachSingleInstance(shell::SingleInstance& instance);
    void bringToFront();

    // "E&xit": closes the tables and the main database without signing the mail session
    // off, then ends the program.
    void MnuExit_Click();

    // The menu entry of that object name (also a submenu's own entry), or nullptr.
    QAction* menuEntry(const QString& name) const;
    QMdiArea* mdiArea() const { return mdi_; }

    // Ui
    MsgAnswer msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                     const QString& title = {}, MsgIcon icon = MsgIcon::None) override;
    void showHelp() override;
    void showFilePrefixDialog(RunState& rs) override;
    void setStatus(const QString& text) override;
    QString status() const override;
    void showProgress(bool visible) override;
    void setProgressRange(int max) override;
    void setProgressValue(int value) override;
    void setProgressText(const QString& text) override;
    void doEvents() override;
    void setInputEnabled(bool enabled) override;

    // CommandHost
    RunState& runState() override { return rs_; }
    Ui& ui() override { return *this; }
    void setCommand(const QString& menuName, std::function<void()> command) override;
    std::function<void()> command(const QString& menuName) const override;
    QWidget* showChild(const QString& formName, const std::function<QWidget*()>& factory) override;
    QWidget* child(const QString& formName) const override;
    QWidget* mainWidget() override { return this; }

    // StartupView
    void maximise() override;
    void setCaption(const QString& caption) override;
    void setFirmText(const QString& text) override;

signals:
    // The program is to end now (after the closing ran).
    void programEnded();
    // A later start asked for the window and it came to the front.
    void broughtToFront();

protected:
    void closeEvent(QCloseEvent* event) override;
    std::optional<QString> askOpenFile(const CommonDialog& dialog) override;

private:
    void buildMenus();
    void buildStatusBar();
    void runCommand(const QString& name);
    // Shows the active child's own menu in place of the main menus, or the main menus.
    void refreshMenuBar();
    void updateClock();
    void updateKeyPanels();

    friend class KeyStateWatcher;

    RunState& rs_;
    bool loaded_ = false;
    bool ended_ = false;

    QFrame* Picture1 = nullptr;
    QLineEdit* TxtConame = nullptr;
    QMdiArea* mdi_ = nullptr;
    QFrame* Picture2 = nullptr;
    QProgressBar* pbr = nullptr;
    QLabel* LblPbr = nullptr;
    QLabel* panels_[6] = {};
    // When the message loop last ran for a long command (doEvents).
    QElapsedTimer lastTurn_;
    // The status text, shown at most ten times a second: the latest one waits for its turn.
    QString status_;
    QElapsedTimer statusShown_;
    QTimer* statusLater_ = nullptr;
    void showStatus();
    QTimer* clock_ = nullptr;
    bool capsOn_ = false;
    bool insertOn_ = true;
    bool numOn_ = false;

    QHash<QString, QAction*> entries_;
    QList<QAction*> topLevel_;
    QHash<QString, std::function<void()>> commands_;
    QHash<QString, QPointer<QMdiSubWindow>> children_;
    QPointer<QMenu> shownChildMenu_;
    std::unique_ptr<forms::InputBlock> inputBlock_;  // while a command lets the loop run
};
