#pragma once
// The file-prefix dialog's rule, shared by the dialog `FrmFileName` and the scripted UI of tests.
#include <QString>

struct RunState;
class Ui;

// Checks the text as "OK" (viaOk) or the close box does. A refused text shows its message and
// returns false (the dialog stays open). An accepted text becomes FilePrefix; "OK" then runs
// PthSet. Returns true when the dialog may close.
bool fileNameAccept(RunState& rs, Ui& ui, const QString& text, bool viaOk);
