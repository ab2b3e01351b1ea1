/*
 * Reads PDDX text, which is INI-style sections and keys, into a PDDXFile data set and the shared
 * CalibState. PDDXSource holds a parsed IniFile with the path used in error messages, and its get
 * cuts long values to kPDDXMaxValueLength except on keys that come whole. readFrom runs
 * checkCounts before storing anything, so a refused count leaves the data set untouched. It then
 * reads the template keys, the sensor count, the test locations with their drops, and the
 * calibration records, in that order. skipCounters selects merge mode: counter keys are not
 * copied, empty template values do not overwrite, and new sections are added with 0 instead of the
 * file's index.
 */
#include "calibdata/PDDXReader.h"

#include "calibdata/SavedKeys.h"
#include "platform/FileSystem.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace calibdata {

// ---------------------------------------------------------------------------------------
// Errors

namespace {
using pddx::Quoted;
}  // namespace

// Builds the message from the quoted path, section and key followed by `what`, and keeps the path
// and key for callers.
PDDXCountError::PDDXCountError(const std::string& path, std::string_view section, std::string_view key,
                               const std::string& what)
    : PDDXError("PDDX file " + Quoted(path) + ": " + Quoted(section) + " / " + Quoted(key) + " " + what), path_(path),
      key_(key) {}

// The message names the repeated section and key and appends the problem text from savedkeys; the
// whole record is kept.
PDDXKeyGivenTwiceError::PDDXKeyGivenTwiceError(const std::string& path, const plat::KeyGivenTwice& twice)
    : PDDXError("PDDX file " + Quoted(path) + ": " + Quoted(twice.section) + " / " + Quoted(twice.key) + ": " +
                savedkeys::GivenTwiceProblem(twice)),
      path_(path), twice_(twice) {}

// ---------------------------------------------------------------------------------------
// Source

bool PDDXKeyHoldsPath(std::string_view key) {
    // Compared without regard to case, as the profile service finds keys.
    static constexpr std::string_view kPathKeys[] = {"FileName", "LocationOfFWDDataTransfer", "DeviceOwnerFolder",
                                                     "DeviceOwnerSNFolder", "DeviceOwnerSNDateFolder"};
    // Matches any of the five path keys without regard to case.
    return std::any_of(std::begin(kPathKeys), std::end(kPathKeys),
                       [&](std::string_view k) { return plat::equalsNoCase(k, key); });
}

// Path keys and Notes are the only keys whose values are never shortened.
bool PDDXKeyComesWhole(std::string_view key) { return PDDXKeyHoldsPath(key) || plat::equalsNoCase(key, "Notes"); }

std::string PDDXValueAsRead(std::string_view key, std::string_view v) {
    // A value one byte over kPDDXMaxValueLength loses that byte unless its key comes whole; a
    // value at or under the limit is returned unchanged.
    if (v.size() <= kPDDXMaxValueLength || PDDXKeyComesWhole(key)) return std::string(v);
    return std::string(v.substr(0, kPDDXMaxValueLength));
}

// The caller picks the parser; only its std::length_error becomes a PDDXError naming the path, and
// any other exception passes through.
PDDXSource PDDXSource::make(plat::IniFile (*parser)(std::string_view), std::string_view text,
                            const std::string& path) {
    PDDXSource s;
    try {
        s.ini_ = parser(text);
    } catch (const std::length_error& e) {
        throw PDDXError("PDDX file " + Quoted(path) + ": " + e.what());
    }
    s.path_ = path;
    return s;
}

PDDXSource PDDXSource::parse(std::string_view text, const std::string& path) {
    return make(&plat::IniFile::parse, text, path);
}

PDDXSource PDDXSource::view(std::string_view text, const std::string& path) {
    return make(&plat::IniFile::view, text, path);
}

// Throws for the first key FindKeyGivenTwice reports among those `judged` selects; it returns
// normally when none is found.
void RequireKeysGivenOnce(const PDDXSource& source, const plat::KeyFilter& judged) {
    if (const auto twice = plat::FindKeyGivenTwice(source.ini(), judged))
        throw PDDXKeyGivenTwiceError(source.path(), *twice);
}

// Load errors, such as a pipe in the file's place, come before the duplicate check.
PDDXSource PDDXSource::loadChecked(const std::string& path) {
    PDDXSource s = load(path);
    RequireKeysGivenOnce(s);
    return s;
}

// Same as view, with the duplicate check run at once, so a returned source has no key given twice.
PDDXSource PDDXSource::viewChecked(std::string_view text, const std::string& path) {
    PDDXSource s = view(text, path);
    RequireKeysGivenOnce(s);
    return s;
}

// The path is resolved without regard to case, but the error text and path_ keep the caller's
// spelling.
PDDXSource PDDXSource::load(const std::string& path) {
    std::string bytes;
    const std::filesystem::path actual = plat::resolvePathNoCase(path);
    // A named pipe or a device in the file's place is refused, not read (it could block or
    // never end) and not taken for a missing file.
    struct stat st {};
    // A failed stat, for example on a missing file, skips this check and leaves the outcome to the
    // read below.
    if (::stat(actual.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw plat::FileError(actual, plat::notRegularFileText(st.st_mode));
    try {
        bytes = plat::readFileBytes(actual);
    } catch (const std::exception&) {
        // A file that cannot be read reads as one without keys.
        bytes.clear();
    }
    PDDXSource s;
    try {
        // The bytes are moved in, so the IniFile owns the text its values point into.
        s.ini_ = plat::IniFile::adopt(std::move(bytes));
    } catch (const std::length_error& e) {
        throw PDDXError("PDDX file " + Quoted(path) + ": " + e.what());
    }
    s.path_ = path;
    return s;
}

// A missing key and an empty value both return an empty string, so callers cannot tell them apart.
std::string PDDXSource::get(std::string_view section, std::string_view key) const {
    std::string_view v;
    return ini_.find(section, key, v) ? PDDXValueAsRead(key, v) : std::string();
}

// The id lets the per-location loops find many keys in one section without looking the section up
// by name each time.
std::uint32_t PDDXSource::sectionId(std::string_view section) const { return ini_.sectionId(section); }

std::string PDDXSource::get(std::uint32_t sectionId, std::string_view key) const {
    std::string_view v;
    return ini_.find(sectionId, key, v) ? PDDXValueAsRead(key, v) : std::string();
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

// These three counters are ones merge mode leaves to the data set and never copies from the file.
bool isCounterKey(std::string_view key) {
    return key == pddx::kNumberOfTestLocations || key == pddx::kNumberOfDrops || key == pddx::kNumberCalibrations;
}

// Stores `value` into `pddx`'s element of section/key by the mode's rule.
void store(PDDXElement& target, std::string value, bool skipCounters) {
    // In merge mode an empty value keeps what the data set holds; otherwise every value is set,
    // empty ones included.
    if (!value.empty() || !skipCounters) target.setValue(std::move(value));
}

void readKey(const PDDXSource& src, std::string_view section, std::string_view key, PDDXFile& pddx,
             bool skipCounters) {
    // The counter is not even read in merge mode, so its value cannot reach the data set.
    if (skipCounters && isCounterKey(key)) return;
    std::string value = src.get(section, key);
    store(pddx.Sections()[section].Elements()[key], std::move(value), skipCounters);
}

using pddx::Count;
using pddx::CountKind;
Count classify(std::string_view text) { return pddx::ClassifyCount(text); }

// A count the file gives that is no whole number refuses the file: read as 0 or as another
// number it would leave out, or make up, what the file holds.
void requireCount(const Count& c, std::string_view text, const std::string& path, std::string_view section,
                  std::string_view key) {
    // Blank or space-only text counts as an absent count and passes; text such as "12x" is
    // refused.
    if (c.kind == CountKind::NotANumber && !plat::TrimSpacesAndTabs(text).empty())
        throw PDDXCountError(path, section, key,
                             plat::grammar::Fault("=", text, plat::grammar::kNotAWholeNumber));
}

// A count the file gives (its text into `text`), classified: refused when it is no whole
// number (requireCount) and when it passes the most the data set can number, `limit` naming
// them ("the 32767 drops a test location can number").
Count fileCount(const PDDXSource& src, std::string_view section, std::string_view key, std::string_view limit,
                std::string& text) {
    text = src.get(section, key);
    const Count c = classify(text);
    requireCount(c, text, src.path(), section, key);
    if (c.kind == CountKind::OutOfRange)
        throw PDDXCountError(src.path(), section, key, "= " + Quoted(text) + " passes " + std::string(limit));
    return c;
}

// Section and key names are a prefix plus the number's text, so location 3 is kTestLocationPrefix
// followed by NumberText(3).
std::string numbered(std::string_view prefix, long n) {
    std::string s(prefix);
    s += pddx::NumberText(n);
    return s;
}

// Drops a file may ask for beyond those it holds (they read as empty) before the request
// counts as absurd: every drop a file really holds needs a line of at least 12 bytes.
std::size_t dropBudget(std::size_t bytes) { return 32767 + bytes / 12; }

// Holds the counts checkCounts accepted, so readFrom loops only over numbers that have already
// passed every limit.
struct Plan {
    int locations = 0;          // test locations to read from the file
    std::vector<int> drops;     // merge mode: drops of each file location
    int calibrations = 0;       // calibration records to read
    bool calibrationsGiven = false;
};

// Every check here runs before anything is written, so any throw leaves `pddx` and the state as
// they were.
Plan checkCounts(const PDDXSource& src, const PDDXFile& pddx, bool skipCounters) {
    const std::string& path = src.path();
    Plan plan;

    // Sensors: the file's count, or in merge mode the data set's when the file has none.
    {
        std::string v = src.get(pddx::kDeviceConfiguration, pddx::kNumberOfDeflectionSensors);
        requireCount(classify(v), v, path, pddx::kDeviceConfiguration, pddx::kNumberOfDeflectionSensors);
        // When the file gives no sensor count in merge mode, the data set's own value is checked
        // against the limit instead.
        if (v.empty() && skipCounters) {
            if (const PDDXSection* s = pddx.Sections().Find(pddx::kDeviceConfiguration))
                if (const PDDXElement* e = s->Elements().Find(pddx::kNumberOfDeflectionSensors)) v = e->Value();
        }
        Count c = classify(v);
        // Counts above kMaxDeflectionSensors, or beyond range, are refused; zero and negative
        // counts pass this check.
        if (c.kind == CountKind::OutOfRange || (c.kind == CountKind::Whole && c.value > kMaxDeflectionSensors))
            throw PDDXCountError(path, pddx::kDeviceConfiguration, pddx::kNumberOfDeflectionSensors,
                                 "= " + Quoted(v) + " is more than the " + std::to_string(kMaxDeflectionSensors) +
                                     " deflection sensors the calibration records hold");
    }

    // The data set's current counter is read through its policy; an absent or unreadable one
    // counts as 0, so it never blocks a merge.
    auto existing = [&](std::string_view section, std::string_view key) -> long {
        const PDDXSection* s = pddx.Sections().Find(section);
        const PDDXElement* e = s ? s->Elements().Find(key) : nullptr;
        if (!e) return 0;
        try {
            return pddx::ReadCounter(e->Value(), pddx.Policy().SectionCounter, key);
        } catch (const PDDXError&) {
            return 0;
        }
    };

    // Test locations.
    {
        std::string v;
        const Count c = fileCount(src, pddx::kDeflectionData, pddx::kNumberOfTestLocations,
                                  "the 32767 test locations a data set can number", v);
        // An absent, blank, zero or negative count reads no locations.
        plan.locations = c.kind == CountKind::Whole && c.value > 0 ? c.value : 0;
        if (static_cast<std::size_t>(plan.locations) > PDDXLocationBudget(src.sizeBytes()))
            throw PDDXCountError(path, pddx::kDeflectionData, pddx::kNumberOfTestLocations,
                                 "= " + Quoted(v) + ": far more test locations than the file of " +
                                     std::to_string(src.sizeBytes()) + " bytes holds");
        // In merge mode the sum must fit: 32000 locations held plus 800 from the file gives 32800,
        // which is refused.
        if (skipCounters && plan.locations > 0 &&
            existing(pddx::kDeflectionData, pddx::kNumberOfTestLocations) + plan.locations > 32767)
            throw PDDXCountError(path, pddx::kDeflectionData, pddx::kNumberOfTestLocations,
                                 "= " + Quoted(v) + ": added to the data set's test locations it passes 32767");
    }

    // Drops of each location.
    {
        // For a file of 1200 bytes the budget is 32767 + 100 = 32867 drops over all locations
        // together.
        std::size_t budget = dropBudget(src.sizeBytes());
        std::size_t total = 0;
        plan.drops.assign(static_cast<std::size_t>(plan.locations), 0);
        for (int i = 1; i <= plan.locations; ++i) {
            std::string section = numbered(pddx::kTestLocationPrefix, i);
            std::string v;
            const Count c = fileCount(src, section, pddx::kNumberOfDrops, "the 32767 drops a test location can number", v);
            int n = c.kind == CountKind::Whole && c.value > 0 ? c.value : 0;
            plan.drops[static_cast<std::size_t>(i - 1)] = n;
            total += static_cast<std::size_t>(n);
            // The running total is checked after each location, so the error names the first
            // location whose drops push it past the budget.
            if (total > budget)
                throw PDDXCountError(path, section, pddx::kNumberOfDrops,
                                     "= " + Quoted(v) + ": the drop counts ask for far more drops than the file holds");
        }
    }

    // Calibration records.
    {
        std::string v;
        const Count c = fileCount(src, pddx::kDeviceCalibration, pddx::kNumberCalibrations,
                                  "the 32767 calibration records a data set can number", v);
        // The shared count takes the file's number as it stands; a negative one would be a
        // negative size for whoever lists the records.
        if (c.kind == CountKind::Whole && c.value < 0)
            throw PDDXCountError(path, pddx::kDeviceCalibration, pddx::kNumberCalibrations,
                                 "= " + Quoted(v) + " is not a number of calibration records");
        // A zero count still counts as given, so the state's NumberCalibrations becomes 0; an
        // absent or blank count leaves it as it was.
        if (c.kind == CountKind::Whole) {
            plan.calibrationsGiven = true;
            plan.calibrations = c.value;
        }
        // As with locations, merge mode refuses a file whose records, added to those held, pass
        // 32767.
        if (skipCounters && plan.calibrations > 0 &&
            existing(pddx::kDeviceCalibration, pddx::kNumberCalibrations) + plan.calibrations > 32767)
            throw PDDXCountError(path, pddx::kDeviceCalibration, pddx::kNumberCalibrations,
                                 "= " + Quoted(v) + ": added to the data set's calibration records it passes 32767");
    }
    return plan;
}

void readFrom(const PDDXSource& src, PDDXFile& pddx, bool skipCounters, CalibState& state) {
    Plan plan = checkCounts(src, pddx, skipCounters);
    const PDDXSchema& schema = pddx.Schema();

    // 1. Template pass.
    for (const PDDXSectionRow& sec : schema.Sections)
        for (const PDDXElementRow& el : sec.Elements) {
            try {
                // Every schema key is read; a single key that fails is skipped without stopping
                // the pass.
                readKey(src, sec.Name, el.Handle, pddx, skipCounters);
            } catch (const PDDXError&) {
                // A template key the data set lost: skipped.
            }
        }

    // 2. Sensor count.
    try {
        // The count is read back from the data set after the template pass, so in merge mode an
        // empty file value leaves the data set's count in force.
        const std::string& v = pddx.Sections()[pddx::kDeviceConfiguration].Elements()[pddx::kNumberOfDeflectionSensors].Value();
        const Count c = classify(v);
        // Only a positive whole count changes the state; zero or text that is not a number keeps
        // the earlier value.
        if (c.kind == CountKind::Whole && c.value > 0) state.NumberOfDeflectionSensors = static_cast<std::int16_t>(c.value);
    } catch (const PDDXError&) {
    }

    // 3.-5. Test locations.
    pddx.MutableSections().Reserve(pddx.Sections().Count() + static_cast<std::size_t>(plan.locations) +
                                   static_cast<std::size_t>(plan.calibrations));
    for (int i = 1; i <= plan.locations; ++i) {
        try {
            std::string fileSection = numbered(pddx::kTestLocationPrefix, i);
            const std::uint32_t fileId = src.sectionId(fileSection);
            // Merge mode passes 0 instead of the file's index i.
            PDDXSection& sec = pddx.AddTestLocation(skipCounters ? 0 : static_cast<std::int16_t>(i));
            // Room is made for the planned drops; outside merge mode the loop count is read from
            // the section instead and may differ from this.
            sec.MutableElements().Reserve(sec.Elements().Count() +
                                          static_cast<std::size_t>(plan.drops[static_cast<std::size_t>(i - 1)]));
            for (const PDDXElementRow& el : schema.TestLocation) {
                PDDXElement& target = sec.Elements()[el.Handle];
                std::string value = src.get(fileId, el.Handle);
                // Merge mode fills a new section: empty values are set too.
                target.setValue(std::move(value));
            }
            int drops = 0;
            // Merge mode takes the count checkCounts accepted; otherwise it uses the drop count
            // now stored in the section, which is 0 when that is absent or not positive.
            if (skipCounters) {
                drops = plan.drops[static_cast<std::size_t>(i - 1)];
            } else {
                if (const PDDXElement* e = sec.Elements().Find(pddx::kNumberOfDrops)) {
                    const Count c = classify(e->Value());
                    if (c.kind == CountKind::Whole && c.value > 0) drops = c.value;
                }
            }
            // The key buffer is built once and cut back to the prefix on each turn, so drop 12
            // reads the key kDropDataPrefix + NumberText(12).
            std::string key(pddx::kDropDataPrefix);
            const std::size_t keyBase = key.size();
            for (int j = 1; j <= drops; ++j) {
                try {
                    // A drop that cannot be added is skipped alone, and the remaining drops of
                    // this location are still read.
                    PDDXElement& drop = sec.AddDropData(static_cast<std::int16_t>(j));
                    key.resize(keyBase);
                    key += pddx::NumberText(j);
                    drop.setValue(src.get(fileId, key));
                } catch (const PDDXError&) {
                }
            }
        } catch (const PDDXError&) {
            // A location the data set holds already (or a counter it cannot advance): skipped.
        }
    }

    // 6.-8. Calibration records.
    if (plan.calibrationsGiven) state.NumberCalibrations = static_cast<std::int16_t>(plan.calibrations);
    // Records are read by the file's numbering from 1; a record that cannot be added is skipped,
    // as locations are.
    for (int i = 1; i <= plan.calibrations; ++i) {
        try {
            std::string fileSection = numbered(pddx::kCalibrationRecordPrefix, i);
            const std::uint32_t fileId = src.sectionId(fileSection);
            PDDXSection& sec = pddx.AddOrvaneHistory(skipCounters ? 0 : static_cast<std::int16_t>(i));
            for (const PDDXElementRow& el : schema.CalibrationRecord)
                sec.Elements()[el.Handle].setValue(src.get(fileId, el.Handle));
        } catch (const PDDXError&) {
        }
    }
}

}  // namespace

// Any fault from ToDate gives nullopt, so callers see only a valid date or none.
std::optional<plat::DateTime> PDDXDate(std::string_view text) {
    plat::DateTime d{};
    if (savedkeys::ToDate(text, d) != savedkeys::Fault::None) return std::nullopt;
    return d;
}

namespace {

// A file read whole is first checked for a key given twice, from what its parse noted.
void readChecked(const PDDXSource& src, PDDXFile& pddx, bool skipCounters, CalibState& state) {
    // The duplicate check runs first, so a file with a key given twice stores nothing.
    RequireKeysGivenOnce(src);
    readFrom(src, pddx, skipCounters, state);
}

}  // namespace

void ReadPDDXText(std::string_view text, const std::string& path, PDDXFile& pddx, bool skipCounters,
                  CalibState& state) {
    readChecked(PDDXSource::view(text, path), pddx, skipCounters, state);
}

// No duplicate check is made here; a source from loadChecked or viewChecked has already had it.
void ReadPDDXSource(const PDDXSource& source, PDDXFile& pddx, bool skipCounters, CalibState& state) {
    readFrom(source, pddx, skipCounters, state);
}

// A missing or unreadable file reads as one without keys, so its counts come out as 0.
void ReadPDDXFile(const std::string& path, PDDXFile& pddx, bool skipCounters, CalibState& state) {
    readChecked(PDDXSource::load(path), pddx, skipCounters, state);
}

}  // namespace calibdata
