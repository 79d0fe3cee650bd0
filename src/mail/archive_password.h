#pragma once
// The archive password of a client whose master row holds none.
#include "frame/install.h"

#include <QString>

struct RunState;

// The setting [Archive] DefaultPassword of vantrell.ini in the program folder (the first start
// writes it); when the setting is absent, the password derived from the firm name.
QString defaultArchivePassword(const RunState& rs);
