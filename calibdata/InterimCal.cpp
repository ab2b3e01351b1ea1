#include "calibdata/InterimCal.h"

#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PDDXWriter.h"
#include "calibdata/PageServices.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/Statistics.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

const std::string kDC(interimcal::kCalibrationSection);
const std::string kDI(interimcal::kDeviceInformationSection);
const std::string kCenter(centercfg::kCenterSection);
using plat::kCrLf;

constexpr std::string_view kUnfinishedProblem =
    "It is an unfinished calibration: its setup was never completed, so the file holds no saved "
    "calibration and cannot be continued. Delete it with \"Delete Interim Calibration\".";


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

namespace ik = interimkeys;

template <class T>
T& slotRef(ik::Slot slot, const ik::Key& key) {
    if (T** p = std::get_if<T*>(&slot)) return **p;
    throw std::logic_error(std::string("interim key ") + key.Name + " has no variable of its format");
}

long long wholeOf(ik::Slot slot, const ik::Key& key) {
    if (auto p = std::get_if<std::int16_t*>(&slot)) return **p;
    if (auto p = std::get_if<std::int32_t*>(&slot)) return **p;
    throw std::logic_error(std::string("interim key ") + key.Name + " is not a whole number");
}

bool written(const CalibState& s, const ik::Key& key) {
    switch (key.Written) {
    case ik::When::Always: return true;
    case ik::When::LoadCellTrials: return s.LoadCellRefTrials > 0;
    case ik::When::RefTrials: return s.RefTrials > 0;
    case ik::When::RelTrials: return s.RelTrials > 0;
    case ik::When::NewGain: return s.LoadCell.NewGain > 0;
    case ik::When::InterimGain: return s.SensorData(0).InterimGain != 0;
    case ik::When::FinalGain: return s.SensorData(0).FinalGain != 0;
    case ik::When::SensorAccepted: return !s.NewSensorCalibrationCenterDate.empty();
    case ik::When::FolderSet:
        return slotRef<std::optional<fs::path>>(key.At(const_cast<CalibState&>(s), 0, 0, 0), key).has_value();
    }
    return false;
}

// The comment: line 0, then every further line that is not empty, as list items.
std::string commentText(const CalibState& s) {
    std::string comment = ListItemText(s.CalibrationComment(0));
    for (int k = 1; k < CalibLimits::CommentLines; ++k)
        if (!s.CalibrationComment(k).empty()) comment += ", " + ListItemText(s.CalibrationComment(k));
    return comment;
}

std::string valueText(CalibState& s, const ik::Key& key, int i, int j, const std::string& today) {
    auto at = [&](int n) { return key.At(s, i, j, n); };
    auto list = [&](auto item) {
        const int n = ik::ValueCount(s, key.Count);
        std::string text = item(0);
        for (int k = 1; k < n; ++k) {
            text += ", ";
            text += item(k);
        }
        return text;
    };
    switch (key.Fmt) {
    case ik::Format::Whole: return plat::CStr(wholeOf(at(0), key));
    // Numbers as the general conversion writes them; a value that is not finite as "NaN",
    // "Inf" or "-Inf", which the restore reads back.
    case ik::Format::Number: return plat::CStr(slotRef<double>(at(0), key));
    case ik::Format::Gain8: return plat::Format(slotRef<double>(at(0), key), "0.00000000");
    case ik::Format::Flag:
    case ik::Format::ExactTrue: return slotRef<bool>(at(0), key) ? "True" : "False";
    case ik::Format::Text: return slotRef<std::string>(at(0), key);
    case ik::Format::Folder: return slotRef<std::optional<fs::path>>(at(0), key)->string();
    case ik::Format::SaveDate: return today;
    case ik::Format::NumberList: return list([&](int n) { return plat::CStr(slotRef<double>(at(n), key)); });
    case ik::Format::WholeList: return list([&](int n) { return plat::CStr(wholeOf(at(n), key)); });
    case ik::Format::Comment: return commentText(s);
    }
    return {};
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

    // The table's accessors serve the save and the restore; the save only reads through them.
    CalibState& state = const_cast<CalibState&>(s);
    const std::string today = plat::Format(now, "dd-mmm-yyyy");
    std::vector<const ik::Key*> rows;
    for (const ik::Key& key : ik::Table())
        if (written(s, key)) rows.push_back(&key);

    std::vector<IniKeyWrite> w;
    ik::Walk(rows, s, true, [&](const ik::Key& key, int i, int j) {
        w.push_back({std::string(ik::SectionName(key.Sect)), ik::KeyName(key, i, j), valueText(state, key, i, j, today)});
    });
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
    // From here on the file holds the calibration: quitting keeps it.
    if (IsUnsavedCalibration(state)) state.UnsavedInterimFileName.clear();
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
    InterimRestoreResult::Failure failure = InterimRestoreResult::Failure::Read;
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
        // A folder comes back whole: a cut one would name another place.
        if (v.size() > interimcal::kMaxValueLength && !PDDXKeyHoldsPath(key)) v.resize(interimcal::kMaxValueLength);
        return v;
    }

    // An untested key: missing or empty is an error.
    std::string required(const std::string& section, const std::string& key) {
        std::string v = get(section, key);
        if (v.empty()) fail(section, key, ini_.hasKey(section, key) ? "the value is empty" : "the key is missing");
        return v;
    }

    // A number, or "NaN", "Inf", "-Inf" as the save writes a value that is not finite.
    double toNumber(const std::string& section, const std::string& key, const std::string& text) const {
        const std::string t(plat::TrimSpacesAndTabs(text));
        if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (t == "Inf") return std::numeric_limits<double>::infinity();
        if (t == "-Inf") return -std::numeric_limits<double>::infinity();
        try {
            return plat::CDbl(text);
        } catch (const std::exception&) {
            fail(section, key, "the value " + quoted(text) + " is not a number");
        }
    }
    // A count or code: decimal digits with an optional sign, nothing else ("3.7" is not a
    // count of load levels, and rounding it would pad the drop lists with zeros).
    long long toWhole(const std::string& section, const std::string& key, const std::string& text, long long lo,
                      long long hi) const {
        const std::string t(plat::TrimSpacesAndTabs(text));
        const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
        const char* last = t.data() + t.size();
        long long v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        if (t.empty() || first == last || end != last || ec == std::errc::invalid_argument)
            fail(section, key, "the value " + quoted(text) + " is not a whole number");
        if (ec == std::errc::result_out_of_range)
            fail(section, key, "the value " + quoted(text) + " is out of range (" + std::to_string(lo) + " to " +
                                   std::to_string(hi) + ")");
        if (v < lo || v > hi)
            fail(section, key,
                 "the value " + std::to_string(v) + " is out of range (" + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")");
        return v;
    }
    bool toFlag(const std::string& section, const std::string& key, const std::string& text) const {
        const std::string t(plat::TrimSpacesAndTabs(text));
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

// Stores a value read for `key` (trial i, sensor or set j) into the state.
void storeValue(CalibState& s, KeyReader& r, const ik::Key& key, int i, int j, const std::string& name,
                std::string value) {
    const std::string section(ik::SectionName(key.Sect));
    auto at = [&](int n) { return key.At(s, i, j, n); };
    auto toWhole = [&](const std::string& text) {
        long long hi = key.Hi;
        if (key.PerLoadLevel) hi /= std::max<long long>(1, s.NumberLoadLevels);
        return r.toWhole(section, name, text, key.Lo, hi);
    };
    auto setWhole = [&](ik::Slot slot, long long v) {
        if (auto p = std::get_if<std::int16_t*>(&slot)) **p = static_cast<std::int16_t>(v);
        else slotRef<std::int32_t>(slot, key) = static_cast<std::int32_t>(v);
    };
    switch (key.Fmt) {
    case ik::Format::Whole: setWhole(at(0), toWhole(value)); break;
    case ik::Format::Number:
    case ik::Format::Gain8: slotRef<double>(at(0), key) = r.toNumber(section, name, value); break;
    case ik::Format::Flag: slotRef<bool>(at(0), key) = r.toFlag(section, name, value); break;
    case ik::Format::ExactTrue: slotRef<bool>(at(0), key) = value == "True"; break;
    case ik::Format::Text: slotRef<std::string>(at(0), key) = std::move(value); break;
    case ik::Format::Folder: slotRef<std::optional<fs::path>>(at(0), key) = r.toFolder(section, name, value); break;
    case ik::Format::SaveDate: slotRef<plat::DateTime>(at(0), key) = r.toDate(section, name, value); break;
    case ik::Format::NumberList:
        // A list with fewer fields restores 0 for the missing ones.
        for (int n = 0, count = ik::ValueCount(s, key.Count); n < count; ++n) {
            const double v = r.listNumber(section, name, value, n + 1);
            if (!key.AllSensors) {
                slotRef<double>(at(n), key) = v;
                continue;
            }
            for (int sensor = 0; sensor < s.NumberOfDeflectionSensors; ++sensor)
                slotRef<double>(key.At(s, i, sensor, n), key) = v;
        }
        break;
    case ik::Format::WholeList:
        for (int n = 0, count = ik::ValueCount(s, key.Count); n < count; ++n) {
            const double v = r.listNumber(section, name, value, n + 1);
            try {
                setWhole(at(n), plat::CInt(v));
            } catch (const plat::OverflowError&) {
                r.fail(section, name, "the value " + plat::CStr(v) + " is out of range");
            }
        }
        break;
    case ik::Format::Comment: {
        // Each field of the list is a line; lines whose field is empty keep their value.
        // Fields past the tenth (a file written with commas inside a line) stay with the
        // tenth line rather than being dropped.
        (void)GetListItem(1, value);  // the list as GetListItem splits it
        const long long fields = 1 + std::count(value.begin(), value.end(), ',');
        for (int n = 1; n <= CalibLimits::CommentLines; ++n) {
            std::string field = GetListItem(static_cast<std::int16_t>(n), value);
            if (n == CalibLimits::CommentLines)
                for (long long extra = n + 1; extra <= fields; ++extra)
                    field += "," + GetListItem(static_cast<std::int16_t>(extra), value);
            if (!field.empty()) s.CalibrationComment(n - 1) = field;
        }
        break;
    }
    }
}

// Reads one step's keys in the restore's order. A gate that is missing or empty skips the
// rest of the step; returns whether the step's keys were read.
bool readStep(CalibState& s, KeyReader& r, ik::Step step) {
    std::vector<const ik::Key*> rows;
    const ik::Key* gate = nullptr;
    for (const ik::Key& key : ik::Table()) {
        if (key.ReadAt != step || key.How == ik::Read::Never) continue;
        if (key.How == ik::Read::Gate) gate = &key;
        else rows.push_back(&key);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ik::Key* a, const ik::Key* b) { return a->Rank < b->Rank; });
    auto readKey = [&](const ik::Key& key, int i, int j) {
        const std::string section(ik::SectionName(key.Sect));
        const std::string name = ik::KeyName(key, i, j);
        std::string value = key.How == ik::Read::Required ? r.required(section, name) : r.get(section, name);
        if (value.empty() && key.How != ik::Read::Always) return false;
        storeValue(s, r, key, i, j, name, std::move(value));
        return true;
    };
    if (gate && !readKey(*gate, 0, 0)) return false;
    ik::Walk(rows, s, false, [&](const ik::Key& key, int i, int j) { readKey(key, i, j); });
    return true;
}

// Runs one page call of the restore: whatever fails in it ends the restore.
template <class Call>
void callPage(const char* what, Call call) {
    try {
        call();
    } catch (const RestoreStop&) {
        throw;
    } catch (const CenterConfigWriteError& e) {
        // The file read well; what failed is the writing of a center configuration on the
        // way (the calibration folder's copy, marked read-only for instance).
        throw RestoreStop{{}, {},
                          "The center configuration " + e.path().string() + " could not be written: " + e.description(),
                          InterimRestoreResult::Failure::Write};
    } catch (const std::exception& e) {
        throw RestoreStop{{}, {}, std::string("the ") + what + " failed: " + e.what()};
    }
}

// The setup page reads the center configuration and the FWD's configuration of the file into
// its data sets and the state, and shows them; the counts it read are checked before any page
// shows the sensors.
void readConfigurations(CalibState& s, pages::Pages& pg, const fs::path& file) {
    pages::SetupPage* setup = pg.setup;
    if (setup) {
        callPage("setup page's reading of the center configuration", [&] { setup->ReadCalCenterConfig(file.string()); });
        callPage("setup page's reading of the FWD configuration", [&] { setup->ReadFWDConfig(file.string()); });
    }
    if (s.NumberOfDeflectionSensors < 0 || s.NumberOfDeflectionSensors > Bounds::Sensors)
        throw RestoreStop{std::string(pddx::kDeviceConfiguration), std::string(pddx::kNumberOfDeflectionSensors),
                          "the count " + std::to_string(s.NumberOfDeflectionSensors) + " is out of range (0 to " +
                              std::to_string(Bounds::Sensors) + ")"};
    s.SetupDone = true;
    if (setup) {
        callPage("setup page's center section", [&] { setup->CalCenterOptions(); });
        callPage("setup page's FWD section", [&] { setup->optFWDClick(); });
    }
}

// The file keeps no standard error of a sensor trial, and its factors and gains are those of
// the drops: every sensor reference trial is fitted again from its drops, once, after all
// keys are read.
void refitSensorRefTrials(CalibState& s) {
    const int drops = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    for (int i = 1; i <= s.RefTrials; ++i) {
        for (int j = s.NumberOfDeflectionSensors - 1; j >= 0; --j) {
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
}

// Every interim key into the state, in the restore's order; nothing is shown.
InterimRestoreView readInterimKeys(CalibState& s, KeyReader& r) {
    InterimRestoreView view;
    readStep(s, r, ik::Step::Position);
    readStep(s, r, ik::Step::Flags);
    readStep(s, r, ik::Step::Comment);
    // The display text: the lines the file gave, each with its line end.
    std::string list = r.get(kDC, "CalibrationComment");
    if (!list.empty())
        for (int n = 1; n <= CalibLimits::CommentLines; ++n)
            if (!GetListItem(static_cast<std::int16_t>(n), list).empty())
                view.comment += s.CalibrationComment(n - 1) + kCrLf;
    view.dataTransferLocation = r.get(kCenter, "LocationOfFWDDataTransfer");
    readStep(s, r, ik::Step::LoadCellTrials);
    if (readStep(s, r, ik::Step::NewLoadCellGain)) {
        view.loadCellAccepted = true;
        s.LoadCellCalComplete = true;
    }
    readStep(s, r, ik::Step::RefCal);
    readStep(s, r, ik::Step::RefTrials);
    readStep(s, r, ik::Step::RelTrials);
    readStep(s, r, ik::Step::SensorGains);
    readStep(s, r, ik::Step::SensorRefTrials);
    readStep(s, r, ik::Step::SensorRelTrials);
    readStep(s, r, ik::Step::RelCalComplete);
    refitSensorRefTrials(s);
    return view;
}

// The pages show what was read.
void showRestored(const CalibState& s, pages::Pages& pg, const InterimRestoreView& view) {
    pages::SetupPage* setup = pg.setup;
    if (setup) {
        callPage("setup page's units options", [&] { setup->SetUnitsOptions(s.EnglishUnits); });
        callPage("setup page's test sequence", [&] {
            setup->SetNumHeightsIndex(s.NumberLoadLevels - 3);
            setup->SetNumDropsIndexForCount(s.NumberDropsPerLoadLevel);
            setup->AllowCalibration();
            setup->SelectGeneralSection();
        });
        callPage("setup page's comment box", [&] { setup->SetCommentText(view.comment); });
    }
    if (pg.results) callPage("results page's comment box", [&] { pg.results->SetCommentText(view.comment); });
    if (setup) {
        callPage("setup page's sections", [&] {
            setup->SetSectionColours(pages::ColourGreen);
            setup->SetReadFWDConfigEnabled(false);
        });
    }
    if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetEditSetupColour(pages::ColourGreen); });
    if (setup) callPage("setup page's simulation folder", [&] { setup->SetSimDataLocation(view.dataTransferLocation); });

    if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetCalLoadCellEnabled(true); });
    if (view.loadCellAccepted) {
        if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetCalLoadCellColour(pages::ColourGreen); });
        if (pg.results) callPage("results page", [&] { pg.results->SetLoadCellOptionColour(pages::ColourGreen); });
        if (pg.master) callPage("main window", [&] { pg.master->SetLoadCellMenuEnabled(false); });
    }
    if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetRefCalDefAccelEnabled(true); });
    if (pg.master) callPage("main window", [&] { pg.master->SetSensorsMenuEnabled(true); });
    if (s.SensorRelCalComplete) {
        if (pg.mainMenu) callPage("main menu page", [&] { pg.mainMenu->SetRefCalDefAccelColour(pages::ColourGreen); });
        if (pg.results) callPage("results page", [&] { pg.results->SetRefOptionColour(pages::ColourGreen); });
        if (pg.master) callPage("main window", [&] { pg.master->SetSensorsMenuEnabled(false); });
    }
    if (setup) callPage("setup page's center section", [&] { setup->FrameCalCenterUpdate(); });
}

}  // namespace

std::string InterimRestoreResult::description() const {
    if (ok) return {};
    if (key.empty()) return file + ": " + problem;
    return "Key \"" + key + "\" in section [" + section + "] of " + file + ": " + problem;
}

std::string InterimRestoreFailureText(const InterimRestoreResult& r) {
    // Only a failure to read says that the file cannot be read.
    const char* head = r.failure == InterimRestoreResult::Failure::Read ? "Cannot read the interim calibration file"
                                                                         : "Cannot continue the interim calibration";
    std::string text = std::string(head) + kCrLf + r.file + kCrLf + kCrLf;
    if (!r.key.empty()) text += "Key \"" + r.key + "\" in section [" + r.section + "]:" + kCrLf;
    text += r.problem + kCrLf + kCrLf +
            "The calibration has not been continued and the file has been left as it is; nothing will be "
            "saved over it.";
    return text;
}

bool IsUnfinishedInterimText(std::string_view text) {
    const plat::IniFile ini = plat::IniFile::parse(text);
    // The center keys the pages write before the first save; without them the file is
    // something else, and its restore tells what is missing.
    if (!ini.hasSection(kCenter)) return false;
    // Keys that every save writes and that nothing writes into the file before the first one.
    const std::pair<const std::string*, const char*> savedOnly[] = {
        {&kDC, "CurrentProcedure"},
        {&kDC, "CurrentProcStep"},
        {&kCenter, "NumberLoadLevels"},
        {&kCenter, "NumberDropsPerLoadLevel"},
    };
    for (const auto& [section, key] : savedOnly)
        if (ini.hasKey(*section, key)) return false;
    return true;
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

InterimRestoreResult stoppedBy(const fs::path& file, const RestoreStop& stop) {
    InterimRestoreResult result;
    result.ok = false;
    result.file = file.string();
    result.failure = stop.failure;
    result.section = stop.section;
    result.key = stop.key;
    result.problem = stop.problem;
    return result;
}

// The setup page reads the configurations, the state is read whole, then the pages show it.
InterimRestoreResult restoreFromText(CalibState& state, pages::Pages& pages, std::string_view text,
                                     const fs::path& file) {
    InterimRestoreResult result;
    result.file = file.string();
    if (IsUnfinishedInterimText(text)) {
        // Nothing of it is read: the pages would show a center and an FWD that lead nowhere.
        result.ok = false;
        result.failure = InterimRestoreResult::Failure::Unfinished;
        result.problem = std::string(kUnfinishedProblem);
        return result;
    }
    try {
        readConfigurations(state, pages, file);
        const InterimStateReading reading = ReadInterimState(state, text, file);
        if (!reading.result) return reading.result;
        showRestored(state, pages, reading.view);
    } catch (const RestoreStop& stop) {
        return stoppedBy(file, stop);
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

InterimStateReading ReadInterimState(CalibState& state, std::string_view text, const fs::path& file) {
    InterimStateReading reading;
    reading.result.file = file.string();
    KeyReader reader(plat::IniFile::parse(text));
    try {
        reading.view = readInterimKeys(state, reader);
    } catch (const RestoreStop& stop) {
        reading.result = stoppedBy(file, stop);
    } catch (const std::exception& e) {
        // Anything else that fails names the key being read at the time.
        reading.result.ok = false;
        reading.result.section = reader.section();
        reading.result.key = reader.key();
        reading.result.problem = e.what();
    }
    return reading;
}

}  // namespace calibdata
