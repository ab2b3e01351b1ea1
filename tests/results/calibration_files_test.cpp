// Producing the calibration files on a temporary calibration tree with scripted dialogs
// and a fixed clock: the files in their order and with their "FileName" keys, the record,
// the certificate step, a second production on the same day, cancelled dialogs, automatic
// printing, a configuration that cannot be brought up to date, the certification complete
// only when every file was written.
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "results/CalibrationFiles.h"
#include "tests/results/CertificateState.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace fs = std::filesystem;
using skmtest::Log;

namespace {

// Each production test starts from a finished calibration in one temporary tree, with a second
// temporary folder standing for the FWD's data transfer location and a fixed clock. The dated
// names below derive from that clock.
class ProductionTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    skmtest::TempDir fwdFolder;
    // finishedCalibration creates the interim folder and the unit folder, so SetUp can write into
    // them directly.
    std::unique_ptr<calibdata::CalibState> state = skmtest::finishedCalibration(dir.path());
    skmtest::RecordingPages fakes{*state};
    fs::path interim = dir.path() / "InterimCal20050305";
    fs::path dateFolder;
    fs::path centerCopy, fwdCopy;

    void SetUp() override {
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
        state->ReviewMode = true;
        // The trailing slash is kept because the FWD dialog's initial folder is compared with this
        // exact string.
        state->LocationOfFWDDataTransfer = fwdFolder.path().string() + "/";
        dateFolder = *state->DeviceOwnerSNFolder / "Sim20050305";
        // The center's copy is proposed inside the unit's date folder, while the FWD's copy goes
        // to the data transfer folder under the same name.
        centerCopy = dateFolder / "DARAveibrationOutput 05-Mar-2005.ddx";
        fwdCopy = fwdFolder.path() / "DARAveibrationOutput 05-Mar-2005.ddx";
        // The interim folder as the last save left it.
        skmtest::writeBytes(interim / "InterimCal.DDX", "[Device Calibration]\r\nRefTrials=4\r\n");
        skmtest::writeBytes(interim / "Drop 1.txt", "drop");
        fs::create_directories(interim / "reports");
        skmtest::writeBytes(interim / "reports" / "Trial 1.RL", "report");
        fs::create_symlink("/etc/passwd", interim / "link");
        // The setup page fills the result data set.
        fakes.on["frmSetup.SaveOrvaneDDX"] = [this](const std::string& fileName) {
            calibdata::PDDXFile& pdx = fakes.setup.orvaneDDX;
            pdx.Sections()["Operations Information"].Elements()["FileName"].setValue(fileName);
            pdx.Sections()["Device Information"].Elements()["DeviceSerialNumber"].setValue("8012-345");
        };
    }
    // Answers are consumed in dialog order, center first and FWD second. nullopt stands for a
    // cancelled dialog.
    void answerDialogs(std::optional<fs::path> center, std::optional<fs::path> fwd) {
        seams.files.saveAnswers.push_back(center ? std::optional<std::string>(center->string()) : std::nullopt);
        seams.files.saveAnswers.push_back(fwd ? std::optional<std::string>(fwd->string()) : std::nullopt);
    }
    void produce() { results::ProduceCalibrationFiles(*state, fakes.pages); }
    // Back to the tree before any production: no output, no answers, no messages.
    void TearDownFiles() {
        fs::remove_all(*state->DeviceOwnerSNFolder);
        fs::create_directories(*state->DeviceOwnerSNFolder);
        state->DeviceOwnerSNDateFolder.reset();
        fs::remove(fwdCopy);
        seams.files.saveAnswers.clear();
        seams.box.asked.clear();
        fakes.log.clear();
        fakes.report.certificateWritten = true;
        state->CertificationComplete = false;
    }
    static std::string fileNameKey(const fs::path& p) {
        return plat::IniFile::load(p).get("Operations Information", "FileName");
    }
};

TEST_F(ProductionTest, EveryFileInItsPlaceAndOrder) {
    answerDialogs(centerCopy, fwdCopy);
    produce();
    // The configuration is brought up to date first, then the result is saved in the interim
    // folder, and the report is brought forward and printed last.
    EXPECT_EQ(fakes.log, (Log{"frmSetup.UpdateWarmUp", "frmSetup.SaveOrvaneDDX(" + (interim / "DARAveibration.ddx").string() + ")",
                              "frmReport.BringToFront", "frmReport.PrintReferenceCalReport"}));
    // The center configuration and the result in the interim folder.
    EXPECT_EQ(plat::IniFile::load(interim / "OrvaneCenterConfig.Ini").get("FWD Calibration Center", "CalibrationCenter"),
              "Midwest Center");
    EXPECT_EQ(fileNameKey(interim / "DARAveibration.ddx"), (interim / "DARAveibration.ddx").string());
    // The two dialogs, their titles and proposed names, and the message between them.
    ASSERT_EQ(seams.files.saveAsked.size(), 2u);
    EXPECT_EQ(seams.files.saveAsked[0].title, "Save FWD Configuration PDDX File for Cal Center");
    EXPECT_EQ(seams.files.saveAsked[0].fileName, centerCopy.string());
    EXPECT_TRUE(seams.files.saveAsked[0].overwritePrompt);
    EXPECT_EQ(seams.files.saveAsked[1].title, "Save FWD Configuration PDDX File for FWD");
    // Unlike the center dialog, the FWD dialog proposes a bare file name and gets its folder
    // through initialDir.
    EXPECT_EQ(seams.files.saveAsked[1].fileName, "DARAveibrationOutput 05-Mar-2005.ddx");
    EXPECT_EQ(seams.files.saveAsked[1].initialDir, state->LocationOfFWDDataTransfer);
    EXPECT_TRUE(seams.files.saveAsked[1].overwritePrompt);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "Save the Configuration File (DARAveibration.ddx) to Floppy or Thumb Drive\r\nand give to the FWD Operator");
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKOnly);
    // The copies name themselves.
    EXPECT_EQ(fileNameKey(centerCopy), centerCopy.string());
    EXPECT_EQ(fileNameKey(fwdCopy), fwdCopy.string());
    EXPECT_EQ(plat::IniFile::load(fwdCopy).get("Device Information", "DeviceSerialNumber"), "8012-345");
    // The date folder: the interim folder's files, the result in place of the configuration,
    // the record from the interim copy; no link copied.
    EXPECT_EQ(state->DeviceOwnerSNDateFolder, dateFolder);
    EXPECT_EQ(skmtest::readBytes(dateFolder / "Drop 1.txt"), "drop");
    EXPECT_EQ(skmtest::readBytes(dateFolder / "reports" / "Trial 1.RL"), "report");
    // The result in the date folder is a copy of the interim one, so its FileName key still names
    // the interim path.
    EXPECT_EQ(fileNameKey(dateFolder / "DARAveibration.ddx"), (interim / "DARAveibration.ddx").string());
    EXPECT_EQ(skmtest::readBytes(dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx"),
              "[Device Calibration]\r\nRefTrials=4\r\n");
    // The interim DDX arrives in the date folder only as the record, not under its own name.
    EXPECT_FALSE(fs::exists(dateFolder / "InterimCal.DDX"));
    // symlink_status would detect a copied link even if its target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dateFolder / "link")));
    EXPECT_TRUE(state->CertificationComplete);
    // AutoPrint is not set in this test, and nothing is printed.
    EXPECT_TRUE(seams.printer.jobs.empty());
}

// A second production on the same day overwrites the record with the newer interim bytes rather
// than adding a second record. It asks no extra question: each run has two dialogs and the one
// floppy message.
TEST_F(ProductionTest, ASecondProductionTheSameDayReplacesTheDaysOutput) {
    answerDialogs(centerCopy, fwdCopy);
    produce();
    skmtest::writeBytes(interim / "InterimCal.DDX", "[Device Calibration]\r\nRefTrials=2\r\n");
    answerDialogs(centerCopy, fwdCopy);
    produce();
    EXPECT_EQ(skmtest::readBytes(dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx"),
              "[Device Calibration]\r\nRefTrials=2\r\n");
    std::size_t records = 0;
    // A name counts as a record when it starts with "DARAveibrationRecord", tested by rfind at
    // position 0.
    for (const auto& e : fs::directory_iterator(dateFolder))
        records += e.path().filename().string().rfind("DARAveibrationRecord", 0) == 0;
    EXPECT_EQ(records, 1u);
    EXPECT_EQ(seams.files.saveAsked.size(), 4u);
    EXPECT_EQ(seams.box.asked.size(), 2u);  // only the floppy message each time
}

// With no interim DDX there is nothing to record, so an older record stays and no message is
// added.
TEST_F(ProductionTest, WithoutTheInterimCopyTheOldRecordStays) {
    fs::remove(interim / "InterimCal.DDX");
    fs::create_directories(dateFolder);
    skmtest::writeBytes(dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx", "older record");
    answerDialogs(centerCopy, fwdCopy);
    produce();
    EXPECT_EQ(skmtest::readBytes(dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx"), "older record");
    EXPECT_EQ(seams.box.asked.size(), 1u);
}

// With AutoPrint on, a cancelled center dialog writes no center copy and prints nothing. The FWD
// copy is still written and the report still printed.
TEST_F(ProductionTest, ACancelledDialogWritesAndPrintsNothingForItsCopy) {
    state->AutoPrint = true;
    answerDialogs(std::nullopt, fwdCopy);
    produce();
    EXPECT_FALSE(fs::exists(centerCopy));
    EXPECT_FALSE(fs::exists(dateFolder / "DARAveibrationOutput 05-Mar-2005.ddx"));
    EXPECT_TRUE(fs::exists(fwdCopy));
    EXPECT_TRUE(seams.printer.jobs.empty());
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmReport.PrintReferenceCalReport"));

    // Printing follows the center's copy: once it is written, exactly one print job appears, even
    // with the FWD dialog cancelled.
    fs::remove(fwdCopy);
    answerDialogs(centerCopy, std::nullopt);
    produce();
    EXPECT_TRUE(fs::exists(centerCopy));
    EXPECT_FALSE(fs::exists(fwdCopy));
    ASSERT_EQ(seams.printer.jobs.size(), 1u);  // the center's copy, printed once
}

// Without the relative calibration the files are still produced, but the certification stays
// incomplete.
TEST_F(ProductionTest, ALoadCellOnlyProductionDoesNotCompleteTheCertification) {
    state->SensorRelCalComplete = false;
    answerDialogs(centerCopy, fwdCopy);
    produce();
    EXPECT_FALSE(state->CertificationComplete);
    EXPECT_TRUE(fs::exists(centerCopy));
}

// A warm-up failure shows its own message and stops before any file, folder or dialog; only the
// update call is logged.
TEST_F(ProductionTest, AConfigurationThatCannotBeUpdatedStopsBeforeAnyFile) {
    fakes.setup.warmUpFailure = "Unable to update the FWD configuration: the clock is wrong.";
    answerDialogs(centerCopy, fwdCopy);
    produce();
    EXPECT_EQ(fakes.log, (Log{"frmSetup.UpdateWarmUp"}));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Unable to update the FWD configuration: the clock is wrong.");
    EXPECT_FALSE(fs::exists(interim / "OrvaneCenterConfig.Ini"));
    EXPECT_FALSE(fs::exists(interim / "DARAveibration.ddx"));
    EXPECT_FALSE(fs::exists(dateFolder));
    EXPECT_TRUE(seams.files.saveAsked.empty());
}

TEST_F(ProductionTest, AFailedWriteIsReportedAndTheProductionGoesOn) {
    // A folder where the center's copy should go.
    fs::create_directories(centerCopy);
    answerDialogs(centerCopy, fwdCopy);
    produce();
    // There are two messages: the failure, then the floppy message. The FWD copy and the record
    // are still written.
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_EQ(seams.box.asked[0].text.rfind("Unable to create PDDX file:\r\n" + centerCopy.string() + "\r\n", 0), 0u);
    EXPECT_TRUE(fs::exists(fwdCopy));
    EXPECT_TRUE(fs::exists(dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx"));
}

TEST_F(ProductionTest, TheCertificationIsCompleteOnlyWhenEveryFileWasWritten) {
    using Self = std::remove_reference_t<decltype(*this)>;
    // arrange is a plain function pointer, so each lambda is captureless and reaches the fixture
    // through its argument.
    struct Case {
        const char* name;
        void (*arrange)(Self&);
        std::size_t unableBoxes;  // "Unable to ..." messages
    };
    const Case cases[] = {
        {"a folder in place of the center's copy", [](Self& t) { fs::create_directories(t.centerCopy); }, 1},
        {"the FWD's copy cancelled",
         [](Self& t) {
             t.seams.files.saveAnswers.clear();
             t.answerDialogs(t.centerCopy, std::nullopt);
         },
         0},
        {"the certificate not written", [](Self& t) { t.fakes.report.certificateWritten = false; }, 0},
        {"a full disk", [](Self&) {}, 5},
    };
    // Each case tears down, queues the normal answers and only then arranges, which lets the FWD
    // case clear and requeue them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownFiles();
        answerDialogs(centerCopy, fwdCopy);
        c.arrange(*this);
        {
            // The zero file size limit holds only while produce runs, so the checks after the
            // block see a normal limit. An unableBoxes value of 5 also marks the full-disk case.
            std::optional<skmtest::ScopedFileSizeLimit> full;
            if (c.unableBoxes == 5) full.emplace(0);
            produce();
        }
        std::size_t unable = 0;
        for (const auto& m : seams.box.asked) unable += m.text.rfind("Unable to ", 0) == 0;
        EXPECT_EQ(unable, c.unableBoxes);
        EXPECT_FALSE(state->CertificationComplete);
        // In every case the report is printed, whether or not the certification completes.
        EXPECT_TRUE(skmtest::logged(fakes.log, "frmReport.PrintReferenceCalReport"));
    }
    // Once the cause is gone, producing again completes it.
    TearDownFiles();
    // After a clean tear-down the same state completes, so each failure above was the only cause.
    answerDialogs(centerCopy, fwdCopy);
    produce();
    EXPECT_TRUE(state->CertificationComplete);
}

// A file its owner may not write (mode 0444) is never replaced, moved or removed by any step
// of the production: it keeps its bytes and mode, a message names it, and the certification
// is not complete.
TEST_F(ProductionTest, AReadOnlyTargetOfAnyStepStaysAndIsNamed) {
    using Self = std::remove_reference_t<decltype(*this)>;
    struct Case {
        const char* step;
        fs::path (*target)(const Self&);
    };
    const Case cases[] = {
        {"the center configuration", [](const Self& t) { return t.interim / "OrvaneCenterConfig.Ini"; }},
        {"the calibration result", [](const Self& t) { return t.interim / "DARAveibration.ddx"; }},
        {"the center's copy", [](const Self& t) { return t.centerCopy; }},
        {"the FWD's copy", [](const Self& t) { return t.fwdCopy; }},
        {"a file of the interim folder's copy", [](const Self& t) { return t.dateFolder / "Drop 1.txt"; }},
        {"the calibration record",
         [](const Self& t) { return t.dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        TearDownFiles();
        const fs::path target = c.target(*this);
        // After TearDownFiles the date folder may not exist, so the target's parent is created
        // first.
        fs::create_directories(target.parent_path());
        skmtest::writeBytes(target, "kept");
        fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        answerDialogs(centerCopy, fwdCopy);
        // Both calibrations are marked complete, so only the read-only target can keep the
        // certification from completing.
        state->LoadCellCalComplete = state->SensorRelCalComplete = true;
        produce();
        EXPECT_EQ(plat::readFileBytes(target), "kept");
        // Masking with perms::all compares only the permission bits, which must still be 0444.
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        bool named = false;
        // The target must be named in a message that starts with "Unable to ".
        for (const auto& m : seams.box.asked)
            named = named || (m.text.rfind("Unable to ", 0) == 0 && m.text.find(target.string()) != std::string::npos);
        EXPECT_TRUE(named) << (seams.box.asked.empty() ? std::string("no message") : seams.box.asked[0].text);
        EXPECT_FALSE(state->CertificationComplete);
        // Restoring owner write and removing the file leaves no read-only target behind for the
        // next case.
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(target);
    }
}

// The two save dialogs with folder and file names holding letters outside ASCII: the
// copies are written where the dialogs chose.
TEST_F(ProductionTest, CopiesGoToFoldersWithLettersOutsideAscii) {
    const fs::path folder = fwdFolder.path() / "Prüfung Straße";
    fs::create_directories(folder);
    answerDialogs(dateFolder / "Zentrum-ä.ddx", folder / "Für das FWD-é.ddx");
    produce();
    EXPECT_TRUE(fs::is_regular_file(dateFolder / "Zentrum-ä.ddx"));
    EXPECT_TRUE(fs::is_regular_file(folder / "Für das FWD-é.ddx"));
    // Only the message between the dialogs appears, so neither write failed.
    EXPECT_EQ(seams.box.asked.size(), 1u);  // only the message between the dialogs
}

}  // namespace
