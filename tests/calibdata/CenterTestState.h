/*
 * Sets the calibration center's configuration fields of a CalibState to fixed values that are not
 * their defaults, so a test has a known value in each one to look for.
 */
#pragma once
// A calibration center's configuration with a value in every field, for the tests of the
// center configuration keys and of the interim calibration file.
#include "calibdata/CalibState.h"

namespace calibtest {

// Writes into s in place. Any field not named below keeps whatever value it already had.
inline void FillCenterConfig(calibdata::CalibState& s) {
    s.PDDXVersionNumber = "1.0";
    s.DelimiterSymbol = ",";
    s.DecimalSymbol = ".";
    s.CalibrationCenter = "Nordwick Center";
    s.CalCenterIDCode = 7;
    s.CalibrationCenterOperator = "J. Marsh";
    s.SignalConditionerSerialNumber = "SC-12";
    s.AtoDBoardSerialNumber = "KB-3";
    s.ReferenceLoadCellName = "RLC-100";
    // Date values are brace-initialised with six numbers; the last three stay zero here, so only
    // the day part varies.
    s.ReferenceLoadCellCalibrationDate = {2004, 7, 9, 0, 0, 0};
    s.ReferenceLoadCellExcitationVolts = 10;
    s.ReferenceLoadCellGain = "500";
    s.UseBCalPosition = false;
    s.ReferenceLoadCellPlusVoltage = 2.5;
    s.ReferenceLoadCellMinusVoltage = -2.5;
    s.ReferenceLoadCellUnbalancedZero = 0.001;
    s.ReferenceLoadCellUnits = "pound-force";
    s.ReferenceLoadCellSensitivity = 250;
    // The coefficients are indexed with parentheses; entries 0 to 2 are set here, and entries 0
    // and 1 of the accelerometer's reference coefficients below.
    s.ReferenceLoadCellCalibrationCoefficients(0) = 0;
    s.ReferenceLoadCellCalibrationCoefficients(1) = 10000.5;
    s.ReferenceLoadCellCalibrationCoefficients(2) = 0.25;
    s.ShuntCalibrationMultiplier = 1.5;
    s.AccelerometerSerialNumber = "AC-7";
    s.AccelerometerModelNumber = "M-3";
    s.AccelReferenceCalibrationDate = {2004, 1, 15, 0, 0, 0};
    s.AccelRefPlus1GDC = 1.0125;
    s.AccelRefMinus1GDC = -0.9875;
    s.AccelRefCalibrationCoefficients(0) = 0.5;
    s.AccelRefCalibrationCoefficients(1) = 1.25;
    s.AccelDailyCalibrationDate = {2005, 3, 5, 0, 0, 0};
    // Unlike the dates, this value carries its meaning in its last three fields, hour 8, minute 5,
    // second 0.
    s.AccelDailyCalibrationTime = {1899, 12, 30, 8, 5, 0};
    s.AccelDailyCalibrationTemperatureUnit = "Fahrenheit";
    s.AccelDailyCalibrationTemp = 68.5;
    s.AccelExcitationVolts = 12;
    s.AccelGain = "1";
    s.AccelNewSlopeFactor = 1.0025;
    // The daily plus and minus one-g voltages repeat the reference DC values set above, while the
    // flip voltage differs in its last digit.
    s.AccelDailyCalibrationPlus1GVoltage = 1.0125;
    s.AccelDailyCalibrationMinus1GVoltage = -0.9875;
    s.AccelDailyCalibrationPlus1GFlipVoltage = 1.0126;
    s.AccelSensitivity = 0.05;
    // Only the StdDev member of each daily reading is set; its other members keep their existing
    // values.
    s.AccelDailyPlus1G.StdDev = 0.0015;
    s.AccelDailyMinus1G.StdDev = 0.0021;
    s.AccelDailyFlipPlus1G.StdDev = 0.0018;
    // Each doubled backslash in the literal is one backslash, so the stored path ends with a
    // separator.
    s.LocationOfFWDDataTransfer = "C:\\FWD\\Data\\";
    s.EnglishUnits = true;
    // Comment 1 is left untouched, so a test sees a gap between the two filled comments.
    s.CalibrationComment(0) = "Calibration at Nordwick";
    s.CalibrationComment(2) = "Wind, light";
}

}  // namespace calibtest
