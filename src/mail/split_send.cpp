#include "mail/split_send.h"

#include "frame/command_host.h"
#include "frame/run_state.h"
#include "frame/ui.h"
#include "mail/file_form.h"
#include "mail/sender.h"
#include "mail/zip_pass.h"
#include "platform/errors.h"
#include "platform/list_boxes.h"
#include "split/splitter_registry.h"
#include "split_special/special_splitters.h"

#include <QLabel>
#include <QListWidget>

namespace {

// Each entry names the splitter it runs; an entry is connected once that splitter is built
// and registered (a test holds the two together).
const SplitSendEntry kEntries[] = {
    {"MnuSendfileSplitSendBSE", "MnuSplitfilesBSE", true},
    {"MnuSendfileSplitSendNSE", "MnuSplitfilesNSE", true},
    {"MnuSendfileSplitSendConfirmation", "MnuSplitFilesConfirmation", true},
    {"MnuSendfileSplitSendSummary", "MnuSplitfilesSummary", true},
    {"MnuSendfileSplitSendDelivery", "MnuSplitfilesDelivery", true},
    {"MnuSendfileSplitSendOutstanding", "MnuSplitfilesOutstandingNormal", true},
    {"MnuSendfileSplitSendOutstandingBadla", "MnuSplitfilesOutstandingBadla", true},
    {"MnuSendfileSplitSendEstBill", "MnuSplitfilesEstiBill", true},
    {"MnuSendfileSplitSendBill", "MnuSplitfilesBill", true},
    {"MnuSendfileSplitSendBillreg", "MnuSplitfilesBillreg", true},
    {"MnuSendfileSplitSendVBadla", "MnuVyajBadla", true},
    {"MnuSendfileSplitSendParty", "MnuSplitfilesParty", true},
    {"MnuSendfileSplitSendPartyCnf", "MnuSplitfilesPartyCnf", true},
    {"MnuSendfileSplitSendDmatCnf", "MnuSplitfilesDmatCnf", true},
    {"MnuSendfileSplitSendDmatKpx", "SplitDmatKpx", true},
    {"MnuSendfileSplitSendDmat", "MnuSplitfilesDmat", true},
    {"MnuSendfileSplitSendPLZ", "MnuSplitfilesPLZ", true},
    {"MnuSendfileSplitSendCLSum", "MnuSplitfilesCLSum", true},
    {"MnuSendfileSplitSendCLDet", "MnuSplitfilesCLDet", true},
    {"MnuSendfileSplitSendCLBill", "MnuSplitfilesCLBill", true},
};

// The selector's folder list takes a folder without its closing backslash, except a drive's root.
QString folderOf(const QString& outFolder) {
    QString f = outFolder;
    while (f.size() > 3 && f.endsWith(u'\\'))
        f.chop(1);
    return f;
}

}  // namespace

std::span<const SplitSendEntry> splitSendTable() { return kEntries; }

const split::SplitterRegistry& splitterRegistry() {
    // Each library that splits or converts print files adds its table here as it lands.
    static const split::SplitterRegistry registry{split::splitterTable(),
                                                  split_special::splitterTable()};
    return registry;
}

void MnuSendfileSendSelected(RunState& rs, Ui& ui) {
    try {
        rs.SendMode = QStringLiteral("A");
        MsgZip(rs, ui);
        SendMail(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 3));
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

void splitAndSend(CommandHost& host, const split::SplitterEntry& splitter) {
    RunState& rs = host.runState();
    Ui& ui = host.ui();
    rs.SplitDone = 0;
    splitter.run(rs, ui);
    if (rs.SplitDone != 1)
        return;
    FileForm* form = nullptr;
    try {
        form = SplitSend(host);
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 4));
    }
    try {
        if (!form)
            form = openFileForm(host);
        if (!form->CMDOK_Click())
            return;
        MnuSendfileSendSelected(rs, ui);
    } catch (const AppError& e) {
        ui.msgBox(errorBoxText(e, 3));
    }
}

void registerSplitSendCommands(CommandHost& host) {
    host.setCommand(QStringLiteral("MnuSendfileSendSelected"),
                    [&host] { MnuSendfileSendSelected(host.runState(), host.ui()); });
    for (const SplitSendEntry& entry : kEntries) {
        if (!entry.connected)
            continue;
        const split::SplitterEntry* splitter =
            splitterRegistry().find(QString::fromLatin1(entry.splitterName));
        if (splitter)
            host.setCommand(QLatin1String(entry.menuName),
                            [&host, splitter] { splitAndSend(host, *splitter); });
    }
}
