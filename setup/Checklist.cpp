/*
 * Runs the prerequisite checklist that stands before a calibration procedure, along with the
 * signal-conditioner readings taken inside it. A procedure code maps to how many items must be
 * ticked and the step it then resumes at. Every real change of an item's checked state goes
 * through SetChecked into CheckClick. CheckClick records which kind of list (accelerometer or load
 * cell) owns the ticks and, for a newly checked item, runs that item's action, which may check
 * further items itself. OK drives the setup screens and the table-driven load cell steps, where
 * each reading is judged against the stored reference readings. Next resumes the procedure once
 * the count matches, while Cancel, Main Menu or a list of the wrong kind reset it.
 */
#include "setup/Checklist.h"

#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/ProcedureNames.h"
#include "platform/Format.h"
#include "platform/Seams.h"

namespace setup {

// ---- Which list a procedure needs ------------------------------------------------------

std::optional<ChecklistRule> ChecklistRuleFor(std::int32_t procedure) {
    // Procedures 1 and 3 share one rule. For example, procedure 5 needs all eight items ticked
    // before it resumes at step 52, while procedure 4 needs five.
    switch (procedure) {
    case 1:
    case 3: return ChecklistRule{4, 32};
    case 4: return ChecklistRule{5, 42};
    case 5: return ChecklistRule{8, 52};
    case 8: return ChecklistRule{4, 82};
    case 9: return ChecklistRule{4, 92};
    default: return std::nullopt;
    }
}

// Only an exact count passes: for procedure 4 (five needed), six ticks fail just as four do. On
// failure `step` is left as it was.
bool ChecklistMet(std::int32_t procedure, int checkedCount, std::int32_t& step) {
    const auto rule = ChecklistRuleFor(procedure);
    if (!rule || checkedCount != rule->needed) return false;
    step = rule->step;
    return true;
}

// These are the codes of ChecklistRuleFor other than 5. CheckClick, OtherKindOnPage and
// ResetPreReq use this test to tell the accelerometer lists apart.
bool IsAccelerometerList(std::int32_t p) { return p == 1 || p == 3 || p == 4 || p == 8 || p == 9; }

// The grouping follows ChecklistRuleFor. An unlisted procedure gets an empty name, which Activate
// passes on to the page headers.
std::string ChecklistProcedureName(std::int32_t procedure) {
    switch (procedure) {
    case 1:
    case 3: return calibdata::ProcedureName::Flip;
    case 4: return calibdata::ProcedureName::SensorReference;
    case 5: return calibdata::ProcedureName::LoadCell;
    case 8: return calibdata::ProcedureName::TriggerLevel;
    case 9: return calibdata::ProcedureName::NumberOfDrops;
    default: return "";
    }
}

// ---- The checklist --------------------------------------------------------------------

Checklist::Checklist(calibdata::CalibState& state, calibdata::pages::Pages& pages, Reader reader)
    : state_(state), pages_(pages), reader_(std::move(reader)) {
    // Only item 0 starts visible; the others appear as the list advances. All items start enabled
    // and unchecked.
    items[0].visible = true;
    // Activate replaces this caption to match the warm-up state and procedure, and the CAL screens
    // may replace others through showScreen.
    items[0].caption = "Verify the Signal Conditioner and Accelerometer have been on and warmed up for 60 minutes";
    items[1].caption = "Verify that the computer's Date and Time are correct.";
    items[2].caption = "Set up the Signal Conditioner";
    items[3].caption = "Zero the signal conditioner with the load plate high";
    items[4].caption = "+B Reading";
    items[5].caption = "-B Reading";
    items[6].caption = "Ensure the FWD smoothing is Off (if applicable)";
    items[7].caption = "Place sensors in the stand as shown, lower FWD plate, perform 3 seating drops";
}

// Counts ticks on all eight items whatever their visibility or enabled state, so a hidden item
// that is still checked counts toward the rule.
int Checklist::CheckedCount() const {
    int n = 0;
    for (const ChecklistItem& i : items) n += i.checked ? 1 : 0;
    return n;
}

// at() throws std::out_of_range outside 0 to 7. Setting the state an item already has is a no-op,
// so showItem on an already checked item runs no action again.
void Checklist::SetChecked(int item, bool checked) {
    ChecklistItem& i = items.at(static_cast<std::size_t>(item));
    if (i.checked == checked) return;
    i.checked = checked;
    CheckClick(item);
}

// The reading reset and live reading happen on every real change, including unchecking and
// procedures without a list.
void Checklist::CheckClick(int item) {
    liveReading = true;
    state_.SignalConditionerReading = 0;
    const std::int32_t p = state_.CurrentProcedure;
    // LoadCellPrereqActive records which kind of list the current ticks belong to, and
    // OtherKindOnPage compares it later. For a procedure with neither list the flag is left alone
    // and no action runs.
    if (IsAccelerometerList(p))
        LoadCellPrereqActive = false;
    else if (p == calibdata::ProcedureCode::LoadCell)
        LoadCellPrereqActive = true;
    else
        return;
    if (!items.at(static_cast<std::size_t>(item)).checked) return;  // unchecking runs no action
    // The load cell action is chosen only for the load cell procedure; every accelerometer
    // procedure shares accelAction, which branches on SensorReference itself.
    if (p == calibdata::ProcedureCode::LoadCell)
        loadCellAction(item);
    else
        accelAction(item);
}

// Visibility and enabled state are set before the checked state, so an item action triggered by
// SetChecked already sees them.
void Checklist::showItem(int item, bool checked, bool enabled, bool visible) {
    items[item].visible = visible;
    items[item].enabled = enabled;
    SetChecked(item, checked);
}

// Item 0 of either list: the date and time are shown; when they were verified today
// already, item 1 checks itself and the list goes on at item 2.
void Checklist::firstItemChecked(bool focusDateTimeItem) {
    // Item 0 loses its highlight for good; nothing in this file sets it back.
    item0Highlighted = false;
    fraTimeDateVisible = true;
    items[0].enabled = false;
    // With the date already verified, ticking item 1 here runs item 1's action first, which opens
    // the setup screen and sets PendingItem to 2, before this branch sets 2 itself.
    if (state_.DateTimeVerified) {
        cmdChangeTimeDateVisible = false;
        items[1].enabled = false;
        SetChecked(1, true);
        items[1].visible = true;
        PendingItem = 2;
    } else {
        // Otherwise item 1 waits for the operator, and only the load cell list moves the focus to
        // it.
        items[1].visible = true;
        if (focusDateTimeItem) focusItem(1);
        PendingItem = 1;
    }
}

// The accelerometer setup screen is filled with the accelerometer's excitation and gain; every
// other screen gets the reference load cell's.
void Checklist::showScreen(Screen screen, int item) {
    const InstructionScreen shown =
        ScreenFor(screen, screen == Screen::AccelSetup
                              ? ScreenValues{state_.AccelExcitationVolts, state_.AccelGain, state_.UseBCalPosition}
                              : ScreenValues{state_.ReferenceLoadCellExcitationVolts, state_.ReferenceLoadCellGain,
                                             state_.UseBCalPosition});
    // A closing screen clears the title and hides the frame but leaves the old lines in
    // lblMessage.
    if (shown.closes) {
        messageTitle.clear();
        fraMessageVisible = false;
    } else {
        // An empty itemCaption keeps the item's current caption.
        if (!shown.itemCaption.empty()) items[item].caption = shown.itemCaption;
        lblMessage = shown.lines;
        lblMessage3Colour = shown.line3Colour;
        messageTitle = shown.title;
    }
    // The stand hook is told for every screen, closing ones included.
    ask(shown.bench);
    // ExpectedReading changes only when the screen has an expected value; otherwise the previous
    // one stays.
    if (const auto expected = ExpectedReadingFor(screen, storedReadings())) ExpectedReading = *expected;
}

// Brace-initialised in field order, so this order (unbalanced zero, plus, minus) must match
// StoredReadings.
StoredReadings Checklist::storedReadings() const {
    return {state_.ReferenceLoadCellUnbalancedZero, state_.ReferenceLoadCellPlusVoltage,
            state_.ReferenceLoadCellMinusVoltage};
}

void Checklist::accelAction(int item) {
    switch (item) {
    case 0:
        firstItemChecked(false);
        break;
    case 1:
        // Kept in the shared state, so a later list's firstItemChecked skips the date item.
        state_.DateTimeVerified = true;
        items[1].enabled = false;
        cmdChangeTimeDateVisible = false;
        openAccelSetup();
        break;
    case 6:
        state_.SmoothingVerified = true;
        items[6].enabled = false;
        // The tick sequence decides the count. The other accelerometer procedures stop after four
        // ticks (items 0, 1, 2, 6), while sensor reference adds item 7 as its fifth.
        if (state_.CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
            items[7].visible = true;
            focusItem(7);
        } else {
            listComplete(false);
        }
        break;
    case 7:
        // Item 7 on any other accelerometer procedure changes nothing but the tick.
        if (state_.CurrentProcedure != calibdata::ProcedureCode::SensorReference) break;
        items[7].enabled = false;
        listComplete(false);
        break;
    default: break;  // item 2 is checked by the setup step; items 3 to 5 are not in this list
    }
}

void Checklist::loadCellAction(int item) {
    switch (item) {
    case 0:
        firstItemChecked(true);
        break;
    case 1:
        state_.DateTimeVerified = true;
        items[1].enabled = false;
        cmdChangeTimeDateVisible = false;
        // The out-of-date warning is informational only; the setup screen opens either way.
        if (LoadCellCalibrationOutOfDate(state_.ReferenceLoadCellCalibrationDate, plat::Now()))
            ShowNumberedMessage(state_, 112, plat::vbOKOnly, plat::vbInformation);
        openLoadCellSetup();
        break;
    case 5:
        // Only reveals item 6, without moving the focus.
        items[5].enabled = false;
        items[6].visible = true;
        break;
    case 6:
        items[6].enabled = false;
        items[7].visible = true;
        // The focus is forced here, and the file name frame is shown because item 7 ends the list.
        focusItem(7, true);
        state_.SmoothingVerified = true;
        fraFileNameVisible = true;
        break;
    case 7:
        // The seating zero check only warns or reports a failed read; the list completes whatever
        // it finds.
        seatingZeroCheck();
        items[7].enabled = false;
        listComplete(true);
        break;
    default: break;  // items 2 to 4 are checked by the signal-conditioner steps
    }
}

void Checklist::listComplete(bool forceFocus) {
    // Next is highlighted light cyan. The focus is forced only for the load cell list.
    cmdNextVisible = true;
    cmdNextColour = calibdata::pages::ColourLightCyan;
    focus = {ChecklistFocus::Next, 0, forceFocus};
}

void Checklist::openAccelSetup() {
    showScreen(Screen::AccelSetup, 2);
    fraMessageVisible = true;
    fraReadingVisible = true;
    // Set after showScreen, so it overrides any expected value that screen supplied.
    ExpectedReading = state_.AccelDailyCalibrationPlus1GVoltage;
    PendingItem = 2;
    focus = {ChecklistFocus::OK};
}

void Checklist::openLoadCellSetup() {
    showScreen(Screen::LoadCellSetup, 2);
    fraMessageVisible = true;
    fraReadingVisible = true;
    // Unlike the accelerometer, the load cell keeps whatever expected value showScreen set.
    PendingItem = 2;
    focus = {ChecklistFocus::OK};
}

bool Checklist::ReadSignalConditioner(double expected, float& reading, std::string& error) {
    // Review mode returns the expected value narrowed to float without calling the reader, so no
    // acquisition board is needed.
    if (state_.ReviewMode) {
        reading = static_cast<float>(expected);
        return true;
    }
    if (!reader_) {
        error = "No acquisition board is there to take the signal conditioner's reading.";
        return false;
    }
    return reader_(reading, error);
}

bool Checklist::judgedReading(float& r) {
    // Starts from the last reading, which the reader leaves untouched when it fails. The state is
    // updated only on success.
    r = state_.SignalConditionerReading;
    std::string error;
    if (!ReadSignalConditioner(ExpectedReading, r, error)) {
        // Nothing is judged on a reading that was never taken: the step stays pending.
        plat::MsgBox(error.empty() ? std::string("The signal conditioner could not be read.") : error,
                     plat::vbOKOnly + plat::vbExclamation);
        return false;
    }
    state_.SignalConditionerReading = r;
    return true;
}

void Checklist::LiveReadingTick() {
    // A failed tick shows no message, so a periodic timer does not flood the operator.
    float r = state_.SignalConditionerReading;
    std::string error;
    // A reading the front could not take leaves the last one on show.
    if (ReadSignalConditioner(ExpectedReading, r, error)) state_.SignalConditionerReading = r;
}

// Three decimals, for example 1.23456 becomes "1.235".
std::string Checklist::LiveReadingText() const { return plat::Format(state_.SignalConditionerReading, "0.000"); }

// OK of the accelerometer's setup screen: nothing is judged; the smoothing item follows,
// or, once the smoothing is verified, the seating drops of a sensor trial.
void Checklist::accelSetupConfirmed() {
    ExpectedReading = state_.AccelDailyCalibrationPlus1GVoltage;
    // Checking item 2 runs accelAction(2), which does nothing; the tick only counts.
    showItem(2, true, false, true);
    fraMessageVisible = false;
    // Ticking item 6 here runs its action, which already reveals and focuses item 7. The lines
    // after it also enable item 7, which a reset may have disabled.
    if (state_.SmoothingVerified && state_.CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
        PendingItem = 7;
        showItem(6, true, false, true);
        items[7].enabled = true;
        items[7].visible = true;
        focusItem(7);
    } else {
        PendingItem = 6;
        items[6].enabled = true;
        items[6].visible = true;
        focusItem(6);
    }
}

void Checklist::keepBeforeJudging(Kept kept, float r) {
    // The first CAL reading is stored before judging so that ShuntSpanPasses can compare it; the
    // minus reading is stored for the multiplier.
    if (kept == Kept::FirstCalReading) state_.FirstCalReading = r;
    else if (kept == Kept::MinusCalReading) state_.MeasuredMinusCalVoltage = r;
}

void Checklist::keepOnPass(Kept kept, float r) {
    // On a pass, the first CAL reading is promoted to the measured plus voltage; the unbalanced
    // zero is kept only on a pass.
    if (kept == Kept::FirstCalReading) state_.MeasuredPlusCalVoltage = state_.FirstCalReading;
    else if (kept == Kept::UnbalancedZeroOnPass) state_.MeasuredUnbalancedZero = r;
}

void Checklist::runLoadCellStep(const LoadCellStep& step) {
    float r = 0;
    // With no reading nothing changes and PendingItem stays, so OK simply retries the step.
    if (!judgedReading(r)) return;
    keepBeforeJudging(step.kept, r);
    const StoredReadings stored = storedReadings();
    // A failed judgement leaves the step pending, though any value written by keepBeforeJudging
    // stays.
    if (!ReadingPasses(step.judgement, stored, r)) {
        ShowNumberedMessage(state_, step.failMessage, plat::vbOKOnly, plat::vbExclamation);
        return;
    }
    if (step.spanChecked && !ShuntSpanPasses(state_.FirstCalReading, r, stored.plusCal, stored.minusCal)) {
        // Answering No abandons the run through the main menu, which resets the list.
        if (ShowNumberedMessage(state_, kSpanMessage, plat::vbYesNo, plat::vbExclamation) != plat::vbYes) {
            cmdMainMenu_Click();
            return;
        }
        // Answering Yes unchecks and hides the repeat items (unchecking runs no action), rewinds
        // PendingItem and shows the auto-balance screen again.
        for (int item : kSpanRepeatUnchecks) showItem(item, false, true, false);
        PendingItem = kSpanRepeatItem;
        showScreen(Screen::AutoBalanceAgain, kSpanRepeatItem);
        return;
    }
    // A smoothing verified before (a JILS FWD) is checked at once: the seating drops follow.
    if (step.spanChecked && state_.SmoothingVerified) showItem(6, true, false, true);
    // Checking the step's item runs its loadCellAction before PendingItem advances. For example, a
    // step for item 5 reveals item 6, and the next screen is then shown for item 6.
    showItem(step.item, true, false, true);
    PendingItem = step.item + 1;
    keepOnPass(step.kept, r);
    showScreen(step.next, PendingItem);
    // The multiplier changes only outside review mode and only when one could be computed;
    // otherwise the old value stays.
    if (step.spanChecked && !state_.ReviewMode)
        if (const auto multiplier = MeasuredShuntMultiplier(state_.MeasuredPlusCalVoltage, state_.MeasuredMinusCalVoltage,
                                                            stored.plusCal, stored.minusCal))
            state_.ShuntCalibrationMultiplier = *multiplier;
}

void Checklist::cmdOK_Click() {
    const std::int32_t p = state_.CurrentProcedure;
    // On an accelerometer list OK acts only while the setup screen for item 2 is pending. On the
    // load cell list a PendingItem without a table step does nothing.
    if (IsAccelerometerList(p)) {
        if (PendingItem == 2) accelSetupConfirmed();
        return;
    }
    if (p != calibdata::ProcedureCode::LoadCell) return;
    if (const LoadCellStep* step = LoadCellStepFor(PendingItem)) runLoadCellStep(*step);
}

void Checklist::seatingZeroCheck() {
    float r = state_.SignalConditionerReading;
    std::string error;
    if (!ReadSignalConditioner(state_.ReferenceLoadCellUnbalancedZero, r, error)) {
        plat::MsgBox(error.empty() ? std::string("The signal conditioner could not be read.") : error,
                     plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    state_.SignalConditionerReading = r;
    // Message 211 appears only on the first load cell trial and at most once, since nothing here
    // clears ShuntWarningShown.
    if (SeatingZeroTooLarge(r) && state_.LoadCellRefTrials == 0 && !ShuntWarningShown) {
        ShowNumberedMessage(state_, 211, plat::vbOKOnly, plat::vbCritical);
        ShuntWarningShown = true;
    }
}

bool Checklist::OtherKindOnPage(std::int32_t procedure) const {
    const bool loadCell = procedure == calibdata::ProcedureCode::LoadCell;
    if (!loadCell && !IsAccelerometerList(procedure)) return false;
    // False with no ticks. For example, five load cell ticks viewed under procedure 4 give true,
    // because LoadCellPrereqActive is true while procedure 4 wants it false.
    return CheckedCount() > 0 && LoadCellPrereqActive != loadCell;
}

bool Checklist::PrerequisitesMet(std::int32_t procedure) {
    std::int32_t step = 0;
    // The other kind's ticks may add up to this list's count (the load cell's first five
    // items against the sensors' five): they never meet it.
    if (!OtherKindOnPage(procedure) && ChecklistMet(procedure, CheckedCount(), step)) {
        // Recorded so that ResumeProcedure continues at the rule's step.
        state_.CurrentProcStep = step;
        return true;
    }
    // Any failure resets. For the list's own kind this only hides Next and keeps the ticks; for a
    // mismatched list everything is cleared.
    ResetPreReq();
    return false;
}

void Checklist::ResetPreReq() {
    const bool k = LoadCellPrereqActive;
    const std::int32_t p = state_.CurrentProcedure;
    // Own load cell list: the ticks stay, and only Next is hidden and greyed.
    if (k && p == calibdata::ProcedureCode::LoadCell) {
        cmdNextVisible = false;
        cmdNextColour = calibdata::pages::ColourButtonFace;
        fraFileNameVisible = true;
        return;
    }
    if (!k && IsAccelerometerList(p)) {
        cmdNextVisible = false;
        // On a sensor reference list, item 7 is unchecked and offered again once warmed up, ready
        // for another trial. Other accelerometer lists hide item 7.
        if (p == calibdata::ProcedureCode::SensorReference) {
            fraFileNameVisible = true;
            if (state_.WarmedUp) showItem(7, false, true, true);
        } else {
            showItem(7, false, false, false);
        }
        return;
    }
    // Full reset: item 0 is shown unchecked and enabled, and every other item is hidden unchecked.
    // Unchecking runs no actions, but each change still passes through CheckClick.
    showItem(0, false, true, true);
    for (int i = 1; i < kChecklistItems; ++i) showItem(i, false, true, false);
    cmdChangeTimeDateVisible = true;
    fraTimeDateVisible = false;
    fraMessageVisible = false;
    fraFileNameVisible = false;
}

bool Checklist::Activate() {
    // Whichever road led here (the results page's Next, the main menu, a restored
    // calibration), the list shown is one the operator can meet.
    if (OtherKindOnPage(state_.CurrentProcedure)) ResetPreReq();
    // The headers name the procedure the list stands before (none for a procedure without one).
    if (pages_.header) pages_.header->SetProcedureName(ChecklistProcedureName(state_.CurrentProcedure));
    // Next is hidden on every activation, even when the list is already met.
    cmdNextVisible = false;
    liveReading = true;
    // Ten minutes once Next has marked the equipment warmed up, sixty before that.
    const std::string minutes = state_.WarmedUp ? "10" : "60";
    switch (state_.CurrentProcedure) {
    case 1:
    case 3:
        items[0].caption = "Verify the Signal Conditioner and Accelerometer have been on and warmed up for " + minutes +
                           " minutes";
        return false;
    case 4:
        items[0].caption = "Verify the Signal Conditioner and Accelerometer have been on and warmed up for " + minutes +
                           " minutes";
        items[7].caption = "Place sensors in the stand as shown, lower FWD plate, perform 3 seating drops";
        // Numbered from the trial count, for example RefTrials 2 gives "Reference3". Only this
        // case returns true.
        recFileName = "Reference" + std::to_string(state_.RefTrials + 1);
        return true;
    case 5:
        items[0].caption = "Verify the Signal Conditioner and the Load Cell have been on and warmed up for " + minutes +
                           " minutes";
        items[7].caption = "Carefully line up the Reference load cell, lower FWD plate, perform 3 seating drops";
        recFileName = "LCTrial" + std::to_string(state_.LoadCellRefTrials + 1);
        return false;
    case 8:
    case 9:
        items[0].caption = "Verify the Signal Conditioner and accelerometer have been on and warmed up for " + minutes +
                           " minutes.";
        return false;
    default: return false;
    }
}

void Checklist::PrepareForNextTrial() {
    // The uncheck still passes through CheckClick, which zeroes the reading and restarts the live
    // reading.
    SetChecked(7, false);
    items[7].enabled = true;
    focusItem(7);
    cmdNextVisible = false;
}

void Checklist::goToMainMenu() {
    if (pages_.mainMenu) pages_.mainMenu->BringToFront();
    if (pages_.header) pages_.header->SetProcedureName("");
}

void Checklist::cmdNext_Click() {
    const std::int32_t p = state_.CurrentProcedure;
    // Success stops the live reading and marks the equipment warmed up, so the next Activate asks
    // for ten minutes. On failure PrerequisitesMet has already reset the list.
    if (PrerequisitesMet(p)) {
        liveReading = false;
        state_.WarmedUp = true;
        ResumeProcedure(state_, pages_, p);
    } else {
        plat::MsgBox(kPrerequisitesIncompleteText, plat::vbOKOnly);
    }
}

void Checklist::cmdCancel_Click() {
    // Cancel resets and leaves but does not stop the live reading; Main Menu does stop it.
    ResetPreReq();
    goToMainMenu();
}

void Checklist::cmdMainMenu_Click() {
    liveReading = false;
    ResetPreReq();
    goToMainMenu();
}

void Checklist::cmdChangeTimeDate_Click() {
    // The system's own settings tool is not this program's to start.
    plat::MsgBox(kChangeDateTimeText, plat::vbOKOnly + plat::vbInformation);
}

}  // namespace setup
