#pragma once
// The page header's logic, free of widgets: what each of its labels shows for the shared
// values, its prompts, and what its Main Menu button does at each calibration step. The
// header widget (shell/qt/ctrlHeader.h) only shows these looks and calls the button.
#include "shell/ShellContext.h"

#include <string>

namespace shell {

struct LabelLook {
    std::string text;
    calibdata::pages::Colour backColor = calibdata::pages::ColourWindowBackground;
    bool visible = true;
};

// lblBoardName: "Review Mode" on red in review mode, else "DAQ Board: " + the name; hidden
// while a field relative calibration runs.
LabelLook BoardLabelLook(const std::string& boardName, bool reviewMode, bool fieldRelativeMode);
// lblFWDOwner and lblFWDName: light orange while the board is exactly "Simulator"; hidden
// while the value is empty.
LabelLook FWDOwnerLabelLook(const std::string& ownerName, const std::string& boardName);
LabelLook FWDNameLabelLook(const std::string& fwdName, const std::string& boardName);

// The prompts of the Main Menu button (title, text, buttons; all with the warning icon).
struct HeaderPrompt {
    const char* title;
    const char* text;
    int buttons;        // plat::MsgButtons
    int defaultButton;  // plat::MsgDefault
};
extern const HeaderPrompt kSetupPrompt;
extern const HeaderPrompt kFlipPrompt;
extern const HeaderPrompt kCalibrationPrompt;
extern const HeaderPrompt kTrialPrompt;
extern const HeaderPrompt kRelativeTrialPrompt;

// The Main Menu button: winds down what the current step has running, asks where data
// would be lost, and leaves for the main menu page (or hands over to the page that decides).
void MainMenuButtonClick(ShellContext& ctx);

}  // namespace shell
