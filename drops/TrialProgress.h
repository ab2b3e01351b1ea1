#pragma once
// Where a reference trial stands, as the trial driver page shows it: its size check, the
// unit note, the prompt and the page colour after each accepted drop.
#include <cstdint>
#include <optional>
#include <string>

namespace drops {

inline constexpr std::uint32_t kTrialLevelColour = 0xC0E0FF;     // start, and the first drop of each load level
inline constexpr std::uint32_t kTrialDropColour = 0xFFFFC0;      // the further drops of a level
inline constexpr std::uint32_t kTrialDoneColour = 0xC0C0FF;      // every drop taken
inline constexpr std::uint32_t kTrialRejectedColour = 0xFFC0FF;  // back after a rejected drop
inline constexpr std::uint32_t kNextDropCellColour = 0x00FFFF;   // the next drop's cell
inline constexpr std::uint32_t kNoisyCellColour = 0x80C0FF;
inline constexpr std::uint32_t kCellColour = 0x80000005;

inline constexpr const char* kTrialTooLargeText =
    "A trial holds at most 41 drops. Change the number of load levels or of drops per load level on the setup page.";
inline constexpr const char* kNextDropPrompt = "When ready to begin this drop, press NEXT.";
inline constexpr const char* kFWDDataPrompt = "When ready to get FWD drop data, press NEXT.";

// The trial's drops are more than the records hold (41).
bool TrialTooLarge(int levels, int dropsPerLevel);

// "(Drop data are in mils)" / microns for a sensor trial, pound-force / kilo-Newtons for a
// load cell trial.
std::string TrialUnitsCaption(bool loadCell, bool englishUnits);

// The page colour once `dropIndex` is the next drop to take.
std::uint32_t TrialColour(int dropIndex, int dropsPerLevel, int totalDrops);

// The drop index after an accepted drop: unchanged for a reviewed drop, else one further,
// never beyond 0..totalDrops.
int NextDropIndex(int dropIndex, bool reviewed, int totalDrops);

}  // namespace drops
