// The calibration program's PDDX template: nine sections, 107 elements, in output order.
// The center keys' elements take their type from the center key table, which declares each
// of them once (calibdata/CenterKeyTable.h).
#include "calibdata/CenterKeyTable.h"
#include "calibdata/PDDXModel.h"

#include <stdexcept>
#include <string>

namespace calibdata {

namespace {

// Short names for the element type codes, so that each row of the table below stays readable on
// one line.
constexpr std::int32_t N = pddxNumber;
constexpr std::int32_t T = pddxText;
constexpr std::int32_t TM = pddxTime;
constexpr std::int32_t D = pddxDate;
constexpr std::int32_t U = pddxUnit;

// The defaults leave both the value and the description empty. The aggregate takes them in the
// order key, description, type, value, which differs from this function's own argument order.
PDDXElementRow row(const char* key, std::int32_t type, const char* value = "", const char* desc = "") {
    return PDDXElementRow{key, desc, type, value};
}

// A center key's element, of the type its row in the center key table gives it.
PDDXElementRow center(const char* key, const char* value = "", const char* desc = "") {
    // A name the center key table lacks throws std::logic_error. Because build() runs inside the
    // first call of SkellmarPDDXSchema, that call throws and no template is ever returned. The
    // element's type always comes from the table's row, never from the caller.
    const centerkeys::Key* k = centerkeys::Find(key);
    if (!k) throw std::logic_error(std::string("the PDDX template names ") + key + ", which the center key table lacks");
    return row(key, centerkeys::PDDXType(*k), value, desc);
}

// Only the first section's three keys, the defaults "1.0", "," and ".", and
// NumberOfDeflectionSensors's "0" carry a value here. Every other element starts empty.
PDDXSchema build() {
    PDDXSchema s;
    // The list order is both the section order and the element order of the output. The nine
    // sections hold 3, 7, 10, 6, 7, 20, 5, 5 and 44 elements, 107 in all. Most keys in the last
    // section go through center(), so a rename there must also be made in the center key table.
    // The few row() entries in it are typed here instead.
    s.Sections = {
        {"Pavement Deflection Data Exchange File",
         {center("PDDXVersionNumber", "1.0", "desc"), center("DelimiterSymbol", ",", "desc"),
          center("DecimalSymbol", ".", "desc")}},
        {"Operations Information",
         {center("FileName", "", "blah"), row("StartTime", TM), center("EndTime"), row("StartDate", D),
          center("EndDate"), row("OperatorName", T), row("WeatherCondition", T)}},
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
         {center("VersionNumber"),
          center("CalibrationCenter"),
          center("CalCenterIDCode"),
          center("CalibrationCenterOperator"),
          center("SignalConditionerSerialNumber"),
          center("AtoDBoardSerialNumber"),
          center("ReferenceLoadCellName"),
          center("ReferenceLoadCellCalibrationDate"),
          center("ReferenceLoadCellExcitationVolts"),
          center("ReferenceLoadCellGain"),
          center("ReferenceLoadCell+BVoltage"),
          center("ReferenceLoadCell-BVoltage"),
          center("ReferenceLoadCell+AVoltage"),
          center("ReferenceLoadCell-AVoltage"),
          center("ReferenceLoadCellUnbalancedZero"),
          center("ReferenceLoadCellUnits"),
          center("ReferenceLoadCellCalibrationCoefficients"),
          center("ReferenceLoadCellSensitivity"),
          center("ShuntCalibrationMultiplier"),
          row("UniversalTestMachineName", T),
          row("UniversalCalibrationDate", D),
          row("UniversalCalibrationCoefficients", N),
          center("AccelerometerSerialNumber"),
          center("AccelerometerModelNumber"),
          center("AccelReferenceCalibrationDate"),
          center("AccelRef+1GDC"),
          center("AccelRef-1GDC"),
          center("AccelRefCalibrationCoefficients"),
          center("AccelDailyCalibrationDate"),
          center("AccelDailyCalibrationTime"),
          center("AccelDailyCalibrationTemperatureUnit"),
          center("AccelDailyCalibrationTemp"),
          center("AccelExcitationVolts"),
          center("AccelGain"),
          center("AccelNewSlopeFactor"),
          row("AccelOldSlopeFactor", T),
          center("AccelDailyCalibration+1GVoltage"),
          center("AccelDailyCalibration-1GVoltage"),
          center("AccelDailyCalibration+1GFlipVoltage"),
          center("AccelSensitivity"),
          center("LocationOfFWDDataTransfer"),
          center("EnglishUnits"),
          row("TypeOfCalibration", T),
          center("Notes")}},
    };
    // These are the elements of each numbered test location section. NumberOfDrops starts at "0",
    // so a location read without drops still holds a count.
    s.TestLocation = {row("TestLocation", N),    row("GPSLocation", N),      row("TestLane", T),
                      row("TestType", T),        row("DropHistoryType", T),  row("TestTemperatures", N),
                      row("TestTime", TM),       row("TestComment", T),      row("NumberOfDrops", N, "0")};
    // These are the elements of each numbered calibration record. Several names, such as
    // LoadCellSerialNumber and NumberOfDeflectionSensors, also occur in the fixed sections, but
    // here they belong to the record's own section.
    s.CalibrationRecord = {row("LoadCellSerialNumber", T),          row("LoadCellCalibrationFactor", N),
                           row("LoadCellCalibrationCenterDate", D), row("LoadCellCalibrationCenterGain", N),
                           row("NumberOfDeflectionSensors", N),     row("SensorCalibrationCenterDate", D),
                           row("SensorSerialNumbers", T),           row("SensorReferenceCalibrationFactor", N),
                           row("SensorCalibrationCenterGain", N),   row("CalCenterIDCode", N)};
    // A section name that appears twice is tolerated, while the same element twice within one
    // section is an error. Sections with no values are left out of the output.
    s.Policy.DuplicateSectionIsError = false;
    s.Policy.DuplicateElementIsError = true;
    s.Policy.WriteEmptySections = false;
    // Numbered sections and drops get separate counter rules, so changing one does not change how
    // the other is numbered.
    s.Policy.SectionCounter = PDDXCounterRule::ZeroPrefixed;
    s.Policy.DropCounter = PDDXCounterRule::Strict;
    return s;
}

}  // namespace

// The function-local static is built once, on the first call, and C++ makes that initialization
// thread-safe. If build() throws, the exception leaves that call and the next call tries to build
// the template again.
const PDDXSchema& SkellmarPDDXSchema() {
    static const PDDXSchema schema = build();
    return schema;
}

}  // namespace calibdata
