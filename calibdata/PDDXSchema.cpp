// The calibration program's PDDX template: nine sections, 107 elements, in output order.
#include "calibdata/PDDXModel.h"

namespace calibdata {

namespace {

constexpr std::int32_t N = pddxNumber;
constexpr std::int32_t T = pddxText;
constexpr std::int32_t TM = pddxTime;
constexpr std::int32_t D = pddxDate;
constexpr std::int32_t U = pddxUnit;

PDDXElementRow row(const char* key, std::int32_t type, const char* value = "", const char* desc = "") {
    return PDDXElementRow{key, desc, type, value};
}

PDDXSchema build() {
    PDDXSchema s;
    s.Sections = {
        {"Pavement Deflection Data Exchange File",
         {row("PDDXVersionNumber", N, "1.0", "desc"), row("DelimiterSymbol", T, ",", "desc"),
          row("DecimalSymbol", T, ".", "desc")}},
        {"Operations Information",
         {row("FileName", T, "", "blah"), row("StartTime", TM), row("EndTime", TM), row("StartDate", D),
          row("EndDate", D), row("OperatorName", T), row("WeatherCondition", T)}},
        {"Units",
         {row("LoadPlateRadiusUnits", U), row("LoadUnits", U), row("DeflectionUnits", U), row("TemperatureUnits", U),
          row("SensorsLocationUnits", U), row("GPSUnits", U), row("TestLocationUnits", U),
          row("NominalTestSpacingUnits", U), row("LoadFrequencyUnits", U), row("DropHistoryDataFrequencyUnits", U)}},
        {"Device Information",
         {row("DeviceDesignationName", T), row("DeviceModelNumber", T), row("DeviceSerialNumber", T),
          row("LoadCellSerialNumber", T), row("SensorSerialNumbers", T), row("DeviceLoadType", T)}},
        {"Device Configuration",
         {row("LoadPlateRadius", N), row("NumberOfDeflectionSensors", N, "0"), row("DeflectionSensorXAxisDistances", N),
          row("DeflectionSensorYAxisDistances", N), row("NumberOfTemperatureSensors", N),
          row("TemperatureSensorUse", T), row("LoadFrequency", N)}},
        {"Device Calibration",
         {row("LoadCellCalibrationDate", D), row("LoadCellCalibrationFactor", N),
          row("LoadCellDynamicCalibrationDate", N), row("LoadCellDynamicCalibrationFactor", N),
          row("LoadCellCalibrationCenterDate", D), row("LoadCellCalibrationCenterGain", N),
          row("LoadCellCalibrationIntercept", N), row("SensorStaticCalibrationDate", D),
          row("SensorStaticCalibrationFactor", N), row("SensorDynamicCalibrationDate", D),
          row("SensorDynamicCalibrationFactor", N), row("SensorReferenceCalibrationDate", D),
          row("SensorReferenceCalibrationFactor", N), row("SensorRelativeCalibrationDate", D),
          row("SensorRelativeCalibrationFactor", N), row("SensorCalibrationCenterDate", D),
          row("SensorCalibrationCenterGain", N), row("DMIDeviceCalibrationDate", D),
          row("DMIDeviceCalibrationFactor", N), row("NumberCalibrations", N)}},
        {"Location Identification",
         {row("SiteName", T), row("FacilityName", T), row("SectionName", T), row("DirectionOfTravel", T),
          row("PavementType", T)}},
        {"Deflection Data",
         {row("NumberOfTestLocations", N), row("NominalTestPattern", T), row("NominalTestSpacing", N),
          row("DropHistoryDataFrequency", N), row("NumberOfDropHistoryDataSamples", N)}},
        {"FWD Calibration Center",
         {row("VersionNumber", T),
          row("CalibrationCenter", T),
          row("CalCenterIDCode", N),
          row("CalibrationCenterOperator", T),
          row("SignalConditionerSerialNumber", T),
          row("AtoDBoardSerialNumber", T),
          row("ReferenceLoadCellName", T),
          row("ReferenceLoadCellCalibrationDate", D),
          row("ReferenceLoadCellExcitationVolts", N),
          row("ReferenceLoadCellGain", N),
          row("ReferenceLoadCell+BVoltage", N),
          row("ReferenceLoadCell-BVoltage", N),
          row("ReferenceLoadCell+AVoltage", N),
          row("ReferenceLoadCell-AVoltage", N),
          row("ReferenceLoadCellUnbalancedZero", N),
          row("ReferenceLoadCellUnits", U),
          row("ReferenceLoadCellCalibrationCoefficients", N),
          row("ReferenceLoadCellSensitivity", N),
          row("ShuntCalibrationMultiplier", N),
          row("UniversalTestMachineName", T),
          row("UniversalCalibrationDate", D),
          row("UniversalCalibrationCoefficients", N),
          row("AccelerometerSerialNumber", T),
          row("AccelerometerModelNumber", T),
          row("AccelReferenceCalibrationDate", D),
          row("AccelRef+1GDC", N),
          row("AccelRef-1GDC", N),
          row("AccelRefCalibrationCoefficients", N),
          row("AccelDailyCalibrationDate", D),
          row("AccelDailyCalibrationTime", TM),
          row("AccelDailyCalibrationTemperatureUnit", U),
          row("AccelDailyCalibrationTemp", N),
          row("AccelExcitationVolts", N),
          row("AccelGain", N),
          row("AccelNewSlopeFactor", T),
          row("AccelOldSlopeFactor", T),
          row("AccelDailyCalibration+1GVoltage", T),
          row("AccelDailyCalibration-1GVoltage", T),
          row("AccelDailyCalibration+1GFlipVoltage", T),
          row("AccelSensitivity", T),
          row("LocationOfFWDDataTransfer", T),
          row("EnglishUnits", T),
          row("TypeOfCalibration", T),
          row("Notes", T)}},
    };
    s.TestLocation = {row("TestLocation", N),    row("GPSLocation", N),      row("TestLane", T),
                      row("TestType", T),        row("DropHistoryType", T),  row("TestTemperatures", N),
                      row("TestTime", TM),       row("TestComment", T),      row("NumberOfDrops", N, "0")};
    s.CalibrationRecord = {row("LoadCellSerialNumber", T),          row("LoadCellCalibrationFactor", N),
                           row("LoadCellCalibrationCenterDate", D), row("LoadCellCalibrationCenterGain", N),
                           row("NumberOfDeflectionSensors", N),     row("SensorCalibrationCenterDate", D),
                           row("SensorSerialNumbers", T),           row("SensorReferenceCalibrationFactor", N),
                           row("SensorCalibrationCenterGain", N),   row("CalCenterIDCode", N)};
    s.Policy.DuplicateSectionIsError = false;
    s.Policy.DuplicateElementIsError = true;
    s.Policy.WriteEmptySections = false;
    s.Policy.SectionCounter = PDDXCounterRule::ZeroPrefixed;
    s.Policy.DropCounter = PDDXCounterRule::Strict;
    return s;
}

}  // namespace

const PDDXSchema& SkellmarPDDXSchema() {
    static const PDDXSchema schema = build();
    return schema;
}

}  // namespace calibdata
