// The FWD data step without its page: the start (a drop review's return, a trial the records
// cannot keep, a fresh trial, a trial resumed from the interim calibration, for the sensors
// and the load cell), what follows an accepted step, and the trial's reports.
#include "calibdata/CalibState.h"
#include "fwddata/FWDDataStep.h"
#include "fwddata/TrialReport.h"
#include "platform/FakeSeams.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace fwddata;

namespace fs = std::filesystem;

namespace {

namespace ProcedureCode = calibdata::ProcedureCode;
namespace StepCode = calibdata::StepCode;

// Fixture for the step tests: each test gets a temporary program folder, fake seams whose message
// box, clock and printer the checks read, a fresh CalibState on the heap and recording pages whose
// log the accept test compares.
class FWDDataStepTest : public testing::Test {
protected:
    skmtest::TempDir dir;
    plat::ScopedFakeSeams seams;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    skmtest::RecordingPages rec;

    // Runs before each test and again at the top of every case loop, so each case starts from two
    // sensors, one load level of three drops and reference peaks 10, 20, 30; fields it does not
    // touch, such as FlagUnacceptedTrial, keep the previous case's value unless the loop sets
    // them.
    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ProgramFolder = dir.path();
        s.InterimBaseName = "InterimCal20240315";
        s.InterimFileName = "InterimCal20240315.DDX";
        s.EnglishUnits = true;
        s.NumberOfDeflectionSensors = 2;
        s.NumberLoadLevels = 1;
        s.NumberDropsPerLoadLevel = 3;
        s.TotalDrops = 3;
        for (int i = 0; i < 3; ++i) s.RefPeaks(i) = 10.0 * (i + 1);
        // Reports are written into this folder, so it must exist before a step can be accepted.
        fs::create_directories(dir.path() / "InterimCal20240315");
    }
    // The interim calibration file that starting or accepting a step saves; the tests check for it
    // on disk.
    fs::path interimFile() const { return dir.path() / "InterimCal20240315.DDX"; }
};

TEST_F(FWDDataStepTest, TheStartOfTheStep) {
    struct Case {
        const char* name;
        std::int32_t procedure;
        bool dropReview, resumed;
        std::int16_t trialsBefore;
        FWDDataStart outcome;
        std::int16_t trialsAfter;  // the count of the trial's kind
        std::int32_t step;         // 0: as it was (7)
        bool saved;
        std::vector<double> refPeaks;  // of the opened slot (and state.RefPeaks), empty: none opened
    };
    // Fresh trials copy the reference peaks 10, 20, 30 into the next slot. Resumed trials keep the
    // peaks 1, 2, 3 that their record already holds. A fifth trial, or a resumed trial with no
    // record (zero trials before), is refused.
    const Case cases[] = {
        {"a fresh sensor trial", ProcedureCode::SensorReference, false, false, 0, FWDDataStart::Started, 1,
         StepCode::SensorRefFWDData, true, {10, 20, 30}},
        {"a second sensor trial", ProcedureCode::SensorReference, false, false, 1, FWDDataStart::Started, 2,
         StepCode::SensorRefFWDData, true, {10, 20, 30}},
        {"a fresh load cell trial", ProcedureCode::LoadCell, false, false, 1, FWDDataStart::Started, 2,
         StepCode::LoadCellFWDData, true, {10, 20, 30}},
        {"a sensor trial resumed", ProcedureCode::SensorReference, false, true, 2, FWDDataStart::Started, 2,
         StepCode::SensorRefFWDData, true, {1, 2, 3}},
        {"a load cell trial resumed", ProcedureCode::LoadCell, false, true, 1, FWDDataStart::Started, 1,
         StepCode::LoadCellFWDData, true, {1, 2, 3}},
        {"a return from a drop review", ProcedureCode::SensorReference, true, true, 1, FWDDataStart::DropReviewReturn,
         1, 0, false, {}},
        {"a fifth trial", ProcedureCode::SensorReference, false, false, 4, FWDDataStart::Refused, 4, 0, false, {}},
        {"a resumed trial the records do not hold", ProcedureCode::LoadCell, false, true, 0, FWDDataStart::Refused, 0,
         0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        calibdata::CalibState& s = *state;
        s.CurrentProcedure = c.procedure;
        // Step 7 is a sentinel: refused and drop-review cases must leave it as it is, which the
        // step == 0 entries express.
        s.CurrentProcStep = 7;
        s.DropReviewMode = c.dropReview;
        s.FlagUnacceptedTrial = c.resumed;
        s.FWDDataStepActive = false;
        // Both counts get the same value, so whichever kind the procedure selects starts at
        // trialsBefore.
        s.RefTrials = s.LoadCellRefTrials = c.trialsBefore;
        // A resumed trial's record holds its own reference peaks.
        if (c.trialsBefore >= 1 && c.trialsBefore <= 4)
            for (int i = 0; i < 3; ++i) {
                // The trial at index trialsBefore - 1 is the one a resumed start reopens. For
                // example, with trialsBefore 2 slot 1 gets peaks 1, 2, 3, while a fresh start
                // opens slot 2 and writes 10, 20, 30 there.
                s.SensorData(0).RefTrial(c.trialsBefore - 1).RefDropData(i) = i + 1;
                s.LoadCell.Trial(c.trialsBefore - 1).RefDropData(i) = i + 1;
            }
        // Removing the file first means `saved` reflects only what this start wrote.
        fs::remove(interimFile());
        // A refusal must leave the whole state equal to this copy.
        const calibdata::CalibState before = s;

        const FWDDataStartResult r = StartFWDDataStep(s, rec.pages);
        EXPECT_EQ(r.outcome, c.outcome);
        // The loadCell flag follows the procedure in every outcome, refused ones included.
        EXPECT_EQ(r.loadCell, c.procedure == ProcedureCode::LoadCell);
        const std::int16_t count = c.procedure == ProcedureCode::LoadCell ? s.LoadCellRefTrials : s.RefTrials;
        EXPECT_EQ(count, c.trialsAfter);
        EXPECT_EQ(s.CurrentProcStep, c.step == 0 ? 7 : c.step);
        EXPECT_EQ(fs::exists(interimFile()), c.saved);
        switch (c.outcome) {
        case FWDDataStart::Refused:
            EXPECT_FALSE(r.refusal.empty());
            EXPECT_TRUE(s == before);
            break;
        case FWDDataStart::DropReviewReturn:
            EXPECT_TRUE(s.FWDDataStepActive);
            EXPECT_TRUE(s.PlotsNotViewed);
            EXPECT_FALSE(s.DropReviewMode);
            break;
        case FWDDataStart::Started:
            // The trial number in the result is the kind's new count, for example 2 after one
            // earlier sensor trial.
            EXPECT_EQ(r.trial, c.trialsAfter);
            EXPECT_TRUE(s.FlagUnacceptedTrial);
            EXPECT_TRUE(s.FWDDataStepActive);
            EXPECT_EQ(s.TotalDrops, 3);
            // A sensor trial opens the same slot for each of the two sensors, while a load cell
            // trial opens only its own slot; both must hold the expected peaks.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(s.RefPeaks(i), c.refPeaks[i]) << i;
                if (c.procedure == ProcedureCode::LoadCell) {
                    EXPECT_EQ(s.LoadCell.Trial(count - 1).RefDropData(i), c.refPeaks[i]) << i;
                } else {
                    for (int k = 0; k < 2; ++k)
                        EXPECT_EQ(s.SensorData(k).RefTrial(count - 1).RefDropData(i), c.refPeaks[i]) << k << "," << i;
                }
            }
            break;
        }
        // No outcome shows a box; refusals travel back in the result's text.
        EXPECT_TRUE(seams.box.asked.empty());
    }
}

TEST_F(FWDDataStepTest, WhatFollowsAnAcceptedStep) {
    struct Case {
        std::int32_t procedure;
        std::int16_t trials;  // of the kind, the accepted one counted
        bool unaccepted;      // FlagUnacceptedTrial when accepted
        AfterFWDData next;
        std::int32_t step;  // after
        bool flagAfter;
        std::size_t reports;  // written into the interim folder
        skmtest::Log log;
    };
    const Case cases[] = {
        {ProcedureCode::SensorReference, 1, true, AfterFWDData::Review, 43, true, 0,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmRefReview.BringToFront", "frmRefReview.Start"}},
        {ProcedureCode::SensorReference, 2, false, AfterFWDData::Review, 43, false, 0,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmRefReview.BringToFront"}},
        {ProcedureCode::LoadCell, 1, true, AfterFWDData::NextLoadCellTrial, 52, false, 1,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.cmdCalLoadCell_Click"}},
        {ProcedureCode::LoadCell, 2, true, AfterFWDData::LoadCellResults, 53, false, 1,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmResults.BringToFront", "frmResults.SelectLoadCellOption",
          "frmResults.FocusAcceptLoadCell"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.procedure) + "/" + std::to_string(c.trials));
        SetUp();
        // The folder is emptied so the count of reports below covers only this accept.
        fs::remove_all(dir.path() / "InterimCal20240315");
        fs::create_directories(dir.path() / "InterimCal20240315");
        fs::remove(interimFile());
        calibdata::CalibState& s = *state;
        s.CurrentProcedure = c.procedure;
        s.CurrentProcStep = c.procedure == ProcedureCode::LoadCell ? StepCode::LoadCellFWDData : StepCode::SensorRefFWDData;
        s.RefTrials = s.LoadCellRefTrials = c.trials;
        s.FlagUnacceptedTrial = c.unaccepted;
        // Both flags start out true so the checks below show that accepting clears them.
        s.FWDDataStepActive = s.DropReviewMode = true;
        // AfterFWDDataOf must predict the same next move that AcceptFWDDataStep returns.
        EXPECT_EQ(AfterFWDDataOf(s), c.next);
        // The log is cleared so that only the page calls made by the accept are compared.
        rec.log.clear();
        EXPECT_EQ(AcceptFWDDataStep(s, rec.pages, "/fwd/T1.F25"), c.next);
        EXPECT_EQ(rec.log, c.log);
        EXPECT_EQ(s.CurrentProcStep, c.step);
        EXPECT_EQ(s.FlagUnacceptedTrial, c.flagAfter);
        EXPECT_FALSE(s.FWDDataStepActive);
        EXPECT_FALSE(s.DropReviewMode);
        EXPECT_TRUE(fs::exists(interimFile()));
        std::size_t reports = 0;
        // Report names depend on the state and the fake clock's time. Sensor cases expect none on
        // disk and load cell cases one.
        for (const std::string& name : TrialReportNames(s, seams.clock.current))
            reports += fs::is_regular_file(dir.path() / "InterimCal20240315" / name);
        EXPECT_EQ(reports, c.reports);
        EXPECT_TRUE(seams.box.asked.empty());
    }
    // A procedure that is neither sensor nor load cell has nothing to follow.
    state->CurrentProcedure = ProcedureCode::TriggerLevel;
    EXPECT_EQ(AfterFWDDataOf(*state), AfterFWDData::Nothing);
}

// The reports of a sensor trial (one per sensor) and of a load cell trial, printed when
// AutoPrint is set; a report that cannot be written is told and the others still written.
TEST_F(FWDDataStepTest, TheReportsAreWrittenAndPrinted) {
    struct Case {
        std::int32_t procedure;
        bool autoPrint;
        int written;
    };
    const Case cases[] = {
        {ProcedureCode::SensorReference, false, 2},
        {ProcedureCode::SensorReference, true, 2},
        {ProcedureCode::LoadCell, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.procedure) + (c.autoPrint ? ", printed" : ""));
        fs::remove_all(dir.path() / "InterimCal20240315");
        fs::create_directories(dir.path() / "InterimCal20240315");
        state->CurrentProcedure = c.procedure;
        // One trial of each kind, so the reports describe the first trial.
        state->RefTrials = state->LoadCellRefTrials = 1;
        // The sensor report is one per sensor, so both sensors need serials.
        state->SensorData(0).Serial = "S1";
        state->SensorData(1).Serial = "S2";
        state->AutoPrint = c.autoPrint;
        // Jobs are cleared per case so the count checked is this call's alone.
        seams.printer.jobs.clear();
        // The return value is the number of reports that reached the disk.
        EXPECT_EQ(WriteFWDDataReports(*state, "/fwd/T1.F25"), c.written);
        int files = 0;
        for (const std::string& name : TrialReportNames(*state, seams.clock.current))
            files += fs::is_regular_file(dir.path() / "InterimCal20240315" / name);
        EXPECT_EQ(files, c.written);
        // Each written report is printed once when AutoPrint is set, and none are printed
        // otherwise.
        EXPECT_EQ(seams.printer.jobs.size(), c.autoPrint ? static_cast<std::size_t>(c.written) : 0u);
        EXPECT_TRUE(seams.box.asked.empty());
    }
    // A report whose name is taken by a folder is told; the other is written.
    fs::remove_all(dir.path() / "InterimCal20240315");
    fs::create_directories(dir.path() / "InterimCal20240315");
    state->CurrentProcedure = ProcedureCode::SensorReference;
    state->AutoPrint = false;
    // Names are taken before writing so one of them can be blocked; two sensors give two names.
    const std::vector<std::string> names = TrialReportNames(*state, seams.clock.current);
    ASSERT_EQ(names.size(), 2u);
    // A folder under the first report's name makes writing that report fail.
    fs::create_directories(dir.path() / "InterimCal20240315" / names[0]);
    EXPECT_EQ(WriteFWDDataReports(*state, "/fwd/T1.F25"), 1);
    // The failure is told in exactly one box whose text names the blocked report.
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find(names[0]), std::string::npos) << seams.box.asked[0].text;
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "InterimCal20240315" / names[1]));
}

}  // namespace
