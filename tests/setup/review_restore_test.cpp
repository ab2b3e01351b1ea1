// Restoring a stored calibration's setup for review, without the pages: the flags each step
// sets, the refusal of a stored calibration that does not read as one, and the list entries
// of its levels and drops.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/StoredCalibration.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "setup/CenterConfigRead.h"
#include "setup/FWDInfo.h"
#include "setup/ReviewRestore.h"
#include "tests/calibdata/CenterTestState.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/SaveVariants.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/DateForms.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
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
        {"center section", skmtest::CenterConfigWith({{"CalCenterIDCode", "12"}}), true},
        {"random bytes", std::string("\x01\xFF\x00\x7F[=]\x80", 9), false},
        {"no center section", "[Device Information]\r\nManufacturer=0\r\n", false},
        {"a center value that is no number", skmtest::CenterConfigWith({{"ReferenceLoadCellExcitationVolts", "ten"}}),
         false},
        {"a center value missing", "[FWD Calibration Center]\r\nCalCenterIDCode=12\r\n", false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / "InterimCal.DDX";
        writeStored(file, c.bytes);
        EXPECT_EQ(StoredCalibrationReadable(file.string()), c.readable) << c.name;
    }
    EXPECT_FALSE(StoredCalibrationReadable((dir.path() / "missing.DDX").string()));
}

// A stored file of an older program (no save's keys) that gives a key twice with two values, in
// the same or another case of its name, is refused as a save is, naming the section, the key
// and both values; the same value given twice is one key.
TEST(ReviewRestore, AnOlderProgramsFileGivingAKeyTwiceWithTwoValuesIsRefusedNamingIt) {
    skmtest::TempDir dir;
    const fs::path file = dir.path() / "InterimCal.DDX";
    const std::string good = skmtest::CenterConfigWith({{"CalCenterIDCode", "7"}}) +
                             "[Device Information]\r\nDeviceSerialNumber=8002-061\r\n";
    writeStored(file, good);
    ASSERT_FALSE(ProbeStoredCalibration(file).has_value());
    const struct {
        const char* section;
        const char* key;
        const char* other;
    } sites[] = {{"FWD Calibration Center", "CalCenterIDCode", "71"}, {"Device Information", "DeviceSerialNumber", "9"}};
    for (const auto& site : sites) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, site.key, site.other)) {
            SCOPED_TRACE(v.what);
            writeStored(file, v.text);
            const auto problem = ProbeStoredCalibration(file);
            ASSERT_EQ(problem.has_value(), v.twoValues) << (problem ? problem->problem : "");
            if (!problem) continue;
            EXPECT_EQ(problem->section, site.section);
            EXPECT_EQ(plat::toLower(problem->key), plat::toLower(site.key));
            EXPECT_EQ(problem->problem, "the key " + v.refusal());
        }
    }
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

// A record is named by its date, read by the rule of every date key: a name holding any other
// text (a clock time, a day no calendar has, words) names no record, never one of 30-Dec-1899
// that a folder holding nothing else would be reviewed from. The forms a file name can hold.
TEST(ReviewRestore, ARecordIsNamedByADate) {
    for (const skmtest::DateForm& form : skmtest::DateForms()) {
        if (form.text.find('/') != std::string::npos) continue;
        SCOPED_TRACE(form.text);
        skmtest::TempDir dir;
        const std::string name = "DARAveibrationRecord " + form.text + ".ddx";
        writeStored(dir.path() / name, "[FWD Calibration Center]\r\n");
        const std::optional<fs::path> stored = StoredCalibrationIn(dir.path());
        ASSERT_EQ(stored.has_value(), form.is.has_value());
        if (stored) {
            EXPECT_EQ(stored->filename().string(), name);
        }
    }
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

// The review of a stored calibration that this program saved: the save itself (made here by
// SaveInterimCal) with every key in turn removed, emptied, of the wrong type, given twice with
// two values, a list with an item emptied, and the file cut, is either reviewed or refused in
// one message naming the file and the key, before anything of it is taken, the file as it
// was. The calibration record is found whatever the case of its name.
class ReviewOfASave : public ::testing::Test {
protected:
    void SetUp() override {
        fakes_.clock.current = {2005, 3, 5, 14, 30, 0};
        calibdata::SetProgramVersion({1, 0, 0, "FWD calibration"});
        auto& s = *saved_;
        s.ProgramFolder = dir_.path();
        s.InterimFileName = "InterimCal20050305.DDX";
        s.InterimBaseName = "InterimCal20050305";
        calibtest::FillCenterConfig(s);
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 4;
        s.NumberDropsPerLoadLevel = 8;
        s.SensorStand = 1;
        s.Manufacturer = 0;
        s.CurrentProcedure = 4;
        s.CurrentProcStep = 43;
        s.DeviceOwner = "State DOT";
        s.DeviceSerialNumber = "8002-061";
        s.LoadCellRefTrials = 1;
        for (int k = 0; k < 32; ++k) {
            s.LoadCell.Trial(0).DropData(k) = 100 + k;
            s.LoadCell.Trial(0).RefDropData(k) = 99.5 + k;
        }
        s.LoadCell.Trial(0).Gain = 1.0012;
        s.LoadCell.Trial(0).AdjFactor = 0.9988;
        for (int j = 0; j < 3; ++j) s.SensorData(j).InitialGain = 1.1 + 0.1 * j;
        calibdata::PDDXFile& warm = pages_.setup.warmUp;
        auto set = [&](const char* section, const char* key, const char* value) {
            warm.Sections()[section].Elements()[key].setValue(value);
        };
        set("Device Information", "DeviceDesignationName", "Dynatest 8002");
        set("Device Information", "DeviceSerialNumber", "8002-061");
        set("Device Information", "LoadCellSerialNumber", "LC-88");
        set("Device Information", "SensorSerialNumbers", "S1, S2, S3");
        set("Device Configuration", "NumberOfDeflectionSensors", "3");
        set("Device Configuration", "LoadPlateRadius", "150");
        set("Device Calibration", "LoadCellCalibrationCenterGain", "1.002");
        set("Device Calibration", "SensorCalibrationCenterGain", "1.1, 1.2, 1.3");
        calibdata::SaveInterimCal(s, pages_.pages);
        stored_ = dir_.path() / "InterimCal20050305" / "InterimCal.DDX";
        good_ = plat::readFileBytes(stored_);
        fs::create_directories(dir_.path() / "review");
    }
    void TearDown() override { calibdata::SetProgramVersion({}); }

    // A state as the review finds it, with a setup page whose readings of the center and FWD
    // configurations are the real ones.
    std::unique_ptr<calibdata::CalibState> reviewing(skmtest::RecordingPages& rec, calibdata::PDDXFile& center,
                                                     calibdata::PDDXFile& fwd) {
        auto s = std::make_unique<calibdata::CalibState>();
        s->ProgramFolder = dir_.path() / "review";
        s->SetupPending = true;
        calibdata::CalibState* target = s.get();
        rec.on["frmSetup.TakeCalCenterConfig"] = [target, &center, &rec](const std::string&) {
            TakeCheckedCenterConfig(*target, center, *rec.setup.checked, plat::Now());
        };
        rec.on["frmSetup.TakeFWDConfig"] = [target, &fwd, &rec](const std::string&) {
            TakeFWDConfig(*target, fwd, target->SensorCalibrationDate, *rec.setup.checked);
        };
        return s;
    }

    bool review(calibdata::CalibState& s, skmtest::RecordingPages& rec, const fs::path& file) {
        return RestoreForReview(s, rec.setup, &rec.results, file.string(), ReviewLists{3, 6, 5});
    }

    // Reviews a variant of the save, as ExpectedOutcome says it goes: refused in one message
    // naming the file and the key, nothing taken, no page called and the file as it was; or
    // reviewed. Returns the reviewed state, or nullptr for a refused variant.
    std::unique_ptr<calibdata::CalibState> reviewVariant(const skmtest::SaveVariant& v) {
        std::ofstream(stored_, std::ios::binary | std::ios::trunc) << v.text;
        skmtest::RecordingPages rec;
        calibdata::PDDXFile center, fwd;
        auto s = reviewing(rec, center, fwd);
        const calibdata::CalibState before = *s;
        fakes_.box.asked.clear();
        const bool ok = review(*s, rec, stored_);
        if (skmtest::ExpectedOutcome(v) != skmtest::SaveOutcome::Refused) {
            EXPECT_TRUE(ok) << (fakes_.box.asked.empty() ? "" : fakes_.box.asked[0].text);
            return ok ? std::move(s) : nullptr;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(fakes_.box.asked.size(), 1u);
        if (!fakes_.box.asked.empty()) {
            const std::string& text = fakes_.box.asked[0].text;
            EXPECT_THAT(text, ::testing::HasSubstr(stored_.string()));
            if (!v.key.empty()) {
                EXPECT_THAT(text, ::testing::HasSubstr("Key \"" + v.key + "\""));
            }
            EXPECT_THAT(text, ::testing::HasSubstr("Key \""));
            // A moved key: the section it was found in, beside the one it belongs in.
            if (v.kind == skmtest::SaveVariant::Kind::Moved) {
                EXPECT_THAT(text, ::testing::HasSubstr(v.what.substr(v.what.find('['))));
            }
        }
        EXPECT_EQ(plat::readFileBytes(stored_), v.text);
        EXPECT_TRUE(rec.log.empty());
        calibdata::CalibState unchanged = before;
        unchanged.ErrMsgNumber = s->ErrMsgNumber;
        unchanged.ErrMsgTitle = s->ErrMsgTitle;
        unchanged.ErrMsgText = s->ErrMsgText;
        EXPECT_TRUE(*s == unchanged);
        return nullptr;
    }

    skmtest::TempDir dir_;
    plat::ScopedFakeSeams fakes_;
    skmtest::RecordingPages pages_;
    std::unique_ptr<calibdata::CalibState> saved_ = std::make_unique<calibdata::CalibState>();
    fs::path stored_;
    std::string good_;
};

TEST_F(ReviewOfASave, EveryKeyIsReviewedOrTheFileRefusedInOneMessage) {
    auto reviewed = [&](calibdata::CalibState& s) {
        // What the review brings back of the saved calibration.
        EXPECT_EQ(s.NumberLoadLevels, 4);
        EXPECT_EQ(s.NumberDropsPerLoadLevel, 8);
        EXPECT_EQ(s.SensorStand, 1);
        EXPECT_EQ(s.NumberOfDeflectionSensors, 3);
        EXPECT_TRUE(s.SetupDone);
        EXPECT_FALSE(s.SetupPending);
    };
    std::unique_ptr<calibdata::CalibState> whole;
    {
        skmtest::RecordingPages rec;
        calibdata::PDDXFile center, fwd;
        auto s = reviewing(rec, center, fwd);
        ASSERT_TRUE(review(*s, rec, stored_)) << (fakes_.box.asked.empty() ? "" : fakes_.box.asked[0].text);
        reviewed(*s);
        whole = std::make_unique<calibdata::CalibState>(*s);
        EXPECT_EQ(s->PDDXVersionNumber, "1.0");
        EXPECT_EQ(s->DecimalSymbol, ".");
        EXPECT_EQ(s->DeviceOwner, "State DOT");
        EXPECT_EQ(s->SensorData(2).InitialGain, 1.3);
        EXPECT_EQ(s->ReferenceLoadCellCalibrationCoefficients(1), 10000.5);
        EXPECT_EQ(s->AccelNewSlopeFactor, 1.0025);
        EXPECT_EQ(s->ShuntCalibrationMultiplier, 1.5);
        EXPECT_EQ(s->CalibrationCenterOperator, "J. Marsh");
    }
    auto variants = skmtest::SaveVariants(good_, "FWD Calibration Center", "NumberLoadLevels", "3");
    ASSERT_GT(variants.size(), 300u);
    // As editors leave it too: with a byte-order mark, a heading whose "]" is missing, a key
    // given again after such a heading of its own section.
    for (const auto& more : {skmtest::MarkedSaveVariants(good_), skmtest::UnclosedHeadingVariants(good_)})
        variants.insert(variants.end(), more.begin(), more.end());
    // Each key moved under the heading of another section, or its number written with a
    // decimal comma: never taken as missing, never read as another number.
    for (skmtest::SaveVariant& v : skmtest::EditedSaveVariants(good_))
        if (v.kind == skmtest::SaveVariant::Kind::Moved || v.kind == skmtest::SaveVariant::Kind::DecimalComma)
            variants.push_back(std::move(v));
    for (const skmtest::SaveVariant& v : variants) {
        SCOPED_TRACE(v.what);
        const auto s = reviewVariant(v);
        if (!s) continue;
        reviewed(*s);
        if (v.kind == skmtest::SaveVariant::Kind::Marked || v.kind == skmtest::SaveVariant::Kind::HeadingUnclosed) {
            // A mark is no part of the file, and a heading heads its section without its "]":
            // the review is the save's own. The review's own
            // names are made anew for each review.
            calibdata::CalibState expected = *whole;
            expected.InterimFileName = s->InterimFileName;
            expected.InterimBaseName = s->InterimBaseName;
            expected.InterimCenterConfigPath = s->InterimCenterConfigPath;
            EXPECT_TRUE(*s == expected);
        }
    }
}

// A save without its version line (an earlier build's, the line deleted by an editor, its
// first section renamed or removed) is held to the keys of a save with it: the save alone and
// with every key in turn removed besides, each review is refused in one message naming the
// file and the key, nothing taken and the file as it was, or the calibration is reviewed
// whole, as from the save itself. Only what a save leaves out may be missing, and its absence
// means what the save meant by it: an element the FWD's own file did not give, a folder that
// was never set; the keys not read back change nothing.
TEST_F(ReviewOfASave, ASaveWithoutItsVersionIsReviewedWholeOrRefusedInOneMessage) {
    std::unique_ptr<calibdata::CalibState> whole;
    {
        skmtest::RecordingPages rec;
        calibdata::PDDXFile center, fwd;
        whole = reviewing(rec, center, fwd);
        ASSERT_TRUE(review(*whole, rec, stored_)) << (fakes_.box.asked.empty() ? "" : fakes_.box.asked[0].text);
    }
    const std::map<std::string, void (*)(calibdata::CalibState&)> absenceMeans = {
        {"SensorSerialNumbers",
         [](calibdata::CalibState& s) {
             for (int j = 0; j < s.NumberOfDeflectionSensors; ++j) s.SensorData(j).Serial.clear();
         }},
        {"LoadCellSerialNumber", [](calibdata::CalibState& s) { s.LoadCell.Serial.clear(); }},
        {"DeviceDesignationName", [](calibdata::CalibState& s) { s.DeviceDesignationName.clear(); }},
    };
    const auto variants = skmtest::VersionlessVariants(good_);
    ASSERT_TRUE(std::any_of(variants.begin(), variants.end(), [](const skmtest::SaveVariant& v) {
        return v.kind == skmtest::SaveVariant::Kind::SectionRenamed;
    }));
    for (const skmtest::SaveVariant& v : variants) {
        SCOPED_TRACE(v.what);
        const auto s = reviewVariant(v);
        if (!s) continue;
        calibdata::CalibState expected = *whole;
        if (const auto means = absenceMeans.find(v.key); means != absenceMeans.end()) means->second(expected);
        // The review's own names are made anew for each review.
        expected.InterimFileName = s->InterimFileName;
        expected.InterimBaseName = s->InterimBaseName;
        expected.InterimCenterConfigPath = s->InterimCenterConfigPath;
        EXPECT_TRUE(*s == expected);
    }
}

// The stored file is read from disk once: the setup page takes the center and the FWD from the
// text that was checked, and every later step takes its values from it too, though the file
// on disk is replaced while the review runs.
TEST_F(ReviewOfASave, EveryStepTakesItsValuesFromTheTextReadAndCheckedOnce) {
    const std::size_t at = good_.find("NumberLoadLevels=4\r\n");
    ASSERT_NE(at, std::string::npos);
    std::string changed = good_;
    changed.replace(at, 18, "NumberLoadLevels=3");
    skmtest::RecordingPages rec;
    calibdata::PDDXFile center, fwd;
    auto s = reviewing(rec, center, fwd);
    const auto take = rec.on["frmSetup.TakeCalCenterConfig"];
    rec.on["frmSetup.TakeCalCenterConfig"] = [&](const std::string& f) {
        take(f);
        std::ofstream(stored_, std::ios::binary | std::ios::trunc) << changed;
    };
    ASSERT_TRUE(review(*s, rec, stored_)) << (fakes_.box.asked.empty() ? "" : fakes_.box.asked[0].text);
    EXPECT_EQ(s->NumberLoadLevels, 4);
    EXPECT_EQ(s->NumberOfDeflectionSensors, 3);
    EXPECT_EQ(s->ShuntCalibrationMultiplier, 1.5);
    const auto logged = [&](const std::string& call) {
        return std::count(rec.log.begin(), rec.log.end(), call + "(" + stored_.string() + ")");
    };
    EXPECT_EQ(logged("frmSetup.TakeCalCenterConfig"), 1);
    EXPECT_EQ(logged("frmSetup.TakeFWDConfig"), 1);
    EXPECT_EQ(logged("frmSetup.ReadCalCenterConfig") + logged("frmSetup.ReadFWDConfig"), 0);
}

// A date of the FWD's data set at the head of a save is one rule for the check of the save and
// the FWD page that reads it back: every form the check takes the page takes, as the same day,
// and the save is reviewed; every form the check refuses refuses the review in one message
// naming the key, never a save that passes its check and is then refused by the page.
TEST_F(ReviewOfASave, TheDataSetsDatesAreOneRuleForTheCheckAndThePage) {
    const std::string heading = "[Device Calibration]\r\n";
    const std::size_t at = good_.find(heading);
    ASSERT_NE(at, std::string::npos);
    for (const char* key : {"LoadCellCalibrationCenterDate", "SensorCalibrationCenterDate"}) {
        for (const skmtest::DateForm& form : skmtest::DateForms()) {
            SCOPED_TRACE(std::string(key) + "=" + form.text);
            std::string text = good_;
            text.insert(at + heading.size(), std::string(key) + "=" + form.text + "\r\n");
            // The check of the save.
            const auto problem = calibdata::CheckStoredCalibrationText(text);
            EXPECT_EQ(!problem.has_value(), form.is.has_value()) << (problem ? problem->problem : "");
            if (problem) {
                EXPECT_EQ(problem->key, key);
            }
            // The FWD page's reading of the same text.
            auto page = std::make_unique<calibdata::CalibState>();
            calibdata::PDDXFile fwd;
            plat::DateTime sensorDate{};
            bool taken = true;
            try {
                TakeFWDConfig(*page, fwd, sensorDate, calibdata::PDDXSource::parse(text, stored_.string()));
            } catch (const std::exception&) {
                taken = false;
            }
            EXPECT_EQ(taken, form.is.has_value());
            if (taken && form.is) {
                EXPECT_EQ(std::string(key) == "SensorCalibrationCenterDate" ? sensorDate
                                                                            : page->LoadCell.CalibrationCenterDate,
                          *form.is);
            }
            // The review of the save: taken whole, or refused at once naming the key.
            std::ofstream(stored_, std::ios::binary | std::ios::trunc) << text;
            skmtest::RecordingPages rec;
            calibdata::PDDXFile center, fwdPage;
            auto s = reviewing(rec, center, fwdPage);
            fakes_.box.asked.clear();
            EXPECT_EQ(review(*s, rec, stored_), form.is.has_value())
                << (fakes_.box.asked.empty() ? "" : fakes_.box.asked[0].text);
            if (!form.is) {
                ASSERT_EQ(fakes_.box.asked.size(), 1u);
                EXPECT_THAT(fakes_.box.asked[0].text, ::testing::HasSubstr("Key \"" + std::string(key) + "\""));
                EXPECT_TRUE(rec.log.empty());
            }
        }
    }
}

TEST_F(ReviewOfASave, TheRecordIsFoundAndReviewedWhateverTheCaseOfItsName) {
    for (const char* name : {"DARAveibrationRecord 05-Mar-2005.ddx", "daraveibrationrecord 05-mar-2005.DDX",
                             "DARAVEIBRATIONRECORD 05-MAR-2005.Ddx"}) {
        SCOPED_TRACE(name);
        const fs::path folder = dir_.path() / "stored";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(stored_, folder / name);
        const std::optional<fs::path> found = StoredCalibrationIn(folder);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->filename().string(), name);
        skmtest::RecordingPages rec;
        calibdata::PDDXFile center, fwd;
        auto s = reviewing(rec, center, fwd);
        fakes_.box.asked.clear();
        EXPECT_TRUE(review(*s, rec, *found)) << (fakes_.box.asked.empty() ? "" : fakes_.box.asked[0].text);
        EXPECT_EQ(s->NumberLoadLevels, 4);
    }
}

}  // namespace
