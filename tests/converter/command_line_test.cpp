#include "converter/CommandLine.h"

#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace velkorn;
namespace fs = std::filesystem;

namespace {

struct ParseCase {
    std::string text;
    bool ok;
    std::string path;
    std::int32_t code;
};

TEST(ParseCommandLine, SplitsAtTheLastComma) {
    const ParseCase cases[] = {
        {"/data/Run1.FWD,8", true, "/data/Run1.FWD", 8},
        {"/data/a,b/Run1.F25,1", true, "/data/a,b/Run1.F25", 1},
        {"Run1,2", true, "Run1", 2},
        {"x.F25, 1 ", true, "x.F25", 1},
        {"x.F25,+1", true, "x.F25", 1},
        {"x.F25,-1", true, "x.F25", -1},
        {"x.F25,5", true, "x.F25", 5},
        {"x.F25,2147483647", true, "x.F25", 2147483647},
        {"x.F25", false, "", 0},
        {"x.F25,", false, "", 0},
        {"x.F25,abc", false, "", 0},
        {"x.F25,1.5", false, "", 0},
        {"x.F25,1x", false, "", 0},
        {"x.F25,2147483648", false, "", 0},
        {",1", false, "", 0},
        {"", false, "", 0},
    };
    for (const ParseCase& c : cases) {
        std::string error;
        const std::optional<CommandLine> cl = ParseCommandLine(c.text, error);
        ASSERT_EQ(cl.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(cl->Path, c.path);
            EXPECT_EQ(cl->FileType, c.code);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(OutputFileNameFor, OnlyTheFileNameCounts) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/Run1.FWD", "/data/Run1cvt.DDX"},  {"/data/Run1", "/data/Run1cvt.DDX"},
        {"/data/a.b/run", "/data/a.b/runcvt.DDX"}, {"Run1.F25", "Run1cvt.DDX"},
        {"/d/x.tar.F25", "/d/x.tarcvt.DDX"},       {"/d/.F25", "/d/cvt.DDX"},
        {"/d/a.DDX", "/d/acvt.DDX"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(OutputFileNameFor(in), out) << in;
}

TEST(ArgumentText, JoinsTheArgumentsWithOneBlank) {
    const char* argv[] = {"Velkorn", "/data/my", "run.F25,1"};
    EXPECT_EQ(ArgumentText(3, argv), "/data/my run.F25,1");
    EXPECT_EQ(ArgumentText(1, argv), "");
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "data");
    }
    std::string put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "data" / name, std::ios::binary) << bytes;
        return (dir / "data" / name).string();
    }
    int run(const std::string& arg) {
        ConverterRunState state;
        err.str("");
        return RunCommandLine(state, arg, dir / "home", err);
    }
    std::int32_t savedType() {
        ConverterRunState s;
        LoadSettings(s, dir / "home");
        return s.Settings.FileType;
    }
    skmtest::TempDir tmp;
    fs::path dir = tmp.path();
    std::ostringstream err;
};

const std::string kF25 = "5301,a\r\n5301,x,x,x,x,0.0,x,x,L1,03,3,5,9,30\r\n1,700\r\n";

TEST_F(RunTest, ConvertsAndRemembersTheType) {
    const std::string in = put("Run1.F25", kF25);
    EXPECT_EQ(run(in + ",1"), ExitConverted) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string out = plat::readFileBytes(dir / "data" / "Run1cvt.DDX");
    EXPECT_NE(out.find("[Test Location 1]\r\n"), std::string::npos);
    EXPECT_EQ(savedType(), 1);
    EXPECT_EQ(run(in + ",0"), ExitConverted);
    EXPECT_EQ(savedType(), 0);
}

TEST_F(RunTest, APathWithACommaConverts) {
    fs::create_directories(dir / "data" / "a,b");
    const std::string in = put("a,b/Run2.F25", kF25);
    EXPECT_EQ(run(in + ",1"), ExitConverted) << err.str();
    EXPECT_TRUE(fs::exists(dir / "data" / "a,b" / "Run2cvt.DDX"));
}

TEST_F(RunTest, PDDXOfAFileThatIsNotPDDXGivesTheHeadings) {
    const std::string in = put("Run1.F25", kF25);
    EXPECT_EQ(run(in + ",0"), ExitConverted) << err.str();
    EXPECT_EQ(plat::readFileBytes(dir / "data" / "Run1cvt.DDX"),
              plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "converter" / "headings.golden.DDX"));
}

struct FailCase {
    const char* name;
    std::string arg;  // "@" stands for the input's path
    int status;
    std::string message;  // a part of the one line on standard error
    std::optional<std::int32_t> savedType;  // nullopt: the settings file is not written
    std::string input = kF25;
    bool outputIsAFolder = false;  // the output's name is taken by a folder that cannot be removed
};

class RunFailureTest : public RunTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(RunFailureTest, ExitsNonZeroWithOneLineAndLeavesNoOutput) {
    const FailCase& c = GetParam();
    const std::string in = put("Run1.F25", c.input);
    if (c.outputIsAFolder) {
        fs::create_directories(dir / "data" / "Run1cvt.DDX");
        put("Run1cvt.DDX/keep", "x");
    }
    // An older output of the same name in another case must not survive a failure.
    put("Run1cvt.ddx", "old");
    std::string arg = c.arg;
    if (auto p = arg.find('@'); p != std::string::npos) arg.replace(p, 1, in);
    EXPECT_EQ(run(arg), c.status);
    const std::string message = err.str();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    if (c.status != ExitBadArgument) {
        EXPECT_FALSE(fs::is_regular_file(dir / "data" / "Run1cvt.DDX"));
        EXPECT_FALSE(fs::exists(dir / "data" / "Run1cvt.ddx"));
    }
    if (c.outputIsAFolder) {
        EXPECT_TRUE(fs::exists(dir / "data" / "Run1cvt.DDX" / "keep"));
    }
    if (c.savedType) {
        EXPECT_EQ(savedType(), *c.savedType);
    } else {
        EXPECT_FALSE(fs::exists(dir / "home" / "Config.bag"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RunFailureTest,
    ::testing::Values(
        FailCase{"UnknownCode5", "@,5", ExitUnknownFileType, "Run1.F25: unknown file type", 5},
        FailCase{"NegativeCode", "@,-1", ExitUnknownFileType, "unknown file type", -1},
        FailCase{"OutputCannotBeWritten", "@,1", ExitConversionFailed,
                 "Run1cvt.DDX: the output's name is taken by a folder, not a file; it is left as it is",
                 1, kF25, true},
        FailCase{"CodeAbove10", "@,11", ExitUnknownFileType, "unknown file type", 11},
        FailCase{"NoComma", "@", ExitBadArgument, "no type code", std::nullopt},
        FailCase{"NonNumericCode", "@,F25", ExitBadArgument, "not a whole number", std::nullopt},
        FailCase{"MissingFile", "@x,1", ExitConversionFailed, "Run1.F25x: the file does not exist", 1},
        FailCase{"ReaderError", "@,1", ExitConversionFailed, "Run1.F25: line 2 has more than 40 fields", 1,
                 "5001,x\r\n1" + std::string(40 * 2, ',') + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One past each limit of the makers' readers, from the command line: a reader error naming
// the file and the line, exit 1, and no output.
struct LimitCase {
    const char* name;
    const char* file;
    int code;
    std::string text;
    std::string message;
    std::int16_t jilsSensors = 0;  // a JILS default sensor count saved before the run (0: none)
};

std::string repeated(const std::string& item, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += item;
    return s;
}

class RunLimitTest : public RunTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RunLimitTest, OnePastALimitIsAReaderError) {
    const LimitCase& c = GetParam();
    if (c.jilsSensors) {
        ConverterRunState s;
        s.Settings.FileType = s.CurrentFileType = 6;
        s.Settings.NumSensors = c.jilsSensors;
        SaveSettings(s, dir / "home");
    }
    const std::string in = put(c.file, c.text);
    EXPECT_EQ(run(in + "," + std::to_string(c.code)), ExitConversionFailed);
    EXPECT_NE(err.str().find(in + ": " + c.message), std::string::npos) << err.str();
    const std::string name(c.file);
    EXPECT_FALSE(fs::exists(dir / "data" / (name.substr(0, name.rfind('.')) + "cvt.DDX")));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RunLimitTest,
    ::testing::Values(
        LimitCase{"FortyOneFieldsKuab", "K.FWD", 8, "x\r\nD" + repeated(" 1", 41) + "\r\n", "line 2: more than 40 fields"},
        LimitCase{"FortyOneFieldsJils", "J.DAT", 6, "FWD\r\n" + repeated("1 ", 41) + "\r\n", "line 2: more than 40 fields"},
        LimitCase{"FortyOneFieldsCarlBro", "C.FWD", 3, "$1\r\n" + repeated("x\t", 41) + "y\r\n", "line 2: more than 40 fields"},
        LimitCase{"FortyOneFieldsPar", "S.PAR", 7, "# number of sensor channel\r\n" + repeated("1,", 41) + "1\r\n",
                  "line 2: more than 40 fields"},
        LimitCase{"TwentySixHeadingColumns", "K.FWD", 8, "x\r\nJ Station" + repeated(" c", 25) + "\r\n",
                  "line 2: a heading line has more than 25 columns"},
        LimitCase{"ElevenTemperatureColumnsKuab", "K.FWD", 8, "x\r\nJ Station" + repeated(" Air", 11) + "\r\n",
                  "line 2: a heading line has more than 10 temperature columns"},
        LimitCase{"ElevenTemperatureColumnsCarlBro", "C.FWD", 3, "$3\r\nDrop" + repeated("\tSur", 11) + "\r\n",
                  "line 2: the column heading has more than 10 temperature columns"},
        LimitCase{"SensorD25", "K.FWD", 8, "x\r\nJ Station D24 D25\r\n", "line 2: the sensor number of heading \"D25\""},
        LimitCase{"SensorCountFromTheSettingsPastField40", "J.DAT", 6,
                  "FWD\r\nDrop Sequence Completed Time: 9:00\r\n1 L 2 x 9 1\r\n", "line 3: the sensor count 35 needs field 41",
                  35},
        LimitCase{"SensorCountFromTheFilePastField40", "C.FWD", 3,
                  "$1\r\nRadial offset [mm]" + repeated("\t0", 38) + "\r\n$3\r\nDrop\tx\r\n",
                  "line 4: the sensor count 38 needs field 41"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, ABatchSeesOutputsMadeBehindItsBack) {
    ConverterRunState state;
    state.DirectOutput = true;
    state.CurrentFileType = 1;
    const std::string a = put("A.F25", kF25), b = put("B.F25", kF25);
    state.OutputFileName = OutputFileNameFor(a);
    EXPECT_EQ(GetDataNow(state, a), GetDataResult::Written);
    put("Bcvt.ddx", "older output");  // appears after the folder was listed
    put("B.F25", "1" + std::string(50, ',') + "\r\n");  // and B now fails to read
    state.OutputFileName = OutputFileNameFor(b);
    EXPECT_THROW(GetDataNow(state, b), ConversionError);
    EXPECT_FALSE(fs::exists(dir / "data" / "Bcvt.ddx"));
    EXPECT_FALSE(fs::exists(dir / "data" / "Bcvt.DDX"));
    EXPECT_TRUE(fs::exists(dir / "data" / "Acvt.DDX"));
}

}  // namespace

namespace {

TEST_F(RunTest, AnOutputMadeWithinTheSameTickAsTheListingIsStillRemoved) {
    ConverterRunState state;
    state.DirectOutput = true;
    state.CurrentFileType = 1;
    const std::string a = put("A.F25", kF25), b = put("B.F25", "1" + std::string(50, ',') + "\r\n");
    state.OutputFileName = OutputFileNameFor(a);
    EXPECT_EQ(GetDataNow(state, a), GetDataResult::Written);
    const fs::file_time_type stamp = fs::last_write_time(dir / "data");
    put("Bcvt.DDX", "older output");
    fs::last_write_time(dir / "data", stamp);  // the folder's change time did not move
    state.OutputFileName = OutputFileNameFor(b);
    EXPECT_THROW(GetDataNow(state, b), ConversionError);
    EXPECT_FALSE(fs::exists(dir / "data" / "Bcvt.DDX"));
}

TEST_F(RunTest, EveryFileOfABatchStartsFromTheSettingsSensorCount) {
    ConverterRunState state;
    LoadSettings(state, dir / "home");
    state.Settings.NumSensors = state.StartNumSensors = 1;
    state.DirectOutput = true;
    state.CurrentFileType = 1;
    const std::string withGeometry = put("A.F25", "5020,150,0,200,300,N0\r\n" + kF25);
    const std::string without = put("B.F25", "5301,a\r\n5301,x\r\n1,700,100,80,60\r\n");
    for (const std::string& in : {withGeometry, without}) {
        state.OutputFileName = OutputFileNameFor(in);
        EXPECT_EQ(GetDataNow(state, in), GetDataResult::Written);
    }
    EXPECT_NE(plat::readFileBytes(dir / "data" / "Bcvt.DDX").find("DropData_1 = 700, 100\r\n"), std::string::npos);
    EXPECT_EQ(state.Settings.NumSensors, 1);  // the shared count is the last file's
}

struct UnknownCase {
    bool commandLine;
    bool directOutput;
    std::size_t boxes;
};

TEST(GetDataNow, ATypeWithoutAReaderShowsItsMessageOutsideTheCommandLine) {
    const UnknownCase cases[] = {{false, false, 1}, {false, true, 1}, {true, true, 0}};
    for (const UnknownCase& c : cases) {
        plat::ScopedFakeSeams fakes;
        plat::setAppTitle("Velkorn");
        ConverterRunState state;
        state.CommandLineMode = c.commandLine;
        state.DirectOutput = c.directOutput;
        state.OutputFileName = "/nonexistent-folder/xcvt.DDX";
        for (std::int32_t code : {5, -1, 11}) {
            state.CurrentFileType = code;
            EXPECT_EQ(GetDataNow(state, "/nonexistent-folder/x.F25"), GetDataResult::UnknownFileType);
        }
        ASSERT_EQ(fakes.box.asked.size(), 3 * c.boxes);
        for (const plat::MessageBoxRequest& r : fakes.box.asked) {
            EXPECT_EQ(r.text, "unknown file type");
            EXPECT_EQ(r.title, "Velkorn");
            EXPECT_EQ(r.buttons, plat::vbOKOnly);
            EXPECT_EQ(r.icon, plat::vbNoIcon);
        }
    }
}

}  // namespace
