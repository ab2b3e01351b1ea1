#pragma once
// The counts of a calibration's reference sequence that the setup page's lists offer: 3 or 4
// load levels, 5 to 10 drops per load level. The lists are filled from these; a stored
// calibration whose counts are not among them is refused, whether it is continued or
// reviewed.

namespace calibdata::sequence {

inline constexpr int FirstLoadLevels = 3;
inline constexpr int LastLoadLevels = 4;
inline constexpr int FirstDropsPerLevel = 5;
inline constexpr int LastDropsPerLevel = 10;

}  // namespace calibdata::sequence
