#pragma once
// The prerequisite checklist and the signal-conditioner verification that runs inside it,
// without widgets. The checklist holds what its page shows (the eight items with their
// checked, enabled and visible states, the frames, the message frame's lines, the Next
// button, where the focus goes) and changes it the way the operator's clicks and its own
// actions do; the page only draws it after every operation.
//
// Every change of an item's checked state runs the item change handling (CheckClick), also
// a change the checklist makes itself; an action that checks another item runs that item's
// action before it goes on. Unchecking runs no item action.
//
// The signal conditioner's judgements, its load cell steps (a table) and the screens of the
// message frame are setup/SignalConditioner.h; the checklist runs them.
#include "acquisition/Bench.h"
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"
#include "setup/SignalConditioner.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace setup {

// ---- Which list a procedure needs ---------------------------------------------------

// The checked items a procedure needs and the step it then goes on at: 1 and 3 need 4 (32),
// 4 needs 5 (42), 5 needs 8 (52), 8 needs 4 (82), 9 needs 4 (92). Any other procedure has
// no list and is never met.
struct ChecklistRule {
    int needed = 0;
    std::int32_t step = 0;
};
std::optional<ChecklistRule> ChecklistRuleFor(std::int32_t procedure);
// Met when the count equals what the procedure needs exactly; `step` is then set.
bool ChecklistMet(std::int32_t procedure, int checkedCount, std::int32_t& step);

bool IsAccelerometerList(std::int32_t procedure);  // 1, 3, 4, 8, 9

// The name the page headers give a procedure that has a checklist ("" for any other).
std::string ChecklistProcedureName(std::int32_t procedure);

inline constexpr int kChecklistItems = 8;
inline constexpr const char* kPrerequisitesIncompleteText =
    "All prerequisites must be complete before continuing with the current procedure.";
inline constexpr const char* kChangeDateTimeText =
    "Set the date and time in this computer's system settings, then confirm this item.";

struct ChecklistItem {
    bool checked = false;
    bool enabled = true;
    bool visible = false;
    std::string caption;
};

// Where the page puts the keyboard focus after an operation (only when that control can
// take it, unless `forced`).
struct ChecklistFocus {
    enum Kind { None, Item, Next, OK } kind = None;
    int item = 0;
    bool forced = false;
};

class Checklist {
public:
    // One reading of the acquisition front on the accelerometer's channel: false, with the
    // front's error text, when no reading was taken (the reading is then left as it was).
    using Reader = std::function<bool(float& reading, std::string& error)>;

    Checklist(calibdata::CalibState& state, calibdata::pages::Pages& pages, Reader reader);
    // Told what each message asks the operator to set up on the signal conditioner, for a
    // calibration stand that does it (none by default: a person reads the message).
    void setAskOperator(std::function<void(acq::BenchSetup)> ask) { ask_ = std::move(ask); }

    // ---- What the page shows ----
    std::array<ChecklistItem, kChecklistItems> items;
    bool item0Highlighted = true;  // white on orange until item 0 is first checked
    bool cmdNextVisible = false;
    calibdata::pages::Colour cmdNextColour = calibdata::pages::ColourButtonFace;
    bool fraTimeDateVisible = false;
    bool cmdChangeTimeDateVisible = true;
    bool fraReadingVisible = false;
    bool fraMessageVisible = false;
    bool fraFileNameVisible = false;
    std::string messageTitle;
    std::array<std::string, 5> lblMessage;
    calibdata::pages::Colour lblMessage3Colour = calibdata::pages::ColourButtonFace;
    std::string recFileName;  // txtRecFileName
    bool liveReading = false; // tmrSeconds on
    ChecklistFocus focus;

    // ---- Page variables ----
    int PendingItem = 0;
    double ExpectedReading = 0;
    bool LoadCellPrereqActive = false;
    bool ShuntWarningShown = false;  // message 211 was shown in this run

    // ---- Operations ----
    // Changes an item's checked state; a change runs the item change handling.
    void SetChecked(int item, bool checked);
    void CheckClick(int item);
    int CheckedCount() const;
    bool PrerequisitesMet(std::int32_t procedure);
    void ResetPreReq();
    // The checked items belong to the list of the other kind than procedure `procedure`
    // needs (the load cell's against the accelerometer's): such a list can never be met by
    // ticking the items it shows, so it is started afresh before it is shown or counted.
    bool OtherKindOnPage(std::int32_t procedure) const;
    // Activation: a list of the other kind reset, captions by procedure, the procedure named
    // in the page headers. True when the sensor stand picture is to be shown.
    bool Activate();
    void Deactivate() { liveReading = false; }
    // A trial starts: item 7 unchecked (no item action), enabled and focused, Next hidden.
    void PrepareForNextTrial();
    // One tick of the live reading; the reading's text ("0.000").
    std::string LiveReadingText() const;
    void LiveReadingTick();

    void cmdNext_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMainMenu_Click();
    void cmdChangeTimeDate_Click();

    // The reading a step judges: in review mode the expected value as a Single; otherwise one
    // reading of the front. False (with the error text) when the front took none.
    bool ReadSignalConditioner(double expected, float& reading, std::string& error);

private:
    void firstItemChecked(bool focusDateTimeItem);
    void accelAction(int item);
    void loadCellAction(int item);
    void listComplete(bool forceFocus);
    void openAccelSetup();
    void openLoadCellSetup();
    void seatingZeroCheck();
    // The message frame's screen: its lines, title and colour, the stand told, and for the
    // CAL screens the caption of the item they ask for.
    void showScreen(Screen screen, int item);
    StoredReadings storedReadings() const;
    void accelSetupConfirmed();
    void runLoadCellStep(const LoadCellStep& step);
    // Where a step keeps its reading: before its judgement, and once it passed.
    void keepBeforeJudging(Kept kept, float r);
    void keepOnPass(Kept kept, float r);
    void showItem(int item, bool checked, bool enabled, bool visible);
    void focusItem(int item, bool forced = false) { focus = {ChecklistFocus::Item, item, forced}; }
    void goToMainMenu();
    // A reading for a judged step; false (the error shown) when none was taken.
    bool judgedReading(float& r);

    calibdata::CalibState& state_;
    calibdata::pages::Pages& pages_;
    Reader reader_;
    std::function<void(acq::BenchSetup)> ask_;
    void ask(acq::BenchSetup what) {
        if (ask_) ask_(what);
    }
};

}  // namespace setup
