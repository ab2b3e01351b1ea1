#include "calibdata/InterimKeyReader.h"

#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

std::string quotedValue(const std::string& value) {
    constexpr std::size_t shown = 60;
    return "\"" + (value.size() > shown ? value.substr(0, shown) + "..." : value) + "\"";
}

}  // namespace

InterimRestoreResult StoppedBy(const fs::path& file, const RestoreStop& stop) {
    InterimRestoreResult result;
    result.ok = false;
    result.file = file.string();
    result.failure = stop.failure;
    result.section = stop.section;
    result.key = stop.key;
    result.problem = stop.problem;
    return result;
}

void KeyReader::fail(const std::string& section, const std::string& key, const std::string& problem) const {
    throw RestoreStop{section, key, problem};
}

std::string KeyReader::get(const std::string& section, const std::string& key) {
    section_ = section;
    key_ = key;
    return interimcal::ValueAsRead(key, ini_.get(section, key, ""));
}

std::string KeyReader::required(const std::string& section, const std::string& key) {
    std::string v = get(section, key);
    if (v.empty()) fail(section, key, ini_.hasKey(section, key) ? "the value is empty" : "the key is missing");
    return v;
}

double KeyReader::toNumber(const std::string& section, const std::string& key, const std::string& text) const {
    const std::string t(plat::TrimSpacesAndTabs(text));
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (t == "Inf") return std::numeric_limits<double>::infinity();
    if (t == "-Inf") return -std::numeric_limits<double>::infinity();
    try {
        return plat::CDbl(text);
    } catch (const std::exception&) {
        fail(section, key, "the value " + quotedValue(text) + " is not a number");
    }
}

long long KeyReader::toWhole(const std::string& section, const std::string& key, const std::string& text, long long lo,
                             long long hi) const {
    const std::string t(plat::TrimSpacesAndTabs(text));
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    long long v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (t.empty() || first == last || end != last || ec == std::errc::invalid_argument)
        fail(section, key, "the value " + quotedValue(text) + " is not a whole number");
    if (ec == std::errc::result_out_of_range)
        fail(section, key, "the value " + quotedValue(text) + " is out of range (" + std::to_string(lo) + " to " +
                               std::to_string(hi) + ")");
    if (v < lo || v > hi)
        fail(section, key,
             "the value " + std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " +
                 std::to_string(hi) + ")");
    return v;
}

bool KeyReader::toFlag(const std::string& section, const std::string& key, const std::string& text) const {
    const std::string t(plat::TrimSpacesAndTabs(text));
    if (plat::equalsNoCase(t, "True")) return true;
    if (plat::equalsNoCase(t, "False")) return false;
    if (plat::IsNumeric(t)) return plat::CDbl(t) != 0;
    fail(section, key, "the value " + quotedValue(text) + " is neither True nor False");
}

plat::DateTime KeyReader::toDate(const std::string& section, const std::string& key, const std::string& text) const {
    if (auto d = plat::ParseDate(text)) return *d;
    fail(section, key, "the value " + quotedValue(text) + " is not a date");
}

fs::path KeyReader::toFolder(const std::string& section, const std::string& key, const std::string& text) const {
    const fs::path p = plat::resolvePathNoCase(fs::path(text));
    std::error_code ec;
    if (!fs::is_directory(p, ec)) fail(section, key, "the folder " + quotedValue(text) + " does not exist");
    return p;
}

double KeyReader::listNumber(const std::string& section, const std::string& key, std::string& list, int n) const {
    return toNumber(section, key, ZeroIfEmpty(GetListItem(static_cast<std::int16_t>(n), list)));
}

}  // namespace calibdata
