/*
 * Keeps FakeHost's commands and child forms in maps keyed by name. A form shown under a name stays
 * the only one for that name until it closes, and the host deletes any that are still open when it
 * is destroyed.
 */
#include "support/fake_host.h"

FakeHost::~FakeHost() {
    for (const QPointer<QWidget>& form : std::as_const(children))
        delete form.data();
}

void FakeHost::setCommand(const QString& menuName, std::function<void()> command) {
    commands[menuName] = std::move(command);
}

std::function<void()> FakeHost::command(const QString& menuName) const {
    return commands.value(menuName);
}

QWidget* FakeHost::showChild(const QString& formName, const std::function<QWidget*()>& factory) {
    // A closed form deletes itself, which nulls its QPointer, so that name then gets a fresh form
    // and another count.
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
