/*
 * Builds the query filter form and turns the user's steps into one condition text in TxtQRY. Add
 * to Query checks that field, operator and value are all given, rewrites the value with
 * qfilter::valueAfterAdd and appends a criterion, while the AND and OR options append a joiner.
 * Set Filter drops a trailing joiner and stores the statement in RunState::FilterSql. It then
 * reopens the browser's Data1 with that statement, and puts the earlier statement back when this
 * fails. One event filter on the form and every child gives Ctrl+A, Ctrl+S and Ctrl+X to the three
 * buttons.
 */
#include "master/frm_valid.h"

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "master/frm_video.h"
#include "master/master_browser.h"
#include "master/master_table.h"
#include "master/query_filter.h"
#include "platform/dao.h"
#include "platform/errors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The form's object name, and the name under which showFrmValid asks the host for it.
const QString kFormName = QStringLiteral("FRMVALID");
const QString kWarning = QStringLiteral("Vantrell Warning");

// Makes a label whose mnemonic moves the focus to buddy, and gives buddy the same text as its
// accessible name.
QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Ctrl+A, Ctrl+S and Ctrl+X belong to the form, whichever of its controls has the focus.
bool isFormKey(const QKeyEvent* k) {
    // Keys without Ctrl go on to the focused control as usual.
    if (!(k->modifiers() & Qt::ControlModifier))
        return false;
    return k->key() == Qt::Key_A || k->key() == Qt::Key_S || k->key() == Qt::Key_X;
}

}  // namespace

FrmValid::FrmValid(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(kFormName);
    RunState& rs = host.runState();
    setWindowTitle(form::caption(QStringLiteral("Vantrell Query Filter"), rs));

    TxtQRY = new QPlainTextEdit(this);
    TxtQRY->setObjectName(QStringLiteral("TxtQRY"));
    TxtQRY->setReadOnly(true);
    TxtQRY->setFocusPolicy(Qt::NoFocus);
    // Three text lines plus 10 pixels for the frame; the box only shows what the buttons build.
    TxtQRY->setFixedHeight(TxtQRY->fontMetrics().lineSpacing() * 3 + 10);
    DBCombo1 = new QComboBox(this);
    DBCombo1->setObjectName(QStringLiteral("DBCombo1"));
    CboOperator = new QComboBox(this);
    CboOperator->setObjectName(QStringLiteral("CboOperator"));
    TxtCrit = new QLineEdit(this);
    TxtCrit->setObjectName(QStringLiteral("TxtCrit"));
    OptAnd = new QRadioButton(this);
    OptAnd->setObjectName(QStringLiteral("OptAnd"));
    // The joiners stay disabled until Add to Query has put in a first criterion, so the query
    // opens with a criterion and not with AND or OR.
    OptAnd->setEnabled(false);
    OptOr = new QRadioButton(this);
    OptOr->setObjectName(QStringLiteral("OptOr"));
    OptOr->setEnabled(false);

    LblQry = label(this, "LblQry", QStringLiteral("New Query"), TxtQRY);
    lblField = label(this, "lblField", QStringLiteral("Field Name"), DBCombo1);
    LblOperator = label(this, "LblOperator", QStringLiteral("Operator"), CboOperator);
    LblCrit = label(this, "LblCrit", QStringLiteral("Enter Criteria"), TxtCrit);
    LblAnd = label(this, "LblAnd", QStringLiteral("AND"), OptAnd);
    LblOr = label(this, "LblOr", QStringLiteral("OR"), OptOr);

    CmdQuery = button(this, "CmdQuery", QStringLiteral("&Add to Query"));
    CmdFilter = button(this, "CmdFilter", QStringLiteral("&Set Filter"));
    CmdFilter->setEnabled(false);
    CmdExit = button(this, "CmdExit", QStringLiteral("E&xit"));

    // The field list: table fieldname, as the data control DATAFIELD shows it.
    {
        // The database lives only in this block and goes out of scope once the field names are
        // read.
        auto db = dao::Database::open(rs.programFile(QStringLiteral("DRAVO.MDB")), false);
        DBCombo1->addItems(qfilter::fields(*db));
    }
    // No field or operator is chosen at first, so allCriteriaGiven refuses until the user picks
    // both.
    DBCombo1->setCurrentIndex(-1);
    CboOperator->addItems(qfilter::operators());
    CboOperator->setCurrentIndex(-1);

    auto* grid = new QGridLayout;
    grid->addWidget(LblQry, 0, 0);
    grid->addWidget(TxtQRY, 0, 1, 1, 3);
    grid->addWidget(lblField, 1, 0);
    grid->addWidget(DBCombo1, 1, 1);
    grid->addWidget(LblOperator, 1, 2);
    grid->addWidget(CboOperator, 1, 3);
    grid->addWidget(LblCrit, 2, 0);
    grid->addWidget(TxtCrit, 2, 1, 1, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);

    auto* joiners = new QHBoxLayout;
    joiners->addWidget(OptAnd);
    joiners->addWidget(LblAnd);
    joiners->addSpacing(20);
    joiners->addWidget(OptOr);
    joiners->addWidget(LblOr);
    joiners->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CmdQuery, CmdFilter, CmdExit})
        buttons->addWidget(b);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(joiners);
    top->addStretch();
    top->addLayout(buttons);

    connect(CmdQuery, &QPushButton::clicked, this, &FrmValid::CmdQuery_Click);
    connect(CmdFilter, &QPushButton::clicked, this, &FrmValid::CmdFilter_Click);
    connect(CmdExit, &QPushButton::clicked, this, &FrmValid::CmdExit_Click);
    // toggled also fires when an option is cleared; only a check appends a joiner.
    connect(OptAnd, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            join(qfilter::AndJoiner);
    });
    connect(OptOr, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            join(qfilter::OrJoiner);
    });

    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QString FrmValid::query() const { return TxtQRY->toPlainText(); }

void FrmValid::setQuery(const QString& text) { TxtQRY->setPlainText(text); }

// True when field, operator and value are all non-empty; otherwise it warns, puts the focus on the
// value box and returns false.
bool FrmValid::allCriteriaGiven() {
    if (!DBCombo1->currentText().isEmpty() && !TxtCrit->text().isEmpty() && !CboOperator->currentText().isEmpty())
        return true;
    host_.ui().msgBox(QStringLiteral("Please specify all the criteria") + QStringLiteral("\r\n") +
                          QStringLiteral("    and then add to query"),
                      MsgButtons::Ok, kWarning);
    TxtCrit->setFocus(Qt::OtherFocusReason);
    return false;
}

void FrmValid::CmdQuery_Click() {
    if (!allCriteriaGiven())
        return;
    OptAnd->setEnabled(true);
    OptOr->setEnabled(true);
    const QString op = CboOperator->currentText();
    // The value is rewritten in the box itself, so the criterion and what the user sees agree.
    TxtCrit->setText(qfilter::valueAfterAdd(op, TxtCrit->text()));
    setQuery(query() + qfilter::criterion(DBCombo1->currentText(), op, TxtCrit->text()));
    CmdFilter->setEnabled(true);
}

void FrmValid::join(const QString& joiner) {
    // A joiner straight after another joiner is refused with a warning; the option stays checked
    // until it loses the focus.
    if (qfilter::endsWithJoiner(query())) {
        host_.ui().msgBox(QStringLiteral("Select The Criteria for Previous ") + QStringLiteral("\r\n") +
                              QStringLiteral("(AND / OR) selection"),
                          MsgButtons::Ok, kWarning);
        return;
    }
    setQuery(query() + joiner);
}

// Requires the three criteria boxes to be filled, as Add to Query does; the filter itself comes
// from TxtQRY alone.
void FrmValid::CmdFilter_Click() {
    if (!allCriteriaGiven())
        return;
    setQuery(qfilter::withoutTrailingJoiner(query()));
    RunState& rs = host_.runState();
    // Kept so that each failing path below leaves rs.FilterSql as it was.
    const QString before = rs.FilterSql;
    rs.FilterSql = qfilter::statement(query());
    // The browser went away meanwhile: it opens again to show the filter.
    FrmVideo* browser = qobject_cast<FrmVideo*>(host_.child(QStringLiteral("frmVIDEO")));
    // showFrmVideo shows its own error and returns nullptr when the browser cannot be opened.
    if (!browser)
        browser = showFrmVideo(host_);
    if (!browser) {
        rs.FilterSql = before;
        return;
    }
    try {
        browser->browser().openData1(rs.FilterSql, dao::RecordsetType::Dynaset);
    } catch (const AppError& e) {
        // A query the database refuses sets no filter; the form stays for a mend.
        rs.FilterSql = before;
        host_.ui().msgBox(errorBoxText(e, 2));
        return;
    }
    // The check boxes follow whether the filtered set shows rows; the query form then closes
    // itself.
    browser->activated();
    form::close(this);
}

void FrmValid::CmdExit_Click() { form::close(this); }

bool FrmValid::eventFilter(QObject* watched, QEvent* event) {
    // Only widget events are looked at; anything else takes the usual path.
    if (!watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Accepting the override makes the key arrive here as a KeyPress instead of firing a shortcut,
    // even in the value box, where Ctrl+A and Ctrl+X would otherwise edit text.
    case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (isFormKey(k)) {
            k->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (isFormKey(k)) {
            if (k->key() == Qt::Key_A)
                CmdQuery_Click();
            else if (k->key() == Qt::Key_S) {
                // Ctrl+S does nothing until a first criterion has enabled Set Filter.
                if (CmdFilter->isEnabled())
                    CmdFilter_Click();
            } else {
                CmdExit_Click();
            }
            return true;
        }
        // Escape closes the form only while Add to Query has the focus.
        if (k->key() == Qt::Key_Escape && watched == CmdQuery) {
            CmdExit_Click();
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // An option is cleared when it loses the focus, so that it can be chosen again.
        if (watched == OptAnd || watched == OptOr) {
            auto* opt = static_cast<QRadioButton*>(watched);
            // The blocker keeps toggled quiet so no joiner is appended; auto-exclusion is switched
            // off around setChecked(false) because the checked button of an exclusive group cannot
            // be unchecked.
            const QSignalBlocker quiet(opt);
            opt->setAutoExclusive(false);
            opt->setChecked(false);
            opt->setAutoExclusive(true);
        }
        break;
    case QEvent::ChildAdded:
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            w->installEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmValid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placement happens on the first show only; later shows keep where the user put the form.
    if (placed_)
        return;
    placed_ = true;
    // With the browser open, the form sits 1500 twips right of and below the browser's frame and
    // measures 6100 by 3200 twips; without it, no placement is made.
    if (QWidget* browser = host_.child(QStringLiteral("frmVIDEO"))) {
        const QRect b = form::frameOf(browser)->geometry();
        form::place(this, b.left() + form::twips(1500), b.top() + form::twips(1500), form::twips(6100),
                    form::twips(3200));
    }
}

void showFrmValid(CommandHost& host) {
    try {
        // An AppError thrown while the form is built or shown ends in a message box instead of
        // leaving this function.
        host.showChild(kFormName, [&host]() -> QWidget* { return new FrmValid(host); });
    } catch (const AppError& e) {
        host.ui().msgBox(errorBoxText(e, 2));
    }
}
