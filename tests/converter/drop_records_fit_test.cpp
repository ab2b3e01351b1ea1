// A drop record that does not fit its file is never cut or padded into a drop. Every
// maker's file with a decimal comma, an item too many or one too few in a drop record is
// refused by the converter (one line naming the file, the record's line and what it found;
// nothing written), also where the reader keeps a value whole ("50,1" in a blank- or
// column-separated file): such an item is not one number. A file that is not the chosen
// maker's is refused too. What
// real files carry after the deflections, the same in every drop record, still converts
// byte for byte as before.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/DropValues.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "converter/Batch.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "converter/readers/F25Reader.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string dataFile(const std::string& name) { return convtest::SampleFile(name); }

// A reference trial as the calibration stand writes it: seven sensors, two load levels of
// three drops, the load and seven deflections in each drop record (lines 17 to 22).
std::string standF25() {
    std::string s = "5001,Model FWD 1.0\r\n5002,F25,\"8002-241\"\r\n5010,1,0,0,0,1,1,0,5,0,0,1\r\n"
                    "5011,0,0,2026,12,15,10,05\r\n5020,5.91,0,8,12,18,24,36,48,N0\r\n5030,\"Op\"\r\n"
                    "5200,\"LC1\",0,1.008,1\r\n";
    for (int k = 0; k < 7; ++k) s += std::to_string(5201 + k) + ",\"S" + std::to_string(k + 1) + "\",0,1.0,1\r\n";
    s += "5301,station header\r\n5301,0,0,0,0,0.0,0,0,\"L1\",2026,12,15,10,05\r\n";
    s += "1,101.1420,15.6028,15.7028,15.8028,15.9028,16.0028,16.1028,16.2028\r\n"
         "1,102.1420,16.6028,16.7028,16.8028,16.9028,17.0028,17.1028,17.2028\r\n"
         "1,103.1420,17.6028,17.7028,17.8028,17.9028,18.0028,18.1028,18.2028\r\n"
         "2,104.1420,18.6028,18.7028,18.8028,18.9028,19.0028,19.1028,19.2028\r\n"
         "2,105.1420,19.6028,19.7028,19.8028,19.9028,20.0028,20.1028,20.2028\r\n"
         "2,106.1420,20.6028,20.7028,20.8028,20.9028,21.0028,21.1028,21.2028\r\n";
    return s;
}

std::string original(const std::string& file) { return file == "Stand.F25" ? standF25() : dataFile(file); }

using convtest::Conversion;

// Converts `input` by `code` as the command line does (direct output beside the input).
Conversion convert(const fs::path& input, std::int32_t code) { return convtest::ConvertAsCommandLine(input, code); }

// The converted file read as the calibration program reads it, every drop line through the
// trial readings' check: the first refusal's message, or empty text.
std::string trialReadingRefusal(const fs::path& converted) {
    auto state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile pddx;
    calibdata::ReadPDDXFile(converted.string(), pddx, false, *state);
    const int sensors = std::atoi(pddx.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].Value().c_str());
    int drop = 0;
    for (const calibdata::PDDXSection& section : pddx.Sections()) {
        if (section.Handle().rfind("Test Location ", 0) != 0) continue;
        for (const calibdata::PDDXElement& e : section.Elements()) {
            if (e.Handle().rfind("DropData_", 0) != 0) continue;
            try {
                calibdata::RequireDropValues(e.Value(), sensors, converted.string(), ++drop);
            } catch (const calibdata::DropLineError& error) {
                return error.what();
            }
        }
    }
    return "";
}

struct MisfitCase {
    const char* name;
    std::int32_t code;
    const char* file;  // a sample of tests/data/converter, or "Stand.F25" (standF25)
    const char* from;  // replaced once by `to`
    const char* to;
    int line;           // the record's line the converter names; 0: converted, the trial readings refuse
    const char* found;  // in the refusal
};

class DropRecordFit : public testing::TestWithParam<MisfitCase> {};

TEST_P(DropRecordFit, IsRefusedAndNothingIsReadShifted) {
    const MisfitCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string text = original(c.file);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    const fs::path input = tmp.path() / c.file;
    std::ofstream(input, std::ios::binary) << text;
    const fs::path output = velkorn::OutputFileNameFor(input.string());

    const Conversion r = convert(input, c.code);
    if (c.line > 0) {
        EXPECT_FALSE(r.written);
        EXPECT_EQ(r.error.rfind(input.string() + ": line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.found), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(output));
    } else {
        ASSERT_TRUE(r.written) << r.error;
        EXPECT_NE(trialReadingRefusal(output).find(c.found), std::string::npos) << trialReadingRefusal(output);
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

constexpr const char* kTooMany = "where the file's other drop records hold";
constexpr const char* kMissing = "an item is missing or the record is cut short";
constexpr const char* kNotKuab = "the file is not a KUAB FWD file";

const MisfitCase kDropRecordFitMakersCases[] = {
        // F25: the decimal comma in the load of a stand's reference trial.
        MisfitCase{"F25DecimalCommaInTheLoad", 1, "Stand.F25", "2,104.1420,", "2,104,1420,", 20,
                   "holds 9 items after its record number where the file's other drop records hold 8 (the load and "
                   "the deflections of its 7 sensors)"},
        MisfitCase{"F25DecimalCommaInADeflection", 1, "Stand.F25", "16.6028,", "16,6028,", 18, kTooMany},
        MisfitCase{"F25AnItemTooManyAtTheEnd", 1, "Stand.F25", "21.2028\r\n", "21.2028,5\r\n", 22, kTooMany},
        MisfitCase{"F25AnItemTooManyInTheFirstRecord", 1, "Stand.F25", "16.2028\r\n", "16.2028,0\r\n", 17, kTooMany},
        MisfitCase{"F25AnItemMissing", 1, "Stand.F25", ",18.2028\r\n", "\r\n", 19,
                   "holds 7 items after its record number, but the load and the deflections of its 7 sensors are 8"},
        // A field file's drop records carry one number after the deflections: one without it
        // does not fit.
        MisfitCase{"F25FieldFileRecordWithoutItsLastNumber", 1, "FieldF25.F25", ",  34.0, 29.760", ",  34.0", 24,
                   "holds 10 items after its record number where the file's other drop records hold 11 (the load, "
                   "the deflections of its 9 sensors and 1 more)"},
        MisfitCase{"F25FieldFileDecimalComma", 1, "FieldF25.F25", "  0752,  85.4,", "  0752,  85,4,", 25,
                   "holds 12 items after its record number, but the load, the deflections of its 9 sensors and 1 more "
                   "are at most 11"},
        // KUAB: the drop line cut short, and an item too many or too few.
        MisfitCase{"KuabCutShort", 8, "Kuab1.FWD", "DA         12:30:40  75.3 180 140 101 18.6 20.2",
                   "DA         12:30:40  75.3 18", 16,
                   "holds 4 items, but the station, the time, the load, the deflections of its 3 sensors and 2 "
                   "temperatures are 8"},
        MisfitCase{"KuabAnItemTooMany", 8, "Kuab1.FWD", "18.6 20.2", "18.6 20.2 7", 16, kTooMany},
        MisfitCase{"KuabAnItemMissing", 8, "Kuab1.FWD", "75.3 180 140 101", "75.3 180 140", 16, kMissing},
        MisfitCase{"KuabDecimalCommaInTheLoad", 8, "Kuab1.FWD", "75.3 180", "75,3 180", 16, "\"75,3\" as the load"},
        MisfitCase{"KuabDecimalCommaInADeflection", 8, "Kuab1.FWD", "75.3 180 140", "75.3 180,5 140", 16,
                   "\"180,5\" as the deflection of sensor 1"},
        // F20: six columns a value.
        MisfitCase{"F20CutShort", 2, "Run20.FWD", " 700.0   250   180   120", " 700.0   250   180", 25,
                   "has no deflection of sensor 3 in columns 19-24"},
        MisfitCase{"F20AnItemTooMany", 2, "Run20.FWD", "1010.0   260   190   130", "1010.0   260   190   130     5", 26,
                   kTooMany},
        MisfitCase{"F20AValueOutOfItsColumns", 2, "Run20.FWD", "1010.0   260", "1010.05  260", 26,
                   "its values stand out of their columns"},
        MisfitCase{"F20DecimalCommaInTheLoad", 2, "Run20.FWD", " 700.0   250", " 700,0   250", 25,
                   "\"700,0\" as the load (columns 1-6)"},
        MisfitCase{"F20DecimalCommaInADeflection", 2, "Run20.FWD", "1010.0   260 ", "1010.0  26,0 ", 26,
                   "\"26,0\" as the deflection of sensor 1 (columns 7-12)"},
        // JILS: fields separated by blanks.
        MisfitCase{"JilsAnItemTooMany", 6, "Jils1.DAT", "8.1 76", "8.1 76 3", 9, kTooMany},
        MisfitCase{"JilsAnItemMissing", 6, "Jils1.DAT", "8.2 5.9 77", "8.2 77", 11, kMissing},
        MisfitCase{"JilsDecimalCommaInTheLoad", 6, "Jils1.DAT", "x 9.1 10.5", "x 9,1 10.5", 7, "the load \"9,1\" is not one number"},
        MisfitCase{"JilsDecimalCommaInADeflection", 6, "Jils1.DAT", "x 9.1 10.5", "x 9.1 10,5", 7,
                   "\"10,5\" as the deflection of sensor 1"},
        // Carl Bro: tab-separated columns (a decimal comma is the file's own and is read).
        MisfitCase{"CarlBroAnItemTooMany", 3, "CarlBro1.FWD", "12,6\t15,1", "12,6\t15,1\t9", 22,
                   "holds 9 fields where the column heading on line 19 gives 8"},
        MisfitCase{"CarlBroAnItemMissing", 3, "CarlBro1.FWD", "12,5\t15,0", "12,5", 21,
                   "holds 7 items, but the drop number, the load, the column before the load, the deflections of "
                   "its 3 sensors and 2 temperatures are 8"},
        // Files of other makers read as KUAB FWD files (all end in ".FWD").
        MisfitCase{"CarlBroReadAsKuab", 8, "CarlBro1.FWD", "Districtnumber", "Districtnumber", 5, kNotKuab},
        MisfitCase{"F20ReadAsKuab", 8, "Run20.FWD", "D1 S1001", "D1 S1001", 2, kNotKuab},
        MisfitCase{"EnglishF20ReadAsKuab", 8, "Run20E.FWD", "D 6", "D 6", 2, kNotKuab}
};

INSTANTIATE_TEST_SUITE_P(
    Makers, DropRecordFit,
    ::testing::ValuesIn(kDropRecordFitMakersCases),
    [](const testing::TestParamInfo<MisfitCase>& info) { return std::string(info.param.name); });

// Real files keep converting exactly as before: a field F25 of nine sensors whose drop
// records carry one more number after the deflections (with a time history), and the stand's
// own file.
TEST(DropRecordFit, AFieldF25WithANumberAfterTheDeflectionsConvertsAsBefore) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    const fs::path input = tmp.path() / "FieldF25.F25";
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "FieldF25.F25", input);
    ASSERT_TRUE(convert(input, 1).written);
    std::string expected = dataFile("FieldF25cvt.golden.DDX");
    const std::string line = "FileName = FieldF25.DDX\r\n";
    expected.replace(expected.find(line), line.size(), "FileName = " + (tmp.path() / "FieldF25.DDX").string() + "\r\n");
    const fs::path output = tmp.path() / "FieldF25cvt.DDX";
    EXPECT_EQ(plat::readFileBytes(output), expected);
    EXPECT_EQ(trialReadingRefusal(output), "");

    const fs::path stand = tmp.path() / "Stand.F25";
    std::ofstream(stand, std::ios::binary) << standF25();
    ASSERT_TRUE(convert(stand, 1).written);
    EXPECT_EQ(trialReadingRefusal(tmp.path() / "Standcvt.DDX"), "");
}

// A comma at the end of a header record is no item: the record means what it means without
// it (a short 5020 record's "N0," still ends the sensor list, a 5185 record's sample count
// still opens a history block), and so does a drop record's.
TEST(DropRecordFit, ACommaAtTheEndOfEveryRecordReadsAsWithoutIt) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir plain, commas;
    const std::string text = dataFile("Run1.F25");
    std::string withCommas;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        std::string record = text.substr(start, end - start);
        if (!record.empty()) record += record.size() % 2 ? "," : " , ";
        withCommas += record + "\r\n";
        start = end + 2;
    }
    // Records of odd length end in ",", the others in " , ".
    for (const char* ended : {"5020,150,0,200,300,N0", "m,n,o,3"})
        ASSERT_TRUE(withCommas.find(std::string(ended) + ",\r\n") != std::string::npos ||
                    withCommas.find(std::string(ended) + " , \r\n") != std::string::npos)
            << ended;
    std::ofstream(plain.path() / "Run1.F25", std::ios::binary) << text;
    std::ofstream(commas.path() / "Run1.F25", std::ios::binary) << withCommas;
    ASSERT_TRUE(convert(plain.path() / "Run1.F25", 1).written);
    ASSERT_TRUE(convert(commas.path() / "Run1.F25", 1).written);
    std::string expected = plat::readFileBytes(plain.path() / "Run1cvt.DDX");
    const std::string name = "FileName = " + (plain.path() / "Run1.DDX").string();
    expected.replace(expected.find(name), name.size(), "FileName = " + (commas.path() / "Run1.DDX").string());
    const std::string converted = plat::readFileBytes(commas.path() / "Run1cvt.DDX");
    EXPECT_EQ(converted, expected);
    EXPECT_NE(converted.find("NumberOfDeflectionSensors = 3\r\n"), std::string::npos);
    EXPECT_NE(converted.find("DropHistoryData_2_1 = 10, 1, 2, 3\r\n"), std::string::npos);
}

// The comma at a record's end, at the reader: blanks around it go with it, and a second
// comma before it still ends an empty item (a deflection missing, which the trial readings
// refuse by name) rather than joining the value before it.
TEST(DropRecordFit, TheCommaAtARecordsEndIsNoItem) {
    struct EndCase {
        const char* drop;
        const char* value;  // DropData_1 of the three sensors of "5020,150,0,200,300,N0,"
    };
    const EndCase cases[] = {
        {"1,700,100,80,60,", "700, 100, 80, 60"},
        {"1,700,100,80,60 , \t", "700, 100, 80, 60"},
        {"1,700,100,80,,", "700, 100, 80, "},
        {"1,700,100,80, ,", "700, 100, 80, "},
        {"1,700,100,80,60", "700, 100, 80, 60"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.drop);
        velkorn::ConverterRunState run;
        run.Settings.NumSensors = 7;
        calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
        velkorn::F25Reader().ReadText("5020,150,0,200,300,N0,\r\n5301,a,\r\n5301,x,x,x,x,0.0,x,x,L1,03,3,5,9,30,\r\n" +
                                          std::string(c.drop) + "\r\n",
                                      "t/RUN.F25", pddx, run);
        EXPECT_EQ(pddx.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].Value(), "3");
        EXPECT_EQ(pddx.Sections()["Test Location 1"].Elements()["DropData_1"].Value(), c.value);
        EXPECT_EQ(pddx.Sections()["Test Location 1"].Elements()["TestTime"].Value(), "09:30:00");
    }
}

// A batch of ".FWD" files read as KUAB: the maker's own file converts; a drop line cut short,
// a Carl Bro file and two Dynatest F20 files are each named among the files not converted,
// with the reason, and nothing is written for them.
TEST(DropRecordFit, ABatchNamesEveryRefusedFileAndWritesNothingForIt) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string cut = dataFile("Kuab1.FWD");
    const std::string whole = "DA         12:30:40  75.3 180 140 101 18.6 20.2";
    cut.replace(cut.find(whole), whole.size(), "DA         12:30:40  75.3 18");
    std::ofstream(tmp.path() / "Cut.FWD", std::ios::binary) << cut;
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Kuab1.FWD", tmp.path() / "Kuab1.FWD");
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "CarlBro1.FWD", tmp.path() / "CarlBro1.FWD");
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Run20.FWD", tmp.path() / "Run20.FWD");
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Run20E.FWD", tmp.path() / "Run20E.FWD");

    velkorn::ConverterRunState state;
    state.DirectOutput = true;
    state.CurrentFileType = 8;
    const velkorn::BatchPlan plan = velkorn::PlanBatch((tmp.path() / "Kuab1.FWD").string());
    const velkorn::BatchSummary summary = velkorn::RunBatch(state, plan);
    EXPECT_EQ(summary.Converted, 1);
    ASSERT_EQ(summary.Failed.size(), 4u);
    const std::pair<const char*, const char*> failed[] = {
        {"CarlBro1.FWD", "line 5: a drop line, but no deflection sensor is named before it"},
        {"Cut.FWD", "line 16: the drop record \"DA         12:30:40  75.3 18\" holds 4 items"},
        {"Run20.FWD", "line 2: the line \"3       8000-123  1.0234\" is of no kind a KUAB FWD file names"},
        {"Run20E.FWD", "line 2: the line \"2       DT-0042   0.9871\" is of no kind a KUAB FWD file names"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(summary.Failed[i].File, failed[i].first);
        EXPECT_EQ(summary.Failed[i].Cause.rfind(failed[i].second, 0), 0u) << summary.Failed[i].Cause;
        const std::string name = failed[i].first;
        EXPECT_FALSE(fs::exists(tmp.path() / (name.substr(0, name.rfind('.')) + "cvt.DDX"))) << name;
    }
    EXPECT_TRUE(fs::exists(tmp.path() / "Kuab1cvt.DDX"));
    const std::string text = velkorn::BatchSummaryText(summary);
    EXPECT_NE(text.find("1 of 5 files converted to PDDX."), std::string::npos) << text;
    EXPECT_NE(text.find("Cut.FWD: line 16: the drop record"), std::string::npos) << text;
}

// The calibration program starts the converter program itself: the converter's refusal is
// the reason its link hands to the page, which shows it as its one message, and no
// converted file is left to be read.
TEST(DropRecordFit, TheCalibrationProgramReceivesTheConvertersReason) {
    plat::resetSeams();
    std::shared_ptr<plat::ProcessService> process = plat::seams().process;
    plat::ScopedFakeSeams seams;
    plat::seams().process = process;
    skmtest::TempDir data, home, fwd;
    ::setenv("VELKORN_HOME", home.path().c_str(), 1);
    calibdata::lifecycle::SetExecutableFolder(fs::path(SKM_BINARY_DIR) / "bin");
    auto state = std::make_unique<calibdata::CalibState>();
    state->ProgramFolder = data.path();
    state->InterimBaseName = "InterimCal20261215";
    state->CurrentProcStep = calibdata::StepCode::SensorRefFWDData;
    state->ConverterFileTypeCode = 1;

    std::string text = standF25();
    text.replace(text.find("2,104.1420,"), 11, "2,104,1420,");
    std::ofstream(fwd.path() / "Reference1.F25", std::ios::binary) << text;
    std::string path = (fwd.path() / "Reference1.F25").string();
    const calibdata::ConversionResult r = calibdata::ConvertFWDFile(*state, path);
    calibdata::lifecycle::SetExecutableFolder({});
    ::unsetenv("VELKORN_HOME");

    EXPECT_EQ(r.outcome, calibdata::ConversionOutcome::Failed);
    // The converter was given the copy in the interim folder; its line names the file chosen.
    EXPECT_EQ(r.reason, "Velkorn: " + (fwd.path() / "Reference1.F25").string() +
                            ": line 20: the drop record \"2,104,1420,18.6028,18.7028,18.8028,18.9028,19.0028,19.1028,"
                            "19.2028\" holds 9 items after its record number where the file's other drop records "
                            "hold 8 (the load and the deflections of its 7 sensors); a decimal comma or an item too "
                            "many or too few would give a sensor another one's deflection");
    EXPECT_FALSE(fs::exists(data.path() / "InterimCal20261215" / "Reference1cvt.DDX"));
    EXPECT_TRUE(seams.box.asked.empty());
}

}  // namespace
