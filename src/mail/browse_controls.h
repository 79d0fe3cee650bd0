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


signals:
    // Add All or Sel.Add filled the selection.
    void selectionAdded();

private:
    void Drive1_Change();
    void Dir1_Change();
    void Cbofilelist_Click(int index);
    void addToSelection(const QStringList& names);
    void removeSelectedEntries();

    ControlSet& c_;
    Ui& ui_;
};

}  // namespace browse
