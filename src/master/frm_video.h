#pragma once
// The client master browser `frmVIDEO`: the toolbar, the two check boxes, the grid over Data1
// and the find box, wired to the browser's commands.
#include <QPointer>
#include <QWidget>

class CommandHost;
class MasterBrowser;
class MasterGridModel;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QToolBar;

class FrmVideo : public QWidget {
    Q_OBJECT
public:
    // The window's load; AppError when the main database cannot be opened.
    explicit FrmVideo(CommandHost& host, QWidget* parent = nullptr);
    ~FrmVideo() override;

    MasterBrowser& browser() { return *browser_; }
    MasterGridModel& model() { return *model_; }
    // The toolbar button of that number (1 to 20; separators included), or nullptr.
    QAction* button(int number) const;

    QToolBar* Toolbar1;
    QCheckBox* ChkEmail;
    QCheckBox* ChkFlag;
    QTableView* DBGrid1;
    QLineEdit* TxtFindName;
    QLabel* LblName;

    // Runs when the window becomes the active one.
    void activated();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void showRecordForm();
    void showFindBox(bool shown);
    void selectCurrentRow();
    void arrange();
    bool isShortcut(int key, Qt::KeyboardModifiers mods) const;

    CommandHost& host_;
    MasterBrowser* browser_;
    MasterGridModel* model_;
    QList<QAction*> buttons_;
    QTimer* pendingClick_;
    bool placed_ = false;
    bool syncing_ = false;
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
};

// Opens the browser (or brings it to the front) and returns it; nullptr when it could not be
// opened (the error was shown).
FrmVideo* showFrmVideo(CommandHost& host);
