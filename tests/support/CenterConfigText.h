#pragma once
// A whole center configuration as the program writes it (every key of the center key table,
// position A), for tests that read one: a center configuration must give every number, list,
// date and unit, so a test changes the keys it is about in a whole file rather than writing a
// few keys alone.
#include "platform/IniFile.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace skmtest {

inline const std::string& CenterConfigText() {
    static const std::string text =
        "[Pavement Deflection Data Exchange File]\r\n"
        "PDDXVersionNumber=1.0\r\n"
        "DelimiterSymbol=,\r\n"
        "DecimalSymbol=.\r\n"
        "[Operations Information]\r\n"
        "FileName=/calib/OrvaneCenterConfig.Ini\r\n"
        "EndTime=14:30\r\n"
        "EndDate=03-05-2005\r\n"
        "[FWD Calibration Center]\r\n"
        "CalibrationCenter=Nordwick Center\r\n"
        "CalCenterIDCode=7\r\n"
        "VersionNumber=Version 2.2.14  01-Mar-2005\r\n"
        "CalibrationCenterOperator=J. Marsh\r\n"
        "SignalConditionerSerialNumber=SC-12\r\n"
        "AtoDBoardSerialNumber=KB-3\r\n"
        "ReferenceLoadCellName=RLC-100\r\n"
        "ReferenceLoadCellCalibrationDate=07-09-2004\r\n"
        "ReferenceLoadCellExcitationVolts=10\r\n"
        "ReferenceLoadCellGain=500\r\n"
        "ReferenceLoadCell+AVoltage=2.5\r\n"
        "ReferenceLoadCell-AVoltage=-2.5\r\n"
        "ReferenceLoadCellUnbalancedZero=0.001\r\n"
        "ReferenceLoadCellUnits=pound-force\r\n"
        "ReferenceLoadCellSensitivity=250\r\n"
        "ReferenceLoadCellCalibrationCoefficients=0,10000.5,0.25,0,0\r\n"
        "ShuntCalibrationMultiplier=1.5\r\n"
        "AccelerometerSerialNumber=AC-7\r\n"
        "AccelerometerModelNumber=M-3\r\n"
        "AccelReferenceCalibrationDate=1/15/2004\r\n"
        "AccelRef+1GDC=1.0125\r\n"
        "AccelRef-1GDC=-0.9875\r\n"
        "AccelRefCalibrationCoefficients=0.5,1.25,0,0\r\n"
        "AccelDailyCalibrationDate=05-Mar-2005\r\n"
        "AccelDailyCalibrationTime=08:05\r\n"
        "AccelDailyCalibrationTemperatureUnit=Fahrenheit\r\n"
        "AccelDailyCalibrationTemp=68.5\r\n"
        "AccelExcitationVolts=12\r\n"
        "AccelGain=1\r\n"
        "AccelNewSlopeFactor=1.0025\r\n"
        "AccelDailyCalibration+1GVoltage=1.0125\r\n"
        "AccelDailyCalibration-1GVoltage=-0.9875\r\n"
        "AccelDailyCalibration+1GFlipVoltage=1.0126\r\n"
        "AccelSensitivity=0.05\r\n"
        "AccelDailyCalibration+1GStdDev=0.0015\r\n"
        "AccelDailyCalibration-1GStdDev=0.0021\r\n"
        "AccelDailyCalibration+1GFlipStdDev=0.0018\r\n"
        "LocationOfFWDDataTransfer=C:\\FWD\\Data\\\r\n"
        "EnglishUnits=True\r\n"
        "Notes=Calibration at Nordwick,,Wind; light,,,,,,,\r\n";
    return text;
}

// The whole configuration with the "FWD Calibration Center" keys given their values here (a key
// the file lacks is added to the section); every other line as it stands.
inline std::string CenterConfigWith(std::initializer_list<std::pair<const char*, std::string>> centerKeys,
                                    const std::string& base = CenterConfigText()) {
    plat::IniFile ini = plat::IniFile::parse(base);
    for (const auto& [key, value] : centerKeys) ini.set("FWD Calibration Center", key, value);
    return ini.text();
}

}  // namespace skmtest
