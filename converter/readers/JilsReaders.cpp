#include "converter/readers/JilsReaders.h"

#include "calibdata/PDDXModel.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <algorithm>

namespace velkorn {

using namespace rd::sections;

using rd::Set;

namespace gr = plat::grammar;

namespace {

// A count the calibration computes from (a sensor count, the count that places the load cell
// gain): one whole number of 0 or more, or the line is refused naming it.
std::int16_t wholeCount(std::string_view text, std::string_view what) {
    if (!gr::IsNumber(text)) throw rd::LineError(gr::Fault(what, text, gr::kNotANumber));
    const std::optional<long long> n = gr::Whole(text, 0, 32767);
    if (!n) throw rd::LineError(gr::Fault(what, text, gr::kNotAWholeNumber));
    return static_cast<std::int16_t>(*n);
}

constexpr std::string_view kCompletedTime = "Drop Sequence Completed Time:";

bool endsWith(std::string_view s, char c) { return !s.empty() && s.back() == c; }

// Every field from `from` to the one before the last takes the text of the field after it.
void shiftLeft(FieldArray& f, std::size_t from) {
    for (std::size_t i = from; i < f.upperBound(); ++i) f.at(i) = f[i + 1];
}

// A value only carried along, as rd::CarriedNumber reads it, with the usual case (one plain
// number) inline: a drop line carries two.
std::string carriedNumber(const rd::FieldPlace& place, std::string_view text, std::string_view what) {
    std::string_view item = text;
    if (gr::TrimPlainItem(item)) return std::string(item);
    return rd::CarriedNumber(place, text, what);
}

}  // namespace

namespace jils {

std::optional<std::string> DateText(std::string_view text) {
    // A text with a time in it is no date.
    if (text.find(':') != std::string_view::npos) return std::nullopt;
    // The JILS order, month first; a date written with its year first (four digits before
    // anything else), or with its month's name after the day, as such. Only calendar dates:
    // a month 13 or a day 45 is no date, never carried into another one.
    const std::string_view t = plat::TrimSpacesAndTabs(text);
    std::optional<plat::DateTime> d = gr::DateInOrder(t, gr::DateOrder::MonthDayYear);
    const bool yearFirst = t.size() > 4 && gr::Digits(t.substr(0, 4), 9999) && !gr::Digits(t.substr(4, 1), 9);
    const bool namedMonth = std::any_of(t.begin(), t.end(), [](char c) {
        const char l = plat::foldAscii(c);
        return l >= 'a' && l <= 'z';
    });
    if (!d && yearFirst) d = gr::DateInOrder(t, gr::DateOrder::YearMonthDay);
    if (!d && namedMonth) d = gr::DateInOrder(t, gr::DateOrder::DayMonthYear);
    if (!d) return std::nullopt;
    return rd::DateText(*d);
}

std::optional<std::string> TimeText(std::string_view text) {
    const std::optional<gr::ClockTime> t = gr::ClockTimeOf(text);
    if (!t) return std::nullopt;
    return rd::ClockText(*t);
}

}  // namespace jils

// --- DAT ---------------------------------------------------------------------------------

void JilsDatReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

namespace {

// The count of blank-separated fields of a line and its first field, as SplitSpaces finds them.
// A tab separates the fields as a blank does.
bool datBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t datFieldCount(std::string_view line, std::string_view& first) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && datBlank(line[i])) ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !datBlank(line[i])) ++i;
        if (++count == 1) first = line.substr(start, i - start);
    }
    return count;
}

}  // namespace

bool JilsDatReader::extendedLayout(std::string_view bytes, const std::string& path, long long& declaredCount,
                                   std::size_t& declaredLine) const {
    // The layout is judged with the file's own sensor count (its first "Sensors:" line), so
    // that a file reads the same whatever was converted before it; only a file that names no
    // count is judged with the count in force.
    long long sensors = NumSensors;
    bool declared = false;
    {
        rd::LineCursor cursor(bytes);
        std::string_view line, first;
        while (cursor.next(line)) {
            const std::size_t count = datFieldCount(line, first);
            if (count > 0 && rd::IsKeyword(first, "Sensors:")) {
                sensors = static_cast<long long>(count) - 1;
                declared = true;
                declaredLine = cursor.number();
                break;
            }
        }
    }
    declaredCount = declared ? sensors : -1;
    // Only the first field and the count of fields decide; the fields are not stored.
    rd::LineCursor cursor(bytes);
    std::string_view line;
    while (cursor.next(line)) {
        if (ContainsText(kCompletedTime, line)) return true;
        if (line.empty()) continue;
        std::string_view first;
        const std::size_t count = datFieldCount(line, first);
        if (count > rd::kMaxFields)
            throw ConversionError(path, "line " + std::to_string(cursor.number()) + ": more than " +
                                            std::to_string(rd::kMaxFields) + " fields in a line");
        // With the file's own count a drop line of the extended layout has at least its
        // deflections and the five items before them; one that has only a few more items
        // than a basic line is a basic line with an item too many, which its shape refuses.
        const long long extendedFrom = declared ? sensors + 5 : sensors + 2;
        if (gr::IsNumber(first) && static_cast<long long>(count) >= extendedFrom) return true;
    }
    return false;
}

void JilsDatReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx,
                             ConverterRunState& state) {
    LocationOpened = false;
    CurrentTestLocation = nullptr;
    CurrentLocationNumber = 0;
    AirTemperature.clear();
    RecordSeen = false;
    rd::SharedSensorCount shared(state, NumSensors);

    FileSensors = -1;
    StrayLine = 0;
    StrayRecord.clear();
    PendingWarnings.clear();
    const rd::RunStateForRead forRead(State, state);
    Path = path;

    if (bytes.empty()) throw ConversionError(path, "the file is empty");
    long long declared = -1;
    SensorsLine = 0;
    DropFitted = false;
    Bytes = bytes;
    ExtendedLayout = extendedLayout(bytes, path, declared, SensorsLine);
    // A file that names its sensors reads every drop with its own count, never with one a
    // file converted before it left.
    if (declared >= 0) NumSensors = static_cast<std::int16_t>(declared);
    Shape = ExtendedLayout ? rd::DropShape("the location number, the lane, the station, an unread item, the load", "")
                           : rd::DropShape("the load", "");

    FieldArray fields(rd::kMaxFields);
    std::string text;
    rd::ForEachLine(bytes, path, [&](std::string_view line, std::size_t number) {
        CurrentLine = number;
        CurrentRecord = line;
        if (number == 1) {
            Set(pddx, kDevInfo, "DeviceDesignationName", rd::AsWritten(rd::WithoutTabbedEdges(plat::TrimSpaces(line))));
            return;
        }
        if (line.empty()) return;
        text.assign(line);
        std::replace(text.begin(), text.end(), '\t', ' ');
        SplitSpaces(text, fields);
        // A comma at a drop line's end is no item.
        if (fields.count() > 0 && gr::IsNumber(fields[1])) {
            text = std::string(rd::WithoutEndComma(text));
            SplitSpaces(text, fields);
        }
        ParseJilsLine(fields, pddx);
    });
    Shape.check(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".DAT", ".DDX"));
    Set(pddx, kUnits, "LoadPlateRadiusUnits", "inch");
    Set(pddx, kUnits, "LoadUnits", "pound-force");
    Set(pddx, kUnits, "TemperatureUnits", "Fahrenheit");
    Set(pddx, kUnits, "DeflectionUnits", "mil");
    Set(pddx, kUnits, "SensorsLocationUnits", "inch");
    Set(pddx, kUnits, "TestLocationUnits", "mile, inch, inch");
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
    Set(pddx, kDevConfig, "LoadPlateRadius", state.Settings.LoadPlateRadius);
    Set(pddx, kDevConfig, "DeflectionSensorXAxisDistances", state.Settings.SensorXAxis);
    Set(pddx, kDevConfig, "DeflectionSensorYAxisDistances", state.Settings.SensorYAxis);
}

void JilsDatReader::strayLine(std::string_view first) {
    if (StrayLine == 0) {
        StrayLine = CurrentLine;
        StrayRecord = rd::ShownRecord(CurrentRecord);
        StrayRecord += " starts with " + rd::Quoted(first);
    }
    if (RecordSeen) recordSeen();
}

void JilsDatReader::wordsLine(std::string_view first) {
    std::string warning =
        rd::PassedOverWarning(Path, CurrentLine,
                              "the line" + rd::ShownRecord(CurrentRecord) + " starts with " + rd::Quoted(first) +
                                  ", which is no keyword of a JILS DAT file and no number");
    // Said once the file shows itself a JILS file: a file of no JILS record is refused as such.
    if (RecordSeen && State) State->Warnings.push_back(std::move(warning));
    else PendingWarnings.push_back(std::move(warning));
}

void JilsDatReader::recordSeen() {
    RecordSeen = true;
    if (StrayLine == 0) {
        if (State)
            for (std::string& w : PendingWarnings) State->Warnings.push_back(std::move(w));
        PendingWarnings.clear();
        return;
    }
    // Every line of a JILS file is a keyword line, a drop line or a blank one: a line of
    // neither kind may be a drop or a station whose first item is garbled, and read as no
    // line it would be lost without a word.
    throw ConversionError(Path, "line " + std::to_string(StrayLine) + ": the line" + StrayRecord +
                                    ", which is neither a keyword the format names nor one number, but holds numbers: "
                                    "the line is no record of a JILS DAT file, and a drop, a station, a date or a count "
                                    "in it would be lost");
}

void JilsDatReader::ParseJilsLine(FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& key = f[1];
    // The keywords are read in any case: the format gives no other meaning to another spelling.
    if (rd::IsKeyword(key, "Date-Time:")) {
        dateTime(f, pddx);
    } else if (rd::IsKeyword(key, "Sensors:")) {
        const long long count = static_cast<long long>(f.count());
        const std::int16_t n = static_cast<std::int16_t>(count > 0 ? count - 1 : 0);
        // Every drop of the file carries the deflections of one count of sensors.
        if (FileSensors >= 0 && n != FileSensors)
            throw rd::LineError("a second \"Sensors:\" line names " + std::to_string(n) + " sensors where the file's first names " +
                                std::to_string(FileSensors) + ": its drops would carry deflections of two counts of sensors");
        FileSensors = n;
        NumSensors = n;
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(n));
        std::string list;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
            if (i > 1) list += ", ";
            const std::string& serial = f[i + 1];
            list += serial;
            // A sensor channel without a sensor is named by its place.
            if (serial == "chop") list += std::to_string(i);
        }
        Set(pddx, kDevInfo, "SensorSerialNumbers", std::move(list));
    } else if (rd::IsKeyword(key, "Location:")) {
        Set(pddx, kLocId, "SiteName", text(f, "the site"));
    } else if (rd::IsKeyword(key, "Temp:")) {
        // The air temperature is only carried along: one that is no number, or none (the line
        // cut before it), is written as missing.
        AirTemperature = f.count() < 2 ? rd::CarriedNotGiven(place(), "the air temperature")
                                       : rd::CarriedNumber(place(), f[2], "the air temperature");
        Set(pddx, kDevConfig, "NumberOfTemperatureSensors", ExtendedLayout ? "2" : "1");
        Set(pddx, kDevConfig, "TemperatureSensorUse", ExtendedLayout ? "air, surface" : "air");
    } else if (rd::IsKeyword(key, "Operator:")) {
        Set(pddx, kOpsInfo, "OperatorName", text(f, "the operator"));
    } else if (rd::IsKeyword(key, "Comments:") || rd::IsKeyword(key, "Note:")) {
    } else if (rd::IsKeyword(key, "Drop")) {
        // "Drop Sequence Completed Time: hh:mm": a time only carried along.
        const std::string_view written = plat::TrimSpaces(f[5]);
        std::optional<std::string> time = jils::TimeText(written);
        const std::string t = written.empty()
                                  ? rd::CarriedNotGiven(place(), "the completion time")
                                  : rd::CarriedOrMissing(place(), time.has_value(), time ? std::move(*time) : std::string(),
                                                         "the completion time", written, gr::kNotATime);
        Set(pddx, kOpsInfo, "EndTime", t);
        // Before the first drop line there is no test location to give the time to.
        if (LocationOpened) CurrentTestLocation->MutableElements()["TestTime"].setValue(t);
    } else {
        // A line of no keyword the format names (or one whose keyword is garbled): one that
        // holds numbers would lose a date, a count or a drop; one of words is passed over, and
        // said.
        if (const std::optional<double> first = gr::Number(key)) {
            drop(f, *first, pddx);
            return;
        }
        bool numbers = false;
        for (std::size_t i = 1; i <= f.count() && !numbers; ++i) numbers = rd::HoldsADigit(f[i]);
        if (key.empty()) {
        } else if (numbers && rd::StartsLikeANumber(key)) {
            // A line that starts like a number stands in a drop's place; read as no line,
            // its drop would be lost without a word.
            throw rd::DropMisfit("the line" + rd::ShownRecord(CurrentRecord) + " starts with " + rd::Quoted(key) +
                                 ", which is neither a keyword nor one number written with a decimal point: a drop "
                                 "line whose first item is not read would be lost");
        } else if (numbers) {
            strayLine(key);
        } else {
            wordsLine(key);
        }
        // A line of blanks is a line the format passes over.
        return;
    }
    // The first line (the FWD's name) is read apart; any keyed line after it is the format's.
    recordSeen();
}

std::string JilsDatReader::text(const FieldArray& f, std::string_view what) const {
    // A keyword alone (its line cut before the text) gives none: written as missing, said.
    if (f.count() < 2) return rd::CarriedNotGiven(place(), what);
    return rd::AsWritten(plat::TrimSpaces(f[2]));
}

void JilsDatReader::dateTime(FieldArray& f, calibdata::PDDXFile& pddx) {
    // A day, minute or second written with a blank for its leading zero splits its field. A
    // part whose field is cut away is not joined: its date or time is then none. (A date
    // ending in "/" is never whole: it is joined also where the line's time is cut away.)
    if (endsWith(plat::TrimSpaces(f[2]), '/') && !plat::TrimSpaces(f[3]).empty()) {
        f.at(2) = std::string(plat::TrimSpaces(f[2])) + "0" + std::string(plat::TrimSpaces(f[3]));
        shiftLeft(f, 3);
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (endsWith(plat::TrimSpaces(f[3]), ':') && !plat::TrimSpaces(f[4]).empty()) {
            f.at(3) = std::string(plat::TrimSpaces(f[3])) + "0" + std::string(plat::TrimSpaces(f[4]));
            shiftLeft(f, 4);
        }
    }
    // The date and the time are only carried along: a date that is no calendar date or a
    // time that is no clock time is written as missing (one not given is none).
    const std::string_view dateText = plat::TrimSpaces(f[2]), timeText = plat::TrimSpaces(f[3]);
    std::optional<std::string> date = jils::DateText(dateText), time = jils::TimeText(timeText);
    // A line cut before its date or time gives none: written as missing, said.
    Set(pddx, kOpsInfo, "StartDate",
        dateText.empty() ? rd::CarriedNotGiven(place(), "the start date")
                         : rd::CarriedOrMissing(place(), date.has_value(), date ? std::move(*date) : std::string(),
                                                "the start date", dateText, gr::kNotADate));
    Set(pddx, kOpsInfo, "StartTime",
        timeText.empty() ? rd::CarriedNotGiven(place(), "the start time")
                         : rd::CarriedOrMissing(place(), time.has_value(), time ? std::move(*time) : std::string(),
                                                "the start time", timeText, gr::kNotATime));
}

void JilsDatReader::requireCountFitsADrop(std::size_t needed, std::size_t items) const {
    // The first drop line that does not fit: the count is the fault when no drop line of the
    // file fits it; else this line is, and is refused as it is.
    rd::LineCursor cursor(Bytes.substr(static_cast<std::size_t>(CurrentRecord.data() - Bytes.data())), false);
    std::string_view line, first;
    while (cursor.next(line)) {
        const std::size_t count = datFieldCount(line, first);
        if (count == 0 || !gr::IsNumber(first)) continue;
        if (datFieldCount(rd::WithoutEndComma(line), first) == needed) return;
    }
    throw ConversionError(Path, "line " + std::to_string(SensorsLine) + ": the \"Sensors:\" line names " +
                                    std::to_string(NumSensors) + " sensors, but no drop line holds the " +
                                    std::to_string(needed) + " items they ask for (the first, line " +
                                    std::to_string(CurrentLine) + ", holds " + std::to_string(items) +
                                    "): a serial number cut away or one too many would read every drop's "
                                    "deflections and temperature from other items");
}

void JilsDatReader::drop(const FieldArray& f, double first, calibdata::PDDXFile& pddx) {
    const long long n = NumSensors;
    rd::CheckSensorFields(n, ExtendedLayout ? n + 6 : n + 1);
    // A drop carries the deflections of the sensors its file names: a number line with no
    // sensor before it is a line of another file (a SETUP.PAR count, a CFG line), never a
    // drop of the load alone.
    if (n <= 0)
        throw rd::DropMisfit("a drop line, but no deflection sensor is named before it (no \"Sensors:\" line): the "
                             "file is not a JILS DAT file, or its header is missing");
    // The fields the layout gives a drop, each in its place: a line with one too few or too
    // many would put a value on another sensor.
    {
        const std::size_t sensors = n > 0 ? static_cast<std::size_t>(n) : 0;
        // A file that names its sensors gives every drop of the extended layout its surface
        // temperature after the deflections, and the drops hold the count the "Sensors:"
        // line gives: one serial number cut away or one too many would otherwise read the
        // deflections and the temperature from other items. Without the line (the count in
        // force) the temperature may be missing; whether it is there is the same in every
        // drop line of the file.
        const bool named = SensorsLine != 0;
        const std::size_t temperature = ExtendedLayout && named ? 1 : 0;
        const std::size_t needed = (ExtendedLayout ? sensors + 5 : sensors + 1) + temperature;
        if (named && f.count() == needed) DropFitted = true;
        else if (named && !DropFitted) requireCountFitsADrop(needed, f.count());
        Shape.take(CurrentLine, CurrentRecord, f.count(), needed, n > 0 ? n : 0, temperature);
    }

    // The location number decides which drops share a test location: one whole number in
    // 32 bits, or the file is refused (a basic line's first field is its load, and a basic
    // file has one location).
    std::int32_t number = 0;
    if (ExtendedLayout) {
        const std::optional<long long> whole = gr::Whole(f[1], -2147483648LL, 2147483647LL);
        if (!whole) throw rd::LineError(gr::Fault("the location number", f[1], gr::kNotAWholeNumber));
        number = static_cast<std::int32_t>(*whole);
    }
    if (!LocationOpened) {
        CurrentLocationNumber = number;
        LocationOpened = true;
        CurrentTestLocation = &pddx.AddTestLocation(0);
        CurrentTestLocation->MutableElements()["DropHistoryType"].setValue("load and deflections");
    } else if (ExtendedLayout && number != CurrentLocationNumber) {
        CurrentTestLocation = &pddx.AddTestLocation(0);
        CurrentLocationNumber = number;
    }

    calibdata::PDDXElements& e = CurrentTestLocation->MutableElements();
    std::string text;
    std::size_t firstDeflection = 0;
    if (ExtendedLayout) {
        // The surface temperature and the station are only carried along; the lane is a text.
        e["TestTemperatures"].setValue(AirTemperature + ", " +
                                       carriedNumber(place(), f[static_cast<std::size_t>(n) + 6], "the surface temperature"));
        e["TestLocation"].setValue(carriedNumber(place(), f[3], "the station") + ", 0, 0");
        e["TestLane"].setValue(rd::AsWritten(plat::TrimSpaces(f[2])));
        const std::optional<double> load = gr::Number(f[5]);
        if (!load) throw rd::LineError(gr::Fault("the load", f[5], gr::kNotANumber));
        rd::RequirePlainNumber(f[5], "the load", CurrentRecord);
        text = plat::CStr(*load * 1000);
        firstDeflection = 6;
    } else {
        rd::RequirePlainNumber(f[1], "the load", CurrentRecord);
        e["TestTemperatures"].setValue(AirTemperature);
        text = plat::CStr(first * 1000);
        firstDeflection = 2;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        rd::RequirePlainNumber(f[firstDeflection + i], "the deflection of sensor " + std::to_string(i + 1),
                               CurrentRecord);
        text += ", ";
        text += f[firstDeflection + i];
    }
    CurrentTestLocation->AddDropData(0).setValue(std::move(text));
    recordSeen();
}

// --- Setup.Par ---------------------------------------------------------------------------

namespace {

// The comma-separated items of a SETUP.PAR or CFG line; a tab beside an item is no part of it.
void splitJilsItems(std::string_view line, FieldArray& f) {
    SplitComma(line, f);
    const std::size_t count = f.count();
    for (std::size_t k = 1; k <= count && k <= f.upperBound(); ++k) f.at(k) = std::string(rd::WithoutTabbedEdges(f[k]));
}

}  // namespace

void JilsParTarget(std::string_view line, std::string& section, std::string& element) {
    if (line.find('#') != std::string_view::npos) {
        section.clear();
        element.clear();
    }
    if (line.find("# number of sensor channel") != std::string_view::npos) {
        section = kDevConfig;
        element = "NumberOfDeflectionSensors";
    }
    if (line.find("# Sensor channels EU conversion factor") != std::string_view::npos) {
        section = kDevCal;
        element = "SensorCalibrationCenterGain";
    }
}

void JilsParReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    const rd::RunStateForRead forRead(State, state);
    ReadText(plat::readFileBytes(path), path, pddx);
}

void JilsParReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx) {
    RecordSeen = false;
    std::string section, element;
    // The lines that gave the sensor count and the gains (0: none yet), and the count.
    std::size_t countLine = 0, gainLine = 0;
    std::int16_t sensors = 0;
    FieldArray f(rd::kMaxFields);
    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        // A tab an editor left at the line's end is no part of its last value.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        if (line.empty()) return;
        JilsParTarget(line, section, element);
        if (section.empty()) return;
        // A target comment selects the element the lines after it fill: its own text is no
        // count or gain, and the element keeps its value until a line gives one.
        if (line.find('#') != std::string_view::npos) {
            RecordSeen = true;
            return;
        }
        splitJilsItems(rd::WithoutEndComma(line), f);
        const std::size_t count = f.count();
        // Each value is given once: a second line would replace the first without a word.
        auto once = [&](std::size_t& given, std::string_view what) {
            if (given != 0)
                throw rd::LineError("a second " + std::string(what) + " line" + rd::ShownRecord(line) +
                                    ": the first is line " + std::to_string(given));
            given = number;
        };
        std::string value = f[1];
        if (element == "NumberOfDeflectionSensors") {
            once(countLine, "sensor count");
            // The sensor count is computed from (it cuts the gain list): one whole number, or
            // the file is refused naming this line, not the gain line that would use it.
            if (count > 1)
                throw rd::LineError("the sensor count line" + rd::ShownRecord(line) +
                                    " holds more than one item: a count written with a decimal comma, or another "
                                    "setting's line");
            sensors = wholeCount(f[1], "the sensor count");
            value = std::string(plat::TrimSpacesAndTabs(f[1]));
        }
        if (element == "SensorCalibrationCenterGain") {
            once(gainLine, "gain");
            if (countLine == 0)
                throw rd::LineError("the gain line" + rd::ShownRecord(line) +
                                    " comes before the sensor count (the line after \"# number of sensor channel\"), "
                                    "which says how many of its gains are the sensors'");
            // Each item one gain in decimal-point notation (a gain written with a decimal
            // comma would become two, and every later sensor's gain shifted), and one for
            // every sensor.
            for (std::size_t k = 1; k <= count; ++k) {
                const std::string what = "the gain line" + rd::ShownRecord(line) + ": its item " + std::to_string(k);
                rd::CheckGainText(f[k], what);
                // Only the sensors' gains are read.
                if (k <= static_cast<std::size_t>(sensors))
                    rd::WarnGainFarFromOne(rd::FieldPlace{State, &path, number}, f[k], what);
            }
            const std::size_t needed = static_cast<std::size_t>(sensors);
            if (count < needed)
                throw rd::LineError("the gain line" + rd::ShownRecord(line) + " gives " + std::to_string(count) +
                                    " gains for the " + std::to_string(needed) + " sensors of line " +
                                    std::to_string(countLine) + ": a sensor without its gain");
            for (std::size_t k = 1; k <= needed; ++k)
                if (plat::TrimSpacesAndTabs(f[k]).empty())
                    throw rd::LineError("the gain line" + rd::ShownRecord(line) + " gives no gain for sensor " +
                                        std::to_string(k) + " (its item " + std::to_string(k) + " is empty)");
            // At most one gain per sensor.
            for (std::size_t k = 2; k <= needed; ++k) {
                value += ",";
                value += f[k];
            }
        }
        Set(pddx, section, element, std::move(value));
        RecordSeen = true;
    });
    // A setup file gives the sensor count and a gain for each sensor: the calibration
    // computes from both.
    if (RecordSeen && countLine == 0)
        throw ConversionError(path, "the sensor count is not given (no line after \"# number of sensor channel\")");
    if (RecordSeen && gainLine == 0 && sensors > 0)
        throw ConversionError(path, "the gains of the " + std::to_string(sensors) + " sensors of line " +
                                        std::to_string(countLine) +
                                        " are not given (no line after \"# Sensor channels EU conversion factor\")");
    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".PAR", ".DDX"));
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

// --- CFG ---------------------------------------------------------------------------------

void JilsCfgReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void JilsCfgReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx,
                             ConverterRunState& state) {
    rd::SharedSensorCount shared(state, NumSensors);
    NumSensors = 0;
    RecordSeen = false;
    long long gainLine = -1;
    bool gainRead = false;
    std::size_t lines = 0;
    FieldArray f(rd::kMaxFields);
    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        lines = number;
        // A tab an editor left at the line's end is no part of its last value.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        const auto n = static_cast<long long>(number);
        // The three lines the format reads by their place each give their value: one left
        // empty would leave the count, and so the place of the gain, unknown.
        const bool read = n == 1 || (n > 1 && n == NumSensors + 3) || (n > 1 && n == gainLine);
        if (line.empty()) {
            if (read)
                throw rd::LineError(std::string(n == 1 ? "the sensor count" : n == gainLine ? "the load cell gain"
                                                                                           : "the count before the load cell gain") +
                                    " is not given: the line is empty");
            return;
        }
        if (n == 1) {
            splitJilsItems(line, f);
            // The first line is the count alone: a line of more items (an F25 record such as
            // "5001,...") or a count no FWD has is another file's.
            if (f.count() > 1)
                throw rd::LineError("the sensor count line" + rd::ShownRecord(line) +
                                    " holds more than one item: the file is not a JILS CFG file");
            if (!gr::IsNumber(f[1])) throw rd::LineError(gr::Fault("the sensor count", f[1], gr::kNotANumber));
            const std::optional<long long> count = gr::Whole(f[1], -32768, 32767);
            if (!count) throw rd::LineError(gr::Fault("the sensor count", f[1], gr::kNotAWholeNumber));
            if (*count < 0 || *count > kJilsCfgMostSensors)
                throw rd::LineError("the sensor count " + rd::Quoted(plat::TrimSpaces(f[1])) + " is outside 0 to " +
                                    std::to_string(kJilsCfgMostSensors) + ": the file is not a JILS CFG file");
            NumSensors = static_cast<std::int16_t>(*count);
            Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
            Set(pddx, kDevInfo, "SensorSerialNumbers", "");
            RecordSeen = true;
        }
        if (n > 1 && n == NumSensors + 3) {
            splitJilsItems(line, f);
            // The count alone: a count written with a decimal comma would be read as its
            // whole part.
            if (f.count() > 1)
                throw rd::LineError("the count line before the load cell gain" + rd::ShownRecord(line) +
                                    " holds more than one item: a count written with a decimal comma, or another line");
            const std::int16_t k = wholeCount(f[1], "the count before the load cell gain");
            gainLine = NumSensors + k + 4;
        }
        if (n > 1 && n == gainLine) {
            splitJilsItems(line, f);
            rd::CheckGainText(f[1], "the load cell gain");
            rd::WarnGainFarFromOne(rd::FieldPlace{&state, &path, number}, f[1], "the load cell gain");
            // "1,0123" splits into "1" and "0123": a whole gain followed by an item of digits
            // alone is one gain written with a decimal comma.
            if (rd::SplitByDecimalComma(rd::PlaceHolds::Fraction, f[1], f[2]))
                throw rd::GainMisfit("the load cell gain line" + rd::ShownRecord(line) +
                                     " holds a whole number followed by digits: a gain written with a decimal comma, "
                                     "which would be read as two items");
            Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", std::string(rd::ComputedText(f[1], "the load cell gain")));
            gainRead = true;
        }
    });
    // The load cell gain is computed from: a file that ends before its line gives none.
    if (RecordSeen && !gainRead)
        throw ConversionError(path, "the file ends at line " + std::to_string(lines) + ", before " +
                                        (gainLine < 0 ? "line " + std::to_string(NumSensors + 3) +
                                                            ", the count that places the load cell gain"
                                                      : "line " + std::to_string(gainLine) + ", the load cell gain"));
    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".CFG", ".DDX"));
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

std::unique_ptr<ConverterReader> MakeJilsDatReader() { return std::make_unique<JilsDatReader>(); }
std::unique_ptr<ConverterReader> MakeJilsParReader() { return std::make_unique<JilsParReader>(); }
std::unique_ptr<ConverterReader> MakeJilsCfgReader() { return std::make_unique<JilsCfgReader>(); }

void ReadJilsDat(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    JilsDatReader().Read(path, pddx, state);
}
void ReadJilsPar(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    JilsParReader().Read(path, pddx, state);
}
void ReadJilsCfg(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    JilsCfgReader().Read(path, pddx, state);
}

JilsDatReader::JilsDatReader() = default;

}  // namespace velkorn
