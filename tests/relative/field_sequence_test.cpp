// The next step after a counted field relative trial, by procedure, trial count and the
// trials' gains.
#include "calibdata/CalibState.h"
#include "relative/FieldSequence.h"

#include <gtest/gtest.h>

#include <memory>

using namespace relative;

namespace {

// One row of the status table: the state's procedure and trial count, the counts and spread passed
// in, and the decision expected back.
struct Case {
    const char* name;
    int procedure;
    int relTrials;
    int tolerance, range;
    double gain1, gain2;  // trial 1 and 2 gains of every sensor (sensor 3 of 7 when replaced)
    double stdDev;
    int step;
    bool caption, ask252, fifth;
};

TEST(FieldSequence, RelativeCalibrationStatusTable) {
    constexpr int M = calibdata::ProcedureCode::MonthlyRelative, R = calibdata::ProcedureCode::ReplaceSensorRelative;
    // The gain cases show the 0.003 edge. For "monthly 2 agree", 1.0029 − 1.0 = 0.0029 gives step
    // 63. For "monthly 2 differ", 0.003 gives step 62 and asks message 252. A replacement's spread
    // behaves the same way: 0.0029 gives 73, while 0.003 gives 71.
    const Case cases[] = {
        {"monthly first", M, 0, 0, 0, 1, 1, 0, 61, true, false, false},
        {"monthly 1 clean", M, 1, 0, 0, 1, 1, 0, 69, false, false, false},
        {"monthly 1 tolerance", M, 1, 1, 0, 1, 1, 0, 61, false, false, false},
        {"monthly 1 range", M, 1, 0, 1, 1, 1, 0, 61, false, false, false},
        {"monthly 2 agree", M, 2, 3, 3, 1.0029, 1.0, 0, 63, false, false, false},
        {"monthly 2 differ by 0.003", M, 2, 0, 0, 0.003, 0.0, 0, 62, false, true, false},
        {"monthly 3", M, 3, 0, 0, 1, 1, 0, 61, false, false, false},
        {"monthly 4: no fifth trial", M, 4, 0, 0, 1, 1, 0, 69, false, false, true},
        {"replace first", R, 0, 0, 0, 1, 1, 0, 71, true, false, false},
        {"replace 1", R, 1, 0, 0, 1, 1, 0, 71, false, false, false},
        {"replace 2 agree", R, 2, 0, 0, 1.0029, 1.0, 0, 73, false, false, false},
        {"replace 2 differ by 0.003", R, 2, 0, 0, 0.003, 0.0, 0, 71, false, false, false},
        {"replace 3 small spread", R, 3, 0, 0, 1, 1, 0.0029, 73, false, false, false},
        {"replace 3 spread 0.003", R, 3, 0, 0, 1, 1, 0.003, 71, false, false, false},
        {"replace 4 small spread", R, 4, 0, 0, 1, 1, 0.001, 73, false, false, false},
        {"replace 4: no fifth trial", R, 4, 0, 0, 1, 1, 0.01, 79, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new, default state.
        auto s = std::make_unique<calibdata::CalibState>();
        s->CurrentProcedure = c.procedure;
        // The current step is derived from the procedure code as code × 10 + 2.
        s->CurrentProcStep = c.procedure * 10 + 2;
        s->RelTrials = static_cast<std::int16_t>(c.relTrials);
        s->NumberOfDeflectionSensors = 7;
        // In a replacement only index 2 (sensor 3) gets the case's gains. The others get trial
        // gains of 5.0 and 1.0, far apart, so only sensor 3 can make the trials agree. In a
        // monthly trial every sensor gets the case's gains.
        for (int i = 0; i < 7; ++i) {
            const bool replaced = c.procedure == R ? i == 2 : true;
            s->SensorData(i).RelTrial(0).Gain = replaced ? c.gain1 : 5.0;
            s->SensorData(i).RelTrial(1).Gain = replaced ? c.gain2 : 1.0;
        }
        // The counts and spread come from the case, and the third argument is fixed at 3.
        const StatusDecision d = RelativeCalibrationStatusFor(*s, c.tolerance, c.range, 3, c.stdDev);
        EXPECT_EQ(d.step, c.step);
        EXPECT_EQ(d.acceptCaption, c.caption);
        EXPECT_EQ(d.ask252, c.ask252);
        EXPECT_EQ(d.fifthTrialEnd, c.fifth);
    }
}

TEST(FieldSequence, OnlyOneSensorDifferingAsksOnce) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->CurrentProcedure = calibdata::ProcedureCode::MonthlyRelative;
    s->CurrentProcStep = calibdata::StepCode::MonthlyTrialResults;
    s->RelTrials = 2;
    s->NumberOfDeflectionSensors = 7;
    // Every sensor starts with equal gains. Then sensor 7's second gain is set 0.01 higher, the
    // only difference.
    for (int i = 0; i < 7; ++i) s->SensorData(i).RelTrial(0).Gain = s->SensorData(i).RelTrial(1).Gain = 1.0;
    s->SensorData(6).RelTrial(1).Gain = 1.01;
    EXPECT_TRUE(RelativeCalibrationStatusFor(*s, 0, 0, 0, 0).ask252);
    // A replaced sensor outside the FWD's sensors never agrees.
    s->CurrentProcedure = calibdata::ProcedureCode::ReplaceSensorRelative;
    // No replaced sensor is set in this state, and the result is the step for a further
    // replacement trial.
    EXPECT_EQ(RelativeCalibrationStatusFor(*s, 0, 0, 0, 0).step, calibdata::StepCode::ReplaceFurtherTrial);
}

// The monthly question is checked in full; for the replacement question only its first 42
// characters are compared.
TEST(FieldSequence, RejectQuestion) {
    EXPECT_EQ(RejectQuestion(false), "Do you want to repeat the monthly relative calibration trial?\r\n\r\n"
                                     "Clicking on YES or NO will cause the trial data to be lost!\r\n"
                                     "Clicking NO will take you to the Main Menu.");
    EXPECT_EQ(RejectQuestion(true).substr(0, 42), "Do you want to repeat the replace sensor t");
}

}  // namespace
