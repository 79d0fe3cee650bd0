#pragma once
// The normal bill (report 56) as one HTML page per client and bill date.
struct RunState;
class Ui;

namespace html {

void bill(RunState& rs, Ui& ui);

}  // namespace html
