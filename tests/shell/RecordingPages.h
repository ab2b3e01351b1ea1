#pragma once
// Recording fakes of the pages the header's Main Menu button reaches: every call is
// written into one shared log, in order, so a test can check what happened and when.
#include "calibdata/PageServices.h"
#include "shell/Clone.h"
#include "shell/PageLinks.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace shelltest {

using Log = std::vector<std::string>;

// Names only green and light yellow. Every other colour is logged as its number, so a button set
// to another colour shows frmMainMenu.cmdEditSetup= followed by digits.
inline std::string colourName(pages::Colour c) {
    if (c == pages::ColourGreen) return "green";
    if (c == pages::ColourLightYellow) return "light yellow";
    return std::to_string(c);
}

// Setup fake that logs only its action calls; its getters return empty strings and its setters
// discard their argument, so folder and option changes leave no trace.
struct RecSetup : pages::SetupPage {
    Log& log;
    // Returned by GeneralSectionColour, so a test controls which colour the code under test reads
    // for the general section.
    pages::Colour general = pages::ColourWindowBackground;
    explicit RecSetup(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmSetup.BringToFront"); }
    // Throws because the fake has no file to hand out; reaching it fails the test with an
    // exception.
    PDDXFile& pdxFWDWarmUp() override { throw std::logic_error("not used here"); }
    void cmdReadCalCenter_Click() override { log.push_back("frmSetup.cmdReadCalCenter_Click"); }
    void ReadCalCenterConfig(const std::string&) override { log.push_back("frmSetup.ReadCalCenterConfig"); }
    void ReadFWDConfig(const std::string&) override { log.push_back("frmSetup.ReadFWDConfig"); }
    void CalCenterOptions() override { log.push_back("frmSetup.CalCenterOptions"); }
    void FrameCalCenterUpdate() override { log.push_back("frmSetup.FrameCalCenterUpdate"); }
    void optFWDClick() override { log.push_back("frmSetup.optFWDClick"); }
    void AllowCalibration() override { log.push_back("frmSetup.AllowCalibration"); }
    void optCalCenter_Click() override { log.push_back("frmSetup.optCalCenter_Click"); }
    void txtFWDDataFolder_validate() override {}
    void txtSimDataLocation_validate() override {}
    void SetSimulationRowVisible(bool) override {}
    std::string SimDataLocation() const override { return {}; }
    void SetSimDataLocation(const std::string&) override {}
    std::string FWDDataFolder() const override { return {}; }
    void SetAutoPrintOption(int) override {}
    pages::Colour GeneralSectionColour() const override { return general; }
    void SetSectionColours(pages::Colour) override {}
    void SetNumHeightsIndex(int) override {}
    void SetNumDropsIndexForCount(int) override {}
    void SelectGeneralSection() override {}
    void SetUnitsOptions(bool) override {}
    void SetReadFWDConfigEnabled(bool) override {}
    void SetCommentText(const std::string&) override {}
    void SetReadCalCenterVisible(bool) override {}
    void SetWriteCalCenterVisible(bool) override {}
    void ShowCalCenterFrame() override {}
};

struct RecMainMenu : pages::MainMenuPage {
    Log& log;
    explicit RecMainMenu(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmMainMenu.BringToFront"); }
    void cmdEditSetup_Click() override { log.push_back("frmMainMenu.cmdEditSetup_Click"); }
    void cmdCalLoadCell_Click() override { log.push_back("frmMainMenu.cmdCalLoadCell_Click"); }
    void cmdRefCalDefAccel_Click() override { log.push_back("frmMainMenu.cmdRefCalDefAccel_Click"); }
    void cmdRelativeCal_Click() override { log.push_back("frmMainMenu.cmdRelativeCal_Click"); }
    // The only setter on this fake that logs, and it records the colour by name.
    void SetEditSetupColour(pages::Colour c) override { log.push_back("frmMainMenu.cmdEditSetup=" + colourName(c)); }
    void SetCalLoadCellEnabled(bool) override {}
    void SetCalLoadCellColour(pages::Colour) override {}
    void SetRefCalDefAccelEnabled(bool) override {}
    void SetRefCalDefAccelColour(pages::Colour) override {}
};

struct RecFlip : pages::FlipCalibrationPage {
    Log& log;
    explicit RecFlip(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmFlipCalibration.BringToFront"); }
    void Start() override { log.push_back("frmFlipCalibration.Start"); }
    // The prompt is written inside parentheses so a test can check the exact text that was passed.
    void StopTest(const std::string& prompt) override { log.push_back("frmFlipCalibration.StopTest(" + prompt + ")"); }
    void cmdAbort_Click() override { log.push_back("frmFlipCalibration.cmdAbort_Click"); }
};

struct RecTrialDriver : pages::TrialDriverPage {
    Log& log;
    explicit RecTrialDriver(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmOrvane_Accel.BringToFront"); }
    void Orvane() override { log.push_back("frmOrvane_Accel.Orvane"); }
    // Timer switches are logged as on or off, for example frmOrvane_Accel.TimerAccel=on, so a test
    // can check the order in which timers are started and stopped.
    void SetTimerAccelEnabled(bool on) override { log.push_back(std::string("frmOrvane_Accel.TimerAccel=") + (on ? "on" : "off")); }
};

struct RecDrop : pages::DropPage {
    Log& log;
    explicit RecDrop(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmOrvane_AccelDrop.BringToFront"); }
    void ClearDropResults() override { log.push_back("frmOrvane_AccelDrop.ClearDropResults"); }
    void SetTimerDropEnabled(bool on) override { log.push_back(std::string("frmOrvane_AccelDrop.TimerDrop=") + (on ? "on" : "off")); }
};

struct RecTrigger : pages::TriggerPage {
    Log& log;
    explicit RecTrigger(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmOrvane_AccelTrigger.BringToFront"); }
    void LoadStart() override { log.push_back("frmOrvane_AccelTrigger.LoadStart"); }
    // Logs the call but leaves the drop count it was passed unchanged.
    void NumDropsStart(std::int16_t&) override { log.push_back("frmOrvane_AccelTrigger.NumDropsStart"); }
    void SetTimerDropEnabled(bool on) override { log.push_back(std::string("frmOrvane_AccelTrigger.TimerDrop=") + (on ? "on" : "off")); }
};

struct RecFWDData : pages::FWDDataPage {
    Log& log;
    explicit RecFWDData(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmGetFWDData.BringToFront"); }
    void Start() override { log.push_back("frmGetFWDData.Start"); }
    void cmdReject_Click() override { log.push_back("frmGetFWDData.cmdReject_Click"); }
};

struct RecCenterRelative : pages::CenterRelativePage {
    Log& log;
    explicit RecCenterRelative(Log& l) : log(l) {}
    void BringToFront() override { log.push_back("frmCenterRelative.BringToFront"); }
    void Start() override { log.push_back("frmCenterRelative.Start"); }
};

// Board link fake. It is not put into the registry below, so a test reaches it through the board
// member.
struct RecBoard : shell::BoardLink {
    Log& log;
    explicit RecBoard(Log& l) : log(l) {}
    void StopAcq() override { log.push_back("frmKUSB.StopAcq"); }
};

// A header as Clone sees it: logs each write it receives.
struct RecHeader : shell::CloneHeader {
    Log& log;
    explicit RecHeader(Log& l) : log(l) {}
    // Each header field is logged with its new text after an equals sign, for example
    // header.BoardName= followed by the name; nothing is stored.
    void setBoardName(const std::string& t) override { log.push_back("header.BoardName=" + t); }
    void setProcedureName(const std::string& t) override { log.push_back("header.ProcedureName=" + t); }
    void setFWDOwnerName(const std::string& t) override { log.push_back("header.FWDOwnerName=" + t); }
    void setFWDNameCtrl(const std::string& t) override { log.push_back("header.FWDNameCtrl=" + t); }
};

// Every page the button reaches, wired into one registry.
struct RecordingPages {
    // Declared first so it exists before the fakes that hold references to it are built.
    Log log;
    RecSetup setup{log};
    RecMainMenu mainMenu{log};
    RecFlip flip{log};
    RecTrialDriver trialDriver{log};
    RecDrop drop{log};
    RecTrigger trigger{log};
    RecFWDData fwdData{log};
    RecCenterRelative centerRelative{log};
    RecBoard board{log};
    // Holds pointers into this object, so a RecordingPages must not be copied after construction,
    // or the copy's registry would point at the original's fakes.
    pages::Pages registry;

    // Wires eight fakes into the registry and leaves board out; slots not assigned here keep the
    // pages::Pages defaults.
    RecordingPages() {
        registry.setup = &setup;
        registry.mainMenu = &mainMenu;
        registry.flipCalibration = &flip;
        registry.trialDriver = &trialDriver;
        registry.drop = &drop;
        registry.trigger = &trigger;
        registry.fwdData = &fwdData;
        registry.centerRelative = &centerRelative;
    }
};

}  // namespace shelltest
