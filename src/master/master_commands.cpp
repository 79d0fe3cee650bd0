#include "master/master_commands.h"

#include "frame/command_host.h"
#include "frame/ui.h"
#include "master/frm_video.h"
#include "master/master_table.h"
#include "platform/errors.h"

#include <QLabel>
#include <QWidget>

void MnuMaster(CommandHost& host) { showFrmVideo(host); }

void MnuUpdateMast(CommandHost& host) {
    QLabel* label = nullptr;
    if (QWidget* about = host.child(QStringLiteral("FrmAbout")))
        label = about->findChild<QLabel*>(QStringLiteral("LblMaster"));
    try {
        UpdateMaster(host.runState(), host.ui(), label);
    } catch (const AppError& e) {
        host.ui().msgBox(QString::number(e.number) + QStringLiteral("   ") + e.description);
    }
}

void registerMasterCommands(CommandHost& host) {
    host.setCommand(QStringLiteral("MnuMaster"), [&host] { MnuMaster(host); });
    host.setCommand(QStringLiteral("MnuUpdateMast"), [&host] { MnuUpdateMast(host); });
}
