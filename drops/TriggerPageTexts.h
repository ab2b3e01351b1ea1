#pragma once
// The texts of the page "Determine Calibration Setup Values", built without its widgets:
// the results of a test drop, the trigger in its two forms, the setup page's trigger box
// taken from a trigger label, and the fixed captions and tool tips the page sets as it goes.
// Texts are Windows-1252 bytes; numbers in the C locale, rounded half to even.
#include "drops/DropRecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace drops {

// lblPeakValue and lblRiseTime of a test drop: the peak in mils to two decimals (English
// units) or in microns to one, the rise time in milliseconds to one, each as plain number
// text. A failed analysis is no measurement: both empty (no -1, nothing of the drop before).
struct TestDropCaptions {
    std::string peakValue;
    std::string riseTime;
};
TestDropCaptions TestDropResults(const DropRecord& record, bool englishUnits);

// lblPeakUnits: "mils" or "microns".
std::string PeakUnits(bool englishUnits);

// lblCurrentTrigger: plain number text where the page shows the trigger it drops with (load,
// after a drop), two decimals ("0.00") after a correction by hand, where repeated steps of
// 0.05 leave binary remainders.
std::string TriggerCaption(double g);
std::string CorrectedTriggerCaption(double g);

// The setup page's trigger box when a trigger label is clicked: the label's number as
// "0.00"; nothing when the label holds no number (no trigger proposed yet).
std::optional<std::string> SetupTriggerText(std::string_view label);

// A control's fixed text, by the control's name.
struct ControlText {
    std::string_view control;
    std::string_view text;
};

// cmdTooEarly's and cmdNoTrigger's tool tips as designed, and cmdAccept's in the
// number-of-drops procedure.
inline constexpr std::string_view kTooEarlyTip = "Trigger too small (click to increase Current Trigger by 0.05 g)";
inline constexpr std::string_view kTooLateTip = "Trigger too large (click to decrease Current Trigger by 0.05 g)";
inline constexpr std::string_view kAcceptDropTip = "Accept data from FWD drop";

// The tool tips the trigger procedure sets as it begins.
inline constexpr std::array<ControlText, 8> kTriggerLevelTips = {{
    {"cmdCancel", "Returns to Setup Screen"},
    {"cmdMainMenu", "Returns to Main Menu"},
    {"cmdTooEarly", kTooEarlyTip},
    {"cmdNoTrigger", kTooLateTip},
    {"cmdAccept", "Click to caclulated trigger in middle of possible range"},
    {"lblUpperTrigger", "Maximum trigger to provide same peak deflection and pulse length"},
    {"lblLowerTrigger", "Minimum trigger to provide same peak deflection and pulse length"},
    {"lblNewTrigger", "Caclulated trigger (average of upper and lower trigger)"},
}};

// A button's caption with its tool tip.
struct ButtonText {
    std::string_view caption;
    std::string_view tip;
};
// cmdStart as a procedure begins and before each step's first test drop.
inline constexpr std::string_view kStartCaption = "Start";
// cmdStart once a test drop has begun.
inline constexpr ButtonText kReStart{"ReStart", "Click to Start DAQ Baord. Then drop FWD to get data"};
// cmdNoTrigger while a capture is armed, and after a drop of the trigger procedure.
inline constexpr ButtonText kNoTrigger{"No Trigger", "No Trigger (click to stop DAQ, decrease Current Trigger by 0.05)"};
inline constexpr ButtonText kLateTrigger{"Late Trigger", "Late Trigger (click to decrease Current Trigger by 0.05)"};

}  // namespace drops
