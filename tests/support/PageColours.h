#pragma once
// The colours a page shows, as the tests name them. The light green of a met criterion is
// spelled out (R128 G255 B128), so that a test checks the value the operator sees.
#include "calibdata/PageServices.h"

namespace skmtest {

inline constexpr calibdata::pages::Colour Orange = calibdata::pages::ColourLightOrange;
inline constexpr calibdata::pages::Colour Cyan = calibdata::pages::ColourLightCyan;
inline constexpr calibdata::pages::Colour Green = calibdata::pages::ColourGreen;
inline constexpr calibdata::pages::Colour LightGreen = 0x80FF80;

}  // namespace skmtest
