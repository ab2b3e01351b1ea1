#include "setup/TriggerEntry.h"

#include "calibdata/Units.h"
#include "platform/Format.h"

#include <cmath>

namespace setup {

namespace {
TriggerEntry refusedTrigger() {
    TriggerEntry e;
    e.message = kTriggerNotANumberMessage;
    return e;
}
}  // namespace

double ReadFormattedNumber(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ',') t += c;
    return plat::CDbl(t);
}

TriggerEntry TakeAccelTrigger(std::string_view typed) {
    const std::string text(typed);
    if (!plat::IsNumeric(text)) return refusedTrigger();
    TriggerEntry e;
    e.accepted = true;
    e.shown = plat::Format(plat::CDbl(text), "0.00");
    e.value = plat::CDbl(e.shown);
    return e;
}

TriggerEntry TakeLoadCellTrigger(std::string_view typed, bool englishUnits, std::string_view loadCellUnits) {
    const std::string text(typed);
    if (!plat::IsNumeric(text)) return refusedTrigger();
    TriggerEntry e;
    e.shown = plat::Format(ReadFormattedNumber(text), englishUnits ? "#,##0" : "#,##0.0");
    const double x = ReadFormattedNumber(e.shown);
    const bool pounds = loadCellUnits == "pound-force";
    // The trigger in the reference load cell's unit, rounded as that unit is kept.
    double inCellUnit = x;
    if (englishUnits && !pounds) inCellUnit = x * calibdata::units::kKilonewtonsPerPound;
    if (!englishUnits && pounds) inCellUnit = x / calibdata::units::kKilonewtonsPerPound;
    // A number the unit conversion cannot hold is no number for this box either.
    if (!std::isfinite(inCellUnit)) return refusedTrigger();
    e.accepted = true;
    e.value = ReadFormattedNumber(plat::Format(inCellUnit, pounds ? "#,##0" : "#,##0.0"));
    return e;
}

}  // namespace setup
