#include "mail/split_send.h"

#include "frame/command_host.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/file_form.h"
#include "mail/mail_commands.h"
#include "mail/sender.h"
#include "mail/zip_pass.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"
#include "split/bse_contract.h"

#include <QLabel>
#include <QListWidget>

namespace {

// Each splitter that gets built connects its entry by naming its Click handler here.
const SplitSendEntry kEntries[] = {
    {"MnuSendfileSplitSendBSE", MnuSplitfilesBSE, "MnuSplitfilesBSE", "BC"},
    {"MnuSendfileSplitSendNSE", nullptr, "MnuSplitfilesNSE", "NC"},
    {"MnuSendfileSplitSendConfirmation", nullptr, "MnuSplitFilesConfirmation", "CN"},
    {"MnuSendfileSplitSendSummary", nullptr, "MnuSplitfilesSummary", "SM"},
    {"MnuSendfileSplitSendDelivery", nullptr, "MnuSplitfilesDelivery", "DL"},
    {"MnuSendfileSplitSendOutstanding", nullptr, "MnuSplitfilesOutstandingNormal", "OS"},
    {"MnuSendfileSplitSendOutstandingBadla", nullptr, "MnuSplitfilesOutstandingBadla", "OS"},
    {"MnuSendfileSplitSendEstBill", nullptr, "MnuSplitfilesEstiBill", "EB"},
    {"MnuSendfileSplitSendBill", nullptr, "MnuSplitfilesBill", "BL"},
    {"MnuSendfileSplitSendBillreg", nullptr, "MnuSplitfilesBillreg", "BR"},
    {"MnuSendfileSplitSendVBadla", nullptr, "MnuVyajBadla", "VB"},
    {"MnuSendfileSplitSendParty", nullptr, "MnuSplitfilesParty", "PL"},
    {"MnuSendfileSplitSendPartyCnf", nullptr, "MnuSplitfilesPartyCnf", "PC"},
    {"MnuSendfileSplitSendDmatCnf", nullptr, "MnuSplitfilesDmatCnf", "DC"},
    {"MnuSendfileSplitSendDmatKpx", nullptr, "SplitDmatKpx", "DM"},
    {"MnuSendfileSplitSendDmat", nullptr, "MnuSplitfilesDmat", "DM"},
    {"MnuSendfileSplitSendPLZ", nullptr, "MnuSplitfilesPLZ", "PL"},
    {"MnuSendfileSplitSendCLSum", nullptr, "MnuSplitfilesCLSum", "SM"},
    {"MnuSendfileSplitSendCLDet", nullptr, "MnuSplitfilesCLDet", "CL"},
    {"MnuSendfileSplitSendCLBill", nullptr, "MnuSplitfilesCLBill", "BL"},
};

QString errorText(const AppError& e, const char* blanks) {
    return QString::number(e.number) + QLatin1String(blanks) + e.description;
}

// The selector's folder list takes a folder without its closing backslash, except a drive's root.
QString folderOf(const QString& outFolder) {
    QString f = outFolder;
    while (f.size() > 3 && f.endsWith(u'\\'))
        f.chop(1);
    return f;
}

}  // namespace

std::span<const SplitSendEntry> splitSendTable() { return kEntries; }

void MnuSendfileSendSelected(RunState& rs, Ui& ui) {
    try {
        rs.SendMode = QStringLiteral("A");
        MsgZip(rs, ui);
        SendMail(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorText(e, "   "));
    }
}

FileForm* SplitSend(CommandHost& host) {
    RunState& rs = host.runState();
    FileForm* form = openFileForm(host);
    // A selection of an earlier run is never sent in place of this run's files.
    form->lstselect->clear();
    const QString folder = folderOf(rs.OutFolder);
    form->Drive1->setDrive(folder);
    form->Dir1->setPath(folder);
    // The folder list may have stood there already: the file list reads the run's files anew.
    form->File1->setPath(form->Dir1->path());
    form->LblDir->setText(form->Dir1->path());
    form->File1->setPattern(rs.FilePrefix + QStringLiteral("*.PRN"));
    form->File1->refresh();
    form->lstselect->addItems(form->File1->entries());
    return form;
}

void splitAndSend(CommandHost& host, const SplitSendEntry& entry) {
    RunState& rs = host.runState();
    Ui& ui = host.ui();
    rs.SplitDone = 0;
    entry.splitter(rs, ui);
    if (rs.SplitDone != 1)
        return;
    FileForm* form = nullptr;
    try {
        form = SplitSend(host);
    } catch (const AppError& e) {
        ui.msgBox(errorText(e, "    "));
    }
    try {
        if (!form)
            form = openFileForm(host);
        if (!form->CMDOK_Click())
            return;
        MnuSendfileSendSelected(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorText(e, "   "));
    }
}

void registerSplitSendCommands(CommandHost& host) {
    host.setCommand(QStringLiteral("MnuSendfileSendSelected"),
                    [&host] { MnuSendfileSendSelected(host.runState(), host.ui()); });
    for (const SplitSendEntry& entry : kEntries)
        if (entry.splitter)
            host.setCommand(QLatin1String(entry.menuName), [&host, &entry] { splitAndSend(host, entry); });
}
