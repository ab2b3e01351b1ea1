/*
 * Recording fakes of every page the calibration flow touches, for tests that check the order of
 * page calls across the whole procedure. Each fake derives from its page interface and from
 * RecBase, which prefixes every entry with a short page name before appending it to one shared
 * Log. Many setters and handlers are left empty, so only the calls these tests care about reach
 * the log. A few fakes keep small state that the code under test reads back: the prerequisites
 * fake writes a step into the shared CalibState, the accelerometer check returns a settable flag,
 * and the results fake returns the colours it was given. RecordingPages owns the log and all
 * sixteen fakes and wires each one into a pages::Pages registry.
 */
#pragma once
// Pages that write every call into one log, for the lifecycle and dispatcher tests.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PageServices.h"

#include <functional>
#include <string>
#include <vector>

namespace calibtest {

using Log = std::vector<std::string>;

// These colour words are shorter than the ones in FakePages, and red and window background have no
// case, so those two are logged as numbers.
inline std::string colourName(pages::Colour c) {
    switch (c) {
    case pages::ColourGreen: return "green";
    case pages::ColourLightCyan: return "cyan";
    case pages::ColourLightOrange: return "orange";
    case pages::ColourLightYellow: return "yellow";
    default: return std::to_string(c);
    }
}

struct RecBase {
    explicit RecBase(Log& l, std::string n) : log(l), name(std::move(n)) {}
    // An entry is the page name, a dot, then the text; for example, the setup fake's rec("front")
    // gives "setup.front".
    void rec(const std::string& what) { log.push_back(name + "." + what); }
    // This is a reference to the shared log, which must outlive every fake; RecordingPages
    // declares its log before the fakes for that reason.
    Log& log;
    std::string name;
};

struct RecSetup : pages::SetupPage, RecBase {
    explicit RecSetup(Log& l) : RecBase(l, "setup") {}
    PDDXFile data;
    // This hook runs after cmdReadCalCenter_Click is logged, so a test can change state at the
    // moment the button is pressed.
    std::function<void()> onReadCalCenter;
    void BringToFront() override { rec("front"); }
    PDDXFile& pdxFWDWarmUp() override { return data; }
    void cmdReadCalCenter_Click() override {
        rec("cmdReadCalCenter_Click");
        if (onReadCalCenter) onReadCalCenter();
    }
    // The file name follows a space, giving an entry such as "setup.ReadCalCenterConfig " plus the
    // name.
    void ReadCalCenterConfig(const std::string& f) override { rec("ReadCalCenterConfig " + f); }
    void ReadFWDConfig(const std::string& f) override { rec("ReadFWDConfig " + f); }
    void CalCenterOptions() override { rec("CalCenterOptions"); }
    void FrameCalCenterUpdate() override { rec("FrameCalCenterUpdate"); }
    void optFWDClick() override { rec("optFWDClick"); }
    void AllowCalibration() override { rec("AllowCalibration"); }
    void optCalCenter_Click() override { rec("optCalCenter_Click"); }
    // The two validate handlers do nothing and are not logged.
    void txtFWDDataFolder_validate() override {}
    void txtSimDataLocation_validate() override {}
    void SetSimulationRowVisible(bool v) override { rec(std::string("simRow ") + (v ? "shown" : "hidden")); }
    // The text getters always return empty strings, and the setters from here on that are not
    // logged drop their arguments.
    std::string SimDataLocation() const override { return {}; }
    void SetSimDataLocation(const std::string&) override {}
    std::string FWDDataFolder() const override { return {}; }
    void SetAutoPrintOption(int item) override { rec("optAutoPrint " + std::to_string(item)); }
    // The general section colour is always reported as window background, whatever
    // SetSectionColours was given.
    pages::Colour GeneralSectionColour() const override { return pages::ColourWindowBackground; }
    void SetSectionColours(pages::Colour) override {}
    void SetNumHeightsIndex(int) override {}
    void SetNumDropsIndexForCount(int) override {}
    void SelectGeneralSection() override {}
    void SetUnitsOptions(bool) override {}
    void SetReadFWDConfigEnabled(bool) override {}
    void SetCommentText(const std::string&) override {}
    void SetReadCalCenterVisible(bool) override {}
    void SetWriteCalCenterVisible(bool) override {}
    // This is logged as "fraCalCenter front", not under its method name.
    void ShowCalCenterFrame() override { rec("fraCalCenter front"); }
    void SelectCalCenterOption() override { rec("optCalCenter selected"); }
    void SetGeneralOptionVisible(bool v) override { rec(std::string("optGeneral ") + (v ? "shown" : "hidden")); }
    void SetFWDOptionVisible(bool v) override { rec(std::string("optFWD ") + (v ? "shown" : "hidden")); }
    void SetApproveOrvaneCenterVisible(bool v) override {
        rec(std::string("cmdApproveOrvaneCenter ") + (v ? "shown" : "hidden"));
    }
    void SetNumHeightsColour(pages::Colour c) override { rec("cboNumHeights " + colourName(c)); }
};

struct RecPrerequisites : pages::PrerequisitesPage, RecBase {
    // This fake also takes the CalibState, because PrerequisitesMet writes the current step into
    // it.
    explicit RecPrerequisites(Log& l, CalibState& s) : RecBase(l, "prereq"), state(s) {}
    CalibState& state;
    bool met = false;
    // This step is written into state.CurrentProcStep only when met is true.
    std::int32_t stepWhenMet = 0;
    bool check0Enabled = true;
    void BringToFront() override { rec("front"); }
    // The procedure is logged by value and never changed. For example, with met false and
    // procedure 3, the log gains "prereq.PrerequisitesMet 3" then "prereq.ResetPreReq", and the
    // call returns false.
    bool PrerequisitesMet(std::int32_t& procedure) override {
        rec("PrerequisitesMet " + std::to_string(procedure));
        if (met) state.CurrentProcStep = stepWhenMet;
        else ResetPreReq();
        return met;
    }
    void ResetPreReq() override { rec("ResetPreReq"); }
    // This getter is not logged; it returns the field, which starts true.
    bool Check0Enabled() const override { return check0Enabled; }
    void FocusCheck0() override { rec("focus Check0"); }
};

struct RecFlip : pages::FlipCalibrationPage, RecBase {
    explicit RecFlip(Log& l) : RecBase(l, "flip") {}
    void BringToFront() override { rec("front"); }
    void Start() override { rec("Start"); }
    // The stop message is dropped; only the entry "flip.StopTest" is recorded.
    void StopTest(const std::string&) override { rec("StopTest"); }
    void cmdAbort_Click() override { rec("cmdAbort_Click"); }
};

struct RecAccel : pages::AccelCheck, RecBase {
    explicit RecAccel(Log& l) : RecBase(l, "accel") {}
    bool valid = false;
    // This check is not logged and returns false until a test sets valid.
    bool IsAccelDailyCalValid() override { return valid; }
    void ComputeAccelFlipCalibration() override { rec("ComputeAccelFlipCalibration"); }
};

struct RecTrialDriver : pages::TrialDriverPage, RecBase {
    explicit RecTrialDriver(Log& l) : RecBase(l, "trial") {}
    void BringToFront() override { rec("front"); }
    void Orvane() override { rec("Orvane"); }
    void SetTimerAccelEnabled(bool e) override { rec(std::string("TimerAccel ") + (e ? "on" : "off")); }
};

struct RecDrop : pages::DropPage, RecBase {
    explicit RecDrop(Log& l) : RecBase(l, "drop") {}
    void BringToFront() override { rec("front"); }
    void ClearDropResults() override { rec("ClearDropResults"); }
    void SetTimerDropEnabled(bool e) override { rec(std::string("TimerDrop ") + (e ? "on" : "off")); }
};

struct RecTrigger : pages::TriggerPage, RecBase {
    explicit RecTrigger(Log& l) : RecBase(l, "trigger") {}
    void BringToFront() override { rec("front"); }
    void LoadStart() override { rec("LoadStart"); }
    // The stage is logged but left unchanged, even though it is passed by reference.
    void NumDropsStart(std::int16_t& stage) override { rec("NumDropsStart " + std::to_string(stage)); }
    void SetTimerDropEnabled(bool e) override { rec(std::string("TimerDrop ") + (e ? "on" : "off")); }
};

struct RecFWDData : pages::FWDDataPage, RecBase {
    explicit RecFWDData(Log& l) : RecBase(l, "fwddata") {}
    void BringToFront() override { rec("front"); }
    void Start() override { rec("Start"); }
    void cmdReject_Click() override { rec("cmdReject_Click"); }
};

struct RecRelative : pages::RelativePage, RecBase {
    explicit RecRelative(Log& l) : RecBase(l, "relative") {}
    void BringToFront() override { rec("front"); }
    void Start() override { rec("Start"); }
    void SetupMonthly() override { rec("SetupMonthly"); }
    void SetupGeophone() override { rec("SetupGeophone"); }
    void SetAutoPrintOption(int item) override { rec("optAutoPrint " + std::to_string(item)); }
};

struct RecRelResults : pages::RelResultsPage, RecBase {
    explicit RecRelResults(Log& l) : RecBase(l, "relresults") {}
    void BringToFront() override { rec("front"); }
    void cmdNext_Click() override { rec("cmdNext_Click"); }
    void OutputFinalField() override { rec("OutputFinalField"); }
    void OutputFinalReplace() override { rec("OutputFinalReplace"); }
};

struct RecCenterRelative : pages::CenterRelativePage, RecBase {
    explicit RecCenterRelative(Log& l) : RecBase(l, "centerrel") {}
    void BringToFront() override { rec("front"); }
    void Start() override { rec("Start"); }
};

struct RecResults : pages::ResultsPage, RecBase {
    explicit RecResults(Log& l) : RecBase(l, "results") {}
    // The load cell and reference colours are stored, not logged, and their getters return them.
    // Both start as window background.
    pages::Colour loadCell = pages::ColourWindowBackground;
    pages::Colour ref = pages::ColourWindowBackground;
    void BringToFront() override { rec("front"); }
    void optSummary_Click() override { rec("optSummary_Click"); }
    void optAccel_Click() override { rec("optAccel_Click"); }
    // These two option handlers do nothing and leave no entry.
    void optLoadCell_Click() override {}
    void optRef_Click() override {}
    void SetLoadCellOptionColour(pages::Colour c) override { loadCell = c; }
    void SetRefOptionColour(pages::Colour c) override { ref = c; }
    // Only the summary colour reaches the log, as "results.optSummary" plus the colour word.
    void SetSummaryOptionColour(pages::Colour c) override { rec("optSummary " + colourName(c)); }
    void SelectAccelOption() override { rec("optAccel selected"); }
    void SetCommentText(const std::string&) override {}
    pages::Colour LoadCellOptionColour() const override { return loadCell; }
    pages::Colour RefOptionColour() const override { return ref; }
};

struct RecMainMenu : pages::MainMenuPage, RecBase {
    explicit RecMainMenu(Log& l) : RecBase(l, "menu") {}
    void BringToFront() override { rec("front"); }
    void cmdEditSetup_Click() override { rec("cmdEditSetup_Click"); }
    void cmdCalLoadCell_Click() override { rec("cmdCalLoadCell_Click"); }
    void cmdRefCalDefAccel_Click() override { rec("cmdRefCalDefAccel_Click"); }
    void cmdRelativeCal_Click() override { rec("cmdRelativeCal_Click"); }
    // The five button setters of the base menu are ignored; only frame visibility and the two
    // colour setters below are logged.
    void SetEditSetupColour(pages::Colour) override {}
    void SetCalLoadCellEnabled(bool) override {}
    void SetCalLoadCellColour(pages::Colour) override {}
    void SetRefCalDefAccelEnabled(bool) override {}
    void SetRefCalDefAccelColour(pages::Colour) override {}
    void SetAnnualFrameVisible(bool v) override { rec(std::string("fraAnnual ") + (v ? "shown" : "hidden")); }
    void SetMonthlyFrameVisible(bool v) override { rec(std::string("fraMonthly ") + (v ? "shown" : "hidden")); }
    void SetCalAccelerometerColour(pages::Colour c) override { rec("cmdCalAccelerometer " + colourName(c)); }
    void SetFWDDocColour(pages::Colour c) override { rec("cmdFWDDoc " + colourName(c)); }
};

struct RecStart : pages::StartPage, RecBase {
    explicit RecStart(Log& l) : RecBase(l, "start") {}
    void BringToFront() override { rec("front"); }
    // Relative calibration clicks on the start page do nothing and are not logged.
    void cmdRelativeCal_Click() override {}
    void SetReviewMode(bool r) override { rec(std::string("review ") + (r ? "on" : "off")); }
    void SetInterimButtonsEnabled(bool e) override { rec(std::string("interim buttons ") + (e ? "on" : "off")); }
    void SetReadCalCenterEnabled(bool e) override { rec(std::string("cmdReadCalCenterA ") + (e ? "on" : "off")); }
};

struct RecMaster : pages::MasterWindow, RecBase {
    explicit RecMaster(Log& l) : RecBase(l, "master") {}
    void SetSetupMenuEnabled(bool e) override { rec(std::string("Setup menu ") + (e ? "on" : "off")); }
    // Of the master window calls, only the Setup menu switch and EndProgram are logged.
    void SetLoadCellMenuEnabled(bool) override {}
    void SetSensorsMenuEnabled(bool) override {}
    void SetCaption(const std::string&) override {}
    void EndProgram() override { rec("EndProgram"); }
};

struct RecHeader : pages::HeaderValues, RecBase {
    explicit RecHeader(Log& l) : RecBase(l, "header") {}
    // Each value is wrapped in single quotes, so an empty string still shows up as ''.
    void SetProcedureName(const std::string& t) override { rec("procedure '" + t + "'"); }
    void SetFWDOwnerName(const std::string& t) override { rec("owner '" + t + "'"); }
    void SetFWDName(const std::string& t) override { rec("fwd '" + t + "'"); }
};

// Every page wired to one log.
struct RecordingPages {
    // The log is declared first, so it exists before any fake binds its reference to it; moving it
    // below the fakes would hand them an unconstructed log.
    Log log;
    // The prerequisites fake is the only member that needs the CalibState, so it is built in this
    // initializer list; the rest use their default member initializers.
    explicit RecordingPages(CalibState& s) : prerequisites(log, s) {
        // The constructor body runs after every member exists, so each address stored in the
        // registry is valid.
        pages.setup = &setup;
        pages.prerequisites = &prerequisites;
        pages.flipCalibration = &flip;
        pages.accel = &accel;
        pages.trialDriver = &trialDriver;
        pages.drop = &drop;
        pages.trigger = &trigger;
        pages.fwdData = &fwdData;
        pages.relative = &relative;
        pages.relResults = &relResults;
        pages.centerRelative = &centerRelative;
        pages.results = &results;
        pages.mainMenu = &mainMenu;
        // The registry's about slot is filled with the start page fake.
        pages.about = &start;
        pages.master = &master;
        pages.header = &header;
    }
    RecSetup setup{log};
    RecPrerequisites prerequisites;
    RecFlip flip{log};
    RecAccel accel{log};
    RecTrialDriver trialDriver{log};
    RecDrop drop{log};
    RecTrigger trigger{log};
    RecFWDData fwdData{log};
    RecRelative relative{log};
    RecRelResults relResults{log};
    RecCenterRelative centerRelative{log};
    RecResults results{log};
    RecMainMenu mainMenu{log};
    RecStart start{log};
    RecMaster master{log};
    RecHeader header{log};
    // The registry is built last and filled by the constructor body above.
    pages::Pages pages;
};

}  // namespace calibtest
