#pragma once
// A converted relative drop data file as the calibration program reads it, written from
// what a test sets: the sensor count, serials, gains and the drop lines of each test
// location ("load, deflection 1, deflection 2, ...").
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace skmtest {

struct RelativeFile {
    int sensors = 7;
    std::string serials = "S1, S2, S3, S4, S5, S6, S7";
    std::string gains = "1, 1, 1, 1, 1, 1, 1";
    std::string locationsText;  // empty: the number of locations
    std::vector<std::vector<std::string>> locations;  // drop lines per test location
    std::string dropCountText;  // empty: the drops of location 1
    std::string deflectionUnits = "mil";  // empty: no DeflectionUnits
    std::string loadUnits = "pound-force";  // empty: no LoadUnits
    std::string radius;       // empty: no LoadPlateRadius
    std::string radiusUnits;  // empty: no LoadPlateRadiusUnits
};

inline std::string text(const RelativeFile& f) {
    std::string t = "[Device Information]\r\nSensorSerialNumbers = " + f.serials + "\r\n";
    t += "[Device Configuration]\r\nNumberOfDeflectionSensors = " + std::to_string(f.sensors) + "\r\n";
    if (!f.radius.empty()) t += "LoadPlateRadius = " + f.radius + "\r\n";
    t += "[Device Calibration]\r\nSensorCalibrationCenterGain = " + f.gains + "\r\n";
    t += "[Units]\r\n";
    if (!f.deflectionUnits.empty()) t += "DeflectionUnits = " + f.deflectionUnits + "\r\n";
    if (!f.loadUnits.empty()) t += "LoadUnits = " + f.loadUnits + "\r\n";
    if (!f.radiusUnits.empty()) t += "LoadPlateRadiusUnits = " + f.radiusUnits + "\r\n";
    t += "[Deflection Data]\r\nNumberOfTestLocations = " +
         (f.locationsText.empty() ? std::to_string(f.locations.size()) : f.locationsText) + "\r\n";
    for (std::size_t l = 0; l < f.locations.size(); ++l) {
        const std::string count = l == 0 && !f.dropCountText.empty() ? f.dropCountText
                                                                      : std::to_string(f.locations[l].size());
        t += "[Test Location " + std::to_string(l + 1) + "]\r\nNumberOfDrops = " + count + "\r\n";
        for (std::size_t d = 0; d < f.locations[l].size(); ++d)
            t += "DropData_" + std::to_string(d + 1) + " = " + f.locations[l][d] + "\r\n";
    }
    return t;
}

inline void write(const std::filesystem::path& path, const RelativeFile& f) {
    std::ofstream(path, std::ios::binary) << text(f);
}

// A drop line: the load, then the deflections.
inline std::string dropLine(const std::vector<std::string>& deflections) {
    std::string line = "9000";
    for (const auto& d : deflections) line += ", " + d;
    return line;
}

// A calibration at step 44 (reference trials accepted, relative trials next) of an FWD
// "FWD123" with 7 sensors in English units, its interim calibration "InterimCal20050305" in
// `programFolder`.
inline void prepareCenterTrial(calibdata::CalibState& s, const std::filesystem::path& programFolder) {
    s.ProgramFolder = programFolder;
    s.InterimFileName = "InterimCal20050305.DDX";
    s.InterimBaseName = "InterimCal20050305";
    s.EnglishUnits = true;
    s.NumberOfDeflectionSensors = 7;
    s.SensorRefCalComplete = true;
    s.RefTrials = 2;
    s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    s.CurrentProcStep = calibdata::StepCode::SensorRefAccepted;
    s.DeviceSerialNumber = "FWD123";
}

// A made-up deflection of sensor i (from 0) at drop j (from 0), in two decimals: a sensor
// effect, a set effect and a little scatter; `shift` moves a whole trial.
inline double relativeRaw(int i, int j, double shift = 0) {
    return 10.0 + shift + 0.3 * i + 0.05 * (j / 5) + 0.01 * ((i * 7 + j * 13) % 11);
}

// A center trial of 7 sensors: `locations` test locations of `drops` drops each.
inline RelativeFile centerTrialFile(int drops, int locations = 1, double shift = 0) {
    RelativeFile f;
    int j = 0;
    for (int l = 0; l < locations; ++l) {
        f.locations.emplace_back();
        for (int d = 0; d < drops; ++d, ++j) {
            std::vector<std::string> row;
            for (int i = 0; i < 7; ++i) {
                char b[32];
                std::snprintf(b, sizeof b, "%.2f", relativeRaw(i, j, shift));
                row.push_back(b);
            }
            f.locations.back().push_back(dropLine(row));
        }
    }
    return f;
}

// The calibration program's side of a center trial: the calibration at step 44 with initial
// and interim gains of 1, and the converter it runs stood in by a test, which turns every file
// it is given into a center trial of 40 drops moved by `shift` (as `shift` stands when the
// file is converted).
using ConverterStandIn = std::function<void(const std::string& program, const std::vector<std::string>& args)>;
inline ConverterStandIn prepareCenterProgramTrial(calibdata::CalibState& s, const std::filesystem::path& programFolder,
                                                  const double& shift) {
    prepareCenterTrial(s, programFolder);
    for (int i = 0; i < 7; ++i) s.SensorData(i).InitialGain = s.SensorData(i).InterimGain = 1.0;
    return [&shift](const std::string&, const std::vector<std::string>& args) {
        const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
        write(calibdata::OutputFileNameFor(input), centerTrialFile(40, 1, shift));
    };
}

}  // namespace skmtest
