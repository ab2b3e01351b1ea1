// Restoring a stored calibration's setup for review, without the pages: the flags each step
// sets, the refusal of a stored calibration that does not read as one, and the list entries
// of its levels and drops.
#include "calibdata/CalibState.h"
#include "setup/CenterConfigRead.h"
#include "setup/ReviewRestore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using namespace setup;

namespace {

void writeStored(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

TEST(ReviewRestore, AStoredCalibrationThatDoesNotReadAsOneIsRefused) {
    skmtest::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool readable;
    };
    const Case cases[] = {
        {"center section", "[FWD Calibration Center]\r\nCalCenterIDCode=12\r\n", true},
        {"random bytes", std::string("\x01\xFF\x00\x7F[=]\x80", 9), false},
        {"no center section", "[Device Information]\r\nManufacturer=0\r\n", false},
        {"a center value that is no number", "[FWD Calibration Center]\r\nReferenceLoadCellExcitationVolts=ten\r\n", false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / "InterimCal.DDX";
        writeStored(file, c.bytes);
        EXPECT_EQ(StoredCalibrationReadable(file.string()), c.readable) << c.name;
    }
    EXPECT_FALSE(StoredCalibrationReadable((dir.path() / "missing.DDX").string()));
}

// The stored calibration of a folder: its copy "InterimCal.DDX" while the calibration is
// unfinished, the calibration record the copy became once the certificate is made (of several,
// the latest by its date), nothing in a folder of neither.
TEST(ReviewRestore, TheStoredCalibrationOfAFolderIsItsCopyOrItsRecord) {
    const struct {
        const char* what;
        std::vector<const char*> files;
        const char* stored;  // nullptr: none
    } cases[] = {
        {"the copy", {"InterimCal.DDX", "OrvaneCenterConfig.Ini"}, "InterimCal.DDX"},
        {"the copy in another case", {"interimcal.ddx"}, "interimcal.ddx"},
        {"the copy before a record", {"DARAveibrationRecord 05-Mar-2005.ddx", "InterimCal.DDX"}, "InterimCal.DDX"},
        {"the record", {"DARAveibrationRecord 05-Mar-2005.ddx", "DARAveibration.ddx"},
         "DARAveibrationRecord 05-Mar-2005.ddx"},
        {"the latest record",
         {"DARAveibrationRecord 28-Feb-2005.ddx", "DARAveibrationRecord 05-Mar-2005.DDX",
          "DARAveibrationRecord 01-Mar-2005.ddx"},
         "DARAveibrationRecord 05-Mar-2005.DDX"},
        {"no record without a date", {"DARAveibrationRecord .ddx", "DARAveibrationRecord soon.ddx"}, nullptr},
        {"neither", {"DARAveibration.ddx", "OrvaneCenterConfig.Ini"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        skmtest::TempDir dir;
        for (const char* name : c.files) writeStored(dir.path() / name, "[FWD Calibration Center]\r\n");
        const std::optional<fs::path> stored = StoredCalibrationIn(dir.path());
        if (!c.stored) {
            EXPECT_FALSE(stored.has_value()) << stored->string();
            continue;
        }
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->filename().string(), c.stored);
    }
    EXPECT_FALSE(StoredCalibrationIn("/no/such/folder").has_value());
}

TEST(ReviewRestore, EachStepMarksOnlyItsOwnFlags) {
    for (bool version2 : {false, true}) {
        SCOPED_TRACE(version2 ? "version 2" : "version 1");
        auto s = std::make_unique<calibdata::CalibState>();
        s->InterimCalVersion2 = version2;
        s->SetupPending = true;
        BeginReviewRestore(*s);
        EXPECT_TRUE(s->InterimCalRestored);
        EXPECT_FALSE(s->SetupDone);
        EXPECT_EQ(ReviewSetupFollows(*s), version2);
        EXPECT_TRUE(s->SetupDone);
        // An older file ends the restore here: the wizard still asks for its triggers and sequence.
        EXPECT_FALSE(s->TriggerDetermined);
        EXPECT_FALSE(s->SequenceApproved);
        EXPECT_TRUE(s->SetupPending);
        ApproveReviewSetup(*s);
        EXPECT_TRUE(s->TriggerDetermined);
        EXPECT_TRUE(s->SequenceApproved);
        EXPECT_FALSE(s->SetupPending);
    }
}

TEST(ReviewRestore, TheLevelsAndDropsPickTheirListEntriesOrAreRefusedByName) {
    struct Case {
        int levels, drops;
        bool fits;
        int heightsEntry, dropsEntry;
    };
    // Three lists entries of levels (3 to 5), five of drops (6 to 10).
    const Case cases[] = {{3, 6, true, 0, 0}, {5, 10, true, 2, 4}, {4, 8, true, 1, 2}, {2, 6, false, 0, 0},
                          {6, 6, false, 0, 0}, {3, 5, false, 0, 0},  {3, 11, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels of " << c.drops << " drops");
        auto s = std::make_unique<calibdata::CalibState>();
        s->NumberLoadLevels = static_cast<std::int16_t>(c.levels);
        s->NumberDropsPerLoadLevel = static_cast<std::int16_t>(c.drops);
        const std::string at = std::to_string(c.levels) + "/" + std::to_string(c.drops);
        if (c.fits) {
            const ReviewListEntries e = ReviewListIndices(*s, "/stored/InterimCal.DDX", 3, 6, 5);
            EXPECT_EQ(e.heights, c.heightsEntry) << at;
            EXPECT_EQ(e.drops, c.dropsEntry) << at;
            continue;
        }
        try {
            ReviewListIndices(*s, "/stored/InterimCal.DDX", 3, 6, 5);
            ADD_FAILURE() << at << " taken";
        } catch (const CenterConfigError& e) {
            EXPECT_EQ(e.file(), "/stored/InterimCal.DDX");
            EXPECT_EQ(e.key(), "NumberLoadLevels/NumberDropsPerLoadLevel");
            EXPECT_EQ(e.value(), at);
        }
    }
}

}  // namespace
