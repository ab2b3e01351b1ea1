// A field F25 is never lost for a value only carried along for the reader. Through the
// converter: a temperature, a time, a date, a station or a position that is not one number
// (a short temperature record among full ones, as an FWD wrote it in the field) is written as
// missing, with one warning naming the file, the line and what was found; every station and
// drop converts, and every other value is what the file without the change converts to.
#include "converter/CommandLine.h"
#include "converter/Conversion.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// FieldF25.F25: the end date and time on line 5, the first station on line 21 with its
// temperatures on line 22, the second station on line 31 with its temperatures on line 32.
constexpr const char* kCarriedFile = "FieldF25.F25";
std::string carriedEdit(std::string text, const std::string& from, const std::string& to, std::size_t after = 0) {
    const std::size_t at = text.find(from, after);
    if (at == std::string::npos) return "not found: " + from;
    return text.replace(at, from.size(), to);
}

// The second station's temperature record cut to four fields, its last one garbled, as an
// FWD wrote one among full ones.
std::string garbledSecondTemperatures(const std::string& s) {
    return carriedEdit(s, "  21.5,  24.0,  18.0", "  18.0,  22.17.7", s.find("  0.100,"));
}

struct CarriedConverted {
    convtest::Conversion conversion;
    std::string output;  // without its FileName line
};

CarriedConverted convertCarried(const fs::path& folder, const std::string& text) {
    const fs::path input = folder / kCarriedFile;
    std::ofstream(input, std::ios::binary) << text;
    std::string outputFile;
    CarriedConverted c{convtest::ConvertAsCommandLine(input, 1, &outputFile), ""};
    if (fs::exists(outputFile)) {
        c.output = plat::readFileBytes(outputFile);
        const std::size_t at = c.output.find("FileName = ");
        if (at != std::string::npos) c.output.erase(at, c.output.find("\r\n", at) + 2 - at);
    }
    return c;
}

struct CarriedCase {
    const char* name;
    std::string (*edit)(const std::string&);
    // What the output of the file without the change becomes, each replaced once in order
    // (from the position of the one before).
    std::vector<std::pair<std::string, std::string>> outputChanges;
    std::vector<std::string> warnings;  // each after "<path>: line "
};

class CarriedValues : public testing::TestWithParam<CarriedCase> {};

TEST_P(CarriedValues, AreWrittenAsMissingWithAWarningAndTheFileConvertsWhole) {
    const CarriedCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp, plain;
    const std::string original = convtest::SampleFile(kCarriedFile);
    const std::string text = c.edit(original);
    ASSERT_NE(text, original);
    ASSERT_EQ(text.rfind("not found: ", 0), std::string::npos) << text;

    const CarriedConverted expectedFile = convertCarried(plain.path(), original);
    ASSERT_TRUE(expectedFile.conversion.written) << expectedFile.conversion.error;
    const std::string expected = convtest::WithChanges(expectedFile.output, c.outputChanges);

    const CarriedConverted r = convertCarried(tmp.path(), text);
    ASSERT_TRUE(r.conversion.written) << r.conversion.error;
    EXPECT_EQ(r.output, expected);
    const std::string input = (tmp.path() / kCarriedFile).string();
    ASSERT_EQ(r.conversion.warnings.size(), c.warnings.size()) << testing::PrintToString(r.conversion.warnings);
    for (std::size_t i = 0; i < c.warnings.size(); ++i)
        EXPECT_EQ(r.conversion.warnings[i], input + ": line " + c.warnings[i]);
    EXPECT_TRUE(seams.box.asked.empty());
}

const std::string kCarriedTL1 = "[Test Location 1]\r\n", kCarriedTL2 = "[Test Location 2]\r\n";

const CarriedCase kCarriedValuesFieldF25Cases[] = {
        // As the FWD wrote it: four fields where the others have five, the last one garbled.
        // Which temperature sensors the record has is then not known either (a garbled "N0"
        // would look the same): the last record's count and names are written as missing.
        CarriedCase{"AShortTemperatureRecordWithAGarbledTemperature",
                    &garbledSecondTemperatures,
                    {{"NumberOfTemperatureSensors = 3\r\nTemperatureSensorUse = air, surface, mid-depth\r\n", ""},
                     {kCarriedTL2, kCarriedTL2}, {"TestTemperatures = 18.0, 24.0, 21.5", "TestTemperatures = , , 18.0"}},
                    {"32: the temperature record \"5303,  ,  18.0,  22.17.7\" holds 4 fields, without the air "
                     "temperature (field 5); written as missing",
                     "32: the surface temperature (field 4) \"22.17.7\" is not one number; written as missing"}},
        CarriedCase{"TheFirstStationsTemperatureGarbled",
                    [](const std::string& s) { return carriedEdit(s, "  21.5,  24.0", "  NN00,  24.0"); },
                    {{kCarriedTL1, kCarriedTL1}, {"TestTemperatures = 18.0, 24.0, 21.5", "TestTemperatures = 18.0, 24.0, "}},
                    {"22: the mid-depth temperature (field 3) \"NN00\" is not one number; written as missing"}},
        CarriedCase{"AShortTemperatureRecordIsReadForWhatItHoldsNamingWhatItLacks",
                    [](const std::string& s) { return carriedEdit(s, "  21.5,  24.0,  18.0", "  21.5"); },
                    {{kCarriedTL1, kCarriedTL1}, {"TestTemperatures = 18.0, 24.0, 21.5", "TestTemperatures = , , 21.5"}},
                    {"22: the temperature record \"5303,  ,  21.5\" holds 3 fields, without the air temperature (field "
                     "5); written as missing",
                     "22: the temperature record \"5303,  ,  21.5\" holds 3 fields, without the surface temperature "
                     "(field 4); written as missing"}},
        CarriedCase{"AStationTimeGarbled",
                    [](const std::string& s) { return carriedEdit(s, "18, 10, 32", "18, 1O, 32"); },
                    {{kCarriedTL2, kCarriedTL2}, {"TestTime = 10:32:00\r\n", ""}},
                    {"31: the station's time (fields 13 and 14) \"1O:32\" is not a time of day; written as missing"}},
        CarriedCase{"AStationGarbled",
                    [](const std::string& s) { return carriedEdit(s, "  0.100,", "  0.1.0,"); },
                    {{kCarriedTL2, kCarriedTL2}, {"TestLocation = 0.100, 0, 0", "TestLocation = , 0, 0"}},
                    {"31: the station (field 6) \"0.1.0\" is not one number; written as missing"}},
        CarriedCase{"TheStartDateGarbled",
                    [](const std::string& s) { return carriedEdit(s, "\"L1\",2019,  6, 18, 10, 31", "\"L1\",2019,  Jun, 18, 10, 31"); },
                    {{"StartDate = 18-Jun-2019\r\n", ""}},
                    {"21: the station's date (fields 10 to 12) \"2019,Jun,18\" is not a calendar date; written as missing"}},
        CarriedCase{"TheEndDateGarbledKeepsTheEndTime",
                    [](const std::string& s) { return carriedEdit(s, "2019,  6, 18, 10, 31", "2019,  6, 18th, 10, 31"); },
                    {{"EndDate = 18-Jun-2019\r\n", ""}},
                    {"5: the end date (fields 4 to 6) \"2019,6,18th\" is not a calendar date; written as missing"}},
        CarriedCase{"AnEndDateOutsideTheCalendar",
                    [](const std::string& s) { return carriedEdit(s, "2019,  6, 18, 10, 31", "32000,  6, 18, 10, 31"); },
                    {{"EndDate = 18-Jun-2019\r\n", ""}},
                    {"5: the end date (fields 4 to 6) \"32000,6,18\" is not a calendar date; written as missing"}},
        // A month or day beyond its range is no date: never carried into the next month or year.
        CarriedCase{"AnEndDateOfMonth13AndDay45",
                    [](const std::string& s) { return carriedEdit(s, "2019,  6, 18, 10, 31", "2024,  13, 45, 10, 31"); },
                    {{"EndDate = 18-Jun-2019\r\n", ""}},
                    {"5: the end date (fields 4 to 6) \"2024,13,45\" is not a calendar date; written as missing"}},
        CarriedCase{"TheTwentyNinthOfFebruaryOfAYearWithout",
                    [](const std::string& s) { return carriedEdit(s, "\"L1\",2019,  6, 18", "\"L1\",2019,  2, 29"); },
                    {{"StartDate = 18-Jun-2019\r\n", ""}},
                    {"21: the station's date (fields 10 to 12) \"2019,2,29\" is not a calendar date; written as missing"}},
        // A time is a clock time: 27:75 is none. The station's time is the file's start too;
        // one warning says it.
        CarriedCase{"TheFirstStationsTimeAt27Past75",
                    [](const std::string& s) { return carriedEdit(s, "18, 10, 31\r\n5303", "18, 27, 75\r\n5303"); },
                    {{"StartTime = 10:31:00\r\n", ""}, {kCarriedTL1, kCarriedTL1}, {"TestTime = 10:31:00\r\n", ""}},
                    {"21: the station's time (fields 13 and 14) \"27:75\" is not a time of day; written as missing"}},
        CarriedCase{"AnEndTimeOfMinute60",
                    [](const std::string& s) { return carriedEdit(s, "18, 10, 31", "18, 10, 60"); },
                    {{"EndTime = 10:31:00\r\n", ""}},
                    {"5: the end time (fields 7 and 8) \"10:60\" is not a time of day; written as missing"}},
        CarriedCase{"APositionGarbled",
                    [](const std::string& s) {
                        return carriedEdit(s, "5301,  1,  1,  1,   ,  0.100", "5280,0,101010,55.6x,12.5,10.0\r\n5301,  1,  1,  1,   ,  0.100");
                    },
                    {{"TestLocation = 0.100, 0, 0\r\n", "TestLocation = 0.100, 0, 0\r\nGPSLocation = , 12.5, 10.0\r\n"}},
                    {"31: the latitude (field 4) \"55.6x\" is not one number; written as missing"}}
};

INSTANTIATE_TEST_SUITE_P(
    FieldF25, CarriedValues,
    ::testing::ValuesIn(kCarriedValuesFieldF25Cases),
    [](const testing::TestParamInfo<CarriedCase>& info) { return std::string(info.param.name); });

// The command line converts the file (exit 0) and names the value on standard error.
TEST(CarriedValues, TheCommandLineNamesTheLineOnStandardError) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    fs::create_directories(tmp.path() / "home");
    const std::string original = convtest::SampleFile(kCarriedFile);
    const fs::path input = tmp.path() / kCarriedFile;
    std::ofstream(input, std::ios::binary) << garbledSecondTemperatures(original);
    velkorn::ConverterRunState state;
    std::ostringstream err;
    EXPECT_EQ(velkorn::RunCommandLine(state, input.string() + ",1", tmp.path() / "home", err), 0);
    EXPECT_EQ(err.str(), "Velkorn: warning: " + input.string() +
                             ": line 32: the temperature record \"5303,  ,  18.0,  22.17.7\" holds 4 fields, without "
                             "the air temperature (field 5); written as missing\n"
                             "Velkorn: warning: " + input.string() +
                             ": line 32: the surface temperature (field 4) \"22.17.7\" is not one number; written as "
                             "missing\n");
    const std::string output = plat::readFileBytes(tmp.path() / "FieldF25cvt.DDX");
    EXPECT_NE(output.find("NumberOfTestLocations = 2\r\n"), std::string::npos);
    EXPECT_NE(output.find("TestTemperatures = , , 18.0\r\nTestTime = 10:32:00\r\nNumberOfDrops = 4\r\n"),
              std::string::npos)
        << output;
}

}  // namespace
