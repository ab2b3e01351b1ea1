#include "drops/TriggerSweep.h"

#include "calibdata/SharedRoutines.h"
#include "drops/DropReading.h"
#include "platform/Format.h"

#include <cmath>

namespace drops {

std::string TriggerBand::NewTriggerCaption() const { return plat::CStr(AverageTrigger); }
std::string TriggerBand::UpperTriggerCaption() const { return plat::CStr(plat::Round(UpperTrigger, 2)); }
std::string TriggerBand::LowerTriggerCaption() const { return plat::CStr(plat::Round(LowerTrigger, 2)); }

namespace {
// Two decimals, to the nearest of the double's own value, a tie to the even digit. The
// band's ends are sums of binary steps of 0.02: the middle of 0.05 and 1.9600000000000013
// is 1.0050000000000006, which lies above the tie and gives 1.01.
double roundToHundredths(double x) { return std::nearbyint(x * 100) / 100; }
}  // namespace

TriggerBand Determine_Trigger(DropRecord& record, const std::function<void(DropRecord&)>& analyse) {
    TriggerBand band;
    const double referenceTrigger = record.TriggerLevel;
    const std::int32_t referencePeakIndex = record.PeakIndex;
    const double referenceRiseTime = record.RiseTime;
    const double referencePeak = record.PeakMetric;
    bool found = false, passed = false;
    for (double level = 0.02; level <= 2.0; level += 0.02) {
        record.TriggerLevel = level;
        analyse(record);
        ++band.levelsAnalysed;
        const bool agrees = std::abs(static_cast<double>(record.PeakIndex) - referencePeakIndex) < 15 &&
                            std::abs(record.RiseTime - referenceRiseTime) <= 0.1 &&
                            std::abs(record.PeakMetric - referencePeak) <= 1.0;
        if (agrees) {
            if (!found)
                band.LowerTrigger = level;
            else
                band.UpperTrigger = level;
            found = true;
            if (level > referenceTrigger) passed = true;
        } else {
            band.UpperTrigger = level - 0.02;
            if (passed) break;
        }
    }
    band.AverageTrigger = roundToHundredths(band.LowerTrigger + (band.UpperTrigger - band.LowerTrigger) / 2);
    record.TriggerLevel = band.AverageTrigger;
    analyse(record);
    return band;
}

TriggerBand Determine_Trigger(DropRecord& record, std::int32_t sampleCount) {
    // Each level is read as a drop captured at that trigger is read, so that the levels are
    // compared by the value the drop page would show (the reference is such a value too).
    return Determine_Trigger(record, [sampleCount](DropRecord& r) {
        (void)ReadAccelDrop(r, sampleCount, kDropNoiseLimit);
    });
}

double LateTrigger(double accelSensitivity) { return calibdata::MaxDouble(accelSensitivity - 0.05, 0.02); }
double EarlyTrigger(double accelSensitivity) { return calibdata::MinDouble(accelSensitivity + 0.05, 2.0); }

}  // namespace drops
