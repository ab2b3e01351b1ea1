// The output date folder: its name, an acceptance on a later day beside the earlier one,
// what stands in its place refused, the copy of the interim folder without its links, and
// "DARAveibration.ddx" naming itself.
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "platform/FileSystem.h"
#include "results/Acceptance.h"
#include "results/OutputFolder.h"
#include "results/SensorView.h"
#include "tests/calibdata/CenterTestState.h"
#include "tests/results/ResultsFixture.h"

#include <gtest/gtest.h>

#include <tuple>

#include <unistd.h>

namespace fs = std::filesystem;
using skmtest::readFile;
using skmtest::writeFile;

namespace {

class OutputFolderTest : public skmtest::ResultsFixture {};

TEST_F(OutputFolderTest, DateFolderNameInReviewModeAndWithABoard) {
    EXPECT_EQ(results::DateFolderPath(*state, {2005, 3, 5}), unit / "Sim20050305");
    state->ReviewMode = false;
    EXPECT_EQ(results::DateFolderPath(*state, {2005, 3, 5}), unit / "20050305");
    state->DeviceOwnerSNFolder.reset();
    EXPECT_THROW(results::DateFolderPath(*state, {2005, 3, 5}), plat::FileError);
}

TEST_F(OutputFolderTest, ALaterDayLeavesTheEarlierFolderAsItIs) {
    results::PrepareDateFolder(*state, {2005, 3, 5});
    writeFile(unit / "Sim20050305" / "DARAveibrationRecord 05-Mar-2005.ddx", "record");
    results::PrepareDateFolder(*state, {2005, 3, 7});
    EXPECT_EQ(state->DeviceOwnerSNDateFolder, unit / "Sim20050307");
    EXPECT_TRUE(fs::is_directory(unit / "Sim20050307"));
    EXPECT_EQ(readFile(unit / "Sim20050305" / "DARAveibrationRecord 05-Mar-2005.ddx"), "record");
}

TEST_F(OutputFolderTest, WhatStandsInTheDateFoldersPlaceIsRefused) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, unit / "Sim20050305");
    state->DeviceOwnerSNDateFolder = unit / "earlier";
    EXPECT_THROW(results::PrepareDateFolder(*state, {2005, 3, 5}), plat::FileError);
    EXPECT_EQ(state->DeviceOwnerSNDateFolder, unit / "earlier");  // unchanged

    fs::remove(unit / "Sim20050305");
    writeFile(unit / "Sim20050305", "a file");
    EXPECT_THROW(results::PrepareDateFolder(*state, {2005, 3, 5}), plat::FileError);
    EXPECT_EQ(readFile(unit / "Sim20050305"), "a file");
}

TEST_F(OutputFolderTest, TheUnitFolderMustBeARealFolderInsideTheDataFolder) {
    const fs::path outside = fs::temp_directory_path() / ("skm-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside);
    state->DeviceOwnerSNFolder = outside;
    EXPECT_THROW(results::PrepareDateFolder(*state, {2005, 3, 5}), plat::FileError);
    EXPECT_FALSE(fs::exists(outside / "Sim20050305"));
    fs::remove_all(outside);

    fs::create_directory_symlink(unit, dir.path() / "linked");
    state->DeviceOwnerSNFolder = dir.path() / "linked";
    EXPECT_THROW(results::PrepareDateFolder(*state, {2005, 3, 5}), plat::FileError);
    state->DeviceOwnerSNFolder = dir.path() / "missing";
    EXPECT_THROW(results::PrepareDateFolder(*state, {2005, 3, 5}), plat::FileError);
}

TEST_F(OutputFolderTest, CopySkipsLinksAndReplacesFilesOfTheSameName) {
    const fs::path secret = dir.path() / "secret.txt";
    writeFile(secret, "not part of the calibration");
    writeFile(interim / "LoadCell1-H1D1.txt", "drop");
    fs::create_directories(interim / "sub");
    writeFile(interim / "sub" / "inner.txt", "inner");
    fs::create_symlink(secret, interim / "link.txt");
    fs::create_directory_symlink(dir.path(), interim / "looped");
    const fs::path to = dir.path() / "to";
    fs::create_directories(to);
    writeFile(to / "LoadCell1-H1D1.txt", "old");
    results::CopyFolderContents(interim, to);
    EXPECT_EQ(readFile(to / "LoadCell1-H1D1.txt"), "drop");
    EXPECT_EQ(readFile(to / "sub" / "inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(fs::symlink_status(to / "link.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(to / "looped")));
}

// Temporaries of writes (a running one's or a killed writer's) and a Browse's files made
// aside for a trial not taken are never copied.
TEST_F(OutputFolderTest, CopyLeavesTemporariesOut) {
    const std::vector<std::pair<std::string, bool>> names = {
        {".Reference1-H1D1.txt.tmp-999999-1-0", false},
        {".InterimCal.DDX.tmp-" + std::to_string(::getpid()) + "-5-2", false},
        {"~Browse3-Reference2.F25", false},
        {"~Browse3-Reference2cvt.DDX", false},
        {"Reference2cvt.DDX", true},
        {"Reference1-H1D1.txt", true},
        {".hidden-but-not-a-temporary.txt", true},
    };
    for (const auto& [name, copied] : names) writeFile(interim / name, "x");
    fs::create_directories(interim / "sub");
    writeFile(interim / "sub" / ".inner.txt.tmp-999999-1-0", "x");
    const fs::path to = dir.path() / "to";
    results::CopyFolderContents(interim, to);
    for (const auto& [name, copied] : names) EXPECT_EQ(fs::exists(to / name), copied) << name;
    EXPECT_TRUE(fs::is_empty(to / "sub"));
}

TEST_F(OutputFolderTest, ConfigurationFileNamesItself) {
    const std::string text = results::ConfigurationFileText(fakes.setup.warmUp, "/x/Sim20050305/DARAveibration.ddx");
    EXPECT_NE(text.find("FileName=/x/Sim20050305/DARAveibration.ddx\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("old.ddx"), std::string::npos);
    EXPECT_NE(text.find("DeviceSerialNumber = FWD123"), std::string::npos);
}

TEST_F(OutputFolderTest, SaveAcceptedOutputWritesTheWholeOutput) {
    writeFile(interim / "Reference1-H1D1.txt", "drop");
    ASSERT_TRUE(results::SaveAcceptedOutput(*state, fakes.pages));
    const fs::path out = unit / "Sim20050305";
    EXPECT_EQ(state->DeviceOwnerSNDateFolder, out);
    EXPECT_TRUE(fs::exists(dir.path() / state->InterimFileName));
    EXPECT_EQ(readFile(out / "Reference1-H1D1.txt"), "drop");
    EXPECT_TRUE(fs::exists(out / "InterimCal.DDX"));
    EXPECT_NE(readFile(out / "DARAveibration.ddx").find("FileName=" + (out / "DARAveibration.ddx").string()),
              std::string::npos);
    EXPECT_TRUE(seams.box.asked.empty());
}

// Files of the date folder that their owner may not write stay as they are: each is named in
// a message, the acceptance's output counts as failed, and the other files are written.
TEST_F(OutputFolderTest, ReadOnlyFilesOfTheDateFolderStayAndAreNamed) {
    const fs::path out = unit / "Sim20050305";
    writeFile(interim / "Reference1-H1D1.txt", "drop");
    writeFile(interim / "Reference1-H1D2.txt", "drop 2");
    const fs::path kept[] = {out / "DARAveibration.ddx", out / "Reference1-H1D1.txt"};
    fs::create_directories(out);
    for (const fs::path& p : kept) {
        writeFile(p, "kept");
        fs::permissions(p, fs::perms::owner_read);
    }
    EXPECT_FALSE(results::SaveAcceptedOutput(*state, fakes.pages));
    for (const fs::path& p : kept) {
        EXPECT_EQ(readFile(p), "kept");
        bool named = false;
        for (const auto& m : seams.box.asked) named = named || m.text.find(p.string()) != std::string::npos;
        EXPECT_TRUE(named) << p;
    }
    EXPECT_EQ(readFile(out / "Reference1-H1D2.txt"), "drop 2");
    EXPECT_TRUE(fs::exists(out / "InterimCal.DDX"));
    for (const fs::path& p : kept) fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(OutputFolderTest, AFailedStepIsReportedAndTheSaveStillHappens) {
    fs::create_directory_symlink(dir.path(), unit / "Sim20050305");
    EXPECT_FALSE(results::SaveAcceptedOutput(*state, fakes.pages));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find((unit / "Sim20050305").string()), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / state->InterimFileName));  // the state is durable all the same
    EXPECT_FALSE(state->DeviceOwnerSNDateFolder.has_value());
}

TEST_F(OutputFolderTest, TheRelativeAcceptanceSurvivesSavesAndAReopen) {
    // Counts the setup's lists offer: a restore refuses any other.
    state->NumberLoadLevels = 3;
    state->NumberDropsPerLoadLevel = 5;
    state->RelTrials = 2;
    for (int i = 0; i < 7; ++i) state->SensorData(i).FinalGain = 1.0 + i * 0.001 + 0.000000004;
    EXPECT_FALSE(results::InterimHoldsSensorAcceptance(*state));
    results::AcceptSensorsState(*state, {2005, 3, 5});
    EXPECT_EQ(state->NewSensorCalibrationCenterDate, "05-Mar-2005");
    EXPECT_EQ(state->NewSensorCalibrationCenterGain,
              "1.00000000, 1.00100000, 1.00200000, 1.00300000, 1.00400000, 1.00500000, 1.00600000");
    // What a completed setup holds: the center's configuration and the FWD's data set with its
    // seven sensors' gains; a save of this program without them is refused when reopened.
    calibtest::FillCenterConfig(*state);
    calibdata::PDDXFile& warm = fakes.setup.warmUp;
    warm.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("7");
    warm.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
    warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1, 1, 1, 1, 1, 1, 1");
    SaveInterimCal(*state, fakes.pages);
    SaveInterimCal(*state, fakes.pages);  // a later save keeps it
    EXPECT_TRUE(results::InterimHoldsSensorAcceptance(*state));

    auto reopened = std::make_unique<calibdata::CalibState>();
    reopened->ProgramFolder = state->ProgramFolder;
    reopened->InterimFileName = state->InterimFileName;
    reopened->InterimBaseName = state->InterimBaseName;
    reopened->NumberOfDeflectionSensors = 7;  // as the setup page reads it from the file's FWD configuration
    skmtest::RecordingPages pages2(*reopened);
    ASSERT_TRUE(RestoreInterimCal(*reopened, pages2.pages));
    EXPECT_EQ(reopened->NewSensorCalibrationCenterDate, "05-Mar-2005");
    EXPECT_EQ(reopened->NewSensorCalibrationCenterGain, state->NewSensorCalibrationCenterGain);
    SaveInterimCal(*reopened, pages2.pages);
    EXPECT_TRUE(results::InterimHoldsSensorAcceptance(*reopened));
}

// What the interim file holds of the sensors' acceptance is what the last save wrote or the
// continue checked: the results page asks it again and again (every time the main menu comes
// forward), and the file, read each time, could answer for another text than the one the
// calibration holds. A file written over by hand since says nothing until it is continued.
TEST_F(OutputFolderTest, TheSensorAcceptanceIsWhatTheLastSaveWroteOrTheContinueChecked) {
    state->NumberLoadLevels = 3;
    state->NumberDropsPerLoadLevel = 5;
    state->RelTrials = 2;
    for (int i = 0; i < 7; ++i) state->SensorData(i).FinalGain = 1.0 + i * 0.001;
    calibtest::FillCenterConfig(*state);
    calibdata::PDDXFile& warm = fakes.setup.warmUp;
    warm.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("7");
    warm.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
    warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1, 1, 1, 1, 1, 1, 1");
    const std::filesystem::path file = dir.path() / state->InterimFileName;
    SaveInterimCal(*state, fakes.pages);
    const std::string without = skmtest::readFile(file);
    results::AcceptSensorsState(*state, {2005, 3, 5});
    SaveInterimCal(*state, fakes.pages);
    const std::string with = skmtest::readFile(file);
    ASSERT_NE(with.find("NewSensorCalibrationCenterDate"), std::string::npos);

    // The save with the acceptance, the file written over without it: still accepted.
    skmtest::writeFile(file, without);
    EXPECT_TRUE(results::InterimHoldsSensorAcceptance(*state));

    // Continued from the text without it, the file written over with it: not accepted; and
    // the other way round.
    for (const auto& [continued, over, holds] : {std::tuple{without, with, false}, std::tuple{with, without, true}}) {
        auto reopened = std::make_unique<calibdata::CalibState>();
        reopened->ProgramFolder = state->ProgramFolder;
        reopened->InterimFileName = state->InterimFileName;
        reopened->InterimBaseName = state->InterimBaseName;
        reopened->NumberOfDeflectionSensors = 7;
        skmtest::RecordingPages pages2(*reopened);
        ASSERT_TRUE(calibdata::RestoreInterimCal(*reopened, pages2.pages, continued));
        skmtest::writeFile(file, over);
        EXPECT_EQ(results::InterimHoldsSensorAcceptance(*reopened), holds);
    }
}

}  // namespace
