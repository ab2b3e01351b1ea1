#pragma once
// A converted FWD file as the calibration program reads it, written from the keys a test
// sets: units, serials, gains, the load plate radius and the drops of test location 1.
#include <map>
#include <string>
#include <vector>

namespace skmtest {

// A converted file: the keys a test sets, in their sections, and the drops.
struct FileSpec {
    std::map<std::string, std::string> units{{"DeflectionUnits", "mils"}, {"LoadUnits", "pound-force"}};
    std::string serials = "S1, S2, S3";
    std::string gains = "1.01, 0.99, 1.02";
    std::string loadCellSerial = "LC9";
    std::string loadCellGain;
    std::string radius = "5.9";
    std::string locations = "1";
    std::string dropCount;  // empty: the number of drops
    std::vector<std::string> drops;
    bool testLocation = true;
};

inline std::string text(const FileSpec& f) {
    std::string t = "[Units]\r\n";
    for (const auto& [k, v] : f.units) t += k + " = " + v + "\r\n";
    t += "[Device Information]\r\nSensorSerialNumbers = " + f.serials + "\r\nLoadCellSerialNumber = " +
         f.loadCellSerial + "\r\n";
    t += "[Device Configuration]\r\nLoadPlateRadius = " + f.radius + "\r\n";
    t += "[Device Calibration]\r\nSensorCalibrationCenterGain = " + f.gains +
         "\r\nLoadCellCalibrationCenterGain = " + f.loadCellGain + "\r\n";
    t += "[Deflection Data]\r\nNumberOfTestLocations = " + f.locations + "\r\n";
    if (f.testLocation) {
        t += "[Test Location 1]\r\nNumberOfDrops = " +
             (f.dropCount.empty() ? std::to_string(f.drops.size()) : f.dropCount) + "\r\n";
        for (std::size_t i = 0; i < f.drops.size(); ++i)
            t += "DropData_" + std::to_string(i + 1) + " = " + f.drops[i] + "\r\n";
    }
    return t;
}

}  // namespace skmtest
