#include "calibdata/SavedKeys.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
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

std::string savedLowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

Fault ToWhole(std::string_view text, long long lo, long long hi, long long& out) {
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
    return "the value " + QuotedValue(text) + " is not a whole number";
}

std::string NumberProblem(std::string_view text) { return "the value " + QuotedValue(text) + " is not a number"; }

std::string FlagProblem(std::string_view text) {
    return "the value " + QuotedValue(text) + " is neither True nor False";
}

std::string DateProblem(std::string_view text) { return "the value " + QuotedValue(text) + " is not a date"; }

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
    // The lines as the INI service reads them: a section header, a key line, or neither.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> seen;
    std::string section;
    bool inSection = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = savedTrimmed(text.substr(at, end - at));
        at = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            section = std::string(savedTrimmed(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1)));
            inSection = true;
            continue;
        }
        if (!inSection || line.front() == ';') continue;
        const std::size_t eq = line.find('=', 1);
        if (eq == std::string_view::npos) continue;
        const std::string key(savedTrimmed(line.substr(0, eq)));
        std::string value(savedTrimmed(line.substr(eq + 1)));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        auto [it, added] = seen.try_emplace({savedLowered(section), savedLowered(key)}, key, value);
        if (!added && it->second.second != value) return TwiceGiven{section, key, it->second.second, value};
    }
    return std::nullopt;
}

}  // namespace calibdata::savedkeys
