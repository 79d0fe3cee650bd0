#include "frame/form_fit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTitleBar>
#include <QTableView>

#include <algorithm>
#include <numeric>
#include <vector>

namespace form {

namespace {

// The gap kept between a grown control and the one it moves along: as designed, within these.
constexpr int kLeastGap = 2;
constexpr int kGap = 8;
// Designed places often let neighbours overlap by a pixel or two.
constexpr int kTouch = 2;
// The border within which a sub-window draws its title bar.
constexpr int kTitleBorder = 4;

bool showsText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return !static_cast<const QAbstractButton*>(w)->text().isEmpty();
    return false;
}

// A plain frame whose controls are placed by hand like the form's own.
bool holdsControls(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return !w->layout() && (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
                            qobject_cast<const QGroupBox*>(w));
}

// An input box may give up width to a grown label beside it.
bool canNarrow(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// The size the control's text needs, never less than it has.
QSize textSize(QWidget* w) {
    w->ensurePolished();
    const QSize has = w->size();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap())
            return has.expandedTo(QSize(has.width(), l->heightForWidth(has.width())));
        return has.expandedTo(l->sizeHint());
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // The text with the frame and margins of the style, without the style's least width.
        QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        if (!b->icon().isNull()) {
            text.rwidth() += b->iconSize().width() + 4;
            text.setHeight(qMax(text.height(), b->iconSize().height()));
        }
        QStyleOptionButton opt;
        opt.initFrom(b);
        int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        if (b->autoDefault() || b->isDefault())
            frame += b->style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &opt, b);
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
        return has.expandedTo(text + QSize(2 * frame + margin, 2 * frame + 2));
    }
    return has.expandedTo(w->sizeHint());
}

struct Control {
    QWidget* w;
    QRect was;  // as designed
    QRect r;    // as fitted
    QSize need;
};

// Makes room along one axis: each control takes its needed extent, and the controls after it
// that it now runs into move along (or, when they are input boxes, give up some of their size).
void makeRoom(std::vector<Control>& cs, bool across) {
    auto start = [across](const QRect& r) { return across ? r.left() : r.top(); };
    auto end = [across](const QRect& r) { return across ? r.right() : r.bottom(); };
    auto overlapsOther = [across](const QRect& a, const QRect& b) {
        return across ? a.top() <= b.bottom() && b.top() <= a.bottom()
                      : a.left() <= b.right() && b.left() <= a.right();
    };
    std::vector<size_t> order(cs.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return start(cs[a].was) < start(cs[b].was); });
    for (size_t i : order) {
        Control& c = cs[i];
        // A grown control takes what it needs; one that gave up room keeps what it has left.
        if (across && c.need.width() > c.was.width())
            c.r.setWidth(c.need.width());
        else if (!across && c.need.height() > c.was.height())
            c.r.setHeight(c.need.height());
        const bool grew = end(c.r) - start(c.r) > end(c.was) - start(c.was);
        for (Control& s : cs) {
            // Only what lay beyond the control (touching it at most); what the design lays
            // over it stays.
            if (&s == &c || start(s.was) < end(c.was) - kTouch || !overlapsOther(s.r, c.r))
                continue;
            // The designed gap, at most kGap; a grown control leaves at least kLeastGap.
            const int designed = start(s.was) - end(c.was) - 1;
            const int gap = grew ? qBound(kLeastGap, designed, kGap) : qMin(designed, kGap);
            const int shift = end(c.r) + gap + 1 - start(s.r);
            if (shift <= 0)
                continue;
            // An input box keeps at least half its designed width.
            if (across && canNarrow(s.w) && s.r.width() - shift >= s.was.width() / 2)
                s.r.setLeft(s.r.left() + shift);
            else
                s.r.translate(across ? shift : 0, across ? 0 : shift);
        }
    }
}

QSize fitPlaced(QWidget* box, QSize designed) {
    std::vector<Control> cs;
    for (QObject* o : box->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        QSize need = w->size();
        if (showsText(w))
            need = textSize(w);
        else if (holdsControls(w))
            need = fitted(w, w->size());
        cs.push_back({w, w->geometry(), w->geometry(), need});
    }
    makeRoom(cs, true);
    makeRoom(cs, false);

    int right = -1, bottom = -1, left = kGap;
    for (const Control& c : cs) {
        if (c.r != c.was)
            c.w->setGeometry(c.r);
        if (c.r == c.was && !showsText(c.w))
            continue;
        right = qMax(right, c.r.right());
        bottom = qMax(bottom, c.r.bottom());
        left = qMin(left, qMax(0, c.r.left()));
    }
    if (right < 0)
        return designed;
    return designed.expandedTo(QSize(right + 1 + left, bottom + 1));
}

// The width the form needs for its whole title in a title bar of its style: the text at the
// title bar's font beside the bar's icon and buttons, less what the frame around the form
// adds on either side. No title bar, no need.
int titleWidth(QWidget* form) {
    const QString title = form->windowTitle();
    if (title.isEmpty())
        return 0;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : form;
    QStyleOptionTitleBar opt;
    opt.initFrom(frame);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub ? sub->windowFlags()
                            : Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    opt.text = title;
    constexpr int probe = 4000;
    opt.rect = QRect(0, 0, probe, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, frame));
    const int label =
        frame->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, frame).width();
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    // A sub-window draws its bar within a border of 4 pixels on each side; around the form
    // it has its margins.
    const int around = sub ? 2 * kTitleBorder - sub->contentsMargins().left() - sub->contentsMargins().right() : 0;
    return fm.horizontalAdvance(title) + 1 + (probe - label) + around;
}

}  // namespace

QSize fitted(QWidget* form, QSize designed) {
    form->ensurePolished();
    const QSize need = form->layout() ? designed.expandedTo(form->minimumSizeHint())
                                      : fitPlaced(form, designed);
    return need.expandedTo(QSize(titleWidth(form), 0));
}

void fitColumns(QTableView* grid) {
    QHeaderView* head = grid->horizontalHeader();
    const int n = head->count();
    if (n == 0)
        return;
    std::vector<int> want(static_cast<size_t>(n)), least(static_cast<size_t>(n));
    // The view's own measure of a column: its content in the rows on screen.
    const QAbstractItemView* view = grid;
    for (int c = 0; c < n; ++c) {
        least[size_t(c)] = head->sectionSizeHint(c);
        want[size_t(c)] = qMax(least[size_t(c)], view->sizeHintForColumn(c));
    }
    const int room = grid->viewport()->width();
    auto widthsUnder = [&](int cap) {
        int sum = 0;
        for (int c = 0; c < n; ++c)
            sum += qMax(least[size_t(c)], qMin(want[size_t(c)], cap));
        return sum;
    };
    // The largest cap on the widest columns under which they all fit (binary search).
    int cap = *std::max_element(want.begin(), want.end());
    if (widthsUnder(cap) > room) {
        int lo = 0, hi = cap;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (widthsUnder(mid) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        cap = lo;
    }
    for (int c = 0; c < n; ++c)
        head->resizeSection(c, qMax(least[size_t(c)], qMin(want[size_t(c)], cap)));
}

}  // namespace form
