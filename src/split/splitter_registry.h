#pragma once
// The table of a library's splitting commands: each row is a menu entry's object name, the
// settings of its run (default prefix, reading, format tests, filter, failure style) and the
// body that reads and writes. The menu connection and the split-and-send commands find an
// entry by its name here, so a splitter is stated once. Each library that splits or converts
// print files keeps one such table; the program gathers them in one registry.
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <span>
#include <vector>

class CommandHost;
struct RunState;
class Ui;

namespace split {

class SplitRun;
struct SplitterSpec;

struct SplitterEntry {
    const char* name;  // the menu entry's object name (or the procedure's name)
    const SplitterSpec* spec = nullptr;
    void (*body)(SplitRun&) = nullptr;
    // A handler of its own, run in place of the frame around body (an entry that sets more
    // than the frame does before its run). It still takes its prefix from spec.
    void (*handler)(RunState&, Ui&) = nullptr;
    // False for a procedure that only other commands run (no menu entry of its own).
    bool onMenu = true;

    QString objectName() const { return QString::fromLatin1(name); }
    // A row without body or handler states a command whose splitter is still to come: its
    // menu entry stays unconnected.
    bool built() const { return body || handler; }
    // Runs the command: the handler, or the frame around the body.
    void run(RunState& rs, Ui& ui) const;
};

using SplitterTable = std::span<const SplitterEntry>;

// The splitters of this library.
SplitterTable splitterTable();

// The tables of every library, looked up by name.
class SplitterRegistry {
public:
    SplitterRegistry(std::initializer_list<SplitterTable> tables);

    // The entry of that name, or nullptr.
    const SplitterEntry* find(QStringView name) const;
    const std::vector<SplitterTable>& tables() const { return tables_; }

private:
    std::vector<SplitterTable> tables_;
};

// Connects each entry of the table that has a menu entry to its command.
void connectSplitters(CommandHost& host, SplitterTable table);

}  // namespace split
