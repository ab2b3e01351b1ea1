#pragma once
// The trigger levels typed on the setup page's triggers and sequence frame, without widgets:
// what each box shows and keeps of a typed text, or its refusal. Texts are Windows-1252
// bytes; numbers are read and written in the C locale.
#include <string>
#include <string_view>

namespace setup {

inline constexpr std::string_view kTriggerNotANumberMessage = "Please type in a number";

// A trigger box on leaving it: accepted with the text it then shows and the value kept, or
// refused with the message to tell (the focus stays in the box).
struct TriggerEntry {
    bool accepted = false;
    std::string shown;
    double value = 0;
    std::string_view message;  // refused: what the page tells
};

// The accelerometer's trigger (g): shown "0.00", kept as shown.
TriggerEntry TakeAccelTrigger(std::string_view typed);

// The reference load cell's trigger, typed in the calibration's unit (pound-force when
// `englishUnits`, else kN; thousands separators allowed) and shown "#,##0" or "#,##0.0".
// The value kept is in the reference load cell's own unit (`loadCellUnits`, "pound-force"
// or kN), rounded as that unit is kept. A number the unit conversion cannot hold is refused
// as no number.
TriggerEntry TakeLoadCellTrigger(std::string_view typed, bool englishUnits, std::string_view loadCellUnits);

// A number as a format wrote it ("1,234.5") read back: the separators the format put in go.
double ReadFormattedNumber(std::string_view text);

}  // namespace setup
