#pragma once
// What the calibration data layer (saving and restoring an interim calibration, the
// lifecycle, the dispatcher) and the shell need of pages that live higher up: the setup,
// prerequisite and flip-calibration pages, the drop pages, the FWD data and review pages,
// the relative calibration pages, the results page, and the shell's own main menu, start
// page and main window. Each page implements its interface; the program wires the real
// pages into one `Pages` registry at start-up and tests wire recording fakes. No interface
// has a do-nothing default: a page that forgets an operation does not compile (the
// do-nothing and recording versions for tests are in tests/support).
//
// Colours are classic colour numbers (&HBBGGRR) from the palette, so that this layer stays
// free of Qt.
#include "calibdata/Palette.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calibdata {

class PDDXFile;
class PDDXSource;
struct StandPicture;

namespace pages {

// Every page can be brought to the front of the main window.
class Page {
public:
    virtual ~Page() = default;
    virtual void BringToFront() = 0;
};

// The setup page (frmSetup).
class SetupPage : public Page {
public:
    virtual PDDXFile& pdxFWDWarmUp() = 0;
    virtual void cmdReadCalCenter_Click() = 0;
    virtual void ReadCalCenterConfig(const std::string& fileName) = 0;
    virtual void ReadFWDConfig(const std::string& fileName) = 0;
    // The same two readings of a text already read and checked whole (a continued
    // calibration's save): the values are taken from it, nothing is read from disk again and
    // nothing checked again.
    virtual void TakeCalCenterConfig(const PDDXSource& checked) = 0;
    virtual void TakeFWDConfig(const PDDXSource& checked) = 0;
    virtual void CalCenterOptions() = 0;
    virtual void FrameCalCenterUpdate() = 0;
    virtual void optFWDClick() = 0;
    virtual void AllowCalibration() = 0;
    virtual void optCalCenter_Click() = 0;
    virtual void txtFWDDataFolder_validate() = 0;
    virtual void txtSimDataLocation_validate() = 0;

    // Controls the lower layers read or set.
    virtual void SetSimulationRowVisible(bool visible) = 0;   // Label2_4, txtSimDataLocation, cmdBrowse
    virtual std::string SimDataLocation() const = 0;          // txtSimDataLocation
    virtual void SetSimDataLocation(const std::string& folder) = 0;
    virtual std::string FWDDataFolder() const = 0;            // txtFWDDataFolder
    virtual void SetFWDDataFolder(const std::string& folder) = 0;  // txtFWDDataFolder
    virtual void SetAutoPrintOption(int item) = 0;            // optAutoPrint_<item> chosen: runs its click handler
    virtual Colour GeneralSectionColour() const = 0;          // optGeneral background
    virtual void SetSectionColours(Colour colour) = 0;        // optGeneral, optFWD, optCalCenter, optDataAcq
    virtual void SetNumHeightsIndex(int listIndex) = 0;       // cboNumHeights
    virtual void SetNumDropsIndexForCount(int dropsPerLevel) = 0;  // cboNumDrops: count minus first entry
    virtual void SelectGeneralSection() = 0;                  // optGeneral chosen
    virtual void SetUnitsOptions(bool english) = 0;           // optEnglish / optMetric
    virtual void SetReadFWDConfigEnabled(bool enabled) = 0;   // cmdReadFWDConfig
    virtual void SetCommentText(const std::string& text) = 0; // txtComment
    virtual void SetReadCalCenterVisible(bool visible) = 0;   // cmdReadCalCenter
    virtual void SetWriteCalCenterVisible(bool visible) = 0;  // cmdWriteCalCenter
    virtual void ShowCalCenterFrame() = 0;                    // fraCalCenter to the front
    // Controls that starting a calibration sets.
    virtual void SelectCalCenterOption() = 0;                        // optCalCenter chosen (no click handler)
    virtual void SetGeneralOptionVisible(bool visible) = 0;          // optGeneral
    virtual void SetFWDOptionVisible(bool visible) = 0;              // optFWD
    virtual void SetApproveOrvaneCenterVisible(bool visible) = 0;    // cmdApproveOrvaneCenter
    virtual void SetNumHeightsColour(Colour colour) = 0;             // cboNumHeights background
    // The FWD's calibration data sets, for the calibration files the results page writes.
    // UpdateWarmUp brings pdxFWDWarmUp up to date and stops at its first failure: the text
    // to show the operator, nothing when it succeeded.
    virtual std::optional<std::string> UpdateWarmUp() = 0;
    // Writes the FWD's calibration data set to a file; throws plat::FileError when it cannot.
    virtual void SaveOrvaneDDX(const std::string& fileName) = 0;
    virtual PDDXFile& pdxOrvaneDDX() = 0;
    // The texts of the boxes with the dates of the FWD's last load cell and sensor
    // calibrations at a center (txtFWDLCCalDate, txtFWDSensorCalDate).
    virtual std::string FWDLCCalDateText() const = 0;
    virtual std::string FWDSensorCalDateText() const = 0;
    // The page buttons' backgrounds an accepted flip calibration reads.
    virtual Colour FWDOptionColour() const = 0;        // optFWD
    virtual Colour CalCenterOptionColour() const = 0;  // optCalCenter
    // What the trigger-level and number-of-drops page sets on the sequence section.
    virtual void SetTriggerLevelColour(Colour colour) = 0;         // cmdTriggerLevel background
    virtual void SetAccelTriggerText(const std::string& text) = 0; // AccelTrigger
    virtual void SetTestSequenceVisible(bool visible) = 0;         // fraTestSequence
    virtual void SetNumberDropsVisible(bool visible) = 0;          // cmdNumberDrops
    virtual void SetNumberDropsColour(Colour colour) = 0;          // cmdNumberDrops background
    virtual void FocusNumberDrops() = 0;                           // cmdNumberDrops gets the focus
    virtual void SetLoadCellOnlyEnabled(bool enabled) = 0;         // cmdLoadCellOnly_1
    virtual void SetApproveCalSeqColour(Colour colour) = 0;        // cmdApproveCalSeq background
    virtual void SetApproveCalSeqEnabled(bool enabled) = 0;        // cmdApproveCalSeq
    virtual void SetApproveCalSeqVisible(bool visible) = 0;        // cmdApproveCalSeq
    // cboNumDrops emptied and filled with firstCount to 10; its first entry chosen (its
    // selection handler runs).
    virtual void FillNumDrops(int firstCount) = 0;
    virtual void SetNumDropsColour(Colour colour) = 0;             // cboNumDrops background
    virtual void SetGeneralOptionColour(Colour colour) = 0;        // optGeneral background
    virtual void SetNextVisible(bool visible) = 0;                 // cmdNext
};

// The prerequisite checklist (frmPrerequisites).
class PrerequisitesPage : public Page {
public:
    virtual bool PrerequisitesMet(std::int32_t& procedure) = 0;
    virtual void ResetPreReq() = 0;
    virtual bool Check0Enabled() const = 0;
    virtual void FocusCheck0() = 0;
    // The stand pictures pctGeoStand / pctSeisStand and their labels lblSensor_N / lblSeis_N.
    virtual void ShowStandPicture(const StandPicture& picture) = 0;
    // A trial starts: the checklist is shown, its last item cleared (no item action),
    // enabled and focused, its Next hidden, and for a sensor trial the stand picture shown.
    virtual void PrepareForNextTrial() = 0;
};

// The daily flip calibration of the reference accelerometer (frmFlipCalibration).
class FlipCalibrationPage : public Page {
public:
    virtual void Start() = 0;
    virtual void StopTest(const std::string& prompt) = 0;
    virtual void cmdAbort_Click() = 0;
    virtual void SetAccelID(const std::string& id) = 0;  // txtAccelID
};

// The trial driver (frmOrvane_Accel).
class TrialDriverPage : public Page {
public:
    virtual void Orvane() = 0;
    virtual void SetTimerAccelEnabled(bool enabled) = 0;  // TimerAccel
    // After an accepted drop: refreshes the drop table and moves on to the next drop.
    virtual void GetResults() = 0;
};

// The drop page (frmOrvane_AccelDrop).
class DropPage : public Page {
public:
    virtual void ClearDropResults() = 0;
    virtual void SetTimerDropEnabled(bool enabled) = 0;  // TimerDrop
    virtual void SetAcceptCaption(const std::string& caption) = 0;  // cmdAccept ("Accept", "&Return")
    // Captures, analyses, shows and stores the drop DropIndex of the trial.
    virtual void Start() = 0;
    // Shows again the stored drop `index` of the trial (DropReviewMode is set).
    virtual void StartReview(std::int16_t index) = 0;
};

// The trigger-level and number-of-drops page (frmOrvane_AccelTrigger).
class TriggerPage : public Page {
public:
    virtual void LoadStart() = 0;
    virtual void NumDropsStart(std::int16_t& stage) = 0;
    virtual void SetTimerDropEnabled(bool enabled) = 0;  // TimerDrop
    // What the sequence section's two buttons set before their procedure begins: the trigger
    // level (StartingTrigger, the page's colour, captions and tool tips), the number of drops.
    virtual void SetUpTriggerLevel(double startingTrigger) = 0;
    virtual void SetUpNumberDrops() = 0;
};

// The FWD data step (frmGetFWDData).
class FWDDataPage : public Page {
public:
    virtual void Start() = 0;
    virtual void cmdReject_Click() = 0;
    // Accepts the trial whose FWD data were read (the plot page's accept button).
    virtual void AcceptTrial() = 0;
    virtual void PrintReport() = 0;                   // the trial report
    virtual void ClearFileName() = 0;                 // txtFilename emptied
    virtual void SetAcceptVisible(bool visible) = 0;  // cmdAccept
    virtual void MakeBrowseDefault() = 0;             // cmdBrowse becomes the default button
    // What the regression plot reads and sets: the texts of the shown fit's boxes, the
    // accept button's caption, and the sensor (1-based) that the plot's arrows step to,
    // shown with its fit and readings.
    virtual std::string InitialGainText() const = 0;  // txtInitialGain
    virtual std::string AdjFactorText() const = 0;    // txtAdjFactor
    virtual std::string GainText() const = 0;         // txtGain
    virtual void SetAcceptCaption(const std::string& caption) = 0;  // cmdAccept
    virtual void ShowPlottedSensor(int sensorNumber) = 0;
};

// The regression plot (frmRegressionPlot).
class RegressionPlotPage : public Page {
public:
    // Plots the fit of sensor `sensorNum` (1-based; the load cell in a load cell trial)
    // read from `fileName`, whose standard error is `stdErr`.
    virtual void PlotGraph(std::string& fileName, std::int16_t& sensorNum, double& stdErr) = 0;
    virtual void SetFileNameText(const std::string& name) = 0;  // the file name box
    virtual void SetHelpContextID(int context) = 0;
};

// The reference review (frmRefReview).
class RefReviewPage : public Page {
public:
    virtual bool RefCalGood(std::string& message) = 0;
    virtual void Start() = 0;  // reviews the trial just fitted
    virtual void SetHelpContextID(int context) = 0;
    virtual void ResetRefCalGrid() = 0;  // the summary of the trials
    virtual void CalcRefStats() = 0;     // the per-sensor statistics the page keeps
    virtual void RefCalcStats(std::int16_t& trial) = 0;  // one trial's statistics (from 0)
};

// The field relative calibration set-up (frmRelative).
class RelativePage : public Page {
public:
    virtual void Start() = 0;
    virtual void SetupMonthly() = 0;
    virtual void SetupGeophone() = 0;
    virtual void SetAutoPrintOption(int item) = 0;  // optAutoPrint_<item> chosen
    virtual void SetNextVisible(bool visible) = 0;  // cmdNext
};

// The field relative results (frmRelResults).
class RelResultsPage : public Page {
public:
    virtual void cmdNext_Click() = 0;
    virtual void OutputFinalField() = 0;
    virtual void OutputFinalReplace() = 0;
    // Shows the page and analyses every test location of a field trial's data set;
    // replacedSensor 1..N, or 0 for none.
    virtual void Start(PDDXFile& pddx, int replacedSensor) = 0;
    virtual void SetTrialCaption(const std::string& caption) = 0;  // lblTrialNumber
    virtual void SetTrialColour(Colour colour) = 0;                // fraTrialNumber background
    virtual void SetNextVisible(bool visible) = 0;                 // cmdNext
};

// The relative calibration at the center (frmCenterRelative).
class CenterRelativePage : public Page {
public:
    virtual void Start() = 0;
    // Counts the trial on the page as accepted (the plot page's Accept).
    virtual void AcceptRelativeTrial() = 0;
    // The stand pictures pctGeoStand / pctSeisStand and their labels lblSensor_N / lblSeis_N.
    virtual void ShowStandPicture(const StandPicture& picture) = 0;
    // What the plot page and the trial report read: txtStandardError_N, UnitLabel_N
    // (N = 0 the page's unit, 1 the other one) and txtFilename.
    virtual std::string StandardErrorText(int index) const = 0;
    virtual std::string UnitLabelText(int index) const = 0;
    virtual std::string FileNameText() const = 0;
};

// The relative plot page (frmCenterRelPlot), of the center and the field relative trials.
class RelativePlotPage : public Page {
public:
    virtual void SetAcceptColour(Colour colour) = 0;  // cmdNext background
};

// The results page (frmResults).
class ResultsPage : public Page {
public:
    virtual void optSummary_Click() = 0;
    virtual void optAccel_Click() = 0;
    virtual void optLoadCell_Click() = 0;
    virtual void optRef_Click() = 0;
    virtual void SetLoadCellOptionColour(Colour colour) = 0;  // optLoadCell background
    virtual void SetRefOptionColour(Colour colour) = 0;       // optRef background
    virtual void SetSummaryOptionColour(Colour colour) = 0;   // optSummary background
    virtual void SelectAccelOption() = 0;                     // optAccel chosen (runs optAccel_Click)
    virtual void SetCommentText(const std::string& text) = 0; // txtComment
    virtual void SelectLoadCellOption() = 0;  // optLoadCell chosen (runs optLoadCell_Click)
    virtual void FocusAcceptLoadCell() = 0;   // cmdAcceptLC gets the focus when visible and enabled
    virtual void SelectRefOption() = 0;       // optRef chosen (runs optRef_Click)
    virtual void SetAdditionalRelCalColour(Colour colour) = 0;  // cmdAdditionalRelCal background
    virtual void SetDelRefCalColour(Colour colour) = 0;         // cmdDelRefCal background
    virtual void SetReviewSensorsColour(Colour colour) = 0;     // cmdReviewSensors background
    virtual void FocusReviewSensors() = 0;    // cmdReviewSensors gets the focus when visible
    // Backgrounds that continuing a calibration reads.
    virtual Colour LoadCellOptionColour() const = 0;  // optLoadCell
    virtual Colour RefOptionColour() const = 0;       // optRef
    // Asks whether the operator is done with the calibration (the certificate asks first).
    virtual bool AreYouDone() = 0;
    virtual void SetRefCalLeftCol(int column) = 0;  // grdRefCal's first visible scrollable column
    // cmdAcceptReference gets the focus when visible and enabled.
    virtual void FocusAcceptReference() = 0;
    // The setup's availability rule: cmdAdditionalRefTrial and cmdLCTrial shown or hidden.
    virtual void SetTrialButtonsVisible(bool additionalRefTrial, bool lcTrial) = 0;
};

// The accelerometer routines of the setup subsystem: whether the daily flip calibration
// still holds (at most 480 minutes old, temperature within 5 degrees of the present one),
// and the adjusted accelerometer constants computed from it. ComputeAccelFlipCalibration
// returns false when the constants cannot be computed (ReportAccelCorrectionFailure tells
// the operator); no accelerometer capture may then use them.
class AccelCheck {
public:
    virtual ~AccelCheck() = default;
    virtual bool IsAccelDailyCalValid() = 0;
    [[nodiscard]] virtual bool ComputeAccelFlipCalibration() = 0;
};

// The values every page header shows (shell::Clone): a write reaches every header.
class HeaderValues {
public:
    virtual ~HeaderValues() = default;
    virtual void SetProcedureName(const std::string& text) = 0;
    virtual void SetFWDOwnerName(const std::string& text) = 0;
    virtual void SetFWDName(const std::string& text) = 0;
};

// The certificate page (frmReport).
class ReportPage : public Page {
public:
    // Fills the certificate from its template, shows it and saves its two copies. True when
    // both copies were written.
    virtual bool PrintReferenceCalReport() = 0;
};

// The important message page (frmShowFile).
class ShowFilePage : public Page {
public:
    virtual void ShowFile(const std::string& filePath, const std::string& title, const std::string& message) = 0;
};

// The main menu page (frmMainMenu).
class MainMenuPage : public Page {
public:
    virtual void cmdEditSetup_Click() = 0;
    virtual void cmdCalLoadCell_Click() = 0;
    virtual void cmdRefCalDefAccel_Click() = 0;
    virtual void cmdRelativeCal_Click() = 0;
    virtual void SetEditSetupColour(Colour colour) = 0;       // cmdEditSetup background
    virtual void SetCalLoadCellEnabled(bool enabled) = 0;     // cmdCalLoadCell
    virtual void SetCalLoadCellColour(Colour colour) = 0;
    virtual void SetRefCalDefAccelEnabled(bool enabled) = 0;  // cmdRefCalDefAccel
    virtual void SetRefCalDefAccelColour(Colour colour) = 0;
    // Further controls that starting, continuing or restoring a calibration and the field
    // relative pages set.
    virtual void SetStatusFrameVisible(bool visible) = 0;      // fraStatus
    virtual void SetAnnualFrameVisible(bool visible) = 0;      // fraAnnual
    virtual void SetReferenceFrameVisible(bool visible) = 0;   // fraReference
    virtual void SetMonthlyFrameVisible(bool visible) = 0;     // fraMonthly
    virtual void SetRelativeCalEnabled(bool enabled) = 0;      // cmdRelativeCal
    virtual void SetCalAccelerometerColour(Colour colour) = 0; // cmdCalAccelerometer background
    virtual void SetFWDDocColour(Colour colour) = 0;           // cmdFWDDoc background
    // cmdCalAccelerometer background as last set.
    virtual Colour CalAccelerometerColour() const = 0;
    // Starts the daily flip calibration (procedure 3).
    virtual void cmdCalAccelerometer_Click() = 0;
    // fraMonthly moved up to where fraAnnual stands.
    virtual void MoveMonthlyFrameUp() = 0;
};

// The start page (frmAbout).
class StartPage : public Page {
public:
    virtual void cmdRelativeCal_Click() = 0;
    // What start-up sets: the "Review Mode" label and the start button's caption, the
    // Open and Delete buttons, the update button.
    virtual void SetReviewMode(bool reviewMode) = 0;
    virtual void SetInterimButtonsEnabled(bool enabled) = 0;  // cmdOpenInterimCal, cmdDeleteInterim
    virtual void SetReadCalCenterEnabled(bool enabled) = 0;   // cmdReadCalCenterA
    // Hides the two operation frames and shows them again after the interval.
    virtual void HideOperationsForAWhile(int intervalMs) = 0;
};

// The main window (frmMaster): menu items other layers switch.
class MasterWindow {
public:
    virtual ~MasterWindow() = default;
    virtual void SetSetupMenuEnabled(bool enabled) = 0;     // Setup heading
    virtual void SetLoadCellMenuEnabled(bool enabled) = 0;  // Annual FWD Calibration / Load Cell
    virtual void SetSensorsMenuEnabled(bool enabled) = 0;   // Annual FWD Calibration / Deflection Sensors
    virtual void SetCaption(const std::string& caption) = 0;
    // Closes the acquisition windows and the main window with every page, without the
    // close question: the program ends. Called once the operator agreed to quit.
    virtual void EndProgram() = 0;
};

// The registry the program fills at start-up, where every member must be wired (see
// UnwiredRoles). Tests may leave members null to wire only what they use; callers check
// before use.
struct Pages {
    SetupPage* setup = nullptr;
    PrerequisitesPage* prerequisites = nullptr;
    FlipCalibrationPage* flipCalibration = nullptr;
    TrialDriverPage* trialDriver = nullptr;
    DropPage* drop = nullptr;
    TriggerPage* trigger = nullptr;
    FWDDataPage* fwdData = nullptr;
    RefReviewPage* refReview = nullptr;
    RelativePage* relative = nullptr;
    RelResultsPage* relResults = nullptr;
    CenterRelativePage* centerRelative = nullptr;
    ResultsPage* results = nullptr;
    RegressionPlotPage* regressionPlot = nullptr;
    ReportPage* report = nullptr;
    RelativePlotPage* centerRelPlot = nullptr;
    ShowFilePage* showFile = nullptr;
    MainMenuPage* mainMenu = nullptr;
    StartPage* about = nullptr;
    MasterWindow* master = nullptr;
    AccelCheck* accel = nullptr;      // the setup subsystem's accelerometer routines
    HeaderValues* header = nullptr;   // the page headers' shared values
};

// The accelerometer's daily calibration still holds (false while the accelerometer routines
// are not wired).
inline bool AccelDailyCalValid(Pages& p) { return p.accel != nullptr && p.accel->IsAccelDailyCalValid(); }

// The members of a registry that are not wired, by name ("setup", "accel", ...). The
// program checks at start-up that there are none.
inline std::vector<std::string> UnwiredRoles(const Pages& p) {
    std::vector<std::string> missing;
    auto check = [&missing](const void* wired, const char* role) {
        if (!wired) missing.emplace_back(role);
    };
    check(p.setup, "setup");
    check(p.prerequisites, "prerequisites");
    check(p.flipCalibration, "flipCalibration");
    check(p.trialDriver, "trialDriver");
    check(p.drop, "drop");
    check(p.trigger, "trigger");
    check(p.fwdData, "fwdData");
    check(p.refReview, "refReview");
    check(p.relative, "relative");
    check(p.relResults, "relResults");
    check(p.centerRelative, "centerRelative");
    check(p.results, "results");
    check(p.regressionPlot, "regressionPlot");
    check(p.report, "report");
    check(p.centerRelPlot, "centerRelPlot");
    check(p.showFile, "showFile");
    check(p.mainMenu, "mainMenu");
    check(p.about, "about");
    check(p.master, "master");
    check(p.accel, "accel");
    check(p.header, "header");
    return missing;
}

}  // namespace pages

}  // namespace calibdata
