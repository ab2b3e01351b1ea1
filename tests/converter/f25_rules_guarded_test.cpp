// Rules of the F25 reader (and of the gain warning every reader gives), each on the input where
// it matters: the end record judged again at the file's end where it came before the file
// showed its writer's added fields; a gain far from 1 in every reader that reads gains; the
// bounds of the plate's radius and diameter and of a GPS position where they choose between
// two readings of a record; the day of the year of a leap year's last day; the sensor records
// settling a position record that reads two ways; what the file has shown learned again after
// quiet records; the "N0" marker's last place.
#include "tests/converter/CommandLineConversion.h"
#include "tests/converter/F25Generated.h"
#include "tests/converter/FieldRoles.h"
#include "tests/support/CaseRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

namespace rulesguarded {
namespace {

using readertest::F25Read;
using readertest::ReadF25Lines;

// ---- The end record, held and judged again at the file's end ----

// Fields a writer adds at the end of every record.
const char* const kAddedFields[] = {",-1", ",x", ",1.5", ",2014", ",0.0", ",0", ",-1,-1", ",x,y", ",2014,x", ",0,-1"};

// `lines` with `added` at the end of every line that `which` takes (by its index).
std::vector<std::string> withAdded(std::vector<std::string> lines, const std::string& added, auto&& which) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && which(i)) lines[i] += added;
    return lines;
}

// The warnings that name line `line` (from 1).
std::vector<std::string> naming(const std::vector<std::string>& warnings, std::size_t line) {
    std::vector<std::string> out;
    for (const std::string& w : warnings)
        if (w.find(": line " + std::to_string(line) + ":") != std::string::npos) out.push_back(w);
    return out;
}

// FieldF25.F25 writes its header records short of their layout and its end record stops at its
// minute: lengthened at every line, its end record comes before the file shows the added
// fields, and is read with them passed over once the file has shown them.
TEST(HeldEndRecord, FieldSampleLengthenedAtEveryLineKeepsItsEndDateAndTime) {
    const std::vector<std::string> plain = readertest::DataLines("converter/FieldF25.F25");
    const F25Read before = ReadF25Lines(plain);
    ASSERT_FALSE(before.refusal) << *before.refusal;
    ASSERT_EQ(before.values.at("Operations Information/EndDate"), "18-Jun-2019");
    const std::size_t end = readertest::LineStarting(plain, "5011") + 1;
    for (const char* added : kAddedFields) {
        SCOPED_TRACE(std::string("\"") + added + "\" added to every line");
        const F25Read r = ReadF25Lines(withAdded(plain, added, [](std::size_t) { return true; }));
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_EQ(r.values, before.values);
        EXPECT_LE(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
        EXPECT_TRUE(naming(r.warnings, end).empty()) << testing::PrintToString(r.warnings);
    }
}

// Generated files of both shapes with their header records (5001 to 5010) written short of
// their layout and their end record stopping at its minute, every record lengthened: every
// value of the file as written short, and no warning at the end record.
TEST(HeldEndRecord, GeneratedFilesWithShortHeadersLengthenedKeepEveryValue) {
    for (const bool otherProgram : {false, true})
        for (int i = 0; i < 3; ++i) {
            std::mt19937 rng(5011 + static_cast<unsigned>(i));
            f25gen::Plan plan;
            plan.name = std::string(otherProgram ? "the other program's" : "FWD software's") + " file " + std::to_string(i);
            plan.otherProgram = otherProgram;
            plan.end = f25gen::dayAfter({2023, 12, 30}, i * 3);
            plan.endTime = {i * 7, 59 - i};
            for (int k = 0; k < 3; ++k) plan.stations.push_back(f25gen::FieldStation(rng, k, plan.end, {8, k}, 2));
            const f25gen::File f = f25gen::Generate(plan);
            // Short of their layout as field files write them: the software and serial records
            // at their third field, the units at the load unit's, the end record at its minute.
            std::vector<std::string> shortLines = f.lines;
            for (std::size_t l = 0; l < f.lines.size(); ++l) {
                const std::size_t keep = f.kinds[l] == "5001" || f.kinds[l] == "5002" ? 3
                                         : f.kinds[l] == "5010"                      ? 12
                                         : f.kinds[l] == "5011"                      ? 8
                                                                                     : 0;
                if (keep == 0) continue;
                std::vector<std::string> fields = readertest::FieldsOf(f.lines[l]);
                fields.resize(keep);
                shortLines[l] = readertest::JoinFields(fields);
            }
            const F25Read plainRead = ReadF25Lines(shortLines);
            ASSERT_FALSE(plainRead.refusal) << plan.name << ": " << *plainRead.refusal;
            ASSERT_EQ(plainRead.values.at("Operations Information/EndTime"), f25gen::timeText(plan.endTime));
            const std::size_t end = readertest::LineStarting(shortLines, "5011") + 1;
            for (const char* added : kAddedFields) {
                SCOPED_TRACE(plan.name + " written short, \"" + added + "\" added to every record");
                const std::vector<std::string> lines =
                    withAdded(shortLines, added, [&f](std::size_t l) { return readertest::IsF25FormatRecord(f.lines[l]); });
                const F25Read r = ReadF25Lines(lines);
                ASSERT_FALSE(r.refusal) << *r.refusal;
                EXPECT_EQ(r.values, plainRead.values);
                EXPECT_LE(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
                EXPECT_TRUE(naming(r.warnings, end).empty()) << testing::PrintToString(r.warnings);
            }
        }
}

// ---- A gain far from 1, in every reader that reads gains ----

// A gain of a sample file: its reader, the line and the text of the gain in it (the first of
// `from` on the line, `gain` within it), and whether a gain far from 1 is warned there (a
// sensor's gain, the load cell's gain) or read without a word (the load cell's factor).
struct GainPlace {
    const char* name;
    int code;
    const char* file;
    std::size_t line;
    const char* from;
    const char* gain;
    bool nearOne;
};
const GainPlace kGainPlaces[] = {
    {"F25LoadCellGain", 1, "FieldF25.F25", 10, "  , 1.003, 1.000", "1.003", true},
    {"F25LoadCellFactor", 1, "FieldF25.F25", 10, "  , 1.003, 1.000", "1.000", false},
    {"F25FirstSensorGain", 1, "FieldF25.F25", 11, ",1.000, 1.000", "1.000", true},
    {"F25SensorGain", 1, "FieldF25.F25", 13, ",1.002, 1.000", "1.002", true},
    {"F25SensorFactor", 1, "FieldF25.F25", 13, ",1.002, 1.000", "1.000", true},
    {"F25OtherProgramsSensorGain", 1, "ExportF25.F25", 0, nullptr, nullptr, true},
    {"JilsParSensorGain", 7, "SETUP.PAR", 5, "1.01,1.02,1.03", "1.02", true},
    {"JilsCfgLoadCellGain", 10, "LOAD.CFG", 13, "1.0123", "1.0123", true},
    {"CarlBroGeophoneSlope", 4, "CB7.TXT", 8, "1,0111", "1,0111", true},
    {"CarlBroLoadCellSlope", 4, "CB7.TXT", 17, "0,998", "0,998", false},
};

// Gains at the bounds of "near 1" and past them: a gain whose decimal point was lost, one of
// five times, each bound and the numbers just past it (in the file's own notation).
struct GainValue {
    const char* text;
    bool far;
};
const GainValue kGainValues[] = {
    {"1001", true}, {"5.003", true}, {"0.5", false}, {"0.4999", true}, {"2", false},
    {"2.0001", true}, {"1.999", false}, {"0.501", false}, {"20", true}, {"0.05", true},
};

using FarGains = skmtest::Rows;

// The line of the other program's sample that holds its third sensor's gain, and that gain.
std::pair<std::size_t, std::string> otherProgramsGain(const std::string& text) {
    const std::vector<std::string> lines = readertest::SplitLines(text);
    const std::size_t i = readertest::LineStarting(lines, "5203,");
    return {i + 1, readertest::FieldsOf(lines[i]).back()};
}

TEST_P(FarGains, AreWarnedNamingTheirLineInEveryReaderAndReadAsWritten) {
    const GainPlace& c = skmtest::caseOf<GainPlace>();
    const std::string plain = convtest::SampleFile(c.file);
    std::size_t line = c.line;
    std::string from = c.from ? c.from : "", gain = c.gain ? c.gain : "";
    if (!c.from) {
        std::tie(line, gain) = otherProgramsGain(plain);
        from = "," + gain;
    }
    const bool commas = c.code == 4;
    for (const GainValue& v : kGainValues) {
        std::string text = v.text;
        if (commas) std::replace(text.begin(), text.end(), '.', ',');
        std::string to = from;
        to.replace(to.find(gain), gain.size(), text);
        const std::string edited = readertest::EditLine(plain, line, from, to);
        ASSERT_NE(edited, plain) << c.name << ": line " << line << " has no " << from;
        SCOPED_TRACE(std::string(c.name) + " \"" + text + "\" at line " + std::to_string(line));
        velkorn::ConverterRunState state;
        state.Settings.NumSensors = 1;
        const readertest::Outcome r = readertest::ReadOutcome(c.code, edited, "t/GAIN.X", state);
        ASSERT_TRUE(r.written) << r.error;
        // Read as written (a comma the reader's notation writes as a point).
        EXPECT_NE(r.output.find(v.text), std::string::npos) << "read as written";
        std::vector<std::string> far;
        for (const std::string& w : r.warnings)
            if (w.find("lies far from 1") != std::string::npos) far.push_back(w);
        if (!(c.nearOne && v.far)) {
            EXPECT_TRUE(far.empty()) << testing::PrintToString(far);
            continue;
        }
        ASSERT_EQ(far.size(), 1u) << testing::PrintToString(r.warnings);
        EXPECT_EQ(far[0].rfind("t/GAIN.X: line " + std::to_string(line) + ": ", 0), 0u) << far[0];
        EXPECT_NE(far[0].find("\"" + std::string(v.text) + "\""), std::string::npos) << far[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FarGains, skmtest::rowsOf(kGainPlaces), skmtest::caseName<GainPlace>);

// ---- Bounds and the sensor count, where they choose a record's reading ----

// A record of FieldF25Shaped.F25 (FWD software's shapes, metric, nine sensors) written in its
// place, and how the file then reads: refused naming its line, or these keys and values, and
// whether a value of it is written as missing with a warning naming its line.
struct RecordCase {
    const char* name;
    std::size_t line;
    const char* record;
    bool refused;
    std::vector<std::pair<std::string, std::string>> values = {};
    bool missing = false;
};

constexpr char kX[] = "Device Configuration/DeflectionSensorXAxisDistances",
               kCount[] = "Device Configuration/NumberOfDeflectionSensors",
               kRadius[] = "Device Configuration/LoadPlateRadius", kGps2[] = "Test Location 2/GPSLocation",
               kEndDate[] = "Operations Information/EndDate";
constexpr char kNine[] = "0, 200, 300, 450, 600, 900, 1200, 1500, 1800";
#define N0S9 ",N0    ,N0    ,N0    ,N0    ,N0    ,N0    ,N0    ,N0    ,N0    "

const RecordCase kRecordCases[] = {
    // The plate radius (20 to 1000 mm) in a position record one field longer than its layout,
    // which reads as written and with "1000,0" or "0,200" read as one number: the sensor
    // records settle it where the radius fits; past the bound no reading fits.
    {"RadiusAtItsBound", 6, "5020,1000,0,200,300,450,600,900,1200,1500,1800" N0S9 ",-1", false,
     {{kX, kNine}, {kCount, "9"}}},
    {"RadiusPastItsBound", 6, "5020,1001,0,200,300,450,600,900,1200,1500,1800" N0S9 ",-1", true},
    {"RadiusAtItsLowerBound", 6, "5020,20,0,200,300,450,600,900,1200,1500,1800" N0S9 ",-1", false,
     {{kX, kNine}, {kCount, "9"}}},
    {"RadiusUnderItsLowerBound", 6, "5020,19,0,200,300,450,600,900,1200,1500,1800" N0S9 ",-1", true},
    // The diameter (40 to 2000 mm), the radius its half.
    {"DiameterAtItsLowerBound", 7, "5021,40,0,0,0,0,0,0,0,0,0" N0S9 ",-1", false, {{kRadius, "20"}, {kCount, "9"}}},
    {"DiameterUnderItsLowerBound", 7, "5021,39,0,0,0,0,0,0,0,0,0" N0S9 ",-1", true},
    {"DiameterAtItsBound", 7, "5021,2000,0,0,0,0,0,0,0,0,0" N0S9 ",-1", false, {{kRadius, "1000"}}},
    {"DiameterPastItsBound", 7, "5021,2001,0,0,0,0,0,0,0,0,0" N0S9 ",-1", true},
    // The sensor records settle a position record that reads two ways: as written, nine
    // positions for nine sensors.
    {"PositionsSettledAsWritten", 6, "5020,150,0,200,300,450,600,900,1200,1500,1800" N0S9 ",-1", false,
     {{kX, kNine}, {kCount, "9"}}},
    // One place longer, as the other program writes it: read as written and with "150,0" as
    // one number (eight positions), both within the layout; the nine sensor records settle it.
    {"PositionsSettledAsWrittenByTheSensorCount", 6,
     "5020,150,0,200,300,450,600,900,1200,1500,1800" N0S9 ",N0    ", false, {{kX, kNine}, {kCount, "9"}}},
    // A comma slipped into the radius of positions written with blanks before them: as written
    // it gives ten positions for the nine sensors, never taken; the one other reading, of
    // nine, joins the radius: a value the calibration computes from, refused.
    {"CommaInTheRadius", 6,
     "5020,   150,5,     0,   200,   300,   450,   600,   900,  1200,  1500,  1800" N0S9, true},
    // Neither as written nor joined as many positions as the sensor records: refused.
    {"NoReadingOfTheSensorCount", 6,
     "5020,   150,5,     0,   200,   300,   450,   600,   900,  1200,  1500,  1800,  2100" N0S9, true},
    // A GPS record one field longer than its layout whose latitude or longitude (within 90 and
    // 180 degrees) and the field after it read as one number too: that reading does not fit
    // (a fraction in the place of a whole count), so the bound alone says whether it reads as
    // written.
    {"LatitudeAtItsBound", 51, "5280,0,     0,90,5,+011.7654321,  4, 10, 100,  0.9,-1", false,
     {{kGps2, "90, 5, +011.7654321"}}},
    {"LatitudePastItsBound", 51, "5280,0,     0,91,5,+011.7654321,  4, 10, 100,  0.9,-1", false, {}, true},
    {"SouthernLatitudeAtItsBound", 51, "5280,0,     0,-90,5,+011.7654321,  4, 10, 100,  0.9,-1", false,
     {{kGps2, "-90, 5, +011.7654321"}}},
    {"SouthernLatitudePastItsBound", 51, "5280,0,     0,-91,5,+011.7654321,  4, 10, 100,  0.9,-1", false, {}, true},
    {"LongitudeAtItsBound", 51, "5280,0,     0,+55.1234567,180,5,  4, 10, 100,  0.9,-1", false,
     {{kGps2, "+55.1234567, 180, 5"}}},
    {"LongitudePastItsBound", 51, "5280,0,     0,+55.1234567,181,5,  4, 10, 100,  0.9,-1", false, {}, true},
    {"WesternLongitudeAtItsBound", 51, "5280,0,     0,+55.1234567,-180,5,  4, 10, 100,  0.9,-1", false,
     {{kGps2, "+55.1234567, -180, 5"}}},
    {"WesternLongitudePastItsBound", 51, "5280,0,     0,+55.1234567,-181,5,  4, 10, 100,  0.9,-1", false, {}, true},
    // The last day of a year, with its weekday and day of the year: 366 in a leap year.
    {"LastDayOfALeapYear", 5, "5011,0,1,2024,12,31,10,31,2,\"Tue\",366", false, {{kEndDate, "31-Dec-2024"}}},
    {"LastDayOfAnotherLeapYear", 5, "5011,0,1,2020,12,31,10,31,4,\"Thu\",366", false, {{kEndDate, "31-Dec-2020"}}},
    {"LastDayOfAYear", 5, "5011,0,1,2023,12,31,10,31,7,\"Sun\",365", false, {{kEndDate, "31-Dec-2023"}}},
    {"LeapYearsLastDayNumbered365", 5, "5011,0,1,2024,12,31,10,31,2,\"Tue\",365", false, {}, true},
    {"LastDayNumbered366InAnotherYear", 5, "5011,0,1,2023,12,31,10,31,7,\"Sun\",366", false, {}, true},
    {"LeapDay", 5, "5011,0,1,2024,02,29,10,31,4,\"Thu\",060", false, {{kEndDate, "29-Feb-2024"}}},
};
#undef N0S9

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

using RecordReadings = skmtest::Rows;

TEST_P(RecordReadings, ReadAsTheBoundsAndTheSensorCountSay) {
    const RecordCase& c = skmtest::caseOf<RecordCase>();
    std::vector<std::string> lines = readertest::DataLines("converter/FieldF25Shaped.F25");
    ASSERT_EQ(lines.at(c.line - 1).substr(0, 4), std::string(c.record).substr(0, 4));
    lines[c.line - 1] = c.record;
    const F25Read r = ReadF25Lines(lines);
    const std::string at = "line " + std::to_string(c.line) + ": ";
    if (c.refused) {
        ASSERT_TRUE(r.refusal) << "converted; warnings " << testing::PrintToString(r.warnings);
        EXPECT_EQ(r.refusal->rfind(at, 0), 0u) << *r.refusal;
        return;
    }
    ASSERT_FALSE(r.refusal) << *r.refusal;
    for (const auto& [key, value] : c.values) {
        const auto got = r.values.find(key);
        EXPECT_EQ(got == r.values.end() ? "(none)" : got->second, value) << key;
    }
    std::vector<std::string> missing;
    for (const std::string& w : r.warnings)
        if (w.find("written as missing") != std::string::npos || w.find("disagree") != std::string::npos)
            missing.push_back(w);
    if (!c.missing) {
        EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
        return;
    }
    ASSERT_EQ(missing.size(), 1u) << testing::PrintToString(r.warnings);
    EXPECT_NE(missing[0].find(": " + at), std::string::npos) << missing[0];
    // The record's carried values are not read: the end date, or the GPS position's.
    const auto got = r.values.find(c.line == 5 ? kEndDate : kGps2);
    const std::string value = got == r.values.end() ? std::string() : got->second;
    EXPECT_EQ(value.find_first_of("123456789"), std::string::npos) << value;
}

INSTANTIATE_TEST_SUITE_P(Table, RecordReadings, skmtest::rowsOf(kRecordCases), skmtest::caseName<RecordCase>);

// ---- The "N0" marker's last place ----

// FieldF25Shaped.F25 with eighteen sensors, the most the format's sensor records give: their
// positions fill the eighteen places of FWD software's position records, and the marker
// stands in the place after them (`marker` "N0"), as the other program writes it, or in none.
std::vector<std::string> eighteenSensors(const char* marker) {
    std::vector<std::string> lines = readertest::DataLines("converter/FieldF25Shaped.F25");
    for (std::string& l : lines) {
        const std::vector<std::string> f = readertest::FieldsOf(l);
        const std::string number = f.at(0);
        if (number >= "5210" && number <= "5218")
            l = number + ",\"7" + number.substr(2) + "    \",0,1.000, 1.000";
        std::string x = "5020,150", y = "5021,300";
        for (int k = 0; k < 18; ++k) {
            x += "," + std::to_string(k * 100);
            y += ",0";
        }
        if (number == "5020") l = x + marker;
        if (number == "5021") l = y + marker;
        // Drops and samples: their first two fields, eighteen values and what follows.
        if (!readertest::IsF25FormatRecord(l)) {
            std::vector<std::string> g(f.begin(), f.begin() + 2);
            for (int k = 0; k < 18; ++k) g.push_back(f.at(2 + static_cast<std::size_t>(k % 9)));
            g.insert(g.end(), f.begin() + 11, f.end());
            l = readertest::JoinFields(g);
        }
    }
    return lines;
}

TEST(MarkerPlace, OnePlacePastTheLayoutEndsEighteenPositions) {
    const F25Read r = ReadF25Lines(eighteenSensors(",N0"));
    ASSERT_FALSE(r.refusal) << *r.refusal;
    EXPECT_EQ(r.values.at(kCount), "18");
    std::string list;
    for (int k = 0; k < 18; ++k) list += (k ? ", " : "") + std::to_string(k * 100);
    EXPECT_EQ(r.values.at(kX), list);
    EXPECT_EQ(r.values.at("Device Configuration/DeflectionSensorYAxisDistances").size(), 18 * 3 - 2);
}

TEST(MarkerPlace, TwoPlacesPastTheLayoutEndsNoPositions) {
    // A comma slipped into the radius (positions written with blanks before them): as written,
    // nineteen positions and the marker two places past the layout, where no writer puts it;
    // the one other reading, of eighteen, joins two fields of the radius: refused.
    std::vector<std::string> lines = eighteenSensors(",N0");
    const std::size_t at = readertest::LineStarting(lines, "5020");
    std::string x = "5020,   150,5";
    for (int k = 0; k < 18; ++k) x += ",  " + std::string(k < 10 ? "  " : " ") + std::to_string(k * 100);
    lines[at] = x + ",N0";
    const F25Read r = ReadF25Lines(lines);
    ASSERT_TRUE(r.refusal) << "converted with " << r.values.at(kCount) << " sensors, the radius "
                           << r.values.at(kRadius);
    EXPECT_EQ(r.refusal->rfind("line " + std::to_string(at + 1) + ": ", 0), 0u) << *r.refusal;
}

// ---- What the file shows, learned again after quiet records ----

// A field file of 70 stations whose GPS records write their altitudes with a tenth, then from
// station `from` whole: first (for `learnedFrom` stations) without the satellites' count after
// them, which reads one way only, then with it. A whole altitude before the count reads as two
// fields a decimal comma split only where the file writes altitudes with fractions alone.
std::vector<std::string> altitudesWholeFrom(int from, int learnedFrom) {
    std::mt19937 rng(32);
    f25gen::Plan plan;
    plan.name = "altitudes";
    plan.end = {2024, 6, 3};
    plan.endTime = {17, 0};
    for (int i = 0; i < 70; ++i) {
        f25gen::Station st = f25gen::FieldStation(rng, i, plan.end, {8 + i / 60, i % 60}, 1);
        st.gps = true;
        st.gpsTime = "0";
        st.satellites = 4;
        st.fixes = 10;
        st.quality = 100;
        st.precision = "0.9";
        st.latitude = "+55.12345" + f25gen::two(i);
        st.longitude = "+011.76543" + f25gen::two(i);
        plan.stations.push_back(st);
    }
    const f25gen::File f = f25gen::Generate(plan);
    std::vector<std::string> lines = f.lines;
    int gps = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (f.kinds[l] != "5280" || ++gps < from) continue;
        std::vector<std::string> fields = readertest::FieldsOf(lines[l]);
        fields.at(5) = "  12";  // field 6, the altitude
        fields.at(6) = gps < from + learnedFrom ? "" : "4";  // field 7, the satellites, right after the comma
        lines[l] = readertest::JoinFields(fields);
    }
    return lines;
}

TEST(QuietLearning, ResumesWhereARecordShowsWhatTheFileDidNotShowBefore) {
    // Eight records in a row show the whole altitude, from any of eight stations after more
    // than 32 quiet records: one of them is learned; the records after read as written.
    for (int from = 40; from < 48; ++from) {
        SCOPED_TRACE("whole altitudes from station " + std::to_string(from));
        const F25Read r = ReadF25Lines(altitudesWholeFrom(from, 8));
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_TRUE(r.warnings.empty()) << testing::PrintToString(r.warnings);
        for (int k = from; k <= 70; ++k) {
            const std::string& gps = r.values.at("Test Location " + std::to_string(k) + "/GPSLocation");
            EXPECT_TRUE(gps.ends_with(", 12")) << k << ": " << gps;
        }
    }
    // Without them the file has shown altitudes with a tenth alone: a whole one before the
    // count is read as a decimal comma's split, named and written as missing.
    const F25Read split = ReadF25Lines(altitudesWholeFrom(46, 0));
    ASSERT_FALSE(split.refusal) << *split.refusal;
    EXPECT_EQ(split.warnings.size(), 25u) << testing::PrintToString(split.warnings);
}

}  // namespace
}  // namespace rulesguarded
