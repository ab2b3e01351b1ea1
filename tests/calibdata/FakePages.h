/*
 * Fakes of the setup, main menu, results and master pages, built so that tests can watch what the
 * calibration data layer asks the pages to do. Each fake holds a reference to one Recorder, and
 * every logged call goes through Recorder::hit. That call appends the call name and its formatted
 * arguments, then throws if the name matches failIn. FakePages is itself that Recorder and owns
 * the four fakes, so the fakes share one log and one failure switch. Setters also keep the last
 * value they were given, so a test can read the resulting control state alongside the log.
 */
#pragma once
// Recording fakes of the pages the calibration data layer reaches (setup page, main menu
// page, results page, main window). Every call goes into one shared log, in order, with its
// arguments, so a test can check what happened and when:
//
//   calibtest::FakePages fakes;
//   pages::Pages& pages = fakes.pages;
//   fakes.setup.onReadFWDConfig = [&](const std::string& path) { state.NumberOfDeflectionSensors = 3; };
//   fakes.failIn = "frmSetup.optFWDClick";   // that call throws std::runtime_error
//   ...
//   EXPECT_THAT(fakes.log, Contains("frmSetup.SetNumHeightsIndex(0)"));
//
// The setup page holds a real PDDXFile as its pdxFWDWarmUp.
#include "calibdata/PDDXModel.h"
#include "calibdata/PageServices.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace calibtest {

using Log = std::vector<std::string>;

// Turns a colour into the word used in log entries. A colour with no case here is logged as its
// number, so it still shows up in the log.
inline std::string colourName(pages::Colour c) {
    switch (c) {
    case pages::ColourGreen: return "green";
    case pages::ColourLightCyan: return "light cyan";
    case pages::ColourLightOrange: return "light orange";
    case pages::ColourLightYellow: return "light yellow";
    case pages::ColourRed: return "red";
    case pages::ColourWindowBackground: return "window background";
    default: return std::to_string(c);
    }
}
// Gives "true" or "false" for log arguments rather than 1 or 0.
inline std::string boolName(bool b) { return b ? "true" : "false"; }

// The log and the name of the one call that fails, shared by the fakes of one test.
struct Recorder {
    Log log;
    std::string failIn;  // a call name such as "frmSetup.ReadFWDConfig": that call throws
    // An empty args string logs only the bare name. For example, SetNumHeightsIndex(0) logs
    // "frmSetup.SetNumHeightsIndex(0)", but SetCommentText("") logs "frmSetup.SetCommentText" with
    // no parentheses.
    void hit(const std::string& name, const std::string& args = {}) {
        log.push_back(args.empty() ? name : name + "(" + args + ")");
        // The entry is pushed before the throw, so a failing call still appears in the log. Only
        // the name is compared, not the arguments, so every call of that name throws, each time.
        // An empty failIn turns failures off.
        if (!failIn.empty() && failIn == name) throw std::runtime_error(name + " failed");
    }
};

struct FakeSetupPage : pages::SetupPage {
    // This is a reference to the Recorder, which must outlive the fake; FakePages keeps that true
    // by being the Recorder itself.
    Recorder& rec;
    // This file object is handed out by reference from pdxFWDWarmUp, so changes made by the code
    // under test stay in this fake.
    PDDXFile warmUp;
    // Run by ReadCalCenterConfig / ReadFWDConfig after they are logged: a test puts here
    // what the real page would set from the file.
    std::function<void(const std::string&)> onReadCalCenterConfig;
    std::function<void(const std::string&)> onReadFWDConfig;
    // The controls' last values.
    std::string simDataLocation, commentText;
    // The value -99 lets a test tell a setter that was never called from one called with 0.
    int numHeightsIndex = -99, numDropsCount = -99;
    // readFWDConfigEnabled starts true, so the log shows whether the code ever disabled it.
    bool english = false, readFWDConfigEnabled = true;
    pages::Colour sectionColour = pages::ColourWindowBackground;

    explicit FakeSetupPage(Recorder& r) : rec(r) {}
    void BringToFront() override { rec.hit("frmSetup.BringToFront"); }
    PDDXFile& pdxFWDWarmUp() override { return warmUp; }
    void cmdReadCalCenter_Click() override { rec.hit("frmSetup.cmdReadCalCenter_Click"); }
    void ReadCalCenterConfig(const std::string& f) override {
        rec.hit("frmSetup.ReadCalCenterConfig", f);
        // The hook runs only after hit returns. If failIn names this call, the throw comes first
        // and the hook never runs.
        if (onReadCalCenterConfig) onReadCalCenterConfig(f);
    }
    void ReadFWDConfig(const std::string& f) override {
        rec.hit("frmSetup.ReadFWDConfig", f);
        if (onReadFWDConfig) onReadFWDConfig(f);
    }
    void CalCenterOptions() override { rec.hit("frmSetup.CalCenterOptions"); }
    void FrameCalCenterUpdate() override { rec.hit("frmSetup.FrameCalCenterUpdate"); }
    void optFWDClick() override { rec.hit("frmSetup.optFWDClick"); }
    void AllowCalibration() override { rec.hit("frmSetup.AllowCalibration"); }
    void optCalCenter_Click() override { rec.hit("frmSetup.optCalCenter_Click"); }
    void txtFWDDataFolder_validate() override { rec.hit("frmSetup.txtFWDDataFolder_validate"); }
    void txtSimDataLocation_validate() override { rec.hit("frmSetup.txtSimDataLocation_validate"); }
    void SetSimulationRowVisible(bool v) override { rec.hit("frmSetup.SetSimulationRowVisible", boolName(v)); }
    // The getter is not logged. It returns what SetSimDataLocation last stored, or an empty string
    // before any call.
    std::string SimDataLocation() const override { return simDataLocation; }
    void SetSimDataLocation(const std::string& f) override {
        rec.hit("frmSetup.SetSimDataLocation", f);
        simDataLocation = f;
    }
    // This always returns an empty folder and is not logged.
    std::string FWDDataFolder() const override { return {}; }
    void SetAutoPrintOption(int item) override { rec.hit("frmSetup.SetAutoPrintOption", std::to_string(item)); }
    // This returns the colour last given to SetSectionColours, or window background before any
    // call.
    pages::Colour GeneralSectionColour() const override { return sectionColour; }
    void SetSectionColours(pages::Colour c) override {
        rec.hit("frmSetup.SetSectionColours", colourName(c));
        sectionColour = c;
    }
    void SetNumHeightsIndex(int i) override {
        rec.hit("frmSetup.SetNumHeightsIndex", std::to_string(i));
        numHeightsIndex = i;
    }
    void SetNumDropsIndexForCount(int n) override {
        rec.hit("frmSetup.SetNumDropsIndexForCount", std::to_string(n));
        numDropsCount = n;
    }
    void SelectGeneralSection() override { rec.hit("frmSetup.SelectGeneralSection"); }
    void SetUnitsOptions(bool e) override {
        rec.hit("frmSetup.SetUnitsOptions", boolName(e));
        english = e;
    }
    void SetReadFWDConfigEnabled(bool e) override {
        rec.hit("frmSetup.SetReadFWDConfigEnabled", boolName(e));
        readFWDConfigEnabled = e;
    }
    void SetCommentText(const std::string& t) override {
        rec.hit("frmSetup.SetCommentText", t);
        commentText = t;
    }
    void SetReadCalCenterVisible(bool v) override { rec.hit("frmSetup.SetReadCalCenterVisible", boolName(v)); }
    void SetWriteCalCenterVisible(bool v) override { rec.hit("frmSetup.SetWriteCalCenterVisible", boolName(v)); }
    void ShowCalCenterFrame() override { rec.hit("frmSetup.ShowCalCenterFrame"); }
};

// The main menu fake only logs its calls; it keeps no control state.
struct FakeMainMenuPage : pages::MainMenuPage {
    Recorder& rec;
    explicit FakeMainMenuPage(Recorder& r) : rec(r) {}
    void BringToFront() override { rec.hit("frmMainMenu.BringToFront"); }
    void cmdEditSetup_Click() override { rec.hit("frmMainMenu.cmdEditSetup_Click"); }
    void cmdCalLoadCell_Click() override { rec.hit("frmMainMenu.cmdCalLoadCell_Click"); }
    void cmdRefCalDefAccel_Click() override { rec.hit("frmMainMenu.cmdRefCalDefAccel_Click"); }
    void cmdRelativeCal_Click() override { rec.hit("frmMainMenu.cmdRelativeCal_Click"); }
    void SetEditSetupColour(pages::Colour c) override { rec.hit("frmMainMenu.SetEditSetupColour", colourName(c)); }
    void SetCalLoadCellEnabled(bool e) override { rec.hit("frmMainMenu.SetCalLoadCellEnabled", boolName(e)); }
    void SetCalLoadCellColour(pages::Colour c) override { rec.hit("frmMainMenu.SetCalLoadCellColour", colourName(c)); }
    void SetRefCalDefAccelEnabled(bool e) override { rec.hit("frmMainMenu.SetRefCalDefAccelEnabled", boolName(e)); }
    void SetRefCalDefAccelColour(pages::Colour c) override {
        rec.hit("frmMainMenu.SetRefCalDefAccelColour", colourName(c));
    }
};

struct FakeResultsPage : pages::ResultsPage {
    Recorder& rec;
    // This holds the last text given to SetCommentText, so a test can read it apart from the log.
    std::string commentText;
    explicit FakeResultsPage(Recorder& r) : rec(r) {}
    void BringToFront() override { rec.hit("frmResults.BringToFront"); }
    void optSummary_Click() override { rec.hit("frmResults.optSummary_Click"); }
    void optAccel_Click() override { rec.hit("frmResults.optAccel_Click"); }
    void optLoadCell_Click() override { rec.hit("frmResults.optLoadCell_Click"); }
    void optRef_Click() override { rec.hit("frmResults.optRef_Click"); }
    void SetLoadCellOptionColour(pages::Colour c) override {
        rec.hit("frmResults.SetLoadCellOptionColour", colourName(c));
    }
    void SetRefOptionColour(pages::Colour c) override { rec.hit("frmResults.SetRefOptionColour", colourName(c)); }
    void SetSummaryOptionColour(pages::Colour c) override {
        rec.hit("frmResults.SetSummaryOptionColour", colourName(c));
    }
    void SelectAccelOption() override { rec.hit("frmResults.SelectAccelOption"); }
    void SetCommentText(const std::string& t) override {
        rec.hit("frmResults.SetCommentText", t);
        commentText = t;
    }
};

// Each master window call is logged with its argument; nothing is stored.
struct FakeMasterWindow : pages::MasterWindow {
    Recorder& rec;
    explicit FakeMasterWindow(Recorder& r) : rec(r) {}
    void SetSetupMenuEnabled(bool e) override { rec.hit("frmMaster.SetSetupMenuEnabled", boolName(e)); }
    void SetLoadCellMenuEnabled(bool e) override { rec.hit("frmMaster.SetLoadCellMenuEnabled", boolName(e)); }
    void SetSensorsMenuEnabled(bool e) override { rec.hit("frmMaster.SetSensorsMenuEnabled", boolName(e)); }
    void SetCaption(const std::string& c) override { rec.hit("frmMaster.SetCaption", c); }
};

// The four fakes wired into one registry.
struct FakePages : Recorder {
    // Base classes are built before members, so the Recorder part is complete when each fake binds
    // its reference to *this.
    FakeSetupPage setup{*this};
    FakeMainMenuPage mainMenu{*this};
    FakeResultsPage results{*this};
    FakeMasterWindow master{*this};
    // The registry is filled in by the constructor with the addresses of the four fakes above.
    pages::Pages pages;
    FakePages() {
        pages.setup = &setup;
        pages.mainMenu = &mainMenu;
        pages.results = &results;
        pages.master = &master;
    }
    // Copying is deleted because the registry pointers and the fakes' Recorder references all
    // point into this object; a copy would still point at the original.
    FakePages(const FakePages&) = delete;
    FakePages& operator=(const FakePages&) = delete;
};

}  // namespace calibtest
