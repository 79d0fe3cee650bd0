/*
 * Derives the run state's paths and creates its file-system object at first use from
 * ProgramFolder.
 */
#include "frame/run_state.h"

#include "platform/dao.h"
#include "platform/dos_path.h"
#include "platform/outbox.h"

#include <QFileInfo>

RunState::RunState() = default;
RunState::~RunState() = default;

dos::DosFs& RunState::FileSys() {
    if (!fileSys_)
        fileSys_ = std::make_unique<dos::DosFs>(ProgramFolder);
    return *fileSys_;
}

QString RunState::outFolderFor(const QString& drive, const QString& path) {
    // Example: drive "D:\Work" and path "\Out" give "D:\Out\"; a drive shorter than two characters
    // is used whole.
    return drive.left(2) + path + QLatin1Char('\\');
}

QString RunState::programFile(const QString& name) const {
    return dos::fileInFolder(ProgramFolder, name);
}

bool RunState::hasProgramFile(const QString& name) const {
    return QFileInfo(programFile(name)).isFile();
}
