#include "calibdata/SavedKeys.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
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

Fault ToExactFlag(std::string_view text, bool& out) {
    if (text == "True") out = true;
    else if (text == "False") out = false;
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

std::string_view SectionName(Section section) {
    switch (section) {
    case Section::Header: return centercfg::kHeaderSection;
    case Section::Operations: return centercfg::kOperationsSection;
    case Section::DeviceInformation: return interimcal::kDeviceInformationSection;
    case Section::DeviceConfiguration: return pddx::kDeviceConfiguration;
    case Section::Calibration: return interimcal::kCalibrationSection;
    case Section::Center: return centercfg::kCenterSection;
    }
    return {};
}

bool MayBeEmpty(Format format) { return format == Format::FreeText || format == Format::Comment; }

bool SavedByThisProgram(const plat::IniFile& ini) {
    return ini.hasKey(SectionName(Section::Header), kVersionKey);
}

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
