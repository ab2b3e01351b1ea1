/*
 * Picks the procedure and step that each main menu choice resumes at, and builds the text and
 * colours of the status labels and header labels from the calibration's shared values. Each
 * function only turns its arguments into a returned value; the caller applies the choice or the
 * looks.
 */
#include "shell/MainMenuLogic.h"

#include "calibdata/CalibState.h"
#include "platform/LineEnd.h"

namespace shell {

namespace {
using plat::kCrLf;
}

// The flip calibration resumes at FlipPrerequisitesMet only when that is already the current step;
// any other step, including a later one, goes back to FlipAsked.
StepChoice FlipCalibrationChoice(std::int32_t currentStep) {
    return {calibdata::ProcedureCode::FlipCalibration, currentStep == calibdata::StepCode::FlipPrerequisitesMet
                                                           ? calibdata::StepCode::FlipPrerequisitesMet
                                                           : calibdata::StepCode::FlipAsked};
}

std::optional<StepChoice> LoadCellChoice(bool loadCellCalComplete, std::int32_t currentStep) {
    // A completed load cell calibration has nothing to resume, so the menu gets no choice.
    if (loadCellCalComplete) return std::nullopt;
    return StepChoice{calibdata::ProcedureCode::LoadCell, currentStep == calibdata::StepCode::LoadCellDrops
                                                              ? calibdata::StepCode::LoadCellDrops
                                                              : calibdata::StepCode::LoadCellAsked};
}

std::optional<SensorChoice> SensorCalibrationChoice(bool sensorRelCalComplete, bool sensorRefCalComplete,
                                                    std::int16_t refTrials, std::int32_t currentProcedure,
                                                    std::int32_t currentStep) {
    if (sensorRelCalComplete) return std::nullopt;
    SensorChoice r;
    r.choice = {currentProcedure, currentStep};
    // An odd count or fewer than two reference trials needs another trial. For example, 3 gives
    // SensorRefNextTrial. With 4 trials the step is SensorRefAccepted when the reference
    // calibration is complete, else SensorRefDrops.
    if (refTrials % 2 != 0 || refTrials < 2) {
        r.choice.step = calibdata::StepCode::SensorRefNextTrial;
    } else if (sensorRefCalComplete) {
        r.choice.step = calibdata::StepCode::SensorRefAccepted;
        r.choice.procedure = calibdata::ProcedureCode::SensorReference;
    } else {
        r.choice.step = calibdata::StepCode::SensorRefDrops;
    }
    // Only the accepted branch sets the procedure itself. The other two steps stand only when the
    // current procedure is already SensorReference. Otherwise the choice restarts at
    // SensorRefStarted and asks for the prerequisites to be reset.
    if (r.choice.procedure != calibdata::ProcedureCode::SensorReference) {
        r.choice = {calibdata::ProcedureCode::SensorReference, calibdata::StepCode::SensorRefStarted};
        r.resetPrerequisites = true;
    }
    return r;
}

std::string TrialCountText(const std::string& previous, std::int16_t count, const char* singular,
                           const char* plural) {
    // A negative count leaves the label's previous text as it is. For example, a count of 3 with "
    // Trials Done" gives "3 Trials Done".
    if (count < 0) return previous;
    if (count == 0) return "No Trials Done";
    if (count == 1) return std::string("1") + singular;
    return std::to_string(count) + plural;
}

StatusLook LoadCellStatus(const std::string& previous, std::int16_t loadCellRefTrials, bool passedAllCriteria,
                          bool calComplete) {
    StatusLook look;
    look.text = TrialCountText(previous, loadCellRefTrials, " Trial Done", " Trials Done");
    if (passedAllCriteria) {
        look.text += kCrLf;
        look.text += "Passed All Criteria";
        look.back = calibdata::pages::ColourLightCyan;
        look.button = calibdata::pages::ColourLightCyan;
    }
    // This comes after the criteria colours, so an accepted calibration shows green even when
    // light cyan was set above.
    if (calComplete) {
        look.text += kCrLf;
        look.text += "Calibration Accepted";
        look.back = calibdata::pages::ColourGreen;
        look.button = calibdata::pages::ColourGreen;
    }
    return look;
}

StatusLook SensorStatus(const std::string& previous, const SensorStatusInput& in) {
    StatusLook look;
    // The button is light orange until a relative calibration meets its criteria or is accepted. A
    // relTrials of 0 adds no line.
    look.button = calibdata::pages::ColourLightOrange;
    look.text = TrialCountText(previous, in.refTrials, " Ref. Trial Done", " Ref. Trials Done");
    auto line = [&look](const std::string& text) {
        look.text += kCrLf;
        look.text += text;
    };
    if (in.refCalCriteriaMet) line("Ref. Cals Good");
    if (in.sensorRefCalComplete) line("Ref. Cal Accepted");
    if (in.relTrials == 1)
        line("1 Rel. Trial Done");
    else if (in.relTrials > 1)
        line(std::to_string(in.relTrials) + " Rel. Trials Done");
    if (in.relCalCriteriaMet) {
        line("Rel. Cals Good");
        look.back = calibdata::pages::ColourLightCyan;
        look.button = calibdata::pages::ColourLightCyan;
    }
    if (in.sensorRelCalComplete) {
        line("Calibration Accepted");
        look.back = calibdata::pages::ColourGreen;
        look.button = calibdata::pages::ColourGreen;
        // The reference option turns green only once the relative calibration is accepted,
        // whatever the reference state.
        look.refOption = calibdata::pages::ColourGreen;
    }
    return look;
}

StatusLook CertificateStatus(bool certificationComplete) {
    StatusLook look;
    if (certificationComplete) {
        look.text = "Certification Complete";
        look.back = calibdata::pages::ColourGreen;
        look.button = calibdata::pages::ColourGreen;
    } else {
        look.text = "Still need to produce Final Certificate";
        look.back = calibdata::pages::ColourLightOrange;
    }
    return look;
}

MainMenuLabels MainMenuLabelLooks(const std::string& boardName, bool reviewMode, bool fieldRelativeMode,
                                  const std::string& owner, const std::string& fwdName) {
    MainMenuLabels l;
    // Review mode replaces the board name and tints the owner and FWD name labels. Their
    // visibility depends only on their own values and on the field relative mode.
    if (reviewMode) {
        l.board.text = "Review Mode";
        l.board.backColor = calibdata::pages::ColourRed;
        l.owner.backColor = calibdata::pages::ColourLightOrange;
        l.fwdName.backColor = calibdata::pages::ColourLightOrange;
    } else {
        l.board.text = "DAQ Board: " + boardName;
    }
    l.owner.text = "FWD Owner: " + owner;
    l.fwdName.text = "FWD Name: " + fwdName;
    l.board.visible = !fieldRelativeMode;
    l.owner.visible = !owner.empty();
    l.fwdName.visible = !fwdName.empty();
    return l;
}

}  // namespace shell
