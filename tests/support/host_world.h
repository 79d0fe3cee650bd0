#pragma once
// A fresh program folder with the run state pointing at it and a scripted UI: what every test
// of forms behind a command host starts from.
#include "frame/run_state.h"
#include "support/program_folder.h"
#include "support/scripted_ui.h"

struct HostWorld {
    TempProgramFolder folder;
    RunState rs;
    ScriptedUi ui;

    HostWorld() {
        rs.ProgramFolder = folder.path();
        rs.AppCompany = QStringLiteral("Orvanti Software Consultants (Prop.)");
    }
};
