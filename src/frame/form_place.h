#pragma once
// Captions and placement of the forms of this library: sizes in twips, 15 twips a pixel.
#include <QSize>
#include <QString>

class QWidget;
struct RunState;

namespace form {

constexpr int twips(int tw) { return tw / 15; }

// The design caption, a blank, the version 4.1, a blank and the company text.
QString caption(const QString& designCaption, const RunState& rs);

// The frame a child form is shown in: its sub-window in the main window, or the form itself.
QWidget* frameOf(QWidget* form);

// The main window's inner size in pixels (its area for child windows when it has one).
QSize mainArea(QWidget* mainWindow);

// Places the form's frame at (left, top) pixels within the main window's area, sized w x h,
// or larger where the form's texts need more room (see fitted()).
void place(QWidget* form, int left, int top, int width, int height);

// Closes the form through its frame, so that a sub-window goes with it.
void close(QWidget* form);

}  // namespace form
