#pragma once
// The main window's whole menu tree as one table, in menu order: each entry's object name,
// caption, parent entry (empty for the menu bar), kind and state.
#include <QString>

#include <span>

enum class MenuKind {
    Submenu,    // opens its entries, runs nothing
    Command,    // runs the command connected to it; disabled until one is
    NoCommand,  // shown and enabled, choosing it does nothing
};

enum class MenuState {
    Shown,
    Hidden,         // hidden and disabled for good
    ShownDisabled,  // shown but disabled for good
};

struct MenuEntry {
    const char* name;
    const char* caption;
    const char* parent;
    MenuKind kind;
    MenuState state;

    QString objectName() const { return QString::fromLatin1(name); }
    QString text() const { return QString::fromLatin1(caption); }
    QString parentName() const { return QString::fromLatin1(parent); }
};

std::span<const MenuEntry> menuTable();
// The entry of that object name, or nullptr.
const MenuEntry* findMenuEntry(const QString& name);
