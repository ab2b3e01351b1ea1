#pragma once
// A program's PDDX template written out by hand, row by row, and the check of a fresh data
// set against it: every element in order with its section, key, data type and initial value.
// The sections that both programs' templates share are written once, as the calibration
// program has them; a template pins its own values of them beside its own sections.
#include "calibdata/PDDXModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skmtest {

struct TemplateRow {
    const char* section;
    const char* key;
    std::int32_t type;
    const char* value;
};

// The shared sections, in order: the units, the device's information, configuration and
// calibration, the location and the deflection data.
inline constexpr TemplateRow kSharedTemplateRows[] = {
    {"Units", "LoadPlateRadiusUnits", 5, ""},
    {"Units", "LoadUnits", 5, ""},
    {"Units", "DeflectionUnits", 5, ""},
    {"Units", "TemperatureUnits", 5, ""},
    {"Units", "SensorsLocationUnits", 5, ""},
    {"Units", "GPSUnits", 5, ""},
    {"Units", "TestLocationUnits", 5, ""},
    {"Units", "NominalTestSpacingUnits", 5, ""},
    {"Units", "LoadFrequencyUnits", 5, ""},
    {"Units", "DropHistoryDataFrequencyUnits", 5, ""},
    {"Device Information", "DeviceDesignationName", 2, ""},
    {"Device Information", "DeviceModelNumber", 2, ""},
    {"Device Information", "DeviceSerialNumber", 2, ""},
    {"Device Information", "LoadCellSerialNumber", 2, ""},
    {"Device Information", "SensorSerialNumbers", 2, ""},
    {"Device Information", "DeviceLoadType", 2, ""},
    {"Device Configuration", "LoadPlateRadius", 1, ""},
    {"Device Configuration", "NumberOfDeflectionSensors", 1, "0"},
    {"Device Configuration", "DeflectionSensorXAxisDistances", 1, ""},
    {"Device Configuration", "DeflectionSensorYAxisDistances", 1, ""},
    {"Device Configuration", "NumberOfTemperatureSensors", 1, ""},
    {"Device Configuration", "TemperatureSensorUse", 2, ""},
    {"Device Configuration", "LoadFrequency", 1, ""},
    {"Device Calibration", "LoadCellCalibrationDate", 4, ""},
    {"Device Calibration", "LoadCellCalibrationFactor", 1, ""},
    {"Device Calibration", "LoadCellDynamicCalibrationDate", 1, ""},
    {"Device Calibration", "LoadCellDynamicCalibrationFactor", 1, ""},
    {"Device Calibration", "LoadCellCalibrationCenterDate", 4, ""},
    {"Device Calibration", "LoadCellCalibrationCenterGain", 1, ""},
    {"Device Calibration", "LoadCellCalibrationIntercept", 1, ""},
    {"Device Calibration", "SensorStaticCalibrationDate", 4, ""},
    {"Device Calibration", "SensorStaticCalibrationFactor", 1, ""},
    {"Device Calibration", "SensorDynamicCalibrationDate", 4, ""},
    {"Device Calibration", "SensorDynamicCalibrationFactor", 1, ""},
    {"Device Calibration", "SensorReferenceCalibrationDate", 4, ""},
    {"Device Calibration", "SensorReferenceCalibrationFactor", 1, ""},
    {"Device Calibration", "SensorRelativeCalibrationDate", 4, ""},
    {"Device Calibration", "SensorRelativeCalibrationFactor", 1, ""},
    {"Device Calibration", "SensorCalibrationCenterDate", 4, ""},
    {"Device Calibration", "SensorCalibrationCenterGain", 1, ""},
    {"Device Calibration", "DMIDeviceCalibrationDate", 4, ""},
    {"Device Calibration", "DMIDeviceCalibrationFactor", 1, ""},
    {"Device Calibration", "NumberCalibrations", 1, ""},
    {"Location Identification", "SiteName", 2, ""},
    {"Location Identification", "FacilityName", 2, ""},
    {"Location Identification", "SectionName", 2, ""},
    {"Location Identification", "DirectionOfTravel", 2, ""},
    {"Location Identification", "PavementType", 2, ""},
    {"Deflection Data", "NumberOfTestLocations", 1, ""},
    {"Deflection Data", "NominalTestPattern", 2, ""},
    {"Deflection Data", "NominalTestSpacing", 1, ""},
    {"Deflection Data", "DropHistoryDataFrequency", 1, ""},
    {"Deflection Data", "NumberOfDropHistoryDataSamples", 1, ""},
};

// A template's rows: `head`, then the shared rows with the initial values of `values` (each
// names a shared row by its section and key) in place of theirs, then `tail`. A value for a
// row that is not shared fails the test.
inline std::vector<TemplateRow> WithSharedRows(std::initializer_list<TemplateRow> head,
                                               std::initializer_list<TemplateRow> values,
                                               std::initializer_list<TemplateRow> tail) {
    std::vector<TemplateRow> rows(head);
    const std::size_t first = rows.size();
    rows.insert(rows.end(), std::begin(kSharedTemplateRows), std::end(kSharedTemplateRows));
    for (const TemplateRow& v : values) {
        auto it = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(), [&](const TemplateRow& r) {
            return std::string_view(r.section) == v.section && std::string_view(r.key) == v.key;
        });
        if (it == rows.end()) {
            ADD_FAILURE() << "no shared row " << v.section << " / " << v.key;
            continue;
        }
        EXPECT_EQ(it->type, v.type) << v.key;
        it->value = v.value;
    }
    rows.insert(rows.end(), tail);
    return rows;
}

inline void ExpectTemplate(const calibdata::PDDXFile& f, std::span<const TemplateRow> rows) {
    std::vector<TemplateRow> got;
    for (const calibdata::PDDXSection& s : f.Sections()) {
        EXPECT_EQ(s.Parent(), &f);
        for (const calibdata::PDDXElement& e : s.Elements()) {
            EXPECT_EQ(e.Parent(), &s);
            EXPECT_FALSE(e.Flagged());
            got.push_back({s.Handle().c_str(), e.Handle().c_str(), e.DataType(), e.Value().c_str()});
        }
    }
    ASSERT_EQ(got.size(), rows.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1) + ": " + rows[i].key);
        EXPECT_STREQ(got[i].section, rows[i].section);
        EXPECT_STREQ(got[i].key, rows[i].key);
        EXPECT_EQ(got[i].type, rows[i].type);
        EXPECT_STREQ(got[i].value, rows[i].value);
    }
}

}  // namespace skmtest
