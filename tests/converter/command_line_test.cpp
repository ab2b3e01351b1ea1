/*
 * Tests the command-line road of the converter: splitting a "path,code" argument, naming the
 * output, joining argv, and running whole conversions in a temporary folder with a home folder for
 * settings and a data folder for inputs and outputs. The RunTest fixture's put, run and savedType
 * helpers serve every end-to-end test, and table-driven suites push failure, limit, keep and
 * empty-file cases through RunCommandLine, checking the exit code, the single line on standard
 * error, which output files remain and the saved type. Later tests call GetDataNow directly on a
 * hand-set ConverterRunState to check which older output is removed, the sensor count across a
 * batch, message boxes for unknown types, and that direct output equals the whole data set's text
 * byte for byte.
 */
#include "converter/CommandLine.h"

#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "converter/readers/F25Reader.h"
#include "converter/readers/PDDXFileReader.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace velkorn;
namespace fs = std::filesystem;

namespace {

// One parse expectation: the argument text, whether it parses, and the path and code expected;
// path and code are only compared when ok is true.
struct ParseCase {
    std::string text;
    bool ok;
    std::string path;
    std::int32_t code;
};

// The table shows the split is at the last comma, so a comma in a folder name stays in the path;
// the code takes blanks and a sign but refuses an empty code, a fraction, trailing letters,
// 2147483648 (one past the int32 maximum) and an empty path.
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
        // Each failure message then carries the argument text of the case that produced it.
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::string error;
        const std::optional<CommandLine> cl = ParseCommandLine(c.text, error);
        // ASSERT ends the whole test on a mismatch, so cl-> below is never reached on an empty
        // optional.
        ASSERT_EQ(cl.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(cl->Path, c.path);
            EXPECT_EQ(cl->FileType, c.code);
        } else {
            // A refused argument must always leave a reason in error for the caller to print.
            EXPECT_FALSE(error.empty());
        }
    }
}

// Expected names keep the input's folder and drop only the last extension of the file name:
// "x.tar.F25" keeps ".tar", a dot in the folder "a.b" is left alone, ".F25" leaves an empty stem,
// and a ".DDX" input still gets "cvt" added.
TEST(OutputFileNameFor, OnlyTheFileNameCounts) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/Run1.FWD", "/data/Run1cvt.DDX"},  {"/data/Run1", "/data/Run1cvt.DDX"},
        {"/data/a.b/run", "/data/a.b/runcvt.DDX"}, {"Run1.F25", "Run1cvt.DDX"},
        {"/d/x.tar.F25", "/d/x.tarcvt.DDX"},       {"/d/.F25", "/d/cvt.DDX"},
        {"/d/a.DDX", "/d/acvt.DDX"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(OutputFileNameFor(in), out) << in;
}

// argv[0] is skipped and the rest are joined with one blank, so a path the shell split at a space
// comes back whole; with only argv[0] the text is empty.
TEST(ArgumentText, JoinsTheArgumentsWithOneBlank) {
    const char* argv[] = {"Velkorn", "/data/my", "run.F25,1"};
    EXPECT_EQ(ArgumentText(3, argv), "/data/my run.F25,1");
    EXPECT_EQ(ArgumentText(1, argv), "");
}

// Each test gets its own temporary folder: "home" receives the settings file and "data" the inputs
// and outputs.
class RunTest : public ::testing::Test {
protected:
    // Both folders must exist before a run, since settings are loaded from and saved to home.
    void SetUp() override {
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "data");
    }
    // Written in binary so the CRLF endings reach the reader unchanged; the temporary stream is
    // closed at the end of the statement, so the file is complete before its path is returned.
    std::string put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "data" / name, std::ios::binary) << bytes;
        return (dir / "data" / name).string();
    }
    // A fresh state each time means the only thing one run passes to the next is what it saved in
    // home; err is cleared so each check sees just this run's lines.
    int run(const std::string& arg) {
        ConverterRunState state;
        err.str("");
        return RunCommandLine(state, arg, dir / "home", err);
    }
    // Reads back the type the last run saved, through a separate state so the run's own state
    // plays no part.
    std::int32_t savedType() {
        ConverterRunState s;
        LoadSettings(s, dir / "home");
        return s.Settings.FileType;
    }
    skmtest::TempDir tmp;
    // dir is initialised from tmp, which works only because tmp is declared first and so is
    // constructed first.
    fs::path dir = tmp.path();
    std::ostringstream err;
};

// The smallest F25 text that converts: a 5301 heading, one 5301 location line and one drop record,
// giving exactly one test location.
const std::string kF25 = "5301,a\r\n5301,x,x,x,x,0.0,x,x,L1,03,3,5,9,30\r\n1,700\r\n";

// A second run with code 0 fails on this F25 text yet still changes the saved type from 1 to 0, so
// the type is saved whether or not the conversion succeeds.
TEST_F(RunTest, ConvertsAndRemembersTheType) {
    const std::string in = put("Run1.F25", kF25);
    EXPECT_EQ(run(in + ",1"), ExitConverted) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string out = plat::readFileBytes(dir / "data" / "Run1cvt.DDX");
    EXPECT_NE(out.find("[Test Location 1]\r\n"), std::string::npos);
    EXPECT_EQ(savedType(), 1);
    // Read as PDDX the file holds nothing of that format; the type is remembered all the same.
    EXPECT_EQ(run(in + ",0"), ExitConversionFailed);
    EXPECT_EQ(savedType(), 0);
}

// A basic JILS file names its own sensor count: its layout does not depend on the count a
// fresh install, an earlier file of another kind or an earlier JILS file left behind.
TEST_F(RunTest, ABasicJilsFileConvertsTheSameWhateverRanBefore) {
    // Seven sensors listed, and three drop lines of eight values each; the first value appears in
    // the output scaled, 9.012 as 9012 and 12.2 as 12200, followed by the seven values as written.
    const std::string jils = put("Run7.DAT",
                                 "JILS FWD\r\nSensors: 11 12 13 14 15 16 17\r\n"
                                 "9.012 15.10 11.20 8.30 6.40 4.50 3.60 2.70\r\n"
                                 "9.105 15.20 11.30 8.40 6.50 4.60 3.70 2.80\r\n"
                                 "12.2 20.10 15.20 11.30 8.40 6.50 4.60 3.70\r\n");
    // An F25 file of no geometry: its drop record carries the seven deflections of the count
    // the JILS file left.
    const std::string f25 = put("Run1.F25", "5301,a\r\n5301,x,x,x,x,0.0,x,x,L1,03,3,5,9,30\r\n1,700,1,2,3,4,5,6,7\r\n");
    // Every call of convert writes to this same path, so each read returns the latest run's
    // output.
    const std::string out = (dir / "data" / "Run7cvt.DDX").string();
    auto convert = [&] {
        EXPECT_EQ(run(jils + ",6"), ExitConverted) << err.str();
        return plat::readFileBytes(out);
    };
    // The first conversion runs with no settings file in home.
    const std::string fresh = convert();
    EXPECT_NE(fresh.find("[Test Location 1]\r\n"), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("[Test Location 2]"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("DropData_1 = 9012, 15.10, 11.20, 8.30, 6.40, 4.50, 3.60, 2.70\r\n"), std::string::npos);
    EXPECT_NE(fresh.find("DropData_3 = 12200, 20.10, 15.20, 11.30, 8.40, 6.50, 4.60, 3.70\r\n"), std::string::npos);
    // This second run starts from settings saved by the JILS run before it.
    const std::string afterJils = convert();  // JILS is now the saved type, with its count
    // This F25 run saves type 1 and its own sensor count, seven deflections, before the last JILS
    // run.
    ASSERT_EQ(run(f25 + ",1"), ExitConverted) << err.str();
    const std::string afterF25 = convert();
    // All three outputs must be identical whatever the earlier runs saved.
    EXPECT_EQ(afterJils, fresh);
    EXPECT_EQ(afterF25, fresh);
}

// The argument splits at its last comma, so the comma in the folder "a,b" stays part of the path
// and the output lands beside the input.
TEST_F(RunTest, APathWithACommaConverts) {
    fs::create_directories(dir / "data" / "a,b");
    const std::string in = put("a,b/Run2.F25", kF25);
    EXPECT_EQ(run(in + ",1"), ExitConverted) << err.str();
    EXPECT_TRUE(fs::exists(dir / "data" / "a,b" / "Run2cvt.DDX"));
}

// The exact line shows the form "Velkorn: <path>: <cause>" with one newline, and a refused file
// produces no output.
TEST_F(RunTest, PDDXOfAFileThatIsNotPDDXIsRefused) {
    const std::string in = put("Run1.F25", kF25);
    EXPECT_EQ(run(in + ",0"), ExitConversionFailed);
    EXPECT_EQ(err.str(), "Velkorn: " + in + ": holds no PDDX records\n");
    EXPECT_FALSE(fs::exists(dir / "data" / "Run1cvt.DDX"));
}

// One failing run, with the outcome expected on the exit code, the standard error line, the saved
// settings and the output's name.
struct FailCase {
    const char* name;
    std::string arg;  // "@" stands for the input's path
    int status;
    std::string message;  // a part of the one line on standard error
    std::optional<std::int32_t> savedType;  // nullopt: the settings file is not written
    std::string input = kF25;
    bool outputIsAFolder = false;  // the output's name is taken by a folder that cannot be removed
    bool inputRead = false;        // the run read its input before it failed
};

// Parameterised on FailCase while keeping the RunTest folders and helpers.
class RunFailureTest : public RunTest, public ::testing::WithParamInterface<FailCase> {};

// Each case starts with an older output (or a folder in its place) and a file that differs only in
// letter case, then checks what the failed run left of each.
TEST_P(RunFailureTest, ExitsNonZeroWithOneLineAndWritesNoOutput) {
    const FailCase& c = GetParam();
    const std::string in = put("Run1.F25", c.input);
    if (c.outputIsAFolder) {
        fs::create_directories(dir / "data" / "Run1cvt.DDX");
        // A file inside keeps the folder from being empty.
        put("Run1cvt.DDX/keep", "x");
    }
    // An older output is removed only by a run that read its input and failed; the name in
    // another case is another file and is never touched.
    if (!c.outputIsAFolder) put("Run1cvt.DDX", "old output");
    // Differs from the output's name only in letter case; every case expects it kept unchanged as
    // a separate file.
    put("Run1cvt.ddx", "other file");
    std::string arg = c.arg;
    // Only the first '@' is replaced; "@x,1" thus names the input's path with an x added, a file
    // that does not exist.
    if (auto p = arg.find('@'); p != std::string::npos) arg.replace(p, 1, in);
    EXPECT_EQ(run(arg), c.status);
    const std::string message = err.str();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // One line; a refusal of a file that was read removes the earlier output and names it on
    // a second line.
    const std::string removed = "Velkorn: " + (dir / "data" / "Run1cvt.DDX").string() +
                                ": the earlier output was removed, so that it is not read as this file's conversion\n";
    // With inputRead the text after the first newline must be exactly the removal notice;
    // otherwise the only newline must be the last byte, making the message a single line.
    const std::size_t firstEnd = message.find('\n');
    if (c.inputRead) {
        EXPECT_EQ(message.substr(firstEnd == std::string::npos ? 0 : firstEnd + 1), removed) << message;
    } else {
        EXPECT_EQ(firstEnd, message.size() - 1) << message;
    }
    if (!c.outputIsAFolder) {
        if (c.inputRead) {
            EXPECT_FALSE(fs::exists(dir / "data" / "Run1cvt.DDX"));
        } else {
            EXPECT_EQ(plat::readFileBytes(dir / "data" / "Run1cvt.DDX"), "old output");
        }
    }
    EXPECT_EQ(plat::readFileBytes(dir / "data" / "Run1cvt.ddx"), "other file");
    if (c.outputIsAFolder) {
        EXPECT_TRUE(fs::exists(dir / "data" / "Run1cvt.DDX" / "keep"));
    }
    // The table saves a type even for unknown codes 5, -1 and 11 and for failed reads, but a
    // malformed argument writes no settings file.
    if (c.savedType) {
        EXPECT_EQ(savedType(), *c.savedType);
    } else {
        EXPECT_FALSE(fs::exists(dir / "home" / "Config.bag"));
    }
}

// A refused file with no earlier output says nothing of one; one whose earlier output is
// another spelling of the name leaves that file and says nothing either.
TEST_F(RunTest, ARefusalNamesOnlyAnEarlierOutputItRemoved) {
    // The first run has no older output at all, so the refusal is one line with no removal notice.
    const std::string in = put("Run1.F25", "not an F25 file\r\n");
    EXPECT_EQ(run(in + ",1"), ExitConversionFailed);
    EXPECT_EQ(err.str(), "Velkorn: " + in + ": holds no Dynatest F25 records\n");
    // Only the other spelling exists now; the second refusal must still be the same single line
    // and leave that file alone.
    put("Run1cvt.ddx", "other file");
    err.str("");
    EXPECT_EQ(run(in + ",1"), ExitConversionFailed);
    EXPECT_EQ(err.str(), "Velkorn: " + in + ": holds no Dynatest F25 records\n");
    EXPECT_EQ(plat::readFileBytes(dir / "data" / "Run1cvt.ddx"), "other file");
}

const FailCase kRunFailureTestFailuresCases[] = {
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
             "5001,x\r\n1" + std::string(40 * 2, ',') + "\r\n", false, true},
    FailCase{"NoRecords", "@,1", ExitConversionFailed, "Run1.F25: holds no Dynatest F25 records", 1,
             "not an F25 file\r\n", false, true}
};
// Each instance is named by its case's name field, so a failing case is easy to identify in the
// test output.
INSTANTIATE_TEST_SUITE_P(
    Failures, RunFailureTest,
    ::testing::ValuesIn(kRunFailureTestFailuresCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One past each limit of the makers' readers, from the command line: a reader error naming
// the file and the line, exit 1, and no output.
struct LimitCase {
    // Test name suffix used by the instantiation.
    const char* name;
    // File name created in the data folder.
    const char* file;
    // Type code given after the comma.
    int code;
    // File contents, built to pass one reader limit.
    std::string text;
    // Expected message after "<path>: ".
    std::string message;
    std::int16_t jilsSensors = 0;  // a JILS default sensor count saved before the run (0: none)
};

// Concatenates n copies of item; n of zero or below gives an empty string.
std::string repeated(const std::string& item, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += item;
    return s;
}

class RunLimitTest : public RunTest, public ::testing::WithParamInterface<LimitCase> {};

// Optionally seeds the home settings, runs the reader, and expects its limit message after the
// path and no output.
TEST_P(RunLimitTest, OnePastALimitIsAReaderError) {
    const LimitCase& c = GetParam();
    // A saved JILS count lets a case test a limit that comes from the settings rather than from
    // the file.
    if (c.jilsSensors) {
        ConverterRunState s;
        // Both fields are set so the saved settings read back as those of a JILS run with this
        // count.
        s.Settings.FileType = s.CurrentFileType = 6;
        s.Settings.NumSensors = c.jilsSensors;
        SaveSettings(s, dir / "home");
    }
    const std::string in = put(c.file, c.text);
    EXPECT_EQ(run(in + "," + std::to_string(c.code)), ExitConversionFailed);
    EXPECT_NE(err.str().find(in + ": " + c.message), std::string::npos) << err.str();
    const std::string name(c.file);
    // The output name is the file name up to its last dot plus "cvt.DDX", e.g. "K.FWD" gives
    // "Kcvt.DDX".
    EXPECT_FALSE(fs::exists(dir / "data" / (name.substr(0, name.rfind('.')) + "cvt.DDX")));
}

// Each row passes one reader limit: more than 40 fields or heading columns, more than 10
// temperature columns, sensor heading D25, or a sensor count (35 from the saved settings, 38 from
// the file's offset line) whose last field would be field 41.
const LimitCase kRunLimitTestLimitsCases[] = {
    LimitCase{"FortyOneFieldsKuab", "K.FWD", 8, "x\r\nD" + repeated(" 1", 41) + "\r\n", "line 2: more than 40 fields"},
    LimitCase{"FortyOneFieldsJils", "J.DAT", 6, "FWD\r\n" + repeated("1 ", 41) + "\r\n", "line 2: more than 40 fields"},
    LimitCase{"FortyOneFieldsCarlBro", "C.FWD", 3, "$1\r\n" + repeated("x\t", 41) + "y\r\n", "line 2: more than 40 fields"},
    LimitCase{"FortyOneFieldsPar", "S.PAR", 7, "# number of sensor channel\r\n" + repeated("1,", 41) + "1\r\n",
              "line 2: more than 40 fields"},
    LimitCase{"FortyOneHeadingColumns", "K.FWD", 8, "x\r\nJ Station" + repeated(" c", 40) + "\r\n",
              "line 2: a heading line has more than 40 columns"},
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
              "line 4: the sensor count 38 needs field 41"}
};
// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Limits, RunLimitTest,
    ::testing::ValuesIn(kRunLimitTestLimitsCases),
    [](const auto& info) { return std::string(info.param.name); });

// Calls GetDataNow directly, so the test sets the state fields that a command-line run would
// otherwise fill.
TEST_F(RunTest, OnlyTheExactOutputIsEverReplacedOrRemoved) {
    ConverterRunState state;
    state.DirectOutput = true;
    state.CurrentFileType = 1;
    const std::string a = put("A.F25", kF25), b = put("B.F25", kF25);
    put("acvt.DDX", "other spelling of A's output");
    state.OutputFileName = OutputFileNameFor(a);
    EXPECT_EQ(GetDataNow(state, a), GetDataResult::Written);
    EXPECT_NE(plat::readFileBytes(dir / "data" / "Acvt.DDX").find("[Test Location 1]"), std::string::npos);
    put("Bcvt.ddx", "other spelling of B's output");
    put("Bcvt.DDX", "older output");
    put("B.F25", "1" + std::string(50, ',') + "\r\n");  // B now fails to read
    state.OutputFileName = OutputFileNameFor(b);
    EXPECT_THROW(GetDataNow(state, b), ConversionError);
    // The failed read removes exactly "Bcvt.DDX"; the lower-case "Bcvt.ddx" and A's "acvt.DDX"
    // must stay untouched.
    EXPECT_FALSE(fs::exists(dir / "data" / "Bcvt.DDX"));
    EXPECT_EQ(plat::readFileBytes(dir / "data" / "Bcvt.ddx"), "other spelling of B's output");
    EXPECT_EQ(plat::readFileBytes(dir / "data" / "acvt.DDX"), "other spelling of A's output");
}

// The cases of a run that never reads its input: the older output stays as it is.
struct KeepCase {
    // Names the test instance.
    const char* name;
    const char* input;   // created with the F25 text unless empty
    // Only the first '@' is replaced.
    std::string arg;     // "@" stands for the data folder
    int status;
    // Each file is written before the run, and each must hold exactly these bytes afterwards.
    std::vector<std::pair<std::string, std::string>> kept;  // files and the bytes they keep
};

class RunKeepTest : public RunTest, public ::testing::WithParamInterface<KeepCase> {};

// With no input name, a folder "sub" is created instead, so the argument names a folder rather
// than a file.
TEST_P(RunKeepTest, TheOlderOutputStays) {
    const KeepCase& c = GetParam();
    if (*c.input) put(c.input, kF25);
    else fs::create_directories(dir / "data" / "sub");
    for (const auto& [name, bytes] : c.kept) put(name, bytes);
    std::string arg = c.arg;
    // Every case's argument must contain '@', since find's result is used without a check.
    arg.replace(arg.find('@'), 1, (dir / "data").string());
    EXPECT_EQ(run(arg), c.status) << err.str();
    for (const auto& [name, bytes] : c.kept) EXPECT_EQ(plat::readFileBytes(dir / "data" / name), bytes) << name;
}

// The cases are an unknown type, an input name with a typo, a folder as input, and a success; for
// the success each spelling listed differs in letter case from "zcvt.DDX" and must survive.
const KeepCase kRunKeepTestCasesCases[] = {
    KeepCase{"OtherSpellingBesideAnUnknownType", "z.F25", "@/z.F25,5", ExitUnknownFileType,
             {{"ZCVT.ddx", "keep me"}}},
    KeepCase{"OwnOutputBesideAnUnknownType", "z.F25", "@/z.F25,5", ExitUnknownFileType, {{"zcvt.DDX", "keep me"}}},
    KeepCase{"TypoInTheInputName", "keep.F25", "@/keep.F52,1", ExitConversionFailed,
             {{"keepcvt.DDX", "keep me"}}},
    KeepCase{"InputIsAFolder", "", "@/sub,1", ExitConversionFailed, {{"subcvt.DDX", "keep me"}}},
    KeepCase{"OtherSpellingsBesideASuccess", "z.F25", "@/z.F25,1", ExitConverted,
             {{"ZCVT.ddx", "keep me"}, {"zcvt.ddx", "me too"}, {"Zcvt.DDX", "and me"}}}
};
INSTANTIATE_TEST_SUITE_P(
    Cases, RunKeepTest,
    ::testing::ValuesIn(kRunKeepTestCasesCases),
    [](const auto& info) { return std::string(info.param.name); });

// A file in which the reader meets nothing of its format (empty, garbage, a header line
// alone) is refused by every reader: exit 1, one line naming the file, no output.
struct EmptyCase {
    // Instance name.
    const char* name;
    // Type code the file is read as.
    int code;
    // Whole file contents.
    std::string text;
    std::string cause;  // after "<path>: "
};

class RunEmptyTest : public RunTest, public ::testing::WithParamInterface<EmptyCase> {};

// The input is always "in.dat", so the expected output name is "incvt.DDX" whatever the type.
TEST_P(RunEmptyTest, IsRefused) {
    const EmptyCase& c = GetParam();
    const std::string in = put("in.dat", c.text);
    EXPECT_EQ(run(in + "," + std::to_string(c.code)), ExitConversionFailed);
    const std::string line = err.str();
    // rfind with position 0 returns 0 only when the line starts with the given text, making this a
    // prefix check.
    EXPECT_EQ(line.rfind("Velkorn: " + in + ": " + c.cause, 0), 0u) << line;
    // The first newline must be the last byte, so the message is exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_FALSE(fs::exists(dir / "data" / "incvt.DDX"));
}

// Control bytes, high bytes and CRLF lines, including an empty one, that match no reader's format.
const std::string kGarbage = "\x01\x02garbage \xff\xfe\r\nmore, of it\r\n\r\n";

// Most readers answer "holds no ... records"; on garbage the F20 and JILS CFG readers report a
// line error instead, and the JILS DAT and KUAB FWD readers say "the file is empty" for an empty
// file.
const EmptyCase kRunEmptyTestReadersCases[] = {
        EmptyCase{"F25Empty", 1, "", "holds no Dynatest F25 records"},
        EmptyCase{"F25Garbage", 1, kGarbage, "holds no Dynatest F25 records"},
        EmptyCase{"F25HeaderLine", 1, "5001,FWDwin 2.1.3\r\n", "holds no Dynatest F25 records"},
        EmptyCase{"F25ColumnHeading", 1, "Station,Load,D1,D2,D3\r\n", "holds no Dynatest F25 records"},
        EmptyCase{"F20Empty", 2, "", "holds no Dynatest F20 or FWD records"},
        EmptyCase{"F20HeaderLine", 2, "F20 DATA FILE030512        222.5\r\n", "holds no Dynatest F20 or FWD records"},
        EmptyCase{"F20Garbage", 2, kGarbage, "line 1: the header line count in columns 28-29"},
        EmptyCase{"CarlBroFwdEmpty", 3, "", "holds no Carl Bro FWD records"},
        EmptyCase{"CarlBroFwdGarbage", 3, kGarbage, "holds no Carl Bro FWD records"},
        EmptyCase{"CarlBroFwdBlockMarkers", 3, "$1\r\n$2\r\n$3\r\n", "holds no Carl Bro FWD records"},
        EmptyCase{"CarlBroIniEmpty", 4, "", "holds no Carl Bro INI records"},
        EmptyCase{"CarlBroIniGarbage", 4, kGarbage, "holds no Carl Bro INI records"},
        EmptyCase{"JilsDatEmpty", 6, "", "the file is empty"},
        EmptyCase{"JilsDatHeaderLine", 6, "JILS FWD 20\r\n", "holds no JILS DAT records"},
        EmptyCase{"JilsDatGarbage", 6, kGarbage, "holds no JILS DAT records"},
        EmptyCase{"JilsParEmpty", 7, "", "holds no JILS Setup.Par records"},
        EmptyCase{"JilsParGarbage", 7, kGarbage, "holds no JILS Setup.Par records"},
        EmptyCase{"KuabFwdEmpty", 8, "", "the file is empty"},
        EmptyCase{"KuabFwdHeaderLine", 8, "KUAB FWD file\r\n", "holds no KUAB FWD records"},
        EmptyCase{"KuabFwdGarbage", 8, kGarbage, "holds no KUAB FWD records"},
        EmptyCase{"KuabIniEmpty", 9, "", "holds no KUAB FVO.INI records"},
        EmptyCase{"KuabIniOtherSections", 9, "[other]\r\nkey=1\r\n", "holds no KUAB FVO.INI records"},
        EmptyCase{"JilsCfgEmpty", 10, "", "holds no JILS CFG records"},
        EmptyCase{"JilsCfgGarbage", 10, kGarbage, "line 1: the sensor count"},
        EmptyCase{"PDDXEmpty", 0, "", "holds no PDDX records"},
        EmptyCase{"PDDXGarbage", 0, kGarbage, "holds no PDDX records"},
        EmptyCase{"PDDXHeadingOnly", 0, "[Operations Information]\r\n", "holds no PDDX records"},
        EmptyCase{"PDDXForeignSection", 0, "[Other]\r\nOperatorName=x\r\n", "holds no PDDX records"}
};

INSTANTIATE_TEST_SUITE_P(
    Readers, RunEmptyTest,
    ::testing::ValuesIn(kRunEmptyTestReadersCases),
    [](const auto& info) { return std::string(info.param.name); });

// Text from outside (an input's bytes, a path) never splits the one line or reaches the
// terminal as control bytes.
TEST_F(RunTest, ControlBytesInTheLineAreShownEscaped) {
    // One escaping case: an input file to create, the argument, and the escaped text expected in
    // the message.
    struct Case {
        std::string file;  // created with `text` unless empty
        std::string text;
        std::string arg;   // "@" stands for the data folder
        std::string shown;
    } cases[] = {
        {"LOAD.CFG", "\x1b[2J\x1b]0;owned\x07\r\n", "@/LOAD.CFG,10", "\"\\x1b[2J\\x1b]0;owned\\x07\""},
        {"", "", "@/a\nb\r.F25,1", "a\\nb\\r.F25: the file does not exist"},
        {"", "", "@/x.F25\t\x7f", "x.F25\\t\\x7f\": no type code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arg));
        if (!c.file.empty()) put(c.file, c.text);
        std::string arg = c.arg;
        arg.replace(arg.find('@'), 1, (dir / "data").string());
        // Every case fails, so each one leaves a message to check.
        EXPECT_NE(run(arg), ExitConverted);
        const std::string line = err.str();
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        // No byte below 0x20 and no 0x7f may appear before the final newline.
        for (char ch : line.substr(0, line.size() - 1))
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << line;
    }
}

TEST(PrintableLine, ShowsControlBytesEscaped) {
    // Multi-byte text passes unchanged; \n, \r and \t become backslash letters, other C0 bytes and
    // 0x7f become \x with two lower-case hex digits, and 0xe9 stays while 0x95 is escaped.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, Prüfung", "plain text, Prüfung"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {std::string("\0\x01\x1b\x1f\x7f", 5), "\\x00\\x01\\x1b\\x1f\\x7f"},
        {"\x95 \xe9", "\\x95 \xe9"},  // 0x95 is a control of an 8-bit terminal
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PrintableLine(in), out);
}

// The failed read of "garbage" would otherwise remove the older output; with owner read permission
// only, it must remain with its bytes.
TEST_F(RunTest, AReadOnlyOlderOutputIsNotRemovedAfterAFailedRead) {
    const std::string in = put("Run1.F25", "garbage\r\n");
    put("Run1cvt.DDX", "read-only output");
    fs::permissions(dir / "data" / "Run1cvt.DDX", fs::perms::owner_read);
    EXPECT_EQ(run(in + ",1"), ExitConversionFailed);
    EXPECT_EQ(plat::readFileBytes(dir / "data" / "Run1cvt.DDX"), "read-only output");
}

}  // namespace

namespace {

// A's conversion leaves the folder with a known modification time; B's older output is then
// written and that time put back, so removal cannot depend on the folder's time having changed.
TEST_F(RunTest, AnOutputMadeWithinTheSameTickAsTheListingIsStillRemoved) {
    ConverterRunState state;
    state.DirectOutput = true;
    state.CurrentFileType = 1;
    // B's single line has 51 fields, so reading it throws.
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

// Both the saved count and the starting count are set to 1 before the batch, and the state is
// shared by both files.
TEST_F(RunTest, EveryFileOfABatchStartsFromTheSettingsSensorCount) {
    ConverterRunState state;
    LoadSettings(state, dir / "home");
    state.Settings.NumSensors = state.StartNumSensors = 1;
    state.DirectOutput = true;
    state.CurrentFileType = 1;
    // A carries a 5020 geometry record, so its sensor count comes from the file.
    const std::string withGeometry =
        put("A.F25", "5020,150,0,200,300,N0\r\n5301,a\r\n5301,x,x,x,x,0.0,x,x,L1,03,3,5,9,30\r\n1,700,100,80,60\r\n");
    // B has no geometry, so its count falls back to the batch's starting count of 1 rather than
    // A's count; hence only "700, 100" of its drop line is written.
    const std::string without = put("B.F25", "5301,a\r\n5301,x\r\n1,700,100,80,60\r\n");
    for (const std::string& in : {withGeometry, without}) {
        SCOPED_TRACE(in);
        state.OutputFileName = OutputFileNameFor(in);
        EXPECT_EQ(GetDataNow(state, in), GetDataResult::Written);
    }
    EXPECT_NE(plat::readFileBytes(dir / "data" / "Bcvt.DDX").find("DropData_1 = 700, 100\r\n"), std::string::npos);
    EXPECT_EQ(state.Settings.NumSensors, 1);  // the shared count is the last file's
}

struct UnknownCase {
    // Whether the run is marked as a command-line run.
    bool commandLine;
    // Whether the output is written directly.
    bool directOutput;
    // Message boxes expected for each call.
    std::size_t boxes;
};

// Each of the three codes must give UnknownFileType; a message box appears once per call outside
// command-line mode and never inside it.
TEST(GetDataNow, ATypeWithoutAReaderShowsItsMessageOutsideTheCommandLine) {
    const UnknownCase cases[] = {{false, false, 1}, {false, true, 1}, {true, true, 0}};
    for (const UnknownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command line " << c.commandLine << ", direct output " << c.directOutput);
        // The fake seams record each message box request instead of showing it.
        plat::ScopedFakeSeams fakes;
        plat::setAppTitle("Velkorn");
        ConverterRunState state;
        state.CommandLineMode = c.commandLine;
        state.DirectOutput = c.directOutput;
        // The output path's folder does not exist; an unknown type returns before any output is
        // written.
        state.OutputFileName = "/nonexistent-folder/xcvt.DDX";
        for (std::int32_t code : {5, -1, 11}) {
            SCOPED_TRACE(testing::Message() << "type " << code);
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

// A file shaped like a day in the field (stations of four drops of nine deflections, each
// with its GPS position, comment and temperatures), large enough to be written in several
// pieces.
static std::string fieldF25(int stations) {
    // The header records include a 5020 geometry line with nine offsets and 5201 to 5209 sensor
    // records; each station then gets a GPS line, a location line, a comment, temperatures and
    // four drop lines.
    std::string s =
        "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5010,0,0,0,0,0,0,0,2,0,0,0\r\n5011,1,1,2003,3,5,17,42\r\n"
        "5020,150,0,200,300,450,600,900,1200,1500,-300,N0\r\n5021,300,0,0,0,0,0,0,0,0,0,N0\r\n"
        "5030,\"Operator\"\r\n5200,\"LC1234\",1,1.002,0.998\r\n";
    // One sensor record for each of the nine positions.
    for (int k = 1; k <= 9; ++k) s += std::to_string(5200 + k) + ",\"S" + std::to_string(k) + "\",1,1.01,0.991\r\n";
    s += "5301,header\r\n";
    for (int i = 0; i < stations; ++i) {
        const std::string n = std::to_string(i);
        s += "5280,0,0800" + std::to_string(10 + i % 50) + ",55.6" + n + ",12.5" + n + ",1" + std::to_string(i % 7) + ".2,9,1.2\r\n";
        // The station is i/40 followed by the digits of 100 + (i%40)*25 after the first; for i =
        // 41 that is 1 and "25", giving "1.25".
        s += "5301,1,1,1,1," + std::to_string(i / 40) + "." + std::to_string(100 + i % 40 * 25).substr(1) +
             ",0,0,\"L1\",03,3,5,8," + std::to_string(i % 60) + "\r\n";
        // Every third station's comment starts with "Crack ".
        s += "5302,0,0,0,0,0,0,0,0,\"" + std::string(i % 3 ? "" : "Crack ") + n + "\"\r\n";
        // Every eleventh station has "N0" as its last temperature.
        s += "5303,1,1" + std::to_string(i % 9) + ".0,18.5," + (i % 11 ? "21.2" : "N0") + "\r\n";
        for (int d = 1; d <= 4; ++d) {
            // Load is 500 + (i*7+d)%90, then nine deflections of 400/k + (i+d*k)%37 with k as the
            // decimal; for i = 0, d = 1 that is 501.0, then 401.1, 202.2 and so on.
            s += std::to_string(d) + ", " + std::to_string(500 + (i * 7 + d) % 90) + ".0";
            for (int k = 1; k <= 9; ++k) s += ", " + std::to_string(400 / k + (i + d * k) % 37) + "." + std::to_string(k);
            s += "\r\n";
        }
    }
    return s;
}

// The direct output (test locations held packed, the text written in pieces) is byte for
// byte the text of the data set held whole, on both roads: F25 to PDDX, and that PDDX file
// converted again.
TEST(DirectOutput, WritesWhatTheDataSetHeldWholeWrites) {
    skmtest::TempDir tmp;
    const fs::path f25 = tmp.path() / "FIELD.F25";
    // 3000 stations make an output larger than 1 MiB, which the check below confirms.
    std::ofstream(f25, std::ios::binary) << fieldF25(3000);
    struct Case {
        fs::path input;
        std::int32_t code;
        fs::path output;
    } cases[] = {
        {f25, 1, tmp.path() / "FIELDcvt.DDX"},
        {tmp.path() / "FIELDcvt.DDX", 0, tmp.path() / "FIELDcvtcvt.DDX"},
    };
    // The second case reads the first case's direct output, so the cases must run in this order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.string());
        ConverterRunState held;
        // The reference: the data set read whole and turned into text in memory.
        const std::string whole = PDDXOutput(*ReadDataFile(c.input.string(), c.code, held));
        ConverterRunState direct;
        direct.DirectOutput = true;
        direct.CurrentFileType = c.code;
        direct.OutputFileName = c.output.string();
        ASSERT_EQ(GetDataNow(direct, c.input.string()), GetDataResult::Written);
        const std::string written = plat::readFileBytes(c.output);
        EXPECT_GT(written.size(), 1u << 20);
        // On a mismatch the message gives the offset of the first differing byte.
        EXPECT_TRUE(written == whole) << "the outputs differ first at byte "
                                      << std::mismatch(written.begin(), written.end(), whole.begin(), whole.end()).first -
                                             written.begin();
        EXPECT_NE(written.find("[Test Location 3000]\r\n"), std::string::npos);
        // The whole file's text read from memory gives the same data set: the F25 file not
        // read by blocks, the PDDX file through the index of the whole text (which a section
        // name that comes twice calls for).
        calibdata::PDDXFile inMemory(VelkornPDDXSchema());
        ConverterRunState s;
        const std::string text = plat::readFileBytes(c.input);
        if (c.code == 1) F25Reader().ReadText(text, c.input.string(), inMemory, s);
        else PDDXFileReader().ReadText(text + "[Other]\r\n[OTHER]\r\n", c.input.string(), inMemory, s);
        // Reading the whole text must produce the same data set as the other two paths.
        EXPECT_TRUE(PDDXOutput(inMemory) == whole);
        // The sensor count left in the settings must also match between the direct and the held
        // runs.
        EXPECT_EQ(direct.Settings.NumSensors, held.Settings.NumSensors);
    }
}
