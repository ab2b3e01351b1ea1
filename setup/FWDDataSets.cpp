/*
 * Fills the two PDDX data sets written at the end of a calibration from the shared calibration
 * state. The set and get helpers look up a section and element by name and throw
 * std::runtime_error naming whatever is missing. UpdateWarmUp catches that error and returns it as
 * a message, leaving earlier elements set. FillOrvaneDDX lets the error propagate. WriteOrvaneDDX
 * fills the set first and only then writes its whole text atomically, so a missing element stops
 * it before the file is touched.
 */
#include "setup/FWDDataSets.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

#include <stdexcept>
#include <vector>

namespace setup {

namespace {

// Sets one element; a section or element the data set lacks is an error naming it.
void set(calibdata::PDDXFile& pddx, const char* section, const char* key, const std::string& value) {
    calibdata::PDDXSection* s = pddx.Sections().Find(section);
    if (!s) throw std::runtime_error(std::string("the section \"") + section + "\" is missing");
    calibdata::PDDXElement* e = s->Elements().Find(key);
    if (!e) throw std::runtime_error(std::string("the element \"") + key + "\" of \"" + section + "\" is missing");
    e->setValue(value);
}

// Returns a reference to the stored value rather than a copy.
const std::string& get(const calibdata::PDDXFile& pddx, const char* section, const char* key) {
    const calibdata::PDDXSection* s = pddx.Sections().Find(section);
    if (!s) throw std::runtime_error(std::string("the section \"") + section + "\" is missing");
    const calibdata::PDDXElement* e = s->Elements().Find(key);
    if (!e) throw std::runtime_error(std::string("the element \"") + key + "\" of \"" + section + "\" is missing");
    return e->Value();
}

// The texts of the sensors' final gains, joined with ", ".
template <class F>
std::string joinedSensors(const calibdata::CalibState& s, F text) {
    // At most twelve sensors, and fewer when NumberOfDeflectionSensors is smaller. For example,
    // three serials A, B and C give "A, B, C"; a zero count gives an empty string.
    std::string out;
    for (int i = 0; i < s.NumberOfDeflectionSensors && i < 12; ++i) out += (i ? ", " : "") + text(s.SensorData(i));
    return out;
}

// Section names must match the data set's headers exactly, or set and get throw.
constexpr const char* kOps = "Operations Information";
constexpr const char* kCenter = "FWD Calibration Center";
constexpr const char* kCal = "Device Calibration";
constexpr const char* kInfo = "Device Information";

}  // namespace

std::optional<std::string> UpdateWarmUp(const calibdata::CalibState& s, calibdata::PDDXFile& w,
                                        const plat::DateTime& now) {
    using plat::Format;
    try {
        set(w, kOps, "EndTime", Format(now, "hh:nn:ss"));
        set(w, kOps, "EndDate", Format(now, "dd-mmm-yyyy"));
        set(w, kCenter, "AccelDailyCalibrationDate", Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy"));
        set(w, kCenter, "AccelDailyCalibrationTime", Format(s.AccelDailyCalibrationTime, "hh:mm:ss"));
        set(w, kCenter, "AccelDailyCalibration+1GVoltage", Format(s.AccelDailyCalibrationPlus1GVoltage, "#0.00000"));
        set(w, kCenter, "AccelDailyCalibration-1GVoltage", Format(s.AccelDailyCalibrationMinus1GVoltage, "#0.00000"));
        set(w, kCenter, "AccelDailyCalibration+1GFlipVoltage", Format(s.AccelDailyCalibrationPlus1GFlipVoltage, "#0.00000"));
        set(w, kCenter, "AccelDailyCalibrationTemp", Format(s.AccelDailyCalibrationTemp, "#0.00"));
        set(w, kCenter, "AccelDailyCalibrationTemperatureUnit", s.AccelDailyCalibrationTemperatureUnit);
        set(w, kCenter, "AccelOldSlopeFactor", std::string(get(w, kCenter, "AccelNewSlopeFactor")));
        set(w, kCenter, "AccelNewSlopeFactor", Format(s.AccelNewSlopeFactor, "#0.00000"));
        // Gains and their dates are written only when nonzero, so a calibration that computed no
        // load cell gain keeps the earlier gain and date. The sensors are tested through sensor 0
        // alone.
        if (s.LoadCell.NewGain != 0) {
            set(w, kCal, "LoadCellCalibrationCenterGain", Format(s.LoadCell.NewGain, "#0.00000000"));
            set(w, kCal, "LoadCellCalibrationCenterDate", Format(now, "dd-mmm-yyyy"));
        }
        if (s.SensorData(0).FinalGain != 0) {
            set(w, kCal, "SensorCalibrationCenterGain",
                joinedSensors(s, [](const calibdata::SensorRec& r) { return plat::CStr(r.FinalGain); }));
            set(w, kCal, "SensorCalibrationCenterDate", Format(now, "dd-mmm-yyyy"));
        }
    } catch (const std::exception& e) {
        // The message ends with the first missing section or element.
        return "The FWD's configuration could not be brought up to date: " + std::string(e.what()) + ".";
    }
    return std::nullopt;
}

void FillOrvaneDDX(const calibdata::CalibState& s, calibdata::PDDXFile& r, const std::string& fileName,
                   const plat::DateTime& now) {
    using plat::Format;
    // Manufacturer 1 gets eight decimals and all others four. For example, 1.0023456 becomes
    // "1.00234560" or "1.0023".
    const char* gainPattern = s.Manufacturer == 1 ? "#0.00000000" : "#0.0000";
    set(r, "Pavement Deflection Data Exchange File", "PDDXVersionNumber", s.PDDXVersionNumber);
    set(r, "Pavement Deflection Data Exchange File", "DelimiterSymbol", s.DelimiterSymbol);
    set(r, "Pavement Deflection Data Exchange File", "DecimalSymbol", s.DecimalSymbol);
    set(r, kOps, "FileName", fileName);
    set(r, kOps, "EndTime", Format(now, "hh:nn"));
    set(r, kOps, "EndDate", Format(now, "mm-dd-yyyy"));
    set(r, kOps, "OperatorName", s.OperatorName);
    set(r, kInfo, "DeviceDesignationName", s.DeviceDesignationName);
    set(r, kInfo, "DeviceModelNumber", s.DeviceModelNumber);
    set(r, kInfo, "DeviceSerialNumber", s.DeviceSerialNumber);
    set(r, kInfo, "LoadCellSerialNumber", s.LoadCell.Serial);
    set(r, kInfo, "SensorSerialNumbers", joinedSensors(s, [](const calibdata::SensorRec& x) { return x.Serial; }));
    set(r, "Device Configuration", "NumberOfDeflectionSensors", std::to_string(s.NumberOfDeflectionSensors));
    // The same nonzero rule as UpdateWarmUp, but the gains use the manufacturer's pattern.
    if (s.LoadCell.NewGain != 0) {
        set(r, kCal, "LoadCellCalibrationCenterGain", Format(s.LoadCell.NewGain, gainPattern));
        set(r, kCal, "LoadCellCalibrationCenterDate", Format(now, "dd-mmm-yyyy"));
    }
    if (s.SensorData(0).FinalGain != 0) {
        set(r, kCal, "SensorCalibrationCenterGain",
            joinedSensors(s, [&](const calibdata::SensorRec& x) { return Format(x.FinalGain, gainPattern); }));
        set(r, kCal, "SensorCalibrationCenterDate", Format(now, "dd-mmm-yyyy"));
    }
    set(r, kCenter, "VersionNumber", calibdata::VersionText(calibdata::ProgramVersion()));
    set(r, kCenter, "CalibrationCenter", s.CalibrationCenter);
    set(r, kCenter, "CalCenterIDCode", std::to_string(s.CalCenterIDCode));
    set(r, kCenter, "CalibrationCenterOperator", s.CalibrationCenterOperator);
    set(r, kCenter, "TypeOfCalibration", "Annual");
}

void WriteOrvaneDDX(const calibdata::CalibState& s, calibdata::PDDXFile& r, const std::string& fileName,
                    const plat::DateTime& now) {
    // Any missing element throws here, before writeFileAtomic runs.
    FillOrvaneDDX(s, r, fileName, now);
    plat::writeFileAtomic(fileName, calibdata::PDDXText(r));
}

}  // namespace setup
