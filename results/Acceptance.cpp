/*
 * Applies acceptance of the load cell, sensor and reference calibrations to CalibState, choosing
 * the next procedure from which other part is already complete. It also describes what the results
 * pages show afterwards: CellMark values for grid cells and AcceptedPage control settings.
 * OfferNextAfterAcceptance is shared by the load cell and relative pages. When the other
 * calibration is accepted too, it offers the printout; otherwise it offers the next procedure.
 */
#include "results/Acceptance.h"

#include "platform/Format.h"
#include "results/SensorView.h"
#include "results/Views.h"

#include <algorithm>

namespace results {

namespace pg = calibdata::pages;

// Rounds to eight decimals by formatting and parsing back, so the stored gain equals the text
// written; for example, 1.234567891 becomes 1.23456789.
double RoundGain8(double value) { return plat::Val(plat::Format(value, "0.00000000")); }

// If the sensors are already done the next procedure is Results; otherwise the sensor reference
// procedure starts. The accepted date keeps only the day, with the time zeroed.
void AcceptLoadCellState(calibdata::CalibState& s, double finalLoadCellGain, const plat::DateTime& today) {
    if (s.SensorRelCalComplete) {
        s.CurrentProcedure = calibdata::ProcedureCode::Results;
    } else {
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefStarted;
    }
    s.LoadCellCalComplete = true;
    s.LoadCell.NewGain = RoundGain8(finalLoadCellGain);
    s.LoadCellAcceptedDate = {today.year, today.month, today.day, 0, 0, 0};
}

void AcceptSensorsState(calibdata::CalibState& s, const plat::DateTime& today) {
    s.SensorRelCalComplete = true;
    // The count is held between 1 and the maximum, so at least one sensor is written even when the
    // stored count is 0.
    const int n = std::clamp<int>(s.NumberOfDeflectionSensors, 1, calibdata::CalibLimits::MaxSensors);
    std::string gains;
    for (int i = 0; i < n; ++i) {
        calibdata::SensorRec& sensor = s.SensorData(i);
        sensor.FinalGain = RoundGain8(sensor.FinalGain);
        if (i) gains += ", ";
        // Gains are rounded in place and joined with ", ", for example "1.00000000, 0.99850000".
        gains += plat::Format(sensor.FinalGain, "0.00000000");
    }
    s.NewSensorCalibrationCenterDate = plat::Format(today, "dd-mmm-yyyy");
    s.NewSensorCalibrationCenterGain = gains;
}

// Mirrors AcceptLoadCellState: when the load cell is done, review goes to Results; otherwise the
// load cell procedure is asked for.
void ReviewSensorsProcedure(calibdata::CalibState& s) {
    if (s.LoadCellCalComplete) {
        s.CurrentProcedure = calibdata::ProcedureCode::Results;
    } else {
        s.CurrentProcedure = calibdata::ProcedureCode::LoadCell;
        s.CurrentProcStep = calibdata::StepCode::LoadCellAsked;
    }
}

CellMark LoadCellAcceptedMark(int loadCellTrials) {
    CellMark m{"grdLoadCell", kLoadCellRow, LoadCellFinalGainColumn(loadCellTrials), std::nullopt, std::nullopt};
    m.colour = pg::ColourGreen;
    return m;
}

CellMark SensorsAcceptedMark(int relTrials) {
    // Row 0 is the heading row of the final gain column; the mark changes its text, not its
    // colour.
    CellMark m{"grdRelCal", 0, RelFinalGainColumn(relTrials), std::nullopt, std::nullopt};
    m.text = kAcceptedHeading;
    return m;
}

void AcceptReferenceState(calibdata::CalibState& s) { s.SensorRefCalComplete = true; }

void ReferenceAcceptedProcedure(calibdata::CalibState& s) {
    s.CurrentProcStep = calibdata::StepCode::SensorRefAccepted;
    s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
}

// Only the sensor reference and load cell codes have a name; any other code gives none.
std::optional<std::string> NextProcedureName(std::int32_t procedure) {
    if (procedure == calibdata::ProcedureCode::SensorReference) return std::string(kSensorProcedureName);
    if (procedure == calibdata::ProcedureCode::LoadCell) return std::string(kLoadCellProcedureName);
    return std::nullopt;
}

void OfferNextAfterAcceptance(ControlSettings& c, bool otherAccepted, const char* ownProduction,
                              const char* otherProduction) {
    // Both parts accepted: the first printout button is offered, and the other part's production
    // print and Next are hidden. Otherwise this part's production print and a highlighted Next are
    // shown.
    if (otherAccepted) {
        c.show("cmdPrintPDDX_0");
        c.colour("cmdPrintPDDX_0", pg::ColourLightCyan);
        c.hide(otherProduction);
        c.hide("cmdNext");
        c.colour("cmdNext", pg::ColourButtonFace);
    } else {
        c.show(ownProduction);
        c.show("cmdNext");
        c.colour("cmdNext", pg::ColourLightCyan);
    }
}

AcceptedPage LoadCellAcceptedPage(bool sensorsAccepted) {
    AcceptedPage page;
    page.controls.colour("optLoadCell", pg::ColourGreen);
    for (const char* gone : {"cmdDelLCTrials", "cmdLCTrial", "cmdAcceptLC"}) page.controls.hide(gone);
    OfferNextAfterAcceptance(page.controls, sensorsAccepted, "cmdPrintPDDX_2", "cmdPrintPDDX_1");
    return page;
}

AcceptedPage RelativeAcceptedPage(bool loadCellAccepted) {
    AcceptedPage page;
    page.controls.colour("optRef", pg::ColourGreen);
    for (const char* gone : {"cmdDelRefCal", "cmdAdditionalRelCal", "cmdReviewSensors"}) page.controls.hide(gone);
    OfferNextAfterAcceptance(page.controls, loadCellAccepted, "cmdPrintPDDX_1", "cmdPrintPDDX_2");
    return page;
}

// Output is written only on the first acceptance; accepting again only reapplies the page
// settings.
AcceptedPage AnovaAcceptedPage(bool acceptedBefore) {
    AcceptedPage page;
    page.writesOutput = !acceptedBefore;
    page.controls.colour("optRef", pg::ColourGreen);
    for (const char* gone : {"fraANOVA", "cmdAdditionalRelCal", "cmdReject"}) page.controls.hide(gone);
    page.controls.caption("cmdAcceptSensors", kAnovaCloseCaption);
    return page;
}

}  // namespace results
