#include "converter/readers/CarlBroReaders.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "calibdata/PDDXModel.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/DateTime.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

namespace velkorn {

using namespace rd::sections;

using rd::Set;

namespace gr = plat::grammar;

namespace {

// A value of the file's own: its decimal comma (the Carl Bro files write one) made a point,
// in the one place the grammar does it.
std::string pointed(std::string_view written) { return gr::WithDecimalPoint(written); }

// A line of words that no record of the format is: passed over, said in the run's warnings
// (a text read alone, outside a conversion, has nobody to tell).
void passedOver(ConverterRunState* state, const std::string& path, std::size_t line, const std::string& what) {
    if (state) state->Warnings.push_back(rd::PassedOverWarning(path, line, what));
}

// The device identity every Carl Bro file is written with.
void writeDevice(calibdata::PDDXFile& pddx) {
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    Set(pddx, kDevInfo, "DeviceDesignationName", "CarlBro FWD");
    Set(pddx, kDevInfo, "DeviceModelNumber", "PRI 2100");
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

// A value the calibration computes from, written with the file's decimal comma or a point:
// one number, with a decimal point, or the line is refused naming the value as written.
std::string computedPoint(std::string_view written, const std::string& what) {
    const std::string value = pointed(written);
    std::string_view item = value;
    if (gr::TrimPlainItem(item) && !item.empty()) return std::string(item);
    throw rd::LineError(gr::Fault(what, written, gr::kNotANumber));
}

// A value only carried along, written with the file's decimal comma or a point: one number
// with a decimal point, or missing with a warning naming the value as written.
std::string carriedPoint(const rd::FieldPlace& place, std::string_view written, const std::string& what) {
    const std::string value = pointed(written);
    std::string_view item = value;
    const bool ok = gr::TrimPlainItem(item);
    return rd::CarriedOrMissing(place, ok, std::string(item), what, written, gr::kNotANumber);
}

// The year, month and day that the mask's letters pick from `value`, when they are a
// calendar date (the grammar's): nothing of the value beyond the mask.
std::optional<std::string> dateByMask(std::string_view mask, std::string_view value) {
    if (value.size() > mask.size()) return std::nullopt;
    std::string parts[3];  // year, month, day
    for (std::size_t i = 0; i < mask.size() && i < value.size(); ++i) {
        const char m = static_cast<char>(plat::upper1252(static_cast<unsigned char>(mask[i])));
        if (m == 'Y') parts[0] += value[i];
        else if (m == 'M') parts[1] += value[i];
        else if (m == 'D') parts[2] += value[i];
    }
    const std::optional<plat::DateTime> date = gr::CalendarDate(parts[0], parts[1], parts[2]);
    if (!date) return std::nullopt;
    return rd::DateText(*date);
}

void join(std::string& list, std::string_view item, bool first) {
    if (!first) list += ", ";
    list += item;
}

}  // namespace

namespace {

// The unit row under the column heading ("No.", "[um]", "[kN]"): a label and units in
// square brackets, no values. The format's heading, passed over without a word.
bool isUnitRow(const FieldArray& f) {
    bool unit = false;
    for (std::size_t i = 2; i <= f.count(); ++i) {
        const std::string_view t = plat::TrimSpaces(f[i]);
        if (t.empty()) continue;
        if (t.front() != '[' || t.back() != ']') return false;
        unit = true;
    }
    return unit;
}

// A tab where a label has a blank parts the label from its unit ("Chainage", "[m]") or from
// its next word ("Radial", "offset [mm]"): the line would be read under another key, or
// under none, and its values lost. Such a line is refused.
void requireWholeLabel(const FieldArray& f) {
    static constexpr std::string_view kKeys[] = {"Name of client", "Road reference", "Start reference",
                                                 "FWD number",     "Radial offset",  "plate radius"};
    const std::string_view next = plat::TrimSpaces(f[2]);
    bool parted = !next.empty() && next[0] == '[';
    const std::string joined = f[1] + " " + f[2] + " " + f[3];
    for (std::string_view key : kKeys)
        if (!ContainsText(key, f[1]) && ContainsText(key, joined)) parted = true;
    if (parted)
        throw rd::LineError("the label " + rd::Quoted(f[1]) + " is parted from " + rd::Quoted(f[2]) +
                            " by a tab where the label has a blank");
}

}  // namespace

std::string BracketText(std::string_view text) {
    const std::size_t open = text.find('[');
    const std::size_t a = open == std::string_view::npos ? 0 : open + 1;  // 0-based start
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close < a)
        throw rd::LineError("the label " + rd::Quoted(text) + " has no unit or mask in square brackets");
    return std::string(text.substr(a, close - a));
}

std::string ParseDateMask(std::string_view mask, std::string_view value) {
    std::optional<std::string> date = dateByMask(mask, value);
    if (!date)
        throw rd::LineError("the date " + rd::Quoted(value) + " read by the mask " + rd::Quoted(mask) +
                            " is not a calendar date");
    return std::move(*date);
}

// --- FWD export --------------------------------------------------------------------------

void CarlBroFwdReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void CarlBroFwdReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx,
                                ConverterRunState& state) {
    CarlBroBlock = 0;
    CarlBroLocation = nullptr;
    CarlBroTimeSet = false;
    StartTimeSet = false;
    CarlBroTempColumns.fill(0);
    HeadingFields = 0;
    HeadingLine = 0;
    OffsetsLine = 0;
    LabelAlone = false;
    RowFitted = false;
    Bytes = bytes;
    RecordSeen = false;
    Shape = rd::DropShape("the drop number, the load, the column before the load", "");
    rd::SharedSensorCount shared(state, NumSensors);

    const rd::RunStateForRead forRead(State, state);
    Path = path;

    FieldArray fields(rd::kMaxFields);
    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        // A tab an editor left at the line's end is no part of its last value.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        // A line of blanks alone holds nothing, as an empty one.
        if (plat::TrimSpaces(line).empty()) return;
        CurrentLine = number;
        CurrentRecord = line;
        LabelAlone = written.find('\t') == std::string_view::npos;
        // A comma at a drop row's end is no item (nor the decimal comma of its last value).
        SplitTabbed(CarlBroBlock == 3 ? rd::WithoutEndComma(line) : line, fields);
        ParseCarlBroRecord(fields, pddx);
    });
    Shape.check(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".FWD", ".DDX"));
    writeDevice(pddx);
}

void CarlBroFwdReader::ParseCarlBroRecord(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    if (!label.empty() && label[0] == '$') {
        const std::string_view number = std::string_view(label).substr(1);
        const std::optional<std::int16_t> block = gr::Whole16(number);
        if (!block) throw rd::LineError(gr::Fault("the block number after \"$\"", number, gr::kNotAWholeNumber));
        CarlBroBlock = *block;
        return;
    }
    if (CarlBroBlock == 1 || CarlBroBlock == 2) requireWholeLabel(f);
    switch (CarlBroBlock) {
    case 1:
        if (!header(f, pddx)) unnamedLine(f);
        return;
    case 2:
        if (!location(f, pddx)) unnamedLine(f);
        return;
    case 3:
        drops(f, pddx);
        return;
    default:
        // Before the first block, a title of words is the file's own; a line of another block
        // number is none this format reads. Either way a line that holds numbers (the
        // header or a location under a garbled "$" line) is never lost without a word.
        unnamedLine(f);
        return;
    }
}

void CarlBroFwdReader::unnamedLine(const FieldArray& f) {
    const std::string where = CarlBroBlock == 0 ? std::string("before the file's first block (\"$1\")")
                                                : "in block $" + std::to_string(CarlBroBlock);
    for (std::size_t i = 1; i <= f.count(); ++i) {
        if (!rd::HoldsADigit(f[i])) continue;
        throw rd::LineError("the line" + rd::ShownRecord(CurrentRecord) + " " + where + " is no line the format names (its label " +
                            rd::Quoted(f[1]) + " is none of the block's), but holds numbers (" + rd::Quoted(f[i]) +
                            " in field " + std::to_string(i) + "): what it gives would be lost");
    }
    if (CarlBroBlock == 0) return;
    passedOver(State, Path, CurrentLine,
               "the line" + rd::ShownRecord(CurrentRecord) + " " + where + " is no line the format names (its label " +
                   rd::Quoted(f[1]) + " is none of the block's)");
}

std::string CarlBroFwdReader::text(const FieldArray& f, std::string_view what) const {
    // A label alone (its line cut before the tab) gives no text: written as missing, said.
    if (LabelAlone) return rd::CarriedNotGiven(place(), what);
    return rd::AsWritten(plat::TrimSpaces(f[2]));
}

bool CarlBroFwdReader::header(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    auto has = [&](std::string_view key) { return ContainsText(key, label); };
    const std::string value = std::string(plat::TrimSpaces(f[2]));
    if (has("Filename")) {
        // Replaced by the output's name after the last line: nothing of it is lost.
        Set(pddx, kOpsInfo, "FileName", value);
    } else if (has("Name of client")) {
        Set(pddx, kOpsInfo, "OperatorName", text(f, "the name of the client (field 2)"));
    } else if (has("Districtnumber")) {
        Set(pddx, kLocId, "SiteName", text(f, "the district number (field 2)"));
    } else if (has("Road reference")) {
        Set(pddx, kLocId, "FacilityName", text(f, "the road reference (field 2)"));
    } else if (has("Start reference")) {
        Set(pddx, kLocId, "SectionName", text(f, "the start reference (field 2)"));
    } else if (has("Date")) {
        const std::string mask = BracketText(label);
        // The date is only carried along: one that is no calendar date (a month 13, a day
        // 45) is written as missing, never carried into another date.
        std::optional<std::string> date = dateByMask(mask, value);
        const bool isDate = date.has_value();
        Set(pddx, kOpsInfo, "EndDate",
            rd::CarriedOrMissing(place(), isDate, isDate ? std::move(*date) : std::string(),
                                 "the date read by the mask " + rd::Quoted(mask), value, gr::kNotADate));
    } else if (has("FWD number")) {
        Set(pddx, kDevInfo, "DeviceSerialNumber", text(f, "the FWD number (field 2)"));
    } else if (has("radius")) {
        Set(pddx, kUnits, "LoadPlateRadiusUnits", UnitName(BracketText(label)));
        Set(pddx, kDevConfig, "LoadPlateRadius", computedPoint(value, "the plate radius (field 2)"));
    } else if (has("Radial offset")) {
        Set(pddx, kUnits, "SensorsLocationUnits", UnitName(BracketText(label)));
        const std::size_t n = f.count();
        std::string xs, ys;
        for (std::size_t i = 2; i <= n; ++i) {
            join(xs,
                 computedPoint(f[i], "the radial offset of sensor " + std::to_string(i - 1) + " (field " +
                                         std::to_string(i) + ")"),
                 i == 2);
            join(ys, "0", i == 2);
        }
        // A row of no offset gives no sensor: the drops' deflections could not be placed.
        if (n < 2) throw rd::LineError("the radial offsets row holds no offset after its label: it gives no sensor");
        OffsetsLine = CurrentLine;
        Set(pddx, kDevConfig, "DeflectionSensorXAxisDistances", std::move(xs));
        Set(pddx, kDevConfig, "DeflectionSensorYAxisDistances", std::move(ys));
        NumSensors = static_cast<std::int16_t>(n > 0 ? n - 1 : 0);
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
    } else {
        return false;
    }
    // Block markers ("$1") alone are no content: a record is a line the blocks know.
    RecordSeen = true;
    return true;
}

calibdata::PDDXSection& CarlBroFwdReader::currentLocation(std::string_view label) const {
    if (!CarlBroLocation)
        throw rd::LineError("a " + rd::Quoted(label) + " line before the first \"Chainage\" line of the file");
    return *CarlBroLocation;
}

bool CarlBroFwdReader::location(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    if (ContainsText("Chainage", label)) {
        std::string u = UnitName(BracketText(label));
        const std::string upper = plat::toUpper1252(u);
        if (upper == "FOOT") u += ", inch, inch";
        else if (upper == "MILE") u += ", foot, foot";
        else if (upper == "METER") u += ", millimeter, millimeter";
        else if (upper == "KILOMETER") u += ", meter, meter";
        Set(pddx, kUnits, "TestLocationUnits", std::move(u));
        CarlBroTimeSet = false;
        CarlBroLocation = &pddx.AddTestLocation(0);
        // The chainage is only carried along: one that is no number, or none (the line cut
        // before it), is written as missing, never as a station of no number.
        const std::string station = plat::TrimSpaces(f[2]).empty() ? rd::CarriedNotGiven(place(), "the chainage (field 2)")
                                                                   : carriedPoint(place(), f[2], "the chainage (field 2)");
        CarlBroLocation->MutableElements()["TestLocation"].setValue(station + ", 0, 0");
    } else if (ContainsText("Lane", label)) {
        currentLocation(label).MutableElements()["TestLane"].setValue(text(f, "the lane (field 2)"));
    } else if (ContainsText("Remarks", label)) {
        currentLocation(label).MutableElements()["TestComment"].setValue(text(f, "the remarks (field 2)"));
    } else if (ContainsText("Pavement", label)) {
        Set(pddx, kLocId, "PavementType", text(f, "the pavement (field 2)"));
    } else {
        return false;
    }
    RecordSeen = true;
    return true;
}

void CarlBroFwdReader::requireSensorColumns(const FieldArray& f, std::size_t sensors, std::size_t temperatures) const {
    // The sensor count is the length of the radial offsets row: one offset cut away or one
    // too many moves every drop's load into another column (the pulse, a temperature). The
    // heading says which columns are temperatures: they stand after the load, and the
    // columns before them are the drop number, a deflection per sensor, the column before
    // the load and the load.
    const std::size_t load = sensors + 3;
    bool fits = f.count() == load + temperatures;
    for (std::size_t t = 1; t <= temperatures; ++t) fits = fits && static_cast<std::size_t>(CarlBroTempColumns[t]) > load;
    if (fits) return;
    // The rows under the heading tell which of the two lines is not as the FWD wrote it: where
    // none holds the heading's columns, the heading is (a column cut away or one added).
    if (!aLaterRowHolds(f.count())) refuseHeading(f.count());
    const std::string cause = "the column heading on line " + std::to_string(CurrentLine) + " holds " +
                              std::to_string(f.count()) + " columns, of which " + std::to_string(temperatures) +
                              " temperatures, where the drop number, the deflections of " + std::to_string(sensors) +
                              " sensors, the column before the load and the load are " + std::to_string(load) +
                              " columns and the temperatures stand after them: every drop's load and deflections "
                              "would be read from other columns";
    if (OffsetsLine == 0) throw rd::LineError(cause + " (the sensor count " + std::to_string(sensors) + " is the one in force)");
    throw ConversionError(Path, "line " + std::to_string(OffsetsLine) + ": the radial offsets row gives " +
                                    std::to_string(sensors) + " sensors, but " + cause);
}

bool CarlBroFwdReader::aLaterRowHolds(std::size_t columns) const {
    if (Bytes.empty() || CurrentRecord.data() < Bytes.data() || CurrentRecord.data() > Bytes.data() + Bytes.size())
        return true;  // a line read alone: nothing after it to look at
    const std::size_t from = static_cast<std::size_t>(CurrentRecord.data() - Bytes.data()) + CurrentRecord.size();
    rd::LineCursor cursor(Bytes.substr(from), false);
    std::string_view written;
    cursor.next(written);  // the rest of the current line
    while (cursor.next(written)) {
        const std::string_view line = rd::WithoutEndComma(rd::WithoutTabbedEnd(written));
        const std::string_view label = line.substr(0, line.find('\t'));
        if (!gr::IsNumber(label)) {
            if (ContainsText("Drop", label)) return false;  // the next column heading
            continue;
        }
        if (static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1 == columns) return true;
    }
    return false;
}

void CarlBroFwdReader::refuseHeading(std::size_t columns) const {
    throw rd::LineError("the column heading" + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(columns) +
                        " columns, but no drop row under it holds as many: a column cut away or one too many "
                        "would give a sensor another one's value");
}

void CarlBroFwdReader::drops(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    const long long n = NumSensors;
    if (ContainsText("Sequence", label)) {
        calibdata::PDDXSection& loc = currentLocation(label);
        const std::string& when = f[4];
        if (when.size() < 5)
            throw rd::LineError("the time of the sequence (field 4) " + rd::Quoted(when) + " is shorter than five characters");
        const std::string_view clock = plat::TrimSpaces(std::string_view(when).substr(5));
        // The date and the time share field 4, parted by a blank: a tab there leaves no time.
        if (clock.empty())
            throw rd::LineError("the sequence's date and time (field 4) " + rd::Quoted(when) +
                                " holds no time after its first five characters");
        // The time is only carried along: one that is no clock time ("hh:mm") is written as
        // missing, in the location and the file's times alike.
        const std::size_t colon = clock.find(':');
        const std::string_view hour = clock.substr(0, colon);
        const std::string_view minute = colon == std::string_view::npos ? std::string_view() : clock.substr(colon + 1);
        const std::string t = rd::CarriedTime(place(), hour, minute, {}, std::string(clock) + ":00",
                                              "the sequence's time (field 4)", clock);
        if (!CarlBroTimeSet) {
            CarlBroTimeSet = true;
            loc.MutableElements()["TestTime"].setValue(t);
        }
        // The first time of the test, once per file.
        if (!StartTimeSet) {
            StartTimeSet = true;
            Set(pddx, kOpsInfo, "StartTime", t);
        }
        Set(pddx, kOpsInfo, "EndTime", t);
        RecordSeen = true;
    } else if (ContainsText("Drop", label)) {
        rd::CheckSensorFields(n, n + 3);
        const bool english = plat::toUpper1252(plat::TrimSpaces(f[static_cast<std::size_t>(n) + 3])) == "LBF";
        Set(pddx, kUnits, "LoadUnits", english ? "pound-force" : "kilo-Newton");
        Set(pddx, kUnits, "DeflectionUnits", english ? "mil" : "micron");
        Set(pddx, kUnits, "TemperatureUnits", english ? "Fahrenheit" : "Celsius");
        std::size_t k = 0;
        std::string use;
        for (std::size_t i = 1; i <= f.count(); ++i) {
            const std::string& h = f[i];
            const char* name = ContainsText("Air", h)   ? "Air"
                               : ContainsText("Sur", h) ? "Surface"
                               : ContainsText("Man", h) ? "Manual"
                                                        : nullptr;
            if (!name) continue;
            if (k == kCarlBroMaxTemperatureColumns)
                throw rd::LineError("the column heading has more than " + std::to_string(kCarlBroMaxTemperatureColumns) +
                                    " temperature columns");
            CarlBroTempColumns[++k] = static_cast<std::int16_t>(i);
            join(use, name, k == 1);
        }
        CarlBroTempColumns[0] = static_cast<std::int16_t>(k);
        // The heading gives every drop row its columns: the drop number, the deflections,
        // the column before the load and the load at least.
        if (f.count() < static_cast<std::size_t>(n) + 3)
            throw rd::LineError("the column heading holds " + std::to_string(f.count()) +
                                " columns, but the drop number, the deflections of its " + std::to_string(n) +
                                " sensors, the column before the load and the load are " + std::to_string(n + 3));
        requireSensorColumns(f, static_cast<std::size_t>(n), k);
        HeadingFields = f.count();
        HeadingLine = CurrentLine;
        RowFitted = false;
        Set(pddx, kDevConfig, "NumberOfTemperatureSensors", calibdata::pddx::NumberText(static_cast<long long>(k)));
        Set(pddx, kDevConfig, "TemperatureSensorUse", std::move(use));
        RecordSeen = true;
    } else if (gr::IsNumber(label)) {
        // Every row whose first field is a number is a drop: one cut short is refused
        // below, never skipped (the location would keep the temperatures of the drop
        // before it and lose this one without a word).
        rd::CheckSensorFields(n, n + 3);
        calibdata::PDDXSection& loc = currentLocation(label);
        if (HeadingFields == 0)
            throw rd::DropMisfit("the drop row" + rd::ShownRecord(CurrentRecord) +
                                 " stands before the file's column heading (the \"Drop\" line), which gives its columns");
        // A row taken as a drop holds every column of the heading it needs: one cut short,
        // or one with a column too many, would give a value to the wrong sensor.
        std::size_t needed = static_cast<std::size_t>(n) + 3;
        for (std::size_t t = 1; t <= static_cast<std::size_t>(CarlBroTempColumns[0]); ++t)
            needed = std::max(needed, static_cast<std::size_t>(CarlBroTempColumns[t]));
        Shape.take(CurrentLine, CurrentRecord, f.count(), needed, n, needed - (static_cast<std::size_t>(n) + 3));
        // Each row holds the columns of its heading, no more and no fewer: a tab too many or
        // too few (two where one belongs) moves every value after it to another column.
        if (f.count() == HeadingFields) RowFitted = true;
        else if (!RowFitted && !aLaterRowHolds(HeadingFields))
            throw ConversionError(Path, "line " + std::to_string(HeadingLine) + ": the column heading holds " +
                                            std::to_string(HeadingFields) + " columns, but no drop row under it holds " +
                                            "as many (the first, line " + std::to_string(CurrentLine) + ", holds " +
                                            std::to_string(f.count()) +
                                            "): a column cut away or one too many would give a sensor another one's value");
        if (f.count() != HeadingFields)
            throw rd::DropMisfit("the drop row" + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(f.count()) +
                                 " fields where the column heading on line " + std::to_string(HeadingLine) + " gives " +
                                 std::to_string(HeadingFields) +
                                 ": a tab too many or too few would give a sensor another one's value");
        // Each value, its decimal comma read as a point, is one number; an empty cell is a
        // value the FWD did not measure.
        auto item = [&](std::string& out, std::size_t field, const std::string& what) {
            const std::size_t at = out.size();
            gr::AppendWithDecimalPoint(out, f[field]);
            rd::RequirePlainNumber(std::string_view(out).substr(at), what + " (field " + std::to_string(field) + ")",
                                   CurrentRecord, true);
        };
        std::string text;
        item(text, static_cast<std::size_t>(n) + 3, "the load");
        for (std::size_t i = 2; i <= static_cast<std::size_t>(n) + 1; ++i) {
            text += ", ";
            item(text, i, "the deflection of sensor " + std::to_string(i - 1));
        }
        loc.AddDropData(0).setValue(std::move(text));
        // A temperature is only carried along: one that is no number is written as missing.
        std::string temperatures;
        const rd::FieldPlace at = place();
        for (std::size_t t = 1; t <= static_cast<std::size_t>(CarlBroTempColumns[0]); ++t) {
            if (t > 1) temperatures += ", ";
            const std::size_t field = static_cast<std::size_t>(CarlBroTempColumns[t]);
            temperatures += carriedPoint(at, f[field], "a temperature (field " + std::to_string(field) + ")");
        }
        loc.MutableElements()["TestTemperatures"].setValue(std::move(temperatures));
        RecordSeen = true;
    } else if (rd::HoldsADigit(label) && rd::StartsLikeANumber(label)) {
        throw rd::DropMisfit("the row" + rd::ShownRecord(CurrentRecord) + " starts with " + rd::Quoted(label) +
                             ", which is not a drop number: a drop row whose first field is not read would be lost");
    } else if (!isUnitRow(f)) {
        // The format's other row here is the heading's unit row ("No.", "[kN]"), passed over.
        // A row that holds numbers but no drop number first is a drop row whose drop number is
        // garbled or missing, a sequence or heading whose label is, or a "$" line that is
        // ("X2"): passed over, it would lose its drop and move every later one up a place. A
        // row of words (a remark) is passed over, and said.
        for (std::size_t i = 1; i <= f.count(); ++i) {
            if (!rd::HoldsADigit(f[i])) continue;
            throw rd::DropMisfit("the row" + rd::ShownRecord(CurrentRecord) + " holds numbers (" + rd::Quoted(f[i]) +
                                 " in field " + std::to_string(i) + ") but starts with " + rd::Quoted(label) +
                                 ", which is not a drop number: a drop row whose first field is not read would be lost");
        }
        passedOver(State, Path, CurrentLine,
                   "the row" + rd::ShownRecord(CurrentRecord) + " in block $3 is no drop, sequence, column heading or unit row");
    }
}

// --- configuration text ------------------------------------------------------------------

namespace {

enum class SensorKind { None, Geophone, LoadCell, Temperature };

// A calibration date "dd/mm/yy" (or "dd/mm/yyyy", day first as the label says) as
// "dd-mmm-yyyy"; nothing when the value names no day so.
std::optional<std::string> calibrationDate(std::string_view value) {
    const std::optional<plat::DateTime> date = gr::DateInOrder(value, gr::DateOrder::DayMonthYear);
    if (!date) return std::nullopt;
    return rd::DateText(*date);
}

// What the configuration text gives of one sensor whose gain the calibration computes from
// (a geophone, the load cell), and the line that opens it.
struct SensorEntries {
    std::size_t line = 0;
    std::string id, slope;
    std::size_t idLine = 0, slopeLine = 0;  // 0: not given
    // The first line passed over while the sensor was open, and its label: an "ID" line
    // whose label is garbled would be it.
    std::size_t passedLine = 0;
    std::string passedLabel;
};

// A "Slope" of a geophone or the load cell: one gain or factor, the file's decimal comma made
// a point, in decimal-point notation and never a whole number of two or more digits (what is
// left of one whose comma was lost). Empty when not given.
std::string gainOf(std::string_view value) {
    const std::string slope = pointed(value);
    const std::string_view t = plat::TrimSpacesAndTabs(slope);
    rd::CheckGainText(t, "the slope", value);
    return std::string(t);
}

// One line of the configuration text: its label, and its value (field 2) where a tab
// follows the label.
struct ConfigLine {
    std::size_t number = 0;
    std::string label;
    bool hasValue = false;
    std::string_view value;
};
ConfigLine splitConfigLine(std::string_view line, std::size_t number) {
    ConfigLine l;
    l.number = number;
    const std::size_t tab = line.find('\t');
    l.label = plat::rtrim(line.substr(0, tab));
    l.hasValue = tab != std::string_view::npos;
    if (l.hasValue) {
        const std::size_t next = line.find('\t', tab + 1);
        l.value = line.substr(tab + 1, next == std::string_view::npos ? std::string_view::npos : next - tab - 1);
    }
    return l;
}

// A reading of the configuration text: the sensor open (a line of a sensor's entries belongs
// to the last "Geophone nr.", "Force" or temperature line), what each geophone and the load
// cell gave, and the lines passed over.
class ConfigText {
public:
    ConfigText(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState* state)
        : path_(path), pddx_(pddx), state_(state) {}

    // The rules of the labels, one each (the table kConfigLabels names them).
    void customer(const ConfigLine& l) { Set(pddx_, kDevInfo, "DeviceSerialNumber", carried(l, "the customer (field 2)")); }
    void geophone(const ConfigLine& l);
    void force(const ConfigLine& l);
    void temperature(const ConfigLine&) {
        closeSensor();
        kind_ = SensorKind::Temperature;
    }
    void serialNumber(const ConfigLine& l);
    void slope(const ConfigLine& l);
    void date(const ConfigLine& l);

    // A line of no label the format reads: a sensor's line whose label is garbled would be
    // lost without it, so it is said.
    void passOver(const ConfigLine& l);
    // The end of the text: the last sensor closed, the geophones and the load cell required
    // where the text is a configuration text at all, and the sensors' values written.
    void finish(bool recordSeen);

private:
    // The sensor opened last has the gain the calibration computes from: a geophone or the
    // load cell without its "Slope" line is refused naming the line that opens it.
    void closeSensor();
    // The geophone or the load cell open, or none.
    SensorEntries* openSensor() {
        if (kind_ == SensorKind::Geophone) return &geophones_.back();
        if (kind_ == SensorKind::LoadCell) return &loadCell_;
        return nullptr;
    }
    std::string sensorName() const {
        return kind_ == SensorKind::Geophone ? "geophone " + std::to_string(geophones_.size()) : std::string("the load cell");
    }
    // A refusal about the sensors names the lines passed over too, since a sensor's line
    // whose label is garbled is one of them.
    std::string withPassed(std::string cause) const { return cause + passed_.note(); }
    rd::FieldPlace at(const ConfigLine& l) const { return rd::FieldPlace{state_, &path_, l.number}; }
    // A text or a value only carried along whose line is its label alone (cut before the
    // tab) is none: written as missing, said.
    std::string carried(const ConfigLine& l, std::string_view what) const {
        return l.hasValue ? std::string(l.value) : rd::CarriedNotGiven(at(l), what);
    }
    static void needValue(const ConfigLine& l) {
        if (!l.hasValue) throw rd::LineError("the " + rd::Quoted(l.label) + " line has no value after a tab");
    }
    // A sensor's entry given twice would give it two values, or another sensor's.
    void once(const ConfigLine& l, std::size_t& given) const;
    // Every geophone's gain and serial number in its place, their count, and the gains the
    // calibration computes from.
    void writeSensors();
    void writeGeophones();

    const std::string& path_;
    calibdata::PDDXFile& pddx_;
    ConverterRunState* state_;
    SensorKind kind_ = SensorKind::None;
    std::vector<SensorEntries> geophones_;
    SensorEntries loadCell_;
    rd::PassedOverLines passed_;
};

void ConfigText::geophone(const ConfigLine& l) {
    needValue(l);
    const std::optional<std::int16_t> number = gr::Whole16(l.value);
    if (!number) throw rd::LineError(gr::Fault("the geophone number", l.value, gr::kNotAWholeNumber));
    // The geophones are listed 1, 2, 3 in turn: a list of gains with a place left out, or two
    // sensors of one number, gives a sensor another one's gain.
    if (*number != static_cast<long long>(geophones_.size()) + 1)
        throw rd::LineError(withPassed("the geophone number " + std::to_string(*number) +
                                       (geophones_.empty() ? std::string(" is the file's first")
                                                           : " follows geophone " + std::to_string(geophones_.size())) +
                                       ": the geophones are numbered 1, 2, 3 in turn, each with its gain"));
    closeSensor();
    kind_ = SensorKind::Geophone;
    geophones_.emplace_back();
    geophones_.back().line = l.number;
}

void ConfigText::force(const ConfigLine& l) {
    closeSensor();
    if (loadCell_.line != 0)
        throw rd::LineError(withPassed("a second load cell (\"Force\" line), the first on line " +
                                       std::to_string(loadCell_.line)));
    kind_ = SensorKind::LoadCell;
    loadCell_.line = l.number;
}

void ConfigText::serialNumber(const ConfigLine& l) {
    SensorEntries* s = openSensor();
    if (!s) return;
    once(l, s->idLine);
    s->id = carried(l, "the serial number of " + sensorName() + " (field 2)");
    if (kind_ == SensorKind::LoadCell) Set(pddx_, kDevInfo, "LoadCellSerialNumber", s->id);
}

void ConfigText::slope(const ConfigLine& l) {
    needValue(l);
    if (SensorEntries* s = openSensor()) {
        once(l, s->slopeLine);
        s->slope = gainOf(l.value);
        // A load cell's factor lies anywhere; a geophone's gain near 1.
        if (kind_ != SensorKind::LoadCell) rd::WarnGainFarFromOne(at(l), s->slope, "the slope of " + sensorName());
        if (kind_ == SensorKind::LoadCell) Set(pddx_, kDevCal, "LoadCellCalibrationFactor", s->slope);
    } else if (const std::string slope = pointed(l.value); !plat::TrimSpaces(slope).empty() && !gr::IsNumber(slope)) {
        // A temperature sensor's slope is not read, but is a number all the same.
        throw rd::GainMisfit(gr::Fault("the slope", l.value, gr::kNotANumber));
    }
}

// A calibration date is only carried along: one that is no date is written as missing. The
// first geophone's stands for every geophone's.
void ConfigText::date(const ConfigLine& l) {
    std::string_view key;
    if (kind_ == SensorKind::Geophone && geophones_.size() == 1) key = "SensorDynamicCalibrationDate";
    else if (kind_ == SensorKind::LoadCell) key = "LoadCellCalibrationDate";
    else return;
    if (!l.hasValue) {
        Set(pddx_, kDevCal, key, rd::CarriedNotGiven(at(l), "the calibration date"));
        return;
    }
    std::optional<std::string> date = calibrationDate(l.value);
    const bool isDate = date.has_value();
    Set(pddx_, kDevCal, key,
        rd::CarriedOrMissing(at(l), isDate, isDate ? std::move(*date) : std::string(), "the calibration date", l.value,
                             gr::kNotADate));
}

void ConfigText::passOver(const ConfigLine& l) {
    passedOver(state_, path_, l.number, "the label " + rd::Quoted(l.label) + " is none the configuration text has");
    if (kind_ == SensorKind::Geophone && geophones_.back().passedLine == 0) {
        geophones_.back().passedLine = l.number;
        geophones_.back().passedLabel = l.label;
    }
    passed_.add(l.number, " " + rd::Quoted(l.label));
}

void ConfigText::once(const ConfigLine& l, std::size_t& given) const {
    if (given != 0)
        throw rd::LineError(withPassed("a second " + rd::Quoted(l.label) + " line for " + sensorName() +
                                       ", whose first is on line " + std::to_string(given) +
                                       ": a sensor whose next one's line is lost would take its value"));
    given = l.number;
}

void ConfigText::closeSensor() {
    const SensorEntries* s = openSensor();
    if (!s || (s->slopeLine != 0 && !plat::TrimSpaces(s->slope).empty())) return;
    const std::string what = kind_ == SensorKind::Geophone
                                 ? "geophone " + std::to_string(geophones_.size()) + " (its \"Geophone nr.\" line)"
                                 : std::string("the load cell (its \"Force\" line)");
    throw ConversionError(path_, withPassed("line " + std::to_string(s->line) + ": " + what + " has no " +
                                            (s->slopeLine == 0 ? "\"Slope\" line" : "value in its \"Slope\" line") +
                                            ": its gain, which the calibration computes from, is not given"));
}

void ConfigText::finish(bool recordSeen) {
    closeSensor();
    // The calibration computes from the gains of the geophones and the load cell: a file
    // that gives none of either is refused (its "Force" or first "Geophone nr." line lost).
    if (recordSeen && (geophones_.empty() || loadCell_.line == 0))
        throw ConversionError(path_, withPassed(std::string("the file gives no ") +
                                                (geophones_.empty() ? "geophone (no \"Geophone nr.\" line)"
                                                                    : "load cell (no \"Force\" line)") +
                                                ": its gain, which the calibration computes from, is not given"));
    writeSensors();
}

void ConfigText::writeSensors() {
    if (!geophones_.empty()) writeGeophones();
    Set(pddx_, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(static_cast<long long>(geophones_.size())));
    Set(pddx_, kDevCal, "SensorCalibrationCenterGain", rd::Element(pddx_, kDevCal, "SensorDynamicCalibrationFactor").Value());
    Set(pddx_, kDevCal, "LoadCellCalibrationCenterGain", rd::Element(pddx_, kDevCal, "LoadCellCalibrationFactor").Value());
}

// A serial number not given leaves its place empty. A geophone without its "ID" line where
// a line of it was passed over may have lost its serial number to a garbled label: the list
// is then not as written, and is written as missing, said naming that line.
void ConfigText::writeGeophones() {
    std::string ids, slopes;
    bool anyId = false;
    const SensorEntries* lost = nullptr;
    for (std::size_t i = 0; i < geophones_.size(); ++i) {
        join(ids, geophones_[i].id, i == 0);
        join(slopes, geophones_[i].slope, i == 0);
        anyId = anyId || geophones_[i].idLine != 0;
        if (!lost && geophones_[i].idLine == 0 && geophones_[i].passedLine != 0) lost = &geophones_[i];
    }
    if (anyId && lost) {
        if (state_)
            state_->Warnings.push_back(
                path_ + ": line " + std::to_string(lost->passedLine) + ": geophone " +
                std::to_string(lost - geophones_.data() + 1) + " has no \"ID\" line, perhaps this one, whose label " +
                rd::Quoted(lost->passedLabel) +
                " is garbled: the geophones' serial numbers (\"SensorSerialNumbers\") written as missing");
        ids.clear();
    }
    if (anyId) Set(pddx_, kDevInfo, "SensorSerialNumbers", std::move(ids));
    Set(pddx_, kDevCal, "SensorDynamicCalibrationFactor", std::move(slopes));
}

// The configuration text's labels (compared with case, after the blanks that end them), and
// the rule each line of one follows.
struct ConfigLabel {
    std::string_view label;
    void (ConfigText::*apply)(const ConfigLine&);
};
constexpr ConfigLabel kConfigLabels[] = {
    {"Customer", &ConfigText::customer},         {"Geophone nr.", &ConfigText::geophone},
    {"Force", &ConfigText::force},               {"Air temp.", &ConfigText::temperature},
    {"Surface temp.", &ConfigText::temperature}, {"Manual temp.", &ConfigText::temperature},
    {"ID", &ConfigText::serialNumber},           {"Slope", &ConfigText::slope},
    {"[dd/mm/yy]", &ConfigText::date},
};

}  // namespace

void CarlBroIniReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    const rd::RunStateForRead forRead(State, state);
    ReadText(plat::readFileBytes(path), path, pddx);
}

void CarlBroIniReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx) {
    RecordSeen = false;
    ConfigText text(path, pddx, State);
    rd::ForEachLine(bytes, path, [&](std::string_view line, std::size_t number) {
        if (plat::TrimSpacesAndTabs(line).empty()) return;
        const ConfigLine l = splitConfigLine(line, number);
        const auto rule = std::find_if(std::begin(kConfigLabels), std::end(kConfigLabels),
                                       [&](const ConfigLabel& c) { return c.label == l.label; });
        if (rule == std::end(kConfigLabels)) return text.passOver(l);
        RecordSeen = true;
        (text.*rule->apply)(l);
    });
    text.finish(RecordSeen);
    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".TXT", ".DDX"));
    writeDevice(pddx);
}

std::unique_ptr<ConverterReader> MakeCarlBroFwdReader() { return std::make_unique<CarlBroFwdReader>(); }
std::unique_ptr<ConverterReader> MakeCarlBroIniReader() { return std::make_unique<CarlBroIniReader>(); }

void ReadCarlBroFWD(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    CarlBroFwdReader().Read(path, pddx, state);
}
void ReadCarlBroIni(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    CarlBroIniReader().Read(path, pddx, state);
}

CarlBroFwdReader::CarlBroFwdReader() = default;

}  // namespace velkorn
