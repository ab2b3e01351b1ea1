#pragma once
// A finished calibration for the certificate, history and production tests: a center, an
// FWD of seven sensors with reference and relative trials, a load cell with its trials, and
// a temporary calibration tree (interim folder, unit folder).
#include "calibdata/CalibState.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace skmtest {

// Sensor j of a finished calibration: its serial and its gains through the trials.
inline void fillSensor(calibdata::CalibState& s, int j) {
    calibdata::SensorRec& r = s.SensorData(j);
    r.Serial = "G" + std::to_string(100 + j);
    r.InitialGain = 1.0 + 0.01 * j;
    for (int k = 0; k < 4; ++k) r.RefTrial(k).Gain = 1.1 + 0.01 * j + 0.001 * k;
    for (int k = 0; k < 4; ++k) r.RelTrial(k).Gain = 1.2 + 0.01 * j + 0.001 * k;
    r.FinalGain = 1.3 + 0.01 * j;
}

inline std::unique_ptr<calibdata::CalibState> finishedCalibration(const std::filesystem::path& programFolder) {
    auto st = std::make_unique<calibdata::CalibState>();
    calibdata::CalibState& s = *st;
    s.ProgramFolder = programFolder;
    s.InterimFileName = "InterimCal20050305.DDX";
    s.InterimBaseName = "InterimCal20050305";
    s.CalibrationCenter = "Midwest Center";
    s.CalibrationCenterOperator = "Ann Operator";
    s.CalCenterIDCode = 7;
    s.DeviceOwner = "State DOT";
    s.Manufacturer = 0;
    s.DeviceDesignationName = "FWD-A";
    s.DeviceModelNumber = "8000";
    s.DeviceSerialNumber = "8012-345";
    s.OperatorName = "Bob Driver";
    s.ReferenceLoadCellName = "RLC 99";
    s.AccelerometerSerialNumber = "A123";
    s.PDDXVersionNumber = "1.0";
    s.NumberOfDeflectionSensors = 7;
    s.RefTrials = 4;
    s.RelTrials = 2;
    s.LoadCellRefTrials = 3;
    s.LoadCell.Serial = "LC-55";
    s.LoadCell.InitialGain = 1.0;
    s.LoadCell.NewGain = 1.0123;
    for (int i = 0; i < 4; ++i) s.LoadCell.Trial(i).Gain = 1.01 + 0.001 * i;
    for (int j = 0; j < 7; ++j) fillSensor(s, j);
    s.LoadCellCalComplete = true;
    s.SensorRefCalComplete = true;
    s.SensorRelCalComplete = true;
    std::filesystem::create_directories(programFolder / s.InterimBaseName);
    s.DeviceOwnerSNFolder = programFolder / "Calibrations" / "State DOT" / "8012-345";
    std::filesystem::create_directories(*s.DeviceOwnerSNFolder);
    return st;
}

inline std::string readBytes(const std::filesystem::path& path) { return plat::readFileBytes(path); }

// The shipped certificate template.
inline std::string shippedTemplate() {
    return plat::readFileBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / ".." / ".." / "results" / "templates" /
                               "CertificateTemplate.rtf");
}

}  // namespace skmtest
