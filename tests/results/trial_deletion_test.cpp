// Deleting trials: the map of the remaining trials, the confirmations' lists, the records
// compacted field by field, the trial files renumbered in the interim folder, the final
// gains after relative trials are deleted, and a failure during the renumbering that
// leaves the interim folder and the interim file as they were.
#include "calibdata/InterimCal.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "results/TrialDeletion.h"
#include "tests/results/ResultsFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using skmtest::readFile;
using skmtest::writeFile;

namespace {

using results::TrialKind;

// Collects only the bare file names, in a set, so two listings compare regardless of order and a
// name can be searched for text such as a trial number.
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Each slot of the returned array holds the old zero-based index that fills that slot after
// deletion, or -1 when it stays empty, and n gets the remaining count. For example, deleting index
// 1 of three trials keeps 0 and 2, giving {0, 2, -1, -1} and n = 2. Deleting the only trial gives
// all -1 and n = 0.
TEST(TrialMap, RemainingTrialsInOrder) {
    int n = 0;
    EXPECT_EQ(results::TrialMap({false, true, false, false}, 3, n), (std::array<int, 4>{0, 2, -1, -1}));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(results::TrialMap({true, true, false, false}, 4, n), (std::array<int, 4>{2, 3, -1, -1}));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(results::TrialMap({true, false, false, false}, 1, n), (std::array<int, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(n, 0);
}

// Trial numbers here are one-based. The last one is joined with "&" and any earlier ones with
// commas.
TEST(DeletionLists, LoadCellAndGroups) {
    EXPECT_EQ(results::LoadCellDeletionList({3}), "Trial 3");
    EXPECT_EQ(results::LoadCellDeletionList({1, 2}), "Trials 1 & 2");
    EXPECT_EQ(results::LoadCellDeletionList({1, 3, 4}), "Trials 1, 3 & 4");
    EXPECT_EQ(results::LoadCellDeletionList({1, 2, 3}), "Trials 1, 2 & 3");

    // count is the number of existing trials. box0 and box1 are the two check boxes, and list,
    // flags and close are the choice expected back.
    struct Case {
        int count, box0, box1;
        const char* list;
        results::TrialFlags flags;
        bool close;
    };
    // The table shows box0 choosing trials 1 and 2 and box1 choosing 3 and 4, each only as far as
    // count reaches. With three trials and both boxes ticked, this list gives "Trials 1, 2, and
    // 3", with a comma before "and", unlike the load cell list's "1, 2 & 3". With no box ticked
    // and two trials, close is true. Ticking box1 when there are only two trials gives an empty
    // list and no flags, and close stays false.
    const Case cases[] = {
        {2, 0, 0, "", {}, true},
        {1, 1, 0, "Trial 1", {true, false, false, false}, false},
        {4, 1, 0, "Trials 1 & 2", {true, true, false, false}, false},
        {3, 0, 1, "Trial 3", {false, false, true, false}, false},
        {3, 1, 1, "Trials 1, 2, and 3", {true, true, true, false}, false},
        {4, 0, 1, "Trials 3 & 4", {false, false, true, true}, false},
        {4, 1, 1, "Trials 1, 2, 3 & 4", {true, true, true, true}, false},
        {2, 0, 1, "", {}, false},
    };
    // The streamed count and box values name the failing row.
    for (const Case& c : cases) {
        const results::GroupChoice g = results::GroupDeletionChoice(c.count, c.box0, c.box1);
        EXPECT_EQ(g.list, c.list) << c.count << c.box0 << c.box1;
        EXPECT_EQ(g.flags, c.flags) << c.count << c.box0 << c.box1;
        EXPECT_EQ(g.close, c.close) << c.count << c.box0 << c.box1;
    }
}

// Gives each deletion test a calibration state and an interim folder filled with trials whose
// files and records show which trial they came from.
class DeletionTest : public skmtest::ResultsFixture {
protected:
    // Load cell (or reference) trials 1..count with their drop files ("<prefix>t-HhDd.txt",
    // holding "t h d") and reports ("LC"/"RF" + t); records marked by the trial number.
    void trials(TrialKind kind, int count) {
        // The prefix names the drop files and the stem names the report extension, so ".LC2" or
        // ".RF2".
        const std::string prefix = kind == TrialKind::LoadCell ? "LoadCell" : "Reference";
        const std::string stem = kind == TrialKind::LoadCell ? "LC" : "RF";
        // Each trial gets four drop files, heights 1 to 2 times drops 1 to 2, each holding "t h
        // d". After renumbering, a file's content still tells which trial it was: "3 2 1" in
        // LoadCell2-H2D1.txt means trial 3 moved to 2.
        for (int t = 1; t <= count; ++t) {
            for (int h = 1; h <= 2; ++h)
                for (int d = 1; d <= 2; ++d)
                    writeFile(interim / (prefix + std::to_string(t) + "-H" + std::to_string(h) + "D" + std::to_string(d) + ".txt"),
                              std::to_string(t) + " " + std::to_string(h) + " " + std::to_string(d));
            writeFile(interim / ("FWD123 05-03-2005." + stem + std::to_string(t)), "report " + std::to_string(t));
            // Every field is derived from t so the compacted records can be compared field by
            // field. Trial 2, for example, gets Gain 1.002, AdjFactor 2, StdErr 0.2 and Position
            // 2.
            if (kind == TrialKind::LoadCell) {
                calibdata::TrialRec& r = state->LoadCell.Trial(t - 1);
                r.Gain = 1 + t / 1000.0;
                r.AdjFactor = t;
                r.StdErr = t / 10.0;
                r.Position = static_cast<std::int16_t>(t);
                r.HeightMean(1) = t * 100;
                r.HeightStdDev(1) = t * 0.1;
                r.DropData(3) = t * 10;
                r.RefDropData(3) = t * 11;
            } else {
                state->RefTrialStats(t - 1).Avg = t;
                for (int sn = 0; sn < 12; ++sn) {
                    calibdata::TrialRec& r = state->SensorData(sn).RefTrial(t - 1);
                    r.Gain = 1 + t / 1000.0;
                    r.AdjFactor = 1 + t / 1000.0;
                    r.Position = static_cast<std::int16_t>(10 * t + sn);
                    r.DropData(0) = t * 10;
                    r.RefDropData(0) = t * 10;
                    r.HeightMean(0) = t;
                }
            }
        }
        if (kind == TrialKind::LoadCell) state->LoadCellRefTrials = static_cast<std::int16_t>(count);
        else state->RefTrials = static_cast<std::int16_t>(count);
    }
    // Indexes are zero-based into the ToDelete arrays, so flagging {1} marks trial 2.
    void flag(TrialKind kind, std::initializer_list<int> indexes) {
        for (int i : indexes) {
            if (kind == TrialKind::LoadCell) state->LoadCellTrialToDelete(i) = true;
            else if (kind == TrialKind::Reference) state->RefTrialToDelete(i) = true;
            else state->RelTrialToDelete(i) = true;
        }
    }
    // Counts calls of the view callback passed to DeleteTrials. A successful deletion is expected
    // to run it once.
    int viewRuns = 0;
    // The real file operations are the default. A test passes its own FileOps to make a step fail.
    bool remove(TrialKind kind, const results::FileOps& ops = results::FileOps::Real()) {
        return results::DeleteTrials(*state, fakes.pages, kind, [this] { ++viewRuns; }, ops);
    }
};

TEST_F(DeletionTest, LoadCellTrial2Of3) {
    trials(TrialKind::LoadCell, 3);
    const calibdata::TrialRec third = state->LoadCell.Trial(2);
    const calibdata::TrialRec first = state->LoadCell.Trial(0);
    // Trial 1 precedes the deleted trial, so its files must not be rewritten, and their
    // modification time must stay the same.
    const auto firstTime = fs::last_write_time(interim / "LoadCell1-H1D1.txt");
    flag(TrialKind::LoadCell, {1});
    ASSERT_TRUE(remove(TrialKind::LoadCell));
    EXPECT_EQ(state->LoadCellRefTrials, 2);
    EXPECT_EQ(state->LoadCell.Trial(0), first);
    EXPECT_EQ(state->LoadCell.Trial(1), third);  // every field, Position and heights included
    EXPECT_EQ(state->LoadCell.Trial(2), third);  // from the new count up the old content stays
    EXPECT_EQ(readFile(interim / "LoadCell2-H2D1.txt"), "3 2 1");
    EXPECT_EQ(readFile(interim / "FWD123 05-03-2005.LC2"), "report 3");
    EXPECT_EQ(readFile(interim / "LoadCell1-H1D1.txt"), "1 1 1");
    EXPECT_EQ(fs::last_write_time(interim / "LoadCell1-H1D1.txt"), firstTime);
    // The old last trial's number must be gone from every name, because its files were renamed
    // down rather than copied.
    for (const auto& name : listing(interim)) EXPECT_EQ(name.find("LoadCell3"), std::string::npos) << name;
    EXPECT_FALSE(fs::exists(interim / "FWD123 05-03-2005.LC3"));
    // The safety copy exists only during the deletion, and a success leaves none behind.
    EXPECT_FALSE(fs::exists(dir.path() / results::kSafetyCopyName));
    EXPECT_EQ(viewRuns, 1);
    // The interim file was written again with the compacted records.
    EXPECT_EQ(plat::IniFile::load(dir.path() / state->InterimFileName).get("Device Calibration", "LoadCellRefTrials"),
              "2");
}

TEST_F(DeletionTest, LoadCellTrial3Of3AndTheOnlyOne) {
    trials(TrialKind::LoadCell, 3);
    flag(TrialKind::LoadCell, {2});
    ASSERT_TRUE(remove(TrialKind::LoadCell));
    EXPECT_EQ(state->LoadCellRefTrials, 2);
    EXPECT_EQ(readFile(interim / "LoadCell2-H1D1.txt"), "2 1 1");
    EXPECT_FALSE(fs::exists(interim / "LoadCell3-H1D1.txt"));
    EXPECT_FALSE(fs::exists(interim / "FWD123 05-03-2005.LC3"));

    // Clears the earlier flags before the second deletion, so only trials 1 and 2 are chosen.
    // Removing both leaves a count of 0 and no load cell file or report.
    state->LoadCellTrialToDelete = {};
    flag(TrialKind::LoadCell, {0, 1});
    ASSERT_TRUE(remove(TrialKind::LoadCell));
    EXPECT_EQ(state->LoadCellRefTrials, 0);
    for (const auto& name : listing(interim)) {
        EXPECT_EQ(name.find("LoadCell"), std::string::npos) << name;
        EXPECT_EQ(name.find(".LC"), std::string::npos) << name;
    }
}

TEST_F(DeletionTest, ReferenceTrials1And2OfFour) {
    trials(TrialKind::Reference, 4);
    const calibdata::TrialRec sensor5Trial4 = state->SensorData(4).RefTrial(3);
    flag(TrialKind::Reference, {0, 1});
    ASSERT_TRUE(remove(TrialKind::Reference));
    EXPECT_EQ(state->RefTrials, 2);
    calibdata::TrialRec moved = state->SensorData(4).RefTrial(1);
    // Slot 1 now holds old trial 4. Its Position still reads 24, trial 2's value, while the other
    // fields below came from trial 4.
    EXPECT_EQ(moved.Position, 10 * 2 + 4);  // the stand position stays with the trial number
    moved.Position = sensor5Trial4.Position;
    EXPECT_EQ(moved.DropData, sensor5Trial4.DropData);
    EXPECT_EQ(moved.HeightMean, sensor5Trial4.HeightMean);
    EXPECT_DOUBLE_EQ(moved.Gain, sensor5Trial4.Gain);
    // The statistics are recomputed for the remaining trials.
    EXPECT_DOUBLE_EQ(state->RefTrialStats(0).Avg, 1.003);
    // With every sensor's gain equal within a trial, the recomputed averages are the moved trials'
    // gains, 1 + 3/1000 and 1 + 4/1000. The Avg of 3 and 4 that the fixture wrote is not kept.
    EXPECT_DOUBLE_EQ(state->RefTrialStats(1).Avg, 1.004);
    // Old trial 3 became trial 1 and old report 4 became report 2.
    EXPECT_EQ(readFile(interim / "Reference1-H2D2.txt"), "3 2 2");
    EXPECT_EQ(readFile(interim / "FWD123 05-03-2005.RF2"), "report 4");
    EXPECT_FALSE(fs::exists(interim / "Reference3-H1D1.txt"));
    EXPECT_FALSE(fs::exists(interim / "FWD123 05-03-2005.RF4"));
}

TEST_F(DeletionTest, ReferenceTrial3OfThreeAndAMissingDropFile) {
    trials(TrialKind::Reference, 3);
    flag(TrialKind::Reference, {2});
    ASSERT_TRUE(remove(TrialKind::Reference));
    EXPECT_EQ(state->RefTrials, 2);
    EXPECT_EQ(readFile(interim / "Reference2-H1D1.txt"), "2 1 1");
    EXPECT_FALSE(fs::exists(interim / "Reference3-H1D1.txt"));

    // Trial 1 of the two, with a drop of trial 2 never recorded: the others still move.
    fs::remove(interim / "Reference2-H1D2.txt");
    state->RefTrialToDelete = {};
    flag(TrialKind::Reference, {0});
    ASSERT_TRUE(remove(TrialKind::Reference));
    // Trial 2's remaining drops move to trial 1 even though one of its files is missing.
    EXPECT_EQ(readFile(interim / "Reference1-H1D1.txt"), "2 1 1");
    EXPECT_EQ(readFile(interim / "Reference1-H2D2.txt"), "2 2 2");
    EXPECT_FALSE(fs::exists(interim / "Reference1-H1D2.txt"));  // the deleted trial's drop does not stay
    EXPECT_FALSE(fs::exists(interim / "Reference2-H1D1.txt"));
}

TEST_F(DeletionTest, RelativeTrials3And4RecomputeTheFinalGains) {
    state->SensorRefCalComplete = true;
    state->RelTrials = 4;
    state->RelCalCriteriaMet = true;
    for (int sn = 0; sn < 7; ++sn) {
        // Gain is 1 + 0.01t + 0.001sn. Keeping trials 0 and 1 makes the mean 1.005 + 0.001sn,
        // which the final gains must equal, replacing the stale 9.
        for (int t = 0; t < 4; ++t) state->SensorData(sn).RelTrial(t).Gain = 1.0 + 0.01 * t + 0.001 * sn;
        state->SensorData(sn).FinalGain = 9;  // as the four trials' mean would be stale
    }
    for (int t = 0; t < 4; ++t) state->RelTrialStats(t).Avg = 10 + t;
    SaveInterimCal(*state, fakes.pages);
    const auto before = listing(interim);
    flag(TrialKind::Relative, {2, 3});
    ASSERT_TRUE(remove(TrialKind::Relative));
    EXPECT_EQ(state->RelTrials, 2);
    EXPECT_FALSE(state->RelCalCriteriaMet);
    for (int sn = 0; sn < 7; ++sn) EXPECT_DOUBLE_EQ(state->SensorData(sn).FinalGain, 1.005 + 0.001 * sn) << sn;
    // Deleting relative trials leaves the interim folder's files as they were.
    EXPECT_EQ(listing(interim), before);

    // Trial 1 of the two: trial 2 moves to the front, field by field.
    state->RelTrialToDelete = {};
    // These distinct values mark trial 2 so its move to the front can be traced.
    state->SensorData(3).RelTrial(1).Position = 7;
    state->SensorData(3).RelTrial(1).DropData(39) = 4.5;
    state->RelTrialStats(1).SetAvg(7) = 2.5;
    state->RelTrialStats(1).StdError = 99;
    flag(TrialKind::Relative, {0});
    ASSERT_TRUE(remove(TrialKind::Relative));
    EXPECT_EQ(state->RelTrials, 1);
    EXPECT_EQ(state->SensorData(3).RelTrial(0).Position, 7);
    EXPECT_EQ(state->SensorData(3).RelTrial(0).DropData(39), 4.5);
    EXPECT_EQ(state->RelTrialStats(0).SetAvg(7), 2.5);
    // 11 is old trial 2's Avg, 10 + 1.
    EXPECT_EQ(state->RelTrialStats(0).Avg, 11);
    EXPECT_NE(state->RelTrialStats(0).StdError, 99);  // StdError stays with the number
    // Only old trial 2 remains, so sensor 3's final gain is its gain, 1 + 0.01 + 0.003.
    EXPECT_DOUBLE_EQ(state->SensorData(3).FinalGain, 1.013);

    state->RelTrialToDelete = {};
    flag(TrialKind::Relative, {0});
    ASSERT_TRUE(remove(TrialKind::Relative));
    // With no relative trial left, the final gain becomes 0.
    EXPECT_EQ(state->SensorData(3).FinalGain, 0.0);
}

TEST_F(DeletionTest, AFailureDuringTheRenumberingPutsEverythingBack) {
    trials(TrialKind::LoadCell, 3);
    flag(TrialKind::LoadCell, {0});
    SaveInterimCal(*state, fakes.pages);
    const std::string fileBefore = readFile(dir.path() / state->InterimFileName);
    std::map<std::string, std::string> filesBefore;
    for (const auto& name : listing(interim)) filesBefore[name] = readFile(interim / name);
    // A full copy of the state, compared after the failure to show every record was restored.
    const auto stateBefore = std::make_unique<calibdata::CalibState>(*state);

    results::FileOps ops = results::FileOps::Real();
    int renames = 0;
    // Keeps the real rename so the wrapper can forward to it.
    auto realRename = ops.rename;
    ops.rename = [&](const fs::path& from, const fs::path& to) {
        // The first two renames go through, so some files have already moved when the third
        // throws. The checks below show those moves undone.
        if (++renames == 3) throw plat::FileError(from, "Input/output error");
        realRename(from, to);
    };
    EXPECT_FALSE(remove(TrialKind::LoadCell, ops));

    std::map<std::string, std::string> filesAfter;
    for (const auto& name : listing(interim)) filesAfter[name] = readFile(interim / name);
    EXPECT_EQ(filesAfter, filesBefore);
    EXPECT_EQ(readFile(dir.path() / state->InterimFileName), fileBefore);
    EXPECT_TRUE(*state == *stateBefore);
    EXPECT_FALSE(fs::exists(dir.path() / results::kSafetyCopyName));
    // Exactly one message is shown. It carries the file error's text and tells the user the data
    // is as it was before the deletion.
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find("Input/output error"), std::string::npos);
    EXPECT_NE(seams.box.asked[0].text.find("as it was before the deletion"), std::string::npos);
}

// A symbolic link already sits under the safety copy's name, pointing at a directory holding one
// file.
TEST_F(DeletionTest, ASafetyCopyLinkIsRemovedWithoutFollowingIt) {
    trials(TrialKind::LoadCell, 2);
    const fs::path precious = dir.path() / "precious";
    fs::create_directories(precious);
    writeFile(precious / "keep.txt", "keep");
    fs::create_directory_symlink(precious, dir.path() / results::kSafetyCopyName);
    flag(TrialKind::LoadCell, {1});
    ASSERT_TRUE(remove(TrialKind::LoadCell));
    // Clearing the safety copy must not delete through the link, so the target keeps its file.
    EXPECT_EQ(readFile(precious / "keep.txt"), "keep");
    EXPECT_EQ(listing(precious).size(), 1u);
    // symlink_status inspects the link itself, so this checks the link is gone rather than its
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / results::kSafetyCopyName)));
}

}  // namespace
