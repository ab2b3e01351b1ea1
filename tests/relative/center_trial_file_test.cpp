// A center relative trial's FWD file from the operator's choice to its analysis, through the
// scripted converter: a file analysed (converted, or a PDDX file read as it is), and every
// refusal told once, naming the file the operator chose, with the records and the interim
// folder as they were, an earlier file's copy and conversion of the same names included.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "relative/CenterTrialFile.h"
#include "tests/relative/RelativeFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace relative;

namespace fs = std::filesystem;

namespace {

using CenterFiles = std::map<std::string, std::string>;

CenterFiles centerFilesIn(const fs::path& folder) {
    CenterFiles files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files[it->path().filename().string()] = plat::readFileBytes(it->path());
    return files;
}

class CenterTrialFileTest : public testing::Test {
public:  // the cases of a table spoil the file through the fixture
    skmtest::TempDir data;
    skmtest::TempDir bin;
    skmtest::TempDir fwd;
    plat::ScopedFakeSeams seams;
    calibdata::pages::Pages pages;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    fs::path interim;
    fs::path chosen;
    skmtest::RelativeFile converted = skmtest::centerTrialFile(40);  // what the converter writes

    void SetUp() override {
        skmtest::prepareCenterTrial(*state, data.path());
        for (int i = 0; i < 7; ++i) state->SensorData(i).InitialGain = state->SensorData(i).InterimGain = 1.0;
        interim = data.path() / "InterimCal20050305";
        fs::create_directories(interim);
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        chosen = fwd.path() / "Relative1.F25";
        std::ofstream(chosen, std::ios::binary) << "the FWD's drops";
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            skmtest::write(calibdata::OutputFileNameFor(input), converted);
        };
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }
};

TEST_F(CenterTrialFileTest, AFileIsAnalysedConvertedOrAsItIs) {
    const CenterTrialFileResult r = ReadCenterTrialFile(*state, pages, chosen.string());
    ASSERT_TRUE(r.read) << r.message;
    EXPECT_EQ(r.view.sensors.size(), 9u);  // two heading rows and seven sensors
    EXPECT_EQ(r.view.sensors[2][1], "S1");
    EXPECT_EQ(state->SensorData(0).RelTrial(0).DropData(0), skmtest::relativeRaw(0, 0));
    EXPECT_EQ(state->LocationOfFWDDataTransfer, fwd.path().string() + "/");
    // The copy and conversion lie aside until the trial is taken, then under the trial's names.
    EXPECT_EQ(centerFilesIn(interim).size(), 2u);
    EXPECT_EQ(calibdata::TakeTrialFiles(r.trialFiles), "");
    EXPECT_EQ(centerFilesIn(interim),
              (CenterFiles{{"Relative1.F25", "the FWD's drops"}, {"Relative1cvt.DDX", skmtest::text(converted)}}));

    // A PDDX file is read where it lies: nothing is converted or copied.
    fs::remove_all(interim);
    fs::create_directories(interim);
    const fs::path pddx = fwd.path() / "Relative1.ddx";
    skmtest::write(pddx, skmtest::centerTrialFile(40, 1, 5.0));
    const CenterTrialFileResult p = ReadCenterTrialFile(*state, pages, pddx.string());
    ASSERT_TRUE(p.read) << p.message;
    EXPECT_EQ(seams.process.calls.size(), 1u);
    EXPECT_EQ(state->SensorData(0).RelTrial(0).DropData(0), skmtest::relativeRaw(0, 0, 5.0));
    EXPECT_EQ(centerFilesIn(interim), CenterFiles{});
}

TEST_F(CenterTrialFileTest, ARefusedFileIsToldOnceAndLeavesNothing) {
    struct Case {
        const char* name;
        void (*spoil)(CenterTrialFileTest&);
        const char* message;  // its start; {chosen} stands for the chosen file
    };
    const Case cases[] = {
        {"a converter that fails half way",
         [](CenterTrialFileTest& t) { t.seams.process.result = {true, 1, "", false, "Relative1.F25: line 9: cut\n"}; },
         "The FWD file {chosen} could not be converted:\r\nRelative1.F25: line 9: cut"},
        {"a deflection unit the program does not know",
         [](CenterTrialFileTest& t) { t.converted.deflectionUnits = "furlong"; },
         "The relative drop data could not be read:\r\nThe relative drop data file {chosen} cannot be used: it gives "
         "its deflections in \"furlong\""},
        {"a cut drop line",
         [](CenterTrialFileTest& t) { t.converted.locations[0][39] = "9000, 10.00, 10.30, , , , , "; },
         "The FWD file {chosen} has no sensor 3 deflection value for drop 40. The trial is not counted; choose a "
         "complete file."},
    };
    const CenterFiles earlier{{"Relative1.F25", "the earlier drops"}, {"Relative1cvt.DDX", "the earlier conversion"}};
    const skmtest::RelativeFile good = converted;
    for (const Case& c : cases) {
        for (const CenterFiles& before : {CenterFiles{}, earlier}) {
            SCOPED_TRACE(std::string(c.name) + (before.empty() ? "" : ", over an earlier file's copy and conversion"));
            fs::remove_all(interim);
            fs::create_directories(interim);
            for (const auto& [name, bytes] : before) std::ofstream(interim / name, std::ios::binary) << bytes;
            converted = good;
            seams.process.result = {true, 0, "", false, ""};
            seams.box.asked.clear();
            seams.box.answers.clear();
            if (!before.empty()) seams.box.answers.push_back(plat::vbYes);
            c.spoil(*this);
            const auto sensors = state->SensorData;

            const CenterTrialFileResult r = ReadCenterTrialFile(*state, pages, chosen.string());
            EXPECT_FALSE(r.read);
            std::string message = c.message;
            message.replace(message.find("{chosen}"), 8, chosen.string());
            EXPECT_EQ(r.message.substr(0, message.size()), message) << r.message;
            EXPECT_EQ(seams.box.asked.size(), before.empty() ? 0u : 1u);  // the replace question only
            EXPECT_TRUE(state->SensorData == sensors);
            EXPECT_EQ(centerFilesIn(interim), before);
            EXPECT_EQ(centerFilesIn(fwd.path()), (CenterFiles{{"Relative1.F25", "the FWD's drops"}}));
        }
    }
}

}  // namespace
