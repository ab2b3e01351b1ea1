#include "programs/skellmar/SkellmarApp.h"

#include "acquisition/DeviceFactory.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/qt/AcquisitionWindows.h"
#include "calibdata/AccelCorrectionReport.h"
#include "calibdata/Lifecycle.h"
#include "drops/qt/frmOrvane_Accel.h"
#include "drops/qt/frmOrvane_AccelDrop.h"
#include "drops/qt/frmOrvane_AccelTrigger.h"
#include "fwddata/qt/frmGetFWDData.h"
#include "fwddata/qt/frmRefReview.h"
#include "fwddata/qt/frmRegressionPlot.h"
#include "platform/Seams.h"
#include "platform/qt/QtSeams.h"
#include "relative/qt/frmCenterRelPlot.h"
#include "relative/qt/frmCenterRelative.h"
#include "relative/qt/frmRelResults.h"
#include "relative/qt/frmRelative.h"
#include "results/qt/frmReport.h"
#include "results/qt/frmResults.h"
#include "setup/AccelCalibration.h"
#include "setup/qt/frmFlipCalibration.h"
#include "setup/qt/frmPrerequisites.h"
#include "setup/qt/frmSetup.h"
#include "shell/qt/frmAbout.h"
#include "shell/qt/frmMainMenu.h"
#include "shell/qt/frmMaster.h"
#include "shell/qt/frmShowFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace skellmar {

// What the acquisition windows ask of the pages.
class SkellmarApp::AcqPages : public acq::AcquisitionPages {
public:
    AcqPages(pages::Pages& pages, shell::Clone& clone) : pages_(pages), clone_(clone) {}
    std::string simulationFolder() override { return pages_.setup ? pages_.setup->SimDataLocation() : std::string(); }
    void ComputeAccelFlipCalibration() override {
        if (pages_.accel) ComputeAccelCorrectionOrReport(*pages_.accel);
    }
    void showTrialDriverPage() override {
        if (pages_.trialDriver) pages_.trialDriver->BringToFront();
    }
    void showMainMenuPage() override {
        if (pages_.mainMenu) pages_.mainMenu->BringToFront();
    }
    void SetProcedureName(const std::string& name) override { clone_.SetProcedureName(name); }

private:
    pages::Pages& pages_;
    shell::Clone& clone_;
};

// The header's Main Menu button stops a running board capture.
class SkellmarApp::BoardStop : public shell::BoardLink {
public:
    void StopAcq() override {
        if (daq && daq->kusb()) daq->kusb()->StopAcq();
    }
    frmDAQ* daq = nullptr;
};

ProgramVersionInfo BuildVersion() {
    ProgramVersionInfo v;
    const QStringList parts = QStringLiteral(SKELLMAR_VERSION).split(QLatin1Char('.'));
    auto number = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    v.Major = number(0);
    v.Minor = number(1);
    v.Revision = number(2);
    v.Comments = "FWD calibration";
    return v;
}

void ApplyProgramVersion() {
    const ProgramVersionInfo v = BuildVersion();
    SetProgramVersion(v);
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision));
}

namespace {
// The version is in place before any page loads (the start page shows it).
int versionFirst() {
    ApplyProgramVersion();
    return 0;
}
}  // namespace

SkellmarApp::SkellmarApp(const std::filesystem::path& dataFolder)
    : versionApplied_(versionFirst()),
      state_(std::make_unique<CalibState>()),
      headerValues_(clone_),
      boardStop_(std::make_unique<BoardStop>()),
      ctx_{*state_, clone_, pages_, boardStop_.get()} {
    state_->ProgramFolder = dataFolder;
    pages_.header = &headerValues_;

    // The acquisition front comes first: the pages that acquire are handed it.
    auto buffers = std::make_shared<acq::MemoryBufferLibrary>();
    daq_ = std::make_unique<frmDAQ>(*state_, acq::CreateDaqDevice(acq::DeviceKindFromEnvironment(), buffers), buffers);
    views_ = std::make_unique<acq::QtAcquisitionViews>();
    acqPages_ = std::make_unique<AcqPages>(pages_, clone_);
    daq_->setViews(views_.get());
    daq_->setPages(acqPages_.get());
    boardStop_->daq = daq_.get();
    // Beside the front: the drop record the drop and trigger pages share, the software
    // trigger of every board capture, and the accelerometer routines.
    dropRecord_ = std::make_unique<drops::DropRecord>();
    softwareTrigger_ = std::make_unique<drops::SoftwareTrigger>(*state_, *dropRecord_);
    daq_->setTrigger(softwareTrigger_.get());
    accel_ = std::make_unique<setup::AccelCalibration>(*state_, *daq_);
    pages_.accel = accel_.get();

    master_ = std::make_unique<shell::frmMaster>(ctx_);
    pages_.master = master_.get();

    auto* about = new shell::frmAbout(ctx_);
    auto* centerRelative = new frmCenterRelative(ctx_);
    auto* results = new frmResults(ctx_);
    auto* flip = new frmFlipCalibration(ctx_);
    auto* relResults = new frmRelResults(ctx_);
    auto* relative = new frmRelative(ctx_);
    auto* drop = new frmOrvane_AccelDrop(ctx_);
    auto* trigger = new frmOrvane_AccelTrigger(ctx_);
    auto* setup = new frmSetup(ctx_);
    auto* refReview = new frmRefReview(ctx_);
    auto* fwdData = new frmGetFWDData(ctx_);
    auto* trialDriver = new frmOrvane_Accel(ctx_);
    auto* showFile = new shell::frmShowFile(ctx_);
    auto* prerequisites = new frmPrerequisites(ctx_);
    auto* mainMenu = new shell::frmMainMenu(ctx_);
    auto* regressionPlot = new frmRegressionPlot(ctx_);
    auto* report = new frmReport(ctx_);
    auto* centerRelPlot = new frmCenterRelPlot(ctx_);

    pages_.about = about;
    pages_.centerRelative = centerRelative;
    pages_.results = results;
    pages_.flipCalibration = flip;
    pages_.relResults = relResults;
    pages_.relative = relative;
    pages_.drop = drop;
    pages_.trigger = trigger;
    pages_.setup = setup;
    pages_.refReview = refReview;
    pages_.fwdData = fwdData;
    pages_.trialDriver = trialDriver;
    pages_.showFile = showFile;
    pages_.prerequisites = prerequisites;
    pages_.mainMenu = mainMenu;
    pages_.regressionPlot = regressionPlot;
    pages_.report = report;
    pages_.centerRelPlot = centerRelPlot;

    master_->LoadChildForms({about, centerRelative, results, flip, relResults, relative, drop, trigger, setup,
                             refReview, fwdData, trialDriver, showFile, prerequisites, mainMenu, regressionPlot,
                             report, centerRelPlot});

    shell::RunStartup(*state_, pages_, clone_, *daq_);
}

SkellmarApp::~SkellmarApp() {
    // The pages go first (they refer to the state, the registry and the front), then the
    // front with its windows.
    pages_ = pages::Pages{};
    master_.reset();
    daq_.reset();
}

int Run(QApplication& app) {
    std::filesystem::path folder;
    try {
        folder = shell::EnsureDataFolder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Skellmar: %s\n", e.what());
        return 1;
    }
    shell::InstanceLock lock(shell::InstanceLockPath(folder));
    if (!lock.acquired()) return 0;  // one program per user: a second start ends at once

    QCoreApplication::setApplicationName(QStringLiteral("Skellmar"));
    plat::setAppTitle("Skellmar");
    plat::installQtSeams(shell::HelpFileFor(folder).string());
    lifecycle::SetExecutableFolder(QCoreApplication::applicationDirPath().toStdString());

    SkellmarApp program(folder);
    program.master().setProgramEndHandler([] { QCoreApplication::quit(); });
    return app.exec();
}

}  // namespace skellmar
