#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PDDXWriter.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

const std::string& val(const PDDXFile& f, std::string_view section, std::string_view key) {
    return f.Sections()[section].Elements()[key].Value();
}

CalibState freshState() {
    CalibState s;
    s.NumberOfDeflectionSensors = 7;
    s.NumberCalibrations = 4;
    return s;
}

TEST(PDDXReader, WrittenDataSetReadsBackTheSame) {
    PDDXFile a;
    a.Sections()["Operations Information"].Elements()["OperatorName"].setValue("J. Doe");
    a.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("9");
    for (int i = 0; i < 3; ++i) {
        PDDXSection& loc = a.AddTestLocation(0);
        loc.Elements()["TestComment"].setValue("loc " + std::to_string(i));
        for (int j = 0; j <= i; ++j) loc.AddDropData(0).setValue("1," + std::to_string(j) + ",2");
    }
    a.AddOrvaneHistory(0).Elements()["LoadCellSerialNumber"].setValue("LC-1");
    const std::string text = PDDXText(a);

    PDDXFile b;
    CalibState st = freshState();
    ReadPDDXText(text, "a.ddx", b, false, st);
    EXPECT_EQ(PDDXText(b), text);
    EXPECT_EQ(st.NumberOfDeflectionSensors, 9);
    EXPECT_EQ(st.NumberCalibrations, 1);
}

// A path written into a data set comes back whole, however deep its folders lie, and so do
// the notes (the comment's lines as typed); every other value keeps the classic 254-byte cut.
TEST(PDDXReader, PathsComeBackWholeOtherValuesCut) {
    std::string deep = "/tmp";
    while (deep.size() < 600) deep += "/a-rather-long-folder-name-of-an-operator";
    const std::string longText(600, 'x');
    const struct {
        const char* section;
        const char* key;
        std::string written;
        std::string read;
    } cases[] = {
        {"Operations Information", "FileName", deep + "/8002-241 History.ddx", deep + "/8002-241 History.ddx"},
        {"FWD Calibration Center", "LocationOfFWDDataTransfer", deep + "/", deep + "/"},
        {"FWD Calibration Center", "Notes", longText + ",second line,,,,,,,,", longText + ",second line,,,,,,,,"},
        {"FWD Calibration Center", "CalibrationCenter", longText, longText.substr(0, kPDDXMaxValueLength)},
        {"Operations Information", "OperatorName", longText, longText.substr(0, kPDDXMaxValueLength)},
        {"Operations Information", "WeatherCondition", longText, longText.substr(0, kPDDXMaxValueLength)},
    };
    PDDXFile a;
    for (const auto& c : cases) a.Sections()[c.section].Elements()[c.key].setValue(c.written);
    const std::string text = PDDXText(a);
    PDDXFile b;
    CalibState st = freshState();
    ReadPDDXText(text, "a.ddx", b, false, st);
    const PDDXSource src = PDDXSource::parse(text, "a.ddx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(val(b, c.section, c.key), c.read);
        EXPECT_EQ(src.get(c.section, c.key), c.read);
    }
    // Keys are found without regard to case, and so is the rule for paths.
    EXPECT_EQ(PDDXSource::parse("[x]\nlocationoffwddatatransfer=" + deep + "\n", "b").get("X", "LOCATIONOFFWDDATATRANSFER"),
              deep);
}

TEST(PDDXReader, SpacingAndCaseDoNotMatter) {
    const std::string spaced =
        "[Operations Information]\r\nOperatorName = Ann\r\n\r\n[Deflection Data]\r\nNumberOfTestLocations = 1\r\n"
        "\r\n[Test Location 1]\r\nNumberOfDrops = 1\r\nDropData_1 = 5,6\r\n";
    const std::string tight =
        "[operations information]\nOPERATORNAME=Ann\n[DEFLECTION DATA]\nnumberoftestlocations=1\n"
        "[test location 1]\nnumberofdrops=1\ndropdata_1=5,6\n";
    PDDXFile a, b;
    CalibState s1 = freshState(), s2 = freshState();
    ReadPDDXText(spaced, "a", a, false, s1);
    ReadPDDXText(tight, "b", b, false, s2);
    EXPECT_EQ(val(a, "Operations Information", "OperatorName"), "Ann");
    EXPECT_EQ(PDDXText(a), PDDXText(b));
    EXPECT_EQ(val(b, "Test Location 1", "DropData_1"), "5,6");
}

TEST(PDDXReader, ReadingModeEmptiesWhatTheFileLacksMergeModeKeepsIt) {
    const std::string text = "[Pavement Deflection Data Exchange File]\r\nPDDXVersionNumber = 2.0\r\n";
    PDDXFile reading, merging;
    CalibState st = freshState();
    ReadPDDXText(text, "f", reading, false, st);
    ReadPDDXText(text, "f", merging, true, st);
    EXPECT_EQ(val(reading, "Pavement Deflection Data Exchange File", "PDDXVersionNumber"), "2.0");
    EXPECT_EQ(val(reading, "Pavement Deflection Data Exchange File", "DelimiterSymbol"), "");
    EXPECT_EQ(val(reading, "Device Configuration", "NumberOfDeflectionSensors"), "");
    EXPECT_EQ(val(merging, "Pavement Deflection Data Exchange File", "PDDXVersionNumber"), "2.0");
    EXPECT_EQ(val(merging, "Pavement Deflection Data Exchange File", "DelimiterSymbol"), ",");
    EXPECT_EQ(val(merging, "Device Configuration", "NumberOfDeflectionSensors"), "0");
}

TEST(PDDXReader, MergeAppendsLocationsAndRecordsAfterThoseHeld) {
    PDDXFile pddx;
    for (int i = 0; i < 3; ++i) pddx.AddTestLocation(0);
    pddx.AddOrvaneHistory(0);
    const std::string text =
        "[Deflection Data]\nNumberOfTestLocations=2\n"
        "[Test Location 1]\nTestComment=first\nNumberOfDrops=2\nDropData_1=a\nDropData_2=b\n"
        "[Test Location 2]\nTestComment=second\n"
        "[Device Calibration]\nNumberCalibrations=1\n"
        "[Device Calibration_1]\nCalCenterIDCode=42\n";
    CalibState st = freshState();
    ReadPDDXText(text, "warmup.ddx", pddx, true, st);
    EXPECT_EQ(val(pddx, "Deflection Data", "NumberOfTestLocations"), "5");
    EXPECT_EQ(val(pddx, "Test Location 4", "TestComment"), "first");
    EXPECT_EQ(val(pddx, "Test Location 4", "NumberOfDrops"), "2");
    EXPECT_EQ(val(pddx, "Test Location 4", "DropData_2"), "b");
    EXPECT_EQ(val(pddx, "Test Location 5", "TestComment"), "second");
    // Merge sets the new location's elements also when the file has no value.
    EXPECT_EQ(val(pddx, "Test Location 5", "NumberOfDrops"), "");
    EXPECT_FALSE(pddx.Sections()["Test Location 5"].Elements().Contains("DropData_1"));
    EXPECT_EQ(val(pddx, "Device Calibration", "NumberCalibrations"), "2");
    EXPECT_EQ(val(pddx, "Device Calibration_2", "CalCenterIDCode"), "42");
    EXPECT_EQ(st.NumberCalibrations, 1);
}

TEST(PDDXReader, SharedSensorCount) {
    struct Case {
        const char* line;  // the file's line, or "" for none
        int want;
    } cases[] = {{"NumberOfDeflectionSensors=0", 7},  {"NumberOfDeflectionSensors=", 7},
                 {"", 7},                             {"NumberOfDeflectionSensors=-2", 7},
                 {"NumberOfDeflectionSensors=9", 9},  {"NumberOfDeflectionSensors=12", 12}};
    for (const auto& c : cases) {
        for (bool merge : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (merge ? " merge" : " read"));
            PDDXFile f;
            CalibState st = freshState();
            ReadPDDXText(std::string("[Device Configuration]\n") + c.line + "\n", "f", f, merge, st);
            EXPECT_EQ(st.NumberOfDeflectionSensors, c.want);
        }
    }
}

// A count that is no whole number in the files' grammar refuses the file naming it, and the
// shared count stays as it was: never read as 0 or as another number.
TEST(PDDXReader, ACountThatIsNoWholeNumberRefusesTheFile) {
    for (const char* count : {"abc", "9.4", "9,4", "&H9", "9.0", "1,2", "9e0", "9 sensors"}) {
        for (bool merge : {false, true}) {
            SCOPED_TRACE(std::string(count) + (merge ? " merge" : " read"));
            PDDXFile f;
            CalibState st = freshState();
            try {
                ReadPDDXText(std::string("[Device Configuration]\nNumberOfDeflectionSensors=") + count + "\n", "f", f,
                             merge, st);
                ADD_FAILURE() << "read";
            } catch (const PDDXCountError& e) {
                EXPECT_EQ(std::string(e.what()), std::string("PDDX file \"f\": \"Device Configuration\" / "
                                                             "\"NumberOfDeflectionSensors\" = \"") +
                                                     count + "\" is not a whole number");
            }
            EXPECT_EQ(st.NumberOfDeflectionSensors, 7);
        }
    }
}

TEST(PDDXReader, CalibrationRecords) {
    PDDXFile none;
    CalibState st = freshState();
    ReadPDDXText("[Device Calibration]\nLoadCellCalibrationFactor=1\n", "f", none, false, st);
    EXPECT_EQ(st.NumberCalibrations, 4);
    EXPECT_EQ(none.Sections().Count(), 9u);

    PDDXFile three;
    ReadPDDXText("[Device Calibration]\nNumberCalibrations=3\n[Device Calibration_2]\nSensorSerialNumbers=1,2\n", "f",
                 three, false, st);
    EXPECT_EQ(st.NumberCalibrations, 3);
    ASSERT_EQ(three.Sections().Count(), 12u);
    EXPECT_EQ(three.Sections().At(9).Handle(), "Device Calibration_1");
    EXPECT_EQ(val(three, "Device Calibration_2", "SensorSerialNumbers"), "1,2");
    EXPECT_EQ(three.Sections().At(11).Handle(), "Device Calibration_3");
}

TEST(PDDXReader, DropCountsPerLocation) {
    const std::string text =
        "[Deflection Data]\nNumberOfTestLocations=3\n"
        "[Test Location 1]\nNumberOfDrops=2\nDropData_1=x\nDropData_2=y\n"
        "[Test Location 2]\nTestComment=no count\nDropData_1=ignored\n"
        "[Test Location 3]\nNumberOfDrops=1\n";
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        PDDXFile f;
        CalibState st = freshState();
        ReadPDDXText(text, "f", f, merge, st);
        EXPECT_EQ(f.Sections()["Test Location 1"].Elements().Count(), 11u);
        EXPECT_EQ(f.Sections()["Test Location 2"].Elements().Count(), 9u);
        EXPECT_EQ(val(f, "Test Location 3", "DropData_1"), "");  // counted, not in the file: empty
    }
}

TEST(PDDXReader, ReadingModeKeepsALocationTheDataSetHolds) {
    PDDXFile f;
    f.AddTestLocation(1).Elements()["TestComment"].setValue("mine");
    CalibState st = freshState();
    ReadPDDXText("[Deflection Data]\nNumberOfTestLocations=2\n[Test Location 1]\nTestComment=theirs\n"
                 "[Test Location 2]\nTestComment=two\n",
                 "f", f, false, st);
    EXPECT_EQ(val(f, "Test Location 1", "TestComment"), "mine");
    EXPECT_EQ(val(f, "Test Location 2", "TestComment"), "two");
}

TEST(PDDXReader, LongValuesAreCutTo254Bytes) {
    const std::string longValue(300, 'v');
    PDDXFile f;
    CalibState st = freshState();
    ReadPDDXText("[FWD Calibration Center]\nCalibrationCenterOperator = \"" + longValue + "\"\n", "f", f, false, st);
    EXPECT_EQ(val(f, "FWD Calibration Center", "CalibrationCenterOperator"), longValue.substr(0, 254));
}

TEST(PDDXReader, EveryKeyReadRaisesItsEvents) {
    PDDXFile f;
    int events = 0;
    f.ConnectElementChange([&](PDDXElement&) { ++events; });
    CalibState st = freshState();
    ReadPDDXText("", "f", f, false, st);
    EXPECT_EQ(events, 107);
}

TEST(PDDXReader, MissingFile) {
    const std::string path = (fs::path(SKM_BINARY_DIR) / "no such folder" / "none.ddx").string();
    PDDXFile reading;
    CalibState st = freshState();
    ReadPDDXFile(path, reading, false, st);
    for (const PDDXSection& s : reading.Sections())
        for (const PDDXElement& e : s.Elements()) EXPECT_EQ(e.Value(), "") << e.Handle();
    EXPECT_EQ(reading.Sections().Count(), 9u);

    PDDXFile merging;
    ReadPDDXFile(path, merging, true, st);
    EXPECT_EQ(PDDXText(merging), PDDXText(PDDXFile()));
    EXPECT_EQ(st.NumberOfDeflectionSensors, 7);
    EXPECT_EQ(st.NumberCalibrations, 4);
}

TEST(PDDXReader, ReadsAFileOnDiskAndMergesItsKeysIntoAnotherDataSet) {
    const skmtest::TempDir dir;
    const fs::path p = dir.path() / "disk.ddx";
    std::ofstream(p, std::ios::binary) << "[Units]\r\nLoadUnits = kN\r\n[Deflection Data]\r\nNumberOfTestLocations = 1\r\n";
    PDDXFile f;
    CalibState st = freshState();
    ReadPDDXFile(p.string(), f, false, st);
    EXPECT_EQ(val(f, "Units", "LoadUnits"), "kN");
    EXPECT_TRUE(f.Sections().Contains("Test Location 1"));

    // A file's keys merged into another data set: each key the file gives is stored into that
    // data set's element of its section and key; the counters (by their exact spelling) stay
    // the data set's own, not the file's.
    const fs::path counted = dir.path() / "counted.ddx";
    std::ofstream(counted, std::ios::binary)
        << "[Units]\r\nLoadUnits = kN\r\n[Deflection Data]\r\nNumberOfTestLocations = 0\r\n"
           "[Device Calibration]\r\nNumberCalibrations = 0\r\n";
    PDDXFile target;
    target.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].setValue("");
    target.Sections()["Device Calibration"].Elements()["NumberCalibrations"].setValue("");
    ReadPDDXFile(counted.string(), target, true, st);
    EXPECT_EQ(val(target, "Units", "LoadUnits"), "kN");
    EXPECT_EQ(val(target, "Deflection Data", "NumberOfTestLocations"), "");
    EXPECT_EQ(val(target, "Device Calibration", "NumberCalibrations"), "");
    // Read whole, the file's counters are its own.
    PDDXFile own;
    ReadPDDXFile(counted.string(), own, false, st);
    EXPECT_EQ(val(own, "Deflection Data", "NumberOfTestLocations"), "0");
    EXPECT_EQ(val(own, "Device Calibration", "NumberCalibrations"), "0");
}

// Counts from the file that the records cannot hold, or that would make the reader loop
// for minutes, are errors naming the file and the key; nothing is changed then.
struct BadCount {
    const char* name;
    std::string text;
    bool merge;
    const char* key;
};

class PDDXReaderBadCount : public ::testing::TestWithParam<BadCount> {};

TEST_P(PDDXReaderBadCount, IsAnErrorNamingFileAndKey) {
    const BadCount& c = GetParam();
    PDDXFile f;
    f.Sections()["Device Configuration"].Elements()["LoadPlateRadius"].setValue("150");
    if (c.merge) {
        f.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].setValue("32000");
        f.Sections()["Device Calibration"].Elements()["NumberCalibrations"].setValue("32000");
    }
    const std::string before = PDDXText(f);
    CalibState st = freshState();
    try {
        ReadPDDXText(c.text, "C:/data/bad.ddx", f, c.merge, st);
        FAIL() << "no error";
    } catch (const PDDXCountError& e) {
        EXPECT_EQ(e.path(), "C:/data/bad.ddx");
        EXPECT_EQ(e.key(), c.key);
        const std::string what = e.what();
        EXPECT_NE(what.find("C:/data/bad.ddx"), std::string::npos) << what;
        EXPECT_NE(what.find(c.key), std::string::npos) << what;
    }
    EXPECT_EQ(PDDXText(f), before);
    EXPECT_EQ(st.NumberOfDeflectionSensors, 7);
    EXPECT_EQ(st.NumberCalibrations, 4);
}

std::string manyHugeDropCounts() {
    std::string t = "[Deflection Data]\nNumberOfTestLocations=200\n";
    for (int i = 1; i <= 200; ++i) t += "[Test Location " + std::to_string(i) + "]\nNumberOfDrops=32000\n";
    return t;
}

// A file that holds every test location it declares.
std::string locations(int n) {
    std::string t = "[Deflection Data]\nNumberOfTestLocations=" + std::to_string(n) + "\n";
    for (int i = 1; i <= n; ++i) t += "[Test Location " + std::to_string(i) + "]\nNumberOfDrops=0\n";
    return t;
}

const BadCount kBadCounts[] = {
    BadCount{"Sensors13", "[Device Configuration]\nNumberOfDeflectionSensors=13\n", false,
             "NumberOfDeflectionSensors"},
    BadCount{"SensorsHuge", "[Device Configuration]\nNumberOfDeflectionSensors=1E+30\n", false,
             "NumberOfDeflectionSensors"},
    BadCount{"SensorsMerge", "[Device Configuration]\nNumberOfDeflectionSensors=40\n", true,
             "NumberOfDeflectionSensors"},
    BadCount{"Locations", "[Deflection Data]\nNumberOfTestLocations=99999\n", false, "NumberOfTestLocations"},
    BadCount{"LocationsMergePast32767", locations(1000), true, "NumberOfTestLocations"},
    // 48 bytes cannot hold 32767 test locations: the count is refused before a section is made.
    BadCount{"LocationsBeyondASmallFile", "[Deflection Data]\r\nNumberOfTestLocations=32767\r\n", false,
             "NumberOfTestLocations"},
    BadCount{"Drops", "[Deflection Data]\nNumberOfTestLocations=1\n[Test Location 1]\nNumberOfDrops=70000\n", false,
             "NumberOfDrops"},
    BadCount{"DropsFarBeyondTheFile", manyHugeDropCounts(), false, "NumberOfDrops"},
    BadCount{"Calibrations", "[Device Calibration]\nNumberCalibrations=123456789\n", false, "NumberCalibrations"},
    BadCount{"CalibrationsNegative", "[Device Calibration]\nNumberCalibrations=-2\n", false, "NumberCalibrations"},
    BadCount{"CalibrationsMergePast32767", "[Device Calibration]\nNumberCalibrations=800\n", true,
             "NumberCalibrations"},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, PDDXReaderBadCount,
    ::testing::ValuesIn(kBadCounts),
    [](const ::testing::TestParamInfo<BadCount>& i) { return std::string(i.param.name); });

TEST(PDDXReader, LargeButPlausibleCountsAreRead) {
    // Drops that the file claims but does not hold read as empty, within reason.
    PDDXFile f;
    CalibState st = freshState();
    ReadPDDXText("[Deflection Data]\nNumberOfTestLocations=2\n[Test Location 2]\nNumberOfDrops=500\n", "f", f, false,
                 st);
    EXPECT_EQ(f.Sections()["Test Location 2"].Elements().Count(), 509u);
    // Test locations that the file declares and holds are read however many they are; a
    // few declared beyond them read as empty.
    PDDXFile g;
    ReadPDDXText(locations(3000), "g", g, false, st);
    EXPECT_TRUE(g.Sections().Contains("Test Location 3000"));
    PDDXFile h;
    ReadPDDXText("[Deflection Data]\nNumberOfTestLocations=100\n", "h", h, false, st);
    EXPECT_TRUE(h.Sections().Contains("Test Location 100"));
}


// The dates a data set writes, read through the one grammar: the short date m/d/yyyy,
// d-mmm-yyyy and yyyy-mm-dd (and m-d-yyyy), each a real day, a time of day after it as every
// date key takes it; a date in another order, with points, in another language, with a letter
// for a digit, cut, a clock time alone or a date followed by anything but a time of day is
// none, never another day.
TEST(PDDXReader, DatesAsADataSetWritesThem) {
    const struct {
        const char* text;
        std::optional<plat::DateTime> want;
    } cases[] = {
        {"3/5/2005", plat::DateTime{2005, 3, 5}},
        {" 12/31/2004 ", plat::DateTime{2004, 12, 31}},
        {"05-Mar-2005", plat::DateTime{2005, 3, 5}},
        {"5-mar-2005", plat::DateTime{2005, 3, 5}},
        {"2005-03-05", plat::DateTime{2005, 3, 5}},
        {"03-05-2005", plat::DateTime{2005, 3, 5}},
        {"", std::nullopt},
        {"13/5/2005", std::nullopt},     // day first: no thirteenth month
        {"2/30/2005", std::nullopt},     // no such day, never carried into March
        {"5.3.2005", std::nullopt},      // points
        {"05-Mrz-2005", std::nullopt},   // a month of another language
        {"3/5/2OO5", std::nullopt},      // letters for digits
        {"3/5/", std::nullopt},          // cut
        {"3/5/2005 10:00", plat::DateTime{2005, 3, 5, 10, 0, 0}},
        {"3/5/2005 25:00", std::nullopt},  // no time of day after it
        {"3/5/2005 soon", std::nullopt},
        {"10:00", std::nullopt},           // a clock time alone: no day
        {"2005/3/5", std::nullopt},
        {"20050305", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PDDXDate(c.text), c.want) << c.text;
}

}  // namespace

namespace {

std::string sampleText(const std::string& name) {
    std::ifstream in(std::string(SKM_TEST_DATA_DIR) + "/calibdata/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Every key line of the data sets the program reads, given again with another value (right
// after it, or in its section given again at the end of the file, in other letter case) is
// refused naming the key and both values, from text and from the file, before anything is
// read: the data set and the shared counts stay as they were. Given again with the same value
// it reads as the file without it.
TEST(PDDXReader, EveryKeyGivenTwiceWithTwoValuesIsRefusedBeforeAnythingIsRead) {
    skmtest::TempDir dir;
    const fs::path file = dir.path() / "twice.ddx";
    for (const char* sample : {"interim_cal_full.ddx", "pddx_locations.pddx"}) {
        const std::string text = sampleText(sample);
        ASSERT_FALSE(text.empty()) << sample;
        // The lines, and the section each key line stands in.
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        std::string section;
        int tried = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (!line.empty() && line.front() == '[') {
                section = line.substr(1, line.find(']') - 1);
                continue;
            }
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos || line.front() == ';') continue;
            const std::string key = line.substr(0, line.find_last_not_of(" \t", eq - 1) + 1);
            ++tried;
            for (const bool atEnd : {false, true}) {
                SCOPED_TRACE(std::string(sample) + ": " + key + (atEnd ? " at the end" : " after itself"));
                std::vector<std::string> edited = lines;
                const std::string again = key + "=another";
                if (atEnd) {
                    edited.push_back("[" + plat::toUpper(section) + "]");
                    edited.push_back(again);
                } else {
                    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(i) + 1, again);
                }
                std::string twice;
                for (const std::string& l : edited) twice += l + "\r\n";
                PDDXFile f;
                f.Sections()["Operations Information"].Elements()["OperatorName"].setValue("kept");
                CalibState st = freshState();
                try {
                    ReadPDDXText(twice, "twice.ddx", f, false, st);
                    ADD_FAILURE() << "read from text";
                } catch (const PDDXKeyGivenTwiceError& e) {
                    EXPECT_EQ(e.twice().key, key);
                    EXPECT_EQ(e.twice().second, "another");
                    EXPECT_NE(std::string(e.what()).find("twice.ddx"), std::string::npos) << e.what();
                }
                plat::writeFileAtomic(file, twice);
                EXPECT_THROW(ReadPDDXFile(file.string(), f, true, st), PDDXKeyGivenTwiceError);
                EXPECT_EQ(val(f, "Operations Information", "OperatorName"), "kept");
                EXPECT_EQ(st.NumberOfDeflectionSensors, 7);
                EXPECT_EQ(st.NumberCalibrations, 4);
            }
            // The same line again: nothing is said, the file reads as before.
            std::vector<std::string> same = lines;
            same.insert(same.begin() + static_cast<std::ptrdiff_t>(i) + 1, line);
            std::string sameText;
            for (const std::string& l : same) sameText += l + "\r\n";
            PDDXFile a, b;
            CalibState sa = freshState(), sb = freshState();
            ASSERT_NO_THROW(ReadPDDXText(sameText, "same.ddx", a, false, sa)) << key;
            ReadPDDXText(text, "sample.ddx", b, false, sb);
            EXPECT_EQ(PDDXText(a), PDDXText(b)) << key;
        }
        EXPECT_GT(tried, 3) << sample;
    }
}
