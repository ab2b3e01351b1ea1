// Continuing an interim calibration from the start page of the running program: the save is
// opened once, from Open's question to the first page shown; a save that names no folder
// continues with none, whatever the calibration in hand held before.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/shell/SavedCalibration.h"
#include "tests/support/CaseRows.h"

#include <QApplication>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Counts the openings of one file of a folder from the moment it is made: the kernel queues
// one event for each, whoever opens it, so nothing waits.
class OpenCounter {
public:
    OpenCounter(const fs::path& folder, std::string name) : name_(std::move(name)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(fd_, 0) << std::strerror(errno);
        if (fd_ >= 0) {
            EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0) << std::strerror(errno);
        }
    }
    ~OpenCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The openings of the file queued so far.
    int opened() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & IN_OPEN) && e->len > 0 && name_ == e->name) ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return count_;
    }

private:
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
};

class Continue : public skmtest::ProgramFixture {
protected:
    static constexpr const char* kSave = "InterimCal20050301.DDX";

    // The program started afresh (in review mode, or with the emulated board) over a data
    // folder holding the save, its row chosen on the start page.
    void startWithTheSaveChosen(bool board) {
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
        {
            std::ofstream out(data.path() / kSave, std::ios::binary);
            out << skmtest::SavedCalibrationText();
        }
        fs::create_directories(data.path() / "InterimCal20050301");
        startProgram(board);
        QApplication::processEvents();
        ASSERT_EQ(front(), "frmAbout");
        auto* list = control<QTableWidget>("frmAbout", "grdInterim");
        ASSERT_NE(list, nullptr);
        emit list->cellClicked(0, 0);
        ASSERT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    }
    void openWithYes() {
        seams.box.answers = {plat::vbYes};
        click("frmAbout", "cmdOpenInterimCal");
        std::string told;
        for (const plat::MessageBoxRequest& box : seams.box.asked) told += box.title + ": " + box.text + "\n";
        ASSERT_NE(app->state().ErrMsgNumber, 304) << told;
        ASSERT_EQ(front(), "frmMainMenu") << told;
    }
};

class ContinueOnce : public Continue, public skmtest::WithCase<bool> {};

// Open's question shows the save's values, the continue checks and takes that same text, and
// the pages that come forward (the main menu, whose status asks the results page whether the
// sensors' acceptance is saved) ask the state, not the file.
TEST_P(ContinueOnce, OpensTheSaveOnceFromTheQuestionToTheFirstPage) {
    startWithTheSaveChosen(GetParam());
    OpenCounter opens(data.path(), kSave);
    openWithYes();
    EXPECT_EQ(opens.opened(), 1);
    EXPECT_EQ(app->state().InterimFileName, kSave);
}

const bool kBoard[] = {false, true};

INSTANTIATE_TEST_SUITE_P(Modes, ContinueOnce, skmtest::rowsOf(kBoard),
                         [](const testing::TestParamInfo<skmtest::CaseRow>& i) {
                             return skmtest::caseOf<bool>(i) ? "Board" : "Review";
                         });

// The calibration in hand named the owner's, the FWD's and a calibration's folder; the save
// continued names none: it continues with none, and the FWD page shows none.
TEST_F(Continue, ASaveThatNamesNoFolderContinuesWithNone) {
    startWithTheSaveChosen(false);
    const fs::path unit = data.path() / "Calibrations" / "Earlier Owner" / "EARLIER-1";
    fs::create_directories(unit / "20050201");
    calibdata::CalibState& s = app->state();
    s.DeviceOwnerFolder = unit.parent_path();
    s.DeviceOwnerSNFolder = unit;
    s.DeviceOwnerSNDateFolder = unit / "20050201";
    openWithYes();
    EXPECT_EQ(s.DeviceOwnerFolder, std::nullopt);
    EXPECT_EQ(s.DeviceOwnerSNFolder, std::nullopt);
    EXPECT_EQ(s.DeviceOwnerSNDateFolder, std::nullopt);
    for (const char* box : {"txtFWDOwner", "txtFWDUnitFolder", "txtCalibrationFolder"}) {
        const QWidget* w = control<QWidget>("frmSetup", box);
        ASSERT_NE(w, nullptr) << box;
        const std::string shown = w->property("text").toString().toStdString();
        EXPECT_EQ(shown.find("Earlier Owner"), std::string::npos) << box << ": " << shown;
        EXPECT_EQ(shown.find("EARLIER-1"), std::string::npos) << box << ": " << shown;
    }
}

}  // namespace
