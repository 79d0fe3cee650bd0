#pragma once
// The file-prefix dialog's rule, shared by the dialog `FrmFileName` and the scripted UI of tests.
#include <QString>

struct RunState;
class Ui;

// Checks the text as "OK" (viaOk) or the close box does; both ways out run the same checks and
// the same output-folder reset. A refused text shows its message and returns false (the dialog
// stays open). An accepted text becomes FilePrefix and PthSet runs. Returns true when the
// dialog may close.
bool fileNameAccept(RunState& rs, Ui& ui, const QString& text, bool viaOk);
