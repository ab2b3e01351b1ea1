// The FWD's gains and factors are read whole or refused, and a configuration reader takes
// only its maker's files. Every configuration file (F25 header records, JILS SETUP.PAR and
// CFG, KUAB FVO.INI, Carl Bro configuration text) with a gain or factor written with a
// decimal comma, another maker's file in its place, or NUL bytes padding it, is refused by
// the converter with one line naming the file, the line that is wrong and what it found,
// and nothing is written; what real files write converts with every value in its place.
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string sampleFile(const std::string& name) { return convtest::SampleFile(name); }

// The FWD configuration the calibration stand writes (WarmUp.F25, English units): a load
// cell and seven sensors, each record "number, serial, 0, gain, factor" (lines 7 to 14).
std::string standWarmUp() {
    std::string s = "5001,Model FWD 1.0\r\n5002,F25,\"8002-241\"\r\n5010,1,0,0,0,1,1,0,5,0,0,1\r\n"
                    "5011,0,0,2026,12,15,10,05\r\n5020,5.91,0,8,12,18,24,36,48,N0\r\n5030,\"Op\"\r\n"
                    "5200,\"LC-7001\",0,1.0013,1\r\n";
    const char* gains[] = {"1.0021", "0.9987", "1.0103", "0.9912", "1.0056", "0.9968", "1.0032"};
    for (int k = 0; k < 7; ++k)
        s += std::to_string(5201 + k) + ",\"GP-" + std::to_string(4101 + k) + "\",0," + gains[k] + ",1\r\n";
    return s + "5301,warm-up\r\n";
}

std::string configOriginal(const std::string& file) { return file == "WarmUp.F25" ? standWarmUp() : sampleFile(file); }

using ConfigOutcome = convtest::Conversion;

ConfigOutcome convertFile(const fs::path& input, std::int32_t code) { return convtest::ConvertAsCommandLine(input, code); }

constexpr int kNoLine = -1;  // refused for the whole file (no line of it is the maker's)
constexpr int kConverts = 0;

struct ConfigCase {
    const char* name;
    std::int32_t code;
    const char* file;   // a sample of tests/data/converter, or "WarmUp.F25" (standWarmUp)
    const char* from;   // replaced once by `to`; "" with `to` "<NUL>" appends 64 NUL bytes
    const char* to;
    int line;           // the line the refusal names; kNoLine: refused naming no line; kConverts
    const char* found;  // in the refusal, or (kConverts) in the written file
};

class ConfigRecordFit : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigRecordFit, IsRefusedOrConvertsWithEveryValueInItsPlace) {
    const ConfigCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string text = configOriginal(c.file);
    if (std::string(c.to) == "<NUL>") {
        text.append(64, '\0');
    } else {
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
    }
    const fs::path input = tmp.path() / c.file;
    std::ofstream(input, std::ios::binary) << text;
    const fs::path output = velkorn::OutputFileNameFor(input.string());

    const ConfigOutcome r = convertFile(input, c.code);
    if (c.line == kConverts) {
        ASSERT_TRUE(r.written) << r.error;
        EXPECT_NE(plat::readFileBytes(output).find(c.found), std::string::npos) << plat::readFileBytes(output);
    } else {
        EXPECT_FALSE(r.written);
        const std::string prefix =
            input.string() + ": " + (c.line == kNoLine ? std::string() : "line " + std::to_string(c.line) + ": ");
        EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.found), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        EXPECT_FALSE(fs::exists(output));
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

constexpr const char* kSensorShape = "where the file's other sensor records hold 5";
constexpr const char* kNul = "a NUL byte: the file holds binary data";

const ConfigCase kConfigRecordFitFilesCases[] = {
        // F25, the stand's warm-up file: the records, and a comma where only the
        // count of fields tells.
        ConfigCase{"F25SensorGainWithADecimalComma", 1, "WarmUp.F25", "\"GP-4103\",0,1.0103,1", "\"GP-4103\",0,1,0103,1",
                   10, "the sensor record's gain (field 4) \"1,0103\" holds a decimal comma"},
        ConfigCase{"F25LoadCellGainWithADecimalComma", 1, "WarmUp.F25", "0,1.0013,1", "0,1,0013,1", 7,
                   "the load cell record's gain (field 4) \"1,0013\" holds a decimal comma"},
        ConfigCase{"F25SensorGainLessThanOneWithADecimalComma", 1, "WarmUp.F25", "0,0.9987,1", "0,0,9987,1", 9,
                   "the sensor record's gain (field 4) \"0,9987\" holds a decimal comma"},
        ConfigCase{"F25SensorFactorWithADecimalComma", 1, "WarmUp.F25", "0,1.0056,1\r\n", "0,1.0056,1,0\r\n", 12,
                   "the sensor record's calibration factor (field 5) \"1,0\" holds a decimal comma: the sensor record "
                   "\"5205,\"GP-4105\",0,1.0056,1,0\" holds 6 fields, a count no writer of the file writes it with"},
        ConfigCase{"F25SensorGainWithOneDecimalAfterAComma", 1, "WarmUp.F25", "0,0.9968,1", "0,1,5,1", 13,
                   "the sensor record's gain (field 4) \"1,5\" holds a decimal comma"},
        ConfigCase{"F25SensorGainThatIsNoNumber", 1, "WarmUp.F25", "0,0.9912,1", "0,0.99;12,1", 11,
                   "its gain \"0.99;12\" is not one number"},
        ConfigCase{"F25LoadCellWithMoreFieldsConverts", 1, "WarmUp.F25", "0,1.0013,1\r\n", "0,1.0013,1,0,0\r\n",
                   kConverts, "LoadCellCalibrationFactor = 1\r\nLoadCellCalibrationCenterGain = 1.0013\r\n"},
        ConfigCase{"F25WholeGainsConvert", 1, "WarmUp.F25", "0,1.0021,1", "0,1,1", kConverts,
                   "SensorCalibrationCenterGain = 1, 0.9987, 1.0103"},
        ConfigCase{"F25StandsFileConverts", 1, "WarmUp.F25", "5301", "5301", kConverts,
                   "SensorReferenceCalibrationFactor = 1, 1, 1, 1, 1, 1, 1\r\n"},
        ConfigCase{"F25PaddedWithNul", 1, "WarmUp.F25", "", "<NUL>", 16, kNul},
        // The radius with a decimal comma puts a position too many before the sensors'
        // positions: the sensor count of the 5020 record is not the sensor records'.
        ConfigCase{"F25RadiusWithADecimalComma", 1, "WarmUp.F25", "5020,5.91,", "5020,5,91,", 5,
                   "the record of the X-axis distances \"5020,5,91,0,8,12,18,24,36,48,N0\" gives the positions of 8 "
                   "sensors where the file's sensor records give 7 sensors"},
        ConfigCase{"F25StandsFileWithDropsConverts", 1, "WarmUp.F25", "5301,warm-up\r\n",
                   "5301,warm-up\r\n5301,0,0,0,0,0.0,0,0,\"L1\",26,12,15,10,5\r\n1,700,100,80,60,50,40,30,20\r\n", kConverts,
                   "DropData_1 = 700, 100, 80, 60, 50, 40, 30, 20\r\n"},
        ConfigCase{"F25APositionWithADecimalComma", 1, "WarmUp.F25", ",18,24,", ",1,8,24,", 5,
                   "gives the positions of 8 sensors where the file's sensor records give 7 sensors"},
        ConfigCase{"F25ASensorRecordLeftOut", 1, "WarmUp.F25", "5207,\"GP-4107\",0,1.0032,1\r\n", "", 5,
                   "gives the positions of 7 sensors where the file's sensor records give 6 sensors"},
        // F25, a field file of nine sensors (blanks around its values).
        ConfigCase{"FieldF25SensorGainWithADecimalComma", 1, "FieldF25.F25", "\"7003\", ,1.002,", "\"7003\", ,1,002,",
                   13, "the sensor record's gain (field 4) \"1,002\" holds a decimal comma"},
        ConfigCase{"FieldF25LoadCellGainWithADecimalComma", 1, "FieldF25.F25", "  , 1.003, 1.000", "  , 1,003, 1.000",
                   10, "the load cell record's gain (field 4) \"1,003\" holds a decimal comma"},
        // F25: a record holds the fields of one of its layouts (the load cell record 5 or
        // 7), and gives them once.
        ConfigCase{"F25LoadCellGainWithOneDecimalAfterAComma", 1, "WarmUp.F25", "0,1.0013,1\r\n", "0,1,5,1\r\n", 7,
                   "the load cell record's gain (field 4) \"1,5\" holds a decimal comma: the load cell record "
                   "\"5200,\"LC-7001\",0,1,5,1\" holds 6 fields, a count no writer of the file writes it with"},
        ConfigCase{"F25LoadCellFactorWithADecimalComma", 1, "WarmUp.F25", "0,1.0013,1\r\n", "0,1.0013,1,0013\r\n", 7,
                   "the load cell record's calibration factor (field 5) \"1,0013\" holds a decimal comma: the load cell "
                   "record \"5200,\"LC-7001\",0,1.0013,1,0013\" holds 6 fields, and the field after it, \"0013\", begins "
                   "with a zero"},
        ConfigCase{"FieldF25LoadCellGainWithOneDecimalAfterAComma", 1, "FieldF25.F25", "\"9410\",  , 1.003, 1.000",
                   "\"149\",2,1,5, 90.5, -1.89, 1.666", 10,
                   "the load cell record's gain (field 4) \"1,5\" holds a decimal comma: the load cell record "
                   "\"5200,\"149\",2,1,5, 90.5, -1.89, 1.666\" holds 8 fields, a count no writer of the file writes it with"},
        ConfigCase{"FieldF25LoadCellOfTheFieldLayoutConverts", 1, "FieldF25.F25", "\"9410\",  , 1.003, 1.000",
                   "\"149\",2,1.5, 90.5, -1.89, 1.666", kConverts,
                   "LoadCellCalibrationFactor = 90.5\r\nLoadCellCalibrationCenterGain = 1.5\r\n"},
        ConfigCase{"F25SensorRecordGivenTwice", 1, "WarmUp.F25", "5203,\"GP-4103\",0,1.0103,1\r\n",
                   "5203,\"GP-4103\",0,1.0103,1\r\n5203,\"GP-4103\",0,1.0103,1\r\n", 11,
                   "the sensor record \"5203,\"GP-4103\",0,1.0103,1\" gives record 5203 a second time (line 10 gave it)"},
        ConfigCase{"FieldF25SensorRecordGivenTwice", 1, "FieldF25.F25", "5204,\"7004\", ,1.003, 1.000\r\n",
                   "5204,\"7004\", ,1.003, 1.000\r\n5204,\"7004\", ,1.003, 1.000\r\n", 15,
                   "gives record 5204 a second time (line 14 gave it)"},
        ConfigCase{"F25LoadCellRecordGivenTwice", 1, "WarmUp.F25", "5200,\"LC-7001\",0,1.0013,1\r\n",
                   "5200,\"LC-7001\",0,1.0013,1\r\n5200,\"LC-7002\",0,1.0013,1\r\n", 8,
                   "gives record 5200 a second time (line 7 gave it)"},
        ConfigCase{"F25SensorRecordNAGivenAgainConverts", 1, "WarmUp.F25", "5207,", "5203,NA,0,1,1\r\n5207,",
                   kConverts, "SensorSerialNumbers = GP-4101, GP-4102, GP-4103, GP-4104, GP-4105, GP-4106, GP-4107\r\n"},
        // Sensor records of two shapes in equal numbers: the refusal names a record short of
        // the layout, whichever shape the file holds more of.
        ConfigCase{"F25SensorRecordsOfTwoShapesInEqualNumbers", 1, "WarmUp.F25",
                   "0,0.9912,1\r\n5205,\"GP-4105\",0,1.0056,1\r\n5206,\"GP-4106\",0,0.9968,1\r\n5207,\"GP-4107\"",
                   "0,0.9912\r\n5205,\"GP-4105\",0,1.0056\r\n5206,\"GP-4106\",0,0.9968\r\n5207,NA", 11,
                   "the sensor record \"5204,\"GP-4104\",0,0.9912\" holds 4 fields where the file's other sensor records "
                   "hold 5"},
        // Blanks and tabs around a field are no part of its value.
        ConfigCase{"F25ATabAtTheEndOfTheLoadCellRecord", 1, "WarmUp.F25", "0,1.0013,1\r\n", "0,1.0013,1\t\r\n", kConverts,
                   "LoadCellCalibrationFactor = 1\r\nLoadCellCalibrationCenterGain = 1.0013\r\n"},
        ConfigCase{"F25TabsAroundTheSensorValues", 1, "WarmUp.F25", "\"GP-4103\",0,1.0103,1\r\n",
                   "\t\"GP-4103\"\t,\t0,\t1.0103\t, 1\t\r\n", kConverts,
                   "SensorCalibrationCenterGain = 1.0021, 0.9987, 1.0103, 0.9912"},
        ConfigCase{"F25AByteOrderMark", 1, "WarmUp.F25", "5001,", "\xEF\xBB\xBF" "5001,", kConverts,
                   "SoftwareVersion = Model FWD 1.0\r\n"},
        ConfigCase{"JilsDatReadAsF25", 1, "Jils1.DAT", "Temp", "Temp", kNoLine, "holds no Dynatest F25 records"},
        // JILS SETUP.PAR: the gains line.
        ConfigCase{"ParGainsWithDecimalCommas", 7, "SETUP.PAR", "1.01,1.02,1.03", "1,01,1,02,1,03", 5,
                   "the gain line \"1,01,1,02,1,03,1.04,1.05,1.06,1.07,1.08\": its item 2 \"01\" is no gain"},
        ConfigCase{"ParAGainThatIsNoNumber", 7, "SETUP.PAR", "1.04,", "1.0.4,", 5,
                   "its item 4 \"1.0.4\" is not one number"},
        ConfigCase{"ParPaddedWithNul", 7, "SETUP.PAR", "", "<NUL>", 8, kNul},
        // JILS CFG: the load cell gain, and files of other makers in its place.
        ConfigCase{"CfgGainWithADecimalComma", 10, "LOAD.CFG", "1.0123,extra", "1,0123", 13,
                   "the load cell gain line \"1,0123\" holds a whole number followed by digits"},
        ConfigCase{"CfgGainWithADecimalCommaAndMore", 10, "LOAD.CFG", "1.0123,extra", "0123,extra", 13,
                   "the load cell gain \"0123\" is no gain"},
        ConfigCase{"F25ReadAsCfg", 10, "Run1.F25", "5001", "5001", 1,
                   "the sensor count line \"5001,FWDwin 2.1.3\" holds more than one item: the file is not a JILS CFG file"},
        ConfigCase{"ACountNoFWDHasReadAsCfg", 10, "LOAD.CFG", "7\r\nsensor 1", "5001\r\nsensor 1", 1,
                   "the sensor count \"5001\" is outside 0 to 24: the file is not a JILS CFG file"},
        ConfigCase{"CfgPaddedWithNul", 10, "LOAD.CFG", "", "<NUL>", 15, kNul},
        // JILS DAT: configuration files in its place, and NUL padding.
        ConfigCase{"SetupParReadAsDat", 6, "SETUP.PAR", "# other", "# other", 3,
                   "a drop line, but no deflection sensor is named before it (no \"Sensors:\" line): the file is not "
                   "a JILS DAT file"},
        ConfigCase{"LoadCfgReadAsDat", 6, "LOAD.CFG", "extra", "extra", 10, "the file is not a JILS DAT file"},
        ConfigCase{"DatPaddedWithNul", 6, "Jils1.DAT", "", "<NUL>", 14, kNul},
        // KUAB: FVO.INI, and the data file padded with NUL bytes.
        ConfigCase{"FvoGainWithADecimalComma", 9, "FVO.INI", "sharpcalfac=1.03", "sharpcalfac=1,03", 13,
                   "[sensor0] sharpcalfac \"1,03\" is not one number"},
        ConfigCase{"FvoLoadCellGainWithADecimalComma", 9, "FVO.INI", "sharpcalfac=0.98765432",
                   "sharpcalfac=0,98765432", 6, "[loadplate1] sharpcalfac \"0,98765432\" is not one number"},
        ConfigCase{"FvoPaddedWithNul", 9, "FVO.INI", "", "<NUL>", 29, kNul},
        ConfigCase{"KuabPaddedWithNul", 8, "Kuab1.FWD", "", "<NUL>", 20, kNul},
        // Carl Bro configuration text: its decimal comma is its own; a slope of two is not.
        ConfigCase{"CarlBroSlopeOfTwoNumbers", 4, "CB7.TXT", "Slope\t1,0234", "Slope\t1,02,34", 4,
                   "the slope \"1,02,34\" is not one number"},
        ConfigCase{"CarlBroSlopeWithADecimalPointConverts", 4, "CB7.TXT", "Slope\t1,0111", "Slope\t1.0111", kConverts,
                   "SensorCalibrationCenterGain = 1.0234, 1.0111, 0.9988\r\n"},
        ConfigCase{"CarlBroPaddedWithNul", 4, "CB7.TXT", "", "<NUL>", 21, kNul},
        ConfigCase{"F20PaddedWithNul", 2, "Run20.FWD", "", "<NUL>", 33, kNul}
};

// The stand's file with both edits: its radius written with a decimal comma and drops after
// it. The refusal names the 5020 record that breaks the sensor count, never the first drop.
TEST(ConfigRecordFitF25, ARadiusWithADecimalCommaIsNamedBeforeTheDrops) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string text = standWarmUp();
    text.replace(text.find("5020,5.91,"), 10, "5020,5,91,");
    text += "5301,0,0,0,0,0.0,0,0,\"L1\",26,12,15,10,5\r\n1,700,100,80,60,50,40,30,20\r\n";
    const fs::path input = tmp.path() / "WarmUp.F25";
    std::ofstream(input, std::ios::binary) << text;
    const ConfigOutcome r = convertFile(input, 1);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.error.rfind(input.string() + ": line 5: the record of the X-axis distances", 0), 0u) << r.error;
}

// Every sensor record of the stand's file with a gain of one decimal written with a comma
// ("1,5"): each holds one field too many, and read for what it holds each gain would be 1
// and each factor 5. Sensor records all alike and beyond their layout are refused too.
TEST(ConfigRecordFitF25, EverySensorRecordWithOneFieldTooManyIsRefused) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string text = standWarmUp();
    std::size_t records = 0;
    for (std::size_t at = text.find("\r\n52"); at != std::string::npos; at = text.find("\r\n52", at + 2)) {
        if (text.compare(at + 2, 4, "5200") == 0) continue;
        const std::size_t serialEnd = text.find("\",0,", at);
        const std::size_t end = text.find("\r\n", serialEnd);
        text.replace(serialEnd + 4, end - (serialEnd + 4), "1,5,1");
        ++records;
    }
    ASSERT_EQ(records, 7u) << text;
    ASSERT_NE(text.find("5207,\"GP-4107\",0,1,5,1\r\n"), std::string::npos) << text;
    const fs::path input = tmp.path() / "WarmUp.F25";
    std::ofstream(input, std::ios::binary) << text;
    const fs::path output = velkorn::OutputFileNameFor(input.string());
    const ConfigOutcome r = convertFile(input, 1);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.error.rfind(input.string() + ": line 8: the sensor record's gain (field 4) \"1,5\" holds a decimal "
                                              "comma: the sensor record \"5201,\"GP-4101\",0,1,5,1\" holds 6 fields",
                            0),
              0u)
        << r.error;
    EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigRecordFit,
    ::testing::ValuesIn(kConfigRecordFitFilesCases),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

}  // namespace
