/*
 * Tests the data set the converter builds from its schema, the text PDDXOutput writes for it, and
 * the reader that fills a data set back from a DDX file. Each test starts from a fresh PDDXFile
 * made from VelkornPDDXSchema. It changes that file through section and element lookups,
 * AddTestLocation and AddDropData, then compares PDDXOutput with a golden file or looks for
 * expected text in it. Reader tests write bytes into a temporary directory and read them with
 * ReadPDDXFile or with PDDXFileReader's Read and ReadText. They share one ConverterRunState per
 * test, whose Settings.NumSensors the reader may change. Refusals are checked through the
 * exception type, and for ConversionError through its exact message or its path.
 */
#include "converter/ConverterPDDX.h"
#include "converter/readers/PDDXFileReader.h"

#include "calibdata/PDDXModel.h"
#include "platform/Text1252.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"
#include "tests/support/TemplateRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

using namespace velkorn;
namespace fs = std::filesystem;

namespace {

// Reads the golden as raw bytes, so its CRLF line ends and trailing blank lines must match the
// output exactly.
std::string golden(const std::string& name) { return plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "converter" / name); }

// Key lookup ignores the case of the handle: AddElementOfAPresentHandleIsIgnored finds "Extra" by
// asking for "extra".
std::string value(const calibdata::PDDXFile& p, std::string_view section, std::string_view key) {
    return p.Sections()[section].Elements()[key].Value();
}

// Every element of the converter's template, in order: section, key, data type, initial
// value; the sections it shares with the calibration program's with its own values in three.
std::vector<skmtest::TemplateRow> templateRows() {
    // The first list holds the converter's own sections, the second gives three shared sections
    // its own values, and the third list is empty; the merged rows must come to the 67 that
    // TemplateIsEveryElementInOrder expects.
    return skmtest::WithSharedRows({
        {"Pavement Deflection Data Exchange File", "PDDXVersionNumber", 1, "1.0"},
        {"Pavement Deflection Data Exchange File", "VelkornVersionNumber", 2, "1.3.2"},
        {"Pavement Deflection Data Exchange File", "DelimiterSymbol", 2, ","},
        {"Pavement Deflection Data Exchange File", "DecimalSymbol", 2, "."},
        {"Operations Information", "DelimiterSymbol", 2, ","},
        {"Operations Information", "DecimalSymbol", 2, "."},
        {"Operations Information", "SoftwareVersion", 2, ""},
        {"Operations Information", "FileName", 2, ""},
        {"Operations Information", "StartTime", 3, ""},
        {"Operations Information", "EndTime", 3, ""},
        {"Operations Information", "StartDate", 4, ""},
        {"Operations Information", "EndDate", 4, ""},
        {"Operations Information", "OperatorName", 2, ""},
        {"Operations Information", "WeatherCondition", 2, ""},
    }, {
        {"Units", "DropHistoryDataFrequencyUnits", 5, "Hertz"},
        {"Device Information", "DeviceLoadType", 2, "Impulse"},
        {"Deflection Data", "NumberOfTestLocations", 1, "0"},
    }, {});
}

TEST(ConverterPDDX, TemplateIsEveryElementInOrder) {
    const std::vector<skmtest::TemplateRow> kTemplate = templateRows();
    // The 67 rows fall in 8 sections, and no element of the template carries a description.
    ASSERT_EQ(kTemplate.size(), 67u);
    calibdata::PDDXFile p(VelkornPDDXSchema());
    EXPECT_EQ(p.Sections().Count(), 8u);
    for (const calibdata::PDDXSection& s : p.Sections())
        for (const calibdata::PDDXElement& e : s.Elements()) EXPECT_EQ(e.Description(), "") << e.Handle();
    skmtest::ExpectTemplate(p, kTemplate);
}

TEST(ConverterPDDX, FreshDataSetTextIsExactlyTheGolden) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    EXPECT_EQ(PDDXOutput(p), golden("fresh.golden.DDX"));
}

// The value of three blanks is written untrimmed after "SiteName = ", giving four blanks in all. A
// section with no elements still writes its heading and a blank line.
TEST(ConverterPDDX, EmptySectionsAreWrittenAndValuesStandAsTheyAre) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    p.Sections()["Location Identification"].Elements()["SiteName"].setValue("   ");
    const std::string text = PDDXOutput(p);
    EXPECT_NE(text.find("[Location Identification]\r\nSiteName =    \r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Device Calibration]\r\n\r\n"), std::string::npos);
}

// AddElement with a handle already present neither throws nor replaces: the handle compare ignores
// case, so "EXTRA" after "Extra" keeps "first". The count goes from the template's 5 to 6, not 7.
TEST(ConverterPDDX, AddElementOfAPresentHandleIsIgnored) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    calibdata::PDDXSection& ops = p.Sections()["Operations Information"];
    ops.AddElement("FileName", "", calibdata::pddxText, "first");  // present in the template: ignored
    EXPECT_EQ(value(p, "Operations Information", "FileName"), "");
    calibdata::PDDXSection& loc = p.Sections()["Location Identification"];
    loc.AddElement("Extra", "", calibdata::pddxText, "first");
    EXPECT_NO_THROW(loc.AddElement("EXTRA", "", calibdata::pddxText, "second"));
    EXPECT_EQ(loc.Elements().Count(), 6u);
    EXPECT_EQ(value(p, "Location Identification", "extra"), "first");
}

// A numbered AddTestLocation for a number already present throws PDDXDuplicateKey and keeps the
// first section's values. It adds a ninth section to the template's eight and never touches
// NumberOfTestLocations, which stays "0".
TEST(ConverterPDDX, AddingAPresentTestLocationIsAnErrorAndKeepsTheFirst) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    calibdata::PDDXSection& first = p.AddTestLocation(1);
    first.Elements()["TestLane"].setValue("L1");
    EXPECT_THROW(p.AddTestLocation(1), calibdata::PDDXDuplicateKey);
    EXPECT_EQ(value(p, "Test Location 1", "TestLane"), "L1");
    EXPECT_EQ(p.Sections().Count(), 9u);
    EXPECT_EQ(value(p, "Deflection Data", "NumberOfTestLocations"), "0");  // numbered: counter left alone
}

// The unnumbered AddTestLocation numbers the new section from the counter, reading a blank " " as
// zero: it makes "Test Location 1" and sets the counter to "1". A counter that is no number, such
// as "x", throws PDDXConversionError.
TEST(ConverterPDDX, AddTestLocationCountsFromABlankCounter) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    p.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].setValue(" ");
    calibdata::PDDXSection& s = p.AddTestLocation();
    EXPECT_EQ(s.Handle(), "Test Location 1");
    EXPECT_EQ(value(p, "Deflection Data", "NumberOfTestLocations"), "1");
    const char* keys[] = {"TestLocation", "GPSLocation",  "TestLane",    "TestType",     "DropHistoryType",
                          "TestTemperatures", "TestTime", "TestComment", "NumberOfDrops"};
    // A new test location holds exactly these nine elements in this order, with NumberOfDrops
    // starting at "0".
    ASSERT_EQ(s.Elements().Count(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(s.Elements().At(i).Handle(), keys[i]);
    EXPECT_EQ(value(p, "Test Location 1", "NumberOfDrops"), "0");
    p.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].setValue("x");
    EXPECT_THROW(p.AddTestLocation(), calibdata::PDDXConversionError);
}

// AddDropData on a section raises NumberOfDrops by one and names the element after the new count.
// Unlike the blank location counter, an empty drop count throws. AddHistoryData builds its handle
// from both numbers whatever the drop count is.
TEST(ConverterPDDX, SectionAddDropDataNeedsAWholeNumber) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    calibdata::PDDXSection& s = p.AddTestLocation();
    EXPECT_EQ(s.AddDropData().Handle(), "DropData_1");
    EXPECT_EQ(value(p, "Test Location 1", "NumberOfDrops"), "1");
    s.Elements()["NumberOfDrops"].setValue("");
    EXPECT_THROW(s.AddDropData(), calibdata::PDDXConversionError);
    EXPECT_EQ(s.AddHistoryData(1, 2).Handle(), "DropHistoryData_1_2");
}

TEST(ConverterPDDX, FileAddDropDataSetsTheCountAndKeepsExistingDrops) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    p.AddTestLocation();
    calibdata::PDDXSection& second = p.AddTestLocation();
    for (int i = 0; i < 5; ++i) second.AddDropData().setValue("v" + std::to_string(i + 1));
    // The free AddDropData sets the drop count of the last test location only. With 5 drops
    // already there, setting 3 lowers the count but leaves DropData_4 and DropData_5 in place and
    // in the output, and the first location keeps its nine elements.
    AddDropData(p, 3);
    EXPECT_EQ(value(p, "Test Location 2", "NumberOfDrops"), "3");
    EXPECT_EQ(value(p, "Test Location 2", "DropData_2"), "v2");
    EXPECT_EQ(value(p, "Test Location 2", "DropData_5"), "v5");  // higher drops stay
    EXPECT_NE(PDDXOutput(p).find("DropData_5 = v5\r\n"), std::string::npos);
    EXPECT_EQ(p.Sections()["Test Location 1"].Elements().Count(), 9u);
}

TEST(ConverterPDDX, FileAddDropDataWithoutATestLocationFailsAndChangesNothing) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    // With no test location there is nothing to set, so it throws PDDXKeyNotFound; the output
    // still equals the fresh golden, so the file was left unchanged.
    EXPECT_THROW(AddDropData(p, 3), calibdata::PDDXKeyNotFound);
    EXPECT_EQ(PDDXOutput(p), golden("fresh.golden.DDX"));
}

// --- Reader ---

class ReaderTest : public ::testing::Test {
protected:
    // Writes in binary mode so CRLF, lone CR and NUL bytes reach the reader as given. A second
    // write of the same name overwrites the first, which the looping tests rely on.
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    skmtest::TempDir tmp;
    // Initialised from tmp, which must be declared first because members are initialised in
    // declaration order.
    fs::path dir = tmp.path();
    // One state serves every read in a test, so a test that checks NumSensors sets it again before
    // each read.
    ConverterRunState state;
};

TEST_F(ReaderTest, ReadsACalibrationProgramsFile) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    state.Settings.NumSensors = 7;
    velkorn::ReadPDDXFile((fs::path(SKM_TEST_DATA_DIR) / "converter" / "skellmar_fwd.ddx").string(), p, state);
    // The sensor count rises from 7 to the file's 9, so a valid count in the file replaces the
    // working one.
    EXPECT_EQ(state.Settings.NumSensors, 9);
    EXPECT_EQ(value(p, "Pavement Deflection Data Exchange File", "PDDXVersionNumber"), "1.0");
    // Template values the file does not have become empty.
    EXPECT_EQ(value(p, "Pavement Deflection Data Exchange File", "VelkornVersionNumber"), "");
    EXPECT_EQ(value(p, "Device Information", "DeviceLoadType"), "");
    EXPECT_EQ(value(p, "Device Information", "DeviceDesignationName"), "Dynatest FWD");
    EXPECT_EQ(value(p, "Device Information", "DeviceSerialNumber"), "8002-123");
    EXPECT_EQ(value(p, "Device Configuration", "LoadPlateRadius"), "150");
    EXPECT_EQ(value(p, "Device Calibration", "NumberCalibrations"), "1");
    // Ten sections means the eight of the template plus the file's two test locations; the file's
    // other sections are dropped.
    EXPECT_EQ(p.Sections().Count(), 10u);  // unknown sections are not taken over
    EXPECT_FALSE(p.Sections().Contains("Calibration Center"));
    EXPECT_FALSE(p.Sections().Contains("Device Calibration_1"));
    EXPECT_EQ(value(p, "Test Location 1", "NumberOfDrops"), "3");
    EXPECT_EQ(value(p, "Test Location 1", "DropData_3"), "720, 102");
    EXPECT_FALSE(p.Sections()["Test Location 1"].Elements().Contains("DropHistoryData_1_1"));
    EXPECT_EQ(value(p, "Test Location 2", "DropData_1"), "690, 99");
    // Nine template elements plus one DropData, since history data is not taken over.
    EXPECT_EQ(p.Sections()["Test Location 2"].Elements().Count(), 10u);
}

TEST_F(ReaderTest, WhatTheConverterWritesReadsBackTheSame) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    p.Sections()["Operations Information"].Elements()["OperatorName"].setValue("J. Smith");
    for (int loc = 0; loc < 2; ++loc) {
        calibdata::PDDXSection& s = p.AddTestLocation();
        s.Elements()["TestLane"].setValue("L" + std::to_string(loc));
        for (int d = 0; d < 3; ++d) s.AddDropData().setValue(std::to_string(loc * 10 + d) + ", 1, 2");
    }
    const std::string text = PDDXOutput(p);
    calibdata::PDDXFile back(VelkornPDDXSchema());
    PDDXFileReader().Read(write("a.DDX", text), back, state);
    // Output read back and written again must give the same text byte for byte: a round trip loses
    // nothing.
    EXPECT_EQ(PDDXOutput(back), text);
}

TEST_F(ReaderTest, AFileThatIsNotPDDXGivesOnlyTheHeadingsAndNoRecord) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    PDDXFileReader reader;
    reader.Read(write("x.F25", "5001,FWDwin\r\n5301,x\r\n"), p, state);
    EXPECT_EQ(PDDXOutput(p), golden("headings.golden.DDX"));
    // The same reader is used again below, so the flag reflects only the latest read, not any
    // earlier one.
    EXPECT_FALSE(reader.RecognisedAnyRecord());  // so a conversion refuses it
    calibdata::PDDXFile q(VelkornPDDXSchema());
    reader.Read(write("y.DDX", "[Operations Information]\r\nOperatorName=J. Smith\r\n"), q, state);
    EXPECT_TRUE(reader.RecognisedAnyRecord());
}

TEST_F(ReaderTest, ValuesAreCutTo254Bytes) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    PDDXFileReader().Read(write("a.DDX", "[Location Identification]\nSiteName=" + std::string(300, 'x') + "\n"), p,
                          state);
    // A 300-byte value keeps its first 254 bytes.
    EXPECT_EQ(value(p, "Location Identification", "SiteName"), std::string(254, 'x'));
}

TEST_F(ReaderTest, SensorCountZeroOrEmptyLeavesTheWorkingCount) {
    // Zero, empty, no number, negative and non-whole counts, including "7.0", all leave the
    // working count at 7; only a positive whole number replaces it.
    for (const char* count : {"0", "", "abc", "-3", "2.6", "7.0"}) {
        calibdata::PDDXFile p(VelkornPDDXSchema());
        state.Settings.NumSensors = 7;
        PDDXFileReader().Read(
            write("a.DDX", std::string("[Device Configuration]\nNumberOfDeflectionSensors=") + count + "\n"), p, state);
        EXPECT_EQ(state.Settings.NumSensors, 7) << count;
    }
}

TEST_F(ReaderTest, CountsThatAreNotNumbersReadAsZero) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    // "two" reads as zero locations, so no test location section is added and the count stays at
    // the template's eight.
    PDDXFileReader().Read(write("a.DDX", "[Deflection Data]\nNumberOfTestLocations=two\n"), p, state);
    EXPECT_EQ(p.Sections().Count(), 8u);
    calibdata::PDDXFile q(VelkornPDDXSchema());
    PDDXFileReader().Read(write("b.DDX", "[Deflection Data]\nNumberOfTestLocations=2\n[Test Location 1]\n"
                                         "NumberOfDrops=x\nDropData_1=1\n[Test Location 2]\nNumberOfDrops=1\n"
                                         "DropData_1=5\n"),
                          q, state);
    // A drop count that is no number reads as zero drops, so DropData_1 is dropped. Test Location
    // 2 is still read, so one bad count does not stop the file.
    EXPECT_EQ(q.Sections()["Test Location 1"].Elements().Count(), 9u);  // no drops for a bad count
    EXPECT_EQ(value(q, "Test Location 2", "DropData_1"), "5");
}

// A count is a whole number: a number that is not one ("2.6" or "2.0" locations, "1e1" drops)
// would be read as another count, and the file is refused naming its key.
TEST_F(ReaderTest, ACountThatIsNoWholeNumberIsRefusedNamingItsKey) {
    // Each pair is the file's text and the part of the message that names the section, the key and
    // the value as written.
    const std::pair<std::string, std::string> cases[] = {
        {"[Deflection Data]\nNumberOfTestLocations=2.6\n", "[Deflection Data] NumberOfTestLocations \"2.6\""},
        {"[Deflection Data]\nNumberOfTestLocations=2.0\n", "[Deflection Data] NumberOfTestLocations \"2.0\""},
        {"[Deflection Data]\nNumberOfTestLocations=1\n[Test Location 1]\nNumberOfDrops=1e1\n",
         "[Test Location 1] NumberOfDrops \"1e1\""},
        {"[Deflection Data]\nNumberOfTestLocations=1\n[Test Location 1]\nNumberOfDrops=1.5\nDropData_1=1\n",
         "[Test Location 1] NumberOfDrops \"1.5\""},
    };
    for (const auto& [text, key] : cases) {
        calibdata::PDDXFile p(VelkornPDDXSchema());
        const std::string path = write("c.DDX", text);
        try {
            PDDXFileReader().Read(path, p, state);
            ADD_FAILURE() << text;
        } catch (const ConversionError& e) {
            // The message is the path, then the key part, then " is not a whole number", with no
            // line number.
            EXPECT_EQ(std::string(e.what()), path + ": " + key + " is not a whole number") << text;
        }
    }
}

// Only the counts are checked here, not the sections they count: the last file declares 32767
// locations but gives only seven, each with 32767 drops.
TEST_F(ReaderTest, CountsBeyondWhatTheDataSetHoldsAreErrors) {
    const char* files[] = {
        "[Deflection Data]\nNumberOfTestLocations=40000\n",
        "[Deflection Data]\r\nNumberOfTestLocations=32767\r\n",  // 48 bytes cannot hold them
        "[Deflection Data]\nNumberOfTestLocations=1\n[Test Location 1]\nNumberOfDrops=99999\n",
        "[Deflection Data]\nNumberOfTestLocations=32767\n[Test Location 1]\nNumberOfDrops=32767\n"
        "[Test Location 2]\nNumberOfDrops=32767\n[Test Location 3]\nNumberOfDrops=32767\n"
        "[Test Location 4]\nNumberOfDrops=32767\n[Test Location 5]\nNumberOfDrops=32767\n"
        "[Test Location 6]\nNumberOfDrops=32767\n[Test Location 7]\nNumberOfDrops=32767\n",
    };
    for (const char* text : files) {
        calibdata::PDDXFile p(VelkornPDDXSchema());
        const std::string path = write("big.DDX", text);
        try {
            PDDXFileReader().Read(path, p, state);
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConversionError& e) {
            // Every refusal carries the path it was read from, whatever count broke the limit.
            EXPECT_EQ(e.path(), path);
        }
    }
}

// A key given twice with two values, in the same or another case of its name, in a section the
// template reads, a test location or a section it passes over, refuses the file naming both
// lines, the section, the key and both values: read from a file, from text, and from a file
// that gives a section twice. The same value given twice is one key, and the file reads.
TEST_F(ReaderTest, AKeyGivenTwiceWithTwoValuesIsRefusedNamingItsLines) {
    const std::string good =
        "[Operations Information]\r\nOperatorName=J. Smith\r\n[Deflection Data]\r\nNumberOfTestLocations=1\r\n"
        "[Test Location 1]\r\nNumberOfDrops=2\r\nDropData_1=700, 101\r\nDropData_2=720, 102\r\n"
        "[Vendor Notes]\r\nNote=a\r\n";
    const struct {
        const char* section;
        const char* key;
        const char* other;
        int line;
    } sites[] = {
        {"Operations Information", "OperatorName", "K. Jones", 2},
        {"Deflection Data", "NumberOfTestLocations", "2", 4},
        {"Test Location 1", "DropData_1", "701, 101", 7},
        {"Vendor Notes", "Note", "b", 10},
    };
    for (const auto& site : sites) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, site.key, site.other)) {
            // Appending a second Operations Information section sends the read through the path
            // for repeated sections; the message must still name the first repeat's lines.
            for (const auto& [how, text] : {std::pair{"a file", v.text},
                                            std::pair{"a file giving a section twice",
                                                      v.text + "[Operations Information]\r\nWeatherCondition=Sunny\r\n"}}) {
                // Reading from the path and from text given with that path must refuse, or accept,
                // alike.
                for (const bool fromText : {false, true}) {
                    SCOPED_TRACE(v.what + ", " + how + (fromText ? ", from text" : ""));
                    calibdata::PDDXFile p(VelkornPDDXSchema());
                    const std::string path = write("twice.DDX", text);
                    auto read = [&] {
                        if (fromText) PDDXFileReader().ReadText(text, path, p, state);
                        else PDDXFileReader().Read(path, p, state);
                    };
                    // A variant with one value given twice reads, and the first values of both
                    // checked keys stand.
                    if (!v.twoValues) {
                        read();
                        EXPECT_EQ(value(p, "Test Location 1", "DropData_1"), "700, 101");
                        EXPECT_EQ(value(p, "Operations Information", "OperatorName"), "J. Smith");
                        continue;
                    }
                    try {
                        read();
                        ADD_FAILURE() << "read from the first value";
                    } catch (const ConversionError& e) {
                        // Each variant puts the repeat on the line right after the first, so the
                        // message names site.line and site.line + 1 and reports the second as the
                        // failing line.
                        const std::string second = std::to_string(site.line + 1);
                        EXPECT_EQ(std::string(e.what()), path + ": line " + second + ": [" + site.section + "] " +
                                                             v.againKey + ": the key " + v.refusal() + " (lines " +
                                                             std::to_string(site.line) + " and " + second + ")");
                    }
                }
            }
        }
    }
}

// Drops written empty still count: the four declared drops come back, and the empty DropData_4 is
// kept rather than dropped.
TEST_F(ReaderTest, DeclaredEmptyDropsOfABlankDataSetAreKept) {
    calibdata::PDDXFile p(VelkornPDDXSchema());
    calibdata::PDDXSection& s = p.AddTestLocation();
    for (int i = 0; i < 4; ++i) s.AddDropData();
    calibdata::PDDXFile back(VelkornPDDXSchema());
    PDDXFileReader().Read(write("blank.DDX", PDDXOutput(p)), back, state);
    EXPECT_EQ(value(back, "Test Location 1", "NumberOfDrops"), "4");
    EXPECT_TRUE(back.Sections()["Test Location 1"].Elements().Contains("DropData_4"));
}

}  // namespace

namespace {

// Lines of a test location's section that the INI service reads by its own rules.
struct KeyRuleCase {
    const char* name;
    std::string lines;
};

// The same lines go under both test locations. The text is read once as given and once with a
// section name repeated in another case, which forces the whole-file index; both data sets must
// write the same output.
TEST(PDDXReaderKeyRules, ASectionReadAloneReadsAsTheWholeFileIndexReadsIt) {
    const KeyRuleCase cases[] = {
        {"quotes", "TestLocation = \"0.025, 0, 0\"\r\nTestLane='L1'\r\nTestComment=\"a'\r\nNumberOfDrops=1\r\nDropData_1 = \"1, 2\"\r\n"},
        {"case, blanks and tabs", "  testlocation\t=  x  \r\n\tTESTLANE =\tL2\t\r\nnumberofdrops = 2\r\ndropdata_2=b\r\ndropdata_1=a\r\n"},
        {"comments and lines without a key",
         "; TestLocation = comment\r\nTestLocation = real\r\n=nokey\r\n[no bracket = 3\r\nplain line\r\nNumberOfDrops=1\r\nDropData_1=x\r\n"},
        // With two values the file is refused (AKeyGivenTwiceWithTwoValuesIsRefusedNamingItsLines).
        {"a key given again with its value", "TestLocation = 1\r\nTestLocation=1\r\nNumberOfDrops = 2\r\nnumberofdrops = 2\r\n"
                                             "DropData_1=a\r\nDROPDATA_1 = a\r\nDropData_2=c\r\n"},
        {"long value", "TestLocation=" + std::string(300, 'y') + "\r\nNumberOfDrops=0\r\n"},
        {"empty values", "TestLocation=\r\nTestLane=\"\"\r\nNumberOfDrops=\r\n"},
        {"line ends", "TestLocation=a\rTestLane=b\nNumberOfDrops=1\r\n\r\nDropData_1=c"},
    };
    for (const KeyRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "[Deflection Data]\r\nNumberOfTestLocations=2\r\n[Test Location 1]\r\n" + c.lines +
                                 "\r\n[Test Location 2]\r\n" + c.lines + "\r\n";
        // A section name that comes twice has the file read through the whole file's index.
        const std::string repeated = text + "[Other]\r\na=1\r\n[other]\r\nb=2\r\n";
        ConverterRunState state;
        calibdata::PDDXFile alone(VelkornPDDXSchema()), whole(VelkornPDDXSchema());
        PDDXFileReader().ReadText(text, "a.DDX", alone, state);
        PDDXFileReader().ReadText(repeated, "a.DDX", whole, state);
        EXPECT_EQ(PDDXOutput(alone), PDDXOutput(whole));
        // Finding the second location shows that no case's lines, such as a bracket with no
        // closing mark, swallowed the heading that follows them.
        EXPECT_TRUE(alone.Sections().Contains("Test Location 2"));
    }
}

}  // namespace
