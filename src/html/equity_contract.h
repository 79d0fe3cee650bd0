#pragma once
// Equity contract notes (the back office's 63 report, BSE or NSE) to one HTML page per client
// with the e-mail flag: the head from the layout writers, a row per trade, a scrip total at
// each change of scrip and before each charge, a row per charge, the note total, the due line
// and the foot.
struct RunState;
class Ui;

namespace html {

void CONT(RunState& rs, Ui& ui);

}  // namespace html
