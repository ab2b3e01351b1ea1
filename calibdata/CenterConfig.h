#pragma once
// The center configuration file "OrvaneCenterConfig.Ini": the calibration center's
// equipment and settings in PDDX syntax. `WritePDDXHeader` puts the PDDX header keys,
// three "Operations Information" keys and the whole "FWD Calibration Center" section into
// a file, as single INI key writes would: "key=value" lines, a key already in its section
// rewritten in place, a new key appended to its section, a new section appended to the
// end of the file, every other line kept byte for byte. The same keys head every interim
// calibration file (calibdata/InterimCal.h), which builds them in memory with
// `CenterConfigKeys` and `ApplyKeyWrites`.
#include "platform/DateTime.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat { class IniFile; }

namespace calibdata {

struct CalibState;

namespace centercfg {
inline constexpr std::string_view kFileName = "OrvaneCenterConfig.Ini";
inline constexpr std::string_view kBackupFileName = "OrvaneCenterConfigOld.Ini";
inline constexpr std::string_view kHeaderSection = "Pavement Deflection Data Exchange File";
inline constexpr std::string_view kOperationsSection = "Operations Information";
inline constexpr std::string_view kCenterSection = "FWD Calibration Center";
}  // namespace centercfg

// A center configuration refused: the file, the key and its value, and why, in one wording
// for every refusal of a center key: what() is "The center configuration <file> cannot be
// read: <reason>.", the reason ending "; nothing was read from it" (the reading tries the
// whole file before it takes anything). The operator is told the file once
// (ReportUnreadableCenterConfig).
class CenterConfigError : public std::runtime_error {
public:
    // The reason: "the value "<value>" of the key "<key>" <why>".
    CenterConfigError(std::string file, std::string key, std::string value, const std::string& why);
    // A key the file must give that it does not hold in its section.
    static CenterConfigError Missing(std::string file, std::string key, std::string_view section);
    // A key the file must give that it holds empty.
    static CenterConfigError Empty(std::string file, std::string key, std::string_view section);
    // A key of the table found in the section `found`, which is not its own.
    static CenterConfigError Misplaced(std::string file, std::string key, std::string_view found,
                                       std::string_view own);
    // A key given twice with two values.
    static CenterConfigError Twice(std::string file, std::string key, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& key() const { return key_; }
    const std::string& value() const { return value_; }
    // What was wrong, without the file: "the key "X" is missing ...; nothing was read from it".
    const std::string& reason() const { return reason_; }

private:
    struct Worded {};
    CenterConfigError(Worded, const std::string& what, std::string file, std::string key, std::string value);
    std::string file_, key_, value_, reason_;
};

// The program's version information: the three numbers and the free comment text
// (a release date, for example). The program sets it at start-up.
struct ProgramVersionInfo {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    std::string Comments;
};
const ProgramVersionInfo& ProgramVersion();
void SetProgramVersion(const ProgramVersionInfo& version);
// "Version " + major.minor.revision + two blanks + the comment: "Version 2.2.14  01-Mar-2005".
std::string VersionText(const ProgramVersionInfo& version);

// One key write of the INI service: section, key, value.
struct IniKeyWrite {
    std::string Section;
    std::string Key;
    std::string Value;

    bool operator==(const IniKeyWrite&) const = default;
};

// The text of one item of a comma-separated list of free text (a comment line, a note):
// a reader splits such a list at every comma, so a comma inside the item is written as
// ";" and a line break as one blank. The item then comes back whole and in its own field.
std::string ListItemText(std::string_view item);
// Item n (from 1) of such a list read back as its line when nothing tells where its blanks
// were (CommentLinesFromKeys without notes that agree): GetListItem's field (blank runs made
// single), without the blank that the list's ", " puts after each comma.
std::string ListItemLine(std::int16_t n, std::string& list);

// The keys `WritePDDXHeader` writes, in their order (the rows of calibdata/CenterKeyTable.h):
// the three header keys, "FileName" (= fileName), "EndTime" and "EndDate" (from `now`), and
// the 40 center keys. "ReferenceLoadCell+BVoltage"/"-BVoltage" with UseBCalPosition, the A
// pair otherwise.
std::vector<IniKeyWrite> CenterConfigKeys(const CalibState& state, const std::string& fileName,
                                          const plat::DateTime& now);

// Applies key writes in order to an INI text in memory, as one write of each through the
// INI service would. A line break inside a value would start a line of its own in the
// file: it is written as one blank.
void ApplyKeyWrites(plat::IniFile& ini, const std::vector<IniKeyWrite>& writes);

// True while `path` names the interim calibration file whose restore failed
// (CalibState::InterimRestoreFailedPath) and that file is still there: what was read of it
// is only part of the calibration, so nothing may be written over it.
bool IsUnrestoredInterimFile(const CalibState& state, const std::filesystem::path& path);

// A center configuration file that could not be written (replaced or created); the file is
// as it was. Its description is the system's reason ("Permission denied"), so that a caller
// that read other files on the way can tell the operator it was the writing that failed.
class CenterConfigWriteError : public plat::FileError {
public:
    using plat::FileError::FileError;
};

// Writes the center configuration keys into the file at `path` (created when missing;
// "FileName" names `path`, the time and date are the clock's now). The file is read once
// and replaced atomically. Throws plat::FileError naming the file when it cannot be read or
// written (CenterConfigWriteError for the writing), when it gives a key twice with two
// values (naming the key and both values), and when it is the interim calibration file whose
// restore failed (IsUnrestoredInterimFile); the file is then left as it was.
void WritePDDXHeader(const CalibState& state, const std::filesystem::path& path);

// Rewrites the file at `path` to hold the center configuration keys only, as deleting it and
// writing every key anew would, but in one atomic replacement: a failure leaves the old file
// whole. The file need not exist. Throws CenterConfigWriteError naming the file when it
// cannot be written, and plat::FileError when it is the interim calibration file whose
// restore failed.
void RewriteCenterConfig(const CalibState& state, const std::filesystem::path& path);

}  // namespace calibdata
