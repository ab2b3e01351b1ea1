/*
 * Supplies one recording fake for each page interface these menu tests touch, all appending to a
 * single shared Log that the Fakes aggregate owns. Fakes builds the log first, hands it to every
 * fake by reference and points a pages::Pages registry at them, so code under test reaches the
 * fakes only through that registry. Only the calls a test checks are logged; the other overrides
 * are silent no-ops. A few fakes hold small settings that a test changes to steer the code under
 * test: throwOnRead, the two folder strings, onLoadCell and valid.
 */
#pragma once
// Recording fakes of the pages the main menu, start and important message pages reach:
// every call goes into one log, in order.
#include "calibdata/PageServices.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace menutest {

using Log = std::vector<std::string>;

// Turns a colour into the word used in log lines. Any colour outside the six named ones falls back
// to its number through std::to_string, so an unlisted colour still appears distinctly in the log
// instead of being dropped.
inline std::string colourName(pages::Colour c) {
    switch (c) {
    case pages::ColourGreen: return "green";
    case pages::ColourLightCyan: return "light cyan";
    case pages::ColourLightOrange: return "light orange";
    case pages::ColourLightYellow: return "light yellow";
    case pages::ColourRed: return "red";
    case pages::ColourWindowBackground: return "window";
    default: return std::to_string(c);
    }
}

// Setup fake whose folder setters store the value and log it, and whose matching getters return
// what was stored, so code that writes a folder and then reads it sees its own write. Overrides
// with no log line leave no trace, so a test cannot assert on those calls.
struct Setup : pages::SetupPage {
    Log& log;
    std::string fwdFolder, simFolder;
    // When set, ReadCalCenterConfig still logs its call first and only then throws, so a test can
    // check both that the read was attempted and how the caller handles a config read that fails.
    bool throwOnRead = false;
    explicit Setup(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("setup.BringToFront"); }
    // Throws instead of returning, because the fake has no file to hand out; any path that asks
    // for it ends the test with an exception.
    PDDXFile& pdxFWDWarmUp() override { throw std::logic_error("not used here"); }
    void cmdReadCalCenter_Click() override { log.push_back("setup.cmdReadCalCenter_Click"); }
    void ReadCalCenterConfig(const std::string& f) override {
        log.push_back("setup.ReadCalCenterConfig(" + f + ")");
        if (throwOnRead) throw std::runtime_error("Key \"Notes\" missing");
    }
    void ReadFWDConfig(const std::string&) override { log.push_back("setup.ReadFWDConfig"); }
    void CalCenterOptions() override { log.push_back("setup.CalCenterOptions"); }
    void FrameCalCenterUpdate() override { log.push_back("setup.FrameCalCenterUpdate"); }
    void optFWDClick() override { log.push_back("setup.optFWDClick"); }
    void AllowCalibration() override { log.push_back("setup.AllowCalibration"); }
    void optCalCenter_Click() override { log.push_back("setup.optCalCenter_Click"); }
    void txtFWDDataFolder_validate() override { log.push_back("setup.txtFWDDataFolder_validate"); }
    void txtSimDataLocation_validate() override { log.push_back("setup.txtSimDataLocation_validate"); }
    void SetSimulationRowVisible(bool) override {}
    std::string SimDataLocation() const override { return simFolder; }
    // The stored value is updated before the log line is written, so the logged folder and
    // SimDataLocation always agree.
    void SetSimDataLocation(const std::string& f) override { simFolder = f; log.push_back("setup.txtSimDataLocation=" + f); }
    std::string FWDDataFolder() const override { return fwdFolder; }
    void SetFWDDataFolder(const std::string& f) override { fwdFolder = f; log.push_back("setup.txtFWDDataFolder=" + f); }
    void SetAutoPrintOption(int) override {}
    pages::Colour GeneralSectionColour() const override { return pages::ColourWindowBackground; }
    void SetSectionColours(pages::Colour) override {}
    void SetNumHeightsIndex(int) override {}
    void SetNumDropsIndexForCount(int) override {}
    void SelectGeneralSection() override {}
    void SetUnitsOptions(bool) override {}
    void SetReadFWDConfigEnabled(bool) override {}
    void SetCommentText(const std::string&) override {}
    // Visibility is logged as 1 or 0, for example setup.cmdReadCalCenter.visible=1 when the button
    // is shown.
    void SetReadCalCenterVisible(bool v) override { log.push_back(std::string("setup.cmdReadCalCenter.visible=") + (v ? "1" : "0")); }
    void SetWriteCalCenterVisible(bool v) override { log.push_back(std::string("setup.cmdWriteCalCenter.visible=") + (v ? "1" : "0")); }
    void ShowCalCenterFrame() override { log.push_back("setup.ShowCalCenterFrame"); }
};

struct Prerequisites : pages::PrerequisitesPage {
    Log& log;
    explicit Prerequisites(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("prerequisites.BringToFront"); }
    // Always answers false and leaves the out-parameter untouched, so the caller sees the
    // prerequisites as unmet and keeps whatever value it passed in.
    bool PrerequisitesMet(std::int32_t&) override { log.push_back("prerequisites.PrerequisitesMet"); return false; }
    void ResetPreReq() override { log.push_back("prerequisites.ResetPreReq"); }
    bool Check0Enabled() const override { return false; }
    void FocusCheck0() override {}
};

struct Flip : pages::FlipCalibrationPage {
    Log& log;
    explicit Flip(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("flip.BringToFront"); }
    void Start() override { log.push_back("flip.Start"); }
    void StopTest(const std::string&) override {}
    void cmdAbort_Click() override {}
};

struct TrialDriver : pages::TrialDriverPage {
    Log& log;
    explicit TrialDriver(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("trialDriver.BringToFront"); }
    void Orvane() override { log.push_back("trialDriver.Orvane"); }
    void SetTimerAccelEnabled(bool) override {}
};

struct CenterRelative : pages::CenterRelativePage {
    Log& log;
    explicit CenterRelative(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("centerRelative.BringToFront"); }
    void Start() override { log.push_back("centerRelative.Start"); }
};

struct Relative : pages::RelativePage {
    Log& log;
    explicit Relative(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("relative.BringToFront"); }
    void Start() override { log.push_back("relative.Start"); }
    void SetupMonthly() override { log.push_back("relative.SetupMonthly"); }
    void SetupGeophone() override { log.push_back("relative.SetupGeophone"); }
    void SetAutoPrintOption(int) override {}
};

// The results page: its view handlers may set the flags the status panel reads.
struct Results : pages::ResultsPage {
    Log& log;
    std::function<void()> onLoadCell;
    explicit Results(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("results.BringToFront"); }
    void optSummary_Click() override { log.push_back("results.optSummary_Click"); }
    void optAccel_Click() override { log.push_back("results.optAccel_Click"); }
    // Logs the click first and then runs onLoadCell if one is set, so anything the callback does
    // lands after this entry in the log; an empty function is skipped.
    void optLoadCell_Click() override {
        log.push_back("results.optLoadCell_Click");
        if (onLoadCell) onLoadCell();
    }
    void optRef_Click() override { log.push_back("results.optRef_Click"); }
    void SetLoadCellOptionColour(pages::Colour) override {}
    // Logs the colour by name, for example results.optRef=green.
    void SetRefOptionColour(pages::Colour c) override { log.push_back("results.optRef=" + colourName(c)); }
    void SetSummaryOptionColour(pages::Colour) override {}
    void SelectAccelOption() override {}
    void SetCommentText(const std::string&) override {}
};

struct RefReview : pages::RefReviewPage {
    Log& log;
    explicit RefReview(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("refReview.BringToFront"); }
    // Always reports the reference calibration as good and overwrites the message with the fixed
    // text unused.
    bool RefCalGood(std::string& m) override {
        log.push_back("refReview.RefCalGood");
        m = "unused";
        return true;
    }
};

struct MainMenu : pages::MainMenuPage {
    Log& log;
    explicit MainMenu(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("mainMenu.BringToFront"); }
    void cmdEditSetup_Click() override {}
    void cmdCalLoadCell_Click() override {}
    void cmdRefCalDefAccel_Click() override {}
    void cmdRelativeCal_Click() override {}
    void SetEditSetupColour(pages::Colour) override {}
    void SetCalLoadCellEnabled(bool) override {}
    void SetCalLoadCellColour(pages::Colour) override {}
    void SetRefCalDefAccelEnabled(bool) override {}
    void SetRefCalDefAccelColour(pages::Colour) override {}
    // Only BringToFront and this setter log on the main menu fake; its clicks and colour setters
    // are silent.
    void SetStatusFrameVisible(bool v) override { log.push_back(std::string("mainMenu.fraStatus.visible=") + (v ? "1" : "0")); }
};

// Keeps no log. Because valid starts false, IsAccelDailyCalValid reports an invalid daily
// calibration until a test sets it to true.
struct Accel : pages::AccelCheck {
    bool valid = false;
    bool IsAccelDailyCalValid() override { return valid; }
    void ComputeAccelFlipCalibration() override {}
};

struct Master : pages::MasterWindow {
    Log& log;
    explicit Master(Log& l) : log(l) {}
    void SetSetupMenuEnabled(bool) override {}
    void SetLoadCellMenuEnabled(bool) override {}
    void SetSensorsMenuEnabled(bool) override {}
    void SetCaption(const std::string&) override {}
    // EndProgram is the only logged call on the master window, so a test can see whether the
    // program was asked to end.
    void EndProgram() override { log.push_back("master.EndProgram"); }
};

// Every fake, wired into one registry (the page under test is added by the test).
struct Fakes {
    // Declared first so it is constructed before every fake that binds a reference to it; moving
    // it below them would hand those fakes a reference to a vector not yet built.
    Log log;
    Setup setup{log};
    Prerequisites prerequisites{log};
    Flip flip{log};
    TrialDriver trialDriver{log};
    CenterRelative centerRelative{log};
    Relative relative{log};
    Results results{log};
    RefReview refReview{log};
    MainMenu mainMenu{log};
    Accel accel;
    Master master{log};
    // Points into this object's own members, so a Fakes must stay where it was built; a copy would
    // still point at the original's fakes.
    pages::Pages registry;

    // Wires eleven fakes into the registry; any registry slot not assigned here keeps whatever
    // default pages::Pages gives it.
    Fakes() {
        registry.setup = &setup;
        registry.prerequisites = &prerequisites;
        registry.flipCalibration = &flip;
        registry.trialDriver = &trialDriver;
        registry.centerRelative = &centerRelative;
        registry.relative = &relative;
        registry.results = &results;
        registry.refReview = &refReview;
        registry.mainMenu = &mainMenu;
        registry.accel = &accel;
        registry.master = &master;
    }
};

}  // namespace menutest
