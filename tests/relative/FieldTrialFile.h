#pragma once
// Field relative trials for tests: the deflections of N sensors rotated through N stand
// positions in N sets of 5 drops, from effects a test chooses, and the converted PDDX file
// of such a trial.
#include "calibdata/PDDXModel.h"
#include "platform/Format.h"
#include "relative/FieldAnalysis.h"

#include <functional>
#include <string>
#include <vector>

namespace skmtest {

// Deflection of sensor j standing in position p in set s, drop k of the set (all from 1).
using FieldEffects = std::function<double(int j, int p, int s, int k)>;

// The drops of a trial: DropLoad(d) = 4000 + d, deflections from the effects.
inline relative::FieldLocationDrops fieldDrops(int n, const FieldEffects& effect) {
    relative::FieldLocationDrops d;
    d.NumberOfDrops = static_cast<std::int16_t>(5 * n);
    d.DropLoad.assign(5 * n + 1, 0.0);
    d.DropDeflection.assign(n + 1, std::vector<double>(5 * n + 1, 0.0));
    for (int drop = 1; drop <= 5 * n; ++drop) {
        const int s = (drop - 1) / 5 + 1, k = (drop - 1) % 5 + 1;
        d.DropLoad[drop] = 4000 + drop;
        for (int j = 1; j <= n; ++j) {
            const int p = j >= s ? j - s + 1 : j - s + 1 + n;
            d.DropDeflection[j][drop] = effect(j, p, s, k);
        }
    }
    return d;
}

// The 7-sensor trial of the tests: sensor, position and set effects, a little scatter, and
// sensor 4 scattering much more than the others.
inline double sevenSensorEffect(int j, int p, int s, int k) {
    static const double sensor[] = {0, 0.0, 1.5, -0.8, 0.4, 2.1, -1.2, 0.6};
    static const double position[] = {0, 0.3, -0.2, 0.1, 0.0, -0.4, 0.25, -0.05};
    const double scatter = ((j * 31 + s * 17 + k * 7) % 11 - 5) * 0.05;
    return 300.0 + sensor[j] + position[p] + 0.2 * s + (j == 4 ? 8 * scatter : scatter);
}

// The units section of a field trial file in metric units (a fresh state's) and in English.
inline const std::string kMetricFieldUnits = "[Units]\r\nDeflectionUnits = micron\r\nLoadUnits = kilo-Newton\r\n";
inline const std::string kEnglishFieldUnits = "[Units]\r\nDeflectionUnits = mil\r\nLoadUnits = pound-force\r\n";

// The converted file of a trial: the drop lines "load, d1, d2, ..." of `locations` copies.
inline std::string fieldTrialText(int n, const relative::FieldLocationDrops& d, int locations = 1,
                                  const std::string& gains = "", const std::string& endDate = "03-03-2009",
                                  const std::string& units = kMetricFieldUnits) {
    std::string serials, gainList;
    for (int i = 1; i <= n; ++i) {
        serials += (i > 1 ? ", " : "") + std::string("G") + std::to_string(100 + i);
        gainList += (i > 1 ? ", " : "") + std::string("1.0");
    }
    if (!gains.empty()) gainList = gains;
    std::string t = "[Operations Information]\r\nEndDate = " + endDate + "\r\nOperatorName = J. Smith\r\n";
    t += "[Device Information]\r\nDeviceSerialNumber = 8002-123\r\nSensorSerialNumbers = " + serials + "\r\n";
    t += "[Device Configuration]\r\nNumberOfDeflectionSensors = " + std::to_string(n) + "\r\n";
    t += "[Device Calibration]\r\nSensorCalibrationCenterGain = " + gainList + "\r\n";
    t += units;
    t += "[Deflection Data]\r\nNumberOfTestLocations = " + std::to_string(locations) + "\r\n";
    for (int l = 1; l <= locations; ++l) {
        t += "[Test Location " + std::to_string(l) + "]\r\nNumberOfDrops = " + std::to_string(d.NumberOfDrops) + "\r\n";
        for (int drop = 1; drop <= d.NumberOfDrops; ++drop) {
            std::string line = plat::Format(d.DropLoad[drop], "0.0");
            for (int j = 1; j <= n; ++j) line += ", " + plat::Format(d.DropDeflection[j][drop], "0.0####");
            t += "DropData_" + std::to_string(drop) + " = " + line + "\r\n";
        }
    }
    return t;
}

}  // namespace skmtest
