/*
 * Turns what the operator enters on the FWD information page into writes on the shared calibration
 * state, the warm-up data set and, for some keys, the interim copy of the center configuration.
 * Texts are routed through wayOf, which pairs each box with an accessor, a section and a key.
 * Dates and gains are first judged by their Check functions, and only an accepted value is written
 * everywhere. EditorMove touches no state: it computes the sensor grid editor's next cell from a
 * key and the refusal flag.
 */
#include "setup/FWDPageInput.h"

#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"

namespace setup {

namespace {

// One typed text's way: the variable it sets, the data set's element, and whether the
// interim copy of the center configuration gets the key too.
struct TextWay {
    // Captureless lambdas in wayOf convert to this function pointer; it returns a reference so
    // TakeText can assign through it.
    std::string& (*variable)(calibdata::CalibState&);
    const char* section;
    const char* key;
    // Only the load cell serial sets this; the other texts reach the state and the data set alone.
    bool interimKey;
};

// The load cell serial leaves the switch and takes the final return, as would any value not named
// in a case.
TextWay wayOf(FWDText box) {
    switch (box) {
    case FWDText::Name:
        return {[](calibdata::CalibState& s) -> std::string& { return s.DeviceDesignationName; }, "Device Information",
                "DeviceDesignationName", false};
    case FWDText::Model:
        return {[](calibdata::CalibState& s) -> std::string& { return s.DeviceModelNumber; }, "Device Information",
                "DeviceModelNumber", false};
    case FWDText::Serial:
        return {[](calibdata::CalibState& s) -> std::string& { return s.DeviceSerialNumber; }, "Device Information",
                "DeviceSerialNumber", false};
    case FWDText::Operator:
        return {[](calibdata::CalibState& s) -> std::string& { return s.OperatorName; }, "Operations Information",
                "OperatorName", false};
    case FWDText::LoadCellSerial:
        break;
    }
    return {[](calibdata::CalibState& s) -> std::string& { return s.LoadCell.Serial; }, "Device Information",
            "LoadCellSerialNumber", true};
}

}  // namespace

void TakeText(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, FWDText box, const std::string& text) {
    const TextWay way = wayOf(box);
    way.variable(state) = text;
    SetElement(warmUp, way.section, way.key, text);
    if (way.interimKey) WriteInterimKey(state, way.section, way.key, text);
}

DateBox TakeDate(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, FWDDate box, std::string_view typed) {
    // Both dates share the "Device Calibration" section, and the box picks only the variable and
    // the key.
    plat::DateTime& variable =
        box == FWDDate::LoadCell ? state.LoadCell.CalibrationCenterDate : state.SensorCalibrationDate;
    const char* key = box == FWDDate::LoadCell ? "LoadCellCalibrationCenterDate" : "SensorCalibrationCenterDate";
    const DateBox d = CheckDateBox(typed);
    // A kind other than Accepted or Empty writes nothing, so the state keeps the previous date.
    if (d.kind == Typed::Accepted) {
        variable = d.date;
        SetElement(warmUp, "Device Calibration", key, d.text);
        WriteInterimKey(state, "Device Calibration", key, d.text);
    } else if (d.kind == Typed::Empty) {
        // An empty box clears the date in the state only; the data set and interim copy keep what
        // they held.
        variable = plat::DateTime{};
    }
    return d;
}

GainBox TakeLoadCellGain(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, std::string_view typed) {
    const GainBox g = CheckLoadCellGain(typed);
    if (g.kind == Typed::Accepted) {
        state.LoadCell.InitialGain = g.value;
        SetElement(warmUp, "Device Calibration", "LoadCellCalibrationCenterGain", g.text);
        WriteInterimKey(state, "Device Calibration", "LoadCellCalibrationCenterGain", g.text);
    } else if (g.kind == Typed::Zero) {
        state.LoadCell.InitialGain = 0;
    }
    return g;
}

GainBox TakeSensorGain(calibdata::CalibState& state, int sensor, std::string_view typed) {
    const GainBox g = CheckSensorGain(typed);
    // Sensor gains reach only the state; no data set element or interim key is written here.
    if (g.kind == Typed::Accepted) state.SensorData(sensor).InitialGain = g.value;
    return g;
}

void TakeSensorCount(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, int count) {
    // The count is stored narrowed to std::int16_t, while the data set gets the full int as text.
    state.NumberOfDeflectionSensors = static_cast<std::int16_t>(count);
    SetElement(warmUp, "Device Configuration", "NumberOfDeflectionSensors", std::to_string(count));
}

std::optional<calibdata::pages::Colour> TakeSensorType(calibdata::CalibState& state, int position) {
    if (position < 0) return std::nullopt;
    state.SensorStand = static_cast<std::int16_t>(position);
    return calibdata::pages::ColourLightCyan;
}

GridCell EditorMove(EditorKey key, GridCell at, int rows, bool cancelled) {
    // With no rows there is no cell to move to, and the modulo below would divide by zero.
    if (rows <= 0) return at;
    switch (key) {
    case EditorKey::Up:
        // Adding rows - 1 steps back one row without a negative remainder: with 4 rows, row 0 goes
        // to (0 + 3) % 4 = 3.
        if (!cancelled) at.row = (at.row + rows - 1) % rows;
        return at;
    case EditorKey::Down:
        if (!cancelled) at.row = (at.row + 1) % rows;
        return at;
    case EditorKey::Enter:
        break;
    }
    // Enter at column 2, row 3, with 4 rows: the column wraps to (2 + 1) % 3 = 0 and the row to (3
    // + 1) % 4 = 0; a cancel keeps row 3.
    at.column = (at.column + 1) % kSensorColumns;
    if (at.column == 0 && !cancelled) at.row = (at.row + 1) % rows;
    return at;
}

}  // namespace setup
