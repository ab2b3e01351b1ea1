#pragma once
// Reading one key of an interim calibration file as the restore takes it: the value whole,
// as the save wrote it, and its conversion to a number, a
// whole number in range, a flag, a date or an existing folder. Whatever does not convert
// ends the restore (RestoreStop) naming the section and the key. Internal to calibdata.
#include "calibdata/InterimCal.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <string>

namespace calibdata {

// A failure that ends the restore: the key and section (empty when it was not about one key)
// and what was wrong.
struct RestoreStop {
    std::string section;
    std::string key;
    std::string problem;
    InterimRestoreResult::Failure failure = InterimRestoreResult::Failure::Read;
};

// The result of a restore that the stop ended, naming `file`.
InterimRestoreResult StoppedBy(const std::filesystem::path& file, const RestoreStop& stop);

// Reads the keys of one parsed file as the profile service answers them.
class KeyReader {
public:
    explicit KeyReader(plat::IniFile ini) : ini_(std::move(ini)) {}

    [[noreturn]] void fail(const std::string& section, const std::string& key, const std::string& problem) const;

    // The value, "" when the key is missing; whole (interimcal::ValueAsRead).
    std::string get(const std::string& section, const std::string& key);
    // An untested key: missing or empty is an error.
    std::string required(const std::string& section, const std::string& key);

    // A number, or "NaN", "Inf", "-Inf" as the save writes a value that is not finite.
    double toNumber(const std::string& section, const std::string& key, const std::string& text) const;
    // A count or code: decimal digits with an optional sign, nothing else ("3.7" is not a
    // count of load levels, and rounding it would pad the drop lists with zeros).
    long long toWhole(const std::string& section, const std::string& key, const std::string& text, long long lo,
                      long long hi) const;
    bool toFlag(const std::string& section, const std::string& key, const std::string& text) const;
    plat::DateTime toDate(const std::string& section, const std::string& key, const std::string& text) const;
    std::filesystem::path toFolder(const std::string& section, const std::string& key, const std::string& text) const;

    double number(const std::string& section, const std::string& key) {
        return toNumber(section, key, required(section, key));
    }
    long long wholeNumber(const std::string& section, const std::string& key, long long lo, long long hi) {
        return toWhole(section, key, required(section, key), lo, hi);
    }

    // A list: field n (from 1) of `list` through GetListItem and ZeroIfEmpty, as a number.
    double listNumber(const std::string& section, const std::string& key, std::string& list, int n) const;
    // The same field as a whole number within [lo, hi] (toWhole): "3.5" is no position.
    long long listWhole(const std::string& section, const std::string& key, std::string& list, int n, long long lo,
                        long long hi) const;

    const plat::IniFile& ini() const { return ini_; }
    const std::string& section() const { return section_; }
    const std::string& key() const { return key_; }

private:
    plat::IniFile ini_;
    std::string section_;
    std::string key_;
};

// ReadInterimState of a file whose text the restore has already checked whole
// (CheckStoredCalibrationText) and parsed once: the keys are taken from what was checked,
// not checked or parsed again.
InterimStateReading ReadCheckedInterimState(CalibState& state, const plat::IniFile& checked,
                                            const std::filesystem::path& file);

}  // namespace calibdata
