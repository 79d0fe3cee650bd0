#pragma once
// The about box `FrmAbout`: names the program and its maker and carries the maintenance menu
// "Main Menu", which takes the main menu bar's place while the box is the active child window
// (the form's "childMenu" property names that menu) and pops up on a right click.
#include <QWidget>

#include <array>

class CommandHost;
class QAction;
class QLabel;
class QMenu;
class QPushButton;

class FrmAbout : public QWidget {
    Q_OBJECT
public:
    explicit FrmAbout(CommandHost& host, QWidget* parent = nullptr);

    // The maintenance entries in menu order, by object name.
    static const std::array<const char*, 5>& maintenanceEntries();

    QLabel* LblDevelop;
    QLabel* LblMaster;
    QPushButton* CmdOk1;
    QMenu* MnuUpdate;

public slots:
    void CmdOk1_Click();
    // Pops "Main Menu" up at a point of the screen.
    void popupMainMenu(const QPoint& globalPos);
    // Enables the entries whose commands are connected, disables the others.
    void refreshEntries();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runEntry(const QString& name);

    CommandHost& host_;
    bool placed_ = false;
};
