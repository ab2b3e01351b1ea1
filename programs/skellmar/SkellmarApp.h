#pragma once
// The calibration program as one object: the shared state, the acquisition front, the
// main window with its eighteen pages, their registry and the start-up that ties them.
// main() builds one and runs the event loop; the whole-program tests build one too.
#include "acquisition/CalibrationStand.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/PageServices.h"
#include "drops/DropRecord.h"
#include "drops/SoftwareTrigger.h"
#include "setup/AccelCalibration.h"
#include "shell/Clone.h"
#include "shell/ShellContext.h"
#include "shell/Startup.h"

#include <QApplication>
#include <filesystem>
#include <memory>
#include <vector>

namespace acq {
class QtAcquisitionViews;
}

namespace shell {
class frmMaster;
}

namespace shell {
class Page;
}

namespace skellmar {

// One row of the program's page table: the page's name, how it is made, and how it is
// wired into the registry of page interfaces under the roles it plays. The table's order is
// the order in which the main window loads the pages.
// What some pages are made with besides the shell's context.
struct PageDeps {
    acq::frmDAQ* daq = nullptr;
    drops::DropRecord* dropRecord = nullptr;
    setup::AccelCalibration* accel = nullptr;
};

struct PageRow {
    const char* name;
    shell::Page* (*make)(shell::ShellContext& ctx, const PageDeps& deps);
    void (*wire)(calibdata::pages::Pages& registry, shell::Page* page);
};

// The program's eighteen pages.
const std::vector<PageRow>& PageTable();

// Makes the table's pages in order and wires their roles into the registry. Every role of
// the registry that is still unwired afterwards is an error naming it (std::logic_error),
// as is a page whose name is not the table's; no page is then left behind.
std::vector<shell::Page*> BuildPages(const std::vector<PageRow>& table, shell::ShellContext& ctx,
                                     calibdata::pages::Pages& registry, const PageDeps& deps);

class SkellmarApp {
public:
    // The program with its files in dataFolder; runs the whole start-up (the main window
    // is shown with the start page in front when it returns).
    explicit SkellmarApp(const std::filesystem::path& dataFolder);
    ~SkellmarApp();
    SkellmarApp(const SkellmarApp&) = delete;
    SkellmarApp& operator=(const SkellmarApp&) = delete;

    calibdata::CalibState& state() { return *state_; }
    shell::Clone& clone() { return clone_; }
    calibdata::pages::Pages& pages() { return pages_; }
    acq::frmDAQ& daq() { return *daq_; }
    drops::DropRecord& dropRecord() { return *dropRecord_; }
    // The calibration stand behind the emulated board (null with any other device).
    acq::stand::CalibrationStand* stand() { return stand_.get(); }
    shell::frmMaster& master() { return *master_; }

private:
    class AcqPages;
    class BoardStop;

    int versionApplied_;
    std::unique_ptr<calibdata::CalibState> state_;
    shell::Clone clone_;
    calibdata::pages::Pages pages_;
    shell::CloneHeaderValues headerValues_;
    std::unique_ptr<BoardStop> boardStop_;
    shell::ShellContext ctx_;
    std::unique_ptr<acq::QtAcquisitionViews> views_;
    std::unique_ptr<AcqPages> acqPages_;
    // Declared before the front, so that they outlive it.
    std::unique_ptr<drops::DropRecord> dropRecord_;
    std::unique_ptr<drops::SoftwareTrigger> softwareTrigger_;
    std::unique_ptr<acq::frmDAQ> daq_;
    // After the front: it goes first, while the board it drives is still there.
    std::unique_ptr<acq::stand::CalibrationStand> stand_;
    std::unique_ptr<setup::AccelCalibration> accel_;
    std::unique_ptr<shell::frmMaster> master_;
};

// The program's own version ("1.0.0" with its comment text), from the build.
calibdata::ProgramVersionInfo BuildVersion();
// Makes the build's version the program's: the calibration files' version and the
// application's (QCoreApplication::applicationVersion, which the start page shows).
void ApplyProgramVersion();

// The whole program: the data folder, the one-instance lock (a second start ends at once),
// the Qt services, the program object and the event loop. The exit code.
int Run(QApplication& app);

}  // namespace skellmar
