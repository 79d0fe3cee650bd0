#pragma once
// The statement converters: confirmation, delivery and outstanding statements (reports 44, 48
// and 49, one converter) and the sauda summary (report 45), each client's page headed by the
// statement head and filled with one row per detail line.
struct RunState;
class Ui;

namespace html {

void Htm444849(RunState& rs, Ui& ui);
void Htm45(RunState& rs, Ui& ui);

}  // namespace html
