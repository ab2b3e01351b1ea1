#pragma once
// The numbered messages: every notice, question and warning that a procedure puts before
// the operator. GetErrorMessage builds a message into the state's ErrMsgNumber,
// ErrMsgTitle and ErrMsgText; the calling page shows it (ShowErrMsg puts it in a message
// box with the Help button and the message's help topic, the drop and trigger pages in
// their own message frame). Texts are Windows-1252 bytes, lines separated by CR LF.
#include "platform/Seams.h"

#include <cstdint>
#include <string>

namespace calibdata {

struct CalibState;

// Help topics are the message number + 10000 in the program's help file.
inline constexpr int kMessageHelpContextBase = 10000;

// Builds message `number` from the state's values and ErrArgs(1..5).
// ErrMsgNumber := number first. A number the table does not hold sets ErrMsgText to the
// empty text and leaves ErrMsgTitle as it was. A value that cannot be turned into text
// (a text argument that is not a number where one is compared, a load level outside
// LoadLevelStats) throws and reaches the caller.
void GetErrorMessage(CalibState& state, std::int16_t number);
// The same with a single text argument: message 150 names with it the item that differs
// between the calibration and the history file. (Called without it, 150 takes ErrArgs(1).)
void GetErrorMessage(CalibState& state, std::int16_t number, const std::string& text);

// Whether a message is shown with a Help button (all but 211, 251 and 270).
bool MessageHasHelpButton(std::int16_t number);

// The message-box request for the message built last: prompt ErrMsgText, title
// ErrMsgTitle, the caller's buttons, icon and default button given as one classic style
// value (e.g. plat::vbOKCancel + plat::vbQuestion + plat::vbDefaultButton2), the Help
// button where the message has one, the program's help file and topic ErrMsgNumber + 10000.
plat::MessageBoxRequest ErrMsgRequest(const CalibState& state, int style);

// Shows the message built last through the message-box seam and returns the answer
// (plat::MsgAnswer).
int ShowErrMsg(const CalibState& state, int style);
// The same with the buttons, icon and default button given apart.
int ShowErrMsg(const CalibState& state, int buttons, int icon, int defaultButton = plat::vbDefaultButton1);

// GetErrorMessage(number) followed by ShowErrMsg(style).
int ShowNumberedMessage(CalibState& state, std::int16_t number, int style);
int ShowNumberedMessage(CalibState& state, std::int16_t number, int buttons, int icon,
                        int defaultButton = plat::vbDefaultButton1);

}  // namespace calibdata
