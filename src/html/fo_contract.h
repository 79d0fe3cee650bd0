#pragma once
// F&O contract notes (the back office's 54 report) to one HTML page per client with the
// e-mail flag, in two layouts over one reading of the note's head: the standard F&O layout
// (FOCONT: a row per trade with its signed amount, a total per contract and per note, the
// line after the total in bold) and the equity layout (FOEQFORMATCONT: buys and sells in
// cells of their own, as on an equity note).
struct RunState;
class Ui;

namespace html {

void FOCONT(RunState& rs, Ui& ui);
void FOEQFORMATCONT(RunState& rs, Ui& ui);

}  // namespace html
