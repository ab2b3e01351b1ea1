/*
 * Builds the trigger page's caption texts from a drop record or a trigger value, with no widgets
 * involved.
 */
#include "drops/TriggerPageTexts.h"

#include "calibdata/Units.h"
#include "drops/DropResults.h"
#include "platform/Format.h"

namespace drops {

TestDropCaptions TestDropResults(const DropRecord& record, bool englishUnits) {
    if (AnalysisFailed(record)) return {};
    // English units convert microns to mils and keep two decimals, while microns keep one.
    const double peak = englishUnits ? plat::Round(record.PeakMetric / calibdata::units::kMicronsPerMil, 2)
                                     : plat::Round(record.PeakMetric, 1);
    return {plat::CStr(peak), plat::CStr(plat::Round(record.RiseTime, 1))};
}

std::string PeakUnits(bool englishUnits) { return englishUnits ? "mils" : "microns"; }

std::string TriggerCaption(double g) { return plat::CStr(g); }

// TriggerCaption prints the double as it stands, while this form always prints two decimals.
std::string CorrectedTriggerCaption(double g) { return plat::Format(g, "0.00"); }

std::optional<std::string> SetupTriggerText(std::string_view label) {
    // Returning nullopt rather than text lets the caller leave the setup box unchanged.
    if (!plat::IsNumeric(label)) return std::nullopt;
    return plat::Format(plat::CDbl(label), "0.00");
}

}  // namespace drops
