/*
 * Places forms inside the main window and builds their captions. place works through frameOf, so a
 * form shown in a sub-window moves and resizes that sub-window. Before sizing, it asks fitted how
 * much room the form's texts need.
 */
#include "frame/form_place.h"

#include "frame/form_fit.h"
#include "frame/run_state.h"
#include "frame/startup.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QWidget>

namespace form {

namespace {
// The least width and height in pixels that place gives any frame.
constexpr int kSmallest = 40;
}  // namespace

QString caption(const QString& designCaption, const RunState& rs) {
    return designCaption + QLatin1Char(' ') + QString::number(AppVersionMajor) + QLatin1Char('.') +
           QString::number(AppVersionMinor) + QLatin1Char(' ') + rs.AppCompany;
}

QWidget* frameOf(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

QSize mainArea(QWidget* mainWindow) {
    if (!mainWindow)
        return {};
    // The main window's central area for child windows comes first, then any such area below it,
    // and otherwise the whole window.
    if (auto* mw = qobject_cast<QMainWindow*>(mainWindow)) {
        if (auto* area = qobject_cast<QMdiArea*>(mw->centralWidget()))
            return area->viewport()->size();
    }
    if (auto* area = mainWindow->findChild<QMdiArea*>())
        return area->viewport()->size();
    return mainWindow->size();
}

void place(QWidget* form, int left, int top, int width, int height) {
    QWidget* frame = frameOf(form);
    QSize size(qMax(width, kSmallest), qMax(height, kSmallest));
    // The form never becomes smaller than its texts need.
    const QSize need = fitted(form, form->minimumSize());
    // Raising the form's own minimum also raises the sub-window's minimumSizeHint, which the next
    // line reads for a sub-window frame. For example, place(f, 0, 0, 20, 300) asks for 40 by 300
    // before this growth.
    form->setMinimumSize(need);
    size = size.expandedTo(frame == form ? need : frame->minimumSizeHint());
    frame->move(left, top);
    frame->resize(size);
}

void close(QWidget* form) { frameOf(form)->close(); }

}  // namespace form
