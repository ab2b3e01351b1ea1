#include "converter/ConverterPDDX.h"

#include "calibdata/PDDXWriter.h"
#include "platform/FileSystem.h"

namespace velkorn {

namespace {

PDDXSchema buildSchema() {
    auto row = [](std::string handle, std::int32_t type, std::string value = {}) {
        return PDDXElementRow{std::move(handle), std::string(), type, std::move(value)};
    };
    PDDXSchema s;
    s.Sections = {
        {"Pavement Deflection Data Exchange File",
         {row("PDDXVersionNumber", pddxNumber, "1.0"), row("VelkornVersionNumber", pddxText, std::string(kVelkornVersion)),
          row("DelimiterSymbol", pddxText, ","), row("DecimalSymbol", pddxText, ".")}},
        {"Operations Information",
         {row("DelimiterSymbol", pddxText, ","), row("DecimalSymbol", pddxText, "."), row("SoftwareVersion", pddxText),
          row("FileName", pddxText), row("StartTime", pddxTime), row("EndTime", pddxTime), row("StartDate", pddxDate),
          row("EndDate", pddxDate), row("OperatorName", pddxText), row("WeatherCondition", pddxText)}},
        {"Units",
         {row("LoadPlateRadiusUnits", pddxUnit), row("LoadUnits", pddxUnit), row("DeflectionUnits", pddxUnit),
          row("TemperatureUnits", pddxUnit), row("SensorsLocationUnits", pddxUnit), row("GPSUnits", pddxUnit),
          row("TestLocationUnits", pddxUnit), row("NominalTestSpacingUnits", pddxUnit),
          row("LoadFrequencyUnits", pddxUnit), row("DropHistoryDataFrequencyUnits", pddxUnit, "Hertz")}},
        {"Device Information",
         {row("DeviceDesignationName", pddxText), row("DeviceModelNumber", pddxText),
          row("DeviceSerialNumber", pddxText), row("LoadCellSerialNumber", pddxText),
          row("SensorSerialNumbers", pddxText), row("DeviceLoadType", pddxText, "Impulse")}},
        {"Device Configuration",
         {row("LoadPlateRadius", pddxNumber), row("NumberOfDeflectionSensors", pddxNumber, "0"),
          row("DeflectionSensorXAxisDistances", pddxNumber), row("DeflectionSensorYAxisDistances", pddxNumber),
          row("NumberOfTemperatureSensors", pddxNumber), row("TemperatureSensorUse", pddxText),
          row("LoadFrequency", pddxNumber)}},
        {"Device Calibration",
         {row("LoadCellCalibrationDate", pddxDate), row("LoadCellCalibrationFactor", pddxNumber),
          row("LoadCellDynamicCalibrationDate", pddxNumber), row("LoadCellDynamicCalibrationFactor", pddxNumber),
          row("LoadCellCalibrationCenterDate", pddxDate), row("LoadCellCalibrationCenterGain", pddxNumber),
          row("LoadCellCalibrationIntercept", pddxNumber), row("SensorStaticCalibrationDate", pddxDate),
          row("SensorStaticCalibrationFactor", pddxNumber), row("SensorDynamicCalibrationDate", pddxDate),
          row("SensorDynamicCalibrationFactor", pddxNumber), row("SensorReferenceCalibrationDate", pddxDate),
          row("SensorReferenceCalibrationFactor", pddxNumber), row("SensorRelativeCalibrationDate", pddxDate),
          row("SensorRelativeCalibrationFactor", pddxNumber), row("SensorCalibrationCenterDate", pddxDate),
          row("SensorCalibrationCenterGain", pddxNumber), row("DMIDeviceCalibrationDate", pddxDate),
          row("DMIDeviceCalibrationFactor", pddxNumber), row("NumberCalibrations", pddxNumber)}},
        {"Location Identification",
         {row("SiteName", pddxText), row("FacilityName", pddxText), row("SectionName", pddxText),
          row("DirectionOfTravel", pddxText), row("PavementType", pddxText)}},
        {"Deflection Data",
         {row("NumberOfTestLocations", pddxNumber, "0"), row("NominalTestPattern", pddxText),
          row("NominalTestSpacing", pddxNumber), row("DropHistoryDataFrequency", pddxNumber),
          row("NumberOfDropHistoryDataSamples", pddxNumber)}},
    };
    s.TestLocation = {row("TestLocation", pddxNumber),      row("GPSLocation", pddxNumber),
                      row("TestLane", pddxText),            row("TestType", pddxText),
                      row("DropHistoryType", pddxText),     row("TestTemperatures", pddxNumber),
                      row("TestTime", pddxTime),            row("TestComment", pddxText),
                      row("NumberOfDrops", pddxNumber, "0")};
    s.Policy.DuplicateSectionIsError = true;
    s.Policy.DuplicateElementIsError = false;
    s.Policy.WriteEmptySections = true;
    s.Policy.SectionCounter = PDDXCounterRule::BlankIsZero;
    s.Policy.DropCounter = PDDXCounterRule::Strict;
    return s;
}

}  // namespace

const PDDXSchema& VelkornPDDXSchema() {
    static const PDDXSchema schema = buildSchema();
    return schema;
}

void AddDropData(PDDXFile& pddx, std::int16_t dropsToAdd) {
    const std::string& countText =
        pddx.Sections()[pddx::kDeflectionData].Elements()[pddx::kNumberOfTestLocations].Value();
    const std::int16_t count = pddx::ReadCounter(countText, PDDXCounterRule::BlankIsZero, pddx::kNumberOfTestLocations);
    PDDXSection& location = pddx.Sections()[std::string(pddx::kTestLocationPrefix) + pddx::NumberText(count)];
    location.Elements()[pddx::kNumberOfDrops].setValue(pddx::NumberText(dropsToAdd));
    for (int j = 1; j <= dropsToAdd; ++j)
        location.AddElement(std::string(pddx::kDropDataPrefix) + pddx::NumberText(j), "", pddxNumber, "");
}

std::string PDDXOutput(const PDDXFile& pddx) { return PDDXText(pddx); }

void WriteDataSet(const PDDXFile& pddx, const std::filesystem::path& path) {
    plat::writeFileAtomic(path, PDDXText(pddx));
}

}  // namespace velkorn
