// The restore's reading of the interim keys into the state, in the restore's order and
// without a page: each key converted as its format says and stored into its variable, each
// step behind its gate; then the sensor reference trials fitted again from their drops.
#include "calibdata/InterimCal.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimKeyReader.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/InterimRefit.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/StoredCalibration.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

namespace ik = interimkeys;

// Stores a value read for `key` (trial i, sensor or set j) into the state.
void storeValue(CalibState& s, KeyReader& r, const ik::Key& key, int i, int j, const std::string& name,
                std::string value) {
    const std::string section(ik::SectionName(key.Sect));
    auto at = [&](int n) { return key.At(s, i, j, n); };
    auto toWhole = [&](const std::string& text) { return r.toWhole(section, name, text, key.Lo, key.Hi); };
    auto setWhole = [&](ik::Slot slot, long long v) {
        if (auto p = std::get_if<std::int16_t*>(&slot)) **p = static_cast<std::int16_t>(v);
        else ik::SlotRef<std::int32_t>(slot, key) = static_cast<std::int32_t>(v);
    };
    switch (key.Fmt) {
    case ik::Format::Whole: setWhole(at(0), toWhole(value)); break;
    case ik::Format::Number:
    case ik::Format::Gain8: ik::SlotRef<double>(at(0), key) = r.toNumber(section, name, value); break;
    case ik::Format::Flag: ik::SlotRef<bool>(at(0), key) = r.toFlag(section, name, value); break;
    case ik::Format::ExactTrue: {
        // Anything but the exact "True" is false.
        bool v = false;
        savedkeys::ToExactFlag(value, v);
        ik::SlotRef<bool>(at(0), key) = v;
        break;
    }
    case ik::Format::Text:
    case ik::Format::FreeText: ik::SlotRef<std::string>(at(0), key) = std::move(value); break;
    case ik::Format::Folder: ik::SlotRef<std::optional<fs::path>>(at(0), key) = r.toFolder(section, name, value); break;
    case ik::Format::SaveDate: ik::SlotRef<plat::DateTime>(at(0), key) = r.toDate(section, name, value); break;
    case ik::Format::Date:
        // Kept as the text the save wrote, once it reads as a date by the rule of every date key.
        r.toDate(section, name, value);
        ik::SlotRef<std::string>(at(0), key) = std::move(value);
        break;
    case ik::Format::NumberList:
        // A list with fewer fields restores 0 for the missing ones.
        for (int n = 0, count = ik::ValueCount(s, key.Count); n < count; ++n) {
            const double v = r.listNumber(section, name, value, n + 1);
            if (!key.AllSensors) {
                ik::SlotRef<double>(at(n), key) = v;
                continue;
            }
            for (int sensor = 0; sensor < s.NumberOfDeflectionSensors; ++sensor)
                ik::SlotRef<double>(key.At(s, i, sensor, n), key) = v;
        }
        break;
    case ik::Format::WholeList:
        // Each item a whole number in the key's range, by the one rule of toWhole.
        for (int n = 0, count = ik::ValueCount(s, key.Count); n < count; ++n)
            setWhole(at(n), r.listWhole(section, name, value, n + 1, key.Lo, key.Hi));
        break;
    case ik::Format::Version: break;
    case ik::Format::Time:
    case ik::Format::TextList:
        throw std::logic_error(std::string("interim key ") + key.Name + " has a format the restore does not read");
    case ik::Format::Comment: {
        // The lines in their places, from the center section's notes when the two keys agree.
        const std::string notes = interimcal::ValueAsRead("Notes", r.ini().get(centercfg::kCenterSection, "Notes", ""));
        SetCommentLines(s, CommentLinesFromKeys(notes, value));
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

// Every interim key into the state, in the restore's order; nothing is shown.
InterimRestoreView readInterimKeys(CalibState& s, KeyReader& r) {
    InterimRestoreView view;
    readStep(s, r, ik::Step::Position);
    readStep(s, r, ik::Step::Flags);
    readStep(s, r, ik::Step::Comment);
    // The boxes show the lines the file gave.
    if (!r.get(std::string(interimcal::kCalibrationSection), "CalibrationComment").empty()) view.comment = CommentText(s);
    view.dataTransferLocation = r.get(std::string(centercfg::kCenterSection), "LocationOfFWDDataTransfer");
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
    RefitSensorRefTrials(s);
    return view;
}

}  // namespace

InterimStateReading ReadInterimState(CalibState& state, std::string_view text, const fs::path& file) {
    const plat::IniFile ini = plat::IniFile::view(text);
    // A file whose counts or keys cannot be a saved calibration is refused before anything of
    // it is read.
    if (const auto problem = CheckStoredCalibrationText(ini)) {
        InterimStateReading reading;
        reading.result = StoppedBy(file, RestoreStop{problem->section, problem->key, problem->problem});
        return reading;
    }
    return ReadCheckedInterimState(state, ini, file);
}

InterimStateReading ReadCheckedInterimState(CalibState& state, const plat::IniFile& checked, const fs::path& file) {
    InterimStateReading reading;
    reading.result.file = file.string();
    KeyReader reader(checked);
    try {
        reading.view = readInterimKeys(state, reader);
    } catch (const RestoreStop& stop) {
        reading.result = StoppedBy(file, stop);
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
