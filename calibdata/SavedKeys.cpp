#include "calibdata/SavedKeys.h"

#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/IniLines.h"
#include "platform/Text1252.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

namespace calibdata::savedkeys {

namespace {

constexpr const char* kSavedHeader = "Pavement Deflection Data Exchange File";
constexpr const char* kSavedCenter = "FWD Calibration Center";
constexpr const char* kSavedDeviceInformation = "Device Information";
constexpr const char* kSavedDeviceConfiguration = "Device Configuration";
constexpr const char* kSavedDeviceCalibration = "Device Calibration";
constexpr const char* kSavedOperations = "Operations Information";

constexpr long long kSavedInt16Lo = std::numeric_limits<std::int16_t>::min();
constexpr long long kSavedInt16Hi = std::numeric_limits<std::int16_t>::max();

using K = Kind;

// Every key of the head that the restore or the review takes back. The center keys are those
// calibdata::CenterConfigKeys writes (the pair of shunt voltages, A or B, is checked apart);
// the FWD's data set is written by the PDDX writer, which leaves out an empty element, so a
// key of it that is there is never empty.
const HeadKey kHeadKeys[] = {
    // The header the center configuration gave; a calibration whose center was typed on its
    // page has none, and its save writes them empty.
    {kSavedHeader, "PDDXVersionNumber", K::FreeText},
    {kSavedHeader, "DelimiterSymbol", K::FreeText},
    {kSavedHeader, "DecimalSymbol", K::FreeText},

    // The center's texts as its configuration gave them or its page was filled: a center
    // configuration may leave any of them out, and the save then writes it empty.
    {kSavedCenter, "CalibrationCenter", K::FreeText},
    {kSavedCenter, "CalCenterIDCode", K::Whole, 0, true, kSavedInt16Lo, kSavedInt16Hi},
    {kSavedCenter, "VersionNumber", K::Text},
    {kSavedCenter, "CalibrationCenterOperator", K::FreeText},
    {kSavedCenter, "SignalConditionerSerialNumber", K::FreeText},
    {kSavedCenter, "AtoDBoardSerialNumber", K::FreeText},
    {kSavedCenter, "ReferenceLoadCellName", K::FreeText},
    {kSavedCenter, "ReferenceLoadCellCalibrationDate", K::Date},
    {kSavedCenter, "ReferenceLoadCellExcitationVolts", K::Number},
    {kSavedCenter, "ReferenceLoadCellGain", K::FreeText},
    {kSavedCenter, "ReferenceLoadCell+BVoltage", K::Number, 0, false},
    {kSavedCenter, "ReferenceLoadCell-BVoltage", K::Number, 0, false},
    {kSavedCenter, "ReferenceLoadCell+AVoltage", K::Number, 0, false},
    {kSavedCenter, "ReferenceLoadCell-AVoltage", K::Number, 0, false},
    {kSavedCenter, "ReferenceLoadCellUnbalancedZero", K::Number},
    {kSavedCenter, "ReferenceLoadCellUnits", K::FreeText},
    {kSavedCenter, "ReferenceLoadCellSensitivity", K::Number},
    {kSavedCenter, "ReferenceLoadCellCalibrationCoefficients", K::NumberList, 5},
    {kSavedCenter, "ShuntCalibrationMultiplier", K::Number},
    {kSavedCenter, "AccelerometerSerialNumber", K::FreeText},
    {kSavedCenter, "AccelerometerModelNumber", K::FreeText},
    {kSavedCenter, "AccelReferenceCalibrationDate", K::Date},
    {kSavedCenter, "AccelRef+1GDC", K::Number},
    {kSavedCenter, "AccelRef-1GDC", K::Number},
    {kSavedCenter, "AccelRefCalibrationCoefficients", K::NumberList, 4},
    {kSavedCenter, "AccelDailyCalibrationDate", K::Date},
    {kSavedCenter, "AccelDailyCalibrationTime", K::Date},
    {kSavedCenter, "AccelDailyCalibrationTemperatureUnit", K::FreeText},
    {kSavedCenter, "AccelDailyCalibrationTemp", K::Number},
    {kSavedCenter, "AccelExcitationVolts", K::Number},
    {kSavedCenter, "AccelGain", K::FreeText},
    {kSavedCenter, "AccelNewSlopeFactor", K::Number},
    {kSavedCenter, "AccelDailyCalibration+1GVoltage", K::Number},
    {kSavedCenter, "AccelDailyCalibration-1GVoltage", K::Number},
    {kSavedCenter, "AccelDailyCalibration+1GFlipVoltage", K::Number},
    {kSavedCenter, "AccelSensitivity", K::Number},
    {kSavedCenter, "AccelDailyCalibration+1GStdDev", K::Number},
    {kSavedCenter, "AccelDailyCalibration-1GStdDev", K::Number},
    {kSavedCenter, "AccelDailyCalibration+1GFlipStdDev", K::Number},
    // The FWD data folder, which a calibration read from a folder set on the setup page leaves
    // empty.
    {kSavedCenter, "LocationOfFWDDataTransfer", K::FreeText},
    {kSavedCenter, "EnglishUnits", K::Flag},
    // The notes are the comment's lines, which the operator may leave empty.
    {kSavedCenter, "Notes", K::FreeText},

    // The FWD's data set: its sensor count and gains, which the setup cannot be completed
    // without, and what the FWD's file gave of the rest.
    {kSavedDeviceConfiguration, "NumberOfDeflectionSensors", K::Whole, 0, true, 0, 12},
    {kSavedDeviceConfiguration, "LoadPlateRadius", K::Number, 0, false},
    {kSavedDeviceCalibration, "LoadCellCalibrationCenterGain", K::Number},
    {kSavedDeviceCalibration, "SensorCalibrationCenterGain", K::NumberList, kSensorItems},
    {kSavedDeviceCalibration, "LoadCellCalibrationCenterDate", K::Text, 0, false},
    {kSavedDeviceCalibration, "SensorCalibrationCenterDate", K::Text, 0, false},
    {kSavedDeviceInformation, "SensorSerialNumbers", K::TextList, kSensorItems, false},
    {kSavedDeviceInformation, "LoadCellSerialNumber", K::Text, 0, false},
    {kSavedDeviceInformation, "DeviceDesignationName", K::Text, 0, false},
    {kSavedDeviceInformation, "DeviceModelNumber", K::Text, 0, false},
    {kSavedOperations, "OperatorName", K::Text, 0, false},
};

std::string_view savedTrimmed(std::string_view s) { return plat::TrimSpacesAndTabs(s); }

bool savedTooLong(std::string_view text) { return text.size() > kLongestValueOfType; }

std::string savedTooLongProblem(std::string_view text, const char* what) {
    return "the value " + QuotedValue(text) + " of " + std::to_string(text.size()) +
           " characters is longer than any " + what + " a save writes";
}

std::string savedLowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

Fault ToWhole(std::string_view text, long long lo, long long hi, long long& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const std::string_view t = savedTrimmed(text);
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    long long v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (t.empty() || first == last || end != last || ec == std::errc::invalid_argument) return Fault::NotOfType;
    if (ec == std::errc::result_out_of_range || v < lo || v > hi) return Fault::OutOfRange;
    out = v;
    return Fault::None;
}

Fault ToNumber(std::string_view text, double& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const std::string_view t = savedTrimmed(text);
    if (t == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (t == "Inf") out = std::numeric_limits<double>::infinity();
    else if (t == "-Inf") out = -std::numeric_limits<double>::infinity();
    else {
        try {
            out = plat::CDbl(text);
        } catch (const std::exception&) {
            return Fault::NotOfType;
        }
    }
    return Fault::None;
}

Fault ToFlag(std::string_view text, bool& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const std::string_view t = savedTrimmed(text);
    if (plat::equalsNoCase(t, "True")) out = true;
    else if (plat::equalsNoCase(t, "False")) out = false;
    else if (plat::IsNumeric(t)) out = plat::CDbl(t) != 0;
    else return Fault::NotOfType;
    return Fault::None;
}

Fault ToDate(std::string_view text, plat::DateTime& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const auto d = plat::ParseDate(text);
    if (!d) return Fault::NotOfType;
    out = *d;
    return Fault::None;
}

std::string QuotedValue(std::string_view value) {
    constexpr std::size_t shown = 60;
    return "\"" + (value.size() > shown ? std::string(value.substr(0, shown)) + "..." : std::string(value)) + "\"";
}

std::string WholeProblem(Fault fault, std::string_view text, long long lo, long long hi) {
    if (fault == Fault::OutOfRange)
        return "the value " + QuotedValue(savedTrimmed(text)) + " is out of range (" + std::to_string(lo) + " to " +
               std::to_string(hi) + ")";
    if (savedTooLong(text)) return savedTooLongProblem(text, "whole number");
    return "the value " + QuotedValue(text) + " is not a whole number";
}

std::string NumberProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "number");
    return "the value " + QuotedValue(text) + " is not a number";
}

std::string FlagProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "flag");
    return "the value " + QuotedValue(text) + " is neither True nor False";
}

std::string DateProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "date");
    return "the value " + QuotedValue(text) + " is not a date";
}

std::span<const HeadKey> HeadKeys() { return kHeadKeys; }

bool SavedByThisProgram(const plat::IniFile& ini) { return ini.hasKey(kSavedHeader, kVersionKey); }

std::optional<TwiceGiven> KeyGivenTwice(std::string_view text) {
    // The lines as the INI service reads them (platform/IniLines.h).
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> seen;
    std::string_view section;
    std::optional<TwiceGiven> twice;
    plat::ini::ForEachLine(text, [&](const plat::ini::Line& line, std::size_t) {
        if (line.kind == plat::ini::LineKind::Section) {
            section = line.name;
            return true;
        }
        auto [it, added] = seen.try_emplace({savedLowered(section), savedLowered(line.name)}, std::string(line.name),
                                            std::string(line.value));
        if (added || it->second.second == line.value) return true;
        twice = TwiceGiven{std::string(section), std::string(line.name), it->second.second, std::string(line.value)};
        return false;
    });
    return twice;
}

}  // namespace calibdata::savedkeys
