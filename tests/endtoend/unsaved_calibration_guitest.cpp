// A calibration begun and left before its setup was completed: quitting leaves neither its
// file nor its folder, with or without an earlier calibration deleted on the start page, and
// asks exactly while an interim calibration counts as open; one quit after the setup was
// completed stays and is continued by the program started again. A program that ended
// without quitting leaves the unfinished file, which the start page names as such and
// deletes; a saved calibration whose center configuration copy is marked read-only is not
// continued, and the operator is told that the copy could not be written.
#include "tests/endtoend/Operator.h"

#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "shell/qt/Page.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuitQuestion = "There is an uncompleted interim calibration.\r\nDo you really want to quit?";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete the selected interim calibration data?";
constexpr const char* kOpenQuestion = "Are you sure you want to use the following interim calibration?";
constexpr const char* kLeaveSetupQuestion = "you will lose the data from the setup collected so far";

// A calibration of an earlier run, saved long ago, as the start page lists it.
constexpr const char* kEarlierFile = "InterimCal20000103.DDX";
constexpr const char* kEarlierFolder = "InterimCal20000103";

class UnsavedCalibration : public testing::Test {
protected:
    skmtest::TempDir data, fwdFiles, home;
    std::unique_ptr<e2e::Operator> op;

    void SetUp() override {
        op = std::make_unique<e2e::Operator>(e2e::Operator::LeanSettings(7),
                                             e2e::RoadFolders{data.path(), fwdFiles.path(), home.path()});
        op->prepareDataFolder();
    }
    void TearDown() override {
        for (const auto& box : op->boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
        op.reset();
    }

    // The names of the interim files and folders in the data folder.
    std::vector<std::string> interimEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data.path())) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("InterimCal")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    QWidget* about(const char* control) { return op->control("frmAbout", control); }

    // Clicks the start page's row of a file.
    void selectRow(const std::string& fileName) {
        auto* list = qobject_cast<QTableWidget*>(about("grdInterim"));
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0) && list->item(r, 0)->text().toStdString() == fileName) {
                list->scrollToItem(list->item(r, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(r, 0)).center());
                return;
            }
        throw std::logic_error("the start page does not list " + fileName);
    }

    // The header's Main Menu button of the page in front (a page may hide one of its own).
    void headerMainMenu() {
        for (auto* b : op->page(op->front())->findChildren<QAbstractButton*>(QStringLiteral("cmdMainMenu")))
            if (b->isVisible() && b->isEnabled()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        throw std::logic_error(op->front() + " shows no Main Menu button");
    }

    // The road up to the trigger level: the setup filled and left pending, "Determine
    // Accelerometer Trigger Level" clicked, then the header's Main Menu.
    void beginAndLeaveAtTheTriggerLevel() {
        op->beginCalibration();
        op->click("frmMainMenu", "cmdEditSetup");
        ASSERT_EQ(op->front(), "frmSetup");
        if (!op->control("frmSetup", "fraGeneral")->isVisible()) op->click("frmSetup", "optGeneral");
        op->click("frmSetup", "cmdTriggerLevel");
        ASSERT_NE(op->front(), "frmSetup");
        op->boxes().standing.push_back({kLeaveSetupQuestion, plat::vbYes});
        headerMainMenu();
        ASSERT_EQ(op->front(), "frmMainMenu");
        ASSERT_TRUE(op->state().SetupPending);
        // What the pages wrote meanwhile: the file with the center keys, and the folder with
        // the FWD's configuration file copied for its conversion.
        ASSERT_TRUE(fs::exists(data.path() / op->state().InterimFileName));
        ASSERT_TRUE(fs::is_directory(data.path() / op->state().InterimBaseName));
    }

    // Quit on the main menu; the question, when it comes, answered Yes. Returns whether it
    // came.
    bool quit() {
        const std::size_t before = op->boxes().asked.size();
        op->boxes().expected.push_back({kQuitQuestion, plat::vbYes});
        op->click("frmMainMenu", "cmdQuit");
        const auto& asked = op->boxes().asked;
        const bool came = std::any_of(asked.begin() + std::ptrdiff_t(before), asked.end(),
                                      [](const plat::MessageBoxRequest& b) { return b.text == kQuitQuestion; });
        if (!came) op->boxes().expected.clear();
        op->endProgram();
        return came;
    }

    // A saved calibration of an earlier run, with its folder.
    void earlierCalibration() {
        plat::writeFileAtomic(data.path() / kEarlierFile,
                              "[Operations Information]\r\nEndDate=01-03-2000\r\n[Device Information]\r\n"
                              "DeviceOwner=Harlow County\r\nDeviceSerialNumber=F20-1177\r\n");
        fs::create_directories(data.path() / kEarlierFolder);
        plat::writeFileAtomic(data.path() / kEarlierFolder / "InterimCal.DDX", "x");
    }
};

TEST_F(UnsavedCalibration, QuitBeforeTheSetupIsCompletedLeavesNothing) {
    op->startProgram();
    beginAndLeaveAtTheTriggerLevel();
    const bool open = op->state().InterimOpen;
    EXPECT_EQ(quit(), open);
    EXPECT_EQ(interimEntries(), std::vector<std::string>{});
}

TEST_F(UnsavedCalibration, QuitBeforeTheSetupIsCompletedAfterADeletionLeavesNothing) {
    earlierCalibration();
    op->startProgram();
    ASSERT_TRUE(op->state().InterimOpen);
    // It holds none of a save's own keys: choosing it says it cannot be continued as it is.
    op->boxes().expected.push_back({"It cannot be continued as it is", plat::vbOK});
    selectRow(kEarlierFile);
    op->boxes().expected.push_back({kDeleteQuestion, plat::vbYes});
    op->click("frmAbout", "cmdDeleteInterim");
    EXPECT_EQ(interimEntries(), std::vector<std::string>{});
    EXPECT_FALSE(op->state().InterimOpen);

    beginAndLeaveAtTheTriggerLevel();
    const bool open = op->state().InterimOpen;
    EXPECT_EQ(quit(), open);
    EXPECT_EQ(interimEntries(), std::vector<std::string>{});
}

// The calibration of another run stays, listed, whatever this run began and left.
TEST_F(UnsavedCalibration, QuitBeforeTheSetupIsCompletedKeepsAnEarlierCalibration) {
    earlierCalibration();
    op->startProgram();
    beginAndLeaveAtTheTriggerLevel();
    const bool open = op->state().InterimOpen;
    EXPECT_EQ(quit(), open);
    EXPECT_EQ(interimEntries(), (std::vector<std::string>{kEarlierFolder, kEarlierFile}));
}

TEST_F(UnsavedCalibration, QuitAfterTheSetupIsCompletedKeepsItToBeContinued) {
    op->startProgram();
    op->beginCalibration();
    op->dailyAccelerometerCheck();
    op->triggerLevel();
    const std::string file = op->state().InterimFileName;
    ASSERT_TRUE(op->state().InterimOpen);
    EXPECT_TRUE(quit());
    EXPECT_EQ(interimEntries(), (std::vector<std::string>{file.substr(0, file.size() - 4), file}));

    op->startProgram();
    EXPECT_FALSE(about("cmdReadCalCenterA")->isEnabled());
    op->resumeFromStartPage();
    EXPECT_EQ(op->front(), "frmMainMenu");
    EXPECT_EQ(op->state().InterimFileName, file);
    EXPECT_TRUE(op->state().SetupDone);
    EXPECT_EQ(op->state().ErrMsgNumber, 0);
    EXPECT_TRUE(op->control("frmMainMenu", "cmdRefCalDefAccel")->isEnabled());
}

// A program that ended without being quit (killed, or the machine stopped) before the setup
// was completed leaves the file: the start page says it cannot be continued, and Delete
// removes it with its folder.
TEST_F(UnsavedCalibration, AnUnfinishedFileIsNamedAsSuchAndDeleted) {
    op->startProgram();
    beginAndLeaveAtTheTriggerLevel();
    const std::string file = op->state().InterimFileName;
    op->endProgram();

    op->startProgram();
    ASSERT_FALSE(about("cmdReadCalCenterA")->isEnabled());
    // Choosing it says so, and Open says it again without asking anything.
    const std::string said = "Cannot continue the interim calibration\r\n" + (data.path() / file).string() +
                             "\r\n\r\nIt is an unfinished calibration: its setup was never completed, so the file "
                             "holds no saved calibration and cannot be continued. Delete it with \"Delete Interim "
                             "Calibration\".";
    op->boxes().expected.push_back({"It is an unfinished calibration", plat::vbOK});
    selectRow(file);
    ASSERT_TRUE(op->boxes().expected.empty()) << "choosing it did not tell of the unfinished calibration";
    EXPECT_EQ(op->boxes().asked.back().text, said);
    op->boxes().expected.push_back({"It is an unfinished calibration", plat::vbOK});
    op->click("frmAbout", "cmdOpenInterimCal");
    ASSERT_TRUE(op->boxes().expected.empty()) << "the open did not tell of the unfinished calibration";
    EXPECT_EQ(op->boxes().asked.back().text, said);
    EXPECT_EQ(op->front(), "frmAbout");
    EXPECT_FALSE(op->state().SetupDone);

    op->boxes().expected.push_back({kDeleteQuestion, plat::vbYes});
    op->click("frmAbout", "cmdDeleteInterim");
    EXPECT_EQ(interimEntries(), std::vector<std::string>{});
    EXPECT_TRUE(about("cmdReadCalCenterA")->isEnabled());
    EXPECT_FALSE(about("fraInterimCals")->isVisible());
}

// The calibration folder's copy of the center configuration marked read-only: the file reads
// well, the copy cannot be written, and the operator is told so. The copy keeps its bytes;
// made writable again, the calibration is continued.
TEST_F(UnsavedCalibration, AReadOnlyCenterConfigurationCopyIsToldAsNotWritten) {
    op->startProgram();
    op->beginCalibration();
    op->dailyAccelerometerCheck();
    op->triggerLevel();
    const std::string file = op->state().InterimFileName;
    const fs::path copy = plat::resolveNoCase(data.path() / op->state().InterimBaseName, "OrvaneCenterConfig.Ini");
    ASSERT_TRUE(quit());
    ASSERT_TRUE(fs::is_regular_file(copy));
    const std::string bytes = plat::readFileBytes(copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    op->startProgram();
    selectRow(file);
    op->boxes().expected.push_back({kOpenQuestion, plat::vbYes});
    op->boxes().expected.push_back({"could not be written", plat::vbOK});
    op->click("frmAbout", "cmdOpenInterimCal");
    ASSERT_TRUE(op->boxes().expected.empty()) << "the open did not tell of the copy";
    const std::string told = op->boxes().asked.back().text;
    EXPECT_TRUE(told.starts_with("Cannot continue the interim calibration\r\n" + (data.path() / file).string() +
                                 "\r\n\r\nThe center configuration " + copy.string() +
                                 " could not be written: Permission denied\r\n"))
        << told;
    EXPECT_EQ(told.find("reading"), std::string::npos) << told;
    EXPECT_EQ(op->front(), "frmAbout");
    EXPECT_EQ(plat::readFileBytes(copy), bytes);
    EXPECT_TRUE(fs::exists(data.path() / file));
    op->endProgram();

    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    op->startProgram();
    op->resumeFromStartPage();
    EXPECT_EQ(op->front(), "frmMainMenu");
    EXPECT_TRUE(op->state().SetupDone);
}

}  // namespace
