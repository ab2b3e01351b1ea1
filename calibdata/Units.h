#pragma once

namespace calibdata {

// The unit conversions that the calibration's parts share, each written once.
namespace units {

// Pound-force to kilonewtons: kN = lbf * kKilonewtonsPerPound, lbf = kN / kKilonewtonsPerPound.
inline constexpr double kKilonewtonsPerPound = 0.0044482;

// Microns in a mil (a thousandth of an inch); also millimetres in an inch.
inline constexpr double kMicronsPerMil = 25.4;

// Standard gravity in m/s² (one g).
inline constexpr double kStandardGravity = 9.80665;

// The pi that an FWD data file's plate pressures are turned into loads with (the plate's
// area, pi r²): not the full value, so that the loads come out as the files' makers have them.
inline constexpr double kPlatePi = 3.14159;

}  // namespace units

}  // namespace calibdata
