#include "calibdata/StoredCalibration.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/InterimKeyReader.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/KeyPlaces.h"
#include "calibdata/KeyPresence.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/SequenceChoices.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace calibdata {

namespace {

namespace ik = interimkeys;
using savedkeys::Section;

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

// A value against the type the save writes it in (`items` values for a list, a whole number
// within lo to hi); nullopt when it is.
std::optional<std::string> storedValueProblem(savedkeys::Format format, const std::string& value, long long items,
                                              long long lo, long long hi) {
    using F = savedkeys::Format;
    switch (format) {
    case F::Whole: return storedWholeProblem(value, lo, hi);
    case F::Number:
    case F::Gain8: return storedNumberProblem(value);
    case F::Flag: {
        bool v = false;
        if (savedkeys::ToFlag(value, v) == savedkeys::Fault::None) return std::nullopt;
        return savedkeys::FlagProblem(value);
    }
    case F::ExactTrue: {
        bool v = false;
        if (savedkeys::ToExactFlag(value, v) == savedkeys::Fault::None) return std::nullopt;
        return savedkeys::FlagProblem(value);
    }
    case F::Date:
    case F::Time:
    case F::SaveDate: {
        plat::DateTime d{};
        std::string problem;
        if (savedkeys::ToDateOrTime(format, value, d, &problem) == savedkeys::Fault::None) return std::nullopt;
        return problem;
    }
    case F::NumberList: return storedListProblem(value, items, false, storedNumberProblem);
    case F::WholeList:
        return storedListProblem(value, items, false, [&](const std::string& t) { return storedWholeProblem(t, lo, hi); });
    case F::TextList:
        return storedListProblem(value, items, true, [](const std::string&) { return std::optional<std::string>(); });
    case F::Text:
    case F::FreeText:
    case F::Folder:
    case F::Comment:
    case F::Version: break;
    }
    return std::nullopt;
}

// The key of `section` against the type the save writes it in: there when `always`, empty
// only where the type may be; nullopt when it is as a save writes it or missing where it
// may be.
std::optional<StoredCalibrationProblem> storedKeyProblem(const plat::IniFile& ini, const std::string& section,
                                                         const std::string& name, savedkeys::Format format,
                                                         bool always, long long items, long long lo, long long hi) {
    if (!ini.hasKey(section, name)) {
        if (always) return StoredCalibrationProblem{section, name, "the key is missing; every save of this program writes it"};
        return std::nullopt;
    }
    const std::string value = storedValue(ini, section, name);
    if (plat::TrimSpacesAndTabs(value).empty()) {
        if (savedkeys::MayBeEmpty(format)) return std::nullopt;
        return StoredCalibrationProblem{section, name, "the value is empty"};
    }
    if (auto problem = storedValueProblem(format, value, items, lo, hi)) return StoredCalibrationProblem{section, name, *problem};
    return std::nullopt;
}


// Whether a key of the save's own tables (its interim keys, the FWD's data set) must be
// there: a save may leave out what the presence column lets it.
bool mustBeThere(Presence presence, bool written) { return MustGive(presence, written, true); }

std::optional<StoredCalibrationProblem> misplacedKeyProblem(const plat::IniFile& ini) {
    const auto moved = FindMisplacedKey(ini, KnownKeys::Save);
    if (!moved) return std::nullopt;
    return StoredCalibrationProblem{moved->section, moved->key,
                                    "the key belongs in section [" + moved->own + "]; a save never writes it in section [" +
                                        moved->section + "]"};
}

// The head of a save: its version (when `ours`), the FWD's data set, the PDDX header and the
// center section, each key there, of its type, empty only where a save may write it so.
// `sensors` is set to the file's count of deflection sensors.
std::optional<StoredCalibrationProblem> storedHeadProblem(const plat::IniFile& ini, bool ours, int& sensors) {
    const std::string header(savedkeys::SectionName(savedkeys::Section::Header));
    const std::string versionKey(savedkeys::kVersionKey);
    if (ours) {
        const std::string version(plat::TrimSpacesAndTabs(storedValue(ini, header, versionKey)));
        if (version.empty()) return StoredCalibrationProblem{header, versionKey, "the value is empty"};
        if (version != savedkeys::kVersion)
            return StoredCalibrationProblem{header, versionKey,
                                            "the file names the version " + savedkeys::QuotedValue(version) +
                                                "; this program reads the saves of version \"" +
                                                std::string(savedkeys::kVersion) + "\" and of older programs"};
    }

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

    // The center keys that anything reads back. The save writes one pair of the shunt
    // voltages, A or B.
    const std::string center(centercfg::kCenterSection);
    const bool pairB = centerkeys::ChoosesPairB(ini);
    // A key nothing reads back need not be there, but one given holds a value of its type (a
    // date a date): the save wrote it so.
    for (const centerkeys::Key& key : centerkeys::Table()) {
        // The pair the file does not choose is not read, as the reading of a center
        // configuration does not read it.
        if (!centerkeys::Written(key, pairB)) continue;
        if (auto problem = storedKeyProblem(ini, std::string(savedkeys::SectionName(key.Sect)), key.Name, key.Fmt,
                                            centerkeys::MustGive(key, pairB, centerkeys::Holder::Save), key.Items,
                                            key.Lo, key.Hi))
            return problem;
    }
    for (const ik::DataSetKey& key : ik::DataSetTable()) {
        // The sensor count is read first, above.
        if (key.Name == countKey) continue;
        // A list over the sensors is written when the file has sensors.
        const bool written = !key.OverSensors || sensors > 0;
        if (auto problem = storedKeyProblem(ini, std::string(savedkeys::SectionName(key.Sect)), key.Name, key.Fmt,
                                            mustBeThere(key.Present, written), key.OverSensors ? sensors : 0, 0, 0))
            return problem;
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

bool IsSavedCalibration(const plat::IniFile& ini) {
    if (savedkeys::SavedByThisProgram(ini)) return true;
    // An interim key that no configuration holds (a center configuration holds the units,
    // the pages write the owner and the folders into its copy) and no older program's file;
    // a key of the trials or the sensors by its name for the first of them.
    for (const ik::Key& key : ik::Table()) {
        if (key.How == ik::Read::Never || savedkeys::MayBeEmpty(key.Fmt) || key.Fmt == ik::Format::Folder) continue;
        const auto& center = centerkeys::Table();
        if (std::any_of(center.begin(), center.end(), [&](const centerkeys::Key& c) {
                return c.Sect == key.Sect && std::string_view(c.Name) == key.Name;
            }))
            continue;
        if (ini.hasKey(ik::SectionName(key.Sect), ik::KeyName(key, 0, 0))) return true;
    }
    return false;
}

std::optional<StoredCalibrationProblem> CheckStoredCalibration(const plat::IniFile& ini) {
    if (auto problem = CheckStoredCounts(ini)) return problem;
    // An older program's file holds its configurations only: what else it holds is left to
    // the reading of it (its review takes the configurations, its continue is refused).
    if (!IsSavedCalibration(ini)) return std::nullopt;
    // A save without its version (written before the version, or its line lost) is checked
    // as a save of this program: only what a save leaves out may be missing from it.
    if (auto problem = misplacedKeyProblem(ini)) return problem;
    int fileSensors = 0;
    if (auto problem = storedHeadProblem(ini, savedkeys::SavedByThisProgram(ini), fileSensors)) return problem;

    // The counts the lists run over, as the file gives them: every count is there and reads.
    const std::string center(centercfg::kCenterSection);
    const std::string calibration(interimcal::kCalibrationSection);
    auto s = std::make_unique<CalibState>();
    const auto countRefused = [&](const std::string& section, const char* key, long long lo,
                                  long long hi) -> std::optional<StoredCalibrationProblem> {
        if (!ini.hasKey(section, key))
            return StoredCalibrationProblem{section, key, "the key is missing; every save of this program writes it"};
        const std::string value = storedValue(ini, section, key);
        if (value.empty()) return StoredCalibrationProblem{section, key, "the value is empty"};
        if (auto wrong = storedWholeProblem(value, lo, hi)) return StoredCalibrationProblem{section, key, *wrong};
        return std::nullopt;
    };
    if (auto p = countRefused(center, "NumberLoadLevels", sequence::FirstLoadLevels, sequence::LastLoadLevels))
        return p;
    if (auto p = countRefused(center, "NumberDropsPerLoadLevel", sequence::FirstDropsPerLevel,
                              sequence::LastDropsPerLevel))
        return p;
    const auto levels = storedCount(ini, center, "NumberLoadLevels", 0, CalibLimits::MaxLoadLevels);
    const auto drops = storedCount(ini, center, "NumberDropsPerLoadLevel", 0, CalibLimits::MaxReferenceDrops);
    if (!levels || !drops) return std::nullopt;
    s->NumberLoadLevels = static_cast<std::int16_t>(*levels);
    s->NumberDropsPerLoadLevel = static_cast<std::int16_t>(*drops);
    s->NumberOfDeflectionSensors = static_cast<std::int16_t>(fileSensors);
    for (auto [over, count] : {std::pair{ik::Trials::LoadCell, &s->LoadCellRefTrials},
                               std::pair{ik::Trials::Reference, &s->RefTrials},
                               std::pair{ik::Trials::Relative, &s->RelTrials}}) {
        const char* key = trialCountKey(over);
        // The save writes a count only with its trials.
        if (!ini.hasKey(calibration, key)) continue;
        if (auto p = countRefused(calibration, key, 0, CalibLimits::MaxTrials)) return p;
        const auto n = storedCount(ini, calibration, key, 0, CalibLimits::MaxTrials);
        if (!n) return std::nullopt;
        *count = static_cast<std::int16_t>(*n);
    }

    // Keys written together: one of them there means the save wrote the other.
    const auto saved = [&](const char* key) { return ini.hasKey(calibration, key); };
    bool referenceAccepted = false;
    savedkeys::ToFlag(storedValue(ini, calibration, "SensorRefCalComplete"), referenceAccepted);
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
        case ik::When::FolderSet: return false;
        }
        return false;
    };

    // The keys the restore reads, and those it does not read back but a save writes in a type
    // of its own (a date).
    std::vector<const ik::Key*> rows;
    for (const ik::Key& key : ik::Table())
        if ((key.How != ik::Read::Never && key.ReadAt != ik::Step::None) || key.Present == Presence::NotReadBack)
            rows.push_back(&key);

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
        problem = storedKeyProblem(ini, section, ik::KeyName(key, i, j), key.Fmt,
                                   mustBeThere(key.Present, savedUnder(key.Written)), ik::ValueCount(*s, key.Count),
                                   key.Lo, key.Hi);
    });
    return problem;
}

std::optional<StoredCalibrationProblem> CheckStoredCalibrationText(std::string_view text) {
    return CheckStoredCalibrationText(plat::IniFile::view(text));
}

std::optional<StoredCalibrationProblem> CheckStoredCalibrationText(const plat::IniFile& ini) {
    // Any stored file, a save or an older program's: which of two values the calibration is to
    // take is said by neither.
    if (const auto twice = plat::FindKeyGivenTwice(ini))
        return StoredCalibrationProblem{twice->section, twice->key, savedkeys::GivenTwiceProblem(*twice)};
    return CheckStoredCalibration(ini);
}

}  // namespace calibdata
