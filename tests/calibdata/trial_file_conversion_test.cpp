// The conversion of a trial file the operator chose, put back when the file is refused: the
// copy and the converted file it wrote go, an earlier trial's files of the same names come
// back with their bytes, the chosen file and every other file stay.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

void writeConversionFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every file of a folder with its bytes (none when the folder is missing).
Files filesIn(const fs::path& folder) {
    Files files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files[it->path().filename().string()] = plat::readFileBytes(it->path());
    return files;
}

class TrialFileConversionTest : public testing::Test {
protected:
    skmtest::TempDir data;
    skmtest::TempDir bin;
    skmtest::TempDir fwd;
    plat::ScopedFakeSeams seams;
    std::unique_ptr<CalibState> state = std::make_unique<CalibState>();
    fs::path interim;

    void SetUp() override {
        state->ProgramFolder = data.path();
        state->InterimBaseName = "InterimCal20240315";
        state->CurrentProcStep = StepCode::SensorRefFWDData;
        state->ConverterFileTypeCode = 1;
        interim = data.path() / "InterimCal20240315";
        fs::create_directories(interim);
        lifecycle::SetExecutableFolder(bin.path());
    }
    void TearDown() override { lifecycle::SetExecutableFolder({}); }
};

TEST_F(TrialFileConversionTest, DiscardPutsTheFoldersBackAsTheyWere) {
    struct Case {
        const char* name;
        Files before;            // the interim folder before the Browse
        bool fromInterim;        // the file is chosen from the interim folder itself
        std::vector<int> answers;
        bool converterFails;     // it fails after writing half its output
        ConversionOutcome outcome;
    };
    const Case cases[] = {
        {"a new file", {}, false, {}, false, ConversionOutcome::Converted},
        {"a converter that fails half way", {}, false, {}, true, ConversionOutcome::Failed},
        {"an earlier trial's copy and output replaced",
         {{"T1.F25", "trial 1's drops"}, {"T1cvt.DDX", "trial 1's conversion"}, {"InterimCal.DDX", "kept"}},
         false, {plat::vbYes}, false, ConversionOutcome::Converted},
        {"an earlier output in another spelling", {{"T1cvt.ddx", "trial 1's conversion"}}, false, {plat::vbYes},
         true, ConversionOutcome::Failed},
        {"the replace question declined", {{"T1.F25", "trial 1's drops"}, {"T1cvt.DDX", "trial 1's conversion"}},
         false, {plat::vbNo}, false, ConversionOutcome::Declined},
        {"a file chosen from the interim folder", {{"T1.F25", "the chosen drops"}}, true, {}, false,
         ConversionOutcome::Converted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(interim);
        fs::create_directories(interim);
        for (const auto& [name, bytes] : c.before) writeConversionFile(interim / name, bytes);
        const fs::path chosen = c.fromInterim ? interim / "T1.F25" : fwd.path() / "T1.F25";
        if (!c.fromInterim) writeConversionFile(chosen, "the chosen drops");
        const Files fwdBefore = filesIn(fwd.path());
        seams.box.answers.assign(c.answers.begin(), c.answers.end());
        seams.process.result = {true, c.converterFails ? 1 : 0, "", false, c.converterFails ? "line 3: cut\n" : ""};
        seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            writeConversionFile(OutputFileNameFor(input), "[Deflection Data]\r\n");
        };

        TrialFileConversion conversion(*state, chosen.string());
        EXPECT_EQ(conversion.result().outcome, c.outcome) << conversion.result().reason;
        if (c.outcome == ConversionOutcome::Converted)
            EXPECT_EQ(conversion.path(), (interim / "T1cvt.ddx").string());
        EXPECT_EQ(conversion.Discard(), "");
        const Files expected = c.fromInterim ? Files{{"T1.F25", "the chosen drops"}} : c.before;
        EXPECT_EQ(filesIn(interim), expected);
        EXPECT_EQ(filesIn(fwd.path()), fwdBefore);
    }
}

// Steps 62 and 72 convert the file where it lies: only the converted file beside it goes.
TEST_F(TrialFileConversionTest, AFileConvertedWhereItLiesKeepsItsFolder) {
    state->CurrentProcStep = StepCode::MonthlyTrialResults;
    writeConversionFile(fwd.path() / "M1.F25", "the chosen drops");
    writeConversionFile(fwd.path() / "other.F25", "another file");
    seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
        const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
        writeConversionFile(OutputFileNameFor(input), "[Deflection Data]\r\n");
    };
    TrialFileConversion conversion(*state, (fwd.path() / "M1.F25").string());
    ASSERT_EQ(conversion.result().outcome, ConversionOutcome::Converted);
    EXPECT_TRUE(fs::exists(fwd.path() / "M1cvt.DDX"));
    EXPECT_EQ(conversion.Discard(), "");
    EXPECT_EQ(filesIn(fwd.path()), (Files{{"M1.F25", "the chosen drops"}, {"other.F25", "another file"}}));
    EXPECT_EQ(filesIn(interim), Files{});
}

}  // namespace
