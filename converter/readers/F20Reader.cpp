#include "converter/readers/F20Reader.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/SharedRoutines.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace velkorn {

using namespace rd::sections;

using rd::Columns;
using rd::Set;

namespace {

// A line from this length on is wide (in English units): its values start at column 33.
constexpr std::size_t kWideLength = 50;

// A calibration value as the F20 keeps it: a single-precision number.
std::string singleText(std::string_view token, std::string_view what) {
    return plat::CStrSingle(rd::ComputedNumber(token, what));
}

// Whether a line holds a number: one of its words (parted by blanks) begins as a number
// does, with a digit, or a sign or point before one ("0930", "-1.5", "0.000L1"). A line the
// format does not name that holds one is a record whose letter is garbled.
bool f20HoldsANumber(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > 0 && line[i - 1] != ' ') continue;
        std::size_t k = i;
        if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
        if (k < line.size() && line[k] == '.') ++k;
        if (k < line.size() && line[k] >= '0' && line[k] <= '9') return true;
    }
    return false;
}

// The columns a..b of the geometry line as a sensor position or the plate radius: one
// number, or the file is refused naming line 3, which holds it (the layout is known only
// once line 22 is read).
std::string_view geometryValue(std::string_view geometry, std::size_t a, std::size_t b, const std::string& what,
                               const std::string& path) {
    const std::string_view text = Columns(geometry, a, b);
    try {
        return rd::ComputedText(text, what + " in columns " + std::to_string(a) + "-" + std::to_string(b));
    } catch (const rd::LineError& e) {
        throw ConversionError(path, rd::LineCause(3, e));
    }
}

}  // namespace

void F20Reader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void F20Reader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx,
                         ConverterRunState& state) {
    CurrentTestLocation = nullptr;
    DropDataMode = false;
    MetricUnits = false;
    HeaderLineCount = 0;
    GeometryLine.clear();
    RecordSeen = false;
    EmptyAmongDrops = 0;
    Shape = rd::DropShape("the load", "");
    rd::SharedSensorCount shared(state, NumSensors);
    const rd::RunStateForRead forRead(State, state);
    Path = path;

    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        CurrentLine = number;
        // A tab an editor left at the line's end is no column of it.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        if (!line.empty()) ParseF20Line(line, number, pddx);
        // An empty line among a station's drops: a record cut to nothing (a "B" record lost
        // would make the drop's time history its next drops).
        else if (DropDataMode && EmptyAmongDrops == 0) EmptyAmongDrops = number;
    });
    Shape.check(path);

    // The extension is taken to be a dot and three characters.
    Set(pddx, kOpsInfo, "FileName", path.substr(0, path.size() >= 4 ? path.size() - 4 : 0) + ".DDX");
    Set(pddx, kDevInfo, "DeviceDesignationName", "Dynatest FWD");
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
}

bool F20Reader::wide(std::string_view line) const { return !MetricUnits && line.size() >= kWideLength; }

void F20Reader::ParseF20Line(std::string_view line, std::size_t n, calibdata::PDDXFile& pddx) {
    CurrentLine = n;
    switch (n) {
    case 1: {
        Set(pddx, kOpsInfo, "SoftwareVersion", std::string(Columns(line, 30, 32)));
        // The date is only carried along, year, month and day in the FWD's own order: one
        // that is no calendar date (a month 13, a day 45) is written as missing, never
        // carried into another date.
        Set(pddx, kOpsInfo, "EndDate",
            rd::CarriedDate(place(n), Columns(line, 14, 15), Columns(line, 16, 17), Columns(line, 18, 19),
                            "the date in columns 14-19", Columns(line, 14, 19)));
        HeaderLineCount = rd::ComputedWhole(Columns(line, 28, 29), "the header line count in columns 28-29");
        // The count and the version stand side by side: a character put in before them moves
        // the version's last character past column 32, and the count into other columns.
        rd::RequireWithinColumns(line, 30, 32, "the software version");
        return;
    }
    case 2: {
        const std::string_view count = Columns(line, 1, 1);
        // The count is one character: "2.6" or "10" would be read as 2 or 1 sensors.
        rd::RequireBlankColumns(line, 2, 8, "after the sensor count in column 1");
        NumSensors = rd::ComputedWhole(count, "the sensor count in column 1");
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", std::string(count));
        Set(pddx, kDevInfo, "DeviceSerialNumber", std::string(Columns(line, 9, 16)));
        // The DMI factor is written as its columns hold it, once they hold one number that
        // ends within them (a line cut before it gives none, and is refused).
        const std::string_view dmi = Columns(line, 17, 24);
        rd::ComputedText(dmi, "the DMI calibration factor in columns 17-24");
        rd::RequireWithinColumns(line, 17, 24, "the DMI calibration factor");
        Set(pddx, kDevCal, "DMIDeviceCalibrationFactor", std::string(dmi));
        // The header line alone is no content: the file's records start with the sensors.
        RecordSeen = true;
        return;
    }
    case 3:
        GeometryLine.assign(line);
        return;
    case 5:
        Set(pddx, kLocId, "FacilityName", std::string(line));
        return;
    case 21:
        Set(pddx, kOpsInfo, "OperatorName", std::string(line));
        return;
    case 22:
        unitsLine(line, pddx);
        RecordSeen = true;
        return;
    default:
        break;
    }
    if (n >= 10 && n <= 20) {
        calibration(line, n, pddx);
        return;
    }
    if (HeaderLineCount < 0 || n > static_cast<std::size_t>(HeaderLineCount)) record(line, pddx);
}

void F20Reader::calibration(std::string_view line, std::size_t n, calibdata::PDDXFile& pddx) {
    // Lines 11 to 10 + NumSensors are the sensors; the lines after them are passed over.
    if (n >= 12 && static_cast<long long>(n) - 11 >= NumSensors) return;
    std::vector<std::string_view> tokens;
    // The words are parted by blanks; a tab among them parts them as a blank does.
    std::string words(line);
    std::replace(words.begin(), words.end(), '\t', ' ');
    const std::string collapsed = calibdata::CollapseSpaces(words);
    for (std::size_t p = 0; p <= collapsed.size();) {
        std::size_t q = collapsed.find(' ', p);
        if (q == std::string::npos) q = collapsed.size();
        tokens.emplace_back(collapsed.data() + p, q - p);
        if (tokens.size() == 4) break;
        p = q + 1;
    }
    if (tokens.size() < 4 || collapsed.empty())
        throw rd::LineError("a calibration line needs four words: a name, a serial number, a gain and a factor");
    const std::string serial(tokens[1]);
    const std::string gain = singleText(tokens[2], "the gain");
    const std::string factor = singleText(tokens[3], "the calibration factor");
    if (n == 10) {
        Set(pddx, kDevInfo, "LoadCellSerialNumber", serial);
        Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", gain);
        Set(pddx, kDevCal, "LoadCellCalibrationFactor", factor);
    } else if (n == 11) {
        Set(pddx, kDevInfo, "SensorSerialNumbers", serial);
        Set(pddx, kDevCal, "SensorReferenceCalibrationFactor", factor);
        Set(pddx, kDevCal, "SensorCalibrationCenterGain", gain);
    } else {
        rd::AppendItem(rd::Element(pddx, kDevInfo, "SensorSerialNumbers"), serial);
        rd::AppendItem(rd::Element(pddx, kDevCal, "SensorReferenceCalibrationFactor"), factor);
        rd::AppendItem(rd::Element(pddx, kDevCal, "SensorCalibrationCenterGain"), gain);
    }
    RecordSeen = true;
}

void F20Reader::withinColumns(std::size_t a, std::size_t b, const std::string& what) const {
    try {
        rd::RequireWithinColumns(GeometryLine, a, b, what);
    } catch (const rd::LineError& e) {
        throw ConversionError(Path, rd::LineCause(3, e));
    }
}

rd::FieldPlace F20Reader::place(std::size_t lineNumber) const { return rd::FieldPlace{State, &Path, lineNumber}; }

void F20Reader::radius(std::size_t a, std::size_t b, calibdata::PDDXFile& pddx) {
    // Written as its columns hold it, blanks and all, once they hold one number.
    geometryValue(GeometryLine, a, b, "the plate radius", Path);
    withinColumns(a, b, "the plate radius");
    Set(pddx, kDevConfig, "LoadPlateRadius", std::string(Columns(GeometryLine, a, b)));
}

void F20Reader::unitsLine(std::string_view line, calibdata::PDDXFile& pddx) {
    const std::int16_t units = rd::ComputedWhole(Columns(line, 1, 1), "the units code in column 1");
    if (units == 1) {
        MetricUnits = false;
        Set(pddx, kUnits, "DeflectionUnits", "mil");
        Set(pddx, kUnits, "SensorsLocationUnits", "inch");
        Set(pddx, kUnits, "LoadPlateRadiusUnits", "inch");
        Set(pddx, kUnits, "LoadUnits", "pound-force");
        if (!wide(GeometryLine)) {
            Set(pddx, kUnits, "LoadUnits", "pound-force per square inch");
            radius(1, 6, pddx);
        } else {
            radius(33, 38, pddx);
        }
    } else {
        MetricUnits = true;
        Set(pddx, kUnits, "DeflectionUnits", "micron");
        Set(pddx, kUnits, "SensorsLocationUnits", "millimeter");
        Set(pddx, kUnits, "LoadPlateRadiusUnits", "millimeter");
        Set(pddx, kUnits, "LoadUnits", "kilo-Pascal");
        radius(1, 4, pddx);
    }
    // The first sensor sits at the centre; the line gives the distances of the others.
    std::string distances = "0";
    const std::size_t first = wide(GeometryLine) ? 42 : 13;
    for (long long i = 0; i <= static_cast<long long>(NumSensors) - 2; ++i) {
        const std::size_t a = first + 6 * static_cast<std::size_t>(i);
        distances += ", ";
        distances += geometryValue(GeometryLine, a, a + 5, "the position of sensor " + std::to_string(i + 2), Path);
        // The fields stand side by side: a value moved right puts a blank inside the next one
        // read, or the last one's end past its columns.
        if (i == static_cast<long long>(NumSensors) - 2)
            withinColumns(a, a + 5, "the position of sensor " + std::to_string(i + 2));
    }
    Set(pddx, kDevConfig, "DeflectionSensorXAxisDistances", std::move(distances));

    const std::int16_t temperature = rd::ComputedWhole(Columns(line, 2, 2), "the temperature code in column 2");
    Set(pddx, kUnits, "TemperatureUnits", temperature == 1 ? "Fahrenheit" : "Celsius");

    struct Code {
        std::string_view code;
        std::string_view units;
    };
    static constexpr Code codes[] = {
        {"2", "meter, meter, millimeter"}, {"1", "kilometer, meter, meter"}, {"0", "kilometer, meter, meter"},
        {"6", "foot, foot, inch"},         {"7", "yard, yard, inch"},        {"4", "mile, inch, inch"},
        {"3", "mile, inch, inch"},         {"5", "mile-feet, inch, inch"},
    };
    // A code that is no digit would leave the stations without their units.
    const std::string_view code = rd::ComputedText(Columns(line, 6, 6), "the station units code in column 6");
    for (const Code& c : codes) {
        if (code != c.code) continue;
        Set(pddx, kUnits, "TestLocationUnits", std::string(c.units));
        // Stations in feet come with English drop lines, whatever column 1 said.
        if (c.code == "6") MetricUnits = false;
        break;
    }
}

void F20Reader::record(std::string_view written, calibdata::PDDXFile& pddx) {
    // A tab stands where the file has a blank: one character for one, so that every value
    // keeps its columns (a tab that stood for more blanks puts the values out of their
    // columns, which the drop lines refuse). A comma at a drop line's end is no item.
    std::string blanks(written);
    std::replace(blanks.begin(), blanks.end(), '\t', ' ');
    std::string_view line = blanks;
    if (line[0] == ' ' || line[0] == '1' || line[0] == '2') line = rd::WithoutEndComma(line);
    if (line.empty()) return;
    // The format gives a record's letter in capitals and no other meaning to the small one.
    const char kind = line[0] >= 'a' && line[0] <= 'z' ? static_cast<char>(line[0] - 'a' + 'A') : line[0];
    switch (kind) {
    case '*':
        Set(pddx, kLocId, "SectionName", std::string(line.substr(1)));
        RecordSeen = true;
        return;
    case 'S':
    case 'I':
    case 'D': {
        DropDataMode = true;
        EmptyAmongDrops = 0;
        CurrentTestLocation = &pddx.AddTestLocation(0);
        calibdata::PDDXElements& e = CurrentTestLocation->MutableElements();
        // The station and its time are only carried along: one that is no number or no
        // clock time is written as missing. A station line without a time gives none.
        // A station line cut short gives no time (and no station): missing, with the warning.
        const rd::FieldPlace at = place(CurrentLine);
        const std::string_view station = Columns(line, 2, 9);
        e["TestLocation"].setValue(plat::TrimSpaces(station).empty()
                                       ? rd::CarriedOrMissing(at, false, {}, "the station in columns 2-9", station,
                                                              plat::grammar::kNotANumber)
                                       : rd::CarriedNumber(at, station, "the station in columns 2-9"));
        const std::string_view hour = Columns(line, 29, 30), minute = Columns(line, 31, 32);
        e["TestTime"].setValue(rd::CarriedTime(at, hour, minute, {},
                                               std::string(hour) + ":" + std::string(minute) + ":00",
                                               "the station's time in columns 29-32", Columns(line, 29, 32)));
        e["TestLane"].setValue(std::string(Columns(line, 10, 13)));
        RecordSeen = true;
        return;
    }
    case 'B':
        if (!CurrentTestLocation) throw rd::LineError("a drop-history record (\"B\") before the first station");
        DropDataMode = false;
        CurrentTestLocation->MutableElements()["DropHistoryType"].setValue("load and deflections");
        RecordSeen = true;
        return;
    case ' ':
    case '1':
    case '2': {
        // A line of blanks holds no drop.
        if (!DropDataMode || plat::TrimSpacesAndTabs(line).empty()) return;
        if (EmptyAmongDrops != 0)
            throw rd::DropMisfit("a drop line after the empty line " + std::to_string(EmptyAmongDrops) +
                                 " among the drop lines: a record cut to nothing there (a \"B\" record lost "
                                 "would make the drop's time history drops)");
        const std::size_t offset = wide(line) ? 32 : 0;
        // Every value fills its own six columns: a line cut short leaves one empty, and a
        // value out of its columns puts a blank inside one; either is refused rather than
        // read as a drop whose values belong to other sensors.
        const long long sensors = NumSensors > 0 ? NumSensors : 0;
        auto column = [&](long long i) {
            const std::size_t a = offset + 6 * static_cast<std::size_t>(i) + 1;
            const std::string_view value = plat::TrimSpaces(Columns(line, a, a + 5));
            const std::string which = i == 0 ? std::string("load") : "deflection of sensor " + std::to_string(i);
            if (value.empty())
                throw rd::DropMisfit("the drop line" + rd::ShownRecord(line) + " has no " +
                                     which + " in columns " + std::to_string(a) + "-" + std::to_string(a + 5) +
                                     ": the line is cut short or a value is missing, and its values would be read shifted");
            if (value.find(' ') == std::string_view::npos)
                rd::RequirePlainNumber(value, "the " + which + " (columns " + std::to_string(a) + "-" +
                                                  std::to_string(a + 5) + ")",
                                       written);
            else
                throw rd::DropMisfit("the drop line" + rd::ShownRecord(line) + " has \"" +
                                     std::string(value) + "\" in columns " + std::to_string(a) + "-" +
                                     std::to_string(a + 5) + ", the six columns of the " + which +
                                     ": its values stand out of their columns");
            return value;
        };
        std::string text(column(0));
        for (long long i = 1; i <= sensors; ++i) {
            text += ", ";
            text += column(i);
        }
        // What follows the deflections is the same in every drop line of the file.
        const std::size_t tailStart = offset + 6 * static_cast<std::size_t>(sensors + 1);
        std::size_t tailItems = 0;
        if (line.size() > tailStart) {
            bool inWord = false;
            for (const char ch : line.substr(tailStart)) {
                const bool blank = ch == ' ';
                if (!blank && !inWord) ++tailItems;
                inWord = !blank;
            }
        }
        const std::size_t declared = 1 + static_cast<std::size_t>(sensors);
        Shape.take(CurrentLine, line, declared + tailItems, declared, sensors);
        CurrentTestLocation->AddDropData(0).setValue(std::move(text));
        RecordSeen = true;
        return;
    }
    case 'G':
    case '\'':
    case 'E':
        // Records the converter does not read.
        return;
    default: {
        const bool startsLikeANumber = std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-' ||
                                       line[0] == '+' || line[0] == '.' || line[0] == ',';
        // Between a station and the next "B" record every line is a drop or another record
        // of the format: a line that starts like a number (a load of 3000 or more, a sign, a
        // point) is in a drop's place but cannot be read as one.
        if (DropDataMode && startsLikeANumber)
            throw rd::DropMisfit("the line" + rd::ShownRecord(written) +
                                 " stands among the drop lines but is none: a drop line starts with a blank, \"1\" "
                                 "or \"2\" (its load fills columns 1-6, or 33-38 in a wide line)");
        // After a "B" record, until the next station, the lines are the drop's time history,
        // which the converter passes over.
        if (CurrentTestLocation && !DropDataMode && startsLikeANumber) return;
        // No record of the format: one that holds a number is a station, a drop or another
        // record whose letter is garbled, and what it holds would be lost (a drop line would
        // join the station before); so is a letter standing alone as a record's does (a "B"
        // passed over would make the drop's time history its next drops). A line of words
        // only gives nothing the calibration reads.
        const bool numbers = f20HoldsANumber(line);
        const bool letterAlone = kind >= 'A' && kind <= 'Z' && (line.size() == 1 || line[1] == ' ');
        if (numbers || letterAlone)
            throw rd::LineError("the line" + rd::ShownRecord(written) + " is no record of the format: its first " +
                                "character " + rd::Quoted(line.substr(0, 1)) + " names none, and a line that " +
                                (numbers ? "holds numbers" : "starts with a letter alone, as a record does") +
                                " is never passed over");
        const std::string cause = "the line" + rd::ShownRecord(written) +
                                  " is no record of the format: a line of words only, passed over";
        if (!State) throw rd::LineError(cause);
        State->Warnings.push_back(Path + ": line " + std::to_string(CurrentLine) + ": " + cause);
        return;
    }
    }
}

std::unique_ptr<ConverterReader> MakeF20Reader() { return std::make_unique<F20Reader>(); }

void ReadF20(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    F20Reader().Read(path, pddx, state);
}

F20Reader::F20Reader() = default;

}  // namespace velkorn
