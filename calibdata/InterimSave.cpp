// The save of the interim calibration file: every interim key's value as the save writes it,
// under its condition, the whole text in three layers, and the file and its copy written.
#include "calibdata/InterimCal.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimCalText.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "calibdata/PageServices.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/TrialUnits.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"

#include <stdexcept>
#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

namespace ik = interimkeys;

// Counts that index the records: outside these a save would read past an array.
void checkSaveCount(const CalibState& s, const char* name, long long value, long long hi) {
    if (value < 0 || value > hi)
        throw InterimCalError(fs::path(s.ProgramFolder) / s.InterimFileName, interimtext::SaveCountOutOfRange(name, value, hi));
}

bool savedKeyWritten(const CalibState& s, const ik::Key& key) {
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
        return ik::SlotRef<std::optional<fs::path>>(key.At(const_cast<CalibState&>(s), 0, 0, 0), key).has_value();
    }
    return false;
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
    case ik::Format::Whole: return plat::CStr(ik::WholeOf(at(0), key));
    // Numbers as the general conversion writes them; a value that is not finite as "NaN",
    // "Inf" or "-Inf", which the restore reads back.
    case ik::Format::Number: return plat::CStr(ik::SlotRef<double>(at(0), key));
    case ik::Format::Gain8: return plat::Format(ik::SlotRef<double>(at(0), key), "0.00000000");
    case ik::Format::Flag:
    case ik::Format::ExactTrue: return ik::SlotRef<bool>(at(0), key) ? "True" : "False";
    case ik::Format::Text:
    case ik::Format::FreeText:
    // A date the calibration keeps as the text it was made in (the acceptance's day).
    case ik::Format::Date: return ik::SlotRef<std::string>(at(0), key);
    case ik::Format::Folder: return ik::SlotRef<std::optional<fs::path>>(at(0), key)->string();
    case ik::Format::SaveDate: return today;
    case ik::Format::NumberList: return list([&](int n) { return plat::CStr(ik::SlotRef<double>(at(n), key)); });
    case ik::Format::WholeList: return list([&](int n) { return plat::CStr(ik::WholeOf(at(n), key)); });
    case ik::Format::Comment: return CommentKeyValue(s);
    case ik::Format::Version: return std::string(savedkeys::kVersion);
    case ik::Format::Time:
    case ik::Format::TextList: break;
    }
    throw std::logic_error(std::string("interim key ") + key.Name + " has a format the save does not write");
}

}  // namespace

std::vector<IniKeyWrite> InterimKeys(const CalibState& s, const plat::DateTime& now) {
    checkSaveCount(s, "NumberOfDeflectionSensors", s.NumberOfDeflectionSensors, CalibLimits::MaxSensors);
    checkSaveCount(s, "LoadCellRefTrials", s.LoadCellRefTrials, CalibLimits::MaxTrials);
    checkSaveCount(s, "RefTrials", s.RefTrials, CalibLimits::MaxTrials);
    checkSaveCount(s, "RelTrials", s.RelTrials, CalibLimits::MaxTrials);
    checkSaveCount(s, "NumberLoadLevels", s.NumberLoadLevels, CalibLimits::MaxLoadLevels);
    checkSaveCount(s, "NumberDropsPerLoadLevel", s.NumberDropsPerLoadLevel, CalibLimits::MaxReferenceDrops);
    checkSaveCount(s, "NumberLoadLevels x NumberDropsPerLoadLevel",
                   static_cast<long long>(s.NumberLoadLevels) * s.NumberDropsPerLoadLevel, CalibLimits::MaxReferenceDrops);

    // The table's accessors serve the save and the restore; the save only reads through them.
    CalibState& state = const_cast<CalibState&>(s);
    const std::string today = plat::Format(now, "dd-mmm-yyyy");
    std::vector<const ik::Key*> rows;
    for (const ik::Key& key : ik::Table())
        if (savedKeyWritten(s, key)) rows.push_back(&key);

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
    // The stored values are in the calibration's units, whatever units the FWD's own files use.
    const UnitSystem units = UnitSystemOf(state.EnglishUnits);
    ApplyKeyWrites(ini, {{"Units", "DeflectionUnits", DeflectionUnitName(units)},
                         {"Units", "LoadUnits", LoadUnitName(units)}});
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

    if (IsUnrestoredInterimFile(state, file)) throw InterimCalError(file, interimtext::UnrestoredFile());
    if (!pages.setup) throw InterimCalError(file, interimtext::NoSetupPage());

    const std::string text = InterimCalText(state, pages.setup->pdxFWDWarmUp(), file.string(), plat::Now());

    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) throw InterimCalError(folder, interimtext::FolderNotCreated(ec.message()));
    }
    write(file, text);
    NoteInterimFileText(state, text);
    // From here on the file holds the calibration: quitting keeps it.
    if (IsUnsavedCalibration(state)) state.UnsavedInterimFileName.clear();
    write(plat::resolveNoCase(folder, interimcal::kCopyName), text);
}

}  // namespace calibdata
