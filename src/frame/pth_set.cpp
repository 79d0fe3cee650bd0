/*
 * Rebuilds the output folder from the stored Drive and Path settings, then deletes a file prefix's
 * earlier outputs there. settingText turns a missing settings record set or an empty field into an
 * AppError, and PthSet runs the rebuild before any deletion.
 */
#include "frame/pth_set.h"

#include "frame/run_state.h"
#include "frame/ui.h"
#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/errors.h"

#include <exception>

namespace {

QString settingText(RunState& rs, const QString& name) {
    if (!rs.SettingRs)
        throw AppError(err::ObjectNotSet);
    const QVariant v = rs.SettingRs->value(name);
    if (v.isNull())
        throw AppError(err::InvalidUseOfNull);
    return v.toString();
}

}  // namespace

// Example: "AB1" passes, while "ab1" (lower case) and "A" (too short) return false.
bool isFilePrefix(const QString& prefix) {
    if (prefix.size() < 2 || prefix.size() > 5)
        return false;
    for (QChar c : prefix)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

void setOutFolder(RunState& rs, Ui& ui) {
    rs.OutFolder = RunState::outFolderFor(rs.DefaultDrive, rs.DefaultPath);
    ui.CmDialog1.InitDir = rs.OutFolder;
}

void rebuildOutFolder(RunState& rs, Ui& ui) {
    rs.DefaultDrive = settingText(rs, QStringLiteral("Drive"));
    rs.DefaultPath = settingText(rs, QStringLiteral("Path"));
    setOutFolder(rs, ui);
}

void PthSet(RunState& rs, Ui& ui) {
    static const char* const kPatterns[] = {"*.dat", "*.0??", "*.prn", "*.csv", "*.zip", "*.htm"};
    try {
        rebuildOutFolder(rs, ui);
        // The folder is rebuilt even when the prefix is refused, so OutFolder follows the settings
        // either way.
        if (!isFilePrefix(rs.FilePrefix))
            return;
        for (const char* pattern : kPatterns)
            rs.FileSys().deleteMatching(rs.OutFolder, rs.FilePrefix, QLatin1String(pattern));
    } catch (const std::exception&) {
        // The reset never reports: the run goes on with what was done.
    }
}
