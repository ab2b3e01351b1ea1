/*
 * Lays out which sensor goes into each of the ten stand positions from the sensor count and the
 * trials done, turns that layout into the labels of both stand pictures, and lets
 * ShowSensorStandPositions show it and write each sensor's position into the coming trial's
 * record.
 */
#include "calibdata/StandPositions.h"

#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"

namespace calibdata {

StandLayout SensorStandLayout(int sensors, int trialsDone) {
    StandLayout layout;
    layout.ascending = trialsDone == 0 || trialsDone == 3 || trialsDone == 4 || trialsDone == 7;
    const int half = sensors / 2;
    for (int j = 1; j <= kStandPositions; ++j) {
        // The ten positions take a run of consecutive sensors around the middle one: with 12
        // sensors (half 6), ascending puts sensors 2 to 11 at positions 1 to 10 and leaves sensors
        // 1 and 12 at 0; descending reverses that run. With 6 sensors, ascending puts sensors 1 to
        // 6 at positions 3 to 8.
        const int p = layout.ascending ? j + half - 5 : half + 6 - j;
        if (p < 1 || p > sensors || p > static_cast<int>(layout.positionOf.size())) continue;
        layout.sensorAt[j - 1] = static_cast<std::int16_t>(p);
        layout.positionOf[p - 1] = static_cast<std::int16_t>(j);
    }
    return layout;
}

StandPicture StandPictureFor(const StandLayout& layout, int sensorStand) {
    StandPicture picture;
    picture.seismometerStand = sensorStand == 1;
    for (int k = 0; k < kStandPositions; ++k) {
        const int p = layout.sensorAt[k];
        picture.lblSensor[k] = p > 0 ? std::to_string(p) : "none";
        // The seismometer stand numbers the same sensor one lower, so sensor 1 shows there as 0.
        picture.lblSeis[k] = p > 0 ? std::to_string(p - 1) : "none";
    }
    return picture;
}

void ShowSensorStandPositions(CalibState& state, pages::Pages& pages) {
    const int sensors = state.NumberOfDeflectionSensors;
    const StandLayout layout = SensorStandLayout(sensors, state.RefTrials + state.RelTrials);
    const StandPicture picture = StandPictureFor(layout, state.SensorStand);
    if (pages.prerequisites) pages.prerequisites->ShowStandPicture(picture);
    if (pages.centerRelative) pages.centerRelative->ShowStandPicture(picture);

    const bool relative = state.SensorRefCalComplete;
    const int trial = relative ? state.RelTrials : state.RefTrials;
    // The coming trial's index is the count of trials already done, so a count of MaxTrials or
    // more has no record to write.
    if (trial < 0 || trial >= CalibLimits::MaxTrials) return;
    for (int p = 1; p <= sensors && p <= CalibLimits::MaxSensors; ++p) {
        SensorRec& sensor = state.SensorData(p - 1);
        std::int16_t& position = relative ? sensor.RelTrial(trial).Position : sensor.RefTrial(trial).Position;
        position = layout.positionOf[p - 1];
    }
}

}  // namespace calibdata
