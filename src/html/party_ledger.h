#pragma once
// The party ledger (FA 42) as one HTML page per client, dated by the day of the run.
struct RunState;
class Ui;

namespace html {

void HtmPtyLed(RunState& rs, Ui& ui);

}  // namespace html
