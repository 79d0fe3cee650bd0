#include "frame/file_name.h"

#include "frame/pth_set.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/text.h"

namespace {

const QString kTitle = QStringLiteral("Vantrell Status");

}  // namespace

bool fileNameAccept(RunState& rs, Ui& ui, const QString& text, bool viaOk) {
    // The close box accepts exactly as "OK" does, output-folder reset included, so that no run
    // appends its pages to the files of an earlier run of the same prefix.
    Q_UNUSED(viaOk);
    const QString prefix = text::trimBlanks(text).toUpper();
    if (prefix.size() < 2) {
        ui.msgBox(QStringLiteral("You must enter any Two Character"), MsgButtons::Ok, kTitle);
        return false;
    }
    // The prefix goes into file names and wildcard deletes, and the mail dispatch cuts client
    // codes out of names at "_": only letters and digits are allowed.
    if (!isFilePrefix(prefix)) {
        ui.msgBox(QStringLiteral("Under Scrore is not allowed"), MsgButtons::Ok, kTitle);
        return false;
    }
    rs.FilePrefix = prefix;
    PthSet(rs, ui);
    return true;
}
