#pragma once
// Room for the texts of a form at the font it is shown in. The designed places and sizes were
// made for a narrower font than the desktop's: a label, button or check box whose text needs
// more grows, and the controls beside it make room.
#include <QSize>

class QTableView;
class QWidget;

namespace form {

// Grows every label, button and check box that the form (or a frame within it) places by hand
// to the size its text needs; a control to its right or below moves along, keeping its gap,
// or an input box there gives up some of its width. Controls that the design lays over each
// other stay as they are. Returns the designed size grown to hold every such control (and, for
// a form with a layout, to the layout's smallest size). Calling it again changes nothing.
QSize fitted(QWidget* form, QSize designed);

// The grid's columns as wide as their content (the head included) when the grid has room for
// them all; otherwise the widest columns give up width until they fit, none below its head.
void fitColumns(QTableView* grid);

}  // namespace form
