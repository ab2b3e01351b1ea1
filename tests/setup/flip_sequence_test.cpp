// The daily flip calibration's sequence, driven by its one-second ticks and the blocks the
// front completes: which blocks are taken as the +1 g, -1 g and flipped +1 g readings, the
// failures with their messages, the final evaluation with its lamps and the temperature
// drift, the saving of the result, and the review-mode feed of the simulator.
#include "setup/FlipSequence.h"

#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using setup::FlipSequence;

// A block of `n` samples around `mean`, alternating by `spread` (its standard deviation is
// about `spread`).
std::vector<float> Block(double mean, double spread, int n = 200) {
    // Even n gives equal numbers of mean − spread and mean + spread samples. For example,
    // Block(2.52, 0.001) gives 100 samples of 2.519 and 100 of 2.521, whose mean is 2.52 up to
    // float rounding.
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(mean + (i % 2 ? spread : -spread)));
    return v;
}

// The fake records every device call. captureBlock completes its block at once through
// BlockComplete, so a capture made during Tick delivers its block before Tick returns.
struct Devices : setup::FlipDevices {
    FlipSequence* seq = nullptr;
    plat::FakeClock* clock = nullptr;
    // The block the front completes for a capture, by the sequence's step and countdown;
    // empty optional: none completes.
    std::function<std::vector<float>(int step, int countdown)> blockFor;
    std::vector<float> temperatures{20.0f};
    std::size_t temperatureReads = 0;
    std::vector<std::pair<int, int>> beeps;
    std::vector<std::string> messages;
    std::vector<setup::SimulatorFeed> feeds;
    int captures = 0, aborts = 0, links = 0, unlinks = 0;

    void linkFront() override { ++links; }
    void unlinkFront() override { ++unlinks; }
    void captureBlock() override {
        ++captures;
        // An empty blockFor means no capture ever completes a block.
        if (blockFor) {
            // The block is chosen by the sequence's step and countdown at the moment of capture,
            // and it is stamped with the fake clock's current time.
            const std::vector<float> v = blockFor(seq->step, seq->countdown);
            seq->BlockComplete(v, clock->current);
        }
    }
    void abortAcquisition() override { ++aborts; }
    void setRandom(double mean, double amplitude) override { feeds.push_back({mean, amplitude}); }
    std::vector<acq::BenchSetup> asked;
    void askOperator(acq::BenchSetup what) override { asked.push_back(what); }
    float readTemperature() override {
        // Reads return the listed temperatures in order and repeat the last one once the list runs
        // out. For {20, 20.5}, the first read gives 20 and every later read gives 20.5.
        const float t = temperatures[std::min(temperatureReads, temperatures.size() - 1)];
        ++temperatureReads;
        return t;
    }
    void beep(int f, int ms) override { beeps.emplace_back(f, ms); }
    void message(const std::string& text) override { messages.push_back(text); }
};

class FlipRun : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    Devices dev;
    // C++ initialises members in declaration order, so state and dev exist before seq takes them
    // by reference.
    FlipSequence seq{*state, dev};

    void SetUp() override {
        dev.seq = &seq;
        dev.clock = &seams.clock;
        // The fake clock starts at 14:30:00, so tick k stamps 14:30:k.
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
        state->AccelNewSlopeFactor = 2.5;
        state->AccelDailyCalibrationPlus1GVoltage = 2.52;
        state->AccelDailyCalibrationMinus1GVoltage = -2.48;
        state->AccelDailyCalibrationTemp = 20;
        state->AccelDailyCalibrationTemperatureUnit = "Celsius";
        // Step 32 is what Start leaves behind in the GUI, so the Enter key does not start a second
        // time.
        state->CurrentProcStep = 32;
        // A steady operator: upright, then upside down from countdown 7 of step 4, then upright.
        dev.blockFor = [](int step, int countdown) {
            if (step == 3) return Block(2.52, 0.001);
            // At step 4, countdowns 8 and above return a noisy block around 0.3 that stands for
            // the accelerometer being turned over.
            if (step == 4) return countdown < 8 ? Block(-2.48, 0.001) : Block(0.3, 0.4);
            return Block(2.52, 0.001);
        };
    }
    void tick() {
        ++seams.clock.current.second;
        seq.Tick();
    }
    // Start, Start button, then ticks until the sequence stops or `limit` ticks.
    void run(int limit = 40) {
        seq.Start();
        seq.cmdStart_Click();
        // The loop ends when the sequence turns its timer off or after limit ticks.
        for (int i = 0; i < limit && seq.timerOn; ++i) tick();
    }
};

TEST_F(FlipRun, StartWaitsAtStep2ForTheOperator) {
    seq.Start();
    EXPECT_EQ(seq.step, 2);
    EXPECT_EQ(seq.pageColour, setup::kFlipYellow);
    EXPECT_EQ(seq.prompt, "Hold accelerometer upright and still.\r\n\r\nHit ENTER key or Start button to begin calibration.");
    EXPECT_EQ(seq.existing[0], "2.5000");
    EXPECT_EQ(seq.existing[1], "0.0200");
    // The string is split after "\xB0" because C is a hex digit; written as one literal, "\xB0C"
    // would be read as a single escape.
    EXPECT_EQ(seq.existing[2], "20.0 \xB0" "C");
    EXPECT_TRUE(seq.startVisible);
    EXPECT_EQ(seq.startColour, calibdata::pages::ColourLightCyan);
    EXPECT_EQ(dev.captures, 0);
    // A StdDev of 100 marks a reading that has not been taken yet; the failure tests check that it
    // is still 100.
    for (const calibdata::FlipReadingRec& r : seq.readings) EXPECT_EQ(r.StdDev, 100);
}

TEST_F(FlipRun, APassingRunTakesTheBlocksAtTheirMomentsAndPassesEveryLamp) {
    run();
    EXPECT_EQ(seq.step, 6);
    EXPECT_FALSE(seq.linked());
    EXPECT_FALSE(state->FlipCaptureRunning);
    // +1 g: the last quiet block of step 3 (tick 9); -1 g: the first after the countdown went
    // below 8 (tick 13); the flipped +1 g: the block at countdown 5 of step 5 (tick 25).
    EXPECT_EQ(seq.readings[0].Time, (plat::DateTime{1899, 12, 30, 14, 30, 9}));
    EXPECT_EQ(seq.readings[1].Time, (plat::DateTime{1899, 12, 30, 14, 30, 13}));
    EXPECT_EQ(seq.readings[2].Time, (plat::DateTime{1899, 12, 30, 14, 30, 25}));
    EXPECT_NEAR(seq.readings[0].Avg, 2.52, 1e-6);
    EXPECT_NEAR(seq.readings[1].Avg, -2.48, 1e-6);
    EXPECT_EQ(seq.boxes[0][0], "14:30:09");
    EXPECT_EQ(seq.boxes[0][1], "+2.5200");
    EXPECT_EQ(seq.boxes[1][1], "-2.4800");
    EXPECT_EQ(seq.boxes[2][1], "+2.5200");
    EXPECT_EQ(seq.boxes[0][2], "0.0010");
    // The results equal the stored slope of 2.5 and offset of 0.02, which is why every lamp
    // passes.
    EXPECT_EQ(seq.txtSlope, "2.5000");
    EXPECT_EQ(seq.txtOffset, "0.0200");
    EXPECT_EQ(seq.txtTimeDelta, "4.0");
    EXPECT_EQ(seq.txtTemperature, "20.00 \xB0" "C");
    for (const setup::Lamp& l : seq.lamps) EXPECT_EQ(l.colour, calibdata::pages::ColourLightCyan) << l.text;
    EXPECT_EQ(seq.prompt, "All Data Checks Passed");
    EXPECT_TRUE(seq.acceptVisible);
    EXPECT_TRUE(seq.rejectVisible);
    EXPECT_TRUE(seq.repeatVisible);
    EXPECT_FALSE(seq.abortVisible);
    EXPECT_EQ(seq.focus, FlipSequence::Button::Accept);
    EXPECT_EQ(seq.pageColour, calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(state->CurrentProcStep, 33);
    // One run links the front once, unlinks it once and aborts acquisition once.
    EXPECT_EQ(dev.aborts, 1);
    EXPECT_EQ(dev.links, 1);
    EXPECT_EQ(dev.unlinks, 1);
    // The beeps: get ready at 2, 1, 0 of step 3 and of step 4, flip at steps 4 and 5.
    const std::vector<std::pair<int, int>> ready(3, {880, 200});
    std::vector<std::pair<int, int>> expected = ready;
    // Each beep is a frequency and a duration in milliseconds: 880 for 200 ms to get ready, 330
    // for 300 ms to flip.
    expected.emplace_back(330, 300);
    expected.insert(expected.end(), ready.begin(), ready.end());
    expected.emplace_back(330, 300);
    EXPECT_EQ(dev.beeps, expected);
    // The log names each part and marks the taken blocks.
    EXPECT_NE(seq.log.find("\r\n+1g\r\n  Time      Avg.   Std.Dev.\r\n14:30:00,  2.5200,  0.0010 *"), std::string::npos)
        << seq.log;
    EXPECT_NE(seq.log.find("\r\n-1g\r\n"), std::string::npos);
    EXPECT_NE(seq.log.find("\r\nFlip +1g\r\n"), std::string::npos);
    EXPECT_NE(seq.log.find("14:30:13,  -2.4800,  0.0010 *"), std::string::npos) << seq.log;
    // What the prompts asked of the operator, for a stand that turns the accelerometer itself.
    EXPECT_EQ(dev.asked, (std::vector<acq::BenchSetup>{acq::BenchSetup::AccelUpright, acq::BenchSetup::AccelUpsideDown,
                                                        acq::BenchSetup::AccelUpright}));
}

TEST_F(FlipRun, NoSoundWhileTheSoundBoxIsClear) {
    seq.soundOn = false;
    run();
    EXPECT_EQ(seq.step, 6);
    EXPECT_TRUE(dev.beeps.empty());
}

TEST_F(FlipRun, NoQuietPlus1GBlockFailsAtStep4WithTheStandardDeviationMessage) {
    // A spread of 0.05 is above the 0.02 limit, so no +1 g block is ever taken and the failure is
    // only reported at step 4.
    dev.blockFor = [](int, int) { return Block(2.5, 0.05); };
    run();
    EXPECT_EQ(seq.step, 4);
    EXPECT_EQ(seq.readings[0].StdDev, 100);
    EXPECT_EQ(seq.prompt, "Standard Deviation of +1g is too large.\r\n(Should be less than 0.02)\r\nRepeat Calibration.");
    EXPECT_TRUE(seq.promptRed);
    EXPECT_FALSE(seq.timerOn);
    EXPECT_TRUE(seq.repeatVisible);
    EXPECT_FALSE(seq.abortVisible);
    EXPECT_TRUE(seq.txtCount.empty());
    // The failure both clears the count box and sets StopRequested in the shared state.
    EXPECT_TRUE(state->StopRequested);
}

TEST_F(FlipRun, AnUpsideDownPlus1GFailsAtStep4) {
    // The block is quiet, but its negative mean fails the +1 g check.
    dev.blockFor = [](int, int) { return Block(-2.5, 0.001); };
    run();
    EXPECT_EQ(seq.prompt, "Recording of +1g voltage shows the accelerometer was upside down.\r\nRepeat Calibration.");
}

TEST_F(FlipRun, NoisyMinus1GBlocksFailOnceTheCountdownIsBelow4) {
    int lastCountdown = -1;
    dev.blockFor = [&](int step, int countdown) {
        if (step == 4) lastCountdown = countdown;
        return step == 4 ? Block(-2.5, 0.05) : Block(2.5, 0.001);
    };
    run();
    EXPECT_EQ(seq.step, 4);
    // Noisy −1 g blocks keep being tried as the countdown drops; the last capture was at countdown
    // 3, and the failure followed it.
    EXPECT_EQ(lastCountdown, 3);
    EXPECT_EQ(seq.prompt, "Standard Deviation of -1g is too large.\r\n(Should be less than 0.02)\r\nRepeat Calibration.");
}

TEST_F(FlipRun, AQuietMinus1GBlockAtCountdown3IsStillTaken) {
    dev.blockFor = [&](int step, int countdown) {
        if (step == 4) return countdown == 3 ? Block(-2.48, 0.001) : Block(-2.5, 0.05);
        return Block(2.52, 0.001);
    };
    run();
    EXPECT_EQ(seq.step, 6);
    // Countdown 7 falls on tick 13, so countdown 3 falls on tick 13 + (7 − 3) = 17.
    EXPECT_EQ(seq.readings[1].Time.second, 17);
}

TEST_F(FlipRun, AMinus1GAboveZeroWasNotFlipped) {
    // A −1 g mean above zero means the accelerometer was never turned over.
    dev.blockFor = [](int, int) { return Block(2.5, 0.001); };
    run();
    EXPECT_EQ(seq.step, 4);
    EXPECT_EQ(seq.prompt, "Recording of -1g voltage shows the accelerometer was not flipped.\r\nRepeat Calibration.");
}

TEST_F(FlipRun, OnlyTheBlockAtCountdown5OfStep5IsTheFlippedReading) {
    dev.blockFor = [](int step, int countdown) {
        if (step == 3) return Block(2.52, 0.001);
        if (step == 4) return Block(-2.48, 0.001);
        // Only the countdown-5 block of step 5 is negative, and it fails the flip check even
        // though every other block of step 5 is upright.
        return countdown == 5 ? Block(-1.0, 0.001) : Block(2.52, 0.001);
    };
    run();
    EXPECT_EQ(seq.step, 5);
    EXPECT_NEAR(seq.readings[2].Avg, -1.0, 1e-6);
    EXPECT_EQ(seq.prompt,
              "Recording of Flip +1g voltage shows the accelerometer was not flipped.\r\nRepeat Calibration.");

    // The second run() restarts the same fixture through Start, so this time only the noise of the
    // countdown-5 block of step 5 is tested.
    dev.blockFor = [](int step, int countdown) {
        if (step == 5 && countdown == 5) return Block(2.5, 0.05);
        return step == 4 ? Block(-2.48, 0.001) : Block(2.52, 0.001);
    };
    run();
    EXPECT_EQ(seq.prompt, "Standard Deviation of Flip +1g is too large.\r\n(Should be less than 0.02)\r\nRepeat Calibration.");
}

TEST_F(FlipRun, ABlockAfterStopTestIsIgnored) {
    seq.Start();
    seq.cmdStart_Click();
    tick();
    seq.StopTest("");
    const auto before = seq.readings;
    const std::string log = seq.log;
    // Once the test has stopped, a late block leaves both the readings and the log unchanged.
    seq.BlockComplete(Block(1.0, 0.001), seams.clock.current);
    EXPECT_EQ(seq.readings, before);
    EXPECT_EQ(seq.log, log);
    EXPECT_FALSE(state->FlipCaptureRunning);
}

TEST_F(FlipRun, ABlockWithoutSamplesIsLoggedAndNeverTaken) {
    // A block of one sample has no statistics, because BlockStatistics needs at least two.
    dev.blockFor = [](int, int) { return std::vector<float>{2.5f}; };
    seq.Start();
    seq.cmdStart_Click();
    EXPECT_EQ(seq.readings[0].StdDev, 100);
    EXPECT_NE(seq.log.find("block without samples, not used"), std::string::npos);
    // An empty block is ignored in the same way.
    seq.BlockComplete({}, seams.clock.current);
    EXPECT_EQ(seq.readings[0].StdDev, 100);
}

TEST_F(FlipRun, AbortStopsAndSuggestsRepeat) {
    seq.Start();
    seq.cmdStart_Click();
    tick();
    seq.cmdAbort_Click();
    EXPECT_EQ(seq.prompt, "Flip calibration canceled by operator.");
    EXPECT_EQ(seq.pageColour, calibdata::pages::ColourLightOrange);
    EXPECT_TRUE(seq.repeatVisible);
    EXPECT_EQ(seq.repeatColour, calibdata::pages::ColourLightCyan);
    EXPECT_EQ(state->CurrentProcStep, 31);
    EXPECT_FALSE(seq.timerOn);
    const int captures = dev.captures;
    // A tick after the abort makes no capture.
    seq.Tick();
    EXPECT_EQ(dev.captures, captures) << "no capture once the sequence has ended";
}

TEST_F(FlipRun, EnterAtStep2StartsUnlessTheStartButtonDid) {
    seq.Start();
    state->CurrentProcStep = 31;
    // Enter starts only while CurrentProcStep is still 31. At 32 the Start button has already been
    // used, so EnterKey returns false and the sequence stays at step 2.
    EXPECT_TRUE(seq.EnterKey());
    EXPECT_EQ(seq.step, 3);
    seq.Start();
    state->CurrentProcStep = 32;
    EXPECT_FALSE(seq.EnterKey());
    EXPECT_EQ(seq.step, 2);
}

TEST_F(FlipRun, ATemperatureDriftOfHalfADegreeStillAllowsAccept) {
    // A drift of 0.5 °C still allows Accept. 0.75 °C, shown rounded as "0.8", hides Accept and
    // produces one message, while Reject stays.
    dev.temperatures = {20.0f, 20.5f};
    run();
    EXPECT_TRUE(seq.acceptVisible);
    EXPECT_TRUE(dev.messages.empty());

    dev.temperatures = {20.0f, 20.75f};
    // Resetting the read count makes the second run start again from the first temperature.
    dev.temperatureReads = 0;
    run();
    EXPECT_FALSE(seq.acceptVisible);
    EXPECT_TRUE(seq.rejectVisible);
    EXPECT_EQ(dev.messages,
              (std::vector<std::string>{"Temperature change during calibration was 0.8\xB0" "C\r\nCalibration should be repeated."}));
}

TEST_F(FlipRun, ALampNotPassedSuggestsRepeat) {
    // With a previous factor of 2.4, the lamp shows (2.5 − 2.4) / 2.4 = 4.17 %, which is above the
    // orange limit.
    state->AccelNewSlopeFactor = 2.4;  // the new slope is 4 % above it
    run();
    EXPECT_EQ(seq.lamps[0].colour, calibdata::pages::ColourLightOrange);
    EXPECT_EQ(seq.lamps[0].text, "4.17%");
    EXPECT_EQ(seq.prompt, "Check Results! One or more acceptance criteria needs to be reviewed.");
    EXPECT_EQ(seq.pageColour, calibdata::pages::ColourLightOrange);
    EXPECT_EQ(seq.focus, FlipSequence::Button::Repeat);
    EXPECT_EQ(seq.repeatColour, calibdata::pages::ColourLightCyan);
    EXPECT_EQ(seq.acceptColour, calibdata::pages::ColourLightOrange);
    // An orange lamp moves the focus and the highlight to Repeat, but Accept stays visible.
    EXPECT_TRUE(seq.acceptVisible) << "a lamp does not block Accept";
}

TEST_F(FlipRun, WithoutAPreviousSlopeNothingIsDividedByZero) {
    // A zero previous factor shows the light-yellow text "No previous slope" instead of a
    // percentage.
    state->AccelNewSlopeFactor = 0;
    run();
    EXPECT_EQ(seq.lamps[0], (setup::Lamp{"No previous slope", calibdata::pages::ColourLightYellow}));
}

// The lamp is computed while the table is initialised; the test only compares it with the expected
// lamp.
struct LampCase {
    setup::Lamp lamp;
    setup::Lamp expected;
};
void PrintTo(const LampCase& c, std::ostream* os) { *os << c.expected.text; }
class Lamps : public testing::TestWithParam<LampCase> {};
TEST_P(Lamps, TextAndColourAtTheLimits) { EXPECT_EQ(GetParam().lamp, GetParam().expected); }
// The cases pin down the limits. A slope change of 1.00 % is yellow and 1.01 % is orange. An
// offset of 0.01 is cyan, −0.02 is yellow and 0.0201 is orange. −15 °C and 54.9 °C are OK, while
// −15.1 °C and 55 °C are not. A time of 8.9 is OK and 9.0 is too long.
const LampCase kLampCases[] = {
    LampCase{setup::SlopeLamp(1.0025, 1.0), {"0.25%", calibdata::pages::ColourLightCyan}},
    LampCase{setup::SlopeLamp(1.01, 1.0), {"1.00%", calibdata::pages::ColourLightYellow}},
    LampCase{setup::SlopeLamp(1.0101, 1.0), {"1.01%", calibdata::pages::ColourLightOrange}},
    LampCase{setup::SlopeLamp(0.9975, 1.0), {"-0.25%", calibdata::pages::ColourLightCyan}},
    // A change or difference that rounds to zero shows without a sign.
    LampCase{setup::SlopeLamp(0.99996, 1.0), {"0.00%", calibdata::pages::ColourLightCyan}},
    LampCase{setup::OffsetLamp(-0.00004), {"0.0000", calibdata::pages::ColourLightCyan}},
    LampCase{setup::OffsetLamp(0.01), {"0.0100", calibdata::pages::ColourLightCyan}},
    LampCase{setup::OffsetLamp(-0.02), {"-0.0200", calibdata::pages::ColourLightYellow}},
    LampCase{setup::OffsetLamp(0.0201), {"0.0201", calibdata::pages::ColourLightOrange}},
    LampCase{setup::TemperatureLamp(-15), {"OK", calibdata::pages::ColourLightCyan}},
    LampCase{setup::TemperatureLamp(-15.1),
             {"Too cold (less than -15\xB0"
              "C)",
              calibdata::pages::ColourLightOrange}},
    LampCase{setup::TemperatureLamp(54.9), {"OK", calibdata::pages::ColourLightCyan}},
    LampCase{setup::TemperatureLamp(55),
             {"Too hot (more than 55\xB0"
              "C)",
              calibdata::pages::ColourLightOrange}},
    LampCase{setup::TimeLamp(8.9), {"OK", calibdata::pages::ColourLightCyan}},
    LampCase{setup::TimeLamp(9.0), {"Too long", calibdata::pages::ColourLightOrange}}};
INSTANTIATE_TEST_SUITE_P(Limits, Lamps, testing::ValuesIn(kLampCases), skmtest::CaseName());

// The temperature read from the sensor is in Celsius. The stored unit follows EnglishUnits,
// whatever unit the state held before.
struct SaveCase {
    bool english;
    const char* unitBefore;
    float read;  // degrees Celsius
    double stored;
    const char* unitAfter;
};
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << (c.english ? "English" : "metric") << " units, " << c.unitBefore << " before";
}
class SaveFlipData : public FlipRun, public testing::WithParamInterface<SaveCase> {};
TEST_P(SaveFlipData, StoresTheReadingsAndTheTemperatureInTheUnitsOfTheCalibration) {
    const SaveCase c = GetParam();
    state->EnglishUnits = c.english;
    state->AccelDailyCalibrationTemperatureUnit = c.unitBefore;
    dev.temperatures = {c.read};
    run();
    // The clock moves to 15:00 before saving, which shows that the saved date and time come from
    // the sequence's calibrationTime and not from the clock at save.
    seams.clock.current = {2005, 3, 5, 15, 0, 0};
    seq.SaveFlipData();
    EXPECT_EQ(state->AccelDailyCalibrationTemp, c.stored);
    EXPECT_EQ(state->AccelDailyCalibrationTemperatureUnit, c.unitAfter);
    EXPECT_EQ(state->AccelDailyPlus1G, seq.readings[0]);
    EXPECT_EQ(state->AccelDailyMinus1G, seq.readings[1]);
    EXPECT_EQ(state->AccelDailyFlipPlus1G, seq.readings[2]);
    EXPECT_EQ(state->AccelDailyCalibrationDate, seq.calibrationTime);
    EXPECT_EQ(state->AccelDailyCalibrationTime, seq.calibrationTime);
    EXPECT_NEAR(state->AccelDailyCalibrationPlus1GVoltage, 2.52, 1e-6);
    EXPECT_NEAR(state->AccelDailyCalibrationMinus1GVoltage, -2.48, 1e-6);
    EXPECT_NEAR(state->AccelDailyCalibrationPlus1GFlipVoltage, 2.52, 1e-6);
    EXPECT_NEAR(state->AccelNewSlopeFactor, 2.5, 1e-6);
}
// 25.04 °C × 9 / 5 + 32 = 77.072, which is stored as 77.1; 21.26 °C is stored as 21.3, so one
// decimal is kept.
constexpr SaveCase kSaveCases[] = {{true, "Celsius", 25.04f, 77.1, "Fahrenheit"},
                                   {true, "Fahrenheit", 25.0f, 77.0, "Fahrenheit"},
                                   {false, "Fahrenheit", 25.0f, 25.0, "Celsius"},
                                   {false, "Celsius", 21.26f, 21.3, "Celsius"}};
INSTANTIATE_TEST_SUITE_P(Units, SaveFlipData, testing::ValuesIn(kSaveCases), skmtest::CaseName());

TEST(FlipSimulatorFeed, TheStoredVoltagesQuietAndTheTransitionsNoisy) {
    const double p = 2.5, m = -2.4, f = 2.45;
    // The pairs check the ends of each stretch: quiet at +1 g up to call 9, noisy transitions at
    // calls 10 to 12, quiet −1 g at calls 13 to 19, transitions at 20 to 22, flipped +1 g at 23 to
    // 30, and +1 g again from call 31.
    const std::pair<int, setup::SimulatorFeed> table[] = {
        {1, {p, 0.002}},     {2, {p, 0.0014}},  {9, {p, 0.0014}},  {10, {p / 2, 0.35}}, {11, {0, 0.5}},
        {12, {m / 2, 0.35}}, {13, {m, 0.0014}}, {19, {m, 0.0014}}, {20, {m / 2, 0.35}}, {21, {0, 0.5}},
        {22, {m / 2, 0.35}}, {23, {f, 0.0014}}, {30, {f, 0.0014}}, {31, {p, 0.0014}},  {50, {p, 0.0014}}};
    for (const auto& [call, feed] : table) EXPECT_EQ(setup::FlipSimulatorFeed(call, p, m, f), feed) << call;
}

TEST(FlipBlockStatistics, FewerThanTwoSamplesGiveNoStatistics) {
    EXPECT_FALSE(setup::BlockStatistics({}, {}).has_value());
    const std::vector<float> one{1.0f};
    EXPECT_FALSE(setup::BlockStatistics(one, {}).has_value());
    const std::vector<float> two{1.0f, 3.0f};
    const auto b = setup::BlockStatistics(two, {});
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->mean, 2.0);
    // For {1, 3} the deviations are ±1, and 2 / (2 − 1) gives a variance of 2 and a standard
    // deviation of about 1.414. The divisor is therefore n − 1.
    EXPECT_NEAR(b->std, std::sqrt(2.0), 1e-12);
}

}  // namespace
