/*
 * Keeps the converter's settings in a versioned, checksummed text bag and maps them to and from
 * the run state. PropertyBag holds values keyed by upper-cased name. Contents serialises them with
 * a trailing count and FNV-1a checksum, and SetContents parses the same layout, taking the whole
 * block or nothing. LoadBag and SaveBag move a bag to and from disk, with reads capped at
 * kMaxBagBytes and writes atomic. LoadSettings fills ConverterSettings and the working copies with
 * folder defaults; SaveSettings stores only non-default folders and skips the write when the bytes
 * on disk already match.
 */
#include "converter/ConverterSettings.h"

#include "calibdata/ConverterFileType.h"
#include "platform/FileSystem.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

namespace velkorn {

namespace {

// Layout of "Config.bag" (version 1), all lengths in bytes, decimal:
//   "VelkornBag 1\n"
//   per value: type ('s' text or 'i' whole number), " ", name length, " ", value length,
//              "\n", the name, the value, "\n"
//   "end " count " " checksum "\n"   (FNV-1a 32-bit of every byte before "end", 8 hex digits)
constexpr std::string_view kHeader = "VelkornBag 1\n";
// 1 << 20 is 1048576 bytes. It caps both SetContents and readBagBytes, so an oversized file is
// refused before it is parsed or held in memory.
constexpr std::size_t kMaxBagBytes = 1 << 20;

// Each byte is XORed in before the multiply, and uint32 arithmetic wraps modulo 2^32. Contents and
// SetContents must hash exactly the same span: from the header through the last entry's newline.
std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Reads a length or count ending at `stop` (digits alone, at most nine); advances `pos` past
// the stop character.
bool readNumber(std::string_view s, std::size_t& pos, char stop, std::size_t& out) {
    // A missing stop character or an empty number (end == pos, as in "s  3") fails and leaves pos
    // where it was.
    const std::size_t end = s.find(stop, pos);
    if (end == std::string_view::npos || end == pos) return false;
    const std::string_view digits = s.substr(pos, end - pos);
    // Leading or trailing blanks are refused. The cap of 999999999 keeps a length to at most nine
    // digits, so it converts to size_t without loss.
    if (plat::TrimSpacesAndTabs(digits).size() != digits.size()) return false;  // the bag writes no blanks
    const std::optional<long long> v = plat::grammar::Digits(digits, 999999999);
    if (!v) return false;
    out = static_cast<std::size_t>(*v);
    pos = end + 1;
    return true;
}

// Text outside the int32 range, such as "2147483648", gives nullopt, and so does " 5" with a
// blank.
std::optional<std::int32_t> parseInt32(std::string_view text) {
    if (plat::TrimSpacesAndTabs(text).size() != text.size()) return std::nullopt;  // the bag writes no blanks
    const std::optional<long long> v = plat::grammar::Whole(text, INT32_MIN, INT32_MAX);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

// Strips trailing slashes but keeps a lone root: "/data/" becomes "/data", and "/" stays "/".
// SaveSettings compares paths in this form against programFolder.
std::string folderText(const std::filesystem::path& p) {
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

// The key is upper-cased, so "inputpath" and "InputPath" share one slot. The stored name keeps the
// spelling of the first write, while a later write replaces both type and text.
void PropertyBag::WriteProperty(std::string_view name, std::string_view value) {
    Value& v = values_[plat::toUpper(name)];
    if (v.name.empty()) v.name = std::string(name);
    v.type = 's';
    v.text = std::string(value);
}

void PropertyBag::WriteProperty(std::string_view name, std::int32_t value) {
    Value& v = values_[plat::toUpper(name)];
    if (v.name.empty()) v.name = std::string(name);
    v.type = 'i';
    v.text = std::to_string(value);
}

// Returns the text whatever the stored type, so an 'i' value comes back as its decimal digits.
std::string PropertyBag::ReadProperty(std::string_view name, std::string_view def) const {
    auto it = values_.find(plat::toUpper(name));
    return it == values_.end() ? std::string(def) : it->second.text;
}

std::int32_t PropertyBag::ReadProperty(std::string_view name, std::int32_t def) const {
    auto it = values_.find(plat::toUpper(name));
    if (it == values_.end()) return def;
    // A text value such as "abc", or one out of int32 range, yields def rather than failing.
    return parseInt32(it->second.text).value_or(def);
}

bool PropertyBag::Contains(std::string_view name) const { return values_.count(plat::toUpper(name)) != 0; }

// The map iterates in upper-cased key order, so equal contents always give identical bytes;
// SaveSettings relies on this when it compares with the file. The lengths are byte counts, so
// names and values may hold spaces or newlines.
std::string PropertyBag::Contents() const {
    std::string out(kHeader);
    for (const auto& [key, v] : values_) {
        out += v.type;
        out += ' ';
        out += std::to_string(v.name.size());
        out += ' ';
        out += std::to_string(v.text.size());
        out += '\n';
        out += v.name;
        out += v.text;
        out += '\n';
    }
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(fnv1a(out)));
    out += "end " + std::to_string(values_.size()) + " " + sum + "\n";
    return out;
}

// The bag is cleared first and new entries go into `read`, which is moved in only at the end. Any
// early return therefore leaves the bag empty.
bool PropertyBag::SetContents(std::string_view s) {
    values_.clear();
    if (s.size() > kMaxBagBytes || s.substr(0, kHeader.size()) != kHeader) return false;
    std::map<std::string, Value> read;
    std::size_t pos = kHeader.size();
    std::size_t entries = 0;
    // An entry's type byte is 's' or 'i', so an 'e' here can only begin the "end" trailer.
    while (pos < s.size() && s[pos] != 'e') {
        Value v;
        v.type = s[pos];
        if ((v.type != 's' && v.type != 'i') || pos + 1 >= s.size() || s[pos + 1] != ' ') return false;
        pos += 2;
        std::size_t nameLen = 0, valueLen = 0;
        if (!readNumber(s, pos, ' ', nameLen) || !readNumber(s, pos, '\n', valueLen)) return false;
        // Each subtraction runs only after the comparison before it has proved it cannot
        // underflow. For example, pos 20, nameLen 9 and valueLen 3 require s[32] to be '\n'. An
        // empty name is refused.
        if (nameLen == 0 || nameLen > s.size() - pos || valueLen > s.size() - pos - nameLen ||
            pos + nameLen + valueLen >= s.size() || s[pos + nameLen + valueLen] != '\n')
            return false;
        v.name = std::string(s.substr(pos, nameLen));
        v.text = std::string(s.substr(pos + nameLen, valueLen));
        pos += nameLen + valueLen + 1;
        // One 'i' entry that is not a 32-bit whole number rejects the whole bag.
        if (v.type == 'i' && !parseInt32(v.text)) return false;
        // A name repeated in any case keeps the later entry, while entries still counts both.
        read[plat::toUpper(v.name)] = std::move(v);
        ++entries;
    }
    // bodyEnd is where "end" starts, the end of the checksummed span.
    const std::size_t bodyEnd = pos;
    if (s.substr(pos, 4) != "end ") return false;
    pos += 4;
    std::size_t count = 0;
    // The trailer's count must equal the entries actually parsed.
    if (!readNumber(s, pos, ' ', count) || count != entries) return false;
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(fnv1a(s.substr(0, bodyEnd))));
    // The checksum must match and be followed by exactly one "\n"; any trailing bytes reject the
    // bag.
    if (s.substr(pos) != std::string(sum) + "\n") return false;
    values_ = std::move(read);
    return true;
}

namespace {
// The bytes of a settings file, or nothing when it is missing, unreadable, far larger than
// any settings, or not a regular file (a named pipe there must not stop the program).
std::optional<std::string> readBagBytes(const std::filesystem::path& path) {
    // Checking status first refuses directories and FIFOs before any open, so a pipe cannot block
    // the read.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(st)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBagBytes) return std::nullopt;
    try {
        std::string bytes = plat::readFileBytes(path);
        // The size is checked again after reading, because the file may have grown since
        // file_size.
        if (bytes.size() > kMaxBagBytes) return std::nullopt;
        return bytes;
    } catch (const plat::FileError&) {
        return std::nullopt;
    }
}
}  // namespace

void LoadBag(PropertyBag& bag, const std::filesystem::path& path) {
    bag.clear();
    // The result of SetContents is ignored. A failed parse already leaves the bag empty, so every
    // default applies.
    if (const std::optional<std::string> bytes = readBagBytes(path)) bag.SetContents(*bytes);
}

void SaveBag(const PropertyBag& bag, const std::filesystem::path& path) {
    plat::writeFileAtomic(path, bag.Contents());
}

// A function-local static, built on the first call; its initialisation is thread-safe under C++11.
ConverterRunState& runState() {
    static ConverterRunState state;
    return state;
}

// VELKORN_HOME is used as given, with no "Velkorn" appended. XDG_DATA_HOME counts only when it is
// absolute. For example, with HOME=/home/u alone the folder is /home/u/.local/share/Velkorn; with
// neither variable set, the current directory is used.
std::filesystem::path ConverterDataFolder() {
    auto nonEmpty = [](const char* v) { return v != nullptr && *v != '\0'; };
    if (const char* home = std::getenv("VELKORN_HOME"); nonEmpty(home)) return folderText(home);
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); nonEmpty(xdg) && xdg[0] == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); nonEmpty(home))
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::current_path();
    return folderText(base / "Velkorn");
}

void LoadSettings(ConverterRunState& state, const std::filesystem::path& folder) {
    // A run killed while saving the settings left its temporary; a start clears it, even
    // when this run leaves the settings unchanged and so never writes.
    plat::removeStaleTemporaries(folder);
    PropertyBag bag;
    LoadBag(bag, folder / kSettingsFileName);
    // The program folder is the default for all three folders, and SaveSettings omits any folder
    // equal to it.
    const std::string programFolder = folderText(folder);
    ConverterSettings& s = state.Settings;
    s.InputPath = bag.ReadProperty("InputPath", programFolder);
    s.HistoryPath = bag.ReadProperty("HistoryPath", programFolder);
    s.ConfigPath = bag.ReadProperty("ConfigPath", programFolder);
    s.FileType = bag.ReadProperty("FileType", toCode(calibdata::ConverterFileType::DynatestF25));
    // The working copies start from the saved values. Later changes to them are never saved.
    state.CurrentInputPath = s.InputPath;
    state.CurrentHistoryPath = s.HistoryPath;
    state.CurrentConfigPath = s.ConfigPath;
    state.CurrentFileType = s.FileType;
    // The JILS defaults mean something only while JILS DAT is the default type.
    if (s.FileType == toCode(calibdata::ConverterFileType::JilsDat)) {
        const std::int32_t n = bag.ReadProperty("NumSensors", std::int32_t{7});
        // The count is read as int32, so an out-of-range 40000 reverts to 7 rather than being
        // truncated.
        s.NumSensors = (n >= INT16_MIN && n <= INT16_MAX) ? static_cast<std::int16_t>(n) : std::int16_t{7};
        s.LoadPlateRadius = bag.ReadProperty("LoadPlateRadius", "6");
        s.SensorXAxis = bag.ReadProperty("SensorXAxis", "");
        s.SensorYAxis = bag.ReadProperty("SensorYAxis", "");
    }
    // When the saved type is not JILS, this keeps whatever NumSensors the state already held.
    state.StartNumSensors = s.NumSensors;
}

void SaveSettings(const ConverterRunState& state, const std::filesystem::path& folder) {
    const ConverterSettings& s = state.Settings;
    const std::string programFolder = folderText(folder);
    PropertyBag bag;
    // A folder equal to the program's folder is its default and is not stored, so the
    // default follows the data folder if that moves.
    if (s.InputPath != programFolder) bag.WriteProperty("InputPath", s.InputPath);
    if (s.HistoryPath != programFolder) bag.WriteProperty("HistoryPath", s.HistoryPath);
    if (s.ConfigPath != programFolder) bag.WriteProperty("ConfigPath", s.ConfigPath);
    bag.WriteProperty("FileType", s.FileType);
    // Values confirmed in the dialog take precedence whatever the current type. Otherwise the
    // working values are saved only while JILS is current. With neither, no JILS keys are written,
    // and a later load falls back to 7, "6", "" and "".
    if (s.EnteredJils) {
        bag.WriteProperty("NumSensors", std::int32_t{s.EnteredJils->NumSensors});
        bag.WriteProperty("LoadPlateRadius", s.EnteredJils->LoadPlateRadius);
        bag.WriteProperty("SensorXAxis", s.EnteredJils->SensorXAxis);
        bag.WriteProperty("SensorYAxis", s.EnteredJils->SensorYAxis);
    } else if (state.CurrentFileType == toCode(calibdata::ConverterFileType::JilsDat)) {
        bag.WriteProperty("NumSensors", std::int32_t{s.NumSensors});
        bag.WriteProperty("LoadPlateRadius", s.LoadPlateRadius);
        bag.WriteProperty("SensorXAxis", s.SensorXAxis);
        bag.WriteProperty("SensorYAxis", s.SensorYAxis);
    }
    // Unchanged settings are not written again: a command-line run then costs no second
    // durable write.
    const std::string bytes = bag.Contents();
    // A missing or unreadable old file gives nullopt, which forces the write.
    if (const std::optional<std::string> old = readBagBytes(folder / kSettingsFileName); old && *old == bytes) return;
    std::error_code ec;
    // An already existing folder is not an error here; only a real failure throws.
    std::filesystem::create_directories(folder, ec);
    if (ec) throw plat::FileError(folder, ec.message());
    plat::writeFileAtomic(folder / kSettingsFileName, bytes);
}

void LoadSettings(ConverterRunState& state) { LoadSettings(state, ConverterDataFolder()); }
void SaveSettings(const ConverterRunState& state) { SaveSettings(state, ConverterDataFolder()); }

SKM_DEFAULT_OUT_OF_LINE_MEMBERS(ConverterSettings)

SKM_DEFAULT_OUT_OF_LINE_MEMBERS(ConverterRunState)

}  // namespace velkorn
