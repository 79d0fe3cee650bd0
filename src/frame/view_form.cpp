/*
 * Holds print-file lines as one byte buffer plus line start offsets, shows them in a scroll area
 * that paints only the rows in view, and hosts that box in a form with Open and Close buttons.
 * Open fills a fresh ViewLines from the chosen file and appends it after whatever the box already
 * shows. The box keeps an anchor and a caret position. Keys, mouse and menu move them, and
 * painting, selection and copy are all derived from those two positions and the scroll bar values.
 * Scroll ranges are recomputed whenever the lines, the size or the font change.
 */
#include "frame/view_form.h"

#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/seq_file.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

// ---- ViewLines ----

void ViewLines::append(QByteArrayView line) {
    // The new end offset becomes the next line's start. For example, starting from starts {0},
    // appending "AB" gives bytes "AB" and starts {0,2}, which is one line.
    bytes.append(line);
    starts.append(bytes.size());
    longest = std::max(longest, line.size());
}

void ViewLines::append(const ViewLines& more) {
    if (more.lineCount() == 0)
        return;
    if (lineCount() == 0) {
        *this = more;  // shares the storage
        return;
    }
    // The offsets in more are relative to its own bytes, so each one is shifted by the current
    // byte count.
    const qsizetype offset = bytes.size();
    bytes.append(more.bytes);
    starts.reserve(starts.size() + more.lineCount());
    // Index 0 of more.starts is skipped because it is always 0, and the last entry here already
    // marks where more's first line begins. For example, starts {0,2} plus more's {0,1,3} gives
    // {0,2,3,5}.
    for (qsizetype i = 1; i < more.starts.size(); ++i)
        starts.append(offset + more.starts[i]);
    longest = std::max(longest, more.longest);
}

void readViewLines(const QString& nativePath, ViewLines& out) {
    seq::SeqReader in(nativePath);
    // Reserves the file's size on top of what out already holds, so a large file grows the buffer
    // once instead of repeatedly.
    out.bytes.reserve(out.bytes.size() + qsizetype(in.size()));
    QByteArray line;
    while (in.readLine(line))
        out.append(line);
}

// ---- ViewBox ----

namespace {

constexpr int kMargin = 3;

// Control bytes are drawn as their visible symbols, so that a form feed or a lone LF shows
// where it stands in its line.
QString displayText(QByteArrayView bytes) {
    // Latin-1 maps each byte to exactly one character, so a column index equals a byte index
    // everywhere in the box.
    QString s = QString::fromLatin1(bytes);
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        // Bytes 0x00 to 0x1F map to the Unicode Control Pictures block; for example, form feed
        // 0x0C becomes U+240C. DEL maps to U+2421.
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
    }
    return s;
}

}  // namespace

ViewBox::ViewBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ViewBox::appendLines(const ViewLines& lines) {
    lines_.append(lines);
    updateScrollBars();
    viewport()->update();
}

void ViewBox::clear() {
    lines_ = ViewLines();
    // Resets the selection so that neither position points past the now empty content.
    anchor_ = caret_ = Pos();
    updateScrollBars();
    viewport()->update();
}

QString ViewBox::lineText(qsizetype i) const { return QString::fromLatin1(lines_.line(i)); }

QString ViewBox::toPlainText() const {
    QString out;
    // Exact size: one character per byte plus one newline per line.
    out.reserve(lines_.bytes.size() + lines_.lineCount());
    for (qsizetype i = 0; i < lines_.lineCount(); ++i) {
        out.append(QLatin1StringView(lines_.line(i)));
        out.append(u'\n');
    }
    return out;
}

QString ViewBox::selectedText() const {
    // Ordering the two positions gives the same text whichever way the selection was dragged.
    const Pos s = std::min(anchor_, caret_);
    const Pos e = std::max(anchor_, caret_);
    QString out;
    for (qsizetype i = s.line; i <= e.line && i < lines_.lineCount(); ++i) {
        const QByteArrayView line = lines_.line(i);
        const qsizetype from = i == s.line ? std::min(s.col, line.size()) : 0;
        // Columns are clamped to the line's length. For example, anchor {0,2} and caret {1,1} over
        // "ABCD" and "EF" yield "CD\nE".
        const qsizetype to = i == e.line ? std::min(e.col, line.size()) : line.size();
        out.append(QLatin1StringView(line.sliced(from, to - from)));
        if (i != e.line)
            out.append(u'\n');
    }
    return out;
}

void ViewBox::selectAll() {
    anchor_ = Pos();
    if (lines_.lineCount() > 0)
        caret_ = {lines_.lineCount() - 1, lines_.line(lines_.lineCount() - 1).size()};
    viewport()->update();
}

void ViewBox::copy() const {
    // Only a non-empty selection replaces the clipboard.
    if (!(anchor_ == caret_))
        QApplication::clipboard()->setText(selectedText());
}

// The vertical scroll value counts lines, not pixels.
int ViewBox::firstVisibleLine() const { return verticalScrollBar()->value(); }

// Both metrics are at least 1 because they divide in visibleLines, posAt and paintEvent.
int ViewBox::lineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int ViewBox::charWidth() const {
    // The advance of 'M' serves as the width of every column, which relies on the fixed-pitch font
    // set by FrmView.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

// Counts whole lines only, and is never less than 1.
int ViewBox::visibleLines() const { return std::max(1, viewport()->height() / lineHeight()); }

void ViewBox::updateScrollBars() {
    const int page = visibleLines();
    // The maximum leaves the last page full. For example, 100 lines with 30 visible gives a range
    // of 0 to 70, and fewer lines than a page gives 0.
    verticalScrollBar()->setRange(0, int(std::max<qsizetype>(0, lines_.lineCount() - page)));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    // The horizontal scroll value is in pixels: the longest line's width plus a margin on each
    // side. For example, 200 columns at 8 pixels gives 1606, so an 800-pixel viewport gets a range
    // of 0 to 806.
    const qsizetype width = lines_.longest * charWidth() + 2 * kMargin;
    horizontalScrollBar()->setRange(0, int(std::clamp<qsizetype>(width - viewport()->width(), 0,
                                                                 INT_MAX)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth());
}

void ViewBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ViewBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A font change alters the line height and column width, and so both ranges.
    if (event->type() == QEvent::FontChange)
        updateScrollBars();
}

void ViewBox::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const int lh = lineHeight();
    const int cw = charWidth();
    const int ascent = fontMetrics().ascent();
    const int hscroll = horizontalScrollBar()->value();
    // Columns left of the view are skipped, so a very long line is never laid out whole. For
    // example, hscroll 83 with cw 8 gives firstCol 10 and x0 0.
    const qsizetype firstCol = std::max(0, hscroll - kMargin) / cw;
    // Two extra columns cover the partly visible columns at both edges.
    const qsizetype cols = viewport()->width() / cw + 2;
    const int x0 = kMargin - hscroll + int(firstCol) * cw;
    const Pos s = std::min(anchor_, caret_);
    const Pos e = std::max(anchor_, caret_);
    const bool selection = !(s == e);
    const qsizetype first = firstVisibleLine();
    // Includes a partly visible last row.
    for (int row = 0; row * lh < viewport()->height(); ++row) {
        const qsizetype i = first + row;
        if (i >= lines_.lineCount())
            break;
        const QByteArrayView line = lines_.line(i);
        const QByteArrayView shown =
            firstCol < line.size() ? line.sliced(firstCol, std::min(cols, line.size() - firstCol))
                                   : QByteArrayView();
        const QString text = displayText(shown);
        const int y = row * lh;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(x0, y + ascent, text);
        // The highlighted text is drawn a second time, clipped to the band, over the normal text.
        if (selection && i >= s.line && i <= e.line) {
            const qsizetype c0 = i == s.line ? s.col : 0;
            // On lines the selection passes through, the band runs one column past the line's end
            // to show that its line break is selected.
            const qsizetype c1 = i == e.line ? e.col : line.size() + 1;
            // The band's x is measured from column 0 of the whole line, not from the shown slice.
            const QRect band(kMargin - hscroll + int(c0) * cw, y, int(c1 - c0) * cw, lh);
            p.fillRect(band, palette().color(QPalette::Highlight));
            p.save();
            p.setClipRect(band);
            p.setPen(palette().color(QPalette::HighlightedText));
            p.drawText(x0, y + ascent, text);
            p.restore();
        }
    }
    // The caret is a 1-pixel bar, drawn only while the box has focus. The +1 admits the partly
    // visible last row.
    if (hasFocus() && caret_.line >= first && caret_.line < first + visibleLines() + 1) {
        const int x = kMargin - hscroll + int(caret_.col) * cw;
        const int y = int(caret_.line - first) * lh;
        p.fillRect(QRect(x, y, 1, lh), palette().color(QPalette::Text));
    }
}

ViewBox::Pos ViewBox::posAt(const QPoint& pt) const {
    if (lines_.lineCount() == 0)
        return {};
    // Clicks below the last line land on the last line.
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + pt.y() / lineHeight(), 0,
                                                 lines_.lineCount() - 1);
    const int cw = charWidth();
    // Adding half a column rounds to the nearest column boundary. With cw 8 and no scrolling, x 14
    // gives column 1 and x 16 gives column 2.
    const qsizetype col = (pt.x() - kMargin + horizontalScrollBar()->value() + cw / 2) / cw;
    return {line, std::clamp<qsizetype>(col, 0, lines_.line(line).size())};
}

void ViewBox::ensureVisible(const Pos& pos) {
    QScrollBar* v = verticalScrollBar();
    // Scrolls as little as possible: a line above the view becomes the first line, and a line
    // below it becomes the last.
    if (pos.line < v->value())
        v->setValue(int(pos.line));
    else if (pos.line >= v->value() + visibleLines())
        v->setValue(int(pos.line - visibleLines() + 1));
    QScrollBar* h = horizontalScrollBar();
    const int x = int(pos.col) * charWidth();
    // The right-edge test leaves room for both margins and one more character after the caret.
    if (x < h->value())
        h->setValue(x);
    else if (x + kMargin * 2 + charWidth() > h->value() + viewport()->width())
        h->setValue(x + kMargin * 2 + charWidth() - viewport()->width());
}

void ViewBox::moveCaret(Pos to, bool extend) {
    // Positions are clamped here, so callers may pass -1 or values past the end.
    if (lines_.lineCount() == 0)
        to = Pos();
    else {
        to.line = std::clamp<qsizetype>(to.line, 0, lines_.lineCount() - 1);
        to.col = std::clamp<qsizetype>(to.col, 0, lines_.line(to.line).size());
    }
    caret_ = to;
    // Without extend the selection collapses onto the caret.
    if (!extend)
        anchor_ = to;
    ensureVisible(caret_);
    viewport()->update();
}

void ViewBox::keyPressEvent(QKeyEvent* event) {
    // The standard sequences are tested first so that copy and select-all keys are not taken as
    // caret moves.
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Left at column 0 yields -1, which moveCaret clamps to 0, so the caret never wraps to the
    // previous line.
    Pos to = caret_;
    switch (event->key()) {
    case Qt::Key_Up: --to.line; break;
    case Qt::Key_Down: ++to.line; break;
    case Qt::Key_PageUp: to.line -= visibleLines(); break;
    case Qt::Key_PageDown: to.line += visibleLines(); break;
    case Qt::Key_Left: --to.col; break;
    case Qt::Key_Right: ++to.col; break;
    case Qt::Key_Home:
        to.col = 0;
        if (ctrl)
            to.line = 0;
        break;
    case Qt::Key_End:
        if (ctrl)
            to.line = lines_.lineCount() - 1;
        // Guards against the line -1 that Ctrl+End produces on an empty box.
        to.col = lines_.lineCount() > 0 && to.line >= 0 && to.line < lines_.lineCount()
                     ? lines_.line(to.line).size()
                     : 0;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // A line change keeps the column but shortens it to the new line's length. End has already set
    // its column for the target line.
    if (to.line != caret_.line && lines_.lineCount() > 0) {
        to.line = std::clamp<qsizetype>(to.line, 0, lines_.lineCount() - 1);
        if (event->key() != Qt::Key_End)
            to.col = std::min(to.col, lines_.line(to.line).size());
    }
    moveCaret(to, extend);
}

void ViewBox::mousePressEvent(QMouseEvent* event) {
    // Shift-click extends the selection from the anchor.
    if (event->button() == Qt::LeftButton)
        moveCaret(posAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    else
        QAbstractScrollArea::mousePressEvent(event);
}

void ViewBox::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the left button held keeps extending from the anchor set by the press.
    if (event->buttons() & Qt::LeftButton)
        moveCaret(posAt(event->position().toPoint()), true);
}

void ViewBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lines_.lineCount() == 0)
        return;
    const Pos at = posAt(event->position().toPoint());
    // A double click selects the whole line: the anchor goes to column 0 and the caret to the
    // line's end.
    moveCaret({at.line, 0}, false);
    moveCaret({at.line, lines_.line(at.line).size()}, true);
}

void ViewBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(tr("&Copy"), this, &ViewBox::copy);
    // Copy is disabled while nothing is selected.
    copyAction->setEnabled(!(anchor_ == caret_));
    menu.addAction(tr("Select &All"), this, &ViewBox::selectAll);
    menu.exec(event->globalPos());
}

// ---- FrmView ----

FrmView::FrmView(RunState& rs, Ui& ui, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), rs_(rs), ui_(ui), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("FrmView"));
    setWindowTitle(form::caption(QStringLiteral("Vantrell View Files"), rs));

    TxtView = new ViewBox(this);
    TxtView->setObjectName(QStringLiteral("TxtView"));
    TxtView->setAccessibleName(QStringLiteral("Vantrell View Files"));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    // A fixed-pitch font is required, because charWidth takes one advance for every column.
    courier.setPointSizeF(9.75);
    TxtView->setFont(courier);

    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    CmdOpenFile = new QPushButton(QStringLiteral("Open File"), this);
    CmdOpenFile->setObjectName(QStringLiteral("CmdOpenFile"));
    CmdClosefile = new QPushButton(QStringLiteral("Close File"), this);
    CmdClosefile->setObjectName(QStringLiteral("CmdClosefile"));
    for (QPushButton* b : {CmdOpenFile, CmdClosefile}) {
        b->setFont(arial);
        b->setAutoDefault(false);
    }
    connect(CmdOpenFile, &QPushButton::clicked, this, &FrmView::CmdOpenFile_Click);
    connect(CmdClosefile, &QPushButton::clicked, this, &FrmView::CmdClosefile_Click);
    resize(form::twips(11640), form::twips(5910));
}

void FrmView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The form is placed only on its first show with a main window. Later shows keep wherever it
    // was moved.
    if (placed_ || !mainWindow_)
        return;
    placed_ = true;
    const QSize main = form::mainArea(mainWindow_);
    // Offset 200 by 100 twips inside the main window's area, and smaller than that area by 1000
    // twips wide and 2000 high.
    form::place(this, form::twips(200), form::twips(100), main.width() - form::twips(1000),
                main.height() - form::twips(2000));
}

void FrmView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The children are laid out again on every resize.
    arrange();
}

void FrmView::arrange() {
    // Measured against the outer size of the form, as its design does: the box 600 twips
    // narrower and 1250 lower, the buttons 1000 twips above the bottom edge.
    const QSize outer = form::frameOf(this)->size();
    TxtView->setGeometry(form::twips(300), form::twips(100), outer.width() - form::twips(600),
                         outer.height() - form::twips(1250));
    const int buttonTop = outer.height() - form::twips(1000);
    CmdOpenFile->setGeometry(form::twips(500), buttonTop, form::twips(1095), form::twips(495));
    CmdClosefile->setGeometry(form::twips(1750), buttonTop, form::twips(1095), form::twips(495));
}

void FrmView::CmdOpenFile_Click() {
    ui_.CmDialog1.DialogTitle = QStringLiteral("Vantrell Open View File ");
    // With CancelError set, cancelling the dialog raises an AppError whose number the catch below
    // tests against err::CancelSelected.
    ui_.CmDialog1.CancelError = true;
    ui_.CmDialog1.Filter = QStringLiteral("PRN FILES (*.prn)|*.prn|");
    // Each open reads into a fresh ViewLines, which is then appended after the files already
    // shown.
    ViewLines more;
    try {
        ui_.showOpen();
        readViewLines(rs_.FileSys().toNativeExisting(ui_.CmDialog1.FileName), more);
    } catch (const AppError& e) {
        // Even on failure, the lines read before the error are still shown. The box then reports
        // the error unless the dialog was cancelled.
        TxtView->appendLines(more);
        if (e.number != err::CancelSelected)
            ui_.msgBox(errorBoxText(e, 2));
        return;
    }
    TxtView->appendLines(more);
}

void FrmView::CmdClosefile_Click() { form::close(this); }
