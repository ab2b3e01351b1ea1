#pragma once
// Where a reference trial stands, as the trial driver page shows it: its size check, the
// unit note, the prompt and the page colour after each accepted drop.
#include "calibdata/PageServices.h"

#include <cstdint>
#include <optional>
#include <string>

namespace drops {

// The page's colour as the trial goes on (at the start and the first drop of each load level,
// the further drops of a level, every drop taken, back after a rejected drop) and the drop
// cells' (the next drop's, a noisy drop's, the others'), from the pages' palette.
namespace palette = calibdata::pages;
inline constexpr palette::Colour kTrialLevelColour = palette::ColourLightPeach;
inline constexpr palette::Colour kTrialDropColour = palette::ColourPaleCyan;
inline constexpr palette::Colour kTrialDoneColour = palette::ColourLightRed;
inline constexpr palette::Colour kTrialRejectedColour = palette::ColourLightMagenta;
inline constexpr palette::Colour kNextDropCellColour = palette::ColourYellow;
inline constexpr palette::Colour kNoisyCellColour = palette::ColourLightOrange;
inline constexpr palette::Colour kCellColour = palette::ColourWindowBackground;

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
