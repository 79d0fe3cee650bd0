#pragma once
// The firm name printed on contract notes, chosen per exchange from the program folder's
// optional ContName.txt: lines "BSE <name>" or "FOB <name>" for the BSE entries (prefix "BC"),
// "NSE <name>" or "FON <name>" for the NSE entries ("NC"); the fourth character is skipped and
// the last matching line counts. Without the file, or without a line for the exchange, the
// firm's own name (FirmName).
#include <QString>

struct RunState;

void contname(RunState& rs, const QString& xstr);
