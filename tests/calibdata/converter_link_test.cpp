// The calibration program's side of the converter: the open-dialog filter and the type code
// by maker and extension, the output name, and the conversion through the process seam:
// the copy into the interim folder, the replace question, the argument, and what a failed
// or declined conversion leaves behind.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

// Writes in binary mode so "\r\n" stays as given; the temporary stream is closed at the end of the
// statement, before the next line reads the file.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(ConverterLink, FileFilterByMaker) {
    // One filter for each maker from 0 to 3, as "description|pattern" pairs joined by "|"; makers
    // 1 and 3 share the FWD filter, and every filter ends with the PDDX and all-files entries.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All Files|*.*"},
        {1, "FWD File|*.FWD|PDDX Files|*.ddx|All Files|*.*"},
        {2, "DAT Files|*.DAT|PDDX Files|*.ddx|All Files|*.*"},
        {3, "FWD File|*.FWD|PDDX Files|*.ddx|All Files|*.*"},
    };
    for (const auto& [maker, filter] : cases) {
        CalibState s;
        s.Manufacturer = maker;
        setFileFilter(s);
        EXPECT_EQ(s.FWDFileFilter, filter) << maker;
        // The open dialog of a Browse asks with that filter, in the folder of the FWD's files,
        // for an existing file.
        s.LocationOfFWDDataTransfer = "/fwd/data/";
        // The request is built from the filter and transfer folder just set.
        const plat::FileDialogRequest r = FWDFileOpenRequest(s);
        EXPECT_EQ(r.title, "Open");
        EXPECT_EQ(r.filter, filter);
        EXPECT_EQ(r.initialDir, "/fwd/data/");
        EXPECT_TRUE(r.mustExist);
        EXPECT_EQ(r.fileName, "");
        // A second argument replaces the default "Open" title.
        EXPECT_EQ(FWDFileOpenRequest(s, "Read Relative Drop Data").title, "Read Relative Drop Data");
    }
    CalibState s;
    s.FWDFileFilter = "kept";
    // Makers outside 0 to 3 leave the earlier filter as it was, so "kept" survives.
    for (std::int32_t maker : {-1, 4, 5}) {
        s.Manufacturer = maker;
        setFileFilter(s);
        EXPECT_EQ(s.FWDFileFilter, "kept") << maker;
    }
}

TEST(ConverterLink, TypeCodeByMakerAndExtensionInAnyCase) {
    struct Case {
        std::int32_t maker;
        const char* extension;
        std::int32_t code;
    };
    // Worked codes: any "ddx" extension gives 0, whatever the maker. Maker 0 gives 2 for F20 or
    // FWD and 1 otherwise (an empty extension included); maker 1 gives 4 for TXT or TST and 3
    // otherwise; maker 2 gives 7 for PAR, 10 for CFG and 6 otherwise; maker 3 gives 9 for INI and
    // 8 otherwise. Case never matters.
    const Case cases[] = {
        {0, "F25", 1}, {0, "f20", 2}, {0, "fwd", 2},  {0, "F30", 1},  {0, "ddx", 0}, {0, "", 1},
        {1, "FWD", 3}, {1, "txt", 4}, {1, "tst", 4},  {1, "xyz", 3},  {1, "DDX", 0},
        {2, "DAT", 6}, {2, "Par", 7}, {2, "cfg", 10}, {2, "F25", 6},  {2, "Ddx", 0},
        {3, "FWD", 8}, {3, "INI", 9}, {3, "ini", 9},  {3, "txt", 8},  {3, "ddx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maker " << c.maker << ", extension " << c.extension);
        CalibState s;
        s.Manufacturer = c.maker;
        // A preset 99 shows whether SetFWDFileType changed the code at all.
        s.ConverterFileTypeCode = 99;
        s.FWDDataFileExtension = c.extension;
        SetFWDFileType(s);
        EXPECT_EQ(s.ConverterFileTypeCode, c.code) << c.maker << " " << c.extension;
        EXPECT_EQ(s.FWDDataFileExtension, c.extension);  // keeps the case it was chosen in
    }
    CalibState s;
    s.Manufacturer = 5;
    s.ConverterFileTypeCode = 99;
    s.FWDDataFileExtension = "FWD";
    SetFWDFileType(s);
    // Maker 5 is outside every table, so the code keeps its earlier value.
    EXPECT_EQ(s.ConverterFileTypeCode, 99);
}

TEST(ConverterLink, OutputNameTakesOnlyTheFileNamePart) {
    // Only the last extension of the file name is replaced: a dot in a folder name is left alone,
    // a name without an extension just gains the suffix, and "x.tar.F25" keeps ".tar".
    const std::pair<std::string, std::string> cases[] = {
        {"/data/T1.fwd", "/data/T1cvt.ddx"},
        {"/data/data.F25/run", "/data/data.F25/runcvt.ddx"},
        {"/data/data.F25/run.F25", "/data/data.F25/runcvt.ddx"},
        {"/d/my run, 2.F25", "/d/my run, 2cvt.ddx"},
        {"/d/x.tar.F25", "/d/x.tarcvt.ddx"},
        {"a.DDX", "acvt.ddx"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(OutputFileNameFor(in, "cvt.ddx"), out) << in;
    // Without a suffix argument the output ends in "cvt.DDX".
    EXPECT_EQ(OutputFileNameFor("/d/T1.F25"), "/d/T1cvt.DDX");  // the converter's own spelling
}

class ConvertTest : public testing::Test {
protected:
    skmtest::TempDir data;  // program folder
    skmtest::TempDir bin;   // executable folder
    skmtest::TempDir fwd;   // where the FWD's files lie
    plat::ScopedFakeSeams seams;
    std::unique_ptr<CalibState> state = std::make_unique<CalibState>();
    // The interim folder lies in the program folder under the interim base name.
    fs::path interim;

    void SetUp() override {
        state->ProgramFolder = data.path();
        state->InterimBaseName = "InterimCal20240315";
        // A reference step, whose file is copied into the interim folder before conversion, unlike
        // the field steps tested below.
        state->CurrentProcStep = StepCode::SensorRefFWDData;
        // The type code is appended after the path in the converter's single argument, as ",1".
        state->ConverterFileTypeCode = 1;
        interim = data.path() / "InterimCal20240315";
        // The converter program is looked up in this folder.
        lifecycle::SetExecutableFolder(bin.path());
        // The converter writes its output in its own spelling.
        seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
            const std::string arg = args.at(0);
            // Takes the input path as the text before the last comma, since the file name itself
            // may hold commas.
            const std::string input = arg.substr(0, arg.rfind(','));
            write(OutputFileNameFor(input), "[Deflection Data]\r\n");
        };
    }
    void TearDown() override { lifecycle::SetExecutableFolder({}); }

    // An earlier conversion's output (spelled `output`) in the interim folder, and the
    // answer to the replace question; returns the FWD file to convert.
    std::string withEarlierOutput(const std::string& output, int answer) {
        fs::create_directories(interim);
        write(interim / output, "old");
        write(fwd.path() / "T1.F25", "x");
        // Queued for the replace question that the earlier output triggers.
        seams.box.answers.push_back(answer);
        return (fwd.path() / "T1.F25").string();
    }
};

TEST_F(ConvertTest, CopiesIntoTheInterimFolderAndPassesOneArgument) {
    // Blanks, quotes, ";", "$(...)" and "," in the name reach the converter unchanged.
    const std::string name = "run 1; 'x' \"y\" $(rm -rf z), b.F25";
    write(fwd.path() / name, "F25 data");
    std::string path = (fwd.path() / name).string();
    // The path is passed by reference and replaced with the output file's path on success.
    const ConversionResult r = ConvertFWDFile(*state, path);
    ASSERT_EQ(r.outcome, ConversionOutcome::Converted) << r.reason;
    ASSERT_EQ(seams.process.calls.size(), 1u);
    EXPECT_EQ(seams.process.calls[0].program, (bin.path() / "Velkorn").string());
    // The whole copy path and type code go as one argument, so blanks and other special characters
    // in the name are not split.
    EXPECT_EQ(seams.process.calls[0].args, std::vector<std::string>{(interim / name).string() + ",1"});
    // The converter is given a 60-second limit.
    EXPECT_EQ(seams.process.calls[0].timeLimit, std::chrono::seconds(60));
    EXPECT_EQ(plat::readFileBytes(interim / name), "F25 data");
    // The path handed back ends in "cvt.ddx", however the converter spelled its output.
    EXPECT_EQ(path, (interim / "run 1; 'x' \"y\" $(rm -rf z), bcvt.ddx").string());
    // No earlier output exists, so no question is asked.
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(ConvertTest, FieldRelativeStepsConvertTheFileWhereItLies) {
    for (std::int32_t step : {StepCode::MonthlyTrialResults, StepCode::ReplaceTrialResults}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        state->CurrentProcStep = step;
        fs::create_directories(fwd.path() / "data.F25");
        const fs::path file = fwd.path() / "data.F25" / "T1.F25";
        write(file, "x");
        // Removes the previous pass's output, so the second step does not meet the replace
        // question with no answer queued.
        fs::remove(fwd.path() / "data.F25" / "T1cvt.DDX");
        std::string path = file.string();
        ASSERT_EQ(ConvertFWDFile(*state, path).outcome, ConversionOutcome::Converted);
        EXPECT_EQ(path, (fwd.path() / "data.F25" / "T1cvt.ddx").string());
        // The converter gets the original file's path, not a copy.
        EXPECT_EQ(seams.process.calls.back().args[0], file.string() + ",1");
    }
    // Field steps never create the interim folder.
    EXPECT_FALSE(fs::exists(interim));
}

TEST_F(ConvertTest, AFileInTheInterimFolderIsNotCopiedOntoItself) {
    fs::create_directories(interim);
    write(interim / "T1.F25", "the FWD's drops");
    std::string path = (interim / "T1.F25").string();
    ASSERT_EQ(ConvertFWDFile(*state, path).outcome, ConversionOutcome::Converted);
    // The file keeps its bytes, since it is already in the interim folder and is not copied onto
    // itself.
    EXPECT_EQ(plat::readFileBytes(interim / "T1.F25"), "the FWD's drops");
}

// The question names the earlier output as it lies on disk, in whatever spelling it has (the
// converter's own when there are several); Yes removes it before the converter starts.
TEST_F(ConvertTest, ReplaceQuestionNamesTheFileOnDiskAndYesRemovesItFirst) {
    struct Case {
        std::vector<std::string> onDisk;
        const char* named;
    };
    const Case cases[] = {
        {{"T1cvt.DDX"}, "T1cvt.DDX"},  // as the converter writes it
        {{"T1cvt.ddx"}, "T1cvt.ddx"},
        {{"t1CVT.Ddx"}, "t1CVT.Ddx"},
        {{"T1cvt.ddx", "T1cvt.DDX"}, "T1cvt.DDX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        fs::remove_all(interim);
        seams.box.asked.clear();
        seams.process.calls.clear();
        std::string path = withEarlierOutput(c.onDisk.front(), plat::vbYes);
        // Writes the further spellings, so the folder can hold more than one case variant of the
        // earlier output.
        for (const std::string& more : c.onDisk) write(interim / more, "old");
        bool oldGoneWhenStarted = false;
        auto convert = seams.process.onRun;
        // Records whether any spelling of the earlier output is still there when the converter
        // starts.
        seams.process.onRun = [&](const std::string& p, const std::vector<std::string>& a) {
            oldGoneWhenStarted = !plat::findNoCase(interim, "T1cvt.DDX").has_value();
            convert(p, a);
        };
        ASSERT_EQ(ConvertFWDFile(*state, path).outcome, ConversionOutcome::Converted);
        // Restores the plain fake converter for the next case.
        seams.process.onRun = convert;
        ASSERT_EQ(seams.box.asked.size(), 1u);
        const std::string output = (interim / c.named).string();
        // The question's exact text, naming the file as found on disk.
        EXPECT_EQ(seams.box.asked[0].text, "The file " + output +
                                               " already exist.\r\nDo you want to replace the existing file?\r\n"
                                               "If you say NO, please save existing file with a new name.");
        EXPECT_EQ(seams.box.asked[0].buttons, plat::vbYesNo);
        EXPECT_EQ(seams.box.asked[0].icon, plat::vbExclamation);
        EXPECT_EQ(seams.box.asked[0].title, plat::appTitle());
        EXPECT_TRUE(oldGoneWhenStarted);
        // The new output replaced the old one.
        EXPECT_EQ(plat::readFileBytes(interim / "T1cvt.DDX"), "[Deflection Data]\r\n");
    }
}

// Where the file is converted where it lies, the question keeps the folder as the operator
// chose it and names the file as it lies there.
TEST_F(ConvertTest, ReplaceQuestionInAFieldStepKeepsTheChosenFolder) {
    state->CurrentProcStep = StepCode::MonthlyTrialResults;
    const fs::path folder = fwd.path() / "Site.2009";
    fs::create_directories(folder);
    write(folder / "M0309-1.F25", "x");
    // The earlier output is spelled in upper case and lies next to the FWD file in its own folder.
    write(folder / "M0309-1CVT.DDX", "old");
    seams.box.answers.push_back(plat::vbNo);
    std::string path = (folder / "M0309-1.F25").string();
    EXPECT_EQ(ConvertFWDFile(*state, path).outcome, ConversionOutcome::Declined);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    // rfind with position 0 checks that the text starts with this sentence.
    EXPECT_EQ(seams.box.asked[0].text.rfind("The file " + (folder / "M0309-1CVT.DDX").string() + " already exist.\r\n", 0),
              0u)
        << seams.box.asked[0].text;
    // Declining means the converter is never run.
    EXPECT_TRUE(seams.process.calls.empty());
}

TEST_F(ConvertTest, ReplaceQuestionNoConvertsNothing) {
    std::string path = withEarlierOutput("T1cvt.ddx", plat::vbNo);
    EXPECT_EQ(ConvertFWDFile(*state, path).outcome, ConversionOutcome::Declined);
    EXPECT_TRUE(seams.process.calls.empty());
    // After a No the path points to the interim copy, as set before the question.
    EXPECT_EQ(path, (interim / "T1.F25").string());  // the copy's path, as before
    // The earlier output keeps its bytes.
    EXPECT_EQ(plat::readFileBytes(interim / "T1cvt.ddx"), "old");
}

TEST_F(ConvertTest, AFailedConversionIsReportedAndLeavesNoStaleOutput) {
    struct Case {
        const char* name;
        plat::ProcessResult run;
        bool writes;
        const char* reason;  // contained in the reason
    };
    // Each run fails in another way, and the reason must contain the given text: a program that
    // could not start, a nonzero status with or without a message line, the time limit, or a
    // status of zero without an output file.
    const Case cases[] = {
        {"not started", {false, -1, "Velkorn: No such file or directory", false, ""}, false, "could not be started"},
        {"exit status with a line", {true, 2, "", false, "\r\nT1.F25: no drop records\nmore\n"}, false,
         "T1.F25: no drop records"},
        {"exit status without a line", {true, 3, "", false, ""}, false, "status 3"},
        {"time limit", {true, -1, "", true, ""}, false, "within 60 seconds"},
        {"no output", {true, 0, "", false, ""}, false, "wrote no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = withEarlierOutput("T1cvt.DDX", plat::vbYes);
        seams.process.result = c.run;
        // No fake converter runs, so no new output is ever written.
        seams.process.onRun = nullptr;
        const ConversionResult r = ConvertFWDFile(*state, path);
        EXPECT_EQ(r.outcome, ConversionOutcome::Failed);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        // The earlier output was removed after the Yes, and the failed run leaves no file of that
        // name in any case.
        EXPECT_FALSE(plat::findNoCase(interim, "T1cvt.ddx").has_value());
    }
}

TEST_F(ConvertTest, ACopyThatFailsIsReported) {
    // The source does not exist, so copying it fails.
    std::string path = (fwd.path() / "missing.F25").string();
    const ConversionResult r = ConvertFWDFile(*state, path);
    EXPECT_EQ(r.outcome, ConversionOutcome::Failed);
    EXPECT_NE(r.reason.find("missing.F25"), std::string::npos) << r.reason;
    // On a failed copy the path keeps its original value.
    EXPECT_EQ(path, (fwd.path() / "missing.F25").string());
    EXPECT_TRUE(seams.process.calls.empty());
}

}  // namespace

namespace {

TEST_F(ConvertTest, AFailureHandsOnTheExitStatusAndTheLastErrorLine) {
    struct Case {
        const char* name;
        plat::ProcessResult run;
        int exitCode;
        const char* errorLine;
    };
    // The error line is the last line that is not blank, without its line ending, so trailing
    // blank or whitespace-only lines are skipped; a run stopped by the time limit reports -1 as
    // its status.
    const Case cases[] = {
        {"one line", {true, 2, "", false, "Velkorn: /x/T1.F25: no drop records\n"}, 2, "Velkorn: /x/T1.F25: no drop records"},
        {"blank lines after", {true, 3, "", false, "warning\r\nVelkorn: cause\r\n  \r\n"}, 3, "Velkorn: cause"},
        {"time limit", {true, -1, "", true, "slow\n"}, -1, "slow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = withEarlierOutput("T1cvt.DDX", plat::vbYes);
        seams.process.result = c.run;
        seams.process.onRun = nullptr;
        const ConversionResult r = ConvertFWDFile(*state, path);
        EXPECT_EQ(r.outcome, ConversionOutcome::Failed);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.errorLine, c.errorLine);
    }
}

TEST_F(ConvertTest, AConversionHandsOnStatusZero) {
    // No earlier output exists, so the conversion runs without a question.
    write(fwd.path() / "T1.F25", "x");
    std::string path = (fwd.path() / "T1.F25").string();
    const ConversionResult r = ConvertFWDFile(*state, path);
    EXPECT_EQ(r.outcome, ConversionOutcome::Converted);
    // A successful conversion reports status 0.
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
