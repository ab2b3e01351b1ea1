#pragma once
// What the page "Determine Calibration Setup Values" hands on once the operator takes a
// value, without its widgets: the trigger level into the state, into the interim copy of the
// center configuration and onto the setup page; the number of drops per load level into the
// state and onto the setup page. Each function makes the setup page's calls in the order
// given (a null setup page is skipped; the state changes all the same).
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"

#include <string_view>

namespace drops {

// Writes the key "AccelSensitivity" of the section "FWD Calibration Center", as plain number
// text, into the interim copy of the center configuration: the program folder, the interim
// folder InterimBaseName, "OrvaneCenterConfig.ini" (names found without regard to case). The
// master file in the program folder is never written. Without an interim folder nothing is
// written; a write that fails is told (message box) naming the file and the system's reason
// ("Permission denied", "No space left on device"); the file is left as it was, and the
// state and the setup page keep the new value all the same.
void WriteAccelSensitivityKey(const calibdata::CalibState& state);

// Accept of the proposed trigger: the setup page's trigger button green; AccelSensitivity =
// averageTrigger and the key written; the trigger box "0.00"; while a new setup is pending
// the test sequence shown and TriggerDetermined set; then the number-of-drops button shown,
// the load-cell-only choice disabled, the approval button in button face and disabled, and
// the setup page in front with the focus on the number-of-drops button.
void AcceptTrigger(calibdata::CalibState& state, calibdata::pages::SetupPage* setup, double averageTrigger);

// A click on lblCurrentTrigger (its text `label`) takes the trigger the page drops with: the
// trigger box from the label ("0.00"), the setup page in front, the key written with
// AccelSensitivity, the trigger button light yellow (chosen by hand), while a new setup is
// pending the test sequence shown and TriggerDetermined set, the number-of-drops button
// shown.
void TakeCurrentTrigger(calibdata::CalibState& state, calibdata::pages::SetupPage* setup, std::string_view label);

// A click on lblNewTrigger takes the proposed trigger: AccelSensitivity = averageTrigger, the
// key written, the trigger box from the label, the setup page in front, the trigger button
// green. It neither determines the trigger of a new setup nor opens the number of drops.
void TakeNewTrigger(calibdata::CalibState& state, calibdata::pages::SetupPage* setup, double averageTrigger,
                    std::string_view label);

// Cancel of the page: the trigger procedure gives AccelSensitivity back the trigger it
// started with, whatever Early and Late Trigger made of it; the number-of-drops procedure
// never changes the trigger and leaves it.
void CancelSetupValues(calibdata::CalibState& state, double startingTrigger);

// OK of message 10: the drops list filled from NumberDropsPerLoadLevel to 10, the sequence's
// colours (general section and number-of-drops button green, approval in button face, the
// two lists in window background), SequenceApproved set, Next shown and approval hidden,
// LoadCellOnly cleared, the setup page in front.
void ApproveNumberOfDrops(calibdata::CalibState& state, calibdata::pages::SetupPage* setup);

}  // namespace drops
