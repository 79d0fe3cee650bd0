/*
 * The about box form: the constructor builds the maker label, a hidden second label, the OK button
 * and the "Main Menu" of maintenance entries from kEntries, then lays them out in one centred
 * column. Each entry is enabled only while the host holds a command for its object name, and the
 * entries are refreshed every time the menu opens. Triggering an entry looks its command up again
 * and shows any failure in a message box. The box is placed inside the main window once, on its
 * first show, and its framing sub-window loses the minimise and maximise buttons.
 */
#include "frame/about_form.h"

#include "frame/command_host.h"
#include "frame/form_place.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/errors.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace {

// The name is the object name the host's commands are looked up by; the caption is the visible
// menu text.
struct Entry {
    const char* name;
    const char* caption;
};

// The order here is the menu order and the order maintenanceEntries() returns, and the header
// fixes that array's size at five.
const Entry kEntries[] = {
    {"MnuUpdateMast", "Update Master"},
    {"MnuUpdatedata", "Update Data"},
    {"MnuUpdateFOdata", "Update FO Contract Record"},
    {"MnuUpdateBheader", "Update BSE Header "},
    {"MnuUpdateFOBillData", "Update FO Bill Record"},
};

// The maker's text; the address is installation data of the maker.
QString makerText() {
    const QString lb = QStringLiteral("\n");
    return QStringLiteral("Developed by ") + lb + lb + QStringLiteral(" Orvanti Software Services ") +
           lb + QStringLiteral("14, Harbour View Chambers, Fort") + lb +
           QStringLiteral("Mumbai 400 001") + lb + QStringLiteral("e-mail: ") +
           QStringLiteral("support@orvanti.example");
}

}  // namespace

// Built once from kEntries on first call, so the returned reference stays valid for the life of
// the program.
const std::array<const char*, 5>& FrmAbout::maintenanceEntries() {
    static const std::array<const char*, 5> names = {kEntries[0].name, kEntries[1].name,
                                                     kEntries[2].name, kEntries[3].name,
                                                     kEntries[4].name};
    return names;
}

FrmAbout::FrmAbout(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(form::caption(QStringLiteral("Vantrell "), host.runState()));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    font.setItalic(true);
    setFont(font);

    LblDevelop = new QLabel(makerText(), this);
    LblDevelop->setObjectName(QStringLiteral("LblDevelop"));
    LblDevelop->setAlignment(Qt::AlignCenter);
    QFont maker(QStringLiteral("MS Sans Serif"));
    maker.setPointSizeF(13.5);
    maker.setBold(true);
    maker.setItalic(false);
    LblDevelop->setFont(maker);
    QPalette darkRed = LblDevelop->palette();
    darkRed.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    LblDevelop->setPalette(darkRed);

    LblMaster = new QLabel(this);
    LblMaster->setObjectName(QStringLiteral("LblMaster"));
    LblMaster->setAlignment(Qt::AlignCenter);
    LblMaster->hide();

    CmdOk1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                             QStringLiteral("OK"), this);
    CmdOk1->setObjectName(QStringLiteral("CmdOk1"));
    connect(CmdOk1, &QPushButton::clicked, this, &FrmAbout::CmdOk1_Click);

    MnuUpdate = new QMenu(QStringLiteral("Main Menu"), this);
    MnuUpdate->setObjectName(QStringLiteral("MnuUpdate"));
    for (const Entry& e : kEntries) {
        QAction* a = MnuUpdate->addAction(QLatin1String(e.caption));
        const QString name = QLatin1String(e.name);
        a->setObjectName(name);
        // The name is captured by value, so each action runs its own entry; the command is fetched
        // when triggered, so one connected after construction still runs.
        connect(a, &QAction::triggered, this, [this, name] { runEntry(name); });
    }
    connect(MnuUpdate, &QMenu::aboutToShow, this, &FrmAbout::refreshEntries);
    // Sets the enabled state before the menu is first shown.
    refreshEntries();
    // The main window shows this menu in place of its own while the about box is active.
    setProperty("childMenu", QVariant::fromValue<QObject*>(MnuUpdate));

    auto* top = new QVBoxLayout(this);
    top->addStretch();
    top->addWidget(LblDevelop);
    top->addWidget(LblMaster);
    top->addStretch();
    top->addWidget(CmdOk1, 0, Qt::AlignHCenter);
}

void FrmAbout::refreshEntries() {
    for (QAction* a : MnuUpdate->actions())
        a->setEnabled(bool(host_.command(a->objectName())));
}

void FrmAbout::runEntry(const QString& name) {
    const std::function<void()> command = host_.command(name);
    // An entry with no connected command does nothing.
    if (!command)
        return;
    // A failure inside a maintenance procedure is reported, never allowed to end the program.
    try {
        command();
    } catch (const AppError& e) {
        host_.ui().msgBox(errorBoxText(e, 3));
    } catch (const std::exception& e) {
        host_.ui().msgBox(QString::fromLocal8Bit(e.what()));
    }
}

void FrmAbout::popupMainMenu(const QPoint& globalPos) { MnuUpdate->popup(globalPos); }

void FrmAbout::mousePressEvent(QMouseEvent* event) {
    // The menu pops up only where no child widget lies under the click, not over the labels or the
    // button.
    if (event->button() == Qt::RightButton && !childAt(event->position().toPoint())) {
        popupMainMenu(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void FrmAbout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show places the box; later shows keep wherever it was moved.
    if (placed_)
        return;
    placed_ = true;
    if (QWidget* main = host_.mainWidget()) {
        const QSize area = form::mainArea(main);
        // Left edge 2000 twips and top 100 twips into the main area, with 4500 twips taken off
        // both its width and its height.
        form::place(this, form::twips(2000), form::twips(100), area.width() - form::twips(4500),
                    area.height() - form::twips(4500));
    }
}

bool FrmAbout::event(QEvent* event) {
    // The box has no minimise and maximise buttons, also in the sub-window that frames it.
    if (event->type() == QEvent::ParentChange) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        // setWindowFlags hides a visible widget, so the flags are changed only before the
        // sub-window is shown.
        if (sub && !sub->isVisible())
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    }
    return QWidget::event(event);
}

void FrmAbout::CmdOk1_Click() { form::close(this); }
