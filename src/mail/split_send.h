#pragma once
// "Send Selected Files" and the split-and-send commands: a splitter, then the run's files
// listed in the attachment selector, its Select, and the send after the zip question.
#include <QString>

#include <span>

class CommandHost;
class FileForm;
struct RunState;
class Ui;

namespace split {
struct SplitterEntry;
class SplitterRegistry;
}  // namespace split

// One split-and-send menu entry: the splitter it runs first, by name. An entry whose splitter
// is not built yet is not connected and stays disabled.
struct SplitSendEntry {
    const char* menuName;
    const char* splitterName;
    bool connected;
};

// The twenty entries of "Split and Send Files", in menu order.
std::span<const SplitSendEntry> splitSendTable();

// The splitters of every library, where the split-and-send entries find theirs.
const split::SplitterRegistry& splitterRegistry();

// "Send Selected Files": send mode "A", the zip question (and on Yes the archiver pass), then
// the sender. An error outside the sender ends it with its number and text (no title); a
// failed archive sends nothing.
void MnuSendfileSendSelected(RunState& rs, Ui& ui);

// Lists the run's files in the selector: the selector (created with its load steps at first
// use) goes to the output folder, and its selection becomes the files matching FilePrefix +
// "*.PRN" there. Errors reach the caller.
FileForm* SplitSend(CommandHost& host);

// One split-and-send command: the splitter; only when it reached the end of its input
// (SplitDone 1) SplitSend, Select and "Send Selected Files". A Select that ended on an error
// sends nothing.
void splitAndSend(CommandHost& host, const split::SplitterEntry& splitter);

// Connects "Send Selected Files" and every split-and-send entry whose splitter is built.
void registerSplitSendCommands(CommandHost& host);
