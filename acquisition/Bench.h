#pragma once
// What the operator does at the calibration stand when a page asks for it: the signal
// conditioner and the reference accelerometer set up for a reading, the FWD made to drop a
// relative trial at the center or in the field and its data file saved. With a real board a
// person does these things and the program has no bench; the emulated board's calibration
// stand does them itself, so that every step of a calibration runs on it.
#include <string>

namespace acq {

// The signal conditioner and the instrument on it, as a page asks the operator to set them.
enum class BenchSetup {
    AccelUpright,         // the reference accelerometer at rest, right side up (+1 g)
    AccelUpsideDown,      // turned over (-1 g)
    LoadCellPlateRaised,  // the load plate off the reference load cell, auto balance off
    LoadCellBalanced,     // after the auto balance (and with the plate down for the seating drops)
    PlusCal,              // the CAL switch held at + (A or B)
    MinusCal,             // held at -
};

class Bench {
public:
    virtual ~Bench() = default;
    virtual void setUp(BenchSetup what) = 0;
    // The FWD drops relative trial `trial` at the center and its operator saves the FWD's
    // data file under `fileName` (no extension: the FWD adds its own).
    virtual void dropRelativeTrial(int trial, const std::string& fileName) = 0;
    // The FWD's operator drops field relative trial `trial` (a monthly calibration, or a
    // sensor replacement when `replacement`) as the set-up page shows it: the sets of
    // drops with the sensors rotated through the stand between sets, and saves the FWD's
    // data file of the trial where the FWD keeps its files.
    virtual void dropFieldRelativeTrial(int trial, bool replacement) = 0;
};

}  // namespace acq
