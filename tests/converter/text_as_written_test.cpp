// Files as editors and FWDs write them, through the converter as the command line converts:
// a byte-order mark at the start, a tab at a line's end, a keyword in another case, a
// sensor from 10 on, and a value only carried along (a temperature, a date) that is no value.
// Each is either refused naming a line that is wrong (one line, nothing written), or
// converts with every value in its place: exactly what the file without the change converts
// to (which the golden tests check against the file), but for the values the case names;
// a value only carried along that is garbled is written as missing, with one warning naming
// the file, its line and what was found.
#include "converter/CommandLine.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using convtest::Converted;
using convtest::convertText;
using convtest::once;

// Every line of `text` (CR LF) passed through `edit`.
template <class Edit>
std::string eachLine(const std::string& text, Edit edit) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out += edit(text.substr(start, end - start));
        out += "\r\n";
        start = end + 2;
    }
    return out;
}


std::string withByteOrderMark(const std::string& s) { return "\xEF\xBB\xBF" + s; }
std::string tabAtEveryLineEnd(const std::string& s) {
    return eachLine(s, [](const std::string& line) { return line + "\t"; });
}
std::string blanksAndTabAtEveryLineEnd(const std::string& s) {
    return eachLine(s, [](const std::string& line) { return line + " \t "; });
}

// Kuab1.FWD with twelve sensors: distances and headings D0 to D11, and nine more deflections
// in every drop line (before the air and pavement temperatures, 18.x and 20.x).
std::string twelveSensorKuab(const std::string& s) {
    std::string t = once(s, "Distance: 0 200 300 mm", "Distance: 0 200 300 450 600 900 1200 1500 1800 2100 2400 2700 mm");
    t = once(t, "D0 D1 D2 Air", "D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 D10 D11 Air");
    t = once(t, "\xB5m \xB5m \xB5m", "\xB5m \xB5m \xB5m \xB5m \xB5m \xB5m \xB5m \xB5m \xB5m \xB5m \xB5m \xB5m");
    t = once(t, "--- --- --- ----", "--- --- --- --- --- --- --- --- --- --- --- --- ----");
    return eachLine(t, [](const std::string& line) {
        return line.rfind("D", 0) == 0 ? once(line, " 18.", " 9 8 7 6 5 4 3 2 1 18.") : line;
    });
}

// The JILS CFG sample with its sensor count `count`.
// (a line for each sensor and one more, a count of lines to pass over, and the gain).
std::string cfgCount(const std::string& s, int count) {
    std::string more;
    for (int k = 9; k <= count + 1; ++k) more += "sensor " + std::to_string(k) + ",1.0\r\n";
    return once(once(s, "7\r\nsensor 1", std::to_string(count) + "\r\nsensor 1"), "sensor 8,1.0\r\n", "sensor 8,1.0\r\n" + more);
}

struct TextCase {
    const char* name;
    std::int32_t code;
    const char* file;                         // a sample of tests/data/converter
    std::string (*edit)(const std::string&);  // the file as the case writes it
    int line;             // the line the refusal names; 0: converts
    const char* found;    // in the refusal; or (converts) what the file without the change writes...
    const char* written;  // ...and what this one writes wherever that does (nullptr: the same)
    // Converts: the one warning, after "<input>: " ("" for none).
    const char* warning = "";
    // Converts: the output of the file without the change made what this one writes, where
    // more than one value differs.
    std::string (*expect)(const std::string&) = nullptr;
};

std::string everyOne(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

// What Kuab1.FWD writes, with the nine sensors twelveSensorKuab adds.
std::string twelveSensorOutput(const std::string& s) {
    std::string t = everyOne(s, "NumberOfDeflectionSensors = 3\r\n", "NumberOfDeflectionSensors = 12\r\n");
    t = everyOne(t, "XAxisDistances = 0, -200, 300\r\n", "XAxisDistances = 0, -200, 300, 450, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700\r\n");
    t = everyOne(t, "YAxisDistances = 0, 0, 0\r\n", "YAxisDistances = 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\r\n");
    return eachLine(t, [](const std::string& line) {
        return line.rfind("DropData_", 0) == 0 ? line + ", 9, 8, 7, 6, 5, 4, 3, 2, 1" : line;
    });
}

class TextAsWritten : public testing::TestWithParam<TextCase> {};

TEST_P(TextAsWritten, IsRefusedNamingAWrongLineOrConvertsWithEveryValueInItsPlace) {
    const TextCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp, plain;
    const std::string original = convtest::SampleFile(c.file);
    const std::string text = c.edit(original);
    ASSERT_NE(text, original);
    ASSERT_EQ(text.find("not found: "), std::string::npos) << text;
    const Converted r = convertText(tmp.path(), c.file, c.code, text);
    const std::string input = (tmp.path() / c.file).string();
    if (c.line > 0) {
        convtest::ExpectRefusedAt(r, input, c.line, c.found);
    } else {
        ASSERT_TRUE(r.written) << r.error;
        const Converted expected = convertText(plain.path(), c.file, c.code, original);
        ASSERT_TRUE(expected.written) << expected.error;
        EXPECT_TRUE(expected.warnings.empty());
        ASSERT_NE(expected.output.find(c.found), std::string::npos) << expected.output;
        const std::string want = c.expect    ? c.expect(expected.output)
                                 : c.written ? everyOne(expected.output, c.found, c.written)
                                             : expected.output;
        EXPECT_EQ(r.output, want);
        if (std::string(c.warning).empty()) EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
        else EXPECT_EQ(r.warnings, std::vector<std::string>{input + ": " + c.warning});
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

const TextCase kTextAsWrittenMakersCases[] = {
        // A byte-order mark at the start is no part of the first line.
        TextCase{"F20ByteOrderMark", 2, "Run20.FWD", withByteOrderMark, 0, "EndDate = 12-May-2003\r\n", nullptr},
        TextCase{"CarlBroByteOrderMark", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return withByteOrderMark(once(s, "Ignored\tbefore\tblock\r\n", "")); }, 0,
                 "FacilityName = A1\r\n", nullptr},
        TextCase{"CarlBroConfigurationByteOrderMark", 4, "CB7.TXT", withByteOrderMark, 0, "DeviceSerialNumber = DK-8012\r\n", nullptr},
        TextCase{"JilsByteOrderMark", 6, "Jils1.DAT", withByteOrderMark, 0, "DeviceDesignationName = JILS-20 FWD\r\n", nullptr},
        TextCase{"JilsSetupByteOrderMark", 7, "SETUP.PAR", withByteOrderMark, 0, "NumberOfDeflectionSensors = 7\r\n", nullptr},
        TextCase{"KuabByteOrderMark", 8, "Kuab1.FWD", withByteOrderMark, 0, "FacilityName =  E4 Stockholm\r\n", nullptr},
        TextCase{"KuabConfigurationByteOrderMark", 9, "FVO.INI", withByteOrderMark, 0,
                 "DeviceModelNumber = model 150 type endswitches\r\n", nullptr},
        TextCase{"JilsCfgByteOrderMark", 10, "LOAD.CFG", withByteOrderMark, 0, "NumberOfDeflectionSensors = 7\r\n", nullptr},
        TextCase{"PddxByteOrderMark", 0, "Kuab1cvt.golden.DDX", withByteOrderMark, 0, "FacilityName = E4 Stockholm\r\n", nullptr},
        // A tab (and blanks) at a line's end is no part of the line's last value.
        TextCase{"F20TabAtEveryLineEnd", 2, "Run20.FWD", tabAtEveryLineEnd, 0, "SensorCalibrationCenterGain = 1, 1.01, 1.02\r\n", nullptr},
        TextCase{"F20BlanksAndTabAtEveryLineEnd", 2, "Run20.FWD", blanksAndTabAtEveryLineEnd, 0,
                 "SensorReferenceCalibrationFactor = 0.9876543, 0.99, 1.001\r\n", nullptr},
        TextCase{"F20EnglishTabAtEveryLineEnd", 2, "Run20E.FWD", tabAtEveryLineEnd, 0, "DropData_1 = 9000, 10.5, 8.2\r\n", nullptr},
        TextCase{"CarlBroTabAtEveryLineEnd", 3, "CarlBro1.FWD", tabAtEveryLineEnd, 0,
                 "DeflectionSensorXAxisDistances = 0, 200, 300\r\n", nullptr},
        TextCase{"CarlBroConfigurationTabAtEveryLineEnd", 4, "CB7.TXT", tabAtEveryLineEnd, 0,
                 "SensorCalibrationCenterGain = 1.0234, 1.0111, 0.9988\r\n", nullptr},
        TextCase{"JilsTabAtEveryLineEnd", 6, "Jils1.DAT", tabAtEveryLineEnd, 0, "DeviceDesignationName = JILS-20 FWD\r\n", nullptr},
        TextCase{"JilsSetupTabAtEveryLineEnd", 7, "SETUP.PAR", tabAtEveryLineEnd, 0,
                 "SensorCalibrationCenterGain = 1.01,1.02,1.03,1.04,1.05,1.06,1.07\r\n", nullptr},
        TextCase{"KuabTabAtEveryLineEnd", 8, "Kuab1.FWD", tabAtEveryLineEnd, 0, "LoadPlateRadiusUnits = millimeter\r\n", nullptr},
        TextCase{"KuabConfigurationTabAtEveryLineEnd", 9, "FVO.INI", tabAtEveryLineEnd, 0,
                 "SensorCalibrationCenterGain = 1.03", nullptr},
        TextCase{"JilsCfgTabAtEveryLineEnd", 10, "LOAD.CFG", tabAtEveryLineEnd, 0,
                 "LoadCellCalibrationCenterGain = 1.0123\r\n", nullptr},
        TextCase{"JilsSetupTabsBesideItems", 7, "SETUP.PAR",
                 [](const std::string& s) { return once(s, "1.01,1.02,1.03", "1.01\t,\t1.02 \t,1.03"); }, 0,
                 "SensorCalibrationCenterGain = 1.01,1.02,1.03,1.04,1.05,1.06,1.07\r\n", nullptr},
        TextCase{"JilsCfgTabsBesideItems", 10, "LOAD.CFG",
                 [](const std::string& s) { return once(once(s, "7\r\n", "\t7\r\n"), "1.0123,extra", "1.0123\t,extra"); }, 0,
                 "LoadCellCalibrationCenterGain = 1.0123\r\n", nullptr},
        // Keywords the format spells in one case, written in another.
        TextCase{"F20LowerCaseStation", 2, "Run20.FWD",
                 [](const std::string& s) { return once(s, "S   0.150L2", "s   0.150L2"); }, 0, "TestLocation = 0.150\r\n", nullptr},
        TextCase{"F20LowerCaseDropHistory", 2, "Run20.FWD", [](const std::string& s) { return once(s, "\r\nB\r\n", "\r\nb\r\n"); },
                 0, "DropHistoryType = load and deflections\r\n", nullptr},
        TextCase{"JilsCapitalKeywords", 6, "Jils1.DAT",
                 [](const std::string& s) {
                     return once(once(once(s, "Sensors:", "SENSORS:"), "Temp:", "TEMP:"), "Drop Sequence", "DROP SEQUENCE");
                 },
                 0, "NumberOfDeflectionSensors = 3\r\n", nullptr},
        TextCase{"JilsASecondSensorsLineOfAnotherCount", 6, "Jils1.DAT",
                 [](const std::string& s) { return once(s, "Temp: 72\r\n", "Temp: 72\r\nsensors: 1 2\r\n"); }, 7,
                 "a second \"Sensors:\" line names 2 sensors where the file's first names 3", nullptr},
        // A KUAB file of twelve sensors writes every one of them.
        TextCase{"KuabTwelveSensors", 8, "Kuab1.FWD", twelveSensorKuab, 0, "DropData_1 = 50.1, 120, 95, 70\r\n", nullptr, "",
                 twelveSensorOutput},
        // The JILS CFG sensor count: 24 at most.
        TextCase{"JilsCfgOf24Sensors", 10, "LOAD.CFG", [](const std::string& s) { return cfgCount(s, 24); }, 0,
                 "NumberOfDeflectionSensors = 7\r\n", "NumberOfDeflectionSensors = 24\r\n"},
        TextCase{"JilsCfgOf25Sensors", 10, "LOAD.CFG", [](const std::string& s) { return cfgCount(s, 25); }, 1,
                 "the sensor count \"25\" is outside 0 to 24: the file is not a JILS CFG file", nullptr},
        // A value only carried along that is no value: written as missing, with a warning.
        TextCase{"F20ADateThatIsNoDate", 2, "Run20.FWD", [](const std::string& s) { return once(s, "FILE030512", "FILE03O512"); },
                 0, "EndDate = 12-May-2003\r\n", "",
                 "line 1: the date in columns 14-19 \"03O512\" is not a date; written as missing"},
        TextCase{"KuabDecimalCommaInATemperature", 8, "Kuab1.FWD",
                 [](const std::string& s) { return once(s, "18.6 20.2", "18,6 20.2"); }, 0, "TestTemperatures = 18.6, 20.2\r\n",
                 "TestTemperatures = , 20.2\r\n",
                 "line 16: the temperature of column 7 \"18,6\" is not one number; written as missing"},
        TextCase{"JilsDecimalCommaInTheSurfaceTemperature", 6, "Jils1.DAT",
                 [](const std::string& s) { return once(s, "8.1 76", "8.1 76,5"); }, 0, "TestTemperatures = 72, 76\r\n",
                 "TestTemperatures = 72, \r\n",
                 "line 9: the surface temperature \"76,5\" is not one number; written as missing"},
        TextCase{"JilsDecimalCommaInTheAirTemperature", 6, "Jils1.DAT",
                 [](const std::string& s) { return once(s, "Temp: 72", "Temp: 72,5"); }, 0, "TestTemperatures = 72, ",
                 "TestTemperatures = , ", "line 6: the air temperature \"72,5\" is not one number; written as missing"},
        TextCase{"CarlBroATemperatureThatIsNoNumber", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "12,7\t15,2", "12,7\t15,2,3"); }, 0,
                 "TestTemperatures = 12.7, 15.2\r\n", "TestTemperatures = 12.7, \r\n",
                 "line 24: a temperature (field 8) \"15,2,3\" is not one number; written as missing"},
        TextCase{"CarlBroConfigurationADateThatIsNoDate", 4, "CB7.TXT",
                 [](const std::string& s) { return once(s, "24/03/2009", "31/02/2009"); }, 0,
                 "LoadCellCalibrationDate = 24-Mar-2009\r\n", "",
                 "line 18: the calibration date \"31/02/2009\" is not a calendar date; written as missing"},
        TextCase{"CarlBroADateThatIsNoDate", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "24/03/09", "24/03"); }, 0, "EndDate = 24-Mar-2009\r\n", "",
                 "line 8: the date read by the mask \"dd/mm/yy\" \"24/03\" is not a calendar date; written as missing"}
};

INSTANTIATE_TEST_SUITE_P(
    Makers, TextAsWritten,
    ::testing::ValuesIn(kTextAsWrittenMakersCases),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The command line converts a file with a garbled value only carried along (exit 0) and
// says each value it wrote as missing on standard error, naming the file and the line.
TEST(TextAsWritten, TheCommandLineConvertsAndWarnsOnStandardError) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp, data;
    const fs::path input = tmp.path() / "Jils1.DAT";
    std::ofstream(input, std::ios::binary)
        << once(once(convtest::SampleFile("Jils1.DAT"), "Temp: 72", "Temp: 7\x01"), "6.0 75", "6.0 7.5.");
    velkorn::ConverterRunState state;
    state.CommandLineMode = true;
    state.DirectOutput = true;
    std::ostringstream err;
    EXPECT_EQ(velkorn::RunCommandLine(state, input.string() + ",6", data.path(), err), velkorn::ExitConverted);
    EXPECT_EQ(err.str(), "Velkorn: warning: " + input.string() +
                             ": line 6: the air temperature \"7\\x01\" is not one number; written as missing\n"
                             "Velkorn: warning: " +
                             input.string() + ": line 7: the surface temperature \"7.5.\" is not one number; written as missing\n");
    EXPECT_TRUE(fs::exists(tmp.path() / "Jils1cvt.DDX"));
}

}  // namespace
