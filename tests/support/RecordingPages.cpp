// The recording fakes' bodies, compiled once for every test program that uses them.
#include "RecordingPages.h"

#include "calibdata/PDDXReader.h"

namespace skmtest {

// Spells a colour for a log entry: the named page colours by name, and any other value as its
// decimal number. So a colour of 0x80FF80 without a case of its own appears as "8454016".
std::string colourName(calibdata::pages::Colour c) {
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
// Booleans are logged as the words "true" and "false", so expected entries read
// "SetNextVisible(true)".
std::string boolName(bool b) { return b ? "true" : "false"; }

// Looks for one whole entry, arguments included, anywhere in the log, ignoring order: "x.Start"
// does not find "x.Start(1)".
bool logged(const Log& log, const std::string& entry) {
    for (const auto& e : log)
        if (e == entry) return true;
    return false;
}

// A call without arguments logs its bare name and hands an empty argument text to its handler.
void Recorder::hit(const std::string& call) { record(call, call, {}); }
// The entry carries the arguments in brackets, but failIn and the handlers still key on the bare
// call name, so one setting covers every argument.
void Recorder::hit(const std::string& call, const std::string& args) { record(call, call + "(" + args + ")", args); }

// The entry is logged before any failure is thrown, so the log also shows the call that failed. A
// call made to fail throws before its handler runs.
void Recorder::record(const std::string& call, const std::string& entry, const std::string& args) {
    log.push_back(entry);
    // An empty failIn fails nothing; a failIn of "x.Start" makes that call throw runtime_error
    // "x.Start failed", whatever its arguments.
    if (!failIn.empty() && failIn == call) throw std::runtime_error(call + " failed");
    // A handler slot that holds no function is skipped, and the handler gets only the argument
    // text.
    if (auto it = on.find(call); it != on.end() && it->second) it->second(args);
}

// Each fake prefixes its own name and a dot, so the one Recorder's log keeps the order of calls
// across all pages: a fake named "drop" logs "drop.Start".
void RecordingFake::hit(const std::string& op) const { rec.hit(name + "." + op); }
void RecordingFake::hit(const std::string& op, const std::string& args) const { rec.hit(name + "." + op, args); }

void RecSetup::BringToFront() { hit("BringToFront"); }
// Getters like this hand back the fake's fields without logging, so an expected log lists only the
// actions the code took.
calibdata::PDDXFile& RecSetup::pdxFWDWarmUp() { return warmUp; }
// Returns the warmUpFailure the test set, unchanged, so a test chooses what the caller sees after
// the call is logged.
std::optional<std::string> RecSetup::UpdateWarmUp() {
    hit("UpdateWarmUp");
    return warmUpFailure;
}
void RecSetup::SaveOrvaneDDX(const std::string& f) { hit("SaveOrvaneDDX", f); }
calibdata::PDDXFile& RecSetup::pdxOrvaneDDX() { return orvaneDDX; }
void RecSetup::cmdReadCalCenter_Click() { hit("cmdReadCalCenter_Click"); }
void RecSetup::ReadCalCenterConfig(const std::string& f) { hit("ReadCalCenterConfig", f); }
void RecSetup::ReadFWDConfig(const std::string& f) { hit("ReadFWDConfig", f); }
namespace {
// `checked` names the source while the call and its handler run.
void takeChecked(RecSetup& setup, const char* op, const calibdata::PDDXSource& source) {
    // Set before hit so that a handler the test put in `on` for this call can read the source
    // being taken.
    setup.checked = &source;
    try {
        setup.hit(op, source.path());
    } catch (...) {
        setup.checked = nullptr;
        throw;
    }
    setup.checked = nullptr;
}
}  // namespace
// Both take-config calls log the source's path as their argument, not the source itself.
void RecSetup::TakeCalCenterConfig(const calibdata::PDDXSource& s) { takeChecked(*this, "TakeCalCenterConfig", s); }
void RecSetup::TakeFWDConfig(const calibdata::PDDXSource& s) { takeChecked(*this, "TakeFWDConfig", s); }
void RecSetup::CalCenterOptions() { hit("CalCenterOptions"); }
void RecSetup::FrameCalCenterUpdate() { hit("FrameCalCenterUpdate"); }
void RecSetup::optFWDClick() { hit("optFWDClick"); }
void RecSetup::AllowCalibration() { hit("AllowCalibration"); }
void RecSetup::optCalCenter_Click() { hit("optCalCenter_Click"); }
void RecSetup::txtFWDDataFolder_validate() { hit("txtFWDDataFolder_validate"); }
void RecSetup::txtSimDataLocation_validate() { hit("txtSimDataLocation_validate"); }
void RecSetup::SetSimulationRowVisible(bool v) { hit("SetSimulationRowVisible", boolName(v)); }
std::string RecSetup::SimDataLocation() const { return simDataLocation; }
// Setters that tests read back log first and store after. If failIn names the setter, the throw
// comes before the store and the getter still returns the old value.
void RecSetup::SetSimDataLocation(const std::string& f) {
    hit("SetSimDataLocation", f);
    simDataLocation = f;
}
std::string RecSetup::FWDDataFolder() const { return fwdDataFolder; }
void RecSetup::SetFWDDataFolder(const std::string& f) {
    hit("SetFWDDataFolder", f);
    fwdDataFolder = f;
}
// Logged by number only; nothing is kept, so no getter reads it back.
void RecSetup::SetAutoPrintOption(int item) { hit("SetAutoPrintOption", std::to_string(item)); }
calibdata::pages::Colour RecSetup::GeneralSectionColour() const { return sectionColour; }
// The colour is logged by its spelled name but stored as the value, which GeneralSectionColour
// returns.
void RecSetup::SetSectionColours(calibdata::pages::Colour c) {
    hit("SetSectionColours", colourName(c));
    sectionColour = c;
}
void RecSetup::SetNumHeightsIndex(int i) {
    hit("SetNumHeightsIndex", std::to_string(i));
    numHeightsIndex = i;
}
// Stores the count it is given in numDropsCount.
void RecSetup::SetNumDropsIndexForCount(int n) {
    hit("SetNumDropsIndexForCount", std::to_string(n));
    numDropsCount = n;
}
void RecSetup::SelectGeneralSection() { hit("SelectGeneralSection"); }
void RecSetup::SetUnitsOptions(bool e) {
    hit("SetUnitsOptions", boolName(e));
    english = e;
}
// Logged and kept in readFWDConfigEnabled, so a test can read the last state set as well as find
// the call in the log.
void RecSetup::SetReadFWDConfigEnabled(bool e) {
    hit("SetReadFWDConfigEnabled", boolName(e));
    readFWDConfigEnabled = e;
}
// A comment text is logged as is, commas and all, and kept for the test to read.
void RecSetup::SetCommentText(const std::string& t) {
    hit("SetCommentText", t);
    commentText = t;
}
void RecSetup::SetReadCalCenterVisible(bool v) { hit("SetReadCalCenterVisible", boolName(v)); }
void RecSetup::SetWriteCalCenterVisible(bool v) { hit("SetWriteCalCenterVisible", boolName(v)); }
void RecSetup::ShowCalCenterFrame() { hit("ShowCalCenterFrame"); }
void RecSetup::SelectCalCenterOption() { hit("SelectCalCenterOption"); }
void RecSetup::SetGeneralOptionVisible(bool v) { hit("SetGeneralOptionVisible", boolName(v)); }
void RecSetup::SetFWDOptionVisible(bool v) { hit("SetFWDOptionVisible", boolName(v)); }
void RecSetup::SetApproveOrvaneCenterVisible(bool v) { hit("SetApproveOrvaneCenterVisible", boolName(v)); }
// Colour setters like this one only log; the colour is not kept.
void RecSetup::SetNumHeightsColour(calibdata::pages::Colour c) { hit("SetNumHeightsColour", colourName(c)); }
std::string RecSetup::FWDLCCalDateText() const { return lcCalDateText; }
std::string RecSetup::FWDSensorCalDateText() const { return sensorCalDateText; }
calibdata::pages::Colour RecSetup::FWDOptionColour() const { return fwdOptionColour; }
calibdata::pages::Colour RecSetup::CalCenterOptionColour() const { return calCenterOptionColour; }
void RecSetup::SetTriggerLevelColour(calibdata::pages::Colour c) { hit("SetTriggerLevelColour", colourName(c)); }
void RecSetup::SetAccelTriggerText(const std::string& t) { hit("SetAccelTriggerText", t); }
void RecSetup::SetTestSequenceVisible(bool v) { hit("SetTestSequenceVisible", boolName(v)); }
void RecSetup::SetNumberDropsVisible(bool v) { hit("SetNumberDropsVisible", boolName(v)); }
void RecSetup::SetNumberDropsColour(calibdata::pages::Colour c) { hit("SetNumberDropsColour", colourName(c)); }
void RecSetup::FocusNumberDrops() { hit("FocusNumberDrops"); }
void RecSetup::SetLoadCellOnlyEnabled(bool e) { hit("SetLoadCellOnlyEnabled", boolName(e)); }
void RecSetup::SetApproveCalSeqColour(calibdata::pages::Colour c) { hit("SetApproveCalSeqColour", colourName(c)); }
void RecSetup::SetApproveCalSeqEnabled(bool e) { hit("SetApproveCalSeqEnabled", boolName(e)); }
void RecSetup::SetApproveCalSeqVisible(bool v) { hit("SetApproveCalSeqVisible", boolName(v)); }
void RecSetup::FillNumDrops(int first) { hit("FillNumDrops", std::to_string(first)); }
void RecSetup::SetNumDropsColour(calibdata::pages::Colour c) { hit("SetNumDropsColour", colourName(c)); }
void RecSetup::SetGeneralOptionColour(calibdata::pages::Colour c) { hit("SetGeneralOptionColour", colourName(c)); }
void RecSetup::SetNextVisible(bool v) { hit("SetNextVisible", boolName(v)); }
void RecPrerequisites::BringToFront() { hit("BringToFront"); }
// Logs the procedure number passed, which is left unchanged. When met is false, ResetPreReq
// follows, and its own entry is logged after this one.
bool RecPrerequisites::PrerequisitesMet(std::int32_t& procedure) {
    hit("PrerequisitesMet", std::to_string(procedure));
    if (!met) ResetPreReq();
    else if (state) state->CurrentProcStep = stepWhenMet;
    return met;
}
void RecPrerequisites::ResetPreReq() { hit("ResetPreReq"); }
bool RecPrerequisites::Check0Enabled() const { return check0Enabled; }
void RecPrerequisites::FocusCheck0() { hit("FocusCheck0"); }
void RecPrerequisites::PrepareForNextTrial() { hit("PrepareForNextTrial"); }
// The picture is kept for the test to inspect; the log entry carries no argument.
void RecPrerequisites::ShowStandPicture(const calibdata::StandPicture& p) {
    hit("ShowStandPicture");
    stand = p;
}
void RecFlip::BringToFront() { hit("BringToFront"); }
void RecFlip::Start() { hit("Start"); }
void RecFlip::StopTest(const std::string& prompt) { hit("StopTest", prompt); }
void RecFlip::cmdAbort_Click() { hit("cmdAbort_Click"); }
void RecFlip::SetAccelID(const std::string& id) { hit("SetAccelID", id); }
void RecTrialDriver::BringToFront() { hit("BringToFront"); }
void RecTrialDriver::Orvane() { hit("Orvane"); }
void RecTrialDriver::SetTimerAccelEnabled(bool e) { hit("SetTimerAccelEnabled", boolName(e)); }
void RecTrialDriver::GetResults() { hit("GetResults"); }
void RecDrop::BringToFront() { hit("BringToFront"); }
void RecDrop::ClearDropResults() { hit("ClearDropResults"); }
void RecDrop::SetTimerDropEnabled(bool e) { hit("SetTimerDropEnabled", boolName(e)); }
void RecDrop::SetAcceptCaption(const std::string& c) { hit("SetAcceptCaption", c); }
void RecDrop::Start() { hit("Start"); }
void RecDrop::StartReview(std::int16_t index) { hit("StartReview", std::to_string(index)); }
void RecTrigger::BringToFront() { hit("BringToFront"); }
void RecTrigger::LoadStart() { hit("LoadStart"); }
// The stage is read for the log and never changed, although it is passed by reference.
void RecTrigger::NumDropsStart(std::int16_t& stage) { hit("NumDropsStart", std::to_string(stage)); }
void RecTrigger::SetTimerDropEnabled(bool e) { hit("SetTimerDropEnabled", boolName(e)); }
// std::to_string prints six decimals, so a level of 2.5 logs "SetUpTriggerLevel(2.500000)".
void RecTrigger::SetUpTriggerLevel(double t) { hit("SetUpTriggerLevel", std::to_string(t)); }
void RecTrigger::SetUpNumberDrops() { hit("SetUpNumberDrops"); }
void RecFWDData::BringToFront() { hit("BringToFront"); }
void RecFWDData::Start() { hit("Start"); }
void RecFWDData::cmdReject_Click() { hit("cmdReject_Click"); }
void RecFWDData::AcceptTrial() { hit("AcceptTrial"); }
void RecFWDData::PrintReport() { hit("PrintReport"); }
void RecFWDData::ClearFileName() { hit("ClearFileName"); }
void RecFWDData::SetAcceptVisible(bool v) { hit("SetAcceptVisible", boolName(v)); }
void RecFWDData::MakeBrowseDefault() { hit("MakeBrowseDefault"); }
std::string RecFWDData::InitialGainText() const { return initialGainText; }
std::string RecFWDData::AdjFactorText() const { return adjFactorText; }
std::string RecFWDData::GainText() const { return gainText; }
void RecFWDData::SetAcceptCaption(const std::string& c) { hit("SetAcceptCaption", c); }
void RecFWDData::ShowPlottedSensor(int n) { hit("ShowPlottedSensor", std::to_string(n)); }
void RecRegressionPlot::BringToFront() { hit("BringToFront"); }
// Logs its three reference arguments joined by ", ", leaving them unchanged: "x", 3 and 0.25 log
// "PlotGraph(x, 3, 0.250000)".
void RecRegressionPlot::PlotGraph(std::string& file, std::int16_t& sensor, double& stdErr) {
    hit("PlotGraph", file + ", " + std::to_string(sensor) + ", " + std::to_string(stdErr));
}
void RecRegressionPlot::SetFileNameText(const std::string& name) { hit("SetFileNameText", name); }
void RecRegressionPlot::SetHelpContextID(int c) { hit("SetHelpContextID", std::to_string(c)); }
void RecRefReview::BringToFront() { hit("BringToFront"); }
// Puts message into m whether good is true or false, then returns good.
bool RecRefReview::RefCalGood(std::string& m) {
    hit("RefCalGood");
    m = message;
    return good;
}
void RecRefReview::Start() { hit("Start"); }
void RecRefReview::SetHelpContextID(int c) { hit("SetHelpContextID", std::to_string(c)); }
void RecRefReview::ResetRefCalGrid() { hit("ResetRefCalGrid"); }
void RecRefReview::CalcRefStats() { hit("CalcRefStats"); }
void RecRefReview::RefCalcStats(std::int16_t& trial) { hit("RefCalcStats", std::to_string(trial)); }
void RecRelative::BringToFront() { hit("BringToFront"); }
void RecRelative::Start() { hit("Start"); }
void RecRelative::SetupMonthly() { hit("SetupMonthly"); }
void RecRelative::SetupGeophone() { hit("SetupGeophone"); }
void RecRelative::SetAutoPrintOption(int item) { hit("SetAutoPrintOption", std::to_string(item)); }
void RecRelative::SetNextVisible(bool v) { hit("SetNextVisible", boolName(v)); }
void RecRelResults::BringToFront() { hit("BringToFront"); }
void RecRelResults::cmdNext_Click() { hit("cmdNext_Click"); }
void RecRelResults::OutputFinalField() { hit("OutputFinalField"); }
void RecRelResults::OutputFinalReplace() { hit("OutputFinalReplace"); }
// The file is ignored; only the replaced count reaches the log.
void RecRelResults::Start(calibdata::PDDXFile&, int replaced) { hit("Start", std::to_string(replaced)); }
void RecRelResults::SetTrialCaption(const std::string& c) { hit("SetTrialCaption", c); }
void RecRelResults::SetTrialColour(calibdata::pages::Colour c) { hit("SetTrialColour", colourName(c)); }
void RecRelResults::SetNextVisible(bool v) { hit("SetNextVisible", boolName(v)); }
void RecCenterRelative::BringToFront() { hit("BringToFront"); }
void RecCenterRelative::Start() { hit("Start"); }
void RecCenterRelative::AcceptRelativeTrial() { hit("AcceptRelativeTrial"); }
void RecCenterRelative::ShowStandPicture(const calibdata::StandPicture& p) {
    hit("ShowStandPicture");
    stand = p;
}
// Only indexes 0 and 1 read the fields; any other index, negative or 2 and up, returns an empty
// text.
std::string RecCenterRelative::StandardErrorText(int i) const { return i == 0 || i == 1 ? standardError[i] : ""; }
std::string RecCenterRelative::UnitLabelText(int i) const { return i == 0 || i == 1 ? unitLabel[i] : ""; }
std::string RecCenterRelative::FileNameText() const { return fileName; }
void RecRelativePlot::BringToFront() { hit("BringToFront"); }
void RecRelativePlot::SetAcceptColour(calibdata::pages::Colour c) { hit("SetAcceptColour", colourName(c)); }
void RecResults::BringToFront() { hit("BringToFront"); }
void RecResults::optSummary_Click() { hit("optSummary_Click"); }
void RecResults::optAccel_Click() { hit("optAccel_Click"); }
void RecResults::optLoadCell_Click() { hit("optLoadCell_Click"); }
void RecResults::optRef_Click() { hit("optRef_Click"); }
// The colour is kept in loadCell, so LoadCellOptionColour returns the last one set.
void RecResults::SetLoadCellOptionColour(calibdata::pages::Colour c) {
    hit("SetLoadCellOptionColour", colourName(c));
    loadCell = c;
}
void RecResults::SetRefOptionColour(calibdata::pages::Colour c) {
    hit("SetRefOptionColour", colourName(c));
    ref = c;
}
void RecResults::SetSummaryOptionColour(calibdata::pages::Colour c) { hit("SetSummaryOptionColour", colourName(c)); }
void RecResults::SelectAccelOption() { hit("SelectAccelOption"); }
void RecResults::SelectLoadCellOption() { hit("SelectLoadCellOption"); }
void RecResults::FocusAcceptLoadCell() { hit("FocusAcceptLoadCell"); }
void RecResults::FocusAcceptReference() { hit("FocusAcceptReference"); }
void RecResults::SelectRefOption() { hit("SelectRefOption"); }
void RecResults::SetAdditionalRelCalColour(calibdata::pages::Colour c) {
    hit("SetAdditionalRelCalColour", colourName(c));
}
void RecResults::SetDelRefCalColour(calibdata::pages::Colour c) { hit("SetDelRefCalColour", colourName(c)); }
void RecResults::SetReviewSensorsColour(calibdata::pages::Colour c) { hit("SetReviewSensorsColour", colourName(c)); }
void RecResults::FocusReviewSensors() { hit("FocusReviewSensors"); }
void RecResults::SetCommentText(const std::string& t) {
    hit("SetCommentText", t);
    commentText = t;
}
calibdata::pages::Colour RecResults::LoadCellOptionColour() const { return loadCell; }
calibdata::pages::Colour RecResults::RefOptionColour() const { return ref; }
// Logs the question, then returns the done answer the test set.
bool RecResults::AreYouDone() {
    hit("AreYouDone");
    return done;
}
void RecResults::SetRefCalLeftCol(int c) { hit("SetRefCalLeftCol", std::to_string(c)); }
// The two flags are joined by a bare comma, so hiding both logs
// "SetTrialButtonsVisible(false,false)".
void RecResults::SetTrialButtonsVisible(bool r, bool lc) {
    hit("SetTrialButtonsVisible", boolName(r) + "," + boolName(lc));
}
void RecReport::BringToFront() { hit("BringToFront"); }
// Returns certificateWritten, so a test decides whether the report counts as written.
bool RecReport::PrintReferenceCalReport() {
    hit("PrintReferenceCalReport");
    return certificateWritten;
}
void RecShowFile::BringToFront() { hit("BringToFront"); }
// The path, title and message are joined by ", ", so a comma inside one of them cannot be told
// apart in the entry.
void RecShowFile::ShowFile(const std::string& path, const std::string& title, const std::string& message) {
    hit("ShowFile", path + ", " + title + ", " + message);
}
void RecMainMenu::BringToFront() { hit("BringToFront"); }
void RecMainMenu::cmdEditSetup_Click() { hit("cmdEditSetup_Click"); }
void RecMainMenu::cmdCalLoadCell_Click() { hit("cmdCalLoadCell_Click"); }
void RecMainMenu::cmdRefCalDefAccel_Click() { hit("cmdRefCalDefAccel_Click"); }
void RecMainMenu::cmdRelativeCal_Click() { hit("cmdRelativeCal_Click"); }
void RecMainMenu::SetEditSetupColour(calibdata::pages::Colour c) { hit("SetEditSetupColour", colourName(c)); }
void RecMainMenu::SetCalLoadCellEnabled(bool e) { hit("SetCalLoadCellEnabled", boolName(e)); }
void RecMainMenu::SetCalLoadCellColour(calibdata::pages::Colour c) { hit("SetCalLoadCellColour", colourName(c)); }
void RecMainMenu::SetRefCalDefAccelEnabled(bool e) { hit("SetRefCalDefAccelEnabled", boolName(e)); }
void RecMainMenu::SetRefCalDefAccelColour(calibdata::pages::Colour c) { hit("SetRefCalDefAccelColour", colourName(c)); }
void RecMainMenu::SetStatusFrameVisible(bool v) { hit("SetStatusFrameVisible", boolName(v)); }
void RecMainMenu::SetAnnualFrameVisible(bool v) { hit("SetAnnualFrameVisible", boolName(v)); }
void RecMainMenu::SetReferenceFrameVisible(bool v) { hit("SetReferenceFrameVisible", boolName(v)); }
void RecMainMenu::SetMonthlyFrameVisible(bool v) { hit("SetMonthlyFrameVisible", boolName(v)); }
void RecMainMenu::SetRelativeCalEnabled(bool e) { hit("SetRelativeCalEnabled", boolName(e)); }
// Kept in calAccelerometer, so CalAccelerometerColour returns the last colour set.
void RecMainMenu::SetCalAccelerometerColour(calibdata::pages::Colour c) {
    hit("SetCalAccelerometerColour", colourName(c));
    calAccelerometer = c;
}
void RecMainMenu::SetFWDDocColour(calibdata::pages::Colour c) { hit("SetFWDDocColour", colourName(c)); }
calibdata::pages::Colour RecMainMenu::CalAccelerometerColour() const { return calAccelerometer; }
void RecMainMenu::cmdCalAccelerometer_Click() { hit("cmdCalAccelerometer_Click"); }
void RecMainMenu::MoveMonthlyFrameUp() { hit("MoveMonthlyFrameUp"); }
void RecStart::BringToFront() { hit("BringToFront"); }
void RecStart::cmdRelativeCal_Click() { hit("cmdRelativeCal_Click"); }
void RecStart::SetReviewMode(bool on) { hit("SetReviewMode", boolName(on)); }
void RecStart::SetInterimButtonsEnabled(bool e) { hit("SetInterimButtonsEnabled", boolName(e)); }
void RecStart::SetReadCalCenterEnabled(bool e) { hit("SetReadCalCenterEnabled", boolName(e)); }
// The delay in milliseconds is logged as a number; no timer runs.
void RecStart::HideOperationsForAWhile(int ms) { hit("HideOperationsForAWhile", std::to_string(ms)); }
void RecMaster::SetSetupMenuEnabled(bool e) { hit("SetSetupMenuEnabled", boolName(e)); }
void RecMaster::SetLoadCellMenuEnabled(bool e) { hit("SetLoadCellMenuEnabled", boolName(e)); }
void RecMaster::SetSensorsMenuEnabled(bool e) { hit("SetSensorsMenuEnabled", boolName(e)); }
void RecMaster::SetCaption(const std::string& c) { hit("SetCaption", c); }
void RecMaster::EndProgram() { hit("EndProgram"); }
// Returns valid without logging, unlike ComputeAccelFlipCalibration below, so this query never
// shows in the log or fails through failIn.
bool RecAccel::IsAccelDailyCalValid() { return valid; }
bool RecAccel::ComputeAccelFlipCalibration() {
    hit("ComputeAccelFlipCalibration");
    return computes;
}
void RecHeaderValues::SetProcedureName(const std::string& t) { hit("SetProcedureName", t); }
void RecHeaderValues::SetFWDOwnerName(const std::string& t) { hit("SetFWDOwnerName", t); }
void RecHeaderValues::SetFWDName(const std::string& t) { hit("SetFWDName", t); }

// Both public constructors go through the pointer one. The default one gives prerequisites no
// state, so PrerequisitesMet never moves CurrentProcStep.
RecordingPages::RecordingPages() : RecordingPages(nullptr) {}
RecordingPages::RecordingPages(calibdata::CalibState& s) : RecordingPages(&s) {}
RecordingPages::~RecordingPages() = default;

// The prerequisites fake is built with this object and the state pointer. The table then points at
// each member fake, so code driven through pages calls the fakes and logs into the shared
// recorder. These are addresses of this object's members, valid only while it lives.
RecordingPages::RecordingPages(calibdata::CalibState* s) : prerequisites(*this, s) {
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
    // The about entry is served by the start fake, so calls made through pages.about are handled
    // by RecStart.
    pages.about = &start;
    pages.master = &master;
    pages.accel = &accel;
    pages.header = &header;
}

}  // namespace skmtest
