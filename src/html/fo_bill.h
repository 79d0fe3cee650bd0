#pragma once
// The F&O bill (report 52) as one HTML page per client and bill date.
struct RunState;
class Ui;

namespace html {

void FObill(RunState& rs, Ui& ui);

}  // namespace html
