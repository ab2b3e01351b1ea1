/*
 * Answers the trial driver page's questions from plain numbers: whether a trial is too large,
 * which unit note to show, the page colour before each drop, and which drop comes next.
 */
#include "drops/TrialProgress.h"

#include <algorithm>

namespace drops {

bool TrialTooLarge(int levels, int dropsPerLevel) { return levels * dropsPerLevel > 41; }

std::string TrialUnitsCaption(bool loadCell, bool englishUnits) {
    if (loadCell) return englishUnits ? "(Drop data are in pound-force)" : "(Drop data are in kilo-Newtons)";
    return englishUnits ? "(Drop data are in mils)" : "(Drop data are in microns)";
}

std::uint32_t TrialColour(int dropIndex, int dropsPerLevel, int totalDrops) {
    if (dropIndex >= totalDrops) return kTrialDoneColour;
    // Each level's first drop gets the level colour. With 3 drops per level, indices 0, 3 and 6
    // get it. A zero count skips the modulo.
    if (dropsPerLevel > 0 && dropIndex % dropsPerLevel == 0) return kTrialLevelColour;
    return kTrialDropColour;
}

int NextDropIndex(int dropIndex, bool reviewed, int totalDrops) {
    const int next = reviewed ? dropIndex : dropIndex + 1;
    // The upper bound is kept at least 0, so std::clamp always gets lo <= hi. With 41 drops, an
    // accepted drop at index 41 stays at 41.
    return std::clamp(next, 0, std::max(totalDrops, 0));
}

}  // namespace drops
