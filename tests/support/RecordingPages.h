#pragma once
// Recording fakes of every page interface in calibdata/PageServices.h. Every call goes
// into one shared log, in order, as "<page>.<Operation>" or, for an operation that takes
// arguments, "<page>.<Operation>(<args>)" (also when they are empty),
// where <page> is the form's name ("frmSetup", "frmMainMenu", ...; "accel" and "header"
// for the two non-page services). Arguments are written as: texts as they are, numbers in
// decimal, flags "true"/"false", colours by name (colourName).
//
//   skmtest::RecordingPages rec;                       // or rec(state): see frmPrerequisites
//   pages::Pages& pages = rec.pages;                    // every fake wired in
//   rec.on["frmSetup.ReadFWDConfig"] = [&](const std::string& path) { ... };  // runs after the call is logged
//   rec.failIn = "frmSetup.optFWDClick";                // that call throws std::runtime_error
//   rec.setup.simDataLocation = "C:\\FWD\\";             // scripted values the getters return
//   EXPECT_EQ(rec.log, (skmtest::Log{"frmSetup.BringToFront"}));
//
// Setters also keep the value they were given where the interface has a matching getter,
// so the getter returns what was last set.
//
// The bodies are in RecordingPages.cpp, built once in the library skm_recording_pages.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PageServices.h"
#include "calibdata/StandPositions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace skmtest {

using Log = std::vector<std::string>;

std::string colourName(calibdata::pages::Colour c);
std::string boolName(bool b);

// True when the log holds that entry anywhere.
bool logged(const Log& log, const std::string& entry);

// The one log of a test, the call that fails, and what runs after a call.
struct Recorder {
    Log log;
    std::string failIn;  // a call name such as "frmSetup.ReadFWDConfig": that call throws
    // Run after the call is logged, with the call's arguments as logged (empty if none):
    // a test puts here what the real page would do.
    std::map<std::string, std::function<void(const std::string&)>> on;

    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void hit(const std::string& call);
    void hit(const std::string& call, const std::string& args);

private:
    void record(const std::string& call, const std::string& entry, const std::string& args);
};

// The common part of every fake: its name in the log and the recorder.
struct RecordingFake {
    RecordingFake(Recorder& r, std::string n) : rec(r), name(std::move(n)) {}
    void hit(const std::string& op) const;
    void hit(const std::string& op, const std::string& args) const;
    Recorder& rec;
    std::string name;
};

struct RecSetup : calibdata::pages::SetupPage, RecordingFake {
    explicit RecSetup(Recorder& r) : RecordingFake(r, "frmSetup") {}
    calibdata::PDDXFile warmUp;  // a real PDDXFile as pdxFWDWarmUp
    // The controls' last values.
    std::string simDataLocation, fwdDataFolder, commentText;
    int numHeightsIndex = -99, numDropsCount = -99;
    bool english = false, readFWDConfigEnabled = true;
    calibdata::pages::Colour sectionColour = calibdata::pages::ColourWindowBackground;

    void BringToFront() override;
    calibdata::PDDXFile& pdxFWDWarmUp() override;
    calibdata::PDDXFile orvaneDDX;  // a real PDDXFile as pdxOrvaneDDX
    std::optional<std::string> warmUpFailure;  // what UpdateWarmUp answers
    std::optional<std::string> UpdateWarmUp() override;
    void SaveOrvaneDDX(const std::string& f) override;
    calibdata::PDDXFile& pdxOrvaneDDX() override;
    void cmdReadCalCenter_Click() override;
    void ReadCalCenterConfig(const std::string& f) override;
    void ReadFWDConfig(const std::string& f) override;
    // Logged with the source's file name; while the call runs `checked` is the source given.
    void TakeCalCenterConfig(const calibdata::PDDXSource& source) override;
    void TakeFWDConfig(const calibdata::PDDXSource& source) override;
    const calibdata::PDDXSource* checked = nullptr;
    void CalCenterOptions() override;
    void FrameCalCenterUpdate() override;
    void optFWDClick() override;
    void AllowCalibration() override;
    void optCalCenter_Click() override;
    void txtFWDDataFolder_validate() override;
    void txtSimDataLocation_validate() override;
    void SetSimulationRowVisible(bool v) override;
    std::string SimDataLocation() const override;
    void SetSimDataLocation(const std::string& f) override;
    std::string FWDDataFolder() const override;
    void SetFWDDataFolder(const std::string& f) override;
    void SetAutoPrintOption(int item) override;
    calibdata::pages::Colour GeneralSectionColour() const override;
    void SetSectionColours(calibdata::pages::Colour c) override;
    void SetNumHeightsIndex(int i) override;
    void SetNumDropsIndexForCount(int n) override;
    void SelectGeneralSection() override;
    void SetUnitsOptions(bool e) override;
    void SetReadFWDConfigEnabled(bool e) override;
    void SetCommentText(const std::string& t) override;
    void SetReadCalCenterVisible(bool v) override;
    void SetWriteCalCenterVisible(bool v) override;
    void ShowCalCenterFrame() override;
    void SelectCalCenterOption() override;
    void SetGeneralOptionVisible(bool v) override;
    void SetFWDOptionVisible(bool v) override;
    void SetApproveOrvaneCenterVisible(bool v) override;
    void SetNumHeightsColour(calibdata::pages::Colour c) override;
    std::string lcCalDateText, sensorCalDateText;  // what the two date boxes hold
    std::string FWDLCCalDateText() const override;
    std::string FWDSensorCalDateText() const override;
    calibdata::pages::Colour fwdOptionColour = calibdata::pages::ColourWindowBackground,
                             calCenterOptionColour = calibdata::pages::ColourWindowBackground;
    calibdata::pages::Colour FWDOptionColour() const override;
    calibdata::pages::Colour CalCenterOptionColour() const override;
    void SetTriggerLevelColour(calibdata::pages::Colour c) override;
    void SetAccelTriggerText(const std::string& t) override;
    void SetTestSequenceVisible(bool v) override;
    void SetNumberDropsVisible(bool v) override;
    void SetNumberDropsColour(calibdata::pages::Colour c) override;
    void FocusNumberDrops() override;
    void SetLoadCellOnlyEnabled(bool e) override;
    void SetApproveCalSeqColour(calibdata::pages::Colour c) override;
    void SetApproveCalSeqEnabled(bool e) override;
    void SetApproveCalSeqVisible(bool v) override;
    void FillNumDrops(int first) override;
    void SetNumDropsColour(calibdata::pages::Colour c) override;
    void SetGeneralOptionColour(calibdata::pages::Colour c) override;
    void SetNextVisible(bool v) override;
};

// The checklist answers `met`. Like the real page it clears itself when not met; when met
// and a state is attached, it moves the state's step to `stepWhenMet`.
struct RecPrerequisites : calibdata::pages::PrerequisitesPage, RecordingFake {
    RecPrerequisites(Recorder& r, calibdata::CalibState* s) : RecordingFake(r, "frmPrerequisites"), state(s) {}
    calibdata::CalibState* state;
    bool met = false;
    std::int32_t stepWhenMet = 0;
    bool check0Enabled = true;
    void BringToFront() override;
    bool PrerequisitesMet(std::int32_t& procedure) override;
    void ResetPreReq() override;
    bool Check0Enabled() const override;
    void FocusCheck0() override;
    void PrepareForNextTrial() override;
    calibdata::StandPicture stand;  // the picture last shown
    void ShowStandPicture(const calibdata::StandPicture& p) override;
};

struct RecFlip : calibdata::pages::FlipCalibrationPage, RecordingFake {
    explicit RecFlip(Recorder& r) : RecordingFake(r, "frmFlipCalibration") {}
    void BringToFront() override;
    void Start() override;
    void StopTest(const std::string& prompt) override;
    void cmdAbort_Click() override;
    void SetAccelID(const std::string& id) override;
};

struct RecTrialDriver : calibdata::pages::TrialDriverPage, RecordingFake {
    explicit RecTrialDriver(Recorder& r) : RecordingFake(r, "frmOrvane_Accel") {}
    void BringToFront() override;
    void Orvane() override;
    void SetTimerAccelEnabled(bool e) override;
    void GetResults() override;
};

struct RecDrop : calibdata::pages::DropPage, RecordingFake {
    explicit RecDrop(Recorder& r) : RecordingFake(r, "frmOrvane_AccelDrop") {}
    void BringToFront() override;
    void ClearDropResults() override;
    void SetTimerDropEnabled(bool e) override;
    void SetAcceptCaption(const std::string& c) override;
    void Start() override;
    void StartReview(std::int16_t index) override;
};

struct RecTrigger : calibdata::pages::TriggerPage, RecordingFake {
    explicit RecTrigger(Recorder& r) : RecordingFake(r, "frmOrvane_AccelTrigger") {}
    void BringToFront() override;
    void LoadStart() override;
    void NumDropsStart(std::int16_t& stage) override;
    void SetTimerDropEnabled(bool e) override;
    void SetUpTriggerLevel(double t) override;
    void SetUpNumberDrops() override;
};

struct RecFWDData : calibdata::pages::FWDDataPage, RecordingFake {
    explicit RecFWDData(Recorder& r) : RecordingFake(r, "frmGetFWDData") {}
    void BringToFront() override;
    void Start() override;
    void cmdReject_Click() override;
    void AcceptTrial() override;
    void PrintReport() override;
    void ClearFileName() override;
    void SetAcceptVisible(bool v) override;
    void MakeBrowseDefault() override;
    // The box texts the plot reads.
    std::string initialGainText = "1.000", adjFactorText = "1.0000", gainText = "1.000";
    std::string InitialGainText() const override;
    std::string AdjFactorText() const override;
    std::string GainText() const override;
    void SetAcceptCaption(const std::string& c) override;
    void ShowPlottedSensor(int n) override;
};

// Logs PlotGraph with its three arguments: "frmRegressionPlot.PlotGraph(<file>, <sensor>, <stdErr>)".
struct RecRegressionPlot : calibdata::pages::RegressionPlotPage, RecordingFake {
    explicit RecRegressionPlot(Recorder& r) : RecordingFake(r, "frmRegressionPlot") {}
    void BringToFront() override;
    void PlotGraph(std::string& file, std::int16_t& sensor, double& stdErr) override;
    void SetFileNameText(const std::string& name) override;
    void SetHelpContextID(int c) override;
};

// The reference review answers `good` and hands back `message`.
struct RecRefReview : calibdata::pages::RefReviewPage, RecordingFake {
    explicit RecRefReview(Recorder& r) : RecordingFake(r, "frmRefReview") {}
    bool good = true;
    std::string message;
    void BringToFront() override;
    bool RefCalGood(std::string& m) override;
    void Start() override;
    void SetHelpContextID(int c) override;
    void ResetRefCalGrid() override;
    void CalcRefStats() override;
    void RefCalcStats(std::int16_t& trial) override;
};

struct RecRelative : calibdata::pages::RelativePage, RecordingFake {
    explicit RecRelative(Recorder& r) : RecordingFake(r, "frmRelative") {}
    void BringToFront() override;
    void Start() override;
    void SetupMonthly() override;
    void SetupGeophone() override;
    void SetAutoPrintOption(int item) override;
    void SetNextVisible(bool v) override;
};

struct RecRelResults : calibdata::pages::RelResultsPage, RecordingFake {
    explicit RecRelResults(Recorder& r) : RecordingFake(r, "frmRelResults") {}
    void BringToFront() override;
    void cmdNext_Click() override;
    void OutputFinalField() override;
    void OutputFinalReplace() override;
    void Start(calibdata::PDDXFile&, int replaced) override;
    void SetTrialCaption(const std::string& c) override;
    void SetTrialColour(calibdata::pages::Colour c) override;
    void SetNextVisible(bool v) override;
};

// The trial page hands back the scripted texts of its boxes.
struct RecCenterRelative : calibdata::pages::CenterRelativePage, RecordingFake {
    explicit RecCenterRelative(Recorder& r) : RecordingFake(r, "frmCenterRelative") {}
    calibdata::StandPicture stand;  // the picture last shown
    std::string standardError[2], unitLabel[2], fileName;
    void BringToFront() override;
    void Start() override;
    void AcceptRelativeTrial() override;
    void ShowStandPicture(const calibdata::StandPicture& p) override;
    std::string StandardErrorText(int i) const override;
    std::string UnitLabelText(int i) const override;
    std::string FileNameText() const override;
};

struct RecRelativePlot : calibdata::pages::RelativePlotPage, RecordingFake {
    explicit RecRelativePlot(Recorder& r) : RecordingFake(r, "frmCenterRelPlot") {}
    void BringToFront() override;
    void SetAcceptColour(calibdata::pages::Colour c) override;
};

struct RecResults : calibdata::pages::ResultsPage, RecordingFake {
    explicit RecResults(Recorder& r) : RecordingFake(r, "frmResults") {}
    calibdata::pages::Colour loadCell = calibdata::pages::ColourWindowBackground;
    calibdata::pages::Colour ref = calibdata::pages::ColourWindowBackground;
    std::string commentText;
    void BringToFront() override;
    void optSummary_Click() override;
    void optAccel_Click() override;
    void optLoadCell_Click() override;
    void optRef_Click() override;
    void SetLoadCellOptionColour(calibdata::pages::Colour c) override;
    void SetRefOptionColour(calibdata::pages::Colour c) override;
    void SetSummaryOptionColour(calibdata::pages::Colour c) override;
    void SelectAccelOption() override;
    void SelectLoadCellOption() override;
    void FocusAcceptLoadCell() override;
    void FocusAcceptReference() override;
    void SelectRefOption() override;
    void SetAdditionalRelCalColour(calibdata::pages::Colour c) override;
    void SetDelRefCalColour(calibdata::pages::Colour c) override;
    void SetReviewSensorsColour(calibdata::pages::Colour c) override;
    void FocusReviewSensors() override;
    void SetCommentText(const std::string& t) override;
    calibdata::pages::Colour LoadCellOptionColour() const override;
    calibdata::pages::Colour RefOptionColour() const override;
    bool done = true;  // what AreYouDone answers
    bool AreYouDone() override;
    void SetRefCalLeftCol(int c) override;
    void SetTrialButtonsVisible(bool r, bool lc) override;
};

struct RecReport : calibdata::pages::ReportPage, RecordingFake {
    explicit RecReport(Recorder& r) : RecordingFake(r, "frmReport") {}
    void BringToFront() override;
    bool PrintReferenceCalReport() override;
    bool certificateWritten = true;  // what the fill answers
};

struct RecShowFile : calibdata::pages::ShowFilePage, RecordingFake {
    explicit RecShowFile(Recorder& r) : RecordingFake(r, "frmShowFile") {}
    void BringToFront() override;
    void ShowFile(const std::string& path, const std::string& title, const std::string& message) override;
};

struct RecMainMenu : calibdata::pages::MainMenuPage, RecordingFake {
    explicit RecMainMenu(Recorder& r) : RecordingFake(r, "frmMainMenu") {}
    calibdata::pages::Colour calAccelerometer = calibdata::pages::ColourWindowBackground;
    void BringToFront() override;
    void cmdEditSetup_Click() override;
    void cmdCalLoadCell_Click() override;
    void cmdRefCalDefAccel_Click() override;
    void cmdRelativeCal_Click() override;
    void SetEditSetupColour(calibdata::pages::Colour c) override;
    void SetCalLoadCellEnabled(bool e) override;
    void SetCalLoadCellColour(calibdata::pages::Colour c) override;
    void SetRefCalDefAccelEnabled(bool e) override;
    void SetRefCalDefAccelColour(calibdata::pages::Colour c) override;
    void SetStatusFrameVisible(bool v) override;
    void SetAnnualFrameVisible(bool v) override;
    void SetReferenceFrameVisible(bool v) override;
    void SetMonthlyFrameVisible(bool v) override;
    void SetRelativeCalEnabled(bool e) override;
    void SetCalAccelerometerColour(calibdata::pages::Colour c) override;
    void SetFWDDocColour(calibdata::pages::Colour c) override;
    calibdata::pages::Colour CalAccelerometerColour() const override;
    void cmdCalAccelerometer_Click() override;
    void MoveMonthlyFrameUp() override;
};

struct RecStart : calibdata::pages::StartPage, RecordingFake {
    explicit RecStart(Recorder& r) : RecordingFake(r, "frmAbout") {}
    void BringToFront() override;
    void cmdRelativeCal_Click() override;
    void SetReviewMode(bool on) override;
    void SetInterimButtonsEnabled(bool e) override;
    void SetReadCalCenterEnabled(bool e) override;
    void HideOperationsForAWhile(int ms) override;
};

struct RecMaster : calibdata::pages::MasterWindow, RecordingFake {
    explicit RecMaster(Recorder& r) : RecordingFake(r, "frmMaster") {}
    void SetSetupMenuEnabled(bool e) override;
    void SetLoadCellMenuEnabled(bool e) override;
    void SetSensorsMenuEnabled(bool e) override;
    void SetCaption(const std::string& c) override;
    void EndProgram() override;
};

// The accelerometer routines answer `valid` and `computes`.
struct RecAccel : calibdata::pages::AccelCheck, RecordingFake {
    explicit RecAccel(Recorder& r) : RecordingFake(r, "accel") {}
    bool valid = false;
    bool computes = true;
    bool IsAccelDailyCalValid() override;
    bool ComputeAccelFlipCalibration() override;
};

struct RecHeaderValues : calibdata::pages::HeaderValues, RecordingFake {
    explicit RecHeaderValues(Recorder& r) : RecordingFake(r, "header") {}
    void SetProcedureName(const std::string& t) override;
    void SetFWDOwnerName(const std::string& t) override;
    void SetFWDName(const std::string& t) override;
};

// Every fake wired into one registry, all writing into one log. A test that needs a page
// missing, or a real page in place of a fake, sets that member of `pages`.
struct RecordingPages : Recorder {
    RecordingPages();
    explicit RecordingPages(calibdata::CalibState& s);
    ~RecordingPages();

    RecSetup setup{*this};
    RecPrerequisites prerequisites;
    RecFlip flip{*this};
    RecTrialDriver trialDriver{*this};
    RecDrop drop{*this};
    RecTrigger trigger{*this};
    RecFWDData fwdData{*this};
    RecRefReview refReview{*this};
    RecRelative relative{*this};
    RecRelResults relResults{*this};
    RecCenterRelative centerRelative{*this};
    RecResults results{*this};
    RecRegressionPlot regressionPlot{*this};
    RecReport report{*this};
    RecRelativePlot centerRelPlot{*this};
    RecShowFile showFile{*this};
    RecMainMenu mainMenu{*this};
    RecStart start{*this};
    RecMaster master{*this};
    RecAccel accel{*this};
    RecHeaderValues header{*this};
    calibdata::pages::Pages pages;

private:
    explicit RecordingPages(calibdata::CalibState* s);
};

}  // namespace skmtest
