#pragma once
// The calibration program as one object: the shared state, the acquisition front, the
// main window with its eighteen pages, their registry and the start-up that ties them.
// main() builds one and runs the event loop; the whole-program tests build one too.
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

namespace acq {
class QtAcquisitionViews;
}

namespace shell {
class frmMaster;
}

namespace skellmar {

class SkellmarApp {
public:
    // The program with its files in dataFolder; runs the whole start-up (the main window
    // is shown with the start page in front when it returns).
    explicit SkellmarApp(const std::filesystem::path& dataFolder);
    ~SkellmarApp();
    SkellmarApp(const SkellmarApp&) = delete;
    SkellmarApp& operator=(const SkellmarApp&) = delete;

    CalibState& state() { return *state_; }
    shell::Clone& clone() { return clone_; }
    pages::Pages& pages() { return pages_; }
    frmDAQ& daq() { return *daq_; }
    drops::DropRecord& dropRecord() { return *dropRecord_; }
    shell::frmMaster& master() { return *master_; }

private:
    class AcqPages;
    class BoardStop;

    int versionApplied_;
    std::unique_ptr<CalibState> state_;
    shell::Clone clone_;
    pages::Pages pages_;
    shell::CloneHeaderValues headerValues_;
    std::unique_ptr<BoardStop> boardStop_;
    shell::ShellContext ctx_;
    std::unique_ptr<acq::QtAcquisitionViews> views_;
    std::unique_ptr<AcqPages> acqPages_;
    // Declared before the front, so that they outlive it.
    std::unique_ptr<drops::DropRecord> dropRecord_;
    std::unique_ptr<drops::SoftwareTrigger> softwareTrigger_;
    std::unique_ptr<frmDAQ> daq_;
    std::unique_ptr<setup::AccelCalibration> accel_;
    std::unique_ptr<shell::frmMaster> master_;
};

// The program's own version ("1.0.0" with its comment text), from the build.
ProgramVersionInfo BuildVersion();
// Makes the build's version the program's: the calibration files' version and the
// application's (QCoreApplication::applicationVersion, which the start page shows).
void ApplyProgramVersion();

// The whole program: the data folder, the one-instance lock (a second start ends at once),
// the Qt services, the program object and the event loop. The exit code.
int Run(QApplication& app);

}  // namespace skellmar
