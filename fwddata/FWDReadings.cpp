#include "fwddata/FWDReadings.h"

#include "calibdata/CalibState.h"
#include "calibdata/ConverterFileType.h"
#include "calibdata/DataSetValues.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/TrialUnits.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace fwddata {

FWDDataError::FWDDataError(const std::string& file, const std::string& problem)
    : std::runtime_error("The FWD data file " + file + " cannot be used: " + problem) {}

namespace {

class Reader {
public:
    Reader(const calibdata::PDDXFile& pddx, const std::string& file)
        : values_(pddx, [&file](std::string_view, std::string_view, const std::string& problem) {
              throw FWDDataError(file, problem);
          }),
          pddx_(pddx),
          file_(file) {}

    const calibdata::PDDXSection* section(const std::string& name) const { return values_.section(name); }
    std::string value(const std::string& sectionName, const std::string& key) const {
        return values_.value(sectionName, key);
    }
    std::string value(const calibdata::PDDXSection& s, const std::string& key) const { return values_.value(s, key); }

    // A number as the files write it; `what` names it in the error.
    double number(const std::string& text, const std::string& what) const { return values_.number("", "", what, text); }
    // A whole count (an empty text counts 0): digits alone, never a rounded fraction.
    std::int16_t count(const std::string& text, const std::string& what) const {
        return values_.count("", "", what, text);
    }
    // Field k (1-based) of a list of one item per sensor of the file as a number, 0 when empty
    // or blank.
    double field(const std::string& list, int k, const std::string& key, const std::string& what) const {
        return values_.listNumber("", key, list, k, what);
    }
    // Item k (1-based) of a drop line as written; the line has passed RequireDropValues, so
    // the item is never empty.
    static std::string dropText(std::string line, int k) {
        return calibdata::GetListItem(static_cast<std::int16_t>(k), line);
    }
    // Item k of drop d (from 1) in the calibration's units: the file's number must be a
    // measurement in the file's own unit (`bound`), and `convert` takes it to the calibration's.
    template <class Convert>
    double dropValue(const std::string& line, int d, int location, int k, const std::string& what,
                     const std::string& fileUnit, const calibdata::MeasurementBound& bound, Convert&& convert) const {
        const std::string text = dropText(line, k);
        const double raw = number(text, what);
        calibdata::RequireMeasurement(raw, bound, text, fileUnit, file_, d, k, location);
        return convert(raw);
    }
    const std::string& file() const { return file_; }

    // How the file's deflections or loads become the calibration's units; a unit that cannot
    // be used refuses the file.
    calibdata::DeflectionScale deflectionScale(const calibdata::CalibState& state) const {
        try {
            return calibdata::ReadDeflectionScale(pddx_, calibdata::UnitSystemOf(state.EnglishUnits));
        } catch (const calibdata::TrialUnitError& e) {
            fail(e.what());
        }
    }
    calibdata::LoadCellForces loadCellForces(const calibdata::CalibState& state) const {
        try {
            return calibdata::ReadLoadCellForces(pddx_, calibdata::UnitSystemOf(state.EnglishUnits));
        } catch (const calibdata::PlateRadiusError& e) {
            // Told as the chosen file (of the type just converted) gives it.
            throw calibdata::UnusablePlateRadius(
                file_, e,
                std::string(calibdata::PlateRadiusPlace(state.ConverterFileTypeCode,
                                                        e.kind() == calibdata::PlateRadiusError::Kind::TooLarge)));
        } catch (const calibdata::TrialUnitError& e) {
            fail(e.what());
        }
    }

    [[noreturn]] void fail(const std::string& problem) const { throw FWDDataError(file_, problem); }

private:
    calibdata::DataSetValues values_;
    const calibdata::PDDXFile& pddx_;
    const std::string& file_;
};

// The drop count of the file and its drop lines ("DropData_1" ..), checked against the
// trial's count; a status other than Read when the trial cannot go on (message shown).
struct Drops {
    FWDReadStatus status = FWDReadStatus::Read;
    std::int16_t count = 0;
    std::vector<std::string> lines;
    int location = 0;  // how messages name test location 1: 0 in a file of one location
    std::string message;  // why the trial cannot go on, when the status is not Read
};

Drops readDrops(const Reader& r, calibdata::CalibState& state) {
    Drops drops;
    const int sensors = std::max<int>(state.NumberOfDeflectionSensors, 0);
    const std::int16_t locations =
        r.count(r.value("Deflection Data", "NumberOfTestLocations"), "NumberOfTestLocations");
    const calibdata::PDDXSection* first = r.section("Test Location 1");
    if (locations == 0 || !first) {
        if (locations == 0) return {FWDReadStatus::NoDropData, 0, {}, 0, NoDropDataText(r.file())};
        r.fail("it has no section [Test Location 1]");
    }
    drops.count = r.count(r.value(*first, "NumberOfDrops"), "NumberOfDrops of [Test Location 1]");
    if (drops.count != state.TotalDrops) {
        drops.status = FWDReadStatus::CountMismatch;
        drops.message = DropCountMismatchText(r.file(), state.TotalDrops, drops.count);
        return drops;
    }
    if (drops.count > calibdata::CalibLimits::MaxReferenceDrops)
        r.fail("it has " + std::to_string(drops.count) + " drops; a trial keeps at most " +
               std::to_string(calibdata::CalibLimits::MaxReferenceDrops));
    for (int d = 1; d <= drops.count; ++d) {
        // A drop the file counts but does not give is missing, not a drop of zeros.
        std::string line = r.value(*first, "DropData_" + std::to_string(d));
        if (plat::TrimSpaces(line).empty())
            r.fail("DropData_" + std::to_string(d) + " of [Test Location 1] is missing or empty");
        // A load or deflection the line lacks refuses the whole trial, whichever items it reads.
        drops.location = locations > 1 ? 1 : 0;
        calibdata::RequireDropValues(line, sensors, r.file(), d, drops.location);
        drops.lines.push_back(std::move(line));
    }
    return drops;
}

FWDReadResult readSensorTrial(const Reader& r, calibdata::CalibState& state) {
    const int sensors = state.NumberOfDeflectionSensors;
    const int trial = state.RefTrials - 1;
    const std::string serials = r.value("Device Information", "SensorSerialNumbers");
    const std::string gains = r.value("Device Calibration", "SensorCalibrationCenterGain");

    std::vector<std::string> newSerials(sensors);
    std::vector<double> newGains(sensors);
    for (int s = 0; s < sensors; ++s) {
        std::string list = serials;
        newSerials[s] = state.SensorData(s).Serial.empty()
                            ? calibdata::GetListItem(static_cast<std::int16_t>(s + 1), list)
                            : state.SensorData(s).Serial;
        newGains[s] = state.SensorData(s).InitialGain == 0
                          ? r.field(gains, s + 1, "SensorCalibrationCenterGain",
                                    "gain " + std::to_string(s + 1) + " of SensorCalibrationCenterGain")
                          : state.SensorData(s).InitialGain;
    }

    // The units come first: a file whose deflections or loads cannot be taken in the
    // calibration's units gets that one message, whatever else it holds. The loads are not
    // fitted in a sensor trial, but they are the file's values all the same: a file whose
    // loads (or plate) are no measurement is no trial's.
    const calibdata::DeflectionScale scale = r.deflectionScale(state);
    const calibdata::LoadCellForces forces = r.loadCellForces(state);
    const Drops drops = readDrops(r, state);
    if (drops.status != FWDReadStatus::Read) return {drops.status, drops.count, drops.message};
    // In the calibration's own unit the values keep the rounding they always had; converted
    // ones keep four decimals.
    const int digits = scale.same && scale.fileUnit == "mils" ? 2 : 4;
    const calibdata::MeasurementBound bound = calibdata::DeflectionBound(scale);
    const calibdata::MeasurementBound loadBound = calibdata::LoadBound(forces);
    std::vector<std::array<double, 41>> readings(sensors);
    for (std::size_t d = 0; d < drops.lines.size(); ++d) {
        r.dropValue(drops.lines[d], static_cast<int>(d) + 1, drops.location, 1,
                    "the load in DropData_" + std::to_string(d + 1), forces.fileUnit(), loadBound,
                    [&](double p) { return forces.force(p); });
        for (int s = 0; s < sensors; ++s)
            readings[s][d] = plat::Round(
                r.dropValue(drops.lines[d], static_cast<int>(d) + 1, drops.location, s + 2,
                            "the deflection of sensor " + std::to_string(s + 1) + " in DropData_" + std::to_string(d + 1),
                            scale.fileUnit, bound, [&](double x) { return scale.apply(x); }),
                digits);
    }
    // A sensor that read nothing has no gain to fit: its factor would be 0, or no number.
    for (int s = 0; s < sensors && !drops.lines.empty(); ++s)
        if (std::all_of(readings[s].begin(), readings[s].begin() + static_cast<std::ptrdiff_t>(drops.lines.size()),
                        [](double x) { return x == 0; }))
            throw calibdata::NoReadings(r.file(), s + 2, drops.location);
    // The new gain is the fit's factor times the initial gain: without one it would be 0.
    for (int s = 0; s < sensors; ++s)
        if (newGains[s] == 0)
            r.fail("sensor " + std::to_string(s + 1) + " has no initial gain: the setup gives none and gain " +
                   std::to_string(s + 1) + " of SensorCalibrationCenterGain is empty or 0, so no gain can be fitted");

    // Everything is read: now it is stored.
    for (int s = 0; s < sensors; ++s) {
        calibdata::SensorRec& sensor = state.SensorData(s);
        sensor.Serial = newSerials[s];
        sensor.InitialGain = newGains[s];
        for (std::size_t d = 0; d < drops.lines.size(); ++d)
            sensor.RefTrial(trial).DropData(static_cast<long long>(d)) = readings[s][d];
    }
    return {FWDReadStatus::Read, drops.count, {}};
}

FWDReadResult readLoadCellTrial(const Reader& r, calibdata::CalibState& state) {
    const int trial = state.LoadCellRefTrials - 1;
    calibdata::LoadCellRec& cell = state.LoadCell;
    const std::string serial =
        cell.Serial.empty() ? std::string(plat::TrimSpaces(r.value("Device Information", "LoadCellSerialNumber"))) : cell.Serial;
    double gain = cell.InitialGain;
    if (gain == 0) {
        const std::string text = r.value("Device Calibration", "LoadCellCalibrationCenterGain");
        gain = plat::TrimSpacesAndTabs(text).empty() ? 0 : r.number(text, "LoadCellCalibrationCenterGain");
        if (gain == 0) gain = 1.0;
    }

    const calibdata::LoadCellForces forces = r.loadCellForces(state);
    const Drops drops = readDrops(r, state);
    if (drops.status != FWDReadStatus::Read) return {drops.status, drops.count, drops.message};
    const calibdata::MeasurementBound bound = calibdata::LoadBound(forces);
    std::array<double, 41> loads{};
    for (std::size_t d = 0; d < drops.lines.size(); ++d)
        loads[d] = r.dropValue(drops.lines[d], static_cast<int>(d) + 1, drops.location, 1, "the load in DropData_" + std::to_string(d + 1),
                               forces.fileUnit(), bound, [&](double p) { return forces.force(p); });
    if (!drops.lines.empty() &&
        std::all_of(loads.begin(), loads.begin() + static_cast<std::ptrdiff_t>(drops.lines.size()),
                    [](double x) { return x == 0; }))
        throw calibdata::NoReadings(r.file(), 1, drops.location);

    cell.Serial = serial;
    cell.InitialGain = gain;
    for (std::size_t d = 0; d < drops.lines.size(); ++d)
        cell.Trial(trial).DropData(static_cast<long long>(d)) = loads[d];
    return {FWDReadStatus::Read, drops.count, {}};
}

}  // namespace

std::string NoDropDataText(const std::string& file) {
    return "The FWD data file " + file + " did not contain any drop data." + plat::kCrLf +
           "Please check the data file and try Browse again.";
}

std::string DropCountMismatchText(const std::string& file, int trialDrops, int fileDrops) {
    return "The number of drops (" + std::to_string(trialDrops) + ") does not match the number of data points (" +
           std::to_string(fileDrops) + ") in input file " + file + ".";
}

FWDReadResult ReadFWDPeaks(const calibdata::PDDXFile& pddx, calibdata::CalibState& state, const std::string& fileName) {
    const Reader reader(pddx, fileName);
    switch (state.CurrentProcedure) {
    case calibdata::ProcedureCode::SensorReference: return readSensorTrial(reader, state);
    case calibdata::ProcedureCode::LoadCell: return readLoadCellTrial(reader, state);
    default: return {FWDReadStatus::Read, state.TotalDrops, {}};
    }
}

}  // namespace fwddata
