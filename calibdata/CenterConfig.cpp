/*
 * Builds the messages that stop a center configuration from being read, and turns the calibration
 * state into the center configuration keys that are written back to disk. A process-wide program
 * version record is kept here for version text. Small helpers put values and list items on one
 * line each. Writes take one of two paths: WritePDDXHeader sets the keys over the file's present
 * contents, and RewriteCenterConfig writes the keys alone. Both refuse to write over an interim
 * calibration file whose restore failed, and both report a failed write as CenterConfigWriteError.
 */
#include "calibdata/CenterConfig.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "calibdata/SavedKeys.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <system_error>

namespace calibdata {

namespace {
// Every reason ends with this suffix, both in what() and in reason_.
constexpr std::string_view kNothingRead = "; nothing was read from it";
}  // namespace

// For example, file "C.ini", key "Gain", value "x" and why "is no number" give the text: The
// center configuration C.ini cannot be read: the value "x" of the key "Gain" is no number; nothing
// was read from it.
CenterConfigError::CenterConfigError(std::string file, std::string key, std::string value, const std::string& why)
    : CenterConfigError(Worded{}, "the value \"" + value + "\" of the key \"" + key + "\" " + why, file, key, value) {}

// The Worded tag selects this form, where what is already the whole reason. what() adds the file
// name and a closing period, while reason_ keeps the reason without them.
CenterConfigError::CenterConfigError(Worded, const std::string& what, std::string file, std::string key,
                                     std::string value)
    : std::runtime_error("The center configuration " + file + " cannot be read: " + what + std::string(kNothingRead) +
                         "."),
      file_(std::move(file)), key_(std::move(key)), value_(std::move(value)), reason_(what + std::string(kNothingRead)) {}

CenterConfigError CenterConfigError::Missing(std::string file, std::string key, std::string_view section) {
    const std::string what = "the key \"" + key + "\" is missing from its section [" + std::string(section) + "]";
    // A missing key has no value, so the value stays empty.
    return CenterConfigError(Worded{}, what, std::move(file), std::move(key), {});
}

CenterConfigError CenterConfigError::Empty(std::string file, std::string key, std::string_view section) {
    const std::string what = "the key \"" + key + "\" of section [" + std::string(section) +
                             "] is empty, and every center configuration gives it";
    return CenterConfigError(Worded{}, what, std::move(file), std::move(key), {});
}

CenterConfigError CenterConfigError::Misplaced(std::string file, std::string key, std::string_view found,
                                               std::string_view own) {
    const std::string what = "the key \"" + key + "\" stands in section [" + std::string(found) +
                             "], but belongs in section [" + std::string(own) + "]";
    return CenterConfigError(Worded{}, what, std::move(file), std::move(key), {});
}

CenterConfigError CenterConfigError::Twice(std::string file, std::string key, const std::string& problem) {
    // When problem opens with the 8 characters "the key ", the quoted key name goes after them, so
    // "the key appears twice" becomes: the key "X" appears twice. Any other problem is used as it
    // stands.
    const std::string what = problem.starts_with("the key ") ? "the key \"" + key + "\" " + problem.substr(8) : problem;
    return CenterConfigError(Worded{}, what, std::move(file), std::move(key), {});
}

namespace {

ProgramVersionInfo& versionStore() {
    // A function-local static shared by ProgramVersion and SetProgramVersion; it is
    // default-constructed until it is set.
    static ProgramVersionInfo version;
    return version;
}

// A value as it can stand on one line of the file.
std::string oneLine(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair becomes one space, and a lone CR or LF also becomes one space, so
            // "a\r\nb\nc" becomes "a b c".
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

const ProgramVersionInfo& ProgramVersion() { return versionStore(); }

void SetProgramVersion(const ProgramVersionInfo& version) { versionStore() = version; }

std::string VersionText(const ProgramVersionInfo& v) {
    // Major 2, Minor 1, Revision 0 and Comments "x" give "Version 2.1.0  x", with two spaces
    // before the comments.
    return "Version " + std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Revision) +
           "  " + v.Comments;
}

std::string ListItemText(std::string_view item) {
    std::string out = oneLine(item);
    for (char& c : out)
        if (c == ',') c = ';';
    return out;
}

std::string ListItemLine(std::int16_t n, std::string& list) {
    std::string line = GetListItem(n, list);
    // Every item except the first loses one leading space.
    if (n > 1 && !line.empty() && line.front() == ' ') line.erase(0, 1);
    return line;
}

std::vector<IniKeyWrite> CenterConfigKeys(const CalibState& s, const std::string& fileName,
                                          const plat::DateTime& now) {
    std::vector<IniKeyWrite> keys;
    // Only the keys that Written allows for the chosen CAL position are listed, in table order.
    for (const centerkeys::Key& key : centerkeys::Table())
        if (centerkeys::Written(key, s.UseBCalPosition))
            keys.push_back({std::string(savedkeys::SectionName(key.Sect)), key.Name,
                            centerkeys::ValueText(s, key, fileName, now)});
    return keys;
}

void ApplyKeyWrites(plat::IniFile& ini, const std::vector<IniKeyWrite>& writes) {
    // Values are flattened to one line so that a line break cannot end the key's line early.
    for (const IniKeyWrite& w : writes) ini.set(w.Section, w.Key, oneLine(w.Value));
}

bool IsUnrestoredInterimFile(const CalibState& state, const std::filesystem::path& path) {
    // With no failed restore noted, or no file at the path, nothing is protected.
    if (state.InterimRestoreFailedPath.empty()) return false;
    std::error_code ec;
    const std::filesystem::path target = plat::resolvePathNoCase(path);
    if (!std::filesystem::exists(target, ec)) return false;
    return plat::equalsNoCase(std::filesystem::path(state.InterimRestoreFailedPath).lexically_normal().string(),
                              target.lexically_normal().string());
}

namespace {
// The file a center key write goes to (its existing spelling when only the case differs);
// throws when it is the interim calibration file whose restore failed.
std::filesystem::path CenterKeysTarget(const CalibState& state, const std::filesystem::path& path) {
    // The case is resolved first, so that the check and the write both use the file's existing
    // spelling.
    std::filesystem::path target = plat::resolvePathNoCase(path);
    if (IsUnrestoredInterimFile(state, target))
        throw plat::FileError(target, "the interim calibration file could not be read when the calibration was "
                                      "continued; it is not written over with what was read of it");
    return target;
}

void writeCenterFile(const std::filesystem::path& target, std::string_view text) {
    try {
        plat::writeFileAtomic(target, text);
    } catch (const plat::FileError& e) {
        // The failure is rethrown as CenterConfigWriteError with the same path and description.
        throw CenterConfigWriteError(e.path(), e.description());
    }
}
}  // namespace

void WritePDDXHeader(const CalibState& state, const std::filesystem::path& path) {
    const std::filesystem::path target = CenterKeysTarget(state, path);
    // Starts from the file's present contents and then sets the center keys over them.
    plat::IniFile ini = plat::ReadProfileForWrite(target);
    // Now() is taken once, so every key is given the same time.
    ApplyKeyWrites(ini, CenterConfigKeys(state, target.string(), plat::Now()));
    writeCenterFile(target, ini.text());
}

void RewriteCenterConfig(const CalibState& state, const std::filesystem::path& path) {
    const std::filesystem::path target = CenterKeysTarget(state, path);
    // Starts from an empty file, so the written file holds only the center keys.
    plat::IniFile ini;
    ApplyKeyWrites(ini, CenterConfigKeys(state, target.string(), plat::Now()));
    writeCenterFile(target, ini.text());
}

}  // namespace calibdata
