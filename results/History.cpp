#include "results/History.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/DataSetValues.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"
#include "results/ViewModel.h"

#include <algorithm>

namespace results {

namespace {

constexpr const char* kHistoryFilter = "PDDX Files|*.ddx|All files|*.*";

std::string value(const calibdata::PDDXFile& pdx, std::string_view section, std::string_view key) {
    return pdx.Sections()[section].Elements()[key].Value();
}

// The folder part of a path, its trailing separator included.
std::string folderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

plat::DateTime dayOf(const plat::DateTime& d) { return {d.year, d.month, d.day, 0, 0, 0}; }

bool sameDay(const plat::DateTime& a, const plat::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The date of calibration section n as the grid shows it: the load cell's, else the sensors'.
std::string latestDate(const plat::IniFile& ini, int n) {
    const std::string section = std::string(calibdata::pddx::kCalibrationRecordPrefix) + std::to_string(n);
    const std::string lc = ini.get(section, "LoadCellCalibrationCenterDate");
    return lc.empty() ? ini.get(section, "SensorCalibrationCenterDate") : lc;
}

void reportNotUpdated(const std::string& path, const std::string& cause) {
    plat::MsgBox("Unable to update the FWD calibration history file:" + std::string(kCrLf) + path + kCrLf + cause +
                     kCrLf + "The file and its calibrations were left as they were.",
                 plat::vbOKOnly + plat::vbExclamation);
}

// A gain of the list as the grid shows it: a number through the one grammar, rounded to three
// places; an empty item stays empty (the list was checked when it was read).
std::string gainCell(std::string item) {
    if (const std::optional<double> v = plat::grammar::Number(item)) return plat::Format(*v, "0.000");
    return item;
}

// The history's values, each fault told naming the file, the section and the key.
calibdata::DataSetValues historyValues(const calibdata::PDDXFile& f, const std::string& path) {
    return calibdata::DataSetValues(f, [&path](std::string_view section, std::string_view key,
                                               const std::string& problem) {
        throw HistoryValueError(path, section, key, problem);
    });
}

// The values of calibration section `section` that the grid shows or the update compares,
// each in the one grammar of the files; the first that is not throws HistoryValueError.
void requireRecordValues(const calibdata::PDDXFile& f, const std::string& section, const std::string& path) {
    namespace g = plat::grammar;
    const calibdata::DataSetValues values = historyValues(f, path);
    for (const char* key : {"LoadCellCalibrationCenterDate", "SensorCalibrationCenterDate"}) {
        const std::string text = value(f, section, key);
        if (!plat::TrimSpacesAndTabs(text).empty() && !calibdata::PDDXDate(text))
            throw HistoryValueError(path, section, key, g::Fault("the date", text, g::kNotADate));
    }
    const std::string center = value(f, section, "CalCenterIDCode");
    if (!plat::TrimSpacesAndTabs(center).empty() && !g::Whole16(center))
        throw HistoryValueError(path, section, "CalCenterIDCode",
                                g::Fault("the center's code", center, g::kNotAWholeNumber));
    values.number(section, "LoadCellCalibrationCenterGain", "the load cell gain",
                  value(f, section, "LoadCellCalibrationCenterGain"), calibdata::DataSetValues::Empty::Zero);
    // A list of one gain per sensor: each item a number or empty, and no more items than
    // the section's sensors, or the FWD's when the section does not count them.
    const std::string gains = value(f, section, "SensorCalibrationCenterGain");
    if (plat::TrimSpacesAndTabs(gains).empty()) return;
    std::string countText = value(f, section, "NumberOfDeflectionSensors");
    const bool own = !plat::TrimSpacesAndTabs(countText).empty();
    if (!own) countText = value(f, calibdata::pddx::kDeviceConfiguration, calibdata::pddx::kNumberOfDeflectionSensors);
    if (!plat::TrimSpacesAndTabs(countText).empty()) {
        // The FWD's own count was read as a whole number or refused; the section's is read here.
        const int sensors = values.count(section, "NumberOfDeflectionSensors", "the sensor count", countText);
        values.requireItemsFor(section, "SensorCalibrationCenterGain",
                               own ? "the list of gains" : "the list of gains (for the sensors of the FWD)", gains,
                               sensors);
    }
    for (int j = 1, items = calibdata::DataSetValues::listItems(gains); j <= items; ++j)
        values.number(section, "SensorCalibrationCenterGain", "gain " + std::to_string(j),
                      calibdata::DataSetValues::item(gains, j), calibdata::DataSetValues::Empty::Zero);
}

}  // namespace

std::string NoHistoryMessage(const std::string& path) {
    return "The file" + std::string(kCrLf) + path + kCrLf + "holds no FWD calibration history: it has no \"" +
           std::string(calibdata::pddx::kNumberCalibrations) + "\" in section \"" +
           std::string(calibdata::pddx::kDeviceCalibration) + "\" and no calibration section.";
}

std::string UncountedHistoryMessage(const std::string& path) {
    return "The file" + std::string(kCrLf) + path + kCrLf + "holds FWD calibration sections but no \"" +
           std::string(calibdata::pddx::kNumberCalibrations) + "\" in section \"" +
           std::string(calibdata::pddx::kDeviceCalibration) + "\": its calibrations cannot be counted.";
}

HistoryContent ClassifyHistory(std::string_view pddxText) { return ClassifyHistory(plat::IniFile::view(pddxText)); }

HistoryContent ClassifyHistory(const plat::IniFile& ini) {
    if (!plat::TrimSpaces(ini.get(calibdata::pddx::kDeviceCalibration, calibdata::pddx::kNumberCalibrations)).empty())
        return HistoryContent::Counted;
    const std::string prefix = plat::toUpper(calibdata::pddx::kCalibrationRecordPrefix);
    for (const std::string& section : ini.sections()) {
        const std::string name = plat::toUpper(plat::TrimSpaces(section));
        if (name.size() > prefix.size() && name.starts_with(prefix) &&
            std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return HistoryContent::SectionsWithoutCount;
    }
    return HistoryContent::None;
}

HistoryValueError::HistoryValueError(const std::string& path, std::string_view section, std::string_view key,
                                     const std::string& fault)
    : std::runtime_error("The FWD calibration history file" + std::string(kCrLf) + path + kCrLf + "cannot be read: " +
                         std::string(key) + " in section \"" + std::string(section) + "\": " + fault + ".") {}

NoHistoryError::NoHistoryError(HistoryContent content, const std::string& path)
    : std::runtime_error(RefusedHistoryMessage(content, path)), content_(content) {}

std::string RefusedHistoryMessage(HistoryContent content, const std::string& path) {
    return content == HistoryContent::SectionsWithoutCount ? UncountedHistoryMessage(path) : NoHistoryMessage(path);
}

std::string SensorGainsNotKnownMessage(bool loadCellAccepted) {
    return std::string(kSensorGainsNotKnownHead) +
           (loadCellAccepted ? kSensorGainsNotKnownWithLoadCell : kSensorGainsNotKnownLoadCellLater);
}

std::optional<std::string> HistoryUpdateWaitsFor(const calibdata::CalibState& state) {
    if (state.SensorRefCalComplete && !state.SensorRelCalComplete)
        return SensorGainsNotKnownMessage(state.LoadCellCalComplete);
    return std::nullopt;
}

FWDHistory::FWDHistory() = default;
FWDHistory::~FWDHistory() = default;

bool FWDHistory::ReadFromDialog(calibdata::CalibState& state) {
    state.FWDFileFilter = kHistoryFilter;
    try {
        plat::FileDialogRequest request;
        request.title = "Read FWD Calibration History file";
        request.filter = state.FWDFileFilter;
        request.filterIndex = 1;
        request.initialDir = state.LocationOfFWDDataTransfer;
        request.mustExist = true;
        const std::optional<std::string> chosen = plat::seams().fileDialog->open(request);
        if (!chosen) throw std::runtime_error("cancelled");
        std::string path = *chosen;
        state.LocationOfFWDDataTransfer = folderOf(path);
        state.FWDDataFileExtension = calibdata::GetFileExtension(path);
        // The type code follows the history file's own extension, not the FWD's data files:
        // a PDDX history file is read as it is.
        SetFWDFileType(state);
        bool converted = false;
        if (state.ConverterFileTypeCode != 0) {
            const calibdata::ConversionResult r = ConvertFWDFile(state, path);
            if (r.outcome != calibdata::ConversionOutcome::Converted) throw std::runtime_error("not converted");
            path = plat::findNoCase(std::filesystem::path(path).parent_path(),
                                    std::filesystem::path(path).filename().string())
                       .value_or(std::filesystem::path(path))
                       .string();
            converted = true;
        }
        try {
            ReadPDDXHistory(state, path);
        } catch (const NoHistoryError& e) {
            // Named as the operator chose it, also when a conversion of it was read.
            plat::MsgBox(RefusedHistoryMessage(e.content(), *chosen), plat::vbOKOnly + plat::vbExclamation);
            return false;
        } catch (const HistoryValueError& e) {
            plat::MsgBox(std::string(kHistoryReadProblem) + kCrLf + e.what(), plat::vbOKOnly + plat::vbExclamation);
            return false;
        } catch (const calibdata::PDDXCountError& e) {
            plat::MsgBox(std::string(kHistoryReadProblem) + kCrLf + e.what(), plat::vbOKOnly + plat::vbExclamation);
            return false;
        }
        converted_ = converted;
        return true;
    } catch (const std::exception&) {
        plat::MsgBox(kHistoryReadProblem, plat::vbOKOnly);
        return false;
    }
}

void FWDHistory::ReadPDDXHistory(calibdata::CalibState& state, const std::string& path) {
    // A file without any history, or without the count of its calibrations, is told as such
    // in one message, before the identity checks could speak of an FWD it does not describe,
    // and the history read before stays.
    // The file is read once and checked once: a key given twice with two values refuses it,
    // naming the key and both values, and what is judged and taken comes from that reading.
    const std::string bytes = plat::readFileBytes(path);
    const calibdata::PDDXSource source = calibdata::PDDXSource::view(bytes, path);
    try {
        calibdata::RequireKeysGivenOnce(source);
    } catch (const calibdata::PDDXKeyGivenTwiceError& e) {
        throw HistoryValueError(path, e.twice().section, e.twice().key, calibdata::savedkeys::GivenTwiceProblem(e.twice()));
    }
    const HistoryContent content = ClassifyHistory(source.ini());
    if (content != HistoryContent::Counted) throw NoHistoryError(content, path);
    // The calibration keeps its own sensor count whatever FWD the file describes.
    const std::int16_t sensors = state.NumberOfDeflectionSensors;
    auto pdx = std::make_unique<calibdata::PDDXFile>();
    try {
        calibdata::ReadPDDXSource(source, *pdx, false, state);
    } catch (...) {
        state.NumberOfDeflectionSensors = sensors;
        throw;
    }
    state.NumberOfDeflectionSensors = sensors;
    // A count that does not read fails the read before any message, and the history read
    // before stays.
    const std::string countText = value(*pdx, calibdata::pddx::kDeviceCalibration, calibdata::pddx::kNumberCalibrations);
    const std::int16_t count = historyValues(*pdx, path).count(
        calibdata::pddx::kDeviceCalibration, calibdata::pddx::kNumberCalibrations, "the count", countText);
    for (int i = 1; i <= count; ++i)
        requireRecordValues(*pdx, std::string(calibdata::pddx::kCalibrationRecordPrefix) + std::to_string(i), path);
    pdx_ = std::move(pdx);
    readPath_.clear();
    converted_ = false;

    const calibdata::PDDXFile& f = *pdx_;
    const struct {
        const char* key;
        const std::string& ours;
        const char* name;
    } identity[] = {
        {"DeviceDesignationName", state.DeviceDesignationName, "FWD name"},
        {"DeviceModelNumber", state.DeviceModelNumber, "FWD model number"},
        {"DeviceSerialNumber", state.DeviceSerialNumber, "FWD Serial Number"},
    };
    for (const auto& id : identity) {
        if (value(f, "Device Information", id.key) != id.ours) {
            GetErrorMessage(state, 150, id.name);
            ShowErrMsg(state, plat::vbOKOnly + plat::vbExclamation);
        }
    }

    const int n = std::clamp<int>(sensors, 0, 12);
    state.NumberCalibrations = count;
    HistoryGrid g;
    g.rows = n + 4;
    g.cols = count + 1;
    g.cells.assign(g.rows, std::vector<std::string>(g.cols));
    g.cells[0][0] = "Date";
    g.cells[1][0] = "Calibration Center";
    g.cells[2][0] = kLoadCellCenterGainHeading;
    g.cells[3][0] = "Sensor Center Gains";
    for (int j = 1; j <= n; ++j) g.cells[j + 3][0] = state.SensorData(j - 1).Serial;
    for (int i = 1; i <= count; ++i) {
        const int c = count + 1 - i;
        const std::string section = std::string(calibdata::pddx::kCalibrationRecordPrefix) + std::to_string(i);
        const std::string lcDate = value(f, section, "LoadCellCalibrationCenterDate");
        g.cells[0][c] = lcDate.empty() ? value(f, section, "SensorCalibrationCenterDate") : lcDate;
        g.cells[1][c] = value(f, section, "CalCenterIDCode");
        g.cells[2][c] = value(f, section, "LoadCellCalibrationCenterGain");
        std::string gains = value(f, section, "SensorCalibrationCenterGain");
        if (gains.empty()) continue;
        g.cells[3][c].clear();
        for (int j = 1; j <= n; ++j)
            g.cells[j + 3][c] = gainCell(calibdata::GetListItem(static_cast<std::int16_t>(j), gains));
    }
    grid_ = std::move(g);
    readPath_ = path;
}

void FWDHistory::Update(calibdata::CalibState& state) {
    if (!hasRead()) {
        plat::MsgBox(kHistoryNotRead, plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    // No gain that is not known goes into the FWD's permanent history, and nothing is written
    // while one is missing: the calibration goes in whole once it is known.
    if (const std::optional<std::string> missing = HistoryUpdateWaitsFor(state)) {
        plat::MsgBox(*missing, plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    const bool loadCell = state.LoadCellCalComplete;
    const bool sensors = state.SensorRelCalComplete;
    if (!loadCell && !sensors) return;  // nothing to write: the count stays

    const plat::DateTime now = plat::Now();
    // This calibration's own dates: the days its results were accepted. A calibration
    // restored from its interim file no longer knows the load cell's day: the day of the
    // update, a day of this calibration, stands for it.
    const plat::DateTime loadCellDate =
        state.LoadCellAcceptedDate != plat::DateTime{} ? state.LoadCellAcceptedDate : dayOf(now);
    // The sensors' day, as their acceptance wrote it, read by the rule of every date key; a
    // calibration that does not keep it (restored from a save of an earlier build) is dated
    // the day of the update. A text that is no date dates nothing: the file is not written.
    plat::DateTime sensorDate = dayOf(now);
    if (sensors && !plat::TrimSpacesAndTabs(state.NewSensorCalibrationCenterDate).empty() &&
        calibdata::savedkeys::ToDate(state.NewSensorCalibrationCenterDate, sensorDate) !=
            calibdata::savedkeys::Fault::None) {
        const std::string from = state.InterimFileName.empty()
                                      ? std::string("this calibration")
                                      : "the calibration " + calibdata::InterimFilePath(state).string();
        reportNotUpdated(readPath_, "NewSensorCalibrationCenterDate in section \"" +
                                        std::string(calibdata::interimcal::kCalibrationSection) + "\" of " + from +
                                        ": " + calibdata::savedkeys::DateProblem(state.NewSensorCalibrationCenterDate) +
                                        ", so the sensors' calibration has no day to be dated by.");
        return;
    }
    const int sensorCount = std::clamp<int>(state.NumberOfDeflectionSensors, 0, 12);
    std::string serials, gains;
    const char* pattern = state.Manufacturer == 1 ? "#0.00000000" : "#0.0000";
    for (int j = 0; j < sensorCount; ++j) {
        serials += (j ? "," : "") + state.SensorData(j).Serial;
        gains += (j ? ", " : "") + plat::Format(state.SensorData(j).FinalGain, pattern);
    }

    std::vector<plat::DateTime> ours;
    if (loadCell) ours.push_back(loadCellDate);
    if (sensors) ours.push_back(sensorDate);
    ours.push_back(now);

    // The history as it is on disk now: an earlier update of this calibration is in it even
    // though the grid still shows the file as it was read. Read as every writer of a file's
    // keys reads it: a history gone since it was read is not made anew, and one giving a key
    // twice with two values is not written into (which one the file means is not said, and a
    // section numbered or written from either could be another calibration's).
    plat::IniFile ini;
    try {
        ini = plat::ReadProfileForWrite(readPath_, plat::IfMissing::Refused);
    } catch (const plat::FileError& e) {
        reportNotUpdated(readPath_, e.description());
        return;
    }
    const std::string countText = ini.get(calibdata::pddx::kDeviceCalibration, calibdata::pddx::kNumberCalibrations);
    // The count through the one grammar: one that is not a whole number writes nothing (a
    // section numbered from it would be another calibration's, or none).
    int inFile = 0;
    if (!plat::TrimSpacesAndTabs(countText).empty()) {
        const std::optional<long long> counted = plat::grammar::Whole(countText, 0, 32766);
        if (!counted) {
            reportNotUpdated(readPath_, std::string(calibdata::pddx::kNumberCalibrations) + " in section \"" +
                                            std::string(calibdata::pddx::kDeviceCalibration) + "\": " +
                                            plat::grammar::Fault("the count", countText,
                                                                 plat::grammar::kNotAWholeNumber) + ".");
            return;
        }
        inFile = static_cast<int>(*counted);
    }
    const auto sectionName = [](int n) { return std::string(calibdata::pddx::kCalibrationRecordPrefix) + std::to_string(n); };

    // Once a day, and once per calibration: a latest calibration dated today or on one of
    // this calibration's days is this one.
    std::vector<std::string> latest;
    if (grid_.cols > 1) latest.push_back(grid_.cell(0, 1));
    if (inFile > 0) latest.push_back(latestDate(ini, inFile));
    bool written = false;
    for (const std::string& text : latest) {
        const std::optional<plat::DateTime> d = calibdata::PDDXDate(text);
        if (d && std::any_of(ours.begin(), ours.end(), [&](const plat::DateTime& o) { return sameDay(*d, o); }))
            written = true;
    }

    int n = 0;
    bool writeLoadCell = loadCell, writeSensors = sensors;
    if (written) {
        // The file's latest section is this calibration's when every part it holds is this
        // calibration's: a part known since it was written completes it. Any other section
        // (another calibration of the day) is left alone.
        if (inFile < 1) return;
        const std::string section = sectionName(inFile);
        const bool lcThere = !ini.get(section, "LoadCellCalibrationCenterGain").empty();
        const bool sensorsThere = !ini.get(section, "SensorCalibrationCenterGain").empty();
        const bool lcOurs = loadCell && ini.get(section, "LoadCellSerialNumber") == state.LoadCell.Serial &&
                            ini.get(section, "LoadCellCalibrationCenterDate") == plat::FormatShortDate(loadCellDate);
        const bool sensorsOurs = sensors && ini.get(section, "SensorSerialNumbers") == serials &&
                                 ini.get(section, "SensorCalibrationCenterDate") == plat::FormatShortDate(sensorDate);
        if ((!lcThere && !sensorsThere) || (lcThere && !lcOurs) || (sensorsThere && !sensorsOurs)) return;
        writeLoadCell = loadCell && !lcThere;
        writeSensors = sensors && !sensorsThere;
        if (!writeLoadCell && !writeSensors) return;
        n = inFile;
    } else {
        // The next section follows the file's last one, whatever the count held in memory; a
        // section already there (a count that fell behind its sections) is never written over.
        n = inFile + 1;
        while (n < 32767 && ini.hasSection(sectionName(n))) ++n;
    }
    const std::string section = sectionName(n);
    std::vector<calibdata::IniKeyWrite> writes;
    if (writeLoadCell) {
        writes.push_back({section, "LoadCellSerialNumber", state.LoadCell.Serial});
        writes.push_back({section, "LoadCellCalibrationCenterDate", plat::FormatShortDate(loadCellDate)});
        writes.push_back({section, "LoadCellCalibrationCenterGain", plat::CStr(state.LoadCell.NewGain)});
    }
    if (writeSensors) {
        writes.push_back({section, "NumberOfDeflectionSensors", std::to_string(sensorCount)});
        writes.push_back({section, "SensorCalibrationCenterDate", plat::FormatShortDate(sensorDate)});
        writes.push_back({section, "SensorSerialNumbers", serials});
        writes.push_back({section, "SensorCalibrationCenterGain", gains});
    }
    if (!written)
        writes.push_back({std::string(calibdata::pddx::kDeviceCalibration),
                          std::string(calibdata::pddx::kNumberCalibrations), std::to_string(n)});

    try {
        ApplyKeyWrites(ini, writes);
        plat::writeFileAtomic(readPath_, ini.text());
    } catch (const plat::FileError& e) {
        reportNotUpdated(readPath_, e.description());
        return;
    }
    // The count follows the file: it rises with a written section only.
    state.NumberCalibrations = static_cast<std::int16_t>(n);
    if (converted_)
        plat::MsgBox("The FWD calibration history was updated in the PDDX file" + std::string(kCrLf) + readPath_ +
                         kCrLf + "(the FWD's own file was not changed).",
                     plat::vbOKOnly + plat::vbInformation);
}

}  // namespace results
