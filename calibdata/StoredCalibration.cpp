#include "calibdata/StoredCalibration.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimKeyReader.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/PDDXModel.h"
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
    const std::string t(plat::TrimSpacesAndTabs(storedValue(ini, section, key)));
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    long long v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (first == last || ec != std::errc() || end != last || v < lo || v > hi) return std::nullopt;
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
    if (!HoldsSaveSetupKeys(ini)) return std::nullopt;

    // The counts the lists run over, as the file gives them; a count that does not read is
    // left to the reading, which names it.
    const std::string center(centercfg::kCenterSection);
    const std::string calibration(interimcal::kCalibrationSection);
    auto s = std::make_unique<CalibState>();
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
        if (key.Fmt == ik::Format::NumberList || key.Fmt == ik::Format::WholeList) {
            const long long expected = ik::ValueCount(*s, key.Count);
            if (listFields(value) != expected) {
                refuse("the list holds " + std::to_string(listFields(value)) + " values where the save wrote " +
                       std::to_string(expected));
                return;
            }
            std::string list = value;
            for (int n = 1; n <= expected; ++n)
                if (plat::TrimSpacesAndTabs(GetListItem(static_cast<std::int16_t>(n), list)).empty()) {
                    refuse("value " + std::to_string(n) + " of the list is empty");
                    return;
                }
        }
        if (key.Fmt == ik::Format::ExactTrue && value != "True" && value != "False")
            refuse("the value \"" + value + "\" is neither True nor False");
    });
    return problem;
}

}  // namespace calibdata
