#include "calibdata/StoredCalibration.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimKeyReader.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/SequenceChoices.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace calibdata {

namespace {

namespace ik = interimkeys;

// A value as the restore reads it.
std::string storedValue(const plat::IniFile& ini, const std::string& section, const std::string& key) {
    return interimcal::ValueAsRead(key, ini.get(section, key, ""));
}

// The fields of a list as GetListItem counts them.
long long listFields(const std::string& list) { return 1 + std::count(list.begin(), list.end(), ','); }

// A whole number in `lo` to `hi`, or nullopt for anything else (the reading names it).
std::optional<long long> storedCount(const plat::IniFile& ini, const std::string& section, const std::string& key,
                                     long long lo, long long hi) {
    long long v = 0;
    if (savedkeys::ToWhole(storedValue(ini, section, key), lo, hi, v) != savedkeys::Fault::None) return std::nullopt;
    return v;
}

// The key that counts the trials a key runs over.
const char* trialCountKey(ik::Trials over) {
    switch (over) {
    case ik::Trials::LoadCell: return "LoadCellRefTrials";
    case ik::Trials::Reference: return "RefTrials";
    case ik::Trials::Relative: return "RelTrials";
    case ik::Trials::None: break;
    }
    return "";
}

bool isFreeText(const ik::Key& key) { return key.Fmt == ik::Format::Text || key.Fmt == ik::Format::Comment; }

// Item n (from 1) of a list as the reading splits it, blanks around removed.
std::string storedListItem(const std::string& list, int n) {
    std::string copy = list;
    return std::string(plat::TrimSpacesAndTabs(GetListItem(static_cast<std::int16_t>(n), copy)));
}

// What is wrong with the items of a list: their count, an empty one, one not of `item`'s
// type; nullopt when nothing is.
template <class Item>
std::optional<std::string> storedListProblem(const std::string& value, long long expected, bool itemsMayBeEmpty,
                                       Item&& item) {
    if (listFields(value) != expected)
        return "the list holds " + std::to_string(listFields(value)) + " values where the save wrote " +
               std::to_string(expected);
    for (int n = 1; n <= expected; ++n) {
        const std::string text = storedListItem(value, n);
        if (text.empty()) {
            if (itemsMayBeEmpty) continue;
            return "value " + std::to_string(n) + " of the list is empty";
        }
        if (auto problem = item(text)) return "value " + std::to_string(n) + " of the list: " + *problem;
    }
    return std::nullopt;
}

std::optional<std::string> storedNumberProblem(const std::string& text) {
    double v = 0;
    if (savedkeys::ToNumber(text, v) == savedkeys::Fault::None) return std::nullopt;
    return savedkeys::NumberProblem(text);
}

std::optional<std::string> storedWholeProblem(const std::string& text, long long lo, long long hi) {
    long long v = 0;
    const savedkeys::Fault fault = savedkeys::ToWhole(text, lo, hi, v);
    if (fault == savedkeys::Fault::None) return std::nullopt;
    return savedkeys::WholeProblem(fault, text, lo, hi);
}

// The value of an interim key against the type the save writes it in; nullopt when it is.
std::optional<std::string> storedInterimValueProblem(const ik::Key& key, const std::string& value, long long items) {
    switch (key.Fmt) {
    case ik::Format::Whole: return storedWholeProblem(value, key.Lo, key.Hi);
    case ik::Format::Number:
    case ik::Format::Gain8: return storedNumberProblem(value);
    case ik::Format::Flag: {
        bool v = false;
        if (savedkeys::ToFlag(value, v) == savedkeys::Fault::None) return std::nullopt;
        return savedkeys::FlagProblem(value);
    }
    case ik::Format::ExactTrue:
        if (value == "True" || value == "False") return std::nullopt;
        return savedkeys::FlagProblem(value);
    case ik::Format::SaveDate: {
        plat::DateTime d{};
        if (savedkeys::ToDate(value, d) == savedkeys::Fault::None) return std::nullopt;
        return savedkeys::DateProblem(value);
    }
    case ik::Format::NumberList: return storedListProblem(value, items, false, storedNumberProblem);
    case ik::Format::WholeList:
        return storedListProblem(value, items, false, [&](const std::string& t) { return storedWholeProblem(t, key.Lo, key.Hi); });
    case ik::Format::Text:
    case ik::Format::Folder:
    case ik::Format::Version:
    case ik::Format::Comment: break;
    }
    return std::nullopt;
}

// The version key and the head of a file of this program: the PDDX header, the center
// section and the FWD's data set, each key there, of its type, empty only where a save
// may write it so. `sensors` is set to the file's count of deflection sensors.
std::optional<StoredCalibrationProblem> storedHeadProblem(const plat::IniFile& ini, int& sensors) {
    using savedkeys::Kind;
    const std::string header(centercfg::kHeaderSection);
    const std::string versionKey(savedkeys::kVersionKey);
    const std::string version(plat::TrimSpacesAndTabs(storedValue(ini, header, versionKey)));
    if (version.empty()) return StoredCalibrationProblem{header, versionKey, "the value is empty"};
    if (version != savedkeys::kVersion)
        return StoredCalibrationProblem{header, versionKey,
                                        "the file names the version " + savedkeys::QuotedValue(version) +
                                            "; this program reads the saves of version \"" +
                                            std::string(savedkeys::kVersion) + "\" and of older programs"};

    // The sensor count first: the lists over the sensors hold that many values.
    sensors = 0;
    const std::string configuration(pddx::kDeviceConfiguration);
    const std::string countKey(pddx::kNumberOfDeflectionSensors);
    if (!ini.hasKey(configuration, countKey))
        return StoredCalibrationProblem{configuration, countKey, "the key is missing; every save of this program writes it"};
    long long count = 0;
    const std::string countText = storedValue(ini, configuration, countKey);
    if (const auto fault = savedkeys::ToWhole(countText, 0, CalibLimits::MaxSensors, count);
        fault != savedkeys::Fault::None)
        return StoredCalibrationProblem{configuration, countKey,
                                        countText.empty() ? "the value is empty"
                                                          : savedkeys::WholeProblem(fault, countText, 0,
                                                                                    CalibLimits::MaxSensors)};
    sensors = static_cast<int>(count);

    const std::string center(centercfg::kCenterSection);
    // The save writes one pair of the shunt voltages, A or B.
    const bool pairB = ini.hasKey(center, "ReferenceLoadCell+BVoltage") || ini.hasKey(center, "ReferenceLoadCell-BVoltage");
    for (const savedkeys::HeadKey& key : savedkeys::HeadKeys()) {
        const std::string section(key.Section);
        const std::string name(key.Name);
        const std::string_view n(key.Name);
        bool always = key.Always;
        if (n == "ReferenceLoadCell+BVoltage" || n == "ReferenceLoadCell-BVoltage") always = pairB;
        if (n == "ReferenceLoadCell+AVoltage" || n == "ReferenceLoadCell-AVoltage") always = !pairB;
        const long long items = key.Items == savedkeys::kSensorItems ? sensors : key.Items;
        // A list over no sensors is not written.
        if (key.Items == savedkeys::kSensorItems && sensors == 0) always = false;
        if (!ini.hasKey(section, name)) {
            if (always) return StoredCalibrationProblem{section, name, "the key is missing; every save of this program writes it"};
            continue;
        }
        const std::string value = storedValue(ini, section, name);
        if (plat::TrimSpacesAndTabs(value).empty()) {
            if (key.Type == Kind::FreeText) continue;
            return StoredCalibrationProblem{section, name, "the value is empty"};
        }
        std::optional<std::string> problem;
        switch (key.Type) {
        case Kind::Text:
        case Kind::FreeText: break;
        case Kind::Number: problem = storedNumberProblem(value); break;
        case Kind::Whole: problem = storedWholeProblem(value, key.Lo, key.Hi); break;
        case Kind::Flag: {
            bool v = false;
            if (savedkeys::ToFlag(value, v) != savedkeys::Fault::None) problem = savedkeys::FlagProblem(value);
            break;
        }
        case Kind::Date: {
            plat::DateTime d{};
            if (savedkeys::ToDate(value, d) != savedkeys::Fault::None) problem = savedkeys::DateProblem(value);
            break;
        }
        case Kind::NumberList: problem = storedListProblem(value, items, false, storedNumberProblem); break;
        case Kind::TextList:
            problem = storedListProblem(value, items, true, [](const std::string&) { return std::optional<std::string>(); });
            break;
        }
        if (problem) return StoredCalibrationProblem{section, name, *problem};
    }
    return std::nullopt;
}

}  // namespace

bool HoldsSaveSetupKeys(const plat::IniFile& ini) {
    const std::string center(centercfg::kCenterSection);
    const std::string device(interimcal::kDeviceInformationSection);
    const std::string calibration(interimcal::kCalibrationSection);
    const std::pair<const std::string*, const char*> written[] = {
        {&center, "NumberLoadLevels"}, {&center, "NumberDropsPerLoadLevel"}, {&center, "SensorStand"},
        {&device, "Manufacturer"},     {&calibration, "CurrentProcedure"},  {&calibration, "CurrentProcStep"},
    };
    return std::all_of(std::begin(written), std::end(written),
                       [&](const auto& k) { return !ini.get(*k.first, k.second, "").empty(); });
}

std::optional<StoredCalibrationProblem> CheckStoredCounts(const plat::IniFile& ini) {
    const std::string center(centercfg::kCenterSection);
    // The conversion and its words are the restore's own.
    const KeyReader words(plat::IniFile::parse(""));
    try {
        long long levels = 0, drops = 0;
        if (const std::string v = storedValue(ini, center, "NumberLoadLevels"); !v.empty())
            levels = words.toWhole(center, "NumberLoadLevels", v, sequence::FirstLoadLevels, sequence::LastLoadLevels);
        if (const std::string v = storedValue(ini, center, "NumberDropsPerLoadLevel"); !v.empty())
            drops = words.toWhole(center, "NumberDropsPerLoadLevel", v, sequence::FirstDropsPerLevel,
                                  sequence::LastDropsPerLevel);
        if (levels == 0 || drops == 0) return std::nullopt;
        // Every drop list the file holds, of any trial, is one of these counts' trials.
        for (const ik::Key& key : ik::Table()) {
            if (key.Fmt != ik::Format::NumberList || key.Count != ik::Values::Drops) continue;
            const std::string section(ik::SectionName(key.Sect));
            const int inner = key.In == ik::Inner::Sensors ? CalibLimits::MaxSensors : 1;
            for (int i = 0; i < CalibLimits::MaxTrials; ++i)
                for (int j = 0; j < inner; ++j) {
                    const std::string name = ik::KeyName(key, i, j);
                    const std::string list = storedValue(ini, section, name);
                    if (list.empty() || listFields(list) == levels * drops) continue;
                    return StoredCalibrationProblem{
                        section, name,
                        "the list holds " + std::to_string(listFields(list)) + " values, but " + std::to_string(levels) +
                            " load levels of " + std::to_string(drops) + " drops make " +
                            std::to_string(levels * drops) + ": the counts disagree with the stored trials"};
                }
        }
    } catch (const RestoreStop& stop) {
        return StoredCalibrationProblem{stop.section, stop.key, stop.problem};
    }
    return std::nullopt;
}

std::optional<StoredCalibrationProblem> CheckStoredCalibration(const plat::IniFile& ini, int sensors) {
    if (auto problem = CheckStoredCounts(ini)) return problem;
    const bool ours = savedkeys::SavedByThisProgram(ini);
    if (ours) {
        if (auto problem = storedHeadProblem(ini, sensors)) return problem;
    } else if (!HoldsSaveSetupKeys(ini)) {
        return std::nullopt;
    }

    // The counts the lists run over, as the file gives them; a count that does not read is
    // left to the reading, which names it.
    const std::string center(centercfg::kCenterSection);
    const std::string calibration(interimcal::kCalibrationSection);
    auto s = std::make_unique<CalibState>();
    // In a file of this program every count is there and reads; what reads as no count in an
    // older program's file is left to the reading, which names it.
    const auto countRefused = [&](const std::string& section, const char* key, long long lo,
                                  long long hi) -> std::optional<StoredCalibrationProblem> {
        if (!ini.hasKey(section, key))
            return StoredCalibrationProblem{section, key, "the key is missing; every save of this program writes it"};
        const std::string value = storedValue(ini, section, key);
        if (value.empty()) return StoredCalibrationProblem{section, key, "the value is empty"};
        if (auto wrong = storedWholeProblem(value, lo, hi)) return StoredCalibrationProblem{section, key, *wrong};
        return std::nullopt;
    };
    if (ours) {
        if (auto p = countRefused(center, "NumberLoadLevels", sequence::FirstLoadLevels, sequence::LastLoadLevels))
            return p;
        if (auto p = countRefused(center, "NumberDropsPerLoadLevel", sequence::FirstDropsPerLevel,
                                  sequence::LastDropsPerLevel))
            return p;
    }
    const auto levels = storedCount(ini, center, "NumberLoadLevels", 0, CalibLimits::MaxLoadLevels);
    const auto drops = storedCount(ini, center, "NumberDropsPerLoadLevel", 0, CalibLimits::MaxReferenceDrops);
    if (!levels || !drops || sensors < 0 || sensors > CalibLimits::MaxSensors) return std::nullopt;
    s->NumberLoadLevels = static_cast<std::int16_t>(*levels);
    s->NumberDropsPerLoadLevel = static_cast<std::int16_t>(*drops);
    s->NumberOfDeflectionSensors = static_cast<std::int16_t>(sensors);
    for (auto [over, count] : {std::pair{ik::Trials::LoadCell, &s->LoadCellRefTrials},
                               std::pair{ik::Trials::Reference, &s->RefTrials},
                               std::pair{ik::Trials::Relative, &s->RelTrials}}) {
        const char* key = trialCountKey(over);
        if (!ini.hasKey(calibration, key)) continue;
        // The save writes a count only with its trials.
        if (storedValue(ini, calibration, key).empty())
            return StoredCalibrationProblem{calibration, key, "the value is empty"};
        if (ours)
            if (auto p = countRefused(calibration, key, 0, CalibLimits::MaxTrials)) return p;
        const auto n = storedCount(ini, calibration, key, 0, CalibLimits::MaxTrials);
        if (!n) return std::nullopt;
        *count = static_cast<std::int16_t>(*n);
    }

    // Keys written together: one of them there means the save wrote the other.
    const auto saved = [&](const char* key) { return ini.hasKey(calibration, key); };
    const bool referenceAccepted = plat::equalsNoCase(
        plat::TrimSpacesAndTabs(storedValue(ini, calibration, "SensorRefCalComplete")), "True");
    const auto savedUnder = [&](ik::When when) {
        switch (when) {
        case ik::When::Always: return true;
        case ik::When::LoadCellTrials: return s->LoadCellRefTrials > 0;
        case ik::When::RefTrials: return s->RefTrials > 0;
        case ik::When::RelTrials: return s->RelTrials > 0;
        case ik::When::NewGain:
            return saved("NewLoadCellCalibrationCenterDate") || saved("NewLoadCellCalibrationCenterGain");
        // The reference calibration is accepted only once its interim gains are computed.
        case ik::When::InterimGain: return referenceAccepted;
        case ik::When::FinalGain: return saved("SensorFinalDate");
        case ik::When::SensorAccepted:
            return saved("NewSensorCalibrationCenterDate") || saved("NewSensorCalibrationCenterGain");
        // A folder not yet set is not written: its key may be missing.
        case ik::When::FolderSet: return false;
        }
        return false;
    };

    std::vector<const ik::Key*> rows;
    for (const ik::Key& key : ik::Table())
        if (key.How != ik::Read::Never && key.ReadAt != ik::Step::None) rows.push_back(&key);

    // The trials' keys end with their count: none of the trial after the last, none without
    // the count.
    for (const ik::Key* key : rows) {
        if (key->Over == ik::Trials::None) continue;
        const int count = ik::TrialCount(*s, key->Over);
        if (count >= CalibLimits::MaxTrials) continue;
        const std::string section(ik::SectionName(key->Sect));
        const std::string next = ik::KeyName(*key, count, 0);
        if (!ini.hasKey(section, next)) continue;
        const char* countKey = trialCountKey(key->Over);
        if (count == 0 && !ini.hasKey(calibration, countKey))
            return StoredCalibrationProblem{calibration, countKey,
                                            "the key is missing, but the file holds the trials' key \"" + next + "\""};
        return StoredCalibrationProblem{calibration, countKey,
                                        "the count " + std::to_string(count) +
                                            " disagrees with the stored trials: the file holds \"" + next + "\""};
    }

    std::optional<StoredCalibrationProblem> problem;
    ik::Walk(rows, *s, false, [&](const ik::Key& key, int i, int j) {
        if (problem) return;
        const std::string section(ik::SectionName(key.Sect));
        const std::string name = ik::KeyName(key, i, j);
        auto refuse = [&](const std::string& what) { problem = StoredCalibrationProblem{section, name, what}; };
        if (!ini.hasKey(section, name)) {
            if (savedUnder(key.Written)) refuse("the key is missing; every save of this program writes it");
            return;
        }
        const std::string value = storedValue(ini, section, name);
        if (value.empty()) {
            if (!isFreeText(key)) refuse("the value is empty");
            return;
        }
        const long long expected = ik::ValueCount(*s, key.Count);
        if (ours) {
            if (auto wrong = storedInterimValueProblem(key, value, expected)) refuse(*wrong);
            return;
        }
        // The older rule: lists whole, the exact flag.
        if (key.Fmt == ik::Format::NumberList || key.Fmt == ik::Format::WholeList) {
            if (auto wrong = storedListProblem(value, expected, false, [](const std::string&) {
                    return std::optional<std::string>();
                })) {
                refuse(*wrong);
                return;
            }
        }
        if (key.Fmt == ik::Format::ExactTrue && value != "True" && value != "False")
            refuse("the value \"" + value + "\" is neither True nor False");
    });
    return problem;
}

std::optional<StoredCalibrationProblem> CheckStoredCalibrationText(std::string_view text, int sensors) {
    const plat::IniFile ini = plat::IniFile::parse(text);
    if (savedkeys::SavedByThisProgram(ini))
        if (const auto twice = savedkeys::KeyGivenTwice(text))
            return StoredCalibrationProblem{twice->section, twice->key,
                                            "the key is given twice, with the values " +
                                                savedkeys::QuotedValue(twice->first) + " and " +
                                                savedkeys::QuotedValue(twice->second)};
    return CheckStoredCalibration(ini, sensors);
}

bool SavedByThisProgram(std::string_view text) { return savedkeys::SavedByThisProgram(plat::IniFile::parse(text)); }

}  // namespace calibdata
