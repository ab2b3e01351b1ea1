// The prerequisite checklist and the signal-conditioner verification inside it: which lists
// are met, the judgements of the readings against their limits, and the sequences an
// operator goes through (first lists, lists kept for a later procedure, a list of the other
// kind, the load cell steps with their messages, a reading the front could not take).
#include "setup/Checklist.h"

#include "platform/FakeSeams.h"
#include "tests/support/RecordingPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using setup::Checklist;

// ---- Which lists are met ----------------------------------------------------------------

struct MetCase {
    std::int32_t procedure;
    int checked;
    bool met;
    std::int32_t step;
};

void PrintTo(const MetCase& c, std::ostream* os) { *os << "procedure " << c.procedure << ", " << c.checked << " checked"; }

class ChecklistMetTable : public testing::TestWithParam<MetCase> {};

// Starting the out-parameter at -1 lets a row that is not met prove that ChecklistMet leaves it
// untouched. A met row must write that procedure's step, for example procedure 4 with five items
// checked gives 42.
TEST_P(ChecklistMetTable, MetOnlyWithExactlyTheCountTheProcedureNeeds) {
    const MetCase c = GetParam();
    std::int32_t step = -1;
    EXPECT_EQ(setup::ChecklistMet(c.procedure, c.checked, step), c.met);
    EXPECT_EQ(step, c.met ? c.step : -1);
}

// Each met count sits beside a count one off, so only the exact number passes: procedures 1, 3, 8
// and 9 need four, 4 needs five and 5 needs eight. For procedure 1, three and five checked both
// fail. A row that is not met has 0 in its step column, and the test never compares that value
// because it expects -1 there.
constexpr MetCase kMetCases[] = {
    {1, 4, true, 32}, {1, 3, false, 0}, {1, 5, false, 0}, {3, 4, true, 32}, {4, 5, true, 42}, {4, 4, false, 0},
    {5, 8, true, 52}, {5, 7, false, 0}, {8, 4, true, 82}, {9, 4, true, 92}, {9, 5, false, 0},
    // No list: never met, whatever is checked (procedure 2 included).
    {2, 8, false, 0}, {2, 4, false, 0}, {6, 4, false, 0}, {7, 8, false, 0}, {0, 0, false, 0}, {10, 4, false, 0}};
INSTANTIATE_TEST_SUITE_P(ProcedureAndCount, ChecklistMetTable, testing::ValuesIn(kMetCases), skmtest::CaseName());

// ---- Judgements -------------------------------------------------------------------------

struct ZeroCase {
    // The stored zero is a double and the reading a float, the types the judgement takes.
    double stored;
    float reading;
    bool passes;
};
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << "stored " << c.stored << ", reading " << c.reading; }
class UnbalancedZero : public testing::TestWithParam<ZeroCase> {};
// The rows bracket both limits. A stored 2.0 against 2.15 gives a difference of 0.15 V, which is
// 7.5 % of 2.0, so it fails. A stored 4.0 against 4.15 has the same difference but only 3.75 %, so
// it passes. A stored 0.5 against 0.58 is 16 % but only 0.08 V, so it passes too.
TEST_P(UnbalancedZero, FailsOnlyWhenBothTheDifferenceAndTheRatioAreTooLarge) {
    EXPECT_EQ(setup::UnbalancedZeroPasses(GetParam().stored, GetParam().reading), GetParam().passes);
}
// 2.0 against 1.85 fails just as 2.15 does, so a reading below the stored zero is judged by the
// size of its difference. With a stored zero of 0 only the difference counts: 0.09 passes, while
// 0.1 and -0.2 fail.
constexpr ZeroCase kZeroCases[] = {{2.0, 2.15f, false},   // d 0.15, q 7.5 %
                                   {0.5, 0.58f, true},    // q 16 % but d 0.08
                                   {4.0, 4.15f, true},    // d 0.15 but q 3.75 %
                                   {2.0, 1.85f, false},   // below as well as above
                                   {2.0, 2.0f, true},
                                   {0.0, 0.09f, true},    // no stored zero: d alone
                                   {0.0, 0.1f, false},    {0.0, -0.2f, false}};
INSTANTIATE_TEST_SUITE_P(Limits, UnbalancedZero, testing::ValuesIn(kZeroCases), skmtest::CaseName());

TEST(SignalConditionerJudgements, ZeroAfterAutoBalanceAndShuntPolarity) {
    // After auto balance the zero must be under 0.01 V in magnitude, and the limit itself fails:
    // ±0.01 fails and ±0.0099 passes.
    EXPECT_FALSE(setup::AutoBalanceZeroPasses(0.01f));
    EXPECT_FALSE(setup::AutoBalanceZeroPasses(-0.01f));
    EXPECT_TRUE(setup::AutoBalanceZeroPasses(0.0099f));
    EXPECT_TRUE(setup::AutoBalanceZeroPasses(-0.0099f));
    // Polarity is judged by sign alone. +CAL passes only above zero and -CAL only below zero, so a
    // reading of exactly 0 fails both.
    EXPECT_FALSE(setup::PlusCalPasses(0.0f));
    EXPECT_TRUE(setup::PlusCalPasses(0.001f));
    EXPECT_FALSE(setup::MinusCalPasses(0.0f));
    EXPECT_TRUE(setup::MinusCalPasses(-0.001f));
    // The seating check is the other side of the same 0.01 V line: 0.01 counts as too large and
    // 0.0099 does not.
    EXPECT_TRUE(setup::SeatingZeroTooLarge(0.01f));
    EXPECT_FALSE(setup::SeatingZeroTooLarge(0.0099f));
}

// The readings are floats from the board, and the stored span comes from the reference load cell
// values as doubles.
struct SpanCase {
    float plus, minus;
    double storedPlus, storedMinus;
    bool passes;
};
void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << "reading " << c.plus << " and " << c.minus << ", stored " << c.storedPlus << " and " << c.storedMinus;
}
class ShuntSpan : public testing::TestWithParam<SpanCase> {};
// The span is plus minus minus, compared with the stored span. It passes when the error is within
// 10 mV or within 0.5 % of the stored span, whichever is larger. Example: 1.0075 and -1.0075 give
// 2.015 against 2.0, an error of 0.015. That is over 0.01 and over 0.5 % of 2 (also 0.01), so it
// fails.
TEST_P(ShuntSpan, WithinTenMillivoltsOrHalfAPercent) {
    const SpanCase c = GetParam();
    EXPECT_EQ(setup::ShuntSpanPasses(c.plus, c.minus, c.storedPlus, c.storedMinus), c.passes);
}
// The same 0.015 error passes against a stored span of 4, where 0.5 % is 0.02. The last row is 15
// mV short rather than long, and it fails as well.
constexpr SpanCase kSpanCases[] = {{1.0045f, -1.0045f, 1.0, -1.0, true},    // 2.009: e 0.009
                                   {1.0075f, -1.0075f, 1.0, -1.0, false},   // 2.015: e 0.015
                                   {2.0075f, -2.0075f, 2.0, -2.0, true},    // 0.5 % of 4 is 0.02
                                   {2.0125f, -2.0125f, 2.0, -2.0, false},   // e 0.025
                                   {0.9925f, -0.9925f, 1.0, -1.0, false}};  // short as well
INSTANTIATE_TEST_SUITE_P(Limits, ShuntSpan, testing::ValuesIn(kSpanCases), skmtest::CaseName());

TEST(SignalConditionerJudgements, TheLoadCellCalibrationIsOutOfDateAfter365Days) {
    // The first pair is 365 calendar days apart but under 365 days by the clock, and it is still
    // in date. Starting one day earlier makes 366 days, which is out of date.
    EXPECT_FALSE(setup::LoadCellCalibrationOutOfDate({2004, 3, 5, 23, 0, 0}, {2005, 3, 5, 1, 0, 0}));  // 365 days
    EXPECT_TRUE(setup::LoadCellCalibrationOutOfDate({2004, 3, 4, 0, 0, 0}, {2005, 3, 5, 0, 0, 0}));
}

// ---- Sequences ----------------------------------------------------------------------------

class ChecklistRun : public testing::Test {
protected:
    // The fake seams record each message box shown in box.asked, hand back queued answers from
    // box.answers, and record process launches in process.calls.
    plat::ScopedFakeSeams seams;
    // The state lives on the heap, and fakes and list both hold references to it. Members are
    // built in declaration order, so state must stay declared above them.
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    // fakes.pages is the set of pages the checklist drives, and fakes.log records the calls it
    // makes on them, such as "frmFlipCalibration.Start".
    skmtest::RecordingPages fakes{*state};
    std::vector<float> readings;    // what the front reads, in turn
    std::string frontError;         // when set, the front takes no reading
    int reads = 0;
    // The reading callback counts every call. When frontError is set it fails with that text.
    // Otherwise it takes the next queued reading. When the queue is empty it still succeeds but
    // leaves r as the checklist passed it in.
    Checklist list{*state, fakes.pages, [this](float& r, std::string& error) {
                       ++reads;
                       if (!frontError.empty()) {
                           error = frontError;
                           return false;
                       }
                       if (!readings.empty()) {
                           r = readings.front();
                           readings.erase(readings.begin());
                       }
                       return true;
                   }};

    // Review mode is on by default, so the load cell steps pass on the stored values without a
    // reading. Excitation 10 and gain "2.5" appear in the accelerometer setup message. The stored
    // load cell span is 1.0 - (-1.0) = 2.0 V, which the span judgement uses. The calibration date
    // is within 365 days of the date the out-of-date test expects (05-Mar-2005), so message 112
    // stays silent unless a test changes it.
    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ReviewMode = true;
        s.AccelExcitationVolts = 10;
        s.AccelGain = "2.5";
        s.ReferenceLoadCellExcitationVolts = 10;
        s.ReferenceLoadCellGain = "500";
        s.ReferenceLoadCellUnbalancedZero = 0.002;
        s.ReferenceLoadCellPlusVoltage = 1.0;
        s.ReferenceLoadCellMinusVoltage = -1.0;
        s.ReferenceLoadCellCalibrationDate = {2004, 9, 1, 0, 0, 0};
        // With the B position chosen, the CAL items are captioned "+B Reading" and "-B Reading".
        s.UseBCalPosition = true;
        // This value differs from any measured multiplier, so the review-mode test can show that
        // it is kept.
        s.ShuntCalibrationMultiplier = 1.25;
        s.AccelDailyCalibrationPlus1GVoltage = 2.6;
    }
    void procedure(std::int32_t p) {
        // The procedure is set before Activate, because Activate builds the item captions and file
        // name for the procedure that is current.
        state->CurrentProcedure = p;
        list.ResetPreReq();
        list.Activate();
    }
    // The operator works through an accelerometer list.
    void passAccelList() {
        // Item 1, the date and time, may already be ticked: a later list ticks it itself when the
        // date is verified. OK on the setup message ticks item 2, and item 6 follows. That makes
        // four items, and procedure 4 needs item 7 as well, for five.
        list.SetChecked(0, true);
        if (!list.items[1].checked) list.SetChecked(1, true);
        list.cmdOK_Click();
        list.SetChecked(6, true);
        if (state->CurrentProcedure == 4) list.SetChecked(7, true);
    }
    // After items 0 and 1, item 2 is pending. The four OKs take items 2 to 5 in turn: the setup
    // message, the zero after auto balance, +CAL and -CAL.
    void passLoadCellSteps() {
        list.SetChecked(0, true);
        if (!list.items[1].checked) list.SetChecked(1, true);
        for (int k = 0; k < 4; ++k) list.cmdOK_Click();
    }
    std::vector<std::string> titles() const {
        // These are the message box titles in the order they were shown, so a test can check both
        // which numbered messages appeared and in what sequence.
        std::vector<std::string> t;
        for (const auto& r : seams.box.asked) t.push_back(r.title);
        return t;
    }
};

TEST_F(ChecklistRun, AFirstAccelerometerListAskesForFourItemsAndGoesOnAtStep32) {
    procedure(3);
    EXPECT_EQ(list.items[0].caption,
              "Verify the Signal Conditioner and Accelerometer have been on and warmed up for 60 minutes");
    // Item 0 stays highlighted until it is ticked. Ticking it shows item 1 and makes item 1
    // pending.
    EXPECT_TRUE(list.item0Highlighted);
    list.SetChecked(0, true);
    EXPECT_FALSE(list.item0Highlighted);
    EXPECT_TRUE(list.items[1].visible);
    EXPECT_EQ(list.PendingItem, 1);
    list.SetChecked(1, true);
    EXPECT_TRUE(state->DateTimeVerified);
    EXPECT_TRUE(list.fraMessageVisible);
    EXPECT_EQ(list.messageTitle, "Set up Signal Conditioner with Accelerometer");
    EXPECT_EQ(list.lblMessage[2], "\x95 Turn the Excitation switch to ON, and set the Excitation Voltage to 10 volts.");
    EXPECT_EQ(list.lblMessage[3], "\x95 Adjust the Signal Conditioner Gain to a setting of EXACTLY 2.5.");
    EXPECT_EQ(list.lblMessage[4], "\x95 Set the Filter to 1 KHz.  The AC IN button should be fully extended.");
    EXPECT_EQ(list.lblMessage3Colour, calibdata::pages::ColourLightYellow);
    // OK closes the message frame and ticks item 2 on the operator's behalf.
    list.cmdOK_Click();
    EXPECT_TRUE(list.items[2].checked);
    EXPECT_FALSE(list.fraMessageVisible);
    EXPECT_TRUE(list.items[6].visible);
    // Next stays hidden until the fourth item, item 6, meets procedure 3's count.
    EXPECT_FALSE(list.cmdNextVisible);
    list.SetChecked(6, true);
    EXPECT_TRUE(list.cmdNextVisible);
    EXPECT_EQ(list.cmdNextColour, calibdata::pages::ColourLightCyan);
    // The log is cleared so that only the calls made by Next are checked.
    fakes.log.clear();
    list.cmdNext_Click();
    EXPECT_EQ(state->CurrentProcStep, 32);
    EXPECT_TRUE(state->WarmedUp);
    EXPECT_FALSE(list.liveReading);
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmFlipCalibration.Start")) << "the dispatcher goes on at step 32";
}

TEST_F(ChecklistRun, Procedure3AfterAMetListPassesAtOnce) {
    // Any accelerometer list met for 1, 3, 8 or 9 leaves four items ticked, which is procedure 3's
    // count. PrerequisitesMet(3) therefore passes without the operator, and it moves the step from
    // 31 to 32.
    for (std::int32_t first : {1, 3, 8, 9}) {
        SCOPED_TRACE(first);
        procedure(first);
        passAccelList();
        list.cmdNext_Click();
        ASSERT_TRUE(state->WarmedUp);
        state->CurrentProcedure = 3;
        state->CurrentProcStep = 31;
        EXPECT_TRUE(list.PrerequisitesMet(3));
        EXPECT_EQ(state->CurrentProcStep, 32);
    }
}

TEST_F(ChecklistRun, ALaterChecklistConfirmsTheDateAndTimeByItself) {
    // With the date already verified, ticking item 0 ticks item 1 as well and disables both. It
    // also hides the date and time button and runs item 1's action, so item 2 becomes pending.
    state->DateTimeVerified = true;
    procedure(8);
    list.SetChecked(0, true);
    EXPECT_TRUE(list.items[1].checked);
    EXPECT_FALSE(list.items[1].enabled);
    EXPECT_FALSE(list.items[0].enabled);
    EXPECT_FALSE(list.cmdChangeTimeDateVisible);
    EXPECT_TRUE(list.fraMessageVisible) << "item 1's action opened the setup step";
    EXPECT_EQ(list.PendingItem, 2);
}

TEST_F(ChecklistRun, Procedure4AfterAMetListAsksForTheSeatingDropsAgain) {
    procedure(3);
    passAccelList();
    list.cmdNext_Click();
    procedure(4);  // the main menu's sensor command resets the list for procedure 4
    EXPECT_TRUE(list.items[7].visible);
    EXPECT_FALSE(list.items[7].checked);
    EXPECT_TRUE(list.items[7].enabled);
    // The four ticks kept from procedure 3 stay. Only item 7, the seating drops, is shown unticked
    // and enabled, and ticking it makes procedure 4's five.
    EXPECT_EQ(list.CheckedCount(), 4);
    EXPECT_EQ(list.recFileName, "Reference1");
    EXPECT_EQ(list.items[0].caption,
              "Verify the Signal Conditioner and Accelerometer have been on and warmed up for 10 minutes");
    list.SetChecked(7, true);
    EXPECT_TRUE(list.cmdNextVisible);
    list.cmdNext_Click();
    EXPECT_EQ(state->CurrentProcStep, 42);
}

TEST_F(ChecklistRun, ALoadCellListAfterAnAccelerometerListResetsAllEight) {
    procedure(3);
    passAccelList();
    list.cmdNext_Click();
    state->CurrentProcedure = 5;
    // Four accelerometer ticks never count toward the load cell list. PrerequisitesMet(5) fails
    // and clears every tick, hides items 1 to 7 and shows the date and time button again.
    EXPECT_FALSE(list.PrerequisitesMet(5));
    EXPECT_EQ(list.CheckedCount(), 0);
    for (int k = 1; k < 8; ++k) EXPECT_FALSE(list.items[k].visible) << k;
    EXPECT_TRUE(list.cmdChangeTimeDateVisible);
    // Activate then gives the load cell caption and the load cell file name.
    list.Activate();
    EXPECT_EQ(list.items[0].caption,
              "Verify the Signal Conditioner and the Load Cell have been on and warmed up for 10 minutes");
    EXPECT_EQ(list.recFileName, "LCTrial1");
}

// The roads from a met list of one kind to a procedure of the other: the results page's
// Next and a restored calibration show the page at once (step 40 or 51); the main menu's
// command and the trial driver's start count the list first. Every road reaches a list the
// operator can meet, and the procedure it runs is named in the headers.
enum class Road { PageShown, CountedFirst };
struct KindChangeCase {
    const char* name;
    std::int32_t first, second;
    Road road;
    // This is defined as a friend, so gtest's printer finds it only through argument-dependent
    // lookup on the case type.
    friend void PrintTo(const KindChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ChecklistKindChange : public ChecklistRun, public testing::WithParamInterface<KindChangeCase> {
protected:
    void passWholeList(std::int32_t p) {
        // A load cell list is met only with all eight items: steps 0 to 5, then 6 and 7.
        if (p == calibdata::ProcedureCode::LoadCell) {
            passLoadCellSteps();
            list.SetChecked(6, true);
            list.SetChecked(7, true);
        } else {
            passAccelList();
        }
    }
};

TEST_P(ChecklistKindChange, TheListShownIsResetForTheProcedureThatNowRuns) {
    const KindChangeCase c = GetParam();
    procedure(c.first);
    passWholeList(c.first);
    list.cmdNext_Click();
    ASSERT_EQ(state->CurrentProcStep, setup::ChecklistRuleFor(c.first)->step);
    // The ticks kept by PrepareForNextTrial are what could wrongly carry over into the other
    // kind's list.
    list.PrepareForNextTrial();  // the trial driver's start
    ASSERT_GT(list.CheckedCount(), 0);

    state->CurrentProcedure = c.second;
    // Steps 40 and 51 are where, per the comment above, the results page or a restored calibration
    // shows the page directly.
    state->CurrentProcStep = c.second == 4 ? 40 : 51;
    fakes.log.clear();
    // The CountedFirst road calls PrerequisitesMet first, and it must refuse the other kind's
    // ticks. The PageShown road goes straight to Activate, which must reset the list by itself.
    if (c.road == Road::CountedFirst) {
        EXPECT_FALSE(list.PrerequisitesMet(c.second));
    }
    list.Activate();
    EXPECT_EQ(list.CheckedCount(), 0) << "no item of the other list stays ticked";
    EXPECT_TRUE(list.items[0].visible);
    EXPECT_TRUE(list.items[0].enabled);
    for (int k = 1; k < 8; ++k) EXPECT_FALSE(list.items[k].visible) << k;
    EXPECT_TRUE(skmtest::logged(fakes.log, "header.SetProcedureName(" + setup::ChecklistProcedureName(c.second) + ")"));

    // The operator's own items meet it, and the trial goes on at its step.
    passWholeList(c.second);
    EXPECT_TRUE(list.cmdNextVisible);
    seams.box.asked.clear();
    list.cmdNext_Click();
    // The text after << is evaluated only when the expectation fails, that is only when asked is
    // not empty, so asked[0] is never read from an empty vector.
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    EXPECT_EQ(state->CurrentProcStep, setup::ChecklistRuleFor(c.second)->step);
}

// Procedures 3 and 4 use the accelerometer list and 5 the load cell list. Each row names its road.
constexpr KindChangeCase kKindChanges[] = {{"LoadCellThenSensorsShownAtOnce", 5, 4, Road::PageShown},
                                           {"LoadCellThenSensorsCountedFirst", 5, 4, Road::CountedFirst},
                                           {"SensorsThenLoadCellShownAtOnce", 4, 5, Road::PageShown},
                                           {"SensorsThenLoadCellCountedFirst", 4, 5, Road::CountedFirst},
                                           {"FlipThenLoadCellShownAtOnce", 3, 5, Road::PageShown}};
INSTANTIATE_TEST_SUITE_P(Roads, ChecklistKindChange, testing::ValuesIn(kKindChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Half a load cell list holds five ticks, the sensors' count: they never start a sensor trial.
TEST_F(ChecklistRun, TheLoadCellsFirstFiveItemsNeverMeetTheSensorList) {
    procedure(5);
    // Unticking item 5 leaves five ticks, procedure 4's count. The kind of list, not the count
    // alone, decides, so PrerequisitesMet(4) fails and clears them.
    passLoadCellSteps();  // items 0 to 5
    list.SetChecked(5, false);
    ASSERT_EQ(list.CheckedCount(), 5);
    state->CurrentProcedure = 4;
    EXPECT_FALSE(list.PrerequisitesMet(4));
    EXPECT_EQ(list.CheckedCount(), 0);
}

// Within one kind the list stays: the next trial of the same procedure finds its items ticked
// and confirms the last one again.
TEST_F(ChecklistRun, TheSameKindKeepsItsItemsWhenThePageIsShownAgain) {
    for (std::int32_t p : {4, 5}) {
        SCOPED_TRACE(p);
        procedure(p);
        if (p == 5) {
            passLoadCellSteps();
            list.SetChecked(6, true);
            list.SetChecked(7, true);
        } else {
            passAccelList();
        }
        list.cmdNext_Click();
        list.PrepareForNextTrial();
        const int kept = list.CheckedCount();
        // Preparing for the next trial unticks only item 7: the load cell list keeps 7 of its 8
        // items and the accelerometer list 4 of its 5. PrerequisitesMet then fails for want of
        // item 7 but does not clear the list, as the count after Activate shows.
        EXPECT_EQ(kept, p == 5 ? 7 : 4);
        EXPECT_FALSE(list.PrerequisitesMet(p));
        list.Activate();
        EXPECT_EQ(list.CheckedCount(), kept);
        EXPECT_TRUE(list.items[7].visible);
        EXPECT_TRUE(list.items[7].enabled);
        list.SetChecked(7, true);
        list.cmdNext_Click();
        EXPECT_EQ(state->CurrentProcStep, p == 5 ? 52 : 42);
    }
}

TEST_F(ChecklistRun, TheWarmUpCaptionOfProcedures8And9) {
    procedure(9);
    // Unlike procedure 3's caption, this one writes "accelerometer" in lower case and ends with a
    // full stop. The 60 minutes becomes 10 once WarmedUp is set.
    EXPECT_EQ(list.items[0].caption,
              "Verify the Signal Conditioner and accelerometer have been on and warmed up for 60 minutes.");
    state->WarmedUp = true;
    list.Activate();
    EXPECT_EQ(list.items[0].caption,
              "Verify the Signal Conditioner and accelerometer have been on and warmed up for 10 minutes.");
}

TEST_F(ChecklistRun, NextWithAnIncompleteListResetsItAndSaysSo) {
    procedure(5);
    list.SetChecked(0, true);
    // With only item 0 ticked, Next shows the incomplete message. The step stays at the fresh
    // state's 0, so the procedure does not advance.
    list.cmdNext_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, setup::kPrerequisitesIncompleteText);
    EXPECT_EQ(state->CurrentProcStep, 0);
}

TEST_F(ChecklistRun, ReviewModePassesEveryLoadCellStepWithTheStoredValues) {
    procedure(5);
    passLoadCellSteps();
    // In review mode no step calls the front, and each measured value is copied from its stored
    // counterpart.
    EXPECT_EQ(reads, 0) << "review mode reads nothing from the front";
    for (int k = 0; k <= 5; ++k) EXPECT_TRUE(list.items[k].checked) << k;
    EXPECT_EQ(list.items[4].caption, "+B Reading");
    EXPECT_EQ(list.items[5].caption, "-B Reading");
    EXPECT_EQ(state->ShuntCalibrationMultiplier, 1.25) << "review mode keeps the configured multiplier";
    EXPECT_FLOAT_EQ(state->MeasuredUnbalancedZero, 0.002f);
    EXPECT_EQ(state->MeasuredPlusCalVoltage, 1.0);
    EXPECT_EQ(state->MeasuredMinusCalVoltage, -1.0);
    EXPECT_FALSE(list.fraMessageVisible);
    EXPECT_TRUE(list.items[6].visible);
    list.SetChecked(6, true);
    EXPECT_TRUE(list.fraFileNameVisible);
    list.SetChecked(7, true);
    EXPECT_TRUE(list.cmdNextVisible);
    // A stored zero of 0.002 V, read back as the zero after the seating drops, is below the 0.01 V
    // seating limit.
    EXPECT_TRUE(seams.box.asked.empty()) << "a stored zero of 2 mV gives no message 211";
    list.cmdNext_Click();
    EXPECT_EQ(state->CurrentProcStep, 52);
}

TEST_F(ChecklistRun, WithSmoothingVerifiedThePassedMinusCalStepChecksTheSmoothingItem) {
    // With smoothing already verified, passing the -CAL step ticks item 6 too and goes straight to
    // item 7 and the file name.
    state->SmoothingVerified = true;
    procedure(5);
    passLoadCellSteps();
    EXPECT_TRUE(list.items[6].checked);
    EXPECT_TRUE(list.items[7].visible);
    EXPECT_TRUE(list.fraFileNameVisible);
}

TEST_F(ChecklistRun, Message211OnceAndOnlyBeforeTheFirstLoadCellTrial) {
    // In review mode 0.02 V becomes the measured zero. That is at or over the 0.01 V seating
    // limit, so ticking item 7 shows message 211.
    state->ReferenceLoadCellUnbalancedZero = 0.02;  // read back as the zero after the seating drops
    procedure(5);
    passLoadCellSteps();
    list.SetChecked(6, true);
    list.SetChecked(7, true);
    ASSERT_EQ(titles(), (std::vector<std::string>{"Shunt Switch Not Set to Neutral Position (211)"}));
    EXPECT_NE(seams.box.asked[0].text.find("measured unbalanced zero of 0.020 v."), std::string::npos);
    EXPECT_NE(seams.box.asked[0].text.find("+/-B switch"), std::string::npos);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
    EXPECT_TRUE(list.cmdNextVisible) << "the checklist completes whatever the reading";
    // The next trial confirms item 7 again: no second message.
    list.PrepareForNextTrial();
    EXPECT_FALSE(list.cmdNextVisible);
    EXPECT_EQ(titles().size(), 1u) << "unchecking runs no zero check";
    list.SetChecked(7, true);
    EXPECT_EQ(titles().size(), 1u);
    // A fresh run after a load cell trial was done shows none either.
    Checklist fresh(*state, fakes.pages, {});
    state->LoadCellRefTrials = 1;
    fresh.SetChecked(7, true);
    EXPECT_EQ(titles().size(), 1u);
}

TEST_F(ChecklistRun, BoardReadingsJudgedStepByStepWithTheirMessages) {
    state->ReviewMode = false;
    state->ReferenceLoadCellUnbalancedZero = 2.0;
    procedure(5);
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    ASSERT_EQ(list.PendingItem, 2);

    // Against the stored 2.0, 2.15 is 0.15 V and 7.5 % off, so message 210 appears. 2.05 is 0.05 V
    // off and passes, and it is kept as the measured zero.
    readings = {2.15f, 2.05f};  // 210, then within 5 %
    list.cmdOK_Click();
    ASSERT_EQ(titles(), (std::vector<std::string>{"Unbalanced Zero (210)"}));
    EXPECT_NE(seams.box.asked[0].text.find("measured unbalanced zero of 2.150 v."), std::string::npos);
    EXPECT_NE(seams.box.asked[0].text.find("stored value of 2.000 v."), std::string::npos);
    EXPECT_EQ(list.PendingItem, 2) << "the step stays pending";
    list.cmdOK_Click();
    EXPECT_EQ(list.PendingItem, 3);
    EXPECT_FLOAT_EQ(state->MeasuredUnbalancedZero, 2.05f);
    EXPECT_EQ(list.lblMessage[1], "Briefly depress the Auto Balance switch to the RESET position, then ");

    // 0.01 is at the auto-balance limit, so message 201 appears; 0.0099 passes.
    readings = {0.01f, 0.0099f};
    list.cmdOK_Click();
    EXPECT_EQ(titles().back(), "Excessive Load Cell Zero Offset (201)");
    list.cmdOK_Click();
    EXPECT_EQ(list.PendingItem, 4);
    EXPECT_EQ(list.lblMessage[1], "Push and hold the CAL switch in the +B position, then press OK");

    // A +CAL reading of 0 fails the sign check with message 202, and 1.0075 passes.
    readings = {0.0f, 1.0075f};
    list.cmdOK_Click();
    EXPECT_EQ(titles().back(), "Polarity Issue (202)");
    list.cmdOK_Click();
    EXPECT_EQ(list.PendingItem, 5);

    // A span 15 mV long: message 104; Yes goes back to the zero step.
    readings = {-1.0075f};
    seams.box.answers = {plat::vbYes};
    list.cmdOK_Click();
    EXPECT_EQ(titles().back(), "Error in +/- B readings (104)");
    const std::string& text104 = seams.box.asked.back().text;
    EXPECT_NE(text104.find("A difference of 2.015 v. was measured."), std::string::npos) << text104;
    EXPECT_NE(text104.find("reference value 2.000 v."), std::string::npos) << text104;
    EXPECT_NE(text104.find("on 500."), std::string::npos) << text104;
    EXPECT_EQ(seams.box.asked.back().buttons, plat::vbYesNo);
    // Yes goes back to the zero step: items 3 and 4 are unticked, item 3 is hidden, and item 3 is
    // pending again.
    EXPECT_EQ(list.PendingItem, 3);
    EXPECT_FALSE(list.items[3].checked);
    EXPECT_FALSE(list.items[4].checked);
    EXPECT_FALSE(list.items[3].visible);
    EXPECT_EQ(list.lblMessage[2], "then release it to the ON position, and adjust the Trim knob to 0.0 volts");

    // Again, now within the limits: the multiplier comes from the readings.
    readings = {0.0f, 1.004f, -1.004f};
    list.cmdOK_Click();
    list.cmdOK_Click();
    list.cmdOK_Click();
    EXPECT_EQ(list.PendingItem, 6);
    EXPECT_NEAR(state->ShuntCalibrationMultiplier, 1.004, 1e-6);
    EXPECT_TRUE(list.items[5].checked);
    EXPECT_TRUE(list.items[6].visible);
}

// A stand that sets the signal conditioner up itself is told what each message asks, in order.
TEST_F(ChecklistRun, EachSignalConditionerMessageTellsTheStandWhatToSetUp) {
    using acq::BenchSetup;
    std::vector<BenchSetup> asked;
    // The callback receives each bench setup a message asks for, in the order the messages are
    // shown.
    list.setAskOperator([&](BenchSetup what) { asked.push_back(what); });
    state->ReviewMode = false;
    state->ReferenceLoadCellUnbalancedZero = 2.0;
    procedure(5);
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    EXPECT_EQ(asked, std::vector<BenchSetup>{BenchSetup::LoadCellPlateRaised});
    // Every reading within its limits: balanced, +CAL, -CAL, then released for the seating drops.
    readings = {2.0f, 0.0f, 1.0f, -1.0f};
    for (int k = 0; k < 4; ++k) list.cmdOK_Click();
    EXPECT_EQ(list.PendingItem, 6);
    EXPECT_EQ(asked, (std::vector<BenchSetup>{BenchSetup::LoadCellPlateRaised, BenchSetup::LoadCellBalanced,
                                              BenchSetup::PlusCal, BenchSetup::MinusCal,
                                              BenchSetup::LoadCellBalanced}));

    asked.clear();
    // Ticking item 1 of an accelerometer list asks only for the accelerometer upright.
    procedure(4);
    list.SetChecked(0, true);
    if (!list.items[1].checked) list.SetChecked(1, true);
    EXPECT_EQ(asked, std::vector<BenchSetup>{BenchSetup::AccelUpright});
}

TEST_F(ChecklistRun, NoToMessage104LeavesForTheMainMenuKeepingTheList) {
    state->ReviewMode = false;
    procedure(5);
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    // 0.002 equals the stored zero from SetUp. The span 1.0 - (-1.5) = 2.5 against 2.0 is 0.5 V
    // off, so the last OK shows message 104.
    readings = {0.002f, 0.0f, 1.0f, -1.5f};
    for (int k = 0; k < 3; ++k) list.cmdOK_Click();
    seams.box.answers = {plat::vbNo};
    fakes.log.clear();
    list.cmdOK_Click();
    // No brings the main menu to the front and clears the procedure name in the header.
    EXPECT_EQ(fakes.log, (skmtest::Log{"frmMainMenu.BringToFront", "header.SetProcedureName()"}));
    EXPECT_FALSE(list.liveReading);
    EXPECT_EQ(list.PendingItem, 5) << "the load cell list stays as it was";
    EXPECT_TRUE(list.items[4].checked);
}

TEST_F(ChecklistRun, AReadingTheFrontCouldNotTakeIsNotJudged) {
    state->ReviewMode = false;
    procedure(5);
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    // The front's error text is shown as it stands, the reading is not judged, and item 2 stays
    // pending and unticked.
    frontError = "Error 3 in olDaGetSingleValue: Timeout";
    list.cmdOK_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, frontError);
    EXPECT_EQ(list.PendingItem, 2);
    EXPECT_FALSE(list.items[2].checked);
    // The live reading keeps its last value.
    frontError.clear();
    readings = {0.123f};
    // The live reading shows three decimals. A failed read leaves the last text, 0.123, in place.
    list.LiveReadingTick();
    EXPECT_EQ(list.LiveReadingText(), "0.123");
    frontError = "Timeout";
    list.LiveReadingTick();
    EXPECT_EQ(list.LiveReadingText(), "0.123");
}

TEST_F(ChecklistRun, AnOldReferenceLoadCellCalibrationIsToldAndTheListGoesOn) {
    // From 1 March 2004 to 5 March 2005 is over 365 days. The message shows both dates as
    // dd-Mon-yyyy, and the setup message still opens.
    state->ReferenceLoadCellCalibrationDate = {2004, 3, 1, 0, 0, 0};
    procedure(5);
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    ASSERT_EQ(titles(), (std::vector<std::string>{"Reference Load Cell Calibration Out of Date (112)"}));
    EXPECT_NE(seams.box.asked[0].text.find("01-Mar-2004"), std::string::npos);
    EXPECT_NE(seams.box.asked[0].text.find("05-Mar-2005"), std::string::npos);
    EXPECT_TRUE(list.fraMessageVisible);
    EXPECT_EQ(list.messageTitle, "Set up Signal Conditioner with Load Cell");
}

TEST_F(ChecklistRun, ChangeOfDateAndTimeSendsTheOperatorToTheSystemSettings) {
    // The button only shows guidance. No process is launched.
    list.cmdChangeTimeDate_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "Set the date and time in this computer's system settings, then confirm this item.");
    EXPECT_TRUE(seams.process.calls.empty());
}

}  // namespace

namespace {

// ---- The load cell's judged steps, one row each ---------------------------------------------

// Each step of the load cell's list with a board: a reading outside its limit shows the
// step's numbered message and the step stays pending; a reading within it checks the item
// and shows the next screen, which expects the next reading.
struct LoadCellStepCase {
    // item is the step's index in the list, from 2 to 5. failing is a reading outside its limit
    // and passing one within it.
    int item;
    float failing;
    const char* message;  // the numbered message's title
    float passing;
    const char* nextLine;  // the message frame's line 1 after the pass ("" when it closes)
    double nextExpected;   // the reading the next screen expects
};

void PrintTo(const LoadCellStepCase& c, std::ostream* os) { *os << "item " << c.item; }

class LoadCellStepTable : public ChecklistRun, public testing::WithParamInterface<LoadCellStepCase> {};

TEST_P(LoadCellStepTable, AFailedReadingStaysAndAPassedOneGoesOn) {
    const LoadCellStepCase& c = GetParam();
    state->ReviewMode = false;
    state->ReferenceLoadCellUnbalancedZero = 2.0;
    procedure(5);
    list.SetChecked(0, true);
    list.SetChecked(1, true);
    // Row k - 2 holds the passing reading for item k. For item 4, the readings are 2.0 for the
    // zero and 0.0 for auto balance.
    const float withinLimits[] = {2.0f, 0.0f, 1.0f, -1.0f};  // the steps before this one pass
    for (int k = 2; k < c.item; ++k) {
        readings = {withinLimits[k - 2]};
        list.cmdOK_Click();
    }
    ASSERT_EQ(list.PendingItem, c.item);
    // No message before the failing reading, so the single title checked next belongs to this
    // step.
    ASSERT_TRUE(titles().empty());

    readings = {c.failing};
    list.cmdOK_Click();
    EXPECT_EQ(titles(), std::vector<std::string>{c.message});
    EXPECT_EQ(list.PendingItem, c.item) << "the step stays pending";
    EXPECT_FALSE(list.items[c.item].checked);

    readings = {c.passing};
    list.cmdOK_Click();
    EXPECT_EQ(titles().size(), 1u) << "no message for a reading within its limit";
    EXPECT_EQ(list.PendingItem, c.item + 1);
    EXPECT_TRUE(list.items[c.item].checked);
    EXPECT_FALSE(list.items[c.item].enabled);
    // An empty nextLine means the pass closes the frame, which happens after -CAL, the last judged
    // step.
    EXPECT_EQ(list.fraMessageVisible, *c.nextLine != '\0');
    if (*c.nextLine) {
        EXPECT_EQ(list.lblMessage[1], c.nextLine);
    }
    EXPECT_DOUBLE_EQ(list.ExpectedReading, c.nextExpected);
}

// +CAL's next screen expects the stored +1.0 V and -CAL's the stored -1.0 V. After the last step
// the expectation stays at -1.0.
constexpr LoadCellStepCase kLoadCellSteps[] = {
    {2, 2.15f, "Unbalanced Zero (210)", 2.05f, "Briefly depress the Auto Balance switch to the RESET position, then ",
     0.005},
    {3, 0.01f, "Excessive Load Cell Zero Offset (201)", 0.0099f,
     "Push and hold the CAL switch in the +B position, then press OK", 1.0},
    {4, 0.0f, "Polarity Issue (202)", 1.0f, "Push and hold the CAL switch in the -B position, then press OK", -1.0},
    {5, 0.0f, "Polarity Issue (202)", -1.0f, "", -1.0}};
// Without a name generator the instances are numbered in table order.
INSTANTIATE_TEST_SUITE_P(Steps, LoadCellStepTable, testing::ValuesIn(kLoadCellSteps));

// The CAL screens name the switch position the center configuration chose.
TEST(SignalConditionerScreens, TheCalScreensNameTheSwitchPosition) {
    for (bool b : {true, false}) {
        const setup::ScreenValues v{10, "500", b};
        const setup::InstructionScreen plus = setup::ScreenFor(setup::Screen::PlusCal, v);
        const setup::InstructionScreen minus = setup::ScreenFor(setup::Screen::MinusCal, v);
        EXPECT_EQ(plus.itemCaption, b ? "+B Reading" : "+A Reading");
        EXPECT_EQ(minus.itemCaption, b ? "-B Reading" : "-A Reading");
        EXPECT_EQ(plus.lines[1], std::string("Push and hold the CAL switch in the ") + (b ? "+B" : "+A") +
                                     " position, then press OK");
        EXPECT_EQ(plus.bench, acq::BenchSetup::PlusCal);
        EXPECT_EQ(minus.bench, acq::BenchSetup::MinusCal);
    }
}

// The shunt multiplier: the measured span over the stored one; a stored span of 0 V gives none.
TEST(SignalConditionerJudgements, TheShuntMultiplierIsTheMeasuredSpanOverTheStoredOne) {
    const struct {
        double measuredPlus, measuredMinus, storedPlus, storedMinus;
        std::optional<double> multiplier;
    } cases[] = {
        {1.004, -1.004, 1.0, -1.0, 1.004},
        {2.0, -1.0, 1.0, -0.5, 2.0},
        {1.0, -1.0, 0.5, 0.5, std::nullopt},
        {0.0, 0.0, 1.0, -1.0, 0.0},
    };
    // The multiplier is (measuredPlus - measuredMinus) / (storedPlus - storedMinus). For example,
    // 3 / 1.5 = 2.0. A stored span of 0 gives no value, but a measured span of 0 gives 0.
    for (const auto& c : cases) {
        const auto m = setup::MeasuredShuntMultiplier(c.measuredPlus, c.measuredMinus, c.storedPlus, c.storedMinus);
        // has_value is asserted first, so the value is dereferenced only when both sides hold one.
        ASSERT_EQ(m.has_value(), c.multiplier.has_value()) << c.storedPlus << " " << c.storedMinus;
        if (m) {
            EXPECT_NEAR(*m, *c.multiplier, 1e-12);
        }
    }
}

}  // namespace
