#pragma once
// The trigger-level page's arithmetic: the sweep that analyses the record of the test
// drop again at every trigger level from 0.02 g upwards (Determine_Trigger), and the
// corrections by hand (Late or No Trigger, Early Trigger).
#include "drops/DropRecord.h"

#include <cstdint>
#include <functional>
#include <string>

namespace drops {

struct TriggerBand {
    double LowerTrigger = 0.05;  // first agreeing level
    double UpperTrigger = 2;     // last agreeing level before the first disagreement above the trigger
    double AverageTrigger = 0;   // middle of the band, two decimals
    int levelsAnalysed = 0;      // levels of the sweep (the final analysis not counted)
    // The labels: lblNewTrigger, lblUpperTrigger, lblLowerTrigger (plain number text).
    std::string NewTriggerCaption() const;
    std::string UpperTriggerCaption() const;
    std::string LowerTriggerCaption() const;
};

// Sweeps the levels 0.02, 0.04, ... (repeated addition of 0.02 while at most 2.0, so 99
// levels, the last 1.98) with `analyse` (the pulse analysis of the record at the record's
// TriggerLevel). The reference is the record as it stands: its TriggerLevel, PeakIndex,
// RiseTime and PeakMetric. A level agrees when its peak index is within 15 samples, its
// rise time within 0.1 ms and its peak within 1 micron of the reference; the sweep ends at
// the first disagreement after an agreeing level above the reference trigger.
// PulseNotFound is not cleared between levels. The record is then analysed once more at
// AverageTrigger.
TriggerBand Determine_Trigger(DropRecord& record, const std::function<void(DropRecord&)>& analyse);
// The same with the drop's reading (ReadAccelDrop, both readings with the noise limit of
// every accelerometer capture) of the record's first sampleCount + 1 samples: each level's
// value, results and arrays are what the drop page would show for a drop read at that
// trigger (the plain reading where both agree). A level's warning plays no part: a doubtful
// level counts by the value it shows. The record keeps the final reading, its ExcessNoise
// included.
TriggerBand Determine_Trigger(DropRecord& record, std::int32_t sampleCount);

// Late (or No) Trigger: 0.05 g lower, never below 0.02 g.
double LateTrigger(double accelSensitivity);
// Early Trigger: 0.05 g higher, never above 2.0 g.
double EarlyTrigger(double accelSensitivity);

}  // namespace drops
