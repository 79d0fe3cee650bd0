#pragma once
// The file-browsing controls of the mail forms: the name pattern and file-type choice, the
// drive, folder and file lists, the selection with its Add All, Sel.Add and Del All buttons,
// and the list of what Select put on the send list with its count.
#include <QObject>
#include <QString>

class DirListBox;
class DriveListBox;
class FileListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
struct RunState;
class Ui;

namespace browse {

// Places a control by its box in twips.
void placeTw(QWidget* w, int left, int top, int width, int height);
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top,
              int width, int height);
// A command button with the forms' pointer, enabled or not, its caption as accessible name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height, bool enabled);
void named(QWidget* w, const char* name, const QString& accessible);
// The run time's form font, which the twips boxes of the controls are made for.
void useFormFont(QWidget* form);
// Places a child form as the mail forms are placed: 200 and 50 twips into the main window's
// area, 1500 twips narrower than it, and either the given height or 2000 twips lower than the
// area. Each activation of its sub-window puts the focus on focusOnActivate.
void placeChild(QWidget* form, QWidget* mainWindow, int fixedHeightTw, QWidget* focusOnActivate);
constexpr int HeightFromMain = -1;

// The browsing controls by the names the forms give them.
struct ControlSet {
    QLabel* Lblfile1 = nullptr;
    QLineEdit* Txtfilename = nullptr;
    FileListBox* File1 = nullptr;
    QLabel* Lblfilelist = nullptr;
    QComboBox* Cbofilelist = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdAddSel = nullptr;
    QPushButton* CmdDel = nullptr;
    QLabel* Lbldirectory = nullptr;
    QLabel* LblDir = nullptr;
    QLabel* lblselect = nullptr;
    QListWidget* lstselect = nullptr;
    DirListBox* Dir1 = nullptr;
    QLabel* LblDrive = nullptr;
    DriveListBox* Drive1 = nullptr;
    QLabel* LblAttach = nullptr;
    QListWidget* LstAttach = nullptr;
    QLabel* LblAttachCount = nullptr;
};

class Controls : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the form into the set. The attachment list and its count label
    // differ in place between the forms: the list's left and height, the label's top in twips.
    Controls(QWidget* form, ControlSet& set, RunState& rs, Ui& ui, int attachLeft,
             int attachHeight, int countTop);

    // Load steps: the pattern "*.PRN", the four file types, the default drive and folder.
    // Errors reach the caller, which reports them as its load does.
    void load(const QString& drive, const QString& path);
    // The form's Select button: arriving at it with an empty pattern box shows the focus
    // warning and sends the focus back to the pattern box.
    void watchSelect(QWidget* selectButton);


    // A warning of this form is on screen: focus checks wait meanwhile.
    bool warning = false;

signals:
    // Add All or Sel.Add filled the selection.
    void selectionAdded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void Cbofilelist_Click(int index);
    void addToSelection(const QStringList& names);
    void removeSelectedEntries();

    ControlSet& c_;
    Ui& ui_;
    QWidget* select_ = nullptr;
};

}  // namespace browse
