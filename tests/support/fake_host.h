#pragma once
// The main window's part that child forms need, without a window: the run state, the boxes,
// the menu commands, and child forms shown as plain windows, one per name.
#include "frame/command_host.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class FakeHost : public CommandHost {
public:
    FakeHost(RunState& rs, Ui& ui) : rs_(rs), ui_(ui) {}
    ~FakeHost() override;

    RunState& runState() override { return rs_; }
    Ui& ui() override { return ui_; }
    void setCommand(const QString& menuName, std::function<void()> command) override;
    std::function<void()> command(const QString& menuName) const override;
    // An open form of that name is raised; otherwise the factory's form is shown and counted.
    QWidget* showChild(const QString& formName, const std::function<QWidget*()>& factory) override;
    QWidget* child(const QString& formName) const override { return children.value(formName); }
    QWidget* mainWidget() override { return &main; }

    QMap<QString, std::function<void()>> commands;
    QMap<QString, QPointer<QWidget>> children;
    QMap<QString, int> created;
    QWidget main;

private:
    RunState& rs_;
    Ui& ui_;
};
