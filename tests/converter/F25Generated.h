#pragma once
// Dynatest F25 files generated over the kind of every record, each with the data set it must
// convert to: every key of every section, and the line that gives it.
//
// The records stand in the shapes FWD software writes them (the field file's twin under
// tests/data/converter), or in another program's (its X- and Y-axis records of 21 fields:
// the radius or diameter, six positions and thirteen "N0"; sensor records of serial, a number
// and one gain; drops without the field after the deflections). What varies is what devices
// write in each place: the hour and minute of every station (00 included), the end record's
// date with its weekday and day of the year, the GPS position and its two counts, the lane (a
// quoted text, a whole number, "NA", nothing), the comment (or an empty field ending the
// record), the temperatures ("N0" for one not measured), the units, the sensor count, the
// drops' numbering and the time-history blocks.
#include "converter/ConverterPDDX.h"
#include "tests/converter/ReaderCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace f25gen {

struct Clock {
    int hour = 0;
    int minute = 0;
};
struct Day {
    int year = 2019;  // four digits
    int month = 1;
    int day = 1;
};

enum class Lane : std::uint8_t { Quoted, Whole, NotAvailable, Empty };

struct Station {
    std::string station;  // as written, without the blanks before it
    Day date;
    Clock time;
    Lane lane = Lane::Quoted;
    int laneNumber = 1;
    bool gps = true;
    std::string latitude, longitude, altitude;
    std::string gpsTime = "0";       // the GPS record's field 3: 0, or its time of day (hhmmss)
    int satellites = 4, fixes = 10;  // the GPS record's two counts
    int quality = 100;               // and the whole number after them
    std::string precision = "0.9";   // its last field: tenths, or a whole number
    bool records = true;             // its comment and temperature records given
    std::string comment;             // empty: the comment record ends in an empty field
    std::string temperatures[3];     // fields 3, 4 and 5 (mid-depth, surface, air); "N0" not measured
    std::vector<std::string> dropNumbers;
    int samples = 0;  // time-history samples after its last drop (none: no drop-history block)
};

struct Plan {
    std::string name;           // says which file it is, in every failure message
    bool otherProgram = false;  // the other program's shapes (six sensors)
    bool metric = true;
    int stationUnit = 2;  // the station unit code (2 to 9)
    Day end;
    Clock endTime;
    std::string loadCellGain = "1.003", loadCellFactor = "1.000";
    bool pavementType = false;  // the facility record gives the pavement type
    std::vector<Station> stations;
};

// A key the data set must hold, its value, and the line (from 1) that gives it (0: every
// data set holds it).
struct Value {
    std::string value;
    std::size_t line = 0;
};

struct File {
    std::string name;
    bool otherProgram = false;  // in the other program's shapes
    std::vector<std::string> lines;
    // The record number of each line as its kind ("5301", "5201" for every sensor record,
    // "5041" for the text records), "drop" or "sample".
    std::vector<std::string> kinds;
    std::map<std::string, Value> expected;  // by "section/key", as readertest::OutputElements
};

inline std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
inline std::string three(int v) { return (v < 100 ? "0" : "") + two(v); }
// `tenths` / 10 with one decimal ("-3.5").
inline std::string tenths(int tenths) {
    const int a = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}
inline std::string dateText(const Day& d) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return two(d.day) + "-" + months[d.month - 1] + "-" + std::to_string(d.year);
}
inline std::string timeText(const Clock& c) { return two(c.hour) + ":" + two(c.minute) + ":00"; }
inline std::chrono::year_month_day ymd(const Day& d) {
    return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                       std::chrono::day{static_cast<unsigned>(d.day)}};
}
// Monday 1 to Sunday 7, as the end record writes its weekday.
inline int weekday(const Day& d) {
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{ymd(d)}}.iso_encoding());
}
inline int dayOfYear(const Day& d) {
    const std::chrono::sys_days first{std::chrono::year_month_day{ymd(d).year(), std::chrono::January, std::chrono::day{1}}};
    return static_cast<int>((std::chrono::sys_days{ymd(d)} - first).count()) + 1;
}
inline Day dayAfter(const Day& d, int days) {
    const std::chrono::year_month_day n{std::chrono::sys_days{ymd(d)} + std::chrono::days{days}};
    return {static_cast<int>(n.year()), static_cast<int>(static_cast<unsigned>(n.month())),
            static_cast<int>(static_cast<unsigned>(n.day()))};
}
inline const char* weekdayName(int iso) {
    static const char* const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return names[iso - 1];
}

// The data set of a fresh conversion, before any record: what every converted file holds.
inline std::map<std::string, Value> freshValues() {
    std::map<std::string, Value> m;
    const calibdata::PDDXFile fresh(velkorn::VelkornPDDXSchema());
    for (const auto& [key, value] : readertest::OutputElements(velkorn::PDDXOutput(fresh))) m[key] = {value, 0};
    return m;
}

// Writes a file's lines, and the keys each gives.

class Writer {
public:
    explicit Writer(File& f) : f_(f) {}
    void line(std::string text, std::string kind) {
        f_.lines.push_back(std::move(text));
        f_.kinds.push_back(std::move(kind));
    }
    void set(const std::string& section, const std::string& key, std::string value) {
        f_.expected[section + "/" + key] = {std::move(value), f_.lines.size()};
    }
    void append(const std::string& section, const std::string& key, const std::string& item) {
        Value& v = f_.expected[section + "/" + key];
        v.value = v.value.empty() ? item : v.value + ", " + item;
        v.line = f_.lines.size();
    }

private:
    File& f_;
};

inline constexpr char kPath[] = "t/RUN.F25";

inline File Generate(const Plan& s) {
    using namespace readertest;
    File f;
    f.name = s.name;
    f.otherProgram = s.otherProgram;
    f.expected = freshValues();
    Writer w(f);
    const bool other = s.otherProgram;
    const int sensors = other ? 6 : 9;
    const std::string T = "Test Location ";

    // The header.
    w.line(other ? "5001,3.5,1,40, 3, 1,\"Road export     \"" : "5001,FWDWIN  ,1,40, 3, 1,\"Field export    \"", "5001");
    w.set(OPS, "SoftwareVersion", other ? "3.5" : "FWDWIN");
    w.line(other ? "5002,\"F25     \",\"8020-104\",\"Unit 2  \"" : "5002,\"F25     \",\"8012-061\",\"Unit 1  \"", "5002");
    w.set(DI, "DeviceSerialNumber", other ? "8020-104" : "8012-061");
    w.set(DI, "DeviceModelNumber", other ? "8020" : "8012");
    w.line("5003,\"OPERATOR\",\"STANDARD\",\"FIELD 1 \",\"F25\"", "5003");
    {
        const std::string u = s.metric ? "0" : "1", p = s.metric ? "0" : "1";
        w.line("5010," + u + ",0,0,0," + u + "," + u + ",0," + std::to_string(s.stationUnit) + ",0,0," + p +
                   ",0,0,0,0,0,0,0,0,0,0,\"M25\"",
               "5010");
        static const char* const stationUnits[] = {"meter, meter, millimeter", "kilometer, meter, meter",
                                                   "inch, inch ,inch",         "foot, inch, inch",
                                                   "yard, inch, inch",         "mile, inch, inch",
                                                   "mile, inch, inch",         "mile-feet, inch, inch"};
        w.set(U, "TemperatureUnits", s.metric ? "Celsius" : "Fahrenheit");
        w.set(U, "DeflectionUnits", s.metric ? "micron" : "mil");
        w.set(U, "SensorsLocationUnits", s.metric ? "millimeter" : "inch");
        w.set(U, "TestLocationUnits", stationUnits[s.stationUnit - 2]);
        w.set(U, "LoadUnits", s.metric ? "kilo-Pascal" : "pound-force per square inch");
        // The last unit code that names a unit says whether the plate's radius is in millimetres.
        w.set(U, "LoadPlateRadiusUnits", s.metric ? "millimeter" : "inch");
    }
    {
        const int wd = weekday(s.end);
        w.line("5011,0,1," + std::to_string(s.end.year) + "," + two(s.end.month) + "," + two(s.end.day) + "," +
                   two(s.endTime.hour) + "," + two(s.endTime.minute) + "," + std::to_string(wd) + ",\"" +
                   weekdayName(wd) + "\"," + three(dayOfYear(s.end)),
               "5011");
        w.set(OPS, "EndDate", dateText(s.end));
        w.set(OPS, "EndTime", timeText(s.endTime));
    }
    // The positions, then "N0" in every other place: 18 places, or the other program's 19.
    const std::vector<std::string> x = s.metric ? std::vector<std::string>{"0", "200", "300", "450", "600", "900", "1200", "1500", "1800"}
                                                : std::vector<std::string>{"0", "8", "12", "18", "24", "36", "48", "60", "72"};
    const std::string radius = s.metric ? "150" : "5.9", diameter = s.metric ? "300" : "11.8";
    const int places = other ? 19 : 18;
    {
        std::string l = "5020," + radius, list;
        for (int k = 0; k < places; ++k) {
            l += k < sensors ? "," + x[static_cast<std::size_t>(k)] : std::string(",N0    ");
            if (k < sensors) list += (k ? ", " : "") + x[static_cast<std::size_t>(k)];
        }
        w.line(l, "5020");
        w.set(DC, "LoadPlateRadius", radius);
        w.set(DC, "DeflectionSensorXAxisDistances", list);
        w.set(DC, "NumberOfDeflectionSensors", std::to_string(sensors));
        l = "5021," + diameter;
        list.clear();
        for (int k = 0; k < places; ++k) {
            l += k < sensors ? std::string(",0") : std::string(",N0    ");
            if (k < sensors) list += k ? ", 0" : "0";
        }
        w.line(l, "5021");
        w.set(DC, "LoadPlateRadius", radius);
        w.set(DC, "DeflectionSensorYAxisDistances", list);
        w.set(DC, "NumberOfDeflectionSensors", std::to_string(sensors));
    }
    w.line(other ? "5022,0, 150, 151,   40,   80,  160,  320,\"ROAD-2        \"," : "5022,0, 150, 151,   40,   80,  160,  320,\"FIELD-1       \"", "5022");
    w.line("5023,0,0,0,0,0,0,0,0,0,0", "5023");
    w.line("5024,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "5024");
    w.line("5029,0,0,0,0", "5029");
    w.line("5030,\"K. O'Field\"", "5030");
    w.set(OPS, "OperatorName", "K. OField");
    w.line(s.pavementType ? "5031,\"Route 12\",0,0,\"AC\"" : "5031,\"Route 12\"", "5031");
    w.set(LOC, "FacilityName", "Route 12");
    if (s.pavementType) w.set(LOC, "PavementType", "AC");
    w.line("5032,\"Sec 12\"", "5032");
    w.set(LOC, "SectionName", "Sec 12");
    if (!other)
        for (int k = 1; k <= 4; ++k) w.line("504" + std::to_string(k) + ",\"                \"", "5041");
    w.line("5200,\"9410\",0, " + s.loadCellGain + ", " + s.loadCellFactor + ",  0.02,  7.129", "5200");
    w.set(DI, "LoadCellSerialNumber", "9410");
    w.set(CAL, "LoadCellCalibrationCenterGain", s.loadCellGain);
    w.set(CAL, "LoadCellCalibrationFactor", s.loadCellFactor);
    static const char* const gains[] = {"1.000", "1.001", "0.998", "1.002", "0.9987", "1.0103", "1.004", "0.995", "1.008"};
    for (int k = 1; k <= 18; ++k) {
        const std::string number = std::to_string(5200 + k);
        if (k > sensors) {
            w.line(number + (other ? ",\"NA      \",1.000,1.000E+000" : ",\"NA      \",0,1.000, 1.000"), "5201");
            continue;
        }
        const std::string serial = (other ? "D" : "70") + std::to_string(k);
        const std::string gain = gains[k - 1];
        if (other) {
            w.line(number + ",\"" + serial + "      \",1.000," + gain, "5201");
        } else {
            w.line(number + ",\"" + serial + "    \",0," + gain + ", 1.000", "5201");
            w.append(CAL, "SensorReferenceCalibrationFactor", "1.000");
        }
        w.append(DI, "SensorSerialNumbers", serial);
        w.append(CAL, "SensorCalibrationCenterGain", gain);
    }
    // The first station record opens no test location.
    w.line("5301,0,0,0,0,     0.000,0,0,\"        \",2019,06,18,10,30", "5301");

    bool historyTyped = false;
    std::size_t n = 0;
    for (const Station& st : s.stations) {
        const std::string loc = T + std::to_string(++n);
        if (st.gps)
            w.line("5280,0," + std::string(st.gpsTime.size() < 6 ? 6 - st.gpsTime.size() : 0, ' ') + st.gpsTime + "," +
                       st.latitude + "," + st.longitude + ",  " + st.altitude + ", " + std::to_string(st.satellites) +
                       ", " + std::to_string(st.fixes) + ", " + std::to_string(st.quality) + ",  " + st.precision,
                   "5280");
        std::string lane;
        switch (st.lane) {
        case Lane::Quoted: lane = "\"L" + std::to_string(st.laneNumber) + "      \""; break;
        case Lane::Whole: lane = std::to_string(st.laneNumber); break;
        case Lane::NotAvailable: lane = "NA      "; break;
        case Lane::Empty: break;
        }
        w.line("5301,1,1,4,2,   " + st.station + ",1,1," + lane + "," + std::to_string(st.date.year) + "," +
                   two(st.date.month) + "," + two(st.date.day) + "," + two(st.time.hour) + "," + two(st.time.minute),
               "5301");
        w.set(DD, "NumberOfTestLocations", std::to_string(n));
        if (n == 1) {
            w.set(OPS, "StartDate", dateText(st.date));
            w.set(OPS, "StartTime", timeText(st.time));
        }
        w.set(loc, "TestLocation", st.station + ", 0, 0");
        w.set(loc, "TestTime", timeText(st.time));
        switch (st.lane) {
        case Lane::Quoted: w.set(loc, "TestLane", "L" + std::to_string(st.laneNumber)); break;
        case Lane::Whole: w.set(loc, "TestLane", std::to_string(st.laneNumber)); break;
        case Lane::NotAvailable: w.set(loc, "TestLane", "NA"); break;
        case Lane::Empty: break;
        }
        if (st.gps) {
            // The position read just before the station record is the station's.
            f.expected[loc + "/GPSLocation"] = {st.latitude + ", " + st.longitude + ", " + st.altitude,
                                                f.lines.size() - 1};
        }
        if (st.records) {
            w.line("5302,0,0,A,p,0,0,1,0," + (st.comment.empty() ? std::string() : "\"" + st.comment + "\""), "5302");
            if (!st.comment.empty()) w.set(loc, "TestComment", st.comment);
            const std::string* t = st.temperatures;
            w.line("5303,0,  " + t[0] + ",  " + t[1] + ",  " + t[2], "5303");
            auto shown = [](const std::string& v) { return v == "N0" ? std::string() : v; };
            w.set(loc, "TestTemperatures", shown(t[2]) + ", " + shown(t[1]) + ", " + shown(t[0]));
            static const char* const uses[] = {"air", "surface", "mid-depth"};
            int count = 0;
            std::string use;
            for (int i = 2; i >= 0; --i)
                if (t[i] != "N0") {
                    use += (count ? ", " : "") + std::string(uses[count]);
                    ++count;
                }
            w.set(DC, "NumberOfTemperatureSensors", std::to_string(count));
            if (count > 0) w.set(DC, "TemperatureSensorUse", use);
        }
        int d = 0;
        for (const std::string& number : st.dropNumbers) {
            ++d;
            const int load = 500 + (static_cast<int>(n) * 37 + d * 11) % 400;
            const std::string loadText = "0" + std::to_string(load);
            std::string l = std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + ",  " + loadText;
            std::string drop = loadText;
            for (int k = 0; k < sensors; ++k) {
                const std::string v = tenths(900 - 80 * k + (d * 7 + static_cast<int>(n) * 3 + k) % 50);
                l += ",  " + v;
                drop += ", " + v;
            }
            if (!other) l += ", 29.750";
            w.line(l, "drop");
            w.set(loc, "DropData_" + std::to_string(d), drop);
            w.set(loc, "NumberOfDrops", std::to_string(d));
        }
        if (st.samples > 0) {
            w.line("5185,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  " + std::to_string(st.samples),
                   "5185");
            if (!historyTyped) w.set(loc, "DropHistoryType", "load and deflections");
            historyTyped = true;
            for (int k = 1; k <= st.samples; ++k) {
                std::string l = " " + std::to_string(k / 15) + "." + three(k % 15 * 67) + ",   " + tenths(k * 100);
                std::string sample = tenths(k * 100);
                for (int i = 0; i < sensors; ++i) {
                    const std::string v = tenths(k * 10 + i * 10);
                    l += ",  " + v;
                    sample += ", " + v;
                }
                w.line(l, "sample");
                w.set(loc, "DropHistoryData_" + std::to_string(d) + "_" + std::to_string(k), sample);
            }
        }
    }
    // What the reader sets once the file is read.
    f.expected[std::string(OPS) + "/FileName"] = {"t/RUN.DDX", 0};
    f.expected[std::string(DI) + "/DeviceDesignationName"] = {"Dynatest FWD", 0};
    f.expected[std::string(U) + "/GPSUnits"] = {"degree, degree, meter", 0};
    f.expected[std::string(U) + "/DropHistoryDataFrequencyUnits"] = {"Hertz", 0};
    return f;
}

// A station of the field at `time` on `date`, drawn from `rng`: its position, lane, comment,
// temperatures and drops vary over what devices write.
inline Station FieldStation(std::mt19937& rng, int index, Day date, Clock time, int drops) {
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Station st;
    st.date = date;
    st.time = time;
    // A station with three decimals, or a whole number of metres.
    st.station = pick(6) == 0 ? std::to_string(index * 25 + pick(10)) : std::to_string(index / 8) + "." + three(index * 125 % 1000);
    st.lane = static_cast<Lane>(pick(4));
    st.laneNumber = 1 + pick(4);
    st.gps = pick(8) != 0;
    auto coordinate = [&](int degrees, bool sign) {
        const bool negative = pick(3) == 0;
        std::string digits = std::to_string(pick(10000000));
        digits = std::string(7 - digits.size(), '0') + digits;
        std::string whole = std::to_string(pick(degrees));
        if (degrees > 90) whole = std::string(3 - whole.size(), '0') + whole;
        return std::string(negative ? "-" : sign ? "+" : "") + whole + "." + digits;
    };
    st.latitude = coordinate(90, pick(2) == 0);
    st.longitude = coordinate(180, pick(2) == 0);
    st.altitude = tenths(pick(30000) - 300);
    st.satellites = 3 + pick(10);
    st.fixes = 1 + pick(20);
    st.quality = pick(2) == 0 ? 100 : pick(100);
    st.precision = pick(3) == 0 ? std::to_string(1 + pick(3)) : tenths(5 + pick(30));
    if (pick(2) == 0) st.gpsTime = two(time.hour) + two(time.minute) + two(pick(60));
    static const char* const comments[] = {"dry", "wet", "Crack", "Joint, sealed", "Bridge deck"};
    st.comment = pick(3) == 0 ? std::string() : std::string(comments[pick(5)]);
    for (std::string& t : st.temperatures) t = pick(7) == 0 ? std::string("N0") : tenths(pick(500) - 100);
    // Drops numbered in order, or by their drop height.
    const bool byHeight = pick(3) == 0;
    for (int d = 1; d <= drops; ++d) st.dropNumbers.push_back(std::to_string(byHeight ? (d + 1) / 2 : d));
    return st;
}

// How a file converts: refused (the cause, which names the line), or the data set as the
// converter writes it and the warnings.
struct Converted {
    std::optional<std::string> refusal;
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;
};

inline Converted Convert(const std::vector<std::string>& lines) {
    velkorn::ConverterRunState state;
    state.Settings.NumSensors = 1;
    const readertest::Outcome o = readertest::ReadOutcome(1, readertest::JoinLines(lines), kPath, state);
    if (!o.written) return {o.cause, {}, o.warnings};
    return {std::nullopt, readertest::OutputElements(o.output), o.warnings};
}

// Line `line` (from 1) of `lines` as a message shows it.
inline std::string Shown(const std::vector<std::string>& lines, std::size_t line) {
    if (line == 0 || line > lines.size()) return "(the file as a whole)";
    return "line " + std::to_string(line) + " \"" + lines[line - 1] + "\"";
}

// Every key whose converted value is not the one the file gives: the key, the line that gives
// it, its value and the converted one (the first `most`, and how many in all); empty where
// the data sets agree, key for key.
inline std::string Differences(const File& f, const std::map<std::string, std::string>& got,
                               const std::vector<std::string>& lines, std::size_t most = 6) {
    std::string out;
    std::size_t count = 0;
    auto note = [&](const std::string& text) {
        if (count++ < most) out += "\n    " + text;
    };
    for (const auto& [key, v] : f.expected) {
        const auto it = got.find(key);
        if (it == got.end())
            note(key + ": " + Shown(lines, v.line) + " gives \"" + v.value + "\", not written");
        else if (it->second != v.value)
            note(key + ": " + Shown(lines, v.line) + " gives \"" + v.value + "\", written \"" + it->second + "\"");
    }
    for (const auto& [key, value] : got)
        if (!f.expected.count(key)) note(key + ": no line gives it, written \"" + value + "\"");
    if (count > most) out += "\n    ... " + std::to_string(count - most) + " more keys";
    return count == 0 ? std::string() : std::to_string(count) + " keys differ:" + out;
}

}  // namespace f25gen
