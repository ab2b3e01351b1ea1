#pragma once
// What the drop page shows and stores for a drop, apart from its widgets: the captions of
// the result rows by procedure, the load level and drop caption, the save folder caption,
// and the accepted drop's peak and noise flag going into the trial's arrays.
#include "calibdata/CalibState.h"
#include "drops/DropRecord.h"
#include "platform/DateTime.h"

#include <optional>
#include <string>

namespace drops {

struct DropCaptions {
    std::string peakTitle;      // Label2_11
    std::string startTitle;     // Label2_1
    std::string englishUnit;    // lblEPeak_0 and _1
    std::string metricUnit;     // lblMPeak_0 and _1
    std::string series0, series1, series2;  // optAcceleration, optVelocity, optDeflection
    std::string peakEnglish;    // lblPeakMils
    std::string peakMetric;     // lblPeakMicrons
    std::string riseTime;       // lblRiseTime
};

// Load cell drops (procedure 5) or accelerometer drops; a reviewed drop shows its peaks as
// plain numbers.
DropCaptions ResultCaptions(std::int32_t procedure, bool review, const DropRecord& record);

// "Height: 2  Drop: 4".
std::string HeightDropCaption(std::int16_t level, std::int16_t drop);

// "Save Directory = " + the interim calibration folder, a line break, 26 blanks and the
// date and time ("dd-mmm-yyyy hh:nn:ss").
std::string SaveFolderCaption(const calibdata::CalibState& state, const plat::DateTime& now);

// The drop's analysis failed (its peaks are -1, message 270): it is no measurement, so it
// is neither shown as a peak nor stored.
bool AnalysisFailed(const DropRecord& record);

// Accept: RefPeaks and DropExcessNoise of DropIndex take the drop's peak (in the display
// units) and its noise flag, and ExcessNoise is cleared. A DropIndex outside the trial's
// arrays, or a drop whose analysis failed, stores nothing and gives the error to show.
std::optional<std::string> StoreAcceptedDrop(calibdata::CalibState& state, DropRecord& record);

}  // namespace drops
