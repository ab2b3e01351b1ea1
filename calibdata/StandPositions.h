#pragma once
// Which sensor goes into which of the stand's ten positions for the trial about to start
// (a reference trial of the deflection sensors, or a relative trial at the center), and the
// stand pictures that show it on the prerequisite checklist and on the center relative
// trial page. Trials alternate in pairs between an ascending and a descending layout, so
// that every sensor is measured from different positions.
#include <array>
#include <cstdint>
#include <string>

namespace calibdata {

struct CalibState;
namespace pages { struct Pages; }

inline constexpr int kStandPositions = 10;

// One layout: the sensor (from 1) at each position 1..10 (element position - 1), 0 for
// none; and the position (1..10) of each sensor 1..12 (element sensor - 1), 0 for a sensor
// that gets no position.
struct StandLayout {
    bool ascending = true;
    std::array<std::int16_t, kStandPositions> sensorAt{};
    std::array<std::int16_t, 12> positionOf{};
};

// The layout for `sensors` sensors (6 to 12; others are laid out by the same rule) after
// `trialsDone` reference and relative trials: ascending for 0, 3, 4 and 7, descending
// otherwise.
StandLayout SensorStandLayout(int sensors, int trialsDone);

// What the two stand pictures show: which picture (the seismometer stand or the geophone
// stand), and the labels of each position: sensor numbers from 1 on the geophone stand
// (lblSensor), from 0 on the seismometer stand (lblSeis), "none" where no sensor goes.
struct StandPicture {
    bool seismometerStand = false;
    std::array<std::string, kStandPositions> lblSensor;
    std::array<std::string, kStandPositions> lblSeis;

    bool operator==(const StandPicture&) const = default;
};
StandPicture StandPictureFor(const StandLayout& layout, int sensorStand);

// Shows the layout of the coming trial on the prerequisite checklist and on the center
// relative trial page, and stores each sensor's position in that trial: the relative trial
// RelTrials once the reference calibration is complete, else the reference trial
// RefTrials. A sensor without a position gets 0, so that no position of an earlier trial
// stays behind in the coming one. When the coming trial is beyond the four the records
// hold, nothing is stored (that trial cannot be read in either).
void ShowSensorStandPositions(CalibState& state, pages::Pages& pages);

}  // namespace calibdata
