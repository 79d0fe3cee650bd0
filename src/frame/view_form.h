#pragma once
// The file viewer `FrmView`: shows print files, one below the other, and never changes them.
#include <QAbstractScrollArea>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
struct RunState;
class Ui;

// Lines of print files as the viewer holds them: the bytes of every line one after the other
// (line ends left out) and where each line begins. A line ends at CR or CR LF; a lone LF, a
// form feed and every other byte belong to the line.
struct ViewLines {
    QByteArray bytes;
    QList<qsizetype> starts{0};  // one more than there are lines
    qsizetype longest = 0;       // the longest line's length

    qsizetype lineCount() const { return starts.size() - 1; }
    QByteArrayView line(qsizetype i) const {
        return QByteArrayView(bytes).sliced(starts[i], starts[i + 1] - starts[i]);
    }
    void append(QByteArrayView line);
    void append(const ViewLines& more);
};

// Appends the lines of a print file to out. On a failure out keeps the lines read before it
// and the AppError is raised.
void readViewLines(const QString& nativePath, ViewLines& out);

// The viewer's text box: a read-only view of any number of lines that draws only the lines in
// sight, so that a print file of many megabytes shows at once. Fixed-pitch font, both scroll
// bars; bytes shown as Latin-1, control characters as their visible symbols; mouse and
// keyboard selection with copy.
class ViewBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ViewBox(QWidget* parent = nullptr);

    void appendLines(const ViewLines& lines);
    void clear();
    qsizetype lineCount() const { return lines_.lineCount(); }
    // Line i as characters, one for each byte (Latin-1).
    QString lineText(qsizetype i) const;
    // Every line followed by "\n", as the box's text.
    QString toPlainText() const;
    QString selectedText() const;
    void selectAll();
    void copy() const;
    int firstVisibleLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Pos {
        qsizetype line = 0;
        qsizetype col = 0;
        bool operator<(const Pos& o) const { return line < o.line || (line == o.line && col < o.col); }
        bool operator==(const Pos& o) const { return line == o.line && col == o.col; }
    };
    Pos posAt(const QPoint& viewportPoint) const;
    void moveCaret(Pos to, bool extend);
    void ensureVisible(const Pos& p);
    void updateScrollBars();
    int visibleLines() const;
    int lineHeight() const;
    int charWidth() const;

    ViewLines lines_;
    Pos anchor_;
    Pos caret_;
};

class FrmView : public QWidget {
    Q_OBJECT
public:
    FrmView(RunState& rs, Ui& ui, QWidget* mainWindow, QWidget* parent = nullptr);

    ViewBox* TxtView;
    QPushButton* CmdOpenFile;
    QPushButton* CmdClosefile;

public slots:
    void CmdOpenFile_Click();
    void CmdClosefile_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    RunState& rs_;
    Ui& ui_;
    QPointer<QWidget> mainWindow_;
    bool placed_ = false;
};
