// Two fields of an F25 record read as one number only show that a decimal comma may stand
// there: a value the calibration computes from is never taken from such a reading, and a
// refusal names the readings that fit and only those. A reading is also judged by what each of
// its places can hold: an added field is no temperature.
#include "converter/readers/F25Reader.h"

#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkorn;
using readertest::DataLines;

// Its own names: the test files are compiled together, a few to a unit.
namespace f25joined {

using Read = readertest::F25Read;
using readertest::LineStarting;
std::string valueOf(const Read& r, const std::string& key) { return r.values.count(key) ? r.values.at(key) : ""; }

// A position record of `sensors` sensors, its radius (or diameter) and positions written whole
// or with a fraction, padded with blanks to six characters or bare; "N0" in every other place.
std::string positionRecord(const std::string& number, const std::string& plate, const std::vector<std::string>& positions,
                           bool blanks) {
    auto pad = [blanks](const std::string& item) {
        return blanks && item.size() < 6 ? std::string(6 - item.size(), ' ') + item : item;
    };
    std::string r = number + "," + pad(plate);
    for (const std::string& p : positions) r += "," + pad(p);
    for (std::size_t k = positions.size(); k < 18; ++k) r += ",N0";
    return r;
}

// Field `field` (from 1) of `record` with a decimal comma slipped in; `written` takes it quoted.
std::string slipped(const std::string& record, std::size_t field, std::string* written) {
    const std::string edited = readertest::WithDecimalComma(record, field, written);
    *written = "\"" + *written + "\"";
    return edited;
}

// Every place the calibration computes from in every record kind (the plate's radius and
// diameter, each position, the load cell's gain and factor, a sensor's gain and factor), in
// files whose positions are whole or have fractions, padded with blanks or bare, of nine
// sensors: a decimal comma slipped into it is refused naming its line, the place's text and the
// decimal comma, and never claims that the record fits as written.
TEST(F25JoinedReadings, ADecimalCommaInAComputedPlaceIsRefusedNamingTheLineAndItsText) {
    const std::vector<std::string> base = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t x = LineStarting(base, "5020,"), y = LineStarting(base, "5021,");
    const std::size_t loadCell = LineStarting(base, "5200,"), sensor = LineStarting(base, "5204,");
    struct Place {
        std::size_t line;
        std::size_t field;
    };
    const Place places[] = {{x, 2},  {x, 3},  {x, 4}, {x, 7},        {x, 11},       {y, 2},      {y, 3},
                            {y, 11}, {loadCell, 4}, {loadCell, 5}, {sensor, 4}, {sensor, 5}};
    for (const bool fractions : {false, true}) {
        for (const bool blanks : {false, true}) {
            std::vector<std::string> xs, ys;
            for (const int p : {0, 200, 300, 450, 600, 900, 1200, 1500, 1800}) {
                xs.push_back(fractions ? std::to_string(p) + ".0" : std::to_string(p));
                ys.push_back(fractions ? "0.0" : "0");
            }
            std::vector<std::string> file = base;
            file[x] = positionRecord("5020", fractions ? "150.0" : "150", xs, blanks);
            file[y] = positionRecord("5021", fractions ? "300.0" : "300", ys, blanks);
            const Read plain = readertest::ReadF25Lines(file);
            ASSERT_FALSE(plain.refusal) << *plain.refusal;
            for (const Place& p : places) {
                std::string written;
                std::vector<std::string> edited = file;
                edited[p.line] = slipped(file[p.line], p.field, &written);
                SCOPED_TRACE(edited[p.line]);
                const Read r = readertest::ReadF25Lines(edited);
                ASSERT_TRUE(r.refusal) << "converted, radius " << valueOf(r, "Device Configuration/LoadPlateRadius");
                EXPECT_EQ(r.refusal->rfind("line " + std::to_string(p.line + 1) + ": ", 0), 0u) << *r.refusal;
                EXPECT_NE(r.refusal->find(written), std::string::npos) << *r.refusal;
                EXPECT_NE(r.refusal->find("decimal comma"), std::string::npos) << *r.refusal;
                EXPECT_EQ(r.refusal->find("as written"), std::string::npos) << *r.refusal;
            }
        }
    }
}

// The radius alone a reading can join (positions with fractions) names the radius as the place
// of the decimal comma: the true cause, in the real shape of nine sensors; the diameter too.
TEST(F25JoinedReadings, ThePlateRadiusOrDiameterWithADecimalCommaIsNamed) {
    const std::vector<std::string> base = DataLines("converter/FieldF25Shaped.F25");
    const struct {
        const char* record;
        const char* says;  // what the refusal says
        bool first;        // right after its line's number
    } cases[] = {
        {"5020,   150,5,   0.0, 200.0, 300.0, 450.0, 600.0, 900.0,1200.0,1500.0,1800.0,N0,N0,N0,N0,N0,N0,N0,N0,N0",
         "the load plate radius (field 2) \"150,5\" holds a decimal comma: ", true},
        // Whole positions in columns, as the field files write them: a blank at a comma parts
        // two fields, so the radius is the one place a decimal comma can stand.
        {"5020,   150,5,     0,   200,   300,   450,   600,   900,  1200,  1500,  1800,N0,N0,N0,N0,N0,N0,N0,N0,N0",
         "the load plate radius (field 2) \"150,5\" holds a decimal comma: ", true},
        {"5021,   300,5,     0,     0,     0,     0,     0,     0,     0,     0,     0,N0,N0,N0,N0,N0,N0,N0,N0,N0",
         "\"300,5\" holds a decimal comma", false},
        {"5021,300,5,0,0,0,0,0,0,0,0,0,N0,N0,N0,N0,N0,N0,N0,N0,N0", "\"300,5\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<std::string> file = base;
        const std::size_t at = LineStarting(base, std::string(c.record).substr(0, 5));
        file[at] = c.record;
        const Read r = readertest::ReadF25Lines(file);
        ASSERT_TRUE(r.refusal) << "converted";
        const std::string line = "line " + std::to_string(at + 1) + ": ";
        EXPECT_EQ(r.refusal->rfind(line, 0), 0u) << *r.refusal;
        EXPECT_EQ(r.refusal->find(c.says), c.first ? line.size() : r.refusal->find(c.says)) << *r.refusal;
        EXPECT_NE(r.refusal->find(c.says), std::string::npos) << *r.refusal;
        EXPECT_EQ(r.refusal->find("as written"), std::string::npos) << *r.refusal;
    }
}

// The repository's field file, its positions written whole and bare: the same slip refused
// naming the line and the radius's text.
TEST(F25JoinedReadings, TheFieldFilesRadiusWithADecimalCommaIsRefused) {
    std::vector<std::string> file = DataLines("converter/FieldF25.F25");
    const std::size_t x = LineStarting(file, "5020,");
    file[x] = "5020,150,5,0,200,300,450,600,900,1200,1500,1800,N0,N0,N0,N0,N0,N0,N0,N0,N0";
    const Read r = readertest::ReadF25Lines(file);
    ASSERT_TRUE(r.refusal) << "converted";
    EXPECT_EQ(r.refusal->rfind("line " + std::to_string(x + 1) + ": ", 0), 0u) << *r.refusal;
    EXPECT_NE(r.refusal->find("(\"150,5\")"), std::string::npos) << *r.refusal;
    EXPECT_EQ(r.refusal->find("as written"), std::string::npos) << *r.refusal;
}

// A carried place that fits only joined is written as missing with a warning naming the line,
// and a record that fits as written and only so is read as written.
TEST(F25JoinedReadings, ACarriedPlaceIsWarnedAndARecordThatFitsAsWrittenIsRead) {
    const std::vector<std::string> base = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t station = LineStarting(base, "5301,1,");
    std::vector<std::string> file = base;
    file[station] = "5301,1,1,4,2,   16,5,1,1,\"L1      \",2019,06,18,10,31";
    Read r = readertest::ReadF25Lines(file);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
    EXPECT_NE(r.warnings[0].find("line " + std::to_string(station + 1) + ": "), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find("(\"16,5\")"), std::string::npos) << r.warnings[0];
    EXPECT_EQ(valueOf(r, "Test Location 1/TestLocation"), ", 0, 0");
    // The other program's positions read as written: they fit the file's sensors so alone.
    file = DataLines("converter/ExportF25.F25");
    r = readertest::ReadF25Lines(file);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    EXPECT_EQ(valueOf(r, "Device Configuration/LoadPlateRadius"), "150");
}

// An end record's weekday name that names another day is quoted once in its warning.
TEST(F25JoinedReadings, AWeekdayNameIsQuotedOnce) {
    std::vector<std::string> file = DataLines("converter/FieldF25Shaped.F25");
    file[LineStarting(file, "5011,")] = "5011,0,1,2019,06,18,10,31,2,\"Mon\",169";
    const Read r = readertest::ReadF25Lines(file);
    ASSERT_FALSE(r.refusal) << *r.refusal;
    ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
    EXPECT_NE(r.warnings[0].find("its weekday's name \"Mon\" (field 10)"), std::string::npos) << r.warnings[0];
}

// ---- Each place's range ----

// A file whose writer adds fields at the end of every record, and a temperature record written
// short of its layout: the added field is no air temperature where it lies outside what a
// temperature can be; it is passed over, and the air temperature is missing with a warning. A
// device's -99.9 for a sensor not fitted, a temperature it can be, is kept, in such a file and
// in one whose records read one way only.
TEST(F25PlaceRanges, AnAddedFieldOutsideItsPlacesRangeIsNoValueOfIt) {
    const std::vector<std::string> base = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t at = LineStarting(base, "5303,");
    const struct {
        const char* record;
        const char* added;
        const char* temperatures;  // Test Location 1's
        const char* said;          // in a warning naming the line; empty: none names it
    } cases[] = {
        {"5303,0, 18.0, 22.1", ",2014", ", 22.1, 18.0", "without the air temperature"},
        {"5303,0, 18.0, 22.1", ",-500", ", 22.1, 18.0", "without the air temperature"},
        {"5303,0, 18.0, 22.1", ",2014,0", ", 22.1, 18.0", "without the air temperature"},
        {"5303,0, 18.0, 22.17.7", ",2014", ", , 18.0", "without the air temperature"},
        // No reading fits: every temperature of the record written as missing.
        {"5303,0, 18.0, 500.0", ",2014", ", , ", "written as missing"},
        {"5303,0, 18.0, 22.1", ",-99.9", "-99.9, 22.1, 18.0", ""},
        {"5303,0,  21.5,  24.0, -99.9", ",2014", "-99.9, 24.0, 21.5", ""},
        {"5303,0,  -99.9,  24.0, 18.0", ",2014", "18.0, 24.0, -99.9", ""},
        {"5303,0,  -99.9,  24.0, 18.0", "", "18.0, 24.0, -99.9", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " in a file that adds \"" + c.added + "\" to every record");
        std::vector<std::string> file = base;
        file[at] = c.record;
        for (std::string& l : file)
            if (readertest::IsF25FormatRecord(l)) l += c.added;
        const Read r = readertest::ReadF25Lines(file);
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_EQ(valueOf(r, "Test Location 1/TestTemperatures"), c.temperatures);
        std::string named;
        for (const std::string& w : r.warnings)
            if (w.find("line " + std::to_string(at + 1) + ": ") != std::string::npos) named += w + "\n";
        if (*c.said)
            EXPECT_NE(named.find(c.said), std::string::npos) << testing::PrintToString(r.warnings);
        else
            EXPECT_EQ(named, "") << testing::PrintToString(r.warnings);
    }
}

// Temperatures in degrees Fahrenheit reach further: 150 is a surface temperature there, not in
// degrees Celsius.
TEST(F25PlaceRanges, ATemperaturesRangeIsInTheFilesUnit) {
    const std::vector<std::string> base = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t at = LineStarting(base, "5303,"), units = LineStarting(base, "5010,");
    for (const bool fahrenheit : {false, true}) {
        SCOPED_TRACE(fahrenheit ? "Fahrenheit" : "Celsius");
        std::vector<std::string> file = base;
        file[units] = fahrenheit ? "5010,1,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,\"M25\"" : file[units];
        file[at] = "5303,0, 70.0, 80.0";
        for (std::string& l : file)
            if (readertest::IsF25FormatRecord(l)) l += ",150";
        const Read r = readertest::ReadF25Lines(file);
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_EQ(valueOf(r, "Test Location 1/TestTemperatures"), fahrenheit ? "150, 80.0, 70.0" : ", 80.0, 70.0");
    }
}

}  // namespace f25joined
