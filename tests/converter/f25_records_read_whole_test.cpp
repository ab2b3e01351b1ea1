// An F25 record is judged only by what it gives, and a record longer at its end is read whole:
// a field left unset is never a disagreement; fields a newer writer adds at the end of every
// record change no value and are said once; a gain or factor split by a decimal comma never
// becomes another number; drops under no test location are never lost without a word.
#include "converter/readers/F25Reader.h"

#include "converter/Conversion.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace velkorn;
using readertest::DataLines;
using readertest::JoinLines;

namespace {

// The samples in the shapes FWD software writes its records: a field file's twin and a file
// in another program's shapes.
const char* const kRealShaped[] = {"converter/FieldF25Shaped.F25", "converter/ExportF25.F25"};

using Read = readertest::F25Read;
Read readF25(const std::vector<std::string>& lines) { return readertest::ReadF25Lines(lines); }
std::size_t lineStarting(const std::vector<std::string>& lines, const std::string& start) {
    return readertest::LineStarting(lines, start);
}
bool isFormatRecord(const std::string& line) { return readertest::IsF25FormatRecord(line); }

// ---- 1. A field left unset is not given ----

// The end record as FWD software 25.60 writes it leaves the weekday ("0", "Non") and the day
// of the year ("000") unset; the same record with them given, and given wrong.
TEST(F25UnsetFields, AreNoDisagreementButAGivenWeekdayOrDayOfTheYearIsJudged) {
    const struct {
        const char* record;
        bool warned;
        const char* date;
        const char* time;
    } cases[] = {
        {"5011,0,1,2014,07,07,08,42,0,\"Non\",000", false, "07-Jul-2014", "08:42:00"},
        {"5011,0,1,2014,07,07,08,42,0,\"None\",0", false, "07-Jul-2014", "08:42:00"},
        {"5011,0,1,2014,07,07,08,42,,,", false, "07-Jul-2014", "08:42:00"},
        {"5011,0,1,2014,07,07,08,42,1,\"Mon\",000", false, "07-Jul-2014", "08:42:00"},
        {"5011,0,1,2014,07,07,08,42,0,\"Non\",188", false, "07-Jul-2014", "08:42:00"},
        {"5011,0,1,2014,07,07,08,42,1,\"Mon\",188", false, "07-Jul-2014", "08:42:00"},
        {"5011,0,1,2014,07,07,08,42,2,\"Tue\",000", true, "", ""},
        {"5011,0,1,2014,07,07,08,42,0,\"Non\",189", true, "", ""},
        {"5011,0,1,2014,07,07,08,42,7,\"Sun\",000", true, "", ""},
    };
    for (const char* sample : kRealShaped) {
        const std::vector<std::string> lines = DataLines(sample);
        const std::size_t at = lineStarting(lines, "5011,");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(sample) + ": " + c.record);
            std::vector<std::string> file = lines;
            file[at] = c.record;
            const Read r = readF25(file);
            ASSERT_FALSE(r.refusal) << *r.refusal;
            auto value = [&r](const std::string& key) { return r.values.count(key) ? r.values.at(key) : std::string(); };
            EXPECT_EQ(value("Operations Information/EndDate"), c.date);
            EXPECT_EQ(value("Operations Information/EndTime"), c.time);
            if (!c.warned) {
                EXPECT_TRUE(r.warnings.empty()) << testing::PrintToString(r.warnings);
                continue;
            }
            ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
            EXPECT_EQ(r.warnings[0].rfind("t/RUN.F25: line " + std::to_string(at + 1) + ": the end record", 0), 0u)
                << r.warnings[0];
        }
    }
}

// ---- 2. A record longer at its end is read whole ----

// What a newer writer adds at the end of every record: a number, a word, an empty field, and
// two of them.
const char* const kAdded[] = {",0", ",x", ",7", ",,0", ",0,0", ",x,0", ",0,"};

// Every record of every sample in the shapes FWD software writes with the same fields added at
// its end (drops and time-history samples too, or not): every value as the plain file gives
// it, and one warning for the file, naming the first longer record.
TEST(F25LongerRecords, EveryRecordLongerAtItsEndConvertsAsThePlainFileWithOneWarning) {
    for (const char* sample : kRealShaped) {
        const std::vector<std::string> lines = DataLines(sample);
        const Read plain = readF25(lines);
        ASSERT_FALSE(plain.refusal) << sample << ": " << *plain.refusal;
        for (const char* added : kAdded) {
            for (const bool recordsOnly : {true, false}) {
                SCOPED_TRACE(std::string(sample) + " with \"" + added + "\" added to every " +
                             (recordsOnly ? "record" : "line"));
                std::vector<std::string> file = lines;
                for (std::string& l : file)
                    if (l.find_first_not_of(" \t") != std::string::npos && (!recordsOnly || isFormatRecord(l)))
                        l += added;
                const Read r = readF25(file);
                ASSERT_FALSE(r.refusal) << *r.refusal;
                EXPECT_EQ(r.values, plain.values);
                ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
                EXPECT_NE(r.warnings[0].find(" FWD software writes; the fields after them passed over"),
                          std::string::npos)
                    << r.warnings[0];
            }
        }
    }
}

// Another program's sensor records (serial, a number, one gain) with a field or two added at
// the end of every record: the file's other records show that its writer adds them, so a
// factor's place is the added field, read as none, whatever it holds ("1", "1.5": what a factor
// is, too); every value as the plain file gives it, and one warning.
TEST(F25LongerRecords, AnAddedFieldInAFactorsPlaceIsNoFactorWhereEveryRecordHasIt) {
    const std::vector<std::string> lines = DataLines("converter/ExportF25.F25");
    const Read plain = readF25(lines);
    ASSERT_FALSE(plain.refusal);
    for (const char* added : {",1", ",1.000", ",1.5", ",0.998,0", ",1,0", ",1.5,2014"}) {
        SCOPED_TRACE(added);
        std::vector<std::string> file = lines;
        for (std::string& l : file)
            if (isFormatRecord(l)) l += added;
        const Read r = readF25(file);
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_EQ(r.values, plain.values);
        EXPECT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
    }
}

// A value of a longer record that a comma split shows itself by what it does to the fields
// after it: read with the two fields joined they fit their places, read as written they do
// not (a decimal comma: refused where the calibration computes from the record, written as
// missing with a warning where it carries them); where both readings fit, which is meant is
// not known, said the same way. A station and a date part followed by digits where the date
// and time then stop fitting is a longer record read as written.
TEST(F25LongerRecords, AreReadAsWrittenOrNamedByTheReadingThatFits) {
    const std::vector<std::string> shaped = DataLines("converter/FieldF25Shaped.F25");
    enum class Ends { Plain, Longer, Warned, Refused };
    const struct {
        const char* name;
        const char* from;  // the start of the line edited
        const char* to;
        Ends ends;
        const char* said;
    } cases[] = {
        {"StationOfDigitsThenAField", "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,06,18,10,31",
         "5301,1,1,4,2,38100,1,1,\"L1      \",2019,06,18,10,31,0", Ends::Longer, ""},
        {"StationWithADecimalComma", "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,06,18,10,31",
         "5301,1,1,4,2,38100,5,1,1,\"L1      \",2019,06,18,10,31", Ends::Warned,
         "fit their places only with fields 6 and 7 read as one number, a decimal comma between them (\"38100,5\"); "
         "written as missing"},
        {"MinuteSplit", "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,06,18,10,31",
         "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,06,18,10,3,1", Ends::Warned,
         "a decimal comma or an item too many shifted its values"},
        {"MonthSplit", "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,06,18,10,31",
         "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,0,6,18,10,31", Ends::Warned,
         "a decimal comma or an item too many shifted its values"},
        {"EndRecordLonger", "5011,", "5011,0,1,2019,06,18,10,31,2,\"Tue\",169,0", Ends::Longer, ""},
        {"RadiusOfDigitsThenAField", "5020,", "", Ends::Longer, ""},
        {"RadiusWithADecimalComma", "5020,150,", "", Ends::Refused,
         "the record of the X-axis distances"},
        {"TemperatureWithADecimalCommaAtTheEnd", "5303,", "5303,0,  21.5,  24.0,  18,0", Ends::Warned,
         "the temperature record"},
    };
    const Read plain = readF25(shaped);
    ASSERT_FALSE(plain.refusal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> file = shaped;
        const std::size_t at = lineStarting(file, c.from);
        std::string to = c.to;
        if (std::string(c.name) == "RadiusOfDigitsThenAField") to = file[at] + ",0";
        if (std::string(c.name) == "RadiusWithADecimalComma") to = "5020,15,0," + file[at].substr(9);
        file[at] = to;
        const Read r = readF25(file);
        const std::string named = "line " + std::to_string(at + 1) + ": ";
        if (c.ends == Ends::Refused) {
            ASSERT_TRUE(r.refusal) << "converted";
            EXPECT_EQ(r.refusal->rfind(named, 0), 0u) << *r.refusal;
            EXPECT_NE(r.refusal->find(c.said), std::string::npos) << *r.refusal;
            continue;
        }
        ASSERT_FALSE(r.refusal) << *r.refusal;
        if (c.ends == Ends::Longer) {
            ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
            EXPECT_NE(r.warnings[0].find("FWD software writes; the fields after them passed over"), std::string::npos);
            for (const auto& [key, value] : plain.values) {
                if (key.find("TestLocation") == std::string::npos) {
                    EXPECT_EQ(r.values.at(key), value) << key;
                }
            }
            continue;
        }
        ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
        EXPECT_EQ(r.warnings[0].rfind("t/RUN.F25: " + named, 0), 0u) << r.warnings[0];
        EXPECT_NE(r.warnings[0].find(c.said), std::string::npos) << r.warnings[0];
    }
}

// ---- 3. A decimal comma never changes a gain or factor ----

// The stand's configuration file, its load cell and sensor records of the samples' shorter
// layout (record number, serial, a field, gain and factor).
std::vector<std::string> standFile() {
    return {"5001,Model FWD 1.0",   "5002,F25,\"8002-241\"",       "5010,1,0,0,0,1,1,0,5,0,0,1",
            "5011,0,0,2026,12,15,10,05", "5020,5.91,0,8,12,N0",   "5030,\"Op\"",
            "5200,\"LC-7001\",0,1.0013,1", "5201,\"GP-4101\",0,1.0021,1", "5202,\"GP-4102\",0,0.9987,1",
            "5203,\"GP-4103\",0,1.0103,1", "5301,warm-up"};
}

// Each edit of one record: refused naming its line (and what it found), or written with a
// warning naming it and the value as the case gives it.
TEST(F25GainsAndFactors, ADecimalCommaInOneIsRefusedOrTheRecordNamed) {
    const struct {
        const char* name;
        bool stand;         // the stand's file, else FieldF25Shaped
        const char* from;   // the start of the line edited
        const char* to;
        const char* said;   // in the refusal; empty: converts
        const char* key;    // converts: the key and its value
        const char* value;
    } cases[] = {
        // A load cell record of 6 fields lies between the 5 and 7 writers write.
        {"FactorOfOneDigitInARecordOfNoWrittenLength", true, "5200,", "5200,\"LC-7001\",0,1.0013,1,5",
         "the load cell record's calibration factor (field 5) \"1,5\" holds a decimal comma: the load cell record "
         "\"5200,\"LC-7001\",0,1.0013,1,5\" holds 6 fields, a count no writer of the file writes it with",
         "", ""},
        {"GainOfOneDigitInARecordOfNoWrittenLength", true, "5201,", "5201,\"GP-4101\",0,1,1,0.5",
         "the sensor record's gain (field 4) \"1,1\" holds a decimal comma", "", ""},
        // In a record of a written length a factor followed, in a field passed over, by two
        // digits is one split by a decimal comma.
        {"FactorFollowedByTwoDigitsInTheFieldLayout", false, "5200,", "5200,\"9410\",0, 1.003, 1,05,  7.129",
         "the load cell record's calibration factor (field 5) \"1,05\" holds a decimal comma: the load cell record "
         "\"5200,\"9410\",0, 1.003, 1,05,  7.129\" holds 7 fields, and the field after it, \"05\", begins with a zero",
         "", ""},
        // Another program's sensor record (serial, a number, one gain) gives no factor; a
        // record of that count whose field before the gain is no number has lost its factor.
        {"FourFieldsWithoutANumberBeforeTheGain", false, "5203,", "5203,\"7003    \",x,1.002",
         "the sensor record \"5203,\"7003    \",x,1.002\" holds 4 fields, without its calibration factor (field 5)",
         "", ""},
        // The software version: a text, but a number that a decimal comma may split.
        {"SoftwareVersionWithADecimalComma", false, "5001,", "5001,25,12,1,40, 3, 1,\"Field export    \"", "",
         "Operations Information/SoftwareVersion", ""},
        // A shifted position is written as a missing one, never left out.
        {"GpsShifted", false, "5280,", "5280,0,     0,+55,1234567,+011.7654321,  12.5, 4, 10, 100,  0.9", "",
         "Test Location 1/GPSLocation", ", , "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> file = c.stand ? standFile() : DataLines("converter/FieldF25Shaped.F25");
        const std::size_t at = lineStarting(file, c.from);
        file[at] = c.to;
        const Read r = readF25(file);
        const std::string named = "line " + std::to_string(at + 1) + ": ";
        if (*c.said) {
            ASSERT_TRUE(r.refusal) << "converted";
            EXPECT_EQ(r.refusal->rfind(named, 0), 0u) << *r.refusal;
            EXPECT_NE(r.refusal->find(c.said), std::string::npos) << *r.refusal;
            continue;
        }
        ASSERT_FALSE(r.refusal) << *r.refusal;
        ASSERT_TRUE(r.values.count(c.key) || !*c.value) << c.key;
        EXPECT_EQ(r.values.count(c.key) ? r.values.at(c.key) : std::string(), c.value);
        ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
        EXPECT_EQ(r.warnings[0].rfind("t/RUN.F25: " + named, 0), 0u) << r.warnings[0];
    }
}

// A sensor record whose count of fields is not the file's others' is named by its own line:
// the first such record, wherever it stands.
TEST(F25GainsAndFactors, TheOddSensorRecordIsNamedByItsOwnLine) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> edits;  // the start of a line, and the line
        const char* odd;                                          // the line named
    } cases[] = {
        {"TheFirst", {{"5201,", "5201,\"GP-4101\",0,1.0021,1,0.5"}}, "5201,"},
        {"TheLast", {{"5203,", "5203,\"GP-4103\",0,1.0103,1,0.5"}}, "5203,"},
        {"TwoOfOneCount", {{"5202,", "5202,\"GP-4102\",0,0.9987,1,0.5"}, {"5203,", "5203,\"GP-4103\",0,1.0103,1,0.5"}},
         "5202,"},
        {"TwoOfTwoCounts", {{"5203,", "5203,\"GP-4103\",0,1.0103,1,0.5"}, {"5202,", "5202,\"GP-4102\",0,0.9987"}},
         "5202,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> file = standFile();
        file.insert(file.begin() + 10, "5204,\"GP-4104\",0,0.9912,1");
        file[4] = "5020,5.91,0,8,12,18,N0";
        for (const auto& [start, line] : c.edits) file[lineStarting(file, start)] = line;
        const std::size_t odd = lineStarting(file, c.odd);
        const Read r = readF25(file);
        ASSERT_TRUE(r.refusal) << "converted";
        EXPECT_EQ(r.refusal->rfind("line " + std::to_string(odd + 1) + ": the sensor record", 0), 0u) << *r.refusal;
    }
}

// ---- 4. Drops under no station ----

// Drop lines before the file's first test location (its second station record) are left out
// but named: the first such line and how many. A file whose drops stand under no test
// location at all is refused naming the first drop line.
TEST(F25DropsUnderNoStation, AreNamedOrTheFileRefused) {
    const std::vector<std::string> shaped = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t header = lineStarting(shaped, "5301,0,0,0,0,");
    {
        SCOPED_TRACE("the first station's records missing");
        std::vector<std::string> file = shaped;
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(header) + 1, file.begin() + static_cast<std::ptrdiff_t>(header) + 5);
        // Left: the header's station, then the first station's 4 drops, its drop-history
        // record and 3 samples, then the second station.
        const Read r = readF25(file);
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_EQ(r.values.at("Deflection Data/NumberOfTestLocations"), "1");
        ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
        EXPECT_EQ(r.warnings[0].rfind("t/RUN.F25: line " + std::to_string(header + 2) + ": a drop line before the "
                                      "file's first test location",
                                      0),
                  0u)
            << r.warnings[0];
        EXPECT_NE(r.warnings[0].find("7 lines of drops or time-history samples under no test location left out"),
                  std::string::npos)
            << r.warnings[0];
    }
    for (const bool headerToo : {false, true}) {
        SCOPED_TRACE(headerToo ? "every station record missing" : "every station record but the header's missing");
        std::vector<std::string> file;
        for (std::size_t i = 0; i < shaped.size(); ++i)
            if (shaped[i].rfind("5301,", 0) != 0 || (i == header && !headerToo)) file.push_back(shaped[i]);
        const std::size_t firstDrop = lineStarting(file, "   1,");
        const Read r = readF25(file);
        ASSERT_TRUE(r.refusal) << "converted";
        EXPECT_EQ(r.refusal->rfind("line " + std::to_string(firstDrop + 1) + ": a drop line, and no test location", 0),
                  0u)
            << *r.refusal;
    }
}

}  // namespace
