// The daily validity of the accelerometer calibration (age, temperature) and the
// correction coefficients computed from the certificate and the daily flip voltages.
#include "setup/AccelCalibration.h"

#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/AccelCorrectionReport.h"
#include "platform/FakeSeams.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// The emulated board reads `volts` on this channel and 9.0 on every other channel.
constexpr int kTempChannel = 3;

// A program with an emulated board whose temperature channel reads `volts`.
struct WithBoard : ::testing::Test {
    // The board must be found and initialised before any reading. The clock is set to 14:30 on the
    // same day as a 10:00 calibration, 270 minutes earlier, so by default only the temperature can
    // make the calibration invalid.
    void SetUp() override {
        state->TempChannel = kTempChannel;
        state->AccelDailyCalibrationTemperatureUnit = "Celsius";
        daq.FindBoard();
        daq.InitializeBoard();
        fakes.clock.current = {2005, 3, 5, 14, 30, 0};
        calibratedAt({2005, 3, 5, 10, 0, 0});
    }
    // Splits a moment the way the state holds it: the date at midnight, and the time dated
    // 1899-12-30 so that it carries only a time of day.
    void calibratedAt(plat::DateTime t) {
        state->AccelDailyCalibrationDate = {t.year, t.month, t.day, 0, 0, 0};
        state->AccelDailyCalibrationTime = {1899, 12, 30, t.hour, t.minute, t.second};
    }
    float reading() {
        // Starts at -1, so a 0 seen later was written by ReadTemperature and is not the starting
        // value.
        float t = -1;
        accel.ReadTemperature(t);
        return t;
    }

    // Members are built in declaration order. The state, library and board must come before daq,
    // which takes them, and daq before accel.
    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    std::shared_ptr<acq::MemoryBufferLibrary> lib = std::make_shared<acq::MemoryBufferLibrary>();
    double volts = 0.25;  // 25 degrees Celsius
    std::shared_ptr<acq::EmulatedBoard> board = std::make_shared<acq::EmulatedBoard>(
        *lib, [this](int channel, std::int64_t) { return channel == kTempChannel ? volts : 9.0; });
    acq::frmDAQ daq{*state, board, lib};
    setup::AccelCalibration accel{*state, daq};
};

TEST_F(WithBoard, TheTemperatureIsOneReadingOfTheChannelTimes100) {
    EXPECT_NEAR(reading(), 25.0, 0.02);
    // The reading is the channel's volts times 100: 0.25 V gives 25 degrees, -0.05 V gives -5.
    volts = -0.05;
    EXPECT_NEAR(reading(), -5.0, 0.02);
    // While a capture runs the front delivers nothing: the reading counts as 0 degrees.
    state->AcquisitionRunning = true;
    EXPECT_EQ(reading(), 0.0f);
}

// The cases cover the same day (480 minutes), across midnight (23:00 to 02:00, 180 minutes),
// seconds (30 s, 0.5 minutes), and a calibration after now, which gives a negative age rather than
// being clamped.
TEST_F(WithBoard, AgeInMinutesAcrossMidnightAndFromTheDayAndTimeParts) {
    struct Case {
        plat::DateTime then, now;
        double minutes;
    } cases[] = {
        {{2005, 3, 5, 6, 30, 0}, {2005, 3, 5, 14, 30, 0}, 480.0},
        {{2005, 3, 4, 23, 0, 0}, {2005, 3, 5, 2, 0, 0}, 180.0},
        {{2005, 3, 5, 14, 30, 0}, {2005, 3, 5, 14, 30, 30}, 0.5},
        {{2005, 3, 5, 15, 0, 0}, {2005, 3, 5, 14, 30, 0}, -30.0},  // a calibration "in the future"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << " minutes");
        calibratedAt(c.then);
        // Only the day of the date and the time of day of the time are used.
        state->AccelDailyCalibrationDate.hour = 7;
        state->AccelDailyCalibrationTime.year = 2001;
        fakes.clock.current = c.now;
        EXPECT_NEAR(accel.MinutesSinceAccelDailyCal(), c.minutes, 1e-6);
    }
}

// The edge of the 480 minutes holds on every date, also across midnight and month ends:
// exactly 480 minutes is valid, one second more is not.
TEST_F(WithBoard, TheEightHoursEdgeHoldsOnEveryDate) {
    // The daily temperature matches the board's reading, so only the age decides validity in this
    // test.
    state->AccelDailyCalibrationTemp = reading();
    // Each valid edge is paired with one a second earlier. The dayBefore edges cross midnight:
    // 17:07 to 01:07 and 20:00 to 04:00 are both exactly 480 minutes.
    struct Edge {
        int calHour, calMinute, calSecond;
        bool dayBefore;  // calibrated on the day before now's day
        int nowHour, nowMinute;
        bool valid;
    } edges[] = {{6, 30, 0, false, 14, 30, true},  {6, 29, 59, false, 14, 30, false},
                 {0, 21, 0, false, 8, 21, true},   {0, 20, 59, false, 8, 21, false},
                 {17, 7, 0, true, 1, 7, true},     {17, 6, 59, true, 1, 7, false},
                 {20, 0, 0, true, 4, 0, true},     {19, 59, 59, true, 4, 0, false}};
    // 3 × 366 days from 1 January 2024 span 29 February 2024 and three year ends, so every month
    // end and the leap day are tested.
    const double first = plat::ToSerial(plat::DateTime{2024, 1, 1});
    for (int d = 0; d < 3 * 366; ++d) {
        const plat::DateTime day = plat::FromSerial(first + d);
        const plat::DateTime before = plat::FromSerial(first + d - 1);
        for (const Edge& e : edges) {
            const plat::DateTime& cal = e.dayBefore ? before : day;
            calibratedAt({cal.year, cal.month, cal.day, e.calHour, e.calMinute, e.calSecond});
            fakes.clock.current = {day.year, day.month, day.day, e.nowHour, e.nowMinute, 0};
            ASSERT_EQ(accel.IsAccelDailyCalValid(), e.valid)
                << day.year << "-" << day.month << "-" << day.day << " calibrated at " << e.calHour << ":"
                << e.calMinute << ":" << e.calSecond;
            // 28801 / 60 is 480 minutes plus one second. DOUBLE_EQ allows only a few ULPs, so the
            // age must come out exact on every date.
            EXPECT_DOUBLE_EQ(accel.MinutesSinceAccelDailyCal(), e.valid ? 480.0 : 28801.0 / 60);
        }
    }
}

// The limit is inclusive on both sides: 5.0 degrees warmer or colder passes, 5.1 fails. 77
// Fahrenheit converts to 25 Celsius and matches the board. The unit text is matched case by case,
// so "fahrenheit" counts as Celsius, and 77 against 25 fails.
TEST_F(WithBoard, ValidForEightHoursAndFiveDegrees) {
    const double now = reading();  // what the board reads, about 25 degrees
    struct Case {
        const char* what;
        plat::DateTime calibrated;
        double dailyTemp;
        const char* unit;
        bool valid;
    } cases[] = {
        {"480.0 minutes old", {2005, 3, 5, 6, 30, 0}, now, "Celsius", true},
        {"480 minutes and one second", {2005, 3, 5, 6, 29, 59}, now, "Celsius", false},
        {"yesterday 23:00 at 02:00", {2005, 3, 4, 23, 0, 0}, now, "Celsius", true},
        {"exactly 5.0 degrees warmer then", {2005, 3, 5, 10, 0, 0}, now + 5.0, "Celsius", true},
        {"5.1 degrees warmer then", {2005, 3, 5, 10, 0, 0}, now + 5.1, "Celsius", false},
        {"5.0 degrees colder then", {2005, 3, 5, 10, 0, 0}, now - 5.0, "Celsius", true},
        {"77 Fahrenheit is 25 Celsius", {2005, 3, 5, 10, 0, 0}, 77, "Fahrenheit", true},
        {"77 Celsius", {2005, 3, 5, 10, 0, 0}, 77, "Celsius", false},
        {"any other unit counts as Celsius", {2005, 3, 5, 10, 0, 0}, 77, "fahrenheit", false},
        {"no daily calibration at all", {1899, 12, 30, 0, 0, 0}, now, "Celsius", false},
    };
    for (const auto& c : cases) {
        // Only the across-midnight case needs 02:00. Every other case is checked at 14:30.
        fakes.clock.current = std::string(c.what) == "yesterday 23:00 at 02:00" ? plat::DateTime{2005, 3, 5, 2, 0, 0}
                                                                                : plat::DateTime{2005, 3, 5, 14, 30, 0};
        calibratedAt(c.calibrated);
        state->AccelDailyCalibrationTemp = c.dailyTemp;
        state->AccelDailyCalibrationTemperatureUnit = c.unit;
        const int readsBefore = board->singleValueReads();
        EXPECT_EQ(accel.IsAccelDailyCalValid(), c.valid) << c.what;
        // The board is read on every check, even when the age alone already makes the calibration
        // invalid.
        EXPECT_GT(board->singleValueReads(), readsBefore) << "the temperature is always read: " << c.what;
    }
}

// In review mode there is no board: daq is built from the state alone, and the temperature is the
// stored daily one plus a random offset.
TEST(AccelInReviewMode, TheTemperatureIsTheDailyOneGiveOrTakeATenth) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    state->ReviewMode = true;
    acq::frmDAQ daq(*state);
    setup::AccelCalibration accel(*state, daq);
    fakes.clock.current = {2005, 3, 5, 14, 30, 0};
    state->AccelDailyCalibrationDate = {2005, 3, 5, 0, 0, 0};
    state->AccelDailyCalibrationTime = {1899, 12, 30, 12, 0, 0};
    struct Case {
        const char* unit;
        double stored;
        // A first number above 0.5 makes the offset positive. The second number times 0.1 is its
        // size: 0.5 gives +0.05, and 0.99 gives ±0.099.
        std::vector<double> random;  // the sign's number (above 0.5: +), then the amount
        float reading;
        bool valid;
    } cases[] = {
        {"Celsius", 20.0, {0.9, 0.5}, 20.05f, true},
        {"Celsius", 20.0, {0.2, 0.99}, 19.901f, true},
        {"Fahrenheit", 77.0, {0.9, 0.99}, 25.099f, true},
        // Another unit text: the reading is converted from Fahrenheit, the stored value is
        // compared as Celsius.
        {"degrees", 77.0, {0.2, 0.0}, 25.0f, false},
    };
    for (const auto& c : cases) {
        state->AccelDailyCalibrationTemperatureUnit = c.unit;
        state->AccelDailyCalibrationTemp = c.stored;
        fakes.random.sequence = c.random;
        fakes.random.position = 0;
        float t = 0;
        accel.ReadTemperature(t);
        EXPECT_NEAR(t, c.reading, 1e-4) << c.unit;
        // Rewinding the random sequence makes the validity check draw the same numbers that
        // ReadTemperature just used.
        fakes.random.position = 0;
        EXPECT_EQ(accel.IsAccelDailyCalValid(), c.valid) << c.unit;
    }
}

// ---- Correction coefficients ------------------------------------------------------------

struct Certificate {
    // p and m are the certificate's +1 g and -1 g DC outputs. c0 to c3 are the certificate's cubic
    // coefficients. dp and dm are the daily +1 g and -1 g voltages (see give).
    double p, m, c0, c1, c2, c3, dp, dm;
};

void give(calibdata::CalibState& s, const Certificate& c) {
    s.AccelRefPlus1GDC = c.p;
    s.AccelRefMinus1GDC = c.m;
    s.AccelRefCalibrationCoefficients(0) = c.c0;
    s.AccelRefCalibrationCoefficients(1) = c.c1;
    s.AccelRefCalibrationCoefficients(2) = c.c2;
    s.AccelRefCalibrationCoefficients(3) = c.c3;
    s.AccelDailyCalibrationPlus1GVoltage = c.dp;
    s.AccelDailyCalibrationMinus1GVoltage = c.dm;
}

// The certificate cubic with the adjusted coefficients.
double adjustedCubic(const calibdata::CalibState& s, double v) {
    // Adds the cubic and square terms first, then the linear term, then C0.
    return ((s.AdjCoefficientC3 * v * v * v + s.AdjCoefficientC2 * v * v) + s.AdjCoefficientC1 * v) +
           s.AdjCoefficientC0;
}

// No board here, since the coefficients come from the stored values alone.
struct Coefficients : ::testing::Test {
    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    acq::frmDAQ daq{*state};
    setup::AccelCalibration accel{*state, daq};
};

TEST_F(Coefficients, TheTwoWorkedExamples) {
    give(*state, {2.0, -2.0, 0, 0.51, 0, 0, 1.1, -0.9});
    ASSERT_TRUE(accel.ComputeAccelFlipCalibration());
    EXPECT_DOUBLE_EQ(state->CertStaticScaleFactor, 2.0);
    EXPECT_DOUBLE_EQ(state->CertInterpZeroBias, 0.0);
    EXPECT_DOUBLE_EQ(state->DailyStaticScaleFactor, 1.0);
    EXPECT_DOUBLE_EQ(state->DailyInterpZeroBias, 0.1);
    EXPECT_DOUBLE_EQ(state->InputSlopeAdj, 2.0);
    EXPECT_DOUBLE_EQ(state->InputOffsetAdj, -0.2);
    EXPECT_DOUBLE_EQ(state->OutputSlopeAdj, 2 / 2.04);
    EXPECT_DOUBLE_EQ(state->OutputOffsetAdj, 0.0);
    EXPECT_DOUBLE_EQ(state->AdjCoefficientC1, 0.5);
    EXPECT_EQ(state->AdjCoefficientC0, 0.0);
    EXPECT_EQ(state->AdjCoefficientC2, 0.0);
    EXPECT_EQ(state->AdjCoefficientC3, 0.0);
    EXPECT_DOUBLE_EQ(adjustedCubic(*state, 2.0), 1.0) << "the certificate's +1 g output gives +1 g";
    EXPECT_DOUBLE_EQ(adjustedCubic(*state, -2.0), -1.0);

    // The cubic gives 1.02 and −0.98. Their span is 2, so the output slope is 1, and the offset
    // −0.02 recentres the midpoint 0.02, which cancels C0. The daily half span 2.0 and midpoint
    // 0.1 give slope 1 and offset −0.1.
    give(*state, {2.0, -2.0, 0.02, 0.5, 0, 0, 2.1, -1.9});
    ASSERT_TRUE(accel.ComputeAccelFlipCalibration());
    EXPECT_DOUBLE_EQ(state->InputSlopeAdj, 1.0);
    EXPECT_NEAR(state->InputOffsetAdj, -0.1, 1e-15);
    EXPECT_DOUBLE_EQ(state->OutputSlopeAdj, 1.0);
    EXPECT_NEAR(state->OutputOffsetAdj, -0.02, 1e-15);
    EXPECT_NEAR(state->AdjCoefficientC0, 0.0, 1e-15);
}

TEST_F(Coefficients, TheAdjustedCubicGivesPlusAndMinusOneGAtTheCertificateOutputs) {
    // A fixed seed makes the 200 certificates the same on every run. C3 is kept ten times smaller
    // than the other small terms.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> volts(1.0, 3.0), small(-0.05, 0.05), gain(0.3, 0.7);
    for (int n = 0; n < 200; ++n) {
        const double p = volts(gen), m = -volts(gen);
        // The values in the braces are drawn left to right, in the written order, because C++
        // orders the evaluation of a braced list.
        const Certificate c{p, m, small(gen), gain(gen), small(gen), small(gen) / 10, p + small(gen), m + small(gen)};
        give(*state, c);
        ASSERT_TRUE(accel.ComputeAccelFlipCalibration());
        EXPECT_NEAR(adjustedCubic(*state, p), 1.0, 1e-12) << n;
        EXPECT_NEAR(adjustedCubic(*state, m), -1.0, 1e-12) << n;
        EXPECT_NEAR(state->InputSlopeAdj, (p - m) / (c.dp - c.dm), 1e-12) << n;
    }
}

TEST_F(Coefficients, EqualDailyVoltagesKeepBothSlopes) {
    // With dp equal to dm the daily span is zero. The call still succeeds, keeping both slopes as
    // they were.
    give(*state, {2.0, -2.0, 0.02, 0.5, 0, 0, 0.7, 0.7});
    ASSERT_TRUE(accel.ComputeAccelFlipCalibration());  // right after start-up the slopes are 0
    EXPECT_EQ(state->InputSlopeAdj, 0.0);
    EXPECT_DOUBLE_EQ(state->InputOffsetAdj, 0.0) << "the certificate's mid value";
    EXPECT_EQ(state->OutputSlopeAdj, 0.0);
    EXPECT_EQ(state->OutputOffsetAdj, 0.0);
    EXPECT_EQ(state->AdjCoefficientC0, 0.0);
    EXPECT_EQ(state->AdjCoefficientC1, 0.0);

    // With the kept slopes, the offset is the certificate midpoint 0 minus 1.5 × 0.7, and C1 is
    // the kept output slope times the certificate's 0.5.
    state->InputSlopeAdj = 1.5;
    state->OutputSlopeAdj = 0.8;
    ASSERT_TRUE(accel.ComputeAccelFlipCalibration());
    EXPECT_EQ(state->InputSlopeAdj, 1.5);
    EXPECT_DOUBLE_EQ(state->InputOffsetAdj, 0.0 - 1.5 * 0.7);
    EXPECT_EQ(state->OutputSlopeAdj, 0.8);
    EXPECT_DOUBLE_EQ(state->AdjCoefficientC1, 0.8 * 0.5);
}

TEST_F(Coefficients, ACubicWithTheSameValueAtBothOutputsIsReportedNotRaised) {
    // Values the output steps would overwrite, so the check can see which steps ran before the
    // failure.
    state->OutputOffsetAdj = 11;
    state->AdjCoefficientC1 = 12;
    give(*state, {2.0, -2.0, 0, 0, 0, 0, 1.1, -0.9});  // certificate coefficients all zero
    EXPECT_FALSE(accel.ComputeAccelFlipCalibration());
    EXPECT_DOUBLE_EQ(state->InputSlopeAdj, 2.0) << "the steps before keep their new values";
    EXPECT_DOUBLE_EQ(state->InputOffsetAdj, -0.2);
    EXPECT_EQ(state->OutputOffsetAdj, 11) << "the steps after keep their old values";
    EXPECT_EQ(state->AdjCoefficientC1, 12);

    // A daily span so small that the slope overflows.
    give(*state, {1e300, -1e300, 0, 0.5, 0, 0, 1e-300, -1e-300});
    EXPECT_FALSE(accel.ComputeAccelFlipCalibration());

    // The caller's report.
    give(*state, {2.0, -2.0, 0, 0, 0, 0, 1.1, -0.9});
    // On failure the wrapper shows one critical message with only an OK button and returns false.
    // On success it shows nothing, so the count stays at 1.
    EXPECT_FALSE(calibdata::ComputeAccelCorrectionOrReport(accel));
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].text,
              "The accelerometer correction cannot be computed from the certificate values (the certificate cubic "
              "gives the same value at its +1 g and -1 g outputs). Check the reference accelerometer in the center "
              "configuration.");
    EXPECT_EQ(fakes.box.asked[0].buttons, plat::vbOKOnly);
    EXPECT_EQ(fakes.box.asked[0].icon, plat::vbCritical);
    give(*state, {2.0, -2.0, 0, 0.5, 0, 0, 1.1, -0.9});
    EXPECT_TRUE(calibdata::ComputeAccelCorrectionOrReport(accel));
    EXPECT_EQ(fakes.box.asked.size(), 1u);
}

}  // namespace
