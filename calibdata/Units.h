#pragma once

namespace calibdata {

// The unit conversions that the calibration's parts share, each written once.
namespace units {

// Pound-force to kilonewtons: kN = lbf * kKilonewtonsPerPound, lbf = kN / kKilonewtonsPerPound.
inline constexpr double kKilonewtonsPerPound = 0.0044482;

// Standard gravity in m/s² (one g).
inline constexpr double kStandardGravity = 9.80665;

}  // namespace units

}  // namespace calibdata
