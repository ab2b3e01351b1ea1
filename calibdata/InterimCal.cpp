#include "calibdata/InterimCal.h"

#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "calibdata/PageServices.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Statistics.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string kDC(interimcal::kCalibrationSection);
const std::string kDI(interimcal::kDeviceInformationSection);
const std::string kCenter(centercfg::kCenterSection);
constexpr const char* NL = "\r\n";

// Relative trials keep their first 40 drops (8 sets of 5) and 8 set statistics.
constexpr int kSavedRelativeDrops = 40;
constexpr int kSavedRelativeSets = 8;
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();

std::string number(double v) { return plat::CStr(v); }
std::string whole(long long v) { return plat::CStr(v); }
std::string flag(bool v) { return v ? "True" : "False"; }
std::string trialKey(const char* prefix, int i, const char* suffix) {
    return prefix + std::to_string(i) + suffix;
}

// A list of n values joined by ", ": the first value is always there.
template <class Get>
std::string joinList(int n, Get get) {
    std::string s = get(0);
    for (int k = 1; k < n; ++k) {
        s += ", ";
        s += get(k);
    }
    return s;
}

// Counts that index the records: outside these a save or a restore would read or write
// past an array.
struct Bounds {
    static constexpr int Trials = CalibLimits::MaxTrials;
    static constexpr int Sensors = CalibLimits::MaxSensors;
    static constexpr int Levels = CalibLimits::MaxLoadLevels;
    static constexpr int Drops = CalibLimits::MaxReferenceDrops;
};

void checkSaveCount(const CalibState& s, const char* name, long long value, long long hi) {
    if (value < 0 || value > hi)
        throw InterimCalError(fs::path(s.ProgramFolder) / s.InterimFileName,
                              std::string(name) + " is " + std::to_string(value) + "; it must be 0 to " +
                                  std::to_string(hi));
}

fs::path pathInProgramFolder(const CalibState& s, const std::string& name, const char* what) {
    if (name.empty()) throw InterimCalError(s.ProgramFolder, std::string("No ") + what + " is named");
    try {
        return PathInFolder(s.ProgramFolder, name);
    } catch (const std::invalid_argument& e) {
        throw InterimCalError(s.ProgramFolder / name, e.what());
    }
}

}  // namespace

InterimCalError::InterimCalError(const fs::path& path, const std::string& problem)
    : std::runtime_error("Interim calibration file " + path.string() + ": " + problem), path_(path),
      problem_(problem) {}

fs::path InterimFilePath(const CalibState& state) {
    return pathInProgramFolder(state, state.InterimFileName, "interim calibration file");
}

fs::path InterimFolderPath(const CalibState& state) {
    return pathInProgramFolder(state, state.InterimBaseName, "interim calibration folder");
}

// ---------------------------------------------------------------------------------------
// Save

std::vector<IniKeyWrite> InterimKeys(const CalibState& s, const plat::DateTime& now) {
    checkSaveCount(s, "NumberOfDeflectionSensors", s.NumberOfDeflectionSensors, Bounds::Sensors);
    checkSaveCount(s, "LoadCellRefTrials", s.LoadCellRefTrials, Bounds::Trials);
    checkSaveCount(s, "RefTrials", s.RefTrials, Bounds::Trials);
    checkSaveCount(s, "RelTrials", s.RelTrials, Bounds::Trials);
    checkSaveCount(s, "NumberLoadLevels", s.NumberLoadLevels, Bounds::Levels);
    checkSaveCount(s, "NumberDropsPerLoadLevel", s.NumberDropsPerLoadLevel, Bounds::Drops);
    checkSaveCount(s, "NumberLoadLevels x NumberDropsPerLoadLevel",
                   static_cast<long long>(s.NumberLoadLevels) * s.NumberDropsPerLoadLevel, Bounds::Drops);

    const int sensors = s.NumberOfDeflectionSensors;
    const int drops = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    const std::string today = plat::Format(now, "dd-mmm-yyyy");
    std::vector<IniKeyWrite> w;
    auto add = [&](const std::string& section, std::string key, std::string value) {
        w.push_back({section, std::move(key), std::move(value)});
    };
    auto sensorList = [&](auto field) {
        return joinList(sensors, [&](int j) { return number(field(s.SensorData(j))); });
    };

    // Load cell trials.
    if (s.LoadCellRefTrials > 0) {
        add(kDC, "LoadCellRefTrials", whole(s.LoadCellRefTrials));
        for (int i = 1; i <= s.LoadCellRefTrials; ++i) {
            add(kDC, trialKey("LoadCellTrial", i, "Gain"), number(s.LoadCell.Trial(i - 1).Gain));
            add(kDC, trialKey("LoadCellTrial", i, "AdjFactor"), number(s.LoadCell.Trial(i - 1).AdjFactor));
        }
    }
    if (s.LoadCell.NewGain > 0) {
        add(kDC, "NewLoadCellCalibrationCenterDate", today);
        add(kDC, "NewLoadCellCalibrationCenterGain", plat::Format(s.LoadCell.NewGain, "0.00000000"));
    }
    for (int i = 1; i <= s.LoadCellRefTrials; ++i) {
        const TrialRec& t = s.LoadCell.Trial(i - 1);
        add(kDC, trialKey("LCTrial", i, "DropData"), joinList(drops, [&](int k) { return number(t.DropData(k)); }));
    }
    for (int i = 1; i <= s.LoadCellRefTrials; ++i) {
        const TrialRec& t = s.LoadCell.Trial(i - 1);
        add(kDC, trialKey("LCTrial", i, "RefDropData"),
            joinList(drops, [&](int k) { return number(t.RefDropData(k)); }));
    }

    // Statistics of the reference and relative trials.
    if (s.RefTrials > 0) {
        add(kDC, "RefTrials", whole(s.RefTrials));
        for (int i = 1; i <= s.RefTrials; ++i) {
            const TrialStatsRec& st = s.RefTrialStats(i - 1);
            add(kDC, trialKey("RefTrial", i, "Avg"), number(st.Avg));
            add(kDC, trialKey("RefTrial", i, "StdDev"), number(st.StdDev));
            add(kDC, trialKey("RefTrial", i, "Change"), number(st.Change));
        }
        add(kDC, "RefCalAvg", number(s.RefCal.Avg));
        add(kDC, "RefCalStdDev", number(s.RefCal.StdDev));
        add(kDC, "RefCalChange", number(s.RefCal.Change));
    }
    if (s.RelTrials > 0) {
        add(kDC, "RelTrials", whole(s.RelTrials));
        for (int i = 1; i <= s.RelTrials; ++i) {
            const RelTrialStatsRec& st = s.RelTrialStats(i - 1);
            add(kDC, trialKey("RelTrial", i, "Avg"), number(st.Avg));
            add(kDC, trialKey("RelTrial", i, "StdDev"), number(st.StdDev));
            add(kDC, trialKey("RelTrial", i, "ChiSq"), number(st.ChiSq));
            for (int k = 1; k <= kSavedRelativeSets; ++k) {
                add(kDC, trialKey("RelTrial", i, "SetAvg") + std::to_string(k), number(st.SetAvg(k - 1)));
                add(kDC, trialKey("RelTrial", i, "SetStdDev") + std::to_string(k), number(st.SetStdDev(k - 1)));
            }
        }
    }

    // The sensors.
    if (s.SensorData(0).InterimGain != 0)
        add(kDC, "SensorInterimGain", sensorList([](const SensorRec& r) { return r.InterimGain; }));
    if (s.SensorData(0).FinalGain != 0) {
        add(kDC, "SensorFinalGain", sensorList([](const SensorRec& r) { return r.FinalGain; }));
        add(kDC, "SensorFinalDate", today);
    }
    for (int i = 1; i <= s.RefTrials; ++i)
        add(kDC, trialKey("SensorRefTrial", i, "AdjFactor"),
            sensorList([i](const SensorRec& r) { return r.RefTrial(i - 1).AdjFactor; }));
    for (int i = 1; i <= s.RefTrials; ++i)
        add(kDC, trialKey("SensorRefTrial", i, "Gain"),
            sensorList([i](const SensorRec& r) { return r.RefTrial(i - 1).Gain; }));
    for (int i = 1; i <= s.RefTrials; ++i)
        for (int j = 1; j <= sensors; ++j) {
            const TrialRec& t = s.SensorData(j - 1).RefTrial(i - 1);
            add(kDC, trialKey("SensorRefTrial", i, "Sensor") + std::to_string(j) + "DropData",
                joinList(drops, [&](int k) { return number(t.DropData(k)); }));
        }
    for (int i = 1; i <= s.RefTrials; ++i) {
        const TrialRec& t = s.SensorData(0).RefTrial(i - 1);
        add(kDC, trialKey("SensorRefTrial", i, "RefDropData"),
            joinList(drops, [&](int k) { return number(t.RefDropData(k)); }));
    }
    for (int i = 1; i <= s.RelTrials; ++i)
        add(kDC, trialKey("SensorRelTrial", i, "AdjFactor"),
            sensorList([i](const SensorRec& r) { return r.RelTrial(i - 1).AdjFactor; }));
    for (int i = 1; i <= s.RelTrials; ++i)
        add(kDC, trialKey("SensorRelTrial", i, "Gain"),
            sensorList([i](const SensorRec& r) { return r.RelTrial(i - 1).Gain; }));
    for (int i = 1; i <= s.RelTrials; ++i)
        add(kDC, trialKey("SensorRelTrial", i, "Position"),
            joinList(sensors, [&](int j) { return whole(s.SensorData(j).RelTrial(i - 1).Position); }));
    for (int i = 1; i <= s.RelTrials; ++i)
        add(kDC, trialKey("SensorRelTrial", i, "Average"),
            sensorList([i](const SensorRec& r) { return r.RelTrial(i - 1).Average; }));
    for (int i = 1; i <= s.RelTrials; ++i)
        add(kDC, trialKey("SensorRelTrial", i, "StdDev"),
            sensorList([i](const SensorRec& r) { return r.RelTrial(i - 1).StdDev; }));
    for (int i = 1; i <= s.RelTrials; ++i)
        for (int j = 1; j <= sensors; ++j) {
            const RelTrialRec& t = s.SensorData(j - 1).RelTrial(i - 1);
            add(kDC, trialKey("SensorRelTrial", i, "Sensor") + std::to_string(j) + "DropData",
                joinList(kSavedRelativeDrops, [&](int k) { return number(t.DropData(k)); }));
        }

    // The comment: line 0, then every further line that is not empty.
    std::string comment = ListItemText(s.CalibrationComment(0));
    for (int k = 1; k < CalibLimits::CommentLines; ++k)
        if (!s.CalibrationComment(k).empty()) comment += ", " + ListItemText(s.CalibrationComment(k));
    add(kDC, "CalibrationComment", comment);

    // Where the calibration stands.
    add(kCenter, "NumberLoadLevels", whole(s.NumberLoadLevels));
    add(kCenter, "NumberDropsPerLoadLevel", whole(s.NumberDropsPerLoadLevel));
    add(kCenter, "EnglishUnits", flag(s.EnglishUnits));
    add(kCenter, "SensorStand", whole(s.SensorStand));
    add(kDC, "CurrentProcedure", whole(s.CurrentProcedure));
    add(kDC, "CurrentProcStep", whole(s.CurrentProcStep));
    add(kDC, "FlagUnacceptedTrial", flag(s.FlagUnacceptedTrial));
    add(kDC, "LoadCellCalComplete", flag(s.LoadCellCalComplete));
    add(kDC, "SensorRefCalComplete", flag(s.SensorRefCalComplete));
    add(kDC, "SensorRelCalComplete", flag(s.SensorRelCalComplete));

    // The FWD's owner and folders.
    add(kDI, "Manufacturer", whole(s.Manufacturer));
    add(kDI, "DeviceOwner", s.DeviceOwner);
    if (s.DeviceOwnerFolder) add(kDC, "DeviceOwnerFolder", s.DeviceOwnerFolder->string());
    add(kDI, "DeviceSerialNumber", s.DeviceSerialNumber);
    if (s.DeviceOwnerSNFolder) add(kDC, "DeviceOwnerSNFolder", s.DeviceOwnerSNFolder->string());
    if (s.DeviceOwnerSNDateFolder) add(kDC, "DeviceOwnerSNDateFolder", s.DeviceOwnerSNDateFolder->string());
    return w;
}

std::string InterimCalText(const CalibState& state, const PDDXFile& fwdWarmUp, const std::string& fileName,
                           const plat::DateTime& now) {
    // The interim keys are formed first: a count outside the records stops the save before
    // anything else is done.
    const std::vector<IniKeyWrite> interimKeys = InterimKeys(state, now);
    plat::IniFile ini = plat::IniFile::parse(PDDXText(fwdWarmUp));
    ApplyKeyWrites(ini, CenterConfigKeys(state, fileName, now));
    ApplyKeyWrites(ini, interimKeys);
    return ini.text();
}

void SaveInterimCal(CalibState& state, pages::Pages& pages) {
    SaveInterimCal(state, pages, [](const fs::path& p, std::string_view bytes) { plat::writeFileAtomic(p, bytes); });
}

void SaveInterimCal(CalibState& state, pages::Pages& pages, const AtomicFileWriter& write) {
    state.InterimOpen = true;
    const fs::path file = InterimFilePath(state);
    const fs::path folder = InterimFolderPath(state);
    std::error_code ec;

    if (IsUnrestoredInterimFile(state, file))
        throw InterimCalError(file,
                              "the file could not be read when the calibration was continued; it is not "
                              "overwritten with what was read of it. Continue the calibration again once the "
                              "file is mended, or start a new calibration.");
    if (!pages.setup) throw InterimCalError(file, "no setup page holds the FWD configuration");

    const std::string text = InterimCalText(state, pages.setup->pdxFWDWarmUp(), file.string(), plat::Now());

    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) throw InterimCalError(folder, "the interim folder cannot be created: " + ec.message());
    }
    write(file, text);
    write(plat::resolveNoCase(folder, interimcal::kCopyName), text);
}

// ---------------------------------------------------------------------------------------
// Restore

namespace {

// A failure that ends the restore.
struct RestoreStop {
    std::string section;
    std::string key;
    std::string problem;
};

std::string quoted(const std::string& value) {
    constexpr std::size_t shown = 60;
    return "\"" + (value.size() > shown ? value.substr(0, shown) + "..." : value) + "\"";
}

// Reads the keys of one parsed file as the profile service answers them.
class KeyReader {
public:
    explicit KeyReader(plat::IniFile ini) : ini_(std::move(ini)) {}

    [[noreturn]] void fail(const std::string& section, const std::string& key, const std::string& problem) const {
        throw RestoreStop{section, key, problem};
    }

    std::string get(const std::string& section, const std::string& key) {
        section_ = section;
        key_ = key;
        std::string v = ini_.get(section, key, "");
        if (v.size() > interimcal::kMaxValueLength) v.resize(interimcal::kMaxValueLength);
        return v;
    }

    // An untested key: missing or empty is an error.
    std::string required(const std::string& section, const std::string& key) {
        std::string v = get(section, key);
        if (v.empty()) fail(section, key, ini_.hasKey(section, key) ? "the value is empty" : "the key is missing");
        return v;
    }

    double toNumber(const std::string& section, const std::string& key, const std::string& text) const {
        try {
            return plat::CDbl(text);
        } catch (const std::exception&) {
            fail(section, key, "the value " + quoted(text) + " is not a number");
        }
    }
    long long toWhole(const std::string& section, const std::string& key, const std::string& text, long long lo,
                      long long hi) const {
        std::int32_t v = 0;
        try {
            v = plat::CLng(text);
        } catch (const std::exception&) {
            fail(section, key, "the value " + quoted(text) + " is not a whole number");
        }
        if (v < lo || v > hi)
            fail(section, key,
                 "the value " + std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")");
        return v;
    }
    bool toFlag(const std::string& section, const std::string& key, const std::string& text) const {
        const std::string t = plat::trim(text);
        if (plat::equalsNoCase(t, "True")) return true;
        if (plat::equalsNoCase(t, "False")) return false;
        if (plat::IsNumeric(t)) return plat::CDbl(t) != 0;
        fail(section, key, "the value " + quoted(text) + " is neither True nor False");
    }
    plat::DateTime toDate(const std::string& section, const std::string& key, const std::string& text) const {
        if (auto d = plat::ParseDate(text)) return *d;
        fail(section, key, "the value " + quoted(text) + " is not a date");
    }
    fs::path toFolder(const std::string& section, const std::string& key, const std::string& text) const {
        const fs::path p = plat::resolvePathNoCase(fs::path(text));
        std::error_code ec;
        if (!fs::is_directory(p, ec)) fail(section, key, "the folder " + quoted(text) + " does not exist");
        return p;
    }

    double number(const std::string& section, const std::string& key) {
        return toNumber(section, key, required(section, key));
    }
    long long wholeNumber(const std::string& section, const std::string& key, long long lo, long long hi) {
        return toWhole(section, key, required(section, key), lo, hi);
    }

    // A list: field n (from 1) of `list` through GetListItem and ZeroIfEmpty, as a number.
    double listNumber(const std::string& section, const std::string& key, std::string& list, int n) const {
        return toNumber(section, key, ZeroIfEmpty(GetListItem(static_cast<std::int16_t>(n), list)));
    }

    const std::string& section() const { return section_; }
    const std::string& key() const { return key_; }

private:
    plat::IniFile ini_;
    std::string section_;
    std::string key_;
};

void restoreSteps(CalibState& s, pages::Pages& pg, const fs::path& file, KeyReader& r) {
    auto page = [&](const char* what, auto call) {
        try {
            call();
        } catch (const RestoreStop&) {
            throw;
        } catch (const std::exception& e) {
            throw RestoreStop{{}, {}, std::string("the ") + what + " failed: " + e.what()};
        }
    };
    pages::SetupPage* setup = pg.setup;

    // The center configuration and the FWD's configuration, read by the setup page.
    if (setup) {
        page("setup page's reading of the center configuration", [&] { setup->ReadCalCenterConfig(file.string()); });
        page("setup page's reading of the FWD configuration", [&] { setup->ReadFWDConfig(file.string()); });
    }
    if (s.NumberOfDeflectionSensors < 0 || s.NumberOfDeflectionSensors > Bounds::Sensors)
        r.fail(std::string(pddx::kDeviceConfiguration), std::string(pddx::kNumberOfDeflectionSensors),
               "the count " + std::to_string(s.NumberOfDeflectionSensors) + " is out of range (0 to " +
                   std::to_string(Bounds::Sensors) + ")");
    s.SetupDone = true;
    if (setup) {
        page("setup page's center section", [&] { setup->CalCenterOptions(); });
        page("setup page's FWD section", [&] { setup->optFWDClick(); });
    }

    // The counts of the trials' drops are read before the setup page's lists show them.
    const long long levels = r.wholeNumber(kCenter, "NumberLoadLevels", 0, Bounds::Levels);
    s.NumberLoadLevels = static_cast<std::int16_t>(levels);
    const long long perLevel = r.wholeNumber(kCenter, "NumberDropsPerLoadLevel", 0, Bounds::Drops / std::max(1LL, levels));
    s.NumberDropsPerLoadLevel = static_cast<std::int16_t>(perLevel);
    s.EnglishUnits = r.toFlag(kCenter, "EnglishUnits", r.required(kCenter, "EnglishUnits"));
    if (setup) page("setup page's units options", [&] { setup->SetUnitsOptions(s.EnglishUnits); });
    s.SensorStand = static_cast<std::int16_t>(r.wholeNumber(kCenter, "SensorStand", -32768, 32767));
    s.Manufacturer = static_cast<std::int32_t>(r.wholeNumber(kDI, "Manufacturer", kInt32Min, kInt32Max));
    s.CurrentProcedure = static_cast<std::int32_t>(r.wholeNumber(kDC, "CurrentProcedure", kInt32Min, kInt32Max));
    s.CurrentProcStep = static_cast<std::int32_t>(r.wholeNumber(kDC, "CurrentProcStep", kInt32Min, kInt32Max));

    if (setup) {
        page("setup page's test sequence", [&] {
            setup->SetNumHeightsIndex(s.NumberLoadLevels - 3);
            setup->SetNumDropsIndexForCount(s.NumberDropsPerLoadLevel);
            setup->AllowCalibration();
            setup->SelectGeneralSection();
        });
    }
    const int drops = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    const int sensors = s.NumberOfDeflectionSensors;

    // Flags and the FWD's owner (tested: a missing key leaves the variable alone).
    auto testedFlag = [&](const std::string& section, const char* key, bool& target) {
        const std::string v = r.get(section, key);
        if (!v.empty()) target = r.toFlag(section, key, v);
    };
    auto testedText = [&](const std::string& section, const char* key, std::string& target) {
        const std::string v = r.get(section, key);
        if (!v.empty()) target = v;
    };
    auto testedFolder = [&](const std::string& section, const char* key, std::optional<fs::path>& target) {
        const std::string v = r.get(section, key);
        if (!v.empty()) target = r.toFolder(section, key, v);
    };
    testedFlag(kDC, "FlagUnacceptedTrial", s.FlagUnacceptedTrial);
    testedFlag(kDC, "SensorRefCalComplete", s.SensorRefCalComplete);
    testedFlag(kDC, "LoadCellCalComplete", s.LoadCellCalComplete);
    testedText(kDI, "DeviceOwner", s.DeviceOwner);
    testedFolder(kDC, "DeviceOwnerFolder", s.DeviceOwnerFolder);
    testedText(kDI, "DeviceSerialNumber", s.DeviceSerialNumber);
    testedFolder(kDC, "DeviceOwnerSNFolder", s.DeviceOwnerSNFolder);
    testedFolder(kDC, "DeviceOwnerSNDateFolder", s.DeviceOwnerSNDateFolder);

    // The comment lines. Fields past the tenth (a file written with commas inside a line)
    // stay with the tenth line rather than being dropped.
    {
        std::string list = r.get(kDC, "CalibrationComment");
        std::string display;
        if (!list.empty()) {
            (void)GetListItem(1, list);  // the list as GetListItem splits it
            const long long fields = 1 + std::count(list.begin(), list.end(), ',');
            for (int n = 1; n <= CalibLimits::CommentLines; ++n) {
                std::string field = GetListItem(static_cast<std::int16_t>(n), list);
                if (n == CalibLimits::CommentLines)
                    for (long long extra = n + 1; extra <= fields; ++extra)
                        field += "," + GetListItem(static_cast<std::int16_t>(extra), list);
                if (!field.empty()) {
                    s.CalibrationComment(n - 1) = field;
                    display += field + NL;
                }
            }
        }
        if (setup) page("setup page's comment box", [&] { setup->SetCommentText(display); });
        if (pg.results) page("results page's comment box", [&] { pg.results->SetCommentText(display); });
    }

    if (setup) {
        page("setup page's sections", [&] {
            setup->SetSectionColours(pages::ColourGreen);
            setup->SetReadFWDConfigEnabled(false);
        });
    }
    if (pg.mainMenu) page("main menu page", [&] { pg.mainMenu->SetEditSetupColour(pages::ColourGreen); });

    {
        const std::string location = r.get(kCenter, "LocationOfFWDDataTransfer");
        if (setup) page("setup page's simulation folder", [&] { setup->SetSimDataLocation(location); });
    }

    // A tested list spread over `count` values (missing fields become 0).
    auto testedList = [&](const std::string& section, const std::string& key, int count, auto store) {
        std::string list = r.get(section, key);
        if (list.empty()) return;
        for (int n = 1; n <= count; ++n) store(n - 1, r.listNumber(section, key, list, n));
    };
    auto trialCount = [&](const char* key, std::int16_t& target) {
        const std::string v = r.get(kDC, key);
        if (v.empty()) return false;
        target = static_cast<std::int16_t>(r.toWhole(kDC, key, v, 0, Bounds::Trials));
        return true;
    };

    // Load cell trials.
    if (trialCount("LoadCellRefTrials", s.LoadCellRefTrials)) {
        for (int i = 1; i <= s.LoadCellRefTrials; ++i) {
            TrialRec& t = s.LoadCell.Trial(i - 1);
            t.Gain = r.number(kDC, trialKey("LoadCellTrial", i, "Gain"));
            t.AdjFactor = r.number(kDC, trialKey("LoadCellTrial", i, "AdjFactor"));
        }
        for (int i = 1; i <= s.LoadCellRefTrials; ++i) {
            TrialRec& t = s.LoadCell.Trial(i - 1);
            testedList(kDC, trialKey("LCTrial", i, "DropData"), drops, [&](int k, double v) { t.DropData(k) = v; });
        }
        for (int i = 1; i <= s.LoadCellRefTrials; ++i) {
            TrialRec& t = s.LoadCell.Trial(i - 1);
            testedList(kDC, trialKey("LCTrial", i, "RefDropData"), drops,
                       [&](int k, double v) { t.RefDropData(k) = v; });
        }
    }
    if (pg.mainMenu) page("main menu page", [&] { pg.mainMenu->SetCalLoadCellEnabled(true); });

    {
        const std::string v = r.get(kDC, "NewLoadCellCalibrationCenterDate");
        if (!v.empty()) {
            s.LoadCell.CalibrationCenterDate = r.toDate(kDC, "NewLoadCellCalibrationCenterDate", v);
            s.LoadCell.NewGain = r.number(kDC, "NewLoadCellCalibrationCenterGain");
            if (pg.mainMenu) page("main menu page", [&] { pg.mainMenu->SetCalLoadCellColour(pages::ColourGreen); });
            if (pg.results)
                page("results page", [&] { pg.results->SetLoadCellOptionColour(pages::ColourGreen); });
            s.LoadCellCalComplete = true;
            if (pg.master) page("main window", [&] { pg.master->SetLoadCellMenuEnabled(false); });
        }
    }

    {
        const std::string v = r.get(kDC, "RefCalAvg");
        if (!v.empty()) {
            s.RefCal.Avg = r.toNumber(kDC, "RefCalAvg", v);
            s.RefCal.Change = r.number(kDC, "RefCalChange");
            s.RefCal.StdDev = r.number(kDC, "RefCalStdDev");
        }
    }
    if (trialCount("RefTrials", s.RefTrials)) {
        for (int i = 1; i <= s.RefTrials; ++i) {
            TrialStatsRec& st = s.RefTrialStats(i - 1);
            st.Avg = r.number(kDC, trialKey("RefTrial", i, "Avg"));
            st.Change = r.number(kDC, trialKey("RefTrial", i, "Change"));
            st.StdDev = r.number(kDC, trialKey("RefTrial", i, "StdDev"));
        }
    }
    if (trialCount("RelTrials", s.RelTrials)) {
        for (int i = 1; i <= s.RelTrials; ++i) {
            RelTrialStatsRec& st = s.RelTrialStats(i - 1);
            for (int k = 1; k <= kSavedRelativeSets; ++k)
                st.SetAvg(k - 1) = r.number(kDC, trialKey("RelTrial", i, "SetAvg") + std::to_string(k));
            for (int k = 1; k <= kSavedRelativeSets; ++k)
                st.SetStdDev(k - 1) = r.number(kDC, trialKey("RelTrial", i, "SetStdDev") + std::to_string(k));
            st.Avg = r.number(kDC, trialKey("RelTrial", i, "Avg"));
            st.StdDev = r.number(kDC, trialKey("RelTrial", i, "StdDev"));
            st.ChiSq = r.number(kDC, trialKey("RelTrial", i, "ChiSq"));
        }
    }
    if (pg.mainMenu) page("main menu page", [&] { pg.mainMenu->SetRefCalDefAccelEnabled(true); });
    if (pg.master) page("main window", [&] { pg.master->SetSensorsMenuEnabled(true); });

    // The sensors.
    testedList(kDC, "SensorInterimGain", sensors, [&](int j, double v) { s.SensorData(j).InterimGain = v; });
    testedList(kDC, "SensorFinalGain", sensors, [&](int j, double v) { s.SensorData(j).FinalGain = v; });
    for (int i = 1; i <= s.RefTrials; ++i)
        testedList(kDC, trialKey("SensorRefTrial", i, "AdjFactor"), sensors,
                   [&](int j, double v) { s.SensorData(j).RefTrial(i - 1).AdjFactor = v; });
    for (int i = 1; i <= s.RefTrials; ++i)
        for (int j = 1; j <= sensors; ++j)
            testedList(kDC, trialKey("SensorRefTrial", i, "Sensor") + std::to_string(j) + "DropData", drops,
                       [&](int k, double v) { s.SensorData(j - 1).RefTrial(i - 1).DropData(k) = v; });
    for (int i = 1; i <= s.RefTrials; ++i)
        testedList(kDC, trialKey("SensorRefTrial", i, "RefDropData"), drops, [&](int k, double v) {
            for (int j = 0; j < sensors; ++j) s.SensorData(j).RefTrial(i - 1).RefDropData(k) = v;
        });
    for (int i = 1; i <= s.RefTrials; ++i)
        testedList(kDC, trialKey("SensorRefTrial", i, "Gain"), sensors,
                   [&](int j, double v) { s.SensorData(j).RefTrial(i - 1).Gain = v; });

    // Every sensor reference trial is recomputed from its drops.
    for (int i = 1; i <= s.RefTrials; ++i) {
        for (int j = sensors - 1; j >= 0; --j) {
            SensorRec& sensor = s.SensorData(j);
            TrialRec& t = sensor.RefTrial(i - 1);
            double slope = t.AdjFactor, rSquared = 0, stdErr = t.StdErr;
            RegressionThroughOrigin(std::span<const double>(&t.DropData(0), t.DropData.size()),
                                    std::span<const double>(&t.RefDropData(0), t.RefDropData.size()),
                                    static_cast<std::int16_t>(drops), slope, rSquared, stdErr);
            t.AdjFactor = slope;
            t.Gain = slope * sensor.InitialGain;
            t.StdErr = stdErr;
        }
    }

    for (int i = 1; i <= s.RelTrials; ++i)
        testedList(kDC, trialKey("SensorRelTrial", i, "AdjFactor"), sensors,
                   [&](int j, double v) { s.SensorData(j).RelTrial(i - 1).AdjFactor = v; });
    for (int i = 1; i <= s.RelTrials; ++i)
        testedList(kDC, trialKey("SensorRelTrial", i, "Average"), sensors,
                   [&](int j, double v) { s.SensorData(j).RelTrial(i - 1).Average = v; });
    for (int i = 1; i <= s.RelTrials; ++i)
        testedList(kDC, trialKey("SensorRelTrial", i, "Gain"), sensors,
                   [&](int j, double v) { s.SensorData(j).RelTrial(i - 1).Gain = v; });
    for (int i = 1; i <= s.RelTrials; ++i)
        for (int j = 1; j <= sensors; ++j)
            testedList(kDC, trialKey("SensorRelTrial", i, "Sensor") + std::to_string(j) + "DropData",
                       kSavedRelativeDrops,
                       [&](int k, double v) { s.SensorData(j - 1).RelTrial(i - 1).DropData(k) = v; });
    for (int i = 1; i <= s.RelTrials; ++i) {
        const std::string key = trialKey("SensorRelTrial", i, "Position");
        testedList(kDC, key, sensors, [&](int j, double v) {
            try {
                s.SensorData(j).RelTrial(i - 1).Position = plat::CInt(v);
            } catch (const plat::OverflowError&) {
                r.fail(kDC, key, "the position " + number(v) + " is out of range");
            }
        });
    }
    for (int i = 1; i <= s.RelTrials; ++i)
        testedList(kDC, trialKey("SensorRelTrial", i, "StdDev"), sensors,
                   [&](int j, double v) { s.SensorData(j).RelTrial(i - 1).StdDev = v; });

    s.SensorRelCalComplete = r.get(kDC, "SensorRelCalComplete") == "True";
    if (s.SensorRelCalComplete) {
        if (pg.mainMenu) page("main menu page", [&] { pg.mainMenu->SetRefCalDefAccelColour(pages::ColourGreen); });
        if (pg.results) page("results page", [&] { pg.results->SetRefOptionColour(pages::ColourGreen); });
        if (pg.master) page("main window", [&] { pg.master->SetSensorsMenuEnabled(false); });
    }

    if (setup) page("setup page's center section", [&] { setup->FrameCalCenterUpdate(); });
}

}  // namespace

std::string InterimRestoreResult::description() const {
    if (ok) return {};
    if (key.empty()) return file + ": " + problem;
    return "Key \"" + key + "\" in section [" + section + "] of " + file + ": " + problem;
}

std::string InterimRestoreFailureText(const InterimRestoreResult& r) {
    std::string text = std::string("Cannot read the interim calibration file") + NL + r.file + NL + NL;
    if (!r.key.empty()) text += "Key \"" + r.key + "\" in section [" + r.section + "]:" + NL;
    text += r.problem + NL + NL +
            "The calibration has not been continued and the file has been left as it is; nothing will be "
            "saved over it.";
    return text;
}

namespace {

// Tells the operator of a failed restore and remembers the file; forgets an earlier failure
// after a restore that succeeded.
InterimRestoreResult finishRestore(CalibState& state, InterimRestoreResult result) {
    if (result.ok) {
        state.InterimRestoreFailedPath.clear();
        if (state.ErrMsgNumber == 304) state.ErrMsgNumber = 0;
        return result;
    }
    state.InterimRestoreFailedPath = result.file;
    GetErrorMessage(state, 304);
    plat::MessageBoxRequest box = ErrMsgRequest(state, plat::vbOKOnly + plat::vbCritical);
    box.text = InterimRestoreFailureText(result);
    plat::MsgBox(box);
    return result;
}

InterimRestoreResult restoreFromText(CalibState& state, pages::Pages& pages, std::string_view text,
                                     const fs::path& file) {
    InterimRestoreResult result;
    result.file = file.string();
    KeyReader reader(plat::IniFile::parse(text));
    try {
        restoreSteps(state, pages, file, reader);
    } catch (const RestoreStop& stop) {
        result.ok = false;
        result.section = stop.section;
        result.key = stop.key;
        result.problem = stop.problem;
    } catch (const std::exception& e) {
        // Anything else that fails names the key being read at the time.
        result.ok = false;
        result.section = reader.section();
        result.key = reader.key();
        result.problem = e.what();
    }
    return result;
}

}  // namespace

InterimRestoreResult RestoreInterimCal(CalibState& state, pages::Pages& pages) {
    InterimRestoreResult result;
    try {
        const fs::path file = InterimFilePath(state);
        result.file = file.string();
        const std::string text = plat::readFileBytes(file);
        // The calibration in hand is a saved one from now on, whether its restore succeeds or
        // not: quitting must keep the file, never remove it as it would a calibration that was
        // never saved.
        state.InterimOpen = true;
        return finishRestore(state, restoreFromText(state, pages, text, file));
    } catch (const InterimCalError& e) {
        result.ok = false;
        if (result.file.empty()) result.file = e.path().string();
        result.problem = e.problem();
    } catch (const plat::FileError& e) {
        result.ok = false;
        result.problem = e.description();
    }
    return finishRestore(state, result);
}

InterimRestoreResult RestoreInterimCalText(CalibState& state, pages::Pages& pages, std::string_view text,
                                           const std::filesystem::path& file) {
    return finishRestore(state, restoreFromText(state, pages, text, file));
}
