/*
 * Builds the operator's messages for drop lines of a trial file that cannot be read as one drop,
 * and the exceptions that carry them. Each exception stores the parts of its message, so textFor
 * can rebuild the same words naming another file. RequireDropValues checks a line's items against
 * the sensor count. RequireMeasurement checks one parsed value against its bound. Both throw these
 * exceptions.
 */
#include "calibdata/DropValues.h"

#include "calibdata/PDDXReader.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

#include <algorithm>

namespace calibdata {

namespace {

std::string dropPlace(int drop, int location) {
    std::string where = "drop " + std::to_string(drop);
    // A location of 0 or less leaves the test location out, as for a file of one test location.
    if (location > 0) where += " of test location " + std::to_string(location);
    return where;
}

std::string itemName(int item) {
    // Item 1 and below is the load, and item j + 1 is sensor j: item 3 reads "sensor 2
    // deflection".
    return item <= 1 ? std::string("load") : "sensor " + std::to_string(item - 1) + " deflection";
}

constexpr const char* kChooseTheTrialsFile = " The trial is not counted; choose the file of the trial's drops.";

// Only exactly 1 takes the singular, so 0 reads "0 sensors".
std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

std::string MissingDropValueText(const std::string& file, int drop, int item, int location) {
    return "The FWD file " + file + " has no " + itemName(item) + " value for " + dropPlace(drop, location) +
           ". The trial is not counted; choose a complete file.";
}

// With 5 items for 3 sensors at drop 2, the message reads "5 values for drop 2, but the load and
// the deflections of its 3 sensors are 4".
std::string ExtraDropValuesText(const std::string& file, int drop, int items, int sensors, int location) {
    // A line the reader cut holds an unknown number of values: the message gives none.
    const std::string found =
        items == ExtraDropValues::kUncounted
            ? "more in the line of " + dropPlace(drop, location) + " than the " + std::to_string(kPDDXMaxValueLength) +
                  " characters that are read of it, and the load and the deflections of its " +
                  counted(sensors, "sensor", "sensors") + " are " + std::to_string(sensors + 1) + " values"
            : counted(items, "value", "values") + " for " + dropPlace(drop, location) +
                  ", but the load and the deflections of its " + counted(sensors, "sensor", "sensors") + " are " +
                  std::to_string(sensors + 1);
    return "The FWD file " + file + " has " + found +
           ". A decimal comma or an extra value gives a sensor another one's deflection. The trial is not counted; "
           "choose a file with one value for each.";
}

MissingDropValue::MissingDropValue(const std::string& file, int drop, int item, int location)
    : DropLineError(MissingDropValueText(file, drop, item, location), drop, location), item_(item) {}

std::string MissingDropValue::textFor(const std::string& file) const {
    return MissingDropValueText(file, drop(), item_, location());
}

ExtraDropValues::ExtraDropValues(const std::string& file, int drop, int items, int sensors, int location)
    : DropLineError(ExtraDropValuesText(file, drop, items, sensors, location), drop, location), items_(items),
      sensors_(sensors) {}

std::string ExtraDropValues::textFor(const std::string& file) const {
    return ExtraDropValuesText(file, drop(), items_, sensors_, location());
}

std::string UnmeasuredDropValueText(const std::string& file, int drop, int item, int location,
                                    const std::string& value, const std::string& fileUnit, const std::string& bound) {
    return "The FWD file " + file + " gives the " + itemName(item) + " of " + dropPlace(drop, location) + " as " +
           value + " " + fileUnit + ", which is no measurement: an FWD measures at most " + bound + "." +
           kChooseTheTrialsFile;
}

std::string NoReadingsText(const std::string& file, int item, int location) {
    const std::string what = item <= 1 ? "load cell" : "sensor";
    return "The FWD file " + file + " gives the " + itemName(item) + " as 0 in every drop" +
           (location > 0 ? " of test location " + std::to_string(location) : std::string()) +
           ": no gain can be fitted to a " + what + " that read nothing." + kChooseTheTrialsFile;
}

UnmeasuredDropValue::UnmeasuredDropValue(const std::string& file, int drop, int item, int location,
                                         const std::string& value, const std::string& fileUnit,
                                         const std::string& bound)
    : DropLineError(UnmeasuredDropValueText(file, drop, item, location, value, fileUnit, bound), drop, location),
      item_(item), value_(value), fileUnit_(fileUnit), bound_(bound) {}

std::string UnmeasuredDropValue::textFor(const std::string& file) const {
    return UnmeasuredDropValueText(file, drop(), item_, location(), value_, fileUnit_, bound_);
}

// Drop 0 stands for every drop of the trial.
NoReadings::NoReadings(const std::string& file, int item, int location)
    : DropLineError(NoReadingsText(file, item, location), 0, location), item_(item) {}

std::string NoReadings::textFor(const std::string& file) const { return NoReadingsText(file, item_, location()); }

std::string UnusablePlateRadiusText(const std::string& file, PlateRadiusError::Kind kind, const std::string& value,
                                    const std::string& unit, const std::string& place) {
    using Kind = PlateRadiusError::Kind;
    const std::string given = "The FWD file " + file + " gives the plate's radius (" + place + ") as ";
    switch (kind) {
    case Kind::NotANumber: return given + "\"" + value + "\", which is not a number." + kChooseTheTrialsFile;
    case Kind::NotPositive:
        return given + value + " " + unit + ", not a positive number, so no load can be had from its stresses." +
               kChooseTheTrialsFile;
    case Kind::TooLarge:
        return given + value + " " + unit + ", larger than any load plate (at most " +
               plat::Format(measurement::kMaxPlateRadiusMeters, "0") + " meter)." + kChooseTheTrialsFile;
    }
    // Reached only for a kind outside the three handled by the switch.
    return given + value + " " + unit + "." + kChooseTheTrialsFile;
}

UnusablePlateRadius::UnusablePlateRadius(const std::string& file, const PlateRadiusError& radius,
                                         const std::string& place)
    : DropLineError(UnusablePlateRadiusText(file, radius.kind(), radius.value(), radius.unit(), place), 0, 0),
      kind_(radius.kind()), value_(radius.value()), unit_(radius.unit()), place_(place) {}

std::string UnusablePlateRadius::textFor(const std::string& file) const {
    return UnusablePlateRadiusText(file, kind_, value_, unit_, place_);
}

void RequireMeasurement(double value, const MeasurementBound& bound, const std::string& text,
                        const std::string& fileUnit, const std::string& file, int drop, int item, int location) {
    // The value as written is trimmed of spaces for the message, and the bound's own text names
    // the limit.
    if (!bound.holds(value))
        throw UnmeasuredDropValue(file, drop, item, location, std::string(plat::TrimSpaces(text)), fileUnit,
                                  bound.text);
}

int DropItemCount(const std::string& line) {
    if (line.empty()) return 0;
    const std::ptrdiff_t commas = std::count(line.begin(), line.end(), ',');
    // Only spaces are skipped here. A tab after the last comma counts as content, so that comma
    // then starts an item.
    const std::size_t end = line.find_last_not_of(' ');
    const bool endsWithComma = end != std::string::npos && line[end] == ',';
    // "4500, 1, 2, 60, " has 4 commas and ends in a comma, so it holds 4 items. "4500,1,,2" holds
    // 4 as well. A line of spaces alone holds 1. The cap keeps the count inside int.
    return static_cast<int>(std::min<std::ptrdiff_t>(commas + 1 - (endsWithComma ? 1 : 0), 1 << 30));
}

void RequireDropValues(const std::string& line, int sensors, const std::string& file, int drop, int location) {
    // A line as long as the reader reads of a value was cut there: neither its items nor its
    // last value are the file's (a gap there is the reader's, not the file's).
    if (line.size() >= kPDDXMaxValueLength)
        throw ExtraDropValues(file, drop, ExtraDropValues::kUncounted, std::clamp(sensors, 0, 32766), location);
    // A gap is told first: a line cut short after a comma is missing values, not holding more.
    std::string list = line;
    // With 2 sensors, "4500,10,,12" fails at item 3 as a missing sensor 2 deflection. A negative
    // count gives last 0 or less and checks no item.
    const int last = std::min(sensors, 32766) + 1;  // list items are counted in 16 bits
    for (int item = 1; item <= last; ++item)
        if (plat::TrimSpaces(GetListItem(static_cast<std::int16_t>(item), list)).empty())
            throw MissingDropValue(file, drop, item, location);
    const int items = DropItemCount(line);
    // The sensor count is read from a file as a 16-bit number.
    if (sensors < 0 || sensors >= 32767) return;
    // With 2 sensors, "4500,10,5,12" holds 4 items against 3 and is refused.
    if (items > sensors + 1) throw ExtraDropValues(file, drop, items, sensors, location);
}

}  // namespace calibdata
