/*
 * Implements KeyReader, which takes values from an already parsed IniFile and converts them, and
 * StoppedBy, which turns a stop into a failed restore result. Every conversion that fails calls
 * fail(). fail() throws a RestoreStop that carries the section, the key and a problem text built
 * by savedkeys. The caller catches it and passes it, with the file path, to StoppedBy. get()
 * records the section and key it last read, so section() and key() still name that key if
 * something fails later.
 */
#include "calibdata/InterimKeyReader.h"

#include "calibdata/SavedKeys.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

// Copies every field of the stop, including its failure kind, so the refusal heading and text
// match the point where the restore stopped.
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
    // The thrown stop keeps RestoreStop's default failure kind, Read.
    throw RestoreStop{section, key, problem};
}

std::string KeyReader::get(const std::string& section, const std::string& key) {
    section_ = section;
    key_ = key;
    // A missing key is read as "", so callers can tell it apart only through ini_.hasKey, as
    // required() does.
    return interimcal::ValueAsRead(key, ini_.get(section, key, ""));
}

std::string KeyReader::required(const std::string& section, const std::string& key) {
    std::string v = get(section, key);
    // hasKey separates a key that is present with an empty value from one that is absent, so the
    // operator is told which of the two happened.
    if (v.empty()) fail(section, key, ini_.hasKey(section, key) ? "the value is empty" : "the key is missing");
    return v;
}

double KeyReader::toNumber(const std::string& section, const std::string& key, const std::string& text) const {
    double v = 0;
    if (savedkeys::ToNumber(text, v) != savedkeys::Fault::None) fail(section, key, savedkeys::NumberProblem(text));
    return v;
}

long long KeyReader::toWhole(const std::string& section, const std::string& key, const std::string& text, long long lo,
                             long long hi) const {
    long long v = 0;
    if (const auto fault = savedkeys::ToWhole(text, lo, hi, v); fault != savedkeys::Fault::None)
        fail(section, key, savedkeys::WholeProblem(fault, text, lo, hi));
    return v;
}

bool KeyReader::toFlag(const std::string& section, const std::string& key, const std::string& text) const {
    bool v = false;
    if (savedkeys::ToFlag(text, v) != savedkeys::Fault::None) fail(section, key, savedkeys::FlagProblem(text));
    return v;
}

plat::DateTime KeyReader::toDate(const std::string& section, const std::string& key, const std::string& text) const {
    plat::DateTime d{};
    std::string problem;
    if (savedkeys::ToDateOrTime(savedkeys::Format::SaveDate, text, d, &problem) != savedkeys::Fault::None)
        fail(section, key, problem);
    return d;
}

fs::path KeyReader::toFolder(const std::string& section, const std::string& key, const std::string& text) const {
    // The folder name is matched without regard to case. The error_code overload turns any failure
    // to check into "not a directory" rather than an exception.
    const fs::path p = plat::resolvePathNoCase(fs::path(text));
    std::error_code ec;
    if (!fs::is_directory(p, ec)) fail(section, key, "the folder " + savedkeys::QuotedValue(text) + " does not exist");
    return p;
}

double KeyReader::listNumber(const std::string& section, const std::string& key, std::string& list, int n) const {
    // n counts from 1 and is narrowed to int16_t for GetListItem. The field goes through
    // ZeroIfEmpty before toNumber converts it.
    return toNumber(section, key, ZeroIfEmpty(GetListItem(static_cast<std::int16_t>(n), list)));
}

long long KeyReader::listWhole(const std::string& section, const std::string& key, std::string& list, int n,
                               long long lo, long long hi) const {
    return toWhole(section, key, ZeroIfEmpty(GetListItem(static_cast<std::int16_t>(n), list)), lo, hi);
}

}  // namespace calibdata
