#include "calibdata/DropValues.h"

#include "calibdata/SharedRoutines.h"
#include "platform/Text1252.h"

#include <algorithm>

namespace calibdata {

std::string MissingDropValueText(const std::string& file, int drop, int item, int location) {
    const std::string what = item <= 1 ? std::string("load") : "sensor " + std::to_string(item - 1) + " deflection";
    std::string where = "drop " + std::to_string(drop);
    if (location > 0) where += " of test location " + std::to_string(location);
    return "The FWD file " + file + " has no " + what + " value for " + where +
           ". The trial is not counted; choose a complete file.";
}

MissingDropValue::MissingDropValue(const std::string& file, int drop, int item, int location)
    : std::runtime_error(MissingDropValueText(file, drop, item, location)), drop_(drop), item_(item),
      location_(location) {}

std::string MissingDropValue::textFor(const std::string& file) const {
    return MissingDropValueText(file, drop_, item_, location_);
}

void RequireDropValues(const std::string& line, int sensors, const std::string& file, int drop, int location) {
    std::string list = line;
    const int last = std::min(sensors, 32766) + 1;  // list items are counted in 16 bits
    for (int item = 1; item <= last; ++item)
        if (plat::TrimSpaces(GetListItem(static_cast<std::int16_t>(item), list)).empty())
            throw MissingDropValue(file, drop, item, location);
}

}  // namespace calibdata
