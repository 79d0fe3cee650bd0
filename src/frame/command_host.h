#pragma once
// What a library's commands need of the main window: the run state, the UI services, its menu
// entries and its child forms. Each library connects its own commands in a register function
// (e.g. registerSplitCommands(CommandHost&)) that main.cpp calls; nothing in a lower library
// calls a higher one.
#include <QString>

#include <functional>

class QWidget;
struct RunState;
class Ui;

class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual RunState& runState() = 0;
    virtual Ui& ui() = 0;

    // Connects a menu entry, by its object name, to its command and enables it. Hidden entries
    // stay hidden and disabled. The about box's "Main Menu" entries are looked up the same way.
    virtual void setCommand(const QString& menuName, std::function<void()> command) = 0;
    // The command connected to a menu entry, or an empty function.
    virtual std::function<void()> command(const QString& menuName) const = 0;

    // Shows a single-instance child form (by its form name, e.g. "frmVIDEO"): the first call
    // creates it with the factory, later calls while it is open bring it to the front. Closing
    // the form destroys it.
    virtual QWidget* showChild(const QString& formName, const std::function<QWidget*()>& factory) = 0;
    // The open child form of that name, or nullptr.
    virtual QWidget* child(const QString& formName) const = 0;
    // The main window (the parent of child forms and modal dialogs).
    virtual QWidget* mainWidget() = 0;
};
