#include "programs/skellmar/SkellmarApp.h"

#include "acquisition/CalibrationStand.h"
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
#include "platform/Printable.h"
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
#include <stdexcept>
#include <type_traits>

namespace skellmar {

// What the acquisition windows ask of the pages.
class SkellmarApp::AcqPages : public acq::AcquisitionPages {
public:
    AcqPages(calibdata::pages::Pages& pages, shell::Clone& clone) : pages_(pages), clone_(clone) {}
    std::string simulationFolder() override { return pages_.setup ? pages_.setup->SimDataLocation() : std::string(); }
    void ComputeAccelFlipCalibration() override {
        if (pages_.accel) calibdata::ComputeAccelCorrectionOrReport(*pages_.accel);
    }
    void showTrialDriverPage() override {
        if (pages_.trialDriver) pages_.trialDriver->BringToFront();
    }
    void showMainMenuPage() override {
        if (pages_.mainMenu) pages_.mainMenu->BringToFront();
    }
    void SetProcedureName(const std::string& name) override { clone_.SetProcedureName(name); }

private:
    calibdata::pages::Pages& pages_;
    shell::Clone& clone_;
};

// The header's Main Menu button stops a running board capture.
class SkellmarApp::BoardStop : public shell::BoardLink {
public:
    void StopAcq() override {
        if (daq && daq->kusb()) daq->kusb()->StopAcq();
    }
    acq::frmDAQ* daq = nullptr;
};

namespace {

// A page's class name as the design gives it, without the namespace of its folder.
template <class P>
std::string pageClassName() {
    const std::string name = P::staticMetaObject.className();
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// A row of the page table whose page plays the given roles of the registry.
template <class P, auto... Roles>
PageRow row(const char* name) {
    return {name,
            [](shell::ShellContext& ctx, const PageDeps& deps) -> shell::Page* {
                // The drop page works on the acquisition front and the drop record as well.
                if constexpr (std::is_constructible_v<P, shell::ShellContext&, acq::frmDAQ&, drops::DropRecord&>) {
                    if (!deps.daq || !deps.dropRecord)
                        throw std::logic_error("The page \"" + pageClassName<P>() +
                                               "\" needs the acquisition front and the drop record.");
                    return new P(ctx, *deps.daq, *deps.dropRecord);
                } else if constexpr (std::is_constructible_v<P, shell::ShellContext&, acq::frmDAQ&,
                                                             setup::AccelCalibration&>) {
                    // The flip calibration reads the temperature through the accelerometer routines.
                    if (!deps.daq || !deps.accel)
                        throw std::logic_error("The page \"" + pageClassName<P>() +
                                               "\" needs the acquisition front and the accelerometer routines.");
                    return new P(ctx, *deps.daq, *deps.accel);
                } else if constexpr (std::is_constructible_v<P, shell::ShellContext&, acq::frmDAQ&>) {
                    if (!deps.daq)
                        throw std::logic_error("The page \"" + pageClassName<P>() +
                                               "\" needs the acquisition front.");
                    return new P(ctx, *deps.daq);
                } else {
                    return new P(ctx);
                }
            },
            [](calibdata::pages::Pages& registry, shell::Page* page) {
                P* p = static_cast<P*>(page);
                ((registry.*Roles = p), ...);
            }};
}

}  // namespace

const std::vector<PageRow>& PageTable() {
    using R = calibdata::pages::Pages;
    static const std::vector<PageRow> table = {
        row<shell::frmAbout, &R::about>("frmAbout"),
        row<relative::frmCenterRelative, &R::centerRelative>("frmCenterRelative"),
        row<results::frmResults, &R::results>("frmResults"),
        row<setup::frmFlipCalibration, &R::flipCalibration>("frmFlipCalibration"),
        row<relative::frmRelResults, &R::relResults>("frmRelResults"),
        row<relative::frmRelative, &R::relative>("frmRelative"),
        row<drops::frmOrvane_AccelDrop, &R::drop>("frmOrvane_AccelDrop"),
        row<drops::frmOrvane_AccelTrigger, &R::trigger>("frmOrvane_AccelTrigger"),
        row<setup::frmSetup, &R::setup>("frmSetup"),
        row<fwddata::frmRefReview, &R::refReview>("frmRefReview"),
        row<fwddata::frmGetFWDData, &R::fwdData>("frmGetFWDData"),
        row<drops::frmOrvane_Accel, &R::trialDriver>("frmOrvane_Accel"),
        row<shell::frmShowFile, &R::showFile>("frmShowFile"),
        row<setup::frmPrerequisites, &R::prerequisites>("frmPrerequisites"),
        row<shell::frmMainMenu, &R::mainMenu>("frmMainMenu"),
        row<fwddata::frmRegressionPlot, &R::regressionPlot>("frmRegressionPlot"),
        row<results::frmReport, &R::report>("frmReport"),
        row<relative::frmCenterRelPlot, &R::centerRelPlot>("frmCenterRelPlot"),
    };
    return table;
}

std::vector<shell::Page*> BuildPages(const std::vector<PageRow>& table, shell::ShellContext& ctx,
                                     calibdata::pages::Pages& registry, const PageDeps& deps) {
    std::vector<std::unique_ptr<shell::Page>> made;
    for (const PageRow& r : table) {
        made.emplace_back(r.make(ctx, deps));
        if (made.back()->objectName() != QLatin1String(r.name))
            throw std::logic_error(std::string("The page table names a page \"") + r.name + "\" that is called \"" +
                                   made.back()->objectName().toStdString() + "\".");
        r.wire(registry, made.back().get());
    }
    const std::vector<std::string> missing = calibdata::pages::UnwiredRoles(registry);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
        throw std::logic_error("The program has no page for: " + names + ".");
    }
    std::vector<shell::Page*> pages;
    for (auto& p : made) pages.push_back(p.release());
    return pages;
}

calibdata::ProgramVersionInfo BuildVersion() {
    calibdata::ProgramVersionInfo v;
    const QStringList parts = QStringLiteral(SKELLMAR_VERSION).split(QLatin1Char('.'));
    auto number = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    v.Major = number(0);
    v.Minor = number(1);
    v.Revision = number(2);
    v.Comments = "FWD calibration";
    return v;
}

void ApplyProgramVersion() {
    const calibdata::ProgramVersionInfo v = BuildVersion();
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
      state_(std::make_unique<calibdata::CalibState>()),
      headerValues_(clone_),
      boardStop_(std::make_unique<BoardStop>()),
      ctx_{*state_, clone_, pages_, boardStop_.get()} {
    state_->ProgramFolder = dataFolder;
    pages_.header = &headerValues_;
    // The certificate template goes into the data folder, where a center can adapt it; the
    // certificate names the file when it cannot be read there.
    if (const std::string problem = results::InstallShippedCertificateTemplate(dataFolder); !problem.empty())
        std::fprintf(stderr, "Skellmar: %s\n", plat::printableLine(problem).c_str());

    // The acquisition front comes first: the pages that acquire are handed it.
    auto buffers = std::make_shared<acq::MemoryBufferLibrary>();
    daq_ = std::make_unique<acq::frmDAQ>(*state_, acq::CreateDaqDevice(acq::DeviceKindFromEnvironment(), buffers),
                                         buffers);
    // The emulated board comes with a calibration stand (it has no window of its own), which
    // also does what the pages ask of the operator at the stand.
    if (auto* board = dynamic_cast<acq::EmulatedBoard*>(&daq_->device())) {
        stand_ =
            std::make_unique<acq::stand::CalibrationStand>(*state_, *board, dataFolder / acq::stand::kStandFolderName);
        daq_->setBench(stand_.get());
    }
    views_ = std::make_unique<acq::QtAcquisitionViews>();
    acqPages_ = std::make_unique<AcqPages>(pages_, clone_);
    daq_->setViews(views_.get());
    daq_->setEventLoop(std::make_unique<acq::QtEventLoop>());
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

    master_->LoadChildForms(BuildPages(PageTable(), ctx_, pages_, PageDeps{daq_.get(), dropRecord_.get(), accel_.get()}));
    shell::RunStartup(*state_, pages_, clone_, *daq_);
}

SkellmarApp::~SkellmarApp() {
    // The pages go first (they refer to the state, the registry and the front), then the
    // front with its windows.
    pages_ = calibdata::pages::Pages{};
    master_.reset();
    if (daq_) daq_->setBench(nullptr);
    stand_.reset();
    daq_.reset();
}

int Run(QApplication& app) {
    std::filesystem::path folder;
    try {
        folder = shell::EnsureDataFolder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Skellmar: %s\n", plat::printableLine(e.what()).c_str());
        return 1;
    }
    shell::InstanceLock lock(shell::InstanceLockPath(folder));
    // One program per data folder: a second start ends at once and silently; a lock file
    // that cannot be opened is reported.
    if (const std::optional<int> status = shell::StartRefused(lock, stderr)) return *status;
    shell::RemoveStaleTemporaries(folder);

    QCoreApplication::setApplicationName(QStringLiteral("Skellmar"));
    plat::setAppTitle("Skellmar");
    plat::installQtSeams(shell::HelpFileFor(folder).string());
    calibdata::lifecycle::SetExecutableFolder(QCoreApplication::applicationDirPath().toStdString());

    try {
        SkellmarApp program(folder);
        program.master().setProgramEndHandler([] { QCoreApplication::quit(); });
        return app.exec();
    } catch (const std::logic_error& e) {
        // The program is built wrongly (a page missing): it cannot start.
        std::fprintf(stderr, "Skellmar: %s\n", plat::printableLine(e.what()).c_str());
        return 1;
    }
}

}  // namespace skellmar
