#pragma once
// Reading a PDDX file into a data set: the template's keys, then the numbered test
// locations with their drops and the numbered calibration records. Keys the template
// does not list are never read. The file is parsed once by the INI service
// (plat::IniFile) and every key answered from it as the profile service would (section
// and key without regard to case, blanks around "=" and the value ignored, one pair of
// quotes dropped), values cut to 254 bytes, except those that hold a path or the notes a
// person typed (see PDDXKeyComesWhole), which come back whole.
//
// Reading mode (skipCounters false): the file's values replace the data set's, empty
// ones included. Merge mode (skipCounters true): empty file values do not overwrite, the
// counters "NumberOfTestLocations", "NumberOfDrops" and "NumberCalibrations" are not taken
// over, and the file's test locations and calibration records are appended after those
// the data set holds.
//
// Shared counts: CalibState::NumberOfDeflectionSensors is set from the file's count when
// it is above 0; CalibState::NumberCalibrations when the file gives a whole number.
//
// Counts from the file are checked before anything changes: a sensor count above the 12
// sensors the records hold, a count beyond 16 bits, a negative calibration record count,
// a merge that would number past 32767, or drop counts that ask for far more drops than
// the file could hold, throw
// PDDXCountError naming the file and the key; the data set and the shared counts are left
// untouched then. A key given twice with two values (plat::FindKeyGivenTwice, the one check
// of every INI file the program reads) throws PDDXKeyGivenTwiceError naming the file, the
// section and the key, before anything is read. A named pipe, a device or a socket in the file's place is refused with
// plat::FileError naming it, before it is opened. Anything else that fails (a missing file,
// a count that is not a number, a numbered section the data set already holds) is skipped
// and reading goes on.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calibdata {

class PDDXCountError : public PDDXError {
public:
    PDDXCountError(const std::string& path, std::string_view section, std::string_view key,
                   const std::string& what);
    const std::string& path() const { return path_; }
    const std::string& key() const { return key_; }

private:
    std::string path_;
    std::string key_;
};

// A key given twice in the file with two values: which one the file means is not said.
class PDDXKeyGivenTwiceError : public PDDXError {
public:
    PDDXKeyGivenTwiceError(const std::string& path, const plat::KeyGivenTwice& twice);
    const std::string& path() const { return path_; }
    const plat::KeyGivenTwice& twice() const { return twice_; }

private:
    std::string path_;
    plat::KeyGivenTwice twice_;
};

// The most test locations a file of `bytes` bytes may declare. Every test location a file
// really holds takes a section header and a line, at least 16 bytes; a few declared but
// missing ones read as empty, far more are no longer a count the file can mean.
inline std::size_t PDDXLocationBudget(std::size_t bytes) { return 256 + bytes / 16; }

// The most sensors the calibration records hold.
inline constexpr int kMaxDeflectionSensors = 12;
// Value length the profile service returns (a buffer of 255 bytes, one for the terminator).
inline constexpr std::size_t kPDDXMaxValueLength = 254;

// Whether the key holds a path (a folder or a file's name). Such a value comes back whole:
// an operator's folders may lie deeper than 254 bytes, and a path cut short names another
// place. Every other value keeps the 254-byte cut that its readers rely on (a drop line at
// the limit is refused as one that may have been cut).
bool PDDXKeyHoldsPath(std::string_view key);
// Whether the key's value comes back whole: a path, or the center section's "Notes", which
// hold the lines of the calibration's comment as the operator typed them (a save writes them
// there, and a center configuration or a save read back must not lose the end of a line or
// the lines after it).
bool PDDXKeyComesWhole(std::string_view key);
// The value as a reader of `key` takes it: whole for such a key, else cut to 254 bytes.
std::string PDDXValueAsRead(std::string_view key, std::string_view value);

void ReadPDDXFile(const std::string& path, PDDXFile& pddx, bool skipCounters, CalibState& state);
// The same from text already in memory; `path` only names the file in errors.
void ReadPDDXText(std::string_view text, const std::string& path, PDDXFile& pddx, bool skipCounters,
                  CalibState& state);

// Building blocks for other readers of the same text (the converter's reader can use them).
// A parsed PDDX text: the INI service's parse (plat::IniFile) with the reader's cut of
// values to 254 bytes. Look-ups remember where the last key was found (keys are mostly
// asked for in file order).
class PDDXSource {
public:
    PDDXSource() = default;
    static PDDXSource load(const std::string& path);  // a missing file reads as empty
    static PDDXSource parse(std::string_view text, const std::string& path);
    // As parse(), without copying: `text` must outlive the source.
    static PDDXSource view(std::string_view text, const std::string& path);
    // As load() and view(), then the one check of a key given twice on what was parsed
    // (RequireKeysGivenOnce): the way every reader of an INI file of the program reads one.
    static PDDXSource loadChecked(const std::string& path);
    static PDDXSource viewChecked(std::string_view text, const std::string& path);

    // The value, trimmed and unquoted, cut to 254 bytes unless it holds a path; empty
    // when absent.
    std::string get(std::string_view section, std::string_view key) const;
    // For many keys of one section: its id once (any id when absent), then the keys.
    std::uint32_t sectionId(std::string_view section) const;
    std::string get(std::uint32_t sectionId, std::string_view key) const;
    const std::string& path() const { return path_; }
    std::size_t sizeBytes() const { return ini_.sizeBytes(); }
    const plat::IniFile& ini() const { return ini_; }

private:
    static PDDXSource make(plat::IniFile (*parser)(std::string_view), std::string_view text, const std::string& path);
    plat::IniFile ini_;
    std::string path_;
};

// The one check of a key given twice with two values (plat::FindKeyGivenTwice, judged from
// what the parse noted), which every reader of an INI file of the calibration program runs on
// the text it parsed before it takes a value of it: throws PDDXKeyGivenTwiceError naming the
// file, the section, the key and both values. `judged` limits it to the keys the reader takes.
// A writer of a file's keys reads it through plat::ReadProfileForWrite, which holds it to the
// same check.
void RequireKeysGivenOnce(const PDDXSource& source, const plat::KeyFilter& judged = {});

// A date as a data set writes it, by the one rule of every date key (savedkeys::ToDate), so
// that what the check of a save takes in the FWD's data set the FWD page reads back: the
// short date m/d/yyyy, d-mmm-yyyy (the month by its name) or yyyy-mm-dd, each a real day, a
// time of day after it allowed, blanks around allowed. Nothing for any other text: a clock
// time alone is no day, and a date written day first with digits alone ("13/12/2003") is no
// short date, never read as another day.
std::optional<plat::DateTime> PDDXDate(std::string_view text);

// ReadPDDXFile of a source already parsed and checked whole by the caller (a key given twice
// included: it is not judged again).
void ReadPDDXSource(const PDDXSource& source, PDDXFile& pddx, bool skipCounters, CalibState& state);

}  // namespace calibdata
