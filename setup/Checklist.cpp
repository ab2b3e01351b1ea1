#include "setup/Checklist.h"

#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/ProcedureNames.h"
#include "platform/Format.h"
#include "platform/Seams.h"

#include <cmath>

namespace setup {

namespace {
// Windows-1252 bullet at the head of the instruction lines.
const std::string kBullet = "\x95";

plat::DateTime DayOf(plat::DateTime d) {
    d.hour = d.minute = d.second = 0;
    return d;
}
}  // namespace

// ---- Judgements ---------------------------------------------------------------------

bool UnbalancedZeroPasses(double stored, float reading) {
    const float d = static_cast<float>(std::fabs(stored - static_cast<double>(reading)));
    const bool farApart = d >= 0.1;
    if (stored == 0.0) return !farApart;  // no ratio can be formed: the difference alone decides
    const double q = std::fabs(static_cast<double>(d) / stored);
    return !(q >= 0.05 && farApart);
}

bool AutoBalanceZeroPasses(float reading) { return std::fabs(reading) < 0.01f; }
bool PlusCalPasses(float reading) { return reading > 0.0f; }
bool MinusCalPasses(float reading) { return reading < 0.0f; }

bool ShuntSpanPasses(float plusReading, float minusReading, double storedPlus, double storedMinus) {
    const double storedSpan = storedPlus - storedMinus;
    const double measuredSpan = static_cast<double>(plusReading - minusReading);
    const double e = std::fabs(measuredSpan - storedSpan);
    return e <= 0.01 || e <= 0.005 * storedSpan;
}

bool SeatingZeroTooLarge(float reading) { return std::fabs(reading) >= 0.01f; }

bool LoadCellCalibrationOutOfDate(const plat::DateTime& calibrated, const plat::DateTime& today) {
    const double days = plat::ToSerial(DayOf(today)) - plat::ToSerial(DayOf(calibrated));
    return days > 365.0;
}

std::optional<ChecklistRule> ChecklistRuleFor(std::int32_t procedure) {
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

bool ChecklistMet(std::int32_t procedure, int checkedCount, std::int32_t& step) {
    const auto rule = ChecklistRuleFor(procedure);
    if (!rule || checkedCount != rule->needed) return false;
    step = rule->step;
    return true;
}

bool IsAccelerometerList(std::int32_t p) { return p == 1 || p == 3 || p == 4 || p == 8 || p == 9; }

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
    items[0].visible = true;
    items[0].caption = "Verify the Signal Conditioner and Accelerometer have been on and warmed up for 60 minutes";
    items[1].caption = "Verify that the computer's Date and Time are correct.";
    items[2].caption = "Set up the Signal Conditioner";
    items[3].caption = "Zero the signal conditioner with the load plate high";
    items[4].caption = "+B Reading";
    items[5].caption = "-B Reading";
    items[6].caption = "Ensure the FWD smoothing is Off (if applicable)";
    items[7].caption = "Place sensors in the stand as shown, lower FWD plate, perform 3 seating drops";
}

int Checklist::CheckedCount() const {
    int n = 0;
    for (const ChecklistItem& i : items) n += i.checked ? 1 : 0;
    return n;
}

void Checklist::SetChecked(int item, bool checked) {
    ChecklistItem& i = items.at(static_cast<std::size_t>(item));
    if (i.checked == checked) return;
    i.checked = checked;
    CheckClick(item);
}

void Checklist::CheckClick(int item) {
    liveReading = true;
    state_.SignalConditionerReading = 0;
    const std::int32_t p = state_.CurrentProcedure;
    if (IsAccelerometerList(p))
        LoadCellPrereqActive = false;
    else if (p == calibdata::ProcedureCode::LoadCell)
        LoadCellPrereqActive = true;
    else
        return;
    if (!items.at(static_cast<std::size_t>(item)).checked) return;  // unchecking runs no action
    if (p == calibdata::ProcedureCode::LoadCell)
        loadCellAction(item);
    else
        accelAction(item);
}

void Checklist::showItem(int item, bool checked, bool enabled, bool visible) {
    items[item].visible = visible;
    items[item].enabled = enabled;
    SetChecked(item, checked);
}

// Item 0 of either list: the date and time are shown; when they were verified today
// already, item 1 checks itself and the list goes on at item 2.
void Checklist::firstItemChecked(bool focusDateTimeItem) {
    item0Highlighted = false;
    fraTimeDateVisible = true;
    items[0].enabled = false;
    if (state_.DateTimeVerified) {
        cmdChangeTimeDateVisible = false;
        items[1].enabled = false;
        SetChecked(1, true);
        items[1].visible = true;
        PendingItem = 2;
    } else {
        items[1].visible = true;
        if (focusDateTimeItem) focusItem(1);
        PendingItem = 1;
    }
}

// The CAL switch step of the load-cell list: item `item` asks for the reading with the
// switch held in the `sign` position of the chosen pair (A or B).
void Checklist::askCalReading(int item, char sign, bool b) {
    const std::string position = std::string(1, sign) + (b ? "B" : "A");
    items[item].caption = position + " Reading";
    lblMessage = {"", "Push and hold the CAL switch in the " + position + " position, then press OK",
                  "to take a reading from the Load Cell for gain verification.", "", ""};
    lblMessage3Colour = calibdata::pages::ColourButtonFace;
    messageTitle = "Set up Signal Conditioner with Load Cell";
    ask(sign == '+' ? acq::BenchSetup::PlusCal : acq::BenchSetup::MinusCal);
}

void Checklist::accelAction(int item) {
    switch (item) {
    case 0:
        firstItemChecked(false);
        break;
    case 1:
        state_.DateTimeVerified = true;
        items[1].enabled = false;
        cmdChangeTimeDateVisible = false;
        openAccelSetup();
        break;
    case 6:
        state_.SmoothingVerified = true;
        items[6].enabled = false;
        if (state_.CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
            items[7].visible = true;
            focusItem(7);
        } else {
            listComplete(false);
        }
        break;
    case 7:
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
        if (LoadCellCalibrationOutOfDate(state_.ReferenceLoadCellCalibrationDate, plat::Now()))
            ShowNumberedMessage(state_, 112, plat::vbOKOnly, plat::vbInformation);
        openLoadCellSetup();
        break;
    case 5:
        items[5].enabled = false;
        items[6].visible = true;
        break;
    case 6:
        items[6].enabled = false;
        items[7].visible = true;
        focusItem(7, true);
        state_.SmoothingVerified = true;
        fraFileNameVisible = true;
        break;
    case 7:
        seatingZeroCheck();
        items[7].enabled = false;
        listComplete(true);
        break;
    default: break;  // items 2 to 4 are checked by the signal-conditioner steps
    }
}

void Checklist::listComplete(bool forceFocus) {
    cmdNextVisible = true;
    cmdNextColour = calibdata::pages::ColourLightCyan;
    focus = {ChecklistFocus::Next, 0, forceFocus};
}

void Checklist::openAccelSetup() {
    lblMessage = {"", kBullet + " Set the Auto Balance switch to OFF",
                  kBullet + " Turn the Excitation switch to ON, and set the Excitation Voltage to " +
                      plat::CStr(state_.AccelExcitationVolts) + " volts.",
                  kBullet + " Adjust the Signal Conditioner Gain to a setting of EXACTLY " + state_.AccelGain + ".",
                  kBullet + " Set the Filter to 1 KHz.  The AC IN button should be fully extended."};
    lblMessage3Colour = calibdata::pages::ColourLightYellow;
    fraMessageVisible = true;
    messageTitle = "Set up Signal Conditioner with Accelerometer";
    ask(acq::BenchSetup::AccelUpright);
    fraReadingVisible = true;
    ExpectedReading = state_.AccelDailyCalibrationPlus1GVoltage;
    PendingItem = 2;
    focus = {ChecklistFocus::OK};
}

void Checklist::openLoadCellSetup() {
    lblMessage = {"Be sure the FWD load plate is raised off the Reference Load Cell.",
                  kBullet + " Set the Auto Balance switch to OFF",
                  kBullet + " Turn the Excitation switch to ON, and set the Excitation Voltage to " +
                      plat::CStr(state_.ReferenceLoadCellExcitationVolts) + " volts.",
                  kBullet + " Adjust the Signal Conditioner Gain to a setting of EXACTLY " +
                      state_.ReferenceLoadCellGain + ".",
                  kBullet + " Set the Filter to 1 KHz.  The AC IN button should be fully extended."};
    lblMessage3Colour = calibdata::pages::ColourLightYellow;
    fraMessageVisible = true;
    messageTitle = "Set up Signal Conditioner with Load Cell";
    ask(acq::BenchSetup::LoadCellPlateRaised);
    fraReadingVisible = true;
    ExpectedReading = state_.ReferenceLoadCellUnbalancedZero;
    PendingItem = 2;
    focus = {ChecklistFocus::OK};
}

bool Checklist::ReadSignalConditioner(double expected, float& reading, std::string& error) {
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
    float r = state_.SignalConditionerReading;
    std::string error;
    // A reading the front could not take leaves the last one on show.
    if (ReadSignalConditioner(ExpectedReading, r, error)) state_.SignalConditionerReading = r;
}

std::string Checklist::LiveReadingText() const { return plat::Format(state_.SignalConditionerReading, "0.000"); }

void Checklist::showLoadCellStep(int item) { showItem(item, true, false, true); }

void Checklist::cmdOK_Click() {
    const std::int32_t p = state_.CurrentProcedure;
    if (IsAccelerometerList(p)) {
        if (PendingItem != 2) return;
        ExpectedReading = state_.AccelDailyCalibrationPlus1GVoltage;
        showItem(2, true, false, true);
        fraMessageVisible = false;
        if (state_.SmoothingVerified && p == calibdata::ProcedureCode::SensorReference) {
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
        return;
    }
    if (p != calibdata::ProcedureCode::LoadCell) return;
    const bool b = state_.UseBCalPosition;
    const double cp = state_.ReferenceLoadCellPlusVoltage, cm = state_.ReferenceLoadCellMinusVoltage;
    float r = 0;
    switch (PendingItem) {
    case 2:
        if (!judgedReading(r)) return;
        if (!UnbalancedZeroPasses(state_.ReferenceLoadCellUnbalancedZero, r)) {
            ShowNumberedMessage(state_, 210, plat::vbOKOnly, plat::vbExclamation);
            return;
        }
        showLoadCellStep(2);
        PendingItem = 3;
        lblMessage = {"", "Briefly depress the Auto Balance switch to the RESET position, then ",
                      "release it to the ON position, and adjust the Trim knob to 0.0 volts.",
                      "Be sure the FWD load plate is raised off the Reference Load Cell.", ""};
        lblMessage3Colour = calibdata::pages::ColourButtonFace;
        messageTitle = "Set up Signal Conditioner with Load Cell";
        ask(acq::BenchSetup::LoadCellBalanced);
        ExpectedReading = 0.005;
        state_.MeasuredUnbalancedZero = r;
        break;
    case 3:
        if (!judgedReading(r)) return;
        if (!AutoBalanceZeroPasses(r)) {
            ShowNumberedMessage(state_, 201, plat::vbOKOnly, plat::vbExclamation);
            return;
        }
        showLoadCellStep(3);
        PendingItem = 4;
        askCalReading(4, '+', b);
        ExpectedReading = cp;
        break;
    case 4:
        if (!judgedReading(r)) return;
        state_.FirstCalReading = r;
        if (!PlusCalPasses(r)) {
            ShowNumberedMessage(state_, 202, plat::vbOKOnly, plat::vbExclamation);
            return;
        }
        showLoadCellStep(4);
        PendingItem = 5;
        askCalReading(5, '-', b);
        ExpectedReading = cm;
        state_.MeasuredPlusCalVoltage = state_.FirstCalReading;
        break;
    case 5: {
        if (!judgedReading(r)) return;
        state_.MeasuredMinusCalVoltage = r;
        if (!MinusCalPasses(r)) {
            ShowNumberedMessage(state_, 202, plat::vbOKOnly, plat::vbExclamation);
            return;
        }
        if (!ShuntSpanPasses(state_.FirstCalReading, r, cp, cm)) {
            if (ShowNumberedMessage(state_, 104, plat::vbYesNo, plat::vbExclamation) != plat::vbYes) {
                cmdMainMenu_Click();
                return;
            }
            showItem(3, false, true, false);
            showItem(4, false, true, false);
            PendingItem = 3;
            lblMessage = {"", "Briefly depress the Auto Balance switch to the RESET position,",
                          "then release it to the ON position, and adjust the Trim knob to 0.0 volts",
                          "Be sure the FWD load plate is raised off the Reference Load Cell.", ""};
            lblMessage3Colour = calibdata::pages::ColourButtonFace;
            messageTitle = "Set up Signal Conditioner with Load Cell";
            ask(acq::BenchSetup::LoadCellBalanced);
            return;
        }
        if (state_.SmoothingVerified) showItem(6, true, false, true);
        showLoadCellStep(5);
        PendingItem = 6;
        messageTitle.clear();
        fraMessageVisible = false;
        // The CAL switch let go; the seating drops put the load plate down on the load cell.
        ask(acq::BenchSetup::LoadCellBalanced);
        // A stored span of 0 V gives no multiplier: the one from the configuration stays.
        if (!state_.ReviewMode && cp - cm != 0.0)
            state_.ShuntCalibrationMultiplier =
                (state_.MeasuredPlusCalVoltage - state_.MeasuredMinusCalVoltage) / (cp - cm);
        break;
    }
    default: break;
    }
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
    if (SeatingZeroTooLarge(r) && state_.LoadCellRefTrials == 0 && !ShuntWarningShown) {
        ShowNumberedMessage(state_, 211, plat::vbOKOnly, plat::vbCritical);
        ShuntWarningShown = true;
    }
}

bool Checklist::OtherKindOnPage(std::int32_t procedure) const {
    const bool loadCell = procedure == calibdata::ProcedureCode::LoadCell;
    if (!loadCell && !IsAccelerometerList(procedure)) return false;
    return CheckedCount() > 0 && LoadCellPrereqActive != loadCell;
}

bool Checklist::PrerequisitesMet(std::int32_t procedure) {
    std::int32_t step = 0;
    // The other kind's ticks may add up to this list's count (the load cell's first five
    // items against the sensors' five): they never meet it.
    if (!OtherKindOnPage(procedure) && ChecklistMet(procedure, CheckedCount(), step)) {
        state_.CurrentProcStep = step;
        return true;
    }
    ResetPreReq();
    return false;
}

void Checklist::ResetPreReq() {
    const bool k = LoadCellPrereqActive;
    const std::int32_t p = state_.CurrentProcedure;
    if (k && p == calibdata::ProcedureCode::LoadCell) {
        cmdNextVisible = false;
        cmdNextColour = calibdata::pages::ColourButtonFace;
        fraFileNameVisible = true;
        return;
    }
    if (!k && IsAccelerometerList(p)) {
        cmdNextVisible = false;
        if (p == calibdata::ProcedureCode::SensorReference) {
            fraFileNameVisible = true;
            if (state_.WarmedUp) showItem(7, false, true, true);
        } else {
            showItem(7, false, false, false);
        }
        return;
    }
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
    cmdNextVisible = false;
    liveReading = true;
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
    if (PrerequisitesMet(p)) {
        liveReading = false;
        state_.WarmedUp = true;
        ResumeProcedure(state_, pages_, p);
    } else {
        plat::MsgBox(kPrerequisitesIncompleteText, plat::vbOKOnly);
    }
}

void Checklist::cmdCancel_Click() {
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
