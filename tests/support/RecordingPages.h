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

inline std::string colourName(calibdata::pages::Colour c) {
    switch (c) {
    case calibdata::pages::ColourGreen: return "green";
    case calibdata::pages::ColourLightCyan: return "light cyan";
    case calibdata::pages::ColourLightOrange: return "light orange";
    case calibdata::pages::ColourLightYellow: return "light yellow";
    case calibdata::pages::ColourRed: return "red";
    case calibdata::pages::ColourWindowBackground: return "window background";
    case calibdata::pages::ColourButtonFace: return "button face";
    default: return std::to_string(c);
    }
}
inline std::string boolName(bool b) { return b ? "true" : "false"; }

// True when the log holds that entry anywhere.
inline bool logged(const Log& log, const std::string& entry) {
    for (const auto& e : log)
        if (e == entry) return true;
    return false;
}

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

    void hit(const std::string& call) { record(call, call, {}); }
    void hit(const std::string& call, const std::string& args) { record(call, call + "(" + args + ")", args); }

private:
    void record(const std::string& call, const std::string& entry, const std::string& args) {
        log.push_back(entry);
        if (!failIn.empty() && failIn == call) throw std::runtime_error(call + " failed");
        if (auto it = on.find(call); it != on.end() && it->second) it->second(args);
    }
};

// The common part of every fake: its name in the log and the recorder.
struct RecordingFake {
    RecordingFake(Recorder& r, std::string n) : rec(r), name(std::move(n)) {}
    void hit(const std::string& op) const { rec.hit(name + "." + op); }
    void hit(const std::string& op, const std::string& args) const { rec.hit(name + "." + op, args); }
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

    void BringToFront() override { hit("BringToFront"); }
    calibdata::PDDXFile& pdxFWDWarmUp() override { return warmUp; }
    calibdata::PDDXFile orvaneDDX;  // a real PDDXFile as pdxOrvaneDDX
    std::optional<std::string> warmUpFailure;  // what UpdateWarmUp answers
    std::optional<std::string> UpdateWarmUp() override {
        hit("UpdateWarmUp");
        return warmUpFailure;
    }
    void SaveOrvaneDDX(const std::string& f) override { hit("SaveOrvaneDDX", f); }
    calibdata::PDDXFile& pdxOrvaneDDX() override { return orvaneDDX; }
    void cmdReadCalCenter_Click() override { hit("cmdReadCalCenter_Click"); }
    void ReadCalCenterConfig(const std::string& f) override { hit("ReadCalCenterConfig", f); }
    void ReadFWDConfig(const std::string& f) override { hit("ReadFWDConfig", f); }
    void CalCenterOptions() override { hit("CalCenterOptions"); }
    void FrameCalCenterUpdate() override { hit("FrameCalCenterUpdate"); }
    void optFWDClick() override { hit("optFWDClick"); }
    void AllowCalibration() override { hit("AllowCalibration"); }
    void optCalCenter_Click() override { hit("optCalCenter_Click"); }
    void txtFWDDataFolder_validate() override { hit("txtFWDDataFolder_validate"); }
    void txtSimDataLocation_validate() override { hit("txtSimDataLocation_validate"); }
    void SetSimulationRowVisible(bool v) override { hit("SetSimulationRowVisible", boolName(v)); }
    std::string SimDataLocation() const override { return simDataLocation; }
    void SetSimDataLocation(const std::string& f) override {
        hit("SetSimDataLocation", f);
        simDataLocation = f;
    }
    std::string FWDDataFolder() const override { return fwdDataFolder; }
    void SetFWDDataFolder(const std::string& f) override {
        hit("SetFWDDataFolder", f);
        fwdDataFolder = f;
    }
    void SetAutoPrintOption(int item) override { hit("SetAutoPrintOption", std::to_string(item)); }
    calibdata::pages::Colour GeneralSectionColour() const override { return sectionColour; }
    void SetSectionColours(calibdata::pages::Colour c) override {
        hit("SetSectionColours", colourName(c));
        sectionColour = c;
    }
    void SetNumHeightsIndex(int i) override {
        hit("SetNumHeightsIndex", std::to_string(i));
        numHeightsIndex = i;
    }
    void SetNumDropsIndexForCount(int n) override {
        hit("SetNumDropsIndexForCount", std::to_string(n));
        numDropsCount = n;
    }
    void SelectGeneralSection() override { hit("SelectGeneralSection"); }
    void SetUnitsOptions(bool e) override {
        hit("SetUnitsOptions", boolName(e));
        english = e;
    }
    void SetReadFWDConfigEnabled(bool e) override {
        hit("SetReadFWDConfigEnabled", boolName(e));
        readFWDConfigEnabled = e;
    }
    void SetCommentText(const std::string& t) override {
        hit("SetCommentText", t);
        commentText = t;
    }
    void SetReadCalCenterVisible(bool v) override { hit("SetReadCalCenterVisible", boolName(v)); }
    void SetWriteCalCenterVisible(bool v) override { hit("SetWriteCalCenterVisible", boolName(v)); }
    void ShowCalCenterFrame() override { hit("ShowCalCenterFrame"); }
    void SelectCalCenterOption() override { hit("SelectCalCenterOption"); }
    void SetGeneralOptionVisible(bool v) override { hit("SetGeneralOptionVisible", boolName(v)); }
    void SetFWDOptionVisible(bool v) override { hit("SetFWDOptionVisible", boolName(v)); }
    void SetApproveOrvaneCenterVisible(bool v) override { hit("SetApproveOrvaneCenterVisible", boolName(v)); }
    void SetNumHeightsColour(calibdata::pages::Colour c) override { hit("SetNumHeightsColour", colourName(c)); }
    std::string lcCalDateText, sensorCalDateText;  // what the two date boxes hold
    std::string FWDLCCalDateText() const override { return lcCalDateText; }
    std::string FWDSensorCalDateText() const override { return sensorCalDateText; }
    calibdata::pages::Colour fwdOptionColour = calibdata::pages::ColourWindowBackground,
                             calCenterOptionColour = calibdata::pages::ColourWindowBackground;
    calibdata::pages::Colour FWDOptionColour() const override { return fwdOptionColour; }
    calibdata::pages::Colour CalCenterOptionColour() const override { return calCenterOptionColour; }
    void SetTriggerLevelColour(calibdata::pages::Colour c) override { hit("SetTriggerLevelColour", colourName(c)); }
    void SetAccelTriggerText(const std::string& t) override { hit("SetAccelTriggerText", t); }
    void SetTestSequenceVisible(bool v) override { hit("SetTestSequenceVisible", boolName(v)); }
    void SetNumberDropsVisible(bool v) override { hit("SetNumberDropsVisible", boolName(v)); }
    void SetNumberDropsColour(calibdata::pages::Colour c) override { hit("SetNumberDropsColour", colourName(c)); }
    void FocusNumberDrops() override { hit("FocusNumberDrops"); }
    void SetLoadCellOnlyEnabled(bool e) override { hit("SetLoadCellOnlyEnabled", boolName(e)); }
    void SetApproveCalSeqColour(calibdata::pages::Colour c) override { hit("SetApproveCalSeqColour", colourName(c)); }
    void SetApproveCalSeqEnabled(bool e) override { hit("SetApproveCalSeqEnabled", boolName(e)); }
    void SetApproveCalSeqVisible(bool v) override { hit("SetApproveCalSeqVisible", boolName(v)); }
    void FillNumDrops(int first) override { hit("FillNumDrops", std::to_string(first)); }
    void SetNumDropsColour(calibdata::pages::Colour c) override { hit("SetNumDropsColour", colourName(c)); }
    void SetGeneralOptionColour(calibdata::pages::Colour c) override { hit("SetGeneralOptionColour", colourName(c)); }
    void SetNextVisible(bool v) override { hit("SetNextVisible", boolName(v)); }
};

// The checklist answers `met`. Like the real page it clears itself when not met; when met
// and a state is attached, it moves the state's step to `stepWhenMet`.
struct RecPrerequisites : calibdata::pages::PrerequisitesPage, RecordingFake {
    RecPrerequisites(Recorder& r, calibdata::CalibState* s) : RecordingFake(r, "frmPrerequisites"), state(s) {}
    calibdata::CalibState* state;
    bool met = false;
    std::int32_t stepWhenMet = 0;
    bool check0Enabled = true;
    void BringToFront() override { hit("BringToFront"); }
    bool PrerequisitesMet(std::int32_t& procedure) override {
        hit("PrerequisitesMet", std::to_string(procedure));
        if (!met) ResetPreReq();
        else if (state) state->CurrentProcStep = stepWhenMet;
        return met;
    }
    void ResetPreReq() override { hit("ResetPreReq"); }
    bool Check0Enabled() const override { return check0Enabled; }
    void FocusCheck0() override { hit("FocusCheck0"); }
    void PrepareForNextTrial() override { hit("PrepareForNextTrial"); }
    calibdata::StandPicture stand;  // the picture last shown
    void ShowStandPicture(const calibdata::StandPicture& p) override {
        hit("ShowStandPicture");
        stand = p;
    }
};

struct RecFlip : calibdata::pages::FlipCalibrationPage, RecordingFake {
    explicit RecFlip(Recorder& r) : RecordingFake(r, "frmFlipCalibration") {}
    void BringToFront() override { hit("BringToFront"); }
    void Start() override { hit("Start"); }
    void StopTest(const std::string& prompt) override { hit("StopTest", prompt); }
    void cmdAbort_Click() override { hit("cmdAbort_Click"); }
    void SetAccelID(const std::string& id) override { hit("SetAccelID", id); }
};

struct RecTrialDriver : calibdata::pages::TrialDriverPage, RecordingFake {
    explicit RecTrialDriver(Recorder& r) : RecordingFake(r, "frmOrvane_Accel") {}
    void BringToFront() override { hit("BringToFront"); }
    void Orvane() override { hit("Orvane"); }
    void SetTimerAccelEnabled(bool e) override { hit("SetTimerAccelEnabled", boolName(e)); }
    void GetResults() override { hit("GetResults"); }
};

struct RecDrop : calibdata::pages::DropPage, RecordingFake {
    explicit RecDrop(Recorder& r) : RecordingFake(r, "frmOrvane_AccelDrop") {}
    void BringToFront() override { hit("BringToFront"); }
    void ClearDropResults() override { hit("ClearDropResults"); }
    void SetTimerDropEnabled(bool e) override { hit("SetTimerDropEnabled", boolName(e)); }
    void SetAcceptCaption(const std::string& c) override { hit("SetAcceptCaption", c); }
    void Start() override { hit("Start"); }
    void StartReview(std::int16_t index) override { hit("StartReview", std::to_string(index)); }
};

struct RecTrigger : calibdata::pages::TriggerPage, RecordingFake {
    explicit RecTrigger(Recorder& r) : RecordingFake(r, "frmOrvane_AccelTrigger") {}
    void BringToFront() override { hit("BringToFront"); }
    void LoadStart() override { hit("LoadStart"); }
    void NumDropsStart(std::int16_t& stage) override { hit("NumDropsStart", std::to_string(stage)); }
    void SetTimerDropEnabled(bool e) override { hit("SetTimerDropEnabled", boolName(e)); }
    void SetUpTriggerLevel(double t) override { hit("SetUpTriggerLevel", std::to_string(t)); }
    void SetUpNumberDrops() override { hit("SetUpNumberDrops"); }
};

struct RecFWDData : calibdata::pages::FWDDataPage, RecordingFake {
    explicit RecFWDData(Recorder& r) : RecordingFake(r, "frmGetFWDData") {}
    void BringToFront() override { hit("BringToFront"); }
    void Start() override { hit("Start"); }
    void cmdReject_Click() override { hit("cmdReject_Click"); }
    void AcceptTrial() override { hit("AcceptTrial"); }
    void PrintReport() override { hit("PrintReport"); }
    void ClearFileName() override { hit("ClearFileName"); }
    void SetAcceptVisible(bool v) override { hit("SetAcceptVisible", boolName(v)); }
    void MakeBrowseDefault() override { hit("MakeBrowseDefault"); }
    // The box texts the plot reads.
    std::string initialGainText = "1.000", adjFactorText = "1.0000", gainText = "1.000";
    std::string InitialGainText() const override { return initialGainText; }
    std::string AdjFactorText() const override { return adjFactorText; }
    std::string GainText() const override { return gainText; }
    void SetAcceptCaption(const std::string& c) override { hit("SetAcceptCaption", c); }
    void ShowPlottedSensor(int n) override { hit("ShowPlottedSensor", std::to_string(n)); }
};

// Logs PlotGraph with its three arguments: "frmRegressionPlot.PlotGraph(<file>, <sensor>, <stdErr>)".
struct RecRegressionPlot : calibdata::pages::RegressionPlotPage, RecordingFake {
    explicit RecRegressionPlot(Recorder& r) : RecordingFake(r, "frmRegressionPlot") {}
    void BringToFront() override { hit("BringToFront"); }
    void PlotGraph(std::string& file, std::int16_t& sensor, double& stdErr) override {
        hit("PlotGraph", file + ", " + std::to_string(sensor) + ", " + std::to_string(stdErr));
    }
    void SetFileNameText(const std::string& name) override { hit("SetFileNameText", name); }
    void SetHelpContextID(int c) override { hit("SetHelpContextID", std::to_string(c)); }
};

// The reference review answers `good` and hands back `message`.
struct RecRefReview : calibdata::pages::RefReviewPage, RecordingFake {
    explicit RecRefReview(Recorder& r) : RecordingFake(r, "frmRefReview") {}
    bool good = true;
    std::string message;
    void BringToFront() override { hit("BringToFront"); }
    bool RefCalGood(std::string& m) override {
        hit("RefCalGood");
        m = message;
        return good;
    }
    void Start() override { hit("Start"); }
    void SetHelpContextID(int c) override { hit("SetHelpContextID", std::to_string(c)); }
    void ResetRefCalGrid() override { hit("ResetRefCalGrid"); }
    void CalcRefStats() override { hit("CalcRefStats"); }
    void RefCalcStats(std::int16_t& trial) override { hit("RefCalcStats", std::to_string(trial)); }
};

struct RecRelative : calibdata::pages::RelativePage, RecordingFake {
    explicit RecRelative(Recorder& r) : RecordingFake(r, "frmRelative") {}
    void BringToFront() override { hit("BringToFront"); }
    void Start() override { hit("Start"); }
    void SetupMonthly() override { hit("SetupMonthly"); }
    void SetupGeophone() override { hit("SetupGeophone"); }
    void SetAutoPrintOption(int item) override { hit("SetAutoPrintOption", std::to_string(item)); }
    void SetNextVisible(bool v) override { hit("SetNextVisible", boolName(v)); }
};

struct RecRelResults : calibdata::pages::RelResultsPage, RecordingFake {
    explicit RecRelResults(Recorder& r) : RecordingFake(r, "frmRelResults") {}
    void BringToFront() override { hit("BringToFront"); }
    void cmdNext_Click() override { hit("cmdNext_Click"); }
    void OutputFinalField() override { hit("OutputFinalField"); }
    void OutputFinalReplace() override { hit("OutputFinalReplace"); }
    void Start(calibdata::PDDXFile&, int replaced) override { hit("Start", std::to_string(replaced)); }
    void SetTrialCaption(const std::string& c) override { hit("SetTrialCaption", c); }
    void SetTrialColour(calibdata::pages::Colour c) override { hit("SetTrialColour", colourName(c)); }
    void SetNextVisible(bool v) override { hit("SetNextVisible", boolName(v)); }
};

// The trial page hands back the scripted texts of its boxes.
struct RecCenterRelative : calibdata::pages::CenterRelativePage, RecordingFake {
    explicit RecCenterRelative(Recorder& r) : RecordingFake(r, "frmCenterRelative") {}
    calibdata::StandPicture stand;  // the picture last shown
    std::string standardError[2], unitLabel[2], fileName;
    void BringToFront() override { hit("BringToFront"); }
    void Start() override { hit("Start"); }
    void AcceptRelativeTrial() override { hit("AcceptRelativeTrial"); }
    void ShowStandPicture(const calibdata::StandPicture& p) override {
        hit("ShowStandPicture");
        stand = p;
    }
    std::string StandardErrorText(int i) const override { return i == 0 || i == 1 ? standardError[i] : ""; }
    std::string UnitLabelText(int i) const override { return i == 0 || i == 1 ? unitLabel[i] : ""; }
    std::string FileNameText() const override { return fileName; }
};

struct RecRelativePlot : calibdata::pages::RelativePlotPage, RecordingFake {
    explicit RecRelativePlot(Recorder& r) : RecordingFake(r, "frmCenterRelPlot") {}
    void BringToFront() override { hit("BringToFront"); }
    void SetAcceptColour(calibdata::pages::Colour c) override { hit("SetAcceptColour", colourName(c)); }
};

struct RecResults : calibdata::pages::ResultsPage, RecordingFake {
    explicit RecResults(Recorder& r) : RecordingFake(r, "frmResults") {}
    calibdata::pages::Colour loadCell = calibdata::pages::ColourWindowBackground;
    calibdata::pages::Colour ref = calibdata::pages::ColourWindowBackground;
    std::string commentText;
    void BringToFront() override { hit("BringToFront"); }
    void optSummary_Click() override { hit("optSummary_Click"); }
    void optAccel_Click() override { hit("optAccel_Click"); }
    void optLoadCell_Click() override { hit("optLoadCell_Click"); }
    void optRef_Click() override { hit("optRef_Click"); }
    void SetLoadCellOptionColour(calibdata::pages::Colour c) override {
        hit("SetLoadCellOptionColour", colourName(c));
        loadCell = c;
    }
    void SetRefOptionColour(calibdata::pages::Colour c) override {
        hit("SetRefOptionColour", colourName(c));
        ref = c;
    }
    void SetSummaryOptionColour(calibdata::pages::Colour c) override { hit("SetSummaryOptionColour", colourName(c)); }
    void SelectAccelOption() override { hit("SelectAccelOption"); }
    void SelectLoadCellOption() override { hit("SelectLoadCellOption"); }
    void FocusAcceptLoadCell() override { hit("FocusAcceptLoadCell"); }
    void FocusAcceptReference() override { hit("FocusAcceptReference"); }
    void SelectRefOption() override { hit("SelectRefOption"); }
    void SetAdditionalRelCalColour(calibdata::pages::Colour c) override {
        hit("SetAdditionalRelCalColour", colourName(c));
    }
    void SetDelRefCalColour(calibdata::pages::Colour c) override { hit("SetDelRefCalColour", colourName(c)); }
    void SetReviewSensorsColour(calibdata::pages::Colour c) override { hit("SetReviewSensorsColour", colourName(c)); }
    void FocusReviewSensors() override { hit("FocusReviewSensors"); }
    void SetCommentText(const std::string& t) override {
        hit("SetCommentText", t);
        commentText = t;
    }
    calibdata::pages::Colour LoadCellOptionColour() const override { return loadCell; }
    calibdata::pages::Colour RefOptionColour() const override { return ref; }
    bool done = true;  // what AreYouDone answers
    bool AreYouDone() override {
        hit("AreYouDone");
        return done;
    }
    void SetRefCalLeftCol(int c) override { hit("SetRefCalLeftCol", std::to_string(c)); }
    void SetTrialButtonsVisible(bool r, bool lc) override {
        hit("SetTrialButtonsVisible", boolName(r) + "," + boolName(lc));
    }
};

struct RecReport : calibdata::pages::ReportPage, RecordingFake {
    explicit RecReport(Recorder& r) : RecordingFake(r, "frmReport") {}
    void BringToFront() override { hit("BringToFront"); }
    bool PrintReferenceCalReport() override {
        hit("PrintReferenceCalReport");
        return certificateWritten;
    }
    bool certificateWritten = true;  // what the fill answers
};

struct RecShowFile : calibdata::pages::ShowFilePage, RecordingFake {
    explicit RecShowFile(Recorder& r) : RecordingFake(r, "frmShowFile") {}
    void BringToFront() override { hit("BringToFront"); }
    void ShowFile(const std::string& path, const std::string& title, const std::string& message) override {
        hit("ShowFile", path + ", " + title + ", " + message);
    }
};

struct RecMainMenu : calibdata::pages::MainMenuPage, RecordingFake {
    explicit RecMainMenu(Recorder& r) : RecordingFake(r, "frmMainMenu") {}
    calibdata::pages::Colour calAccelerometer = calibdata::pages::ColourWindowBackground;
    void BringToFront() override { hit("BringToFront"); }
    void cmdEditSetup_Click() override { hit("cmdEditSetup_Click"); }
    void cmdCalLoadCell_Click() override { hit("cmdCalLoadCell_Click"); }
    void cmdRefCalDefAccel_Click() override { hit("cmdRefCalDefAccel_Click"); }
    void cmdRelativeCal_Click() override { hit("cmdRelativeCal_Click"); }
    void SetEditSetupColour(calibdata::pages::Colour c) override { hit("SetEditSetupColour", colourName(c)); }
    void SetCalLoadCellEnabled(bool e) override { hit("SetCalLoadCellEnabled", boolName(e)); }
    void SetCalLoadCellColour(calibdata::pages::Colour c) override { hit("SetCalLoadCellColour", colourName(c)); }
    void SetRefCalDefAccelEnabled(bool e) override { hit("SetRefCalDefAccelEnabled", boolName(e)); }
    void SetRefCalDefAccelColour(calibdata::pages::Colour c) override { hit("SetRefCalDefAccelColour", colourName(c)); }
    void SetStatusFrameVisible(bool v) override { hit("SetStatusFrameVisible", boolName(v)); }
    void SetAnnualFrameVisible(bool v) override { hit("SetAnnualFrameVisible", boolName(v)); }
    void SetReferenceFrameVisible(bool v) override { hit("SetReferenceFrameVisible", boolName(v)); }
    void SetMonthlyFrameVisible(bool v) override { hit("SetMonthlyFrameVisible", boolName(v)); }
    void SetRelativeCalEnabled(bool e) override { hit("SetRelativeCalEnabled", boolName(e)); }
    void SetCalAccelerometerColour(calibdata::pages::Colour c) override {
        hit("SetCalAccelerometerColour", colourName(c));
        calAccelerometer = c;
    }
    void SetFWDDocColour(calibdata::pages::Colour c) override { hit("SetFWDDocColour", colourName(c)); }
    calibdata::pages::Colour CalAccelerometerColour() const override { return calAccelerometer; }
    void cmdCalAccelerometer_Click() override { hit("cmdCalAccelerometer_Click"); }
    void MoveMonthlyFrameUp() override { hit("MoveMonthlyFrameUp"); }
};

struct RecStart : calibdata::pages::StartPage, RecordingFake {
    explicit RecStart(Recorder& r) : RecordingFake(r, "frmAbout") {}
    void BringToFront() override { hit("BringToFront"); }
    void cmdRelativeCal_Click() override { hit("cmdRelativeCal_Click"); }
    void SetReviewMode(bool on) override { hit("SetReviewMode", boolName(on)); }
    void SetInterimButtonsEnabled(bool e) override { hit("SetInterimButtonsEnabled", boolName(e)); }
    void SetReadCalCenterEnabled(bool e) override { hit("SetReadCalCenterEnabled", boolName(e)); }
    void HideOperationsForAWhile(int ms) override { hit("HideOperationsForAWhile", std::to_string(ms)); }
};

struct RecMaster : calibdata::pages::MasterWindow, RecordingFake {
    explicit RecMaster(Recorder& r) : RecordingFake(r, "frmMaster") {}
    void SetSetupMenuEnabled(bool e) override { hit("SetSetupMenuEnabled", boolName(e)); }
    void SetLoadCellMenuEnabled(bool e) override { hit("SetLoadCellMenuEnabled", boolName(e)); }
    void SetSensorsMenuEnabled(bool e) override { hit("SetSensorsMenuEnabled", boolName(e)); }
    void SetCaption(const std::string& c) override { hit("SetCaption", c); }
    void EndProgram() override { hit("EndProgram"); }
};

// The accelerometer routines answer `valid` and `computes`.
struct RecAccel : calibdata::pages::AccelCheck, RecordingFake {
    explicit RecAccel(Recorder& r) : RecordingFake(r, "accel") {}
    bool valid = false;
    bool computes = true;
    bool IsAccelDailyCalValid() override { return valid; }
    bool ComputeAccelFlipCalibration() override {
        hit("ComputeAccelFlipCalibration");
        return computes;
    }
};

struct RecHeaderValues : calibdata::pages::HeaderValues, RecordingFake {
    explicit RecHeaderValues(Recorder& r) : RecordingFake(r, "header") {}
    void SetProcedureName(const std::string& t) override { hit("SetProcedureName", t); }
    void SetFWDOwnerName(const std::string& t) override { hit("SetFWDOwnerName", t); }
    void SetFWDName(const std::string& t) override { hit("SetFWDName", t); }
};

// Every fake wired into one registry, all writing into one log. A test that needs a page
// missing, or a real page in place of a fake, sets that member of `pages`.
struct RecordingPages : Recorder {
    RecordingPages() : RecordingPages(nullptr) {}
    explicit RecordingPages(calibdata::CalibState& s) : RecordingPages(&s) {}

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
    explicit RecordingPages(calibdata::CalibState* s) : prerequisites(*this, s) {
        pages.setup = &setup;
        pages.prerequisites = &prerequisites;
        pages.flipCalibration = &flip;
        pages.trialDriver = &trialDriver;
        pages.drop = &drop;
        pages.trigger = &trigger;
        pages.fwdData = &fwdData;
        pages.refReview = &refReview;
        pages.relative = &relative;
        pages.relResults = &relResults;
        pages.centerRelative = &centerRelative;
        pages.results = &results;
        pages.regressionPlot = &regressionPlot;
        pages.report = &report;
        pages.centerRelPlot = &centerRelPlot;
        pages.showFile = &showFile;
        pages.mainMenu = &mainMenu;
        pages.about = &start;
        pages.master = &master;
        pages.accel = &accel;
        pages.header = &header;
    }
};

}  // namespace skmtest
