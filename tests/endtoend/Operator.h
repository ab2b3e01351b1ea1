#pragma once
// The scripted operator: the whole calibration program (the emulated board, simulated time,
// the model FWD on the stand, the converter program built beside it) driven through its
// pages as an operator at a calibration center drives it: buttons clicked, boxes answered,
// files chosen in the stand-in dialogs. Every step of the road is a member; each begins and
// ends at a page an operator can stop at (the main menu, the results page), so that a run
// killed and started again can go on from the start page with the step that was not done.
#include "acquisition/CalibrationStand.h"
#include "platform/FakeSeams.h"
#include "programs/skellmar/SkellmarApp.h"
#include "acquisition/ModelFWD.h"
#include "tests/support/SimulatedTime.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QWidget;
namespace shell {
class Page;
}

namespace e2e {

// A message box the script expects: a box whose text holds `contains` gets `answer`.
struct BoxAnswer {
    std::string contains;
    int answer = plat::vbOK;
};

// Answers message boxes by their text. An expected answer is used once (the first that
// matches, in the order given); a standing answer every time. A box nobody expected is kept
// in `unexpected` and gets its default button, so a run goes on and the test names it.
class ScriptedBoxes : public plat::MessageBoxService {
public:
    std::vector<plat::MessageBoxRequest> asked;
    std::vector<plat::MessageBoxRequest> unexpected;
    std::deque<BoxAnswer> expected;
    std::vector<BoxAnswer> standing;
    int show(const plat::MessageBoxRequest& request) override;
};

// The folders of one run: the program's data folder and the FWD's own folder (its
// configuration and data files, as the operator copies them from the FWD's computer).
struct RoadFolders {
    std::filesystem::path data;
    std::filesystem::path fwdFiles;
    std::filesystem::path converterHome;  // the converter's settings
};

// An FWD a road is run with: its number of sensors, its maker and its units, named for the
// test that runs it.
struct RoadCase {
    const char* name;
    int sensors;
    acq::stand::Maker maker;
    bool english;
    friend void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }
};

// How near a gain a road recovers comes to the one planted in the model (relative).
inline constexpr double kGainTolerance = 0.003;

class Operator {
public:
    Operator(acq::stand::ModelSettings settings, RoadFolders folders,
             acq::stand::ReferenceInstruments reference = RoadInstruments());
    ~Operator();
    Operator(const Operator&) = delete;
    Operator& operator=(const Operator&) = delete;

    // Starts the program on the data folder (again, after endProgram(): the same folder, the
    // clock going on), with the emulated board showing the model FWD on the stand.
    void startProgram();
    // Ends it as closing its window does when nothing is asked (the files stay as they are).
    void endProgram();
    bool running() const { return app_ != nullptr; }

    skellmar::SkellmarApp& app() { return *app_; }
    calibdata::CalibState& state() { return app_->state(); }
    // The FWD on the program's stand while the program runs (the same FWD before it starts).
    acq::stand::ModelFWD& fwd() { return app_ && app_->stand() ? app_->stand()->fwd() : fwd_; }
    acq::stand::SimulatedClock& clock() { return *clock_; }
    acq::stand::SimulatedTime& time() { return *time_; }
    plat::ScopedFakeSeams& seams() { return seams_; }
    ScriptedBoxes& boxes() { return *boxes_; }
    const RoadFolders& folders() const { return folders_; }
    // The program's own printer (a PDF target prints to that file), taken before the fakes.
    plat::PrinterService& realPrinter() { return *realPrinter_; }

    // ---- Pages and controls --------------------------------------------------------------
    shell::Page* page(const std::string& name);
    template <class P>
    P* page(const std::string& name) {
        return dynamic_cast<P*>(page(name));
    }
    std::string front();
    // A control of a page by its name (control arrays: "Name_N"); throws when it is not there.
    QWidget* control(const std::string& pageName, const std::string& controlName);
    // Clicks a button as the mouse does; throws when it is hidden or disabled.
    void click(const std::string& pageName, const std::string& controlName);
    // Replaces a text box's text by typing.
    void type(const std::string& pageName, const std::string& controlName, const std::string& text);
    // Lets simulated time pass (timers fire, the board samples, pending events run).
    void wait(double seconds);

    // The center's files are the program's stand's, as a newcomer on the emulated board has
    // them: no centers database, the stand's center configuration read on the start page, the
    // FWD's configuration file and each trial's data file as the stand wrote them.
    bool standFiles = false;
    // Start page -> Update FWD Cal Center Configuration -> message 101 answered OK -> the
    // stand's center configuration chosen -> the start page.
    void readStandCenterConfiguration();
    // The FWD's file of a trial: the stand's (standFiles), or written by the model where the
    // operator copies the FWD's files.
    std::filesystem::path trialFile(acq::stand::TrialKind kind, int trial);

    // Called after every click of click(), with the program as the click left it.
    std::function<void()> afterClick;
    // Called at the named points of the road; a crash test kills the program there.
    std::function<void(const std::string&)> onCheckpoint;
    void checkpoint(const std::string& name) {
        if (onCheckpoint) onCheckpoint(name);
    }

    // ---- Setup ----
    // The model's settings for a lean road: the fewest load levels and drops per level the
    // setup accepts (three levels of six drops), the given sensors, maker and units.
    static acq::stand::ModelSettings LeanSettings(int sensors, acq::stand::Maker maker = acq::stand::Maker::Dynatest,
                                                  bool englishUnits = true);
    // The center's reference instruments wired as the setup page wires them (its data
    // acquisition page is never shown, so its channels are fixed).
    static acq::stand::ReferenceInstruments RoadInstruments();
    // The center's name, its identity in the centers database, the operator the script types.
    static constexpr const char* kCenterName = acq::stand::kCenterName;
    static constexpr int kCenterID = acq::stand::kCenterID;
    static constexpr const char* kCenterOperator = "R. Calibrator";
    // The owner and FWD folder names the script gives the FWD page.
    static constexpr const char* kOwnerName = "Model Roads Agency";
    std::string fwdFolderName() const;

    // A fresh data folder as a calibration center has it before its first calibration with
    // this program: the center configuration (the reference instruments, the daily flip
    // calibration of this morning, the FWD's folder as the place of its files) and the
    // centers and history databases. Call before startProgram(). Without a check this
    // morning the daily calibration is yesterday's: the center page asks for a new one.
    void prepareDataFolder(bool checkedThisMorning = true);
    // Start page -> Start New Calibration -> every setup page as the operator fills it: the
    // center chosen from the list and the operator typed (the accelerometer's flip
    // calibration from the center page when its daily one has expired), the FWD (its maker, its
    // configuration file from folders().fwdFiles chosen in the file dialog, the units, its
    // owner and FWD folders), Next, the load levels on the sequence page -> the header's
    // Main Menu (its question answered Yes; the setup stays pending, nothing saved yet) ->
    // the main menu.
    void beginCalibration();
    // Main menu -> Accelerometer -> checklist -> the flip calibration with the model's
    // accelerometer turned at the prompts -> Accept -> the main menu.
    void dailyAccelerometerCheck();
    // Main menu -> Edit Setup -> Trigger Level (checklist, a test drop at the lowest height,
    // Calculate, Accept) -> Number of Drops (checklist, drops at the highest and lowest
    // heights, the number accepted) -> the drops per level chosen -> Next, which saves the
    // calibration and starts the sensor calibration -> the main menu. Checkpoints:
    // "setup: flip accepted" (every flip), "setup: saved" (right after Next saved it).
    void triggerLevel();
    // A program started again on the same data folder: the start page's list -> the stored
    // calibration opened -> the main menu (or the FWD data step of a trial that awaits its
    // acceptance).
    void resumeFromStartPage();
    // The flip calibration's page from its Start to Accept (the page in front).
    void flipCalibration();
    // The accelerometer's checklist in front (flip calibration, trigger level, drops per
    // level) ticked item by item as the operator does, the accelerometer upright for its
    // reading, until it lets the procedure go on.
    void passChecklist();

    // ---- Reference ----
    // The reference calibration of the FWD's load cell as the operator runs it: the main
    // menu's load cell button, the checklist with the signal conditioner's readings (the
    // model's conditioner set at each item), every drop of a trial taken and accepted (the
    // model dropping the drop the capture waits for), the FWD's data file of the trial
    // written by the model, chosen in the file dialog and converted by the converter
    // program, every regression plot looked at, Accept; trial after trial until the results
    // page shows the load cell trials passing every criterion. Ends on the results page.
    void loadCellCalibration();
    // The same for the deflection sensors against the reference accelerometer: trials in
    // pairs (one for each stand position), each reviewed and accepted, until the review's
    // summary sends the operator to the results page with the reference trials' acceptance
    // criteria met. Ends on the results page, its reference calibration not yet accepted.
    void sensorCalibration();
    // Both look at the page in front and go on from there, so that a restarted program that
    // resumed a trial (its checklist, its drops, its FWD data step) is taken up where it
    // stands. Checkpoints of each trial: "<load cell|sensor> trial <n>: drops" (half its
    // drops taken), "...: FWD data" (the FWD's file converted and fitted), "...: accepted"
    // (the trial accepted and the calibration saved).

    // ---- Results ----
    // The relative calibration at the center, from where the reference calibration left the
    // operator (the results page with the reference trials still to accept, the main menu, or
    // the relative trial page of a restarted program): every trial the program asks for, each
    // with the model's 40-drop file under the name the page recommends, chosen in the file
    // dialog, converted by the converter, plotted and accepted. Ends on the results page.
    void relativeCalibration();
    // The results page: the load cell calibration accepted when its trials pass and it is not
    // accepted yet, then the relative calibration with its final gains when the final
    // acceptance criteria are met (else it stays as the page shows it). Ends on the results
    // page, which then offers the calibration files for what was accepted.
    void results();
    // The FWD's calibration history read on the results page and updated with this
    // calibration. The FWD brings its history file (the stand's with standFiles; else one
    // earlier calibration, written here into folders().fwdFiles when there is none); returns
    // its path.
    std::filesystem::path history();
    // The calibration files produced from the results page, the operator taking the names the
    // save dialogs offer. Ends on the certificate page with the certificate filled.
    void calibrationFiles();
    // The certificate printed to a PDF file through the system's printer (produced first when
    // the certificate page does not show it yet), then back to the main menu.
    void certificate(const std::filesystem::path& pdfPath);
    // The text of a PDF file, as pdftotext reads it (layout kept); throws when it cannot.
    static std::string pdfText(const std::filesystem::path& pdfPath);
    // The results page in front, from the main menu when it is not.
    void toResultsPage();

    // ---- Field ----
    // The monthly relative calibration on the program's stand, from the start page: Perform
    // Relative Calibration, Relative Calibration, Dynatest, the FWD's number of sensors (the
    // stand drops the trial the page asks for), then for every trial the program asks for the
    // stand's file chosen with Browse, the plot shown and left with Back, Next. Ends on the
    // main menu; returns the trials' files in order. Message boxes are the caller's to expect.
    std::vector<std::filesystem::path> monthlyRelativeCalibration();
    // The replacement of sensor `sensor` (1..N) the same way: Replace a Sensor, Dynatest, the
    // number of sensors, the unit system (metric when `metric`), and after the first file the
    // sensor picked in the serial list and Next. Returns the trials' files in order.
    std::vector<std::filesystem::path> replaceSensorCalibration(int sensor, bool metric);

    // ---- Crash ----
    // The road puts the clock at the fixed start of each step (e2e::RunRoad); a step calls
    // beginPart(n) where its n-th part (a trial, counted from 0) begins, so that the part
    // begins at the same simulated time whether the run went straight through or was
    // started again within the step; a part already begun goes on. Throws when the clock is
    // already past the part's time. Outside the road (a step run on its own) it does nothing.
    // `offsetSeconds` names a later point of the part (its drops, its FWD data step), which
    // must not be reached before that time.
    void beginStep(std::size_t index);
    void beginPart(int part, double offsetSeconds = 0);
    std::size_t roadStep() const { return roadStep_; }

private:
    // The field road of both kinds: a replacement of sensor `replaced`, or (0) the monthly one.
    std::vector<std::filesystem::path> fieldRelativeCalibration(int replaced, bool metric);

    acq::stand::ModelSettings settings_;
    RoadFolders folders_;
    acq::stand::ModelFWD fwd_;
    std::shared_ptr<plat::ProcessService> realProcess_;
    std::shared_ptr<plat::PrinterService> realPrinter_;
    std::shared_ptr<plat::TableSource> realTables_;
    plat::ScopedFakeSeams seams_;
    std::shared_ptr<ScriptedBoxes> boxes_;
    std::shared_ptr<acq::stand::SimulatedClock> clock_;
    std::unique_ptr<acq::stand::SimulatedTime> time_;
    std::unique_ptr<skellmar::SkellmarApp> app_;

    // ---- Crash ----
    std::size_t roadStep_ = 0;
    int roadPart_ = -1;
    double roadPartOffset_ = -1;
    bool onRoad_ = false;
};

}  // namespace e2e
