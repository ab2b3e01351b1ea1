#pragma once
// The main menu page's logic, free of widgets: which procedure and step each button
// starts, and the texts and colours of the status panel and of the three labels at the
// top. The page (shell/qt/frmMainMenu.h) applies these and calls the other pages.
#include "calibdata/PageServices.h"
#include "calibdata/ProcedureNames.h"
#include "shell/Header.h"

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// A procedure and step to set.
struct StepChoice {
    std::int32_t procedure = 0;
    std::int32_t step = 0;
    bool operator==(const StepChoice&) const = default;
};

inline constexpr const char* kFlipProcedureName = calibdata::ProcedureName::Flip;
inline constexpr const char* kLoadCellProcedureName = calibdata::ProcedureName::LoadCell;
inline constexpr const char* kSensorProcedureName = calibdata::ProcedureName::SensorReference;

// The accelerometer flip calibration: procedure 3, step 31 unless it was left at 32.
StepChoice FlipCalibrationChoice(std::int32_t currentStep);

// The load cell calibration: nothing once it is accepted; else procedure 5, step 51
// unless it was left at 52.
std::optional<StepChoice> LoadCellChoice(bool loadCellCalComplete, std::int32_t currentStep);

// The deflection sensor calibration: nothing once the relative calibration is accepted.
// Else step 41 while the reference trials are odd or fewer than 2; 44 (procedure 4) once
// the reference calibration is accepted; 42 while the trials await review. Coming from
// another procedure starts at step 40 with the prerequisite checklist reset, except at 44.
struct SensorChoice {
    StepChoice choice;
    bool resetPrerequisites = false;
    bool operator==(const SensorChoice&) const = default;
};
std::optional<SensorChoice> SensorCalibrationChoice(bool sensorRelCalComplete, bool sensorRefCalComplete,
                                                    std::int16_t refTrials, std::int32_t currentProcedure,
                                                    std::int32_t currentStep);

// A status box: its text and background, and the colour of the matching button when the
// box sets one.
struct StatusLook {
    std::string text;
    calibdata::pages::Colour back = calibdata::pages::ColourLightOrange;
    std::optional<calibdata::pages::Colour> button;
    std::optional<calibdata::pages::Colour> refOption;  // the results page's "Deflection Sensors" view
    bool operator==(const StatusLook&) const = default;
};

// The count line: "No Trials Done", "1" + singular, n + plural; a negative count keeps
// the previous text.
std::string TrialCountText(const std::string& previous, std::int16_t count, const char* singular,
                           const char* plural);

// txtLoadCellStatus (and cmdCalLoadCell).
StatusLook LoadCellStatus(const std::string& previous, std::int16_t loadCellRefTrials, bool passedAllCriteria,
                          bool calComplete);

// txtSensorStatus (and cmdRefCalDefAccel, optRef).
struct SensorStatusInput {
    std::int16_t refTrials = 0;
    bool refCalCriteriaMet = false;
    bool sensorRefCalComplete = false;
    std::int16_t relTrials = 0;
    bool relCalCriteriaMet = false;
    bool sensorRelCalComplete = false;
};
StatusLook SensorStatus(const std::string& previous, const SensorStatusInput& in);

// txtCertStatus (and cmdFWDDoc when complete).
StatusLook CertificateStatus(bool certificationComplete);

// The three labels at the top of the page.
struct MainMenuLabels {
    LabelLook board;
    LabelLook owner;
    LabelLook fwdName;
};
MainMenuLabels MainMenuLabelLooks(const std::string& boardName, bool reviewMode, bool fieldRelativeMode,
                                  const std::string& owner, const std::string& fwdName);

}  // namespace shell
