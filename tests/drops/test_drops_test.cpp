// The trigger page's test drops without the page: what a drop's two readings make the page
// tell (shared with the drop page), which drop's peak the number of drops takes and when,
// the steps of the number-of-drops procedure and the number they end in.
#include "drops/DropDoubt.h"
#include "drops/TestDrops.h"

#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using drops::DropDoubt;
using drops::DropReading;
using drops::DropVerdict;
using drops::TestDropStanding;

constexpr std::int32_t kTrigger = calibdata::ProcedureCode::TriggerLevel;
constexpr std::int32_t kNumberOfDrops = calibdata::ProcedureCode::NumberOfDrops;

drops::Reading measured(double microns, bool noisy = false) {
    return {true, true, microns, microns / 25.4, noisy};
}
drops::Reading none() { return {true, false, -1, -1, false}; }

DropReading reading(DropVerdict verdict, drops::Reading program, drops::Reading plain, bool plainShown = false) {
    DropReading r;
    r.verdict = verdict;
    r.program = program;
    r.plain = plain;
    r.plainShown = plainShown;
    return r;
}

const DropReading kSound = reading(DropVerdict::Sound, measured(400), measured(400.5));
const DropReading kDiffer = reading(DropVerdict::Doubtful, measured(253.3), measured(240.0));
const DropReading kNoisy = reading(DropVerdict::Doubtful, measured(400, true), measured(400.5));

TEST(DropDoubt, WhatTheOperatorIsToldOfTheTwoReadings) {
    const struct {
        const char* what;
        DropReading reading;
        DropDoubt doubt;
    } cases[] = {
        {"sound", kSound, DropDoubt::None},
        {"failed", reading(DropVerdict::Failed, none(), none()), DropDoubt::None},
        {"peaks differ", kDiffer, DropDoubt::BothReadings},
        {"only the drop analysis finds a peak", reading(DropVerdict::Doubtful, measured(40), none()),
         DropDoubt::BothReadings},
        {"only the plain analysis finds a peak", reading(DropVerdict::Doubtful, none(), measured(300), true),
         DropDoubt::BothReadings},
        {"agree, the plain reading's zero period noisy",
         reading(DropVerdict::Doubtful, measured(400), measured(400.5, true)), DropDoubt::BothReadings},
        {"agree, the shown reading's zero period noisy", kNoisy, DropDoubt::NoisyZeroPeriod},
    };
    for (const auto& c : cases) EXPECT_EQ(drops::DoubtOf(c.reading), c.doubt) << c.what;
}

TEST(DropDoubt, TheFrameNamesBothReadingsInThePagesUnits) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English units" : "metric units");
        const drops::FrameMessage m = drops::DoubtfulDropMessage(kDiffer, english);
        EXPECT_EQ(m.title, "Doubtful Drop: The Two Readings Differ");
        EXPECT_EQ(m.helpContext, 10113);
        EXPECT_EQ(m.text, drops::DoubtfulDropText(kDiffer, english));
        EXPECT_NE(m.text.find(english ? "mils" : "microns"), std::string::npos) << m.text;
    }
    // Each page's advice names what that page offers for a drop that is not sound.
    EXPECT_NE(drops::DoubtfulDropMessage(kDiffer, false).text.find("and reject the drop unless its pulse is sound."),
              std::string::npos);
    EXPECT_NE(drops::DoubtfulDropMessage(kDiffer, false, drops::DoubtAdvice::RepeatDrop)
                  .text.find("and repeat the drop with ReStart unless its pulse is sound."),
              std::string::npos);
}

drops::DropRecord recordOf(double peakMetric) {
    drops::DropRecord r;
    r.PeakMetric = peakMetric;
    r.PeakEnglish = peakMetric < 0 ? -1 : peakMetric / 25.4;
    return r;
}

// The two test drops of the number of drops, from the highest and the lowest height, read
// sound, and the step after them begun.
void readBothTestDrops(drops::TestDrops& t, int levels, double high, double low) {
    t.BeginStep(1, levels);
    t.Read(kNumberOfDrops, recordOf(high), kSound);
    t.BeginStep(t.NextStep(), levels);
    t.Read(kNumberOfDrops, recordOf(low), kSound);
    t.BeginStep(t.NextStep(), levels);
}

TEST(TestDrops, EachStepOfTheNumberOfDropsStartsAsItShould) {
    const struct {
        std::int16_t step;
        std::int16_t level, message;
        drops::AcceptStep accept;
        bool compute;
    } cases[] = {
        {1, 4, 6, drops::AcceptStep::Accept, false},
        {2, 1, 7, drops::AcceptStep::Calculate, false},
        {3, 0, 0, drops::AcceptStep::Accept, true},
        {5, 0, 0, drops::AcceptStep::Accept, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        drops::TestDrops t;
        const drops::DropStepStart s = t.BeginStep(c.step, 4);
        EXPECT_EQ(s.loadLevel, c.level) << c.step;
        EXPECT_EQ(s.message, c.message) << c.step;
        EXPECT_EQ(s.compute, c.compute) << c.step;
        if (!c.compute) {
            EXPECT_EQ(s.accept, c.accept) << c.step;
        }
        EXPECT_EQ(t.CurrentDropStep(), c.step);
        EXPECT_EQ(t.standing(), TestDropStanding::None);
    }
    EXPECT_EQ(drops::AcceptCaption(drops::AcceptStep::Accept), "&Accept");
    EXPECT_EQ(drops::AcceptCaption(drops::AcceptStep::Calculate), "&Calculate");
}

// A drop whose readings differ waits for OK before its peak counts; any other is taken at
// once; a failed one never is. Each row is one test drop of the step it names.
TEST(TestDrops, APeakCountsOnlyOnceTheDropIsTaken) {
    struct Drop {
        const char* what;
        std::int16_t step;  // the step the drop belongs to (a new step begins when it changes)
        double peak;        // -1: the analysis failed
        DropReading reading;
        bool ok;            // the operator presses OK of the frame
        DropDoubt told;
        TestDropStanding standing;
        double high, low;   // the peaks after the drop (and OK)
    };
    const DropReading failed = reading(DropVerdict::Failed, none(), none());
    const std::vector<std::vector<Drop>> roads = {
        {{"a sound high drop", 1, 800, kSound, false, DropDoubt::None, TestDropStanding::Taken, 800, 0},
         {"a sound low drop", 2, 400, kSound, false, DropDoubt::None, TestDropStanding::Taken, 800, 400}},
        {{"a doubtful high drop before OK", 1, 800, kDiffer, false, DropDoubt::BothReadings,
          TestDropStanding::AwaitingOK, 0, 0},
         {"repeated: a sound one", 1, 790, kSound, false, DropDoubt::None, TestDropStanding::Taken, 790, 0},
         {"a doubtful low drop, OK", 2, 410, kDiffer, true, DropDoubt::BothReadings, TestDropStanding::Taken, 790,
          410}},
        {{"a sound high drop", 1, 800, kSound, false, DropDoubt::None, TestDropStanding::Taken, 800, 0},
         {"a doubtful repeat replaces it only at OK", 1, 700, kDiffer, false, DropDoubt::BothReadings,
          TestDropStanding::AwaitingOK, 800, 0},
         {"another doubtful repeat, seen and OK", 1, 700, kDiffer, true, DropDoubt::BothReadings, TestDropStanding::Taken, 700, 0}},
        {{"a noisy zero period is kept without a word", 1, 800, kNoisy, false, DropDoubt::NoisyZeroPeriod,
          TestDropStanding::Taken, 800, 0},
         {"a failed low drop", 2, -1, failed, false, DropDoubt::None, TestDropStanding::Failed, 800, 0},
         {"OK changes nothing of a failed drop", 2, -1, failed, true, DropDoubt::None, TestDropStanding::Failed, 800,
          0}},
    };
    for (const auto& road : roads) {
        drops::TestDrops t;
        std::int16_t step = 0;
        for (const Drop& d : road) {
            if (d.step != step) t.BeginStep(step = d.step, 4);
            const drops::DropRecord record = recordOf(d.peak);
            EXPECT_EQ(t.Read(kNumberOfDrops, record, d.reading), d.told) << d.what;
            if (d.ok) t.Take();
            EXPECT_EQ(t.standing(), d.standing) << d.what;
            EXPECT_EQ(t.HighDropPeak(), d.high) << d.what;
            EXPECT_EQ(t.LowDropPeak(), d.low) << d.what;
            EXPECT_EQ(t.failed(), d.peak < 0) << d.what;
        }
    }
}

TEST(TestDrops, TheTriggerProcedureKeepsNoPeak) {
    drops::TestDrops t;
    t.BeginTriggerLevel();
    EXPECT_EQ(t.Read(kTrigger, recordOf(500), kDiffer), DropDoubt::BothReadings);
    EXPECT_TRUE(t.awaitingOK());
    t.Take();
    EXPECT_EQ(t.standing(), TestDropStanding::Taken);
    EXPECT_EQ(t.HighDropPeak(), 0);
    EXPECT_EQ(t.LowDropPeak(), 0);
}

TEST(TestDrops, TheTwoPeaksGiveTheNumberOrSendTheProcedureBack) {
    const struct {
        std::int16_t levels;
        double high, low;
        std::int16_t message;
        std::optional<std::int16_t> drops;
        std::int16_t stepAfter;
    } cases[] = {
        {4, 400, 100, 10, 6, 3},
        {4, 800, 400, 10, 5, 3},
        {3, 600, 300, 10, 6, 3},
        {3, 300, 100, 203, std::nullopt, 1},  // even 10 drops are too few
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, peaks " << c.high << " and " << c.low);
        drops::TestDrops t;
        readBothTestDrops(t, c.levels, c.high, c.low);
        const drops::NumberOfDropsDecision d = t.Compute(c.levels);
        EXPECT_EQ(d.message, c.message) << c.high << " " << c.low;
        EXPECT_EQ(d.drops, c.drops) << c.high << " " << c.low;
        EXPECT_EQ(t.CurrentDropStep(), c.stepAfter) << c.high << " " << c.low;
        t.StartOver();
        EXPECT_EQ(t.CurrentDropStep(), 1);
    }
}

// What a taken test drop offers: Accept alone to count drops; Calculate with both
// corrections to find a trigger, the No Trigger button now offering a late trigger.
TEST(TestDrops, TheChoicesOfATakenDropFollowTheProcedure) {
    const drops::TestDropChoices count = drops::ChoicesAfterTestDrop(kNumberOfDrops);
    EXPECT_FALSE(count.corrections);
    EXPECT_EQ(count.accept, drops::AcceptStep::Accept);
    EXPECT_FALSE(count.noTrigger);
    const drops::TestDropChoices trigger = drops::ChoicesAfterTestDrop(kTrigger);
    EXPECT_TRUE(trigger.corrections);
    EXPECT_EQ(trigger.accept, drops::AcceptStep::Calculate);
    ASSERT_TRUE(trigger.noTrigger);
    EXPECT_EQ(trigger.noTrigger->caption, "Late Trigger");
    EXPECT_EQ(trigger.noTrigger->tip, "Late Trigger (click to decrease Current Trigger by 0.05)");
}

// A press of Accept: a failed drop is never calculated with nor counted, but a trigger
// already proposed is stored whatever the drop after it; otherwise the caption says what
// the trigger procedure does, and the number of drops moves on whatever the caption says.
TEST(TestDrops, APressOfAcceptDoesWhatTheProcedureAndTheDropAllow) {
    using drops::AcceptAction;
    using drops::AcceptStep;
    const DropReading failed = reading(DropVerdict::Failed, none(), none());
    const struct {
        const char* what;
        std::int32_t procedure;
        AcceptStep step;
        bool failedDrop;
        AcceptAction action;
    } cases[] = {
        {"Calculate", kTrigger, AcceptStep::Calculate, false, AcceptAction::Calculate},
        {"Calculate with a failed drop", kTrigger, AcceptStep::Calculate, true, AcceptAction::RefuseFailedDrop},
        {"Accept of the proposed trigger", kTrigger, AcceptStep::Accept, false, AcceptAction::StoreTrigger},
        {"Accept of the proposed trigger, the drop failed", kTrigger, AcceptStep::Accept, true,
         AcceptAction::StoreTrigger},
        {"Accept of a counted drop", kNumberOfDrops, AcceptStep::Accept, false, AcceptAction::NextStep},
        {"Calculate of a counted drop (step 2)", kNumberOfDrops, AcceptStep::Calculate, false, AcceptAction::NextStep},
        {"a failed counted drop", kNumberOfDrops, AcceptStep::Accept, true, AcceptAction::RefuseFailedDrop},
        {"a failed counted drop at step 2", kNumberOfDrops, AcceptStep::Calculate, true,
         AcceptAction::RefuseFailedDrop},
    };
    for (const auto& c : cases) {
        drops::TestDrops t;
        if (c.procedure == kNumberOfDrops)
            t.BeginStep(1, 4);
        else
            t.BeginTriggerLevel();
        t.Read(c.procedure, recordOf(c.failedDrop ? -1 : 400), c.failedDrop ? failed : kSound);
        EXPECT_EQ(t.AcceptPressed(c.procedure, c.step), c.action) << c.what;
    }
}

// Message 302 prepared by the capture is shown once, as a critical box with its help topic,
// and then no message is pending; any other number is left for its own page.
TEST(TestDrops, TheRangeMessageOfATestDropIsShownOnce) {
    const struct {
        std::int16_t prepared;
        bool shown;
        std::int16_t after;
    } cases[] = {{302, true, 0}, {0, false, 0}, {303, false, 303}, {113, false, 113}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.prepared);
        plat::ScopedFakeSeams seams;
        calibdata::CalibState state;
        if (c.prepared) calibdata::GetErrorMessage(state, c.prepared);
        drops::TellTestDropRange(state);
        EXPECT_EQ(state.ErrMsgNumber, c.after) << c.prepared;
        ASSERT_EQ(seams.box.asked.size(), c.shown ? 1u : 0u) << c.prepared;
        if (!c.shown) continue;
        EXPECT_EQ(seams.box.asked[0].helpContext, 10302);
        EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
        EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKOnly);
        EXPECT_TRUE(seams.box.asked[0].helpButton);
    }
}

// Step 3 put to the operator: the boxes asked, the answer's effect on the number and on the
// step the next test drop belongs to.
TEST(TestDrops, TheNumberOfDropsIsPutToTheOperator) {
    using drops::NumberOfDropsAnswer;
    const struct {
        const char* what;
        std::int16_t levels;
        double high, low;
        int answer;        // to the one box
        std::vector<int> helpContexts;
        NumberOfDropsAnswer outcome;
        std::int16_t number;  // NumberDropsPerLoadLevel afterwards (it starts at 9)
        std::int16_t stepAfter;
    } cases[] = {
        {"OK of the number", 4, 400, 100, plat::vbOK, {10010}, NumberOfDropsAnswer::Approved, 6, 3},
        {"Cancel of the number keeps it", 4, 400, 100, plat::vbCancel, {10010}, NumberOfDropsAnswer::StartOver, 6, 1},
        {"the minimum of three levels", 3, 600, 300, plat::vbOK, {10010}, NumberOfDropsAnswer::Approved, 6, 3},
        {"too few even with ten, whatever the answer", 3, 300, 100, plat::vbOK, {10203}, NumberOfDropsAnswer::Again,
         9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::ScopedFakeSeams seams;
        seams.box.answers = {c.answer};
        calibdata::CalibState state;
        state.NumberLoadLevels = c.levels;
        state.NumberDropsPerLoadLevel = 9;
        drops::TestDrops t;
        readBothTestDrops(t, c.levels, c.high, c.low);
        EXPECT_EQ(drops::AskNumberOfDrops(state, t), c.outcome);
        std::vector<int> asked;
        for (const auto& box : seams.box.asked) asked.push_back(box.helpContext);
        EXPECT_EQ(asked, c.helpContexts);
        EXPECT_EQ(state.NumberDropsPerLoadLevel, c.number);
        EXPECT_EQ(t.CurrentDropStep(), c.stepAfter);
    }
}

}  // namespace
