#include "support/fake_host.h"

#include "frame/about_form.h"
#include "frame/menu_table.h"

#include <QTest>

#include <algorithm>

FakeHost::~FakeHost() {
    for (const QPointer<QWidget>& form : std::as_const(children))
        delete form.data();
}

void FakeHost::setCommand(const QString& menuName, std::function<void()> command) {
    // A command for an entry that no menu has would pass silently in the main window.
    const auto& about = FrmAbout::maintenanceEntries();
    const bool known = findMenuEntry(menuName) ||
                       std::any_of(about.begin(), about.end(),
                                   [&](const char* n) { return menuName == QLatin1String(n); });
    if (!known)
        QTest::qFail(qPrintable(QStringLiteral("a command for an unknown menu entry: ") + menuName),
                     __FILE__, __LINE__);
    commands[menuName] = std::move(command);
}

std::function<void()> FakeHost::command(const QString& menuName) const {
    return commands.value(menuName);
}

QWidget* FakeHost::showChild(const QString& formName, const std::function<QWidget*()>& factory) {
    if (QWidget* open = children.value(formName)) {
        open->raise();
        return open;
    }
    QWidget* form = factory();
    form->setAttribute(Qt::WA_DeleteOnClose);
    children[formName] = form;
    ++created[formName];
    form->show();
    return form;
}
