/*
 * Formats error-box text and runs the shared open dialog, recording the choice or the cancel in
 * CmDialog1.
 */
#include "frame/ui.h"

#include "platform/errors.h"

// Number 76 with 3 blanks gives "76   " followed by the description.
QString errorBoxText(const AppError& e, int blanks) {
    return QString::number(e.number) + QString(blanks, QLatin1Char(' ')) + e.description;
}

void Ui::showOpen() {
    const std::optional<QString> chosen = askOpenFile(CmDialog1);
    if (!chosen) {
        CmDialog1.FileName.clear();
        if (CmDialog1.CancelError)
            throw AppError(err::CancelSelected);
        return;
    }
    CmDialog1.FileName = *chosen;
}
