// The accelerometer view's calculation text and boxes, the comment's lines and the question
// asked when the certificate page is left.
#include "results/Views.h"

#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Splits only on "\r\n". The text after the last separator is always added, so a text ending in
// CRLF gives a final empty entry, and an empty text gives one empty entry.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 2;
    }
}

// The adjustments show four decimals (1.00234 becomes 1.0023, and -0.01234 becomes -0.0123). The
// coefficients show a four decimal mantissa with a two digit exponent.
TEST(AccelView, CalculationTextLineByLine) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->InputSlopeAdj = 1.00234;
    s->InputOffsetAdj = -0.01234;
    s->AdjCoefficientC0 = -0.0012345;
    s->AdjCoefficientC1 = 1.2345;
    s->AdjCoefficientC2 = 0;
    s->AdjCoefficientC3 = 0.00056789;
    const auto l = crlfLines(results::CalculatedAccelerometerValues(*s));
    // Fifteen lines in all. Indices 4, 10 and 13 are not checked here.
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[0], "Acceleration Calculation");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "Input Slope Adjustment = 1.0023 g/g");
    EXPECT_EQ(l[3], "Input Offset Adjustment = -0.0123 V");
    EXPECT_EQ(l[5], "Transformed 3rd Order Calibration Coefficients");
    EXPECT_EQ(l[6], "   C0 =    -1.2345E-03 g");  // p is one blank for a negative coefficient
    EXPECT_EQ(l[7], "   C1 =     1.2345E+00 g/V");  // and two for a positive one
    // A zero coefficient takes the same padding as a negative one, four blanks, one fewer than the
    // positive C1 and C3.
    EXPECT_EQ(l[8], "   C2 =    0.0000E+00 g/V\xB2");
    EXPECT_EQ(l[9], "   C3 =     5.6789E-04 g/V\xB3");
    EXPECT_EQ(l[11], "Adj.Volts (V) = Input Slope Adj. * Input Volts + Input Offset Adj.");
    // The offset is appended with its own sign glued on: "-0.0123" here, "+0.0567" when positive,
    // and "0.0000" with no sign for zero.
    EXPECT_EQ(l[12], "                   = 1.0023 * Input Volts -0.0123");
    EXPECT_EQ(l[14], "Acceleration (g) = C0 + Sum(Ci* Adj.Volts (V))");

    s->InputOffsetAdj = 0.0567;
    EXPECT_EQ(crlfLines(results::CalculatedAccelerometerValues(*s))[12], "                   = 1.0023 * Input Volts +0.0567");
    s->InputOffsetAdj = 0;
    EXPECT_EQ(crlfLines(results::CalculatedAccelerometerValues(*s))[12], "                   = 1.0023 * Input Volts 0.0000");
}

// Date and time come from separate fields. The date shows as "05-Mar-2005". The time shows hours
// and minutes only, so 09:07:45 becomes "09:07". The +1 g and flip voltages always carry a sign,
// the -1 g voltage shows its minus, and the slope and offset carry none.
TEST(AccelView, Boxes) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->AccelerometerSerialNumber = "AC-9";
    s->AccelDailyCalibrationDate = {2005, 3, 5, 0, 0, 0};
    s->AccelDailyCalibrationTime = {1899, 12, 30, 9, 7, 45};
    s->AccelDailyCalibrationPlus1GVoltage = 1.23456;
    s->AccelDailyCalibrationMinus1GVoltage = -1.2;
    s->AccelDailyCalibrationPlus1GFlipVoltage = 1.2;
    s->AccelNewSlopeFactor = 1.5;
    s->DailyInterpZeroBias = 0.01;
    s->AccelDailyCalibrationTemp = 72.5;
    s->AccelDailyCalibrationTemperatureUnit = "Fahrenheit";
    auto b = results::AccelBoxes(*s);
    EXPECT_EQ(b["txtAccelID"], "AC-9");
    EXPECT_EQ(b["txtFlipDate"], "05-Mar-2005");
    EXPECT_EQ(b["txtFlipTime"], "09:07");
    EXPECT_EQ(b["txtP1GAvg"], "+1.2346");
    EXPECT_EQ(b["txtM1GAvg"], "-1.2000");
    EXPECT_EQ(b["txtFP1GAvg"], "+1.2000");
    EXPECT_EQ(b["txtSlope"], "1.5000");
    EXPECT_EQ(b["txtDailyOffset"], "0.0100");
    // The temperature has two decimals, then byte \xB2-free suffix \xB0 and the unit letter. The
    // letter follows the unit text: "F" for "Fahrenheit", "C" for "Celsius".
    EXPECT_EQ(b["txtTemperature"], "72.50\xB0" "F");
    s->AccelDailyCalibrationTemperatureUnit = "Celsius";
    EXPECT_EQ(results::AccelBoxes(*s)["txtTemperature"], "72.50\xB0" "C");
}

// A value that rounds to zero at the view's digits shows without a sign, in the text and in
// every box: "0.0000", never "-0.0000"; the formula adds it as it adds zero.
TEST(AccelView, AValueThatRoundsToZeroShowsNoSign) {
    // -0.00004 and 0.00004 both round to 0.0000 at four decimals, while -0.00005 rounds to
    // -0.0001. The two cases on each side of that point fix where a sign appears.
    auto s = std::make_unique<calibdata::CalibState>();
    s->InputSlopeAdj = 1.00234;
    s->InputOffsetAdj = -0.00004;
    const auto l = crlfLines(results::CalculatedAccelerometerValues(*s));
    ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(l[3], "Input Offset Adjustment = 0.0000 V");
    EXPECT_EQ(l[12], "                   = 1.0023 * Input Volts 0.0000");
    s->InputOffsetAdj = 0.00004;
    EXPECT_EQ(crlfLines(results::CalculatedAccelerometerValues(*s))[12], "                   = 1.0023 * Input Volts 0.0000");
    s->InputOffsetAdj = -0.00005;  // rounds away from zero: a value, with its sign
    EXPECT_EQ(crlfLines(results::CalculatedAccelerometerValues(*s))[3], "Input Offset Adjustment = -0.0001 V");

    s->AccelDailyCalibrationPlus1GVoltage = -0.00004;
    s->AccelDailyCalibrationMinus1GVoltage = -0.00004;
    s->AccelDailyCalibrationPlus1GFlipVoltage = -0.00004;
    s->AccelNewSlopeFactor = -0.00004;
    s->DailyInterpZeroBias = -0.00004;
    s->AccelDailyCalibrationTemp = -0.004;
    s->AccelDailyCalibrationTemperatureUnit = "Celsius";
    auto b = results::AccelBoxes(*s);
    // The boxes that always carry a sign show a value rounding to zero as "+0.0000", even when the
    // value is negative.
    EXPECT_EQ(b["txtP1GAvg"], "+0.0000");
    EXPECT_EQ(b["txtM1GAvg"], "0.0000");
    EXPECT_EQ(b["txtFP1GAvg"], "+0.0000");
    EXPECT_EQ(b["txtSlope"], "0.0000");
    EXPECT_EQ(b["txtDailyOffset"], "0.0000");
    // -0.004 rounds to zero at the temperature's two decimals, so it shows as "0.00".
    EXPECT_EQ(b["txtTemperature"], "0.00\xB0" "C");
}

// The results page's box splits as the setup page's does: at line breaks, without them,
// every line written (the text's lines, the others emptied).
TEST(Comment, SplitAtLineFeeds) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;  // entries 0.. as expected; the rest empty
    };
    // Builds twelve lines, L0 to L11, joined by LF. The state holds entries 0 to 10, so the last
    // entry keeps the remainder with its LF: "L10\nL11".
    std::string eleven;
    for (int i = 0; i < 12; ++i) eleven += (i ? "\n" : "") + std::string("L") + std::to_string(i);
    // LF and CRLF both split. A trailing CRLF gives a final empty entry, and a doubled CRLF gives
    // an empty entry in the middle.
    const Case cases[] = {
        {"one line", {"one line"}},
        {"a\nb\nc", {"a", "b", "c"}},
        {"first\r\nsecond\r\n", {"first", "second", ""}},
        {"a\r\n\r\nc", {"a", "", "c"}},
        {eleven, {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10\nL11"}},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<calibdata::CalibState>();
        // Every entry starts as "old", so the check shows that entries beyond the text's lines are
        // emptied, not just left alone.
        for (int k = 0; k <= 10; ++k) s->CalibrationComment(k) = "old";
        results::SplitComment(c.text, *s);
        for (int k = 0; k <= 10; ++k)
            EXPECT_EQ(s->CalibrationComment(k), k < static_cast<int>(c.entries.size()) ? c.entries[k] : "")
                << c.text << " entry " << k;
    }
}

// The first argument false adds the load cell line, and the second false adds the deflection
// sensor line. The load cell line always comes first. When both are true there is no question.
// Lines are joined by CRLF with no trailing separator.
TEST(AreYouDone, Questions) {
    EXPECT_FALSE(results::AreYouDoneQuestion(true, true).has_value());
    EXPECT_EQ(*results::AreYouDoneQuestion(true, false),
              "Calibration is not complete!\r\nDeflection Sensor Calibration is not complete\r\n"
              "Are you done with the FWD calibration?\r\nIf No, any interim data will be saved");
    EXPECT_EQ(*results::AreYouDoneQuestion(false, true),
              "Calibration is not complete!\r\nLoad Cell Calibration is not complete\r\n"
              "Are you done with the FWD calibration?\r\nIf No, any interim data will be saved");
    EXPECT_EQ(*results::AreYouDoneQuestion(false, false),
              "Calibration is not complete!\r\nLoad Cell Calibration is not complete\r\n"
              "Deflection Sensor Calibration is not complete\r\n"
              "Are you done with the FWD calibration?\r\nIf No, any interim data will be saved");
}

}  // namespace

namespace {

// Summary and certificate colours are set only when both the load cell and the reference are
// green; otherwise both stay nullopt. When they are set, the summary is green, and the certificate
// is green or light cyan as the accelerometer is green or light orange.
TEST(Activation, SummaryAndCertificateColoursAfterTheViews) {
    namespace pg = calibdata::pages;
    const struct {
        pg::Colour loadCell, ref, accel;
        std::optional<pg::Colour> summary, fwdDoc;
    } cases[] = {
        {pg::ColourGreen, pg::ColourGreen, pg::ColourGreen, pg::ColourGreen, pg::ColourGreen},
        {pg::ColourGreen, pg::ColourGreen, pg::ColourLightOrange, pg::ColourGreen, pg::ColourLightCyan},
        {pg::ColourGreen, pg::ColourLightCyan, pg::ColourGreen, std::nullopt, std::nullopt},
        {pg::ColourLightCyan, pg::ColourGreen, pg::ColourGreen, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the case by its index, the pointer difference from the start of the array.
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        const results::ActivationColours after = results::ColoursAfterViews(c.loadCell, c.ref, c.accel);
        EXPECT_EQ(after.summary, c.summary);
        EXPECT_EQ(after.fwdDoc, c.fwdDoc);
    }
    // The step numbers follow the view order, from 101 for the summary to 104 for the load cell.
    EXPECT_EQ(results::ViewStep(results::ResultsView::Summary), 101);
    EXPECT_EQ(results::ViewStep(results::ResultsView::Accelerometer), 102);
    EXPECT_EQ(results::ViewStep(results::ResultsView::Sensors), 103);
    EXPECT_EQ(results::ViewStep(results::ResultsView::LoadCell), 104);
}

// The headers name the view shown by the procedure whose results it holds.
TEST(ResultsPageViews, EachViewIsNamedByItsProcedure) {
    const struct {
        results::ResultsView view;
        const char* name;
    } cases[] = {
        {results::ResultsView::Summary, "FWD Calibration Summary"},
        {results::ResultsView::Accelerometer, "Flip Calibration of Accelerometer"},
        {results::ResultsView::Sensors, "FWD Deflection Sensor Calibration"},
        {results::ResultsView::LoadCell, "FWD Load Cell Calibration"},
    };
    // PrintToString labels a failure with the enum value of the view.
    for (const auto& c : cases) EXPECT_EQ(results::ViewProcedureName(c.view), c.name) << testing::PrintToString(c.view);
}

TEST(ResultsPageViews, TheAccelerometerOptionIsGreenWhileTheDailyCalibrationHolds) {
    EXPECT_EQ(results::AccelOptionColour(true), calibdata::pages::ColourGreen);
    EXPECT_EQ(results::AccelOptionColour(false), calibdata::pages::ColourLightOrange);
}

// The load cell's final gain cell that its acceptance marks is under the "Final" heading.
TEST(ResultsPageViews, TheLoadCellFinalGainColumnIsTheLastHeading) {
    // For 2, 3 and 4 trials, the column the acceptance marks is the grid's last one, and its
    // header cell reads "    Final    " with its padding.
    for (int trials : {2, 3, 4}) {
        const results::GridView g = results::FormatLoadCellGrid(trials);
        EXPECT_EQ(g.at(0, results::LoadCellFinalGainColumn(trials)), "    Final    ") << trials;
        EXPECT_EQ(results::LoadCellFinalGainColumn(trials), g.columns() - 1) << trials;
    }
}

// The question when the certificate page is left, from the two options' colours (green:
// accepted): not asked when both are green; Yes ends the calibration, No keeps it open.
TEST(ResultsPageViews, AreYouDoneAsksOnlyWhatIsNotAccepted) {
    namespace pg = calibdata::pages;
    const struct {
        const char* what;
        pg::Colour loadCell, ref;
        std::optional<int> answer;  // none: no question
        bool done;
        const char* asks;  // a line the question holds
    } cases[] = {
        {"both accepted", pg::ColourGreen, pg::ColourGreen, std::nullopt, true, ""},
        {"load cell open, Yes", pg::ColourLightCyan, pg::ColourGreen, plat::vbYes, true,
         "Load Cell Calibration is not complete"},
        {"sensors open, No", pg::ColourGreen, pg::ColourLightOrange, plat::vbNo, false,
         "Deflection Sensor Calibration is not complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake seams replace the message box: answers queues the replies, and asked records
        // each question with its buttons and icon.
        plat::ScopedFakeSeams seams;
        if (c.answer) seams.box.answers = {*c.answer};
        auto s = std::make_unique<calibdata::CalibState>();
        // Set to the value the call must leave: open only when the answer is No.
        s->InterimOpen = !c.done;
        EXPECT_EQ(results::AskAreYouDone(*s, c.loadCell, c.ref), c.done);
        EXPECT_EQ(s->InterimOpen, !c.done);
        // Exactly one question when an answer is queued, that is, when at least one option is not
        // green; none when both are green.
        ASSERT_EQ(seams.box.asked.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_NE(seams.box.asked[0].text.find(c.asks), std::string::npos) << seams.box.asked[0].text;
            // A Yes/No box with the question icon, where the second button, No, is the default.
            EXPECT_EQ(seams.box.asked[0].buttons, plat::vbYesNo);
            EXPECT_EQ(seams.box.asked[0].icon, plat::vbQuestion);
            EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
        }
    }
}

}  // namespace
