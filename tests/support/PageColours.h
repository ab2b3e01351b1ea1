#pragma once
// The colours a page shows, as the tests name them. The light green of a met criterion is
// spelled out (R128 G255 B128), so that a test checks the value the operator sees.
#include "calibdata/PageServices.h"

namespace skmtest {

inline constexpr pages::Colour Orange = pages::ColourLightOrange;
inline constexpr pages::Colour Cyan = pages::ColourLightCyan;
inline constexpr pages::Colour Green = pages::ColourGreen;
inline constexpr pages::Colour LightGreen = 0x80FF80;

}  // namespace skmtest
