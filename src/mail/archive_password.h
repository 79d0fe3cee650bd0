#pragma once
// The archive password of a client whose master row holds none.
#include <QString>

struct RunState;

// The setting [Archive] DefaultPassword of vantrell.ini in the program folder; when the
// setting is absent, the password derived from the firm name.
QString defaultArchivePassword(const RunState& rs);

// The first three ASCII letters or digits of the firm name, upper-cased; empty without any.
QString firmNamePassword(const QString& firmName);
