/*
 * Builds the drop page's text from a DropRecord and writes an accepted drop into the calibration
 * state. ResultCaptions picks the labels by procedure and formats the peaks and rise time.
 * StoreAcceptedDrop first turns away a failed analysis (through AnalysisFailed) or an index
 * outside the trial. Only after both checks does it copy the peak and noise flag.
 */
#include "drops/DropResults.h"

#include "platform/Format.h"

namespace drops {

DropCaptions ResultCaptions(std::int32_t procedure, bool review, const DropRecord& r) {
    DropCaptions c;
    // Only the load cell procedure gets pound-force and kilonewton captions; every other procedure
    // is captioned as an accelerometer deflection drop.
    const bool loadCell = procedure == calibdata::ProcedureCode::LoadCell;
    if (loadCell) {
        c = {"Peak Load", "Load at Start of Pulse", "(pound-force)", "(kilo-Newtons)", "Voltage", "Offset", "Force",
             plat::FormatDifference(r.PeakEnglish, "#,000"), plat::FormatDifference(r.PeakMetric, "#0.00"), ""};
    } else {
        c = {"Peak Deflection", "Deflection at Start of Pulse", "(mils)", "(microns)", "Acceleration", "Velocity",
             "Deflection", plat::FormatDifference(r.PeakEnglish, "#0.00"), plat::FormatDifference(r.PeakMetric, "#0"), ""};
    }
    // A reviewed drop replaces the formatted peaks with plain CStr text; the rise time is
    // formatted the same way either way.
    if (review) {
        c.peakEnglish = plat::CStr(r.PeakEnglish);
        c.peakMetric = plat::CStr(r.PeakMetric);
    }
    c.riseTime = plat::Format(r.RiseTime, "#0.0");
    return c;
}

std::string HeightDropCaption(std::int16_t level, std::int16_t drop) {
    return "Height: " + std::to_string(level) + "  Drop: " + std::to_string(drop);
}

std::string SaveFolderCaption(const calibdata::CalibState& s, const plat::DateTime& now) {
    return "Save Directory = " + s.ProgramFolder.generic_string() + "/" + s.InterimBaseName + "\n" +
           std::string(26, ' ') + plat::Format(now, "dd-mmm-yyyy") + " " + plat::Format(now, "hh:nn:ss");
}

// Either peak below zero counts, since a failed analysis sets both to -1.
bool AnalysisFailed(const DropRecord& r) { return r.PeakMetric < 0 || r.PeakEnglish < 0; }

std::optional<std::string> StoreAcceptedDrop(calibdata::CalibState& s, DropRecord& r) {
    const std::int32_t k = r.DropIndex;
    if (AnalysisFailed(r)) return "The analysis of this drop failed; its peak was not stored. Repeat the drop.";
    // The message gives the 1-based drop number, so DropIndex 30 is reported as drop 31.
    if (k < 0 || k >= calibdata::CalibLimits::MaxReferenceDrops)
        return "The drop number " + std::to_string(k + 1) + " lies outside the " +
               std::to_string(calibdata::CalibLimits::MaxReferenceDrops) +
               " drops a trial can hold; its peak was not stored.";
    s.RefPeaks(k) = s.EnglishUnits ? r.PeakEnglish : r.PeakMetric;
    s.DropExcessNoise(k) = r.ExcessNoise;
    // Cleared once copied, so the flag does not carry into the next drop.
    r.ExcessNoise = false;
    return std::nullopt;
}

}  // namespace drops
