// The simulator board: random blocks, numbered simulation files and stored drop files,
// the daily values a drop file puts back, the missing-file message and the playback.
#include "AcqTestSupport.h"

#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/SimulationFiles.h"
#include "acquisition/frmSimulator.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every fixed data file the simulator tests read lives under this folder.
const fs::path kData = fs::path(SKM_TEST_DATA_DIR) / "acquisition";

// Fixture for a simulator with a recording view and pages. Its state makes the numbered file
// Ref1_008: level 2, 6 drops per level and drop 3 give (2 - 1) × 6 + 3 - 1 = 8.
class Simulator : public ::testing::Test {
protected:
    void SetUp() override {
        // The app title becomes the missing-file box's title.
        plat::setAppTitle("Skellmar");
        state->ProgramFolder = kData / "program";
        state->InterimBaseName = "InterimCal20050305";
        state->NumberDropsPerLoadLevel = 6;
        state->CurrentLoadLevel = 2;
        state->CurrentDrop = 3;
        // The folder ends in a backslash, so the simulator must join file names onto it as given.
        pages.folder = (kData / "simdata").string() + "\\";  // as the setup page keeps it
        view = new acqtest::RecordingSimulatorView;
        sim.setView(std::unique_ptr<acq::SimulatorView>(view));
        // Records BlockCaptured when the event fires, to show completion comes before the playback
        // ends.
        sim.AcquisitionComplete.connect([this] {
            ++completes;
            capturedAtComplete = sim.BlockCaptured;
        });
        sim.AcquisitionFailed.connect([this](const std::string& e) { failures.push_back(e); });
        // A fresh temporary folder per test keeps written files from reaching another test.
        tmpDir = std::make_unique<skmtest::TempDir>();
        tmp = tmpDir->path();
    }

    // Fires the timer until the simulator disables it, with 1000 ticks as a cap, and returns the
    // tick count.
    int playToEnd() {
        int ticks = 0;
        while (sim.Timer1Enabled() && ticks < 1000) {
            sim.Timer1_Timer();
            ++ticks;
        }
        return ticks;
    }
    std::vector<float> results(std::int32_t& count) {
        // Every element starts at -99 so unwritten elements show.
        std::vector<float> v(15001, -99.0f);
        sim.GetResultsVolts(v, count);
        return v;
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(tmp / name, std::ios::binary) << bytes;
    }

    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    acq::MemoryBufferLibrary lib;
    acqtest::RecordingPages pages;
    // sim is declared after the state, lib and pages it refers to, so they exist when it is built.
    acq::frmSimulator sim{*state, lib, &pages};
    acqtest::RecordingSimulatorView* view = nullptr;
    int completes = 0;
    bool capturedAtComplete = true;
    std::vector<std::string> failures;
    std::unique_ptr<skmtest::TempDir> tmpDir;
    fs::path tmp;
};

TEST_F(Simulator, InitialisesLikeABoard) {
    EXPECT_EQ(sim.BoardName(), "Simulator");
    EXPECT_TRUE(sim.BoardAvailable());
    EXPECT_EQ(sim.CurrentChannelNumber(), 1);
    EXPECT_EQ(sim.CurrentChannelType(), 1);
}

TEST(SimulatorInit, TriggerThresholdIsTheSensitivityRoundedHalfToEven) {
    acq::MemoryBufferLibrary lib;
    // Half-to-even rounding: 2.5 gives 2 and 3.5 gives 4, 2.6 rounds up to 3, and -1.5 gives -2.
    for (auto [sens, expected] : {std::pair{2.5, 2}, {3.5, 4}, {2.6, 3}, {-1.5, -2}}) {
        auto state = std::make_unique<calibdata::CalibState>();
        state->AccelSensitivity = sens;
        // Built with no pages pointer.
        acq::frmSimulator sim(*state, lib);
        EXPECT_EQ(sim.TriggerThreshold(), expected) << sens;
    }
}

TEST_F(Simulator, RandomBlockHas15001ValuesInsideTheBand) {
    // Center 2.5 and half-width 0.1: the checks below hold every value between 2.4 and 2.6.
    sim.SetRandom(2.5f, 0.1f);
    sim.CaptureBlock(0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(capturedAtComplete) << "the event comes before the playback ends";
    std::int32_t count = 0;
    auto volts = results(count);
    EXPECT_EQ(count, 15000);
    // All 15001 elements are checked, so a random block fills the whole array.
    for (float v : volts) {
        ASSERT_GE(v, 2.4f);
        ASSERT_LE(v, 2.6f);
    }
    EXPECT_GT(sim.SimMax() - sim.SimMin(), 0.15f) << "spread over the band";
    const float span = sim.SimMax() - sim.SimMin();
    // The plot's y range pads the block's span by a tenth on each side.
    EXPECT_FLOAT_EQ(view->yMin, sim.SimMin() - 0.1f * span);
    EXPECT_FLOAT_EQ(view->yMax, sim.SimMax() + 0.1f * span);
}

TEST_F(Simulator, PlaybackRunsIn500SampleStepsAndThenSetsBlockCaptured) {
    sim.SetRandom(0.0f, 1.0f);
    sim.CaptureBlock(0);
    EXPECT_TRUE(view->timer);
    // One buffer is held through the playback and freed when it ends.
    EXPECT_EQ(lib.outstanding(), 1u);
    EXPECT_EQ(playToEnd(), 30);  // the count of a random block is 15000: 30 chunks of 500
    EXPECT_EQ(view->chunks, std::vector<std::size_t>(30, 500));
    EXPECT_TRUE(sim.BlockCaptured);
    EXPECT_FALSE(view->timer);
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST_F(Simulator, StopAcqPlaysOneMoreChunkThenEnds) {
    sim.SetRandom(0.0f, 1.0f);
    sim.CaptureBlock(0);
    // Three chunks are played before the stop. The fourth tick plays one more chunk and ends the
    // playback.
    for (int i = 0; i < 3; ++i) sim.Timer1_Timer();
    sim.StopAcq();
    EXPECT_FALSE(sim.BlockCaptured);
    sim.Timer1_Timer();
    EXPECT_EQ(view->chunks.size(), 4u);
    EXPECT_TRUE(sim.BlockCaptured);
    EXPECT_FALSE(sim.Timer1Enabled());
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST_F(Simulator, ANewCaptureDuringAPlaybackLosesNoBuffer) {
    sim.SetRandom(0.0f, 1.0f);
    sim.CaptureBlock(0);
    sim.Timer1_Timer();
    // A second CaptureBlock mid-playback leaves one buffer outstanding, not two.
    sim.CaptureBlock(0);
    EXPECT_EQ(lib.outstanding(), 1u);
    playToEnd();
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST(SimulatorWithoutWindow, PlaysTheBlockAtOnce) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    acq::MemoryBufferLibrary lib;
    // With no view there is no timer, so the block counts as captured at once.
    acq::frmSimulator sim(*state, lib);
    sim.SetRandom(1.0f, 0.5f);
    sim.CaptureBlock(0);
    EXPECT_TRUE(sim.BlockCaptured);
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST_F(Simulator, OneConversionIsARandomValueWithARandomSign) {
    // The magnitude comes from the first draw (0.25 gives 2.5) and the sign from the second: 0.75
    // gives plus, 0.4 minus.
    fakes.random.sequence = {0.25, 0.75};
    float reading = 0;
    sim.OneConversion(0, reading);
    EXPECT_FLOAT_EQ(reading, 2.5f);
    fakes.random.sequence = {0.25, 0.4};
    // The position is rewound so the second call reads the new sequence from its start.
    fakes.random.position = 0;
    sim.OneConversion(0, reading);
    EXPECT_FLOAT_EQ(reading, -2.5f);
}

// ---- Files ------------------------------------------------------------------------------

struct NumberedName {
    std::int16_t level, drops, drop;
    const char* name;
};

TEST(SimulationFileNames, NumberedFilesCountDropsFromZeroWithThreeDigits) {
    // The index is (level - 1) × drops + drop - 1, padded to three digits. So (5, 10, 10) gives
    // 49, (11, 100, 1) gives 1000 in four digits, and (0, 6, 0) gives -7, written -007.
    const NumberedName cases[] = {{2, 6, 3, "Ref1_008.txt"}, {1, 6, 1, "Ref1_000.txt"}, {5, 10, 10, "Ref1_049.txt"},
                                  {11, 100, 1, "Ref1_1000.txt"}, {0, 6, 0, "Ref1_-007.txt"}};
    for (const auto& c : cases) EXPECT_EQ(acq::NumberedSimulationFileName("Ref1", c.level, c.drops, c.drop), c.name);
}

struct DropName {
    std::int32_t procedure;
    std::int16_t refTrials, loadCellTrials;
    bool fwdStep;
    std::int16_t level, drop;
    std::optional<std::string> name;
};

TEST(SimulationFileNames, StoredDropFilesFollowTheProcedureTrialLevelAndDrop) {
    const DropName cases[] = {
        {4, 1, 0, false, 2, 3, "Reference2-H2D3.txt"},  // second sensor trial, before it is counted
        {4, 1, 0, true, 2, 3, "Reference1-H2D3.txt"},   // from the FWD data step: already counted
        {5, 3, 0, false, 1, 4, "LoadCell1-H1D4.txt"},
        {5, 0, 2, true, 4, 10, "LoadCell2-H4D10.txt"},
        {8, 0, 0, false, 3, 5, "Reference1-H3D1.txt"},  // trigger level: always drop 1
        {9, 2, 0, false, 1, 7, "Reference3-H1D1.txt"},
        {6, 0, 0, false, 1, 1, std::nullopt},
        {7, 0, 0, false, 1, 1, std::nullopt},
    };
    // Procedures 6 and 7 give no stored drop file name.
    for (const auto& c : cases)
        EXPECT_EQ(acq::StoredDropFileName(c.procedure, c.refTrials, c.loadCellTrials, c.fwdStep, c.level, c.drop),
                  c.name)
            << c.procedure << " " << c.fwdStep;
}

TEST_F(Simulator, ReplaysAStoredDropFileAndPutsBackItsDailyValues) {
    // A drop review with procedure 4 and one sensor trial reads Reference2-H2D3.txt (see the name
    // table) from the program folder's interim folder.
    state->DropReviewMode = true;
    state->CurrentProcedure = 4;
    state->RefTrials = 1;
    state->ShuntCalibrationMultiplier = 7.0;
    sim.SetFile("Ref1");
    sim.CaptureBlock(0);
    ASSERT_TRUE(fakes.box.asked.empty()) << fakes.box.asked[0].text;
    std::int32_t count = 0;
    auto volts = results(count);
    ASSERT_EQ(count, 3) << "four samples, the count names the last";
    EXPECT_FLOAT_EQ(volts[0], 2.5f);
    EXPECT_FLOAT_EQ(volts[1], 2.501f);
    EXPECT_FLOAT_EQ(volts[2], -1.25f);
    EXPECT_FLOAT_EQ(volts[3], 3.75f);
    // The file's daily values are written back into the calibration state.
    EXPECT_DOUBLE_EQ(state->AccelDailyCalibrationPlus1GVoltage, 1.0025);
    EXPECT_DOUBLE_EQ(state->AccelDailyCalibrationMinus1GVoltage, -0.998);
    EXPECT_EQ(pages.flipComputed, 2);
    EXPECT_DOUBLE_EQ(state->InitialBurst(0), 2.5);
    EXPECT_DOUBLE_EQ(state->InitialBurst(1), 0.001235);
    EXPECT_DOUBLE_EQ(state->ShuntCalibrationMultiplier, 7.0) << "a sensor drop file has no shunt line";
    // Four samples fit in one chunk.
    EXPECT_EQ(playToEnd(), 1);
    EXPECT_TRUE(sim.BlockCaptured);
}

TEST_F(Simulator, ALoadCellDropFileKeepsItsShuntMultiplierForItsOwnBlock) {
    state->ProgramFolder = tmp;
    fs::create_directories(tmp / "InterimCal20050305");
    // Writes a load cell drop file with a shunt line into the interim folder under tmp.
    std::ofstream(tmp / "InterimCal20050305" / "LoadCell1-H2D3.txt", std::ios::binary)
        << "Load Cell Calibration\r\nDaily Shunt Multiplier = 1.004\r\n\r\n"
           "Sample,  Time (sec), Volts,        Total Load (lbs),Zeroed Load (lbs)\r\n"
           "1,      0.0000E+00,  1.0000E-03,   1.0000000E+00,   5.0000000E-01\r\n"
           "2,      6.6667E-05,  3.0120E+00,   9.0000000E+03,   8.9990000E+03\r\n";
    state->DropReviewMode = true;
    state->CurrentProcedure = 5;
    state->ShuntCalibrationMultiplier = 0.996;
    sim.SetFile("LoadCell1");
    sim.CaptureBlock(0);
    ASSERT_TRUE(fakes.box.asked.empty()) << fakes.box.asked[0].text;
    EXPECT_EQ(sim.BlockShuntMultiplier(), std::optional<double>(1.004));
    // The file's multiplier stays with this block, and the live value is untouched.
    EXPECT_EQ(state->ShuntCalibrationMultiplier, 0.996) << "the live multiplier stays for the live drops";
    playToEnd();
    sim.SetRandom(1.0f, 0.1f);
    sim.CaptureBlock(0);
    // A random block carries no multiplier.
    EXPECT_EQ(sim.BlockShuntMultiplier(), std::nullopt) << "another block has none";
}

TEST_F(Simulator, NumberedFileComesFirstAndOnlyItsValuesAreHandedOver) {
    sim.SetFile("Ref1");
    sim.CaptureBlock(0);
    ASSERT_TRUE(fakes.box.asked.empty()) << fakes.box.asked[0].text;
    // Without drop review the numbered file in the setup page's folder is used.
    EXPECT_EQ(sim.txtFilename(), (kData / "simdata" / "Ref1_008.txt").string());
    EXPECT_EQ(view->fileName, sim.txtFilename());
    std::int32_t count = 0;
    auto volts = results(count);
    EXPECT_EQ(count, 999) << "1000 values: the count names the last";
    EXPECT_FLOAT_EQ(volts[0], -2.0f);
    EXPECT_FLOAT_EQ(volts[999], 2.9f);
    EXPECT_EQ(volts[1000], -99.0f) << "no element left over from an earlier block";
    // A thousand values play in two chunks of 500.
    EXPECT_EQ(playToEnd(), 2);
}

TEST_F(Simulator, AFileOf15001ValuesFillsTheBlockWithoutGoingPastIt) {
    std::string bytes;
    // Each value is i % 7, so the last is 15000 % 7.
    for (int i = 0; i < 15001; ++i) bytes += std::to_string(i % 7) + "\r\n";
    writeFile("Full_000.txt", bytes);
    pages.folder = tmp.string() + "/";
    state->CurrentLoadLevel = 1;
    state->CurrentDrop = 1;
    sim.SetFile("Full");
    sim.CaptureBlock(0);
    std::int32_t count = 0;
    std::vector<float> volts(15001);
    sim.GetResultsVolts(volts, count);
    // Every value is handed over, and the count is the last index, as for a random block:
    // a caller reading elements 0 to count stays inside the block.
    EXPECT_EQ(count, 15000);
    EXPECT_FLOAT_EQ(volts[15000], static_cast<float>(15000 % 7));
    // Thirty chunks of 500 leave the 15001st value for a 31st tick.
    EXPECT_EQ(playToEnd(), 31) << "all 15001 values are played";
}

TEST_F(Simulator, AShortArrayGetsNoMoreThanItHoldsAndACountInsideIt) {
    // The count is size - 1 for each array, and -1 for an empty one.
    struct {
        std::size_t size;
        std::int32_t count;
    } cases[] = {{15001, 15000}, {100, 99}, {1, 0}, {0, -1}};
    sim.SetRandom(1.0f, 0.5f);
    sim.CaptureBlock(0);
    for (auto c : cases) {
        std::vector<float> volts(c.size);  // the sanitizer reports any write past it
        std::int32_t count = -7;
        sim.GetResultsVolts(volts, count);
        EXPECT_EQ(count, c.count) << c.size;
    }
}

TEST_F(Simulator, TheMissingFileMessageIsWordForWord) {
    // Procedure 6 has no stored drop file, and the numbered file is absent from the empty tmp.
    state->CurrentProcedure = 6;
    pages.folder = tmp.string() + "\\";
    sim.SetFile("Ref1");
    sim.CaptureBlock(0);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const std::string path = (tmp / "Ref1_008.txt").string();
    EXPECT_EQ(fakes.box.asked[0].text,
              "Couldn't find simulation input file " + path + ".\r\nGo to setup screen to set simulation file path.");
    EXPECT_EQ(fakes.box.asked[0].title, "Skellmar");
    EXPECT_EQ(fakes.box.asked[0].buttons, plat::vbOKOnly);
    // A missing file leaves no samples.
    EXPECT_EQ(sim.SimSampleCount(), 0);
}

TEST_F(Simulator, TheMissingDropFileIsNamedInTheMessage) {
    state->DropReviewMode = true;
    state->CurrentProcedure = 4;
    state->RefTrials = 1;
    state->FWDDataStepActive = true;  // looks for Reference1-H2D3.txt, which is not there
    sim.SetFile("Ref1");
    sim.CaptureBlock(0);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const std::string path = (kData / "program" / "InterimCal20050305" / "Reference1-H2D3.txt").string();
    EXPECT_EQ(fakes.box.asked[0].text,
              "Couldn't find simulation input file " + path + ".\r\nGo to setup screen to set simulation file path.");
}

TEST_F(Simulator, AFailedLoadAfterAGoodCaptureHandsOverNoBlock) {
    sim.SetRandom(1.0f, 0.5f);
    sim.CaptureBlock(0);
    playToEnd();
    ASSERT_TRUE(sim.BlockCaptured);

    // This load fails: procedure 6 means the numbered file Nothing_008.txt, which is absent from
    // tmp.
    state->CurrentProcedure = 6;
    pages.folder = tmp.string() + "/";
    sim.SetFile("Nothing");
    sim.CaptureBlock(0);
    EXPECT_FALSE(sim.BlockCaptured) << "the previous block must not pass for the new one";
    EXPECT_TRUE(sim.CaptureFailed);
    EXPECT_TRUE(state->StopRequested) << "a page polling BlockCaptured stops waiting";
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(completes, 1) << "only the good capture completed";
    EXPECT_FALSE(sim.Timer1Enabled());
    std::int32_t count = 0;
    auto volts = results(count);
    EXPECT_EQ(count, -1) << "no samples";
    // volts[0] still holds -99, so nothing was written.
    EXPECT_EQ(volts[0], -99.0f);
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST_F(Simulator, AMalformedFileIsReportedWithItsLineAndLeavesTheCalibrationValuesAlone) {
    state->DropReviewMode = true;
    state->ProgramFolder = tmp;
    // An empty interim name puts the drop file directly in tmp.
    state->InterimBaseName = "";
    state->CurrentProcedure = 4;
    state->AccelDailyCalibrationPlus1GVoltage = 0.5;
    writeFile("Reference1-H2D3.txt", "Daily +G DC (V)= 1.0025 \r\nSample, Time, Volts\r\n1, 0, 2.5\r\n2, 0, abc\r\n");
    sim.SetFile("Ref1");
    sim.CaptureBlock(0);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].text, "Couldn't find simulation input file " + (tmp / "Reference1-H2D3.txt").string() +
                                           ".\r\nGo to setup screen to set simulation file path.\r\n"
                                           "Line 4: \"abc\" is not a number.");
    EXPECT_DOUBLE_EQ(state->AccelDailyCalibrationPlus1GVoltage, 0.5);
    EXPECT_TRUE(sim.CaptureFailed);
}

// A file that is there but gives no block, whichever kind it is (a numbered simulation file
// or a stored drop file): the message names it and says why, and nothing is captured.
TEST_F(Simulator, AFileThatGivesNoBlockIsReportedWithItsReason) {
    struct Case {
        const char* what;
        bool storedDrop;   // a stored drop file (a drop review), else a numbered simulation file
        std::string bytes;
        std::string reason;
    };
    // Line numbers count header lines too.
    const Case cases[] = {
        {"numbered, not a number", false, "1.5,2.5\r\n3.5,x\r\n", "Line 2: \"x\" is not a number."},
        {"numbered, empty", false, "", "The file holds no samples."},
        {"stored drop, not a number", true, "Sample, Time, Volts\r\n1, 0, 2.5\r\n2, 0, abc\r\n",
         "Line 3: \"abc\" is not a number."},
        {"stored drop, no samples", true, "Sample, Time, Volts\r\n", "The file holds no samples."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.box.asked.clear();
        std::string name;
        if (c.storedDrop) {
            state->DropReviewMode = true;
            state->ProgramFolder = tmp;
            state->InterimBaseName = "";
            state->CurrentProcedure = 4;
            name = "Reference1-H2D3.txt";
        } else {
            state->DropReviewMode = false;
            state->CurrentProcedure = 6;
            pages.folder = tmp.string() + "/";
            name = "Ref1_008.txt";
        }
        writeFile(name, c.bytes);
        sim.SetFile("Ref1");
        sim.CaptureBlock(0);
        ASSERT_EQ(fakes.box.asked.size(), 1u);
        EXPECT_EQ(fakes.box.asked[0].text, "Couldn't find simulation input file " + (tmp / name).string() +
                                               ".\r\nGo to setup screen to set simulation file path.\r\n" + c.reason);
        EXPECT_TRUE(sim.CaptureFailed);
        EXPECT_FALSE(sim.BlockCaptured);
        // Removing the file leaves tmp empty for the next case.
        fs::remove(tmp / name);
    }
}

TEST_F(Simulator, TheBufferLibraryFailingEndsThePlaybackAndTheWait) {
    sim.SetRandom(1.0f, 0.5f);
    // Two copies succeed, then the third copy into the buffer fails during the playback.
    lib.failNext(acq::MemoryBufferLibrary::Op::CopyTo, acq::kBufBadHandle, 2);
    sim.CaptureBlock(0);
    playToEnd();
    EXPECT_FALSE(sim.Timer1Enabled());
    EXPECT_FALSE(sim.BlockCaptured);
    EXPECT_TRUE(sim.CaptureFailed);
    EXPECT_TRUE(state->StopRequested);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].text, "Error = -2147221502:  Invalid buffer handle - CopySingleChannelToBuffer");
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST_F(Simulator, WindowButtonsReachThePages) {
    sim.cmdNext_Click();
    sim.cmdMainMenu_Click();
    // cmdNext makes one page call and cmdMainMenu makes two.
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"trial driver", "main menu", "procedure name ''"}));
}

// ---- The drop-file reader on its own -------------------------------------------------------

struct DailyCase {
    const char* line;
    double plus, minus;  // NaN: not set
};

TEST(StoredDropReader, DailyVoltagesInMillivoltsAreConverted) {
    // NaN in a row means the value must stay unset.
    const double none = std::nan("");
    // Millivolt values above 10 in magnitude are divided by 1000, and the unit's case is ignored:
    // 1002.5 gives 1.0025 and -998 gives -0.998. 9 and -5 are kept as volts.
    const DailyCase cases[] = {
        {"Daily +G DC (mV)= 1002.5 ", 1.0025, none},
        {"Daily +G DC (V)= 1.0025 ", 1.0025, none},
        {"Daily +G DC (mv)= 9 ", 9, none},  // not above 10: taken as volts
        {"Daily -G DC (mV)=-5 ", none, -5},
        {"Daily -G DC (mv)=-998 ", none, -0.998},
        {"Daily -G DC (V)=-.998 ", none, -0.998},
    };
    for (const auto& c : cases) {
        std::vector<float> block(10);
        acq::StoredDropValues v = acq::ReadStoredDropFile(c.line, block);
        if (std::isnan(c.plus)) EXPECT_FALSE(v.plus1GVoltage) << c.line;
        else EXPECT_DOUBLE_EQ(v.plus1GVoltage.value_or(-1), c.plus) << c.line;
        if (std::isnan(c.minus)) EXPECT_FALSE(v.minus1GVoltage) << c.line;
        else EXPECT_DOUBLE_EQ(v.minus1GVoltage.value_or(-1), c.minus) << c.line;
    }
}

TEST(StoredDropReader, ReadsTheShuntMultiplierOfALoadCellFile) {
    std::vector<float> block(10);
    acq::StoredDropValues v =
        acq::ReadStoredDropFile("Load Cell Calibration\r\nDaily Shunt Multiplier = 1.002\r\n", block);
    EXPECT_DOUBLE_EQ(v.shuntCalibrationMultiplier.value_or(0), 1.002);
}

struct BadFile {
    const char* bytes;
    const char* error;
};

TEST(StoredDropReader, RefusesBadFilesNamingTheLine) {
    const BadFile cases[] = {
        {"Sample,T,V\r\n1,0\r\n", "Line 2: a sample row needs a third field (volts)."},
        {"Sample,T,V\n1,0,1e99\n", "Line 2: \"1e99\" is out of range."},
        {"Daily +G DC (V)\r\n", "Line 1: no \"=\" before the value."},
        {"Daily Shunt Multiplier = x\r\n", "Line 1: \"x\" is not a number."},
        {"Sample\r1,0,1\r2,0,2\r3,0,3\r4,0,4\r", "Line 5: more samples than the block holds (3)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<float> block(3);
        try {
            acq::ReadStoredDropFile(c.bytes, block);
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const acq::SimulationFileError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// The drop files' numbers are read in the one grammar of the values read from files, as every
// other reader of a file reads them, wherever a number stands (a numbered file's field, a
// stored drop's volts, a keyed value): a text the grammar takes is the number it names (a
// magnitude far below the smallest double is zero, not a refusal), one it refuses is refused
// naming the line.
TEST(SimulationFileNumbers, AreReadInTheOneGrammar) {
    // Texts without a comma: a comma parts a file's fields before a number is read.
    for (const char* text : {"1e-400", "-1E-400", "4.9e-330", "0.5", ".5", "5.", "+5", "-0", "1e5", "2.5E-3", " 7 ",
                             "1e400", "3.5e38", "&H10", "0x10", "inf", "nan", "NaN", "Inf", "1 000", "5 mm", "--1",
                             "1.2.3", "1e", "e5", ".", "1d5", "1_000"}) {
        SCOPED_TRACE(text);
        const std::optional<double> number = plat::grammar::Number(text);
        // A text fits when it parses and lies within float range. 1e-400 parses to zero and fits,
        // while 1e400 and 3.5e38 parse but overflow.
        const bool fits = number && std::fabs(*number) <= std::numeric_limits<float>::max();
        // The refusal quotes the trimmed text.
        const std::string refusal = std::string("\"") + std::string(plat::TrimSpacesAndTabs(text)) + "\" is " +
                                    (number ? "out of range." : "not a number.");
        std::vector<float> block(4, -1.0f);
        const std::vector<std::pair<bool, std::string>> files = {{false, std::string("1,") + text},
                                                                 {true, std::string("Sample\r\n1,0,1\r\n2,0,") + text}};
        for (const auto& [stored, bytes] : files) {
            SCOPED_TRACE(bytes);
            try {
                const acq::SampleBlockInfo info = stored ? acq::ReadStoredDropFile(bytes, block).block
                                                         : acq::ReadNumberedSimulationFile(bytes, block);
                EXPECT_TRUE(fits) << "taken";
                ASSERT_EQ(info.count, 2u);
                if (number) {
                    EXPECT_EQ(block[1], static_cast<float>(*number));
                }
            } catch (const acq::SimulationFileError& e) {
                EXPECT_FALSE(fits) << e.what();
                EXPECT_EQ(e.what(), std::string(stored ? "Line 3: " : "Line 1: ") + refusal);
            }
        }
        try {
            // A keyed value is kept as a double, so it is refused only when it does not parse,
            // even beyond float range.
            const acq::StoredDropValues v = acq::ReadStoredDropFile(std::string("Daily Shunt Multiplier = ") + text, block);
            ASSERT_TRUE(number) << "taken";
            EXPECT_EQ(v.shuntCalibrationMultiplier, *number);
        } catch (const acq::SimulationFileError& e) {
            EXPECT_FALSE(number) << e.what();
            EXPECT_EQ(e.what(), "Line 1: \"" + std::string(plat::TrimSpacesAndTabs(text)) + "\" is not a number.");
        }
    }
    // A comma in a keyed value is no decimal comma: no number.
    std::vector<float> block(4);
    // The comma leaves "1,5", which the grammar refuses.
    EXPECT_THROW(acq::ReadStoredDropFile("Daily Shunt Multiplier = 1,5", block), acq::SimulationFileError);
}

TEST(NumberedReader, ReadsNumbersSeparatedByCommasAndLineEnds) {
    std::vector<float> block(10, -1.0f);
    // The blank line and the trailing comma give no value: five values, and block[5] keeps its -1.
    acq::SampleBlockInfo info = acq::ReadNumberedSimulationFile("1, 2.5,-3\r\n\r\n4e-1,\n+5\r", block);
    EXPECT_EQ(info.count, 5u);
    EXPECT_EQ(std::vector<float>(block.begin(), block.begin() + 6), (std::vector<float>{1, 2.5f, -3, 0.4f, 5, -1}));
    // min and max are taken over the five values read.
    EXPECT_FLOAT_EQ(info.min, -3);
    EXPECT_FLOAT_EQ(info.max, 5);
    EXPECT_THROW(acq::ReadNumberedSimulationFile("1,2,x", block), acq::SimulationFileError);
}

}  // namespace
