// What the field relative pages show: the set-up page's tables and texts, the results
// page's flags, colours and counters at their limits, the ANOVA grid, and the advice,
// conclusion and Cochran texts.
#include "calibdata/CalibState.h"
#include "relative/FieldView.h"

#include <gtest/gtest.h>

#include <memory>

using namespace relative;

namespace {

const std::string B = "\x95";  // the bullet in Windows-1252

// ---- Set-up page ---------------------------------------------------------------------------------

TEST(FieldSetup, RotationGridForSevenSensorsAndForKuab) {
    // A grid for seven sensors has eight rows: a heading row (Position, Set 1, Set 2, ...) and one
    // row per stand position, A to G.
    const RotationGrid g = BuildRotationGrid(7, false);
    ASSERT_EQ(g.cells.size(), 8u);
    EXPECT_EQ(g.cells[0][0], "Position");
    EXPECT_EQ(g.cells[0][2], "Set 2");
    EXPECT_EQ(g.cells[1][0], "A");
    EXPECT_EQ(g.cells[7][0], "G");
    // Column 2 of each body row, collected here, is the sensor placed at that position in set 2.
    std::vector<std::string> set2, kuabSet2;
    const RotationGrid k = BuildRotationGrid(7, true);
    for (int i = 1; i <= 7; ++i) {
        set2.push_back(g.cells[i][2]);
        kuabSet2.push_back(k.cells[i][2]);
    }
    // Set 2 shifts the standard numbering D1..D7 by one position, so A holds D2 and G wraps round
    // to D1. The Kuab grid numbers from D0, so its G holds D0.
    EXPECT_EQ(set2, (std::vector<std::string>{"D2", "D3", "D4", "D5", "D6", "D7", "D1"}));
    EXPECT_EQ(kuabSet2, (std::vector<std::string>{"D1", "D2", "D3", "D4", "D5", "D6", "D0"}));
    // Every one of the 7×7 body cells is checked. green marks exactly the cells holding the first
    // sensor: D1 for the standard grid and D0 for Kuab.
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j) {
            EXPECT_EQ(g.green[i][j], g.cells[i][j] == "D1") << i << "," << j;
            EXPECT_EQ(k.green[i][j], k.cells[i][j] == "D0") << i << "," << j;
        }
}

TEST(FieldSetup, InstructionsInBothUnits) {
    // The drop count is sensors × 7: seven sensors give 49 drops. The English text gives the
    // target deflection in mils.
    const std::string english = FieldDropInstructions(7, true);
    EXPECT_EQ(english,
              "  " + B + " Set the up the FWD to perform 49 drops in sets of seven (2 seating then 5 recorded drops). \r\n"
              "   " + B + " Position the sensors in the stand as shown in Set 1. \r\n"
              "   " + B + " Perform sets of seven drops (2 seating followed by 5 recorded) at a deflection of 20 mils \xB1" "4 mils.\r\n"
              "   " + B + " Rotate the sensors between sets as shown in the grid below.\r\n"
              "   " + B + " Do NOT raise the FWD load plate between sets.\r\n"
              "   " + B + " After completion of the drops, read the data into Skellmar by using the Browse button.");
    // Ten sensors give 70 drops. With the metric flag, the deflection target is given in microns
    // instead of mils.
    const std::string metric = FieldDropInstructions(10, false);
    EXPECT_NE(metric.find("perform 70 drops"), std::string::npos);
    EXPECT_NE(metric.find("at a deflection of 500 microns \xB1" "100 microns.\r\n"), std::string::npos);
}

// FieldMakerFor knows indices 0 to 3 and returns nothing for 4. Index 2 has no type code. Index 3
// alone lists two sensor types and does not select the geophone.
TEST(FieldSetup, MakerTable) {
    struct Row { int index; std::optional<int> code; std::vector<std::string> types; bool geophone; const char* filter; };
    const Row rows[] = {
        {0, 1, {"Geophone"}, true, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All files|*.*"},
        {1, 4, {"Geophone"}, true, "HW_INI.TXT File|*.TXT|*.TST File|*.TST|PDDX Files|*.ddx|All files|*.*"},
        {2, std::nullopt, {"Geophone"}, true, "SetUp.Par Files|*.Par|DAT files|*.dat|CFG files|*.cfg|PDDX Files|*.ddx|All files|*.*"},
        {3, 9, {"Geophone", "Seismometer"}, false, "FVO.INI File|*.INI|PDDX Files|*.ddx|All files|*.*"},
    };
    for (const Row& r : rows) {
        const auto m = FieldMakerFor(r.index);
        ASSERT_TRUE(m) << r.index;
        EXPECT_EQ(m->typeCode, r.code) << r.index;
        EXPECT_EQ(m->sensorTypes, r.types) << r.index;
        EXPECT_EQ(m->selectGeophone, r.geophone) << r.index;
        EXPECT_EQ(m->filter, r.filter) << r.index;
    }
    EXPECT_FALSE(FieldMakerFor(4));
    // The sensor-count choices run from 6 to 10 as text.
    EXPECT_EQ(FieldSensorCounts(), (std::vector<std::string>{"6", "7", "8", "9", "10"}));
}

TEST(FieldSetup, NamesTrialColoursAndTheDataFileParts) {
    EXPECT_EQ(FieldSetupProcedureName(false, 2), "Monthly Relative Calibration - Trial 2");
    EXPECT_EQ(FieldSetupProcedureName(true, 1), "Replace a Sensor - Trial 1");
    // Trial colours alternate by index parity: even indices give light yellow and odd ones light
    // orange, from trial 1 onward.
    EXPECT_EQ(FieldTrialColour(0), calibdata::pages::ColourLightYellow);  // trial 1
    EXPECT_EQ(FieldTrialColour(1), calibdata::pages::ColourLightOrange);  // trial 2
    EXPECT_EQ(FieldTrialColour(2), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(FieldTrialColour(3), calibdata::pages::ColourLightOrange);
    // The folder keeps its trailing slash, and dots inside folder names are ignored. The split is
    // made at the last dot of the file name.
    const FieldDataName n = SplitFieldDataName("/data/site.v2/run.1/M0309.F25");
    EXPECT_EQ(n.folder, "/data/site.v2/run.1/");
    EXPECT_EQ(n.baseName, "M0309");
    EXPECT_EQ(n.extension, "F25");
    // An extension longer than three characters is cut to three, so ddxx becomes ddx.
    const FieldDataName long_ = SplitFieldDataName("/x/a.ddxx");
    EXPECT_EQ(long_.extension, "ddx");
    // A name without a dot is all base name.
    EXPECT_EQ(SplitFieldDataName("M0309").baseName, "M0309");
}

// Several spellings of a date are read: day-month-year with dashes, month/day/year with slashes,
// year-month-day, and day-name-year. All are written back as dd-Mon-yyyy. Text that is not a date,
// including empty text, comes back unchanged.
TEST(FieldDates, EndDateTextsAreReadAsDates) {
    EXPECT_EQ(FieldDateText("03-03-2009"), "03-Mar-2009");
    EXPECT_EQ(FieldDateText("3/15/2009"), "15-Mar-2009");
    EXPECT_EQ(FieldDateText("2009-03-15"), "15-Mar-2009");
    EXPECT_EQ(FieldDateText("15-Mar-2009"), "15-Mar-2009");
    EXPECT_EQ(FieldDateText("yesterday"), "yesterday");
    EXPECT_EQ(FieldDateText(""), "");
}

// ---- Results page --------------------------------------------------------------------------------

// A 3-sensor analysis whose ratios and gains the test sets, with records to match.
struct Fill {
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    FieldAnalysis a;
    FieldResultsInput in;
    // ratios and gains each hold one value per sensor. Their length sets the sensor count n, and
    // each vector is stored 1-based behind a dummy index 0.
    Fill(int procedure, int R, std::vector<double> ratios, std::vector<double> gains) {
        const int n = static_cast<int>(ratios.size());
        a.N = n;
        a.NumberOfSets = n;
        a.MeansRatio.assign(1, 0);
        a.RelativeGain.assign(1, 0);
        for (int j = 0; j < n; ++j) {
            a.MeansRatio.push_back(ratios[j]);
            a.RelativeGain.push_back(gains[j]);
        }
        // Position, set and sensor each have n - 1 degrees of freedom.
        a.DFPosition = a.DFSet = a.DFSensor = n - 1;
        // For n = 3, error has 45 - 9 + 2 = 38 degrees of freedom and total has 44, which equals
        // 38 + 3×2. The grid test below reads the 38.
        a.DFError = 5 * n * n - 3 * n + 2;
        a.DFTotal = 5 * n * n - 1;
        // An error mean square of 0.0001 gives a standard error of sqrt(0.0001) = 0.010 mils in
        // the grid.
        a.MSError = 0.0001;
        a.FValid = true;
        // All F values start at 1.0, below the critical 2.5 set further down, so by default no
        // factor is significant.
        a.FPosition = a.FSet = a.FSensor = 1.0;
        state->CurrentProcedure = procedure;
        // R is the 0-based trial index, so R = 0 is shown as Trial 1. The sensor records below
        // store this trial's ratios and gains under RelTrial(R).
        state->RelTrials = static_cast<std::int16_t>(R);
        state->NumberOfDeflectionSensors = static_cast<std::int16_t>(n);
        in.procedure = procedure;
        in.R = R;
        in.englishUnits = true;
        in.analysis = &a;
        in.criticalF = 2.5;
        // serial and gain are 1-based like the analysis vectors, with an empty slot at index 0.
        in.serial.assign(1, "");
        in.gain.assign(1, 0);
        for (int j = 1; j <= n; ++j) {
            in.serial.push_back("G" + std::to_string(j));
            in.gain.push_back(1.0);
            // SensorData is 0-based while the input lists are 1-based, hence j - 1.
            calibdata::SensorRec& rec = state->SensorData(j - 1);
            rec.Serial = "G" + std::to_string(j);
            rec.InitialGain = 1.0;
            rec.RelTrial(R).AdjFactor = ratios[j - 1];
            rec.RelTrial(R).Gain = gains[j - 1];
        }
    }
    // The view is rebuilt from state and input on each call, so a test can change a field and call
    // again.
    FieldResultsView view() const { return FieldResultsViewFor(*state, in); }
};

TEST(FieldResults, FlagsAndColoursAtTheLimitsOfAFirstMonthlyTrial) {
    // Ratios: 1.003 is just within (computed distance under 0.003), 0.997 just outside.
    Fill f(calibdata::ProcedureCode::MonthlyRelative, 0, {1.003, 0.997, 1.0}, {1.0199, 1.0, 1.0201});
    // Rows 0 and 1 are headings, and sensors follow from row 2. The serial is padded to eight
    // characters and ratios are shown to four decimals. Column 5 is the 0.3% tolerance flag and
    // column 6 the 2% range flag.
    const FieldResultsView v = f.view();
    ASSERT_EQ(v.means.size(), 5u);  // two heading rows and three sensors
    EXPECT_EQ(v.means[0].size(), 7u);
    const auto& s1 = v.means[2];
    const auto& s2 = v.means[3];
    const auto& s3 = v.means[4];
    EXPECT_EQ(s1[1].text, "      G1");
    EXPECT_EQ(s1[3].text, "1.0030");
    EXPECT_EQ(s1[5].text, "NO");
    EXPECT_EQ(s1[5].colour, calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(s2[5].text, "YES");
    EXPECT_EQ(s2[5].colour, calibdata::pages::ColourLightYellow);
    EXPECT_EQ(s2[3].colour, calibdata::pages::ColourLightYellow);
    // Gain 1.0199 stays within the 2% range and 1.0201 does not. The gain cell of the sensor
    // outside the range is coloured, which gives one range flag alongside the one tolerance flag.
    EXPECT_EQ(s1[6].text, "NO");
    EXPECT_EQ(s3[6].text, "YES");
    EXPECT_EQ(s3[4].colour, calibdata::pages::ColourLightYellow);
    EXPECT_EQ(v.ToleranceFlagCount, 1);
    EXPECT_EQ(v.RangeFlagCount, 1);
    EXPECT_EQ(v.procedureName, "Monthly Calibration - Trial 1");
}

TEST(FieldResults, SecondMonthlyTrialMarksGainChangesAndTrialDifferences) {
    // A second trial (R = 1) widens the grid from 7 to 10 columns, adding the Relative Gain and
    // Tolerance headings.
    Fill f(calibdata::ProcedureCode::MonthlyRelative, 1, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0});
    // Trial 1 gains: sensor 1 differs by exactly 0.003 (0.003 against 0), sensor 2 by less.
    f.state->SensorData(0).RelTrial(0).Gain = 0.003;
    // Sensor 1's trial gains 0.003 and 0 differ by exactly 0.003, and that difference is marked
    // red and counted. Sensor 2's 1.0029 against 1.0 differs by 0.0029 and is left alone, so
    // TrialDifferenceCount is 1.
    f.state->SensorData(0).RelTrial(1).Gain = 0.0;
    f.state->SensorData(1).RelTrial(0).Gain = 1.0029;
    f.state->SensorData(2).RelTrial(0).Gain = 1.0;
    // Sensor 2's final gain of 1.004 differs from its 1.0 and is marked and counted as a gain
    // change. Sensors whose final gain is unchanged get no colour at all, not a background colour.
    f.state->SensorData(0).FinalGain = 1.0;
    f.state->SensorData(1).FinalGain = 1.004;
    f.state->SensorData(2).FinalGain = 1.0;
    const FieldResultsView v = f.view();
    ASSERT_EQ(v.means[0].size(), 10u);
    EXPECT_EQ(v.means[1][7].text, "Relative Gain");
    EXPECT_EQ(v.means[1][8].text, "Tolerance");
    EXPECT_EQ(v.means[2][4].colour, calibdata::pages::ColourRed);
    EXPECT_EQ(v.means[2][6].colour, calibdata::pages::ColourRed);
    EXPECT_EQ(v.means[3][4].colour, calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(v.TrialDifferenceCount, 1);
    EXPECT_EQ(v.means[3][7].colour, calibdata::pages::ColourLightOrange);  // 1.004 against 1.0
    EXPECT_FALSE(v.means[2][7].colour);
    EXPECT_EQ(v.GainChangeCount, 1);
}

TEST(FieldResults, ReplaceLayoutRowsByTrial) {
    // rows is the expected row count, avgColour the colour of the average row's value cell, and
    // stdDev whether a standard deviation row exists.
    struct Case { int R; std::size_t rows; std::optional<calibdata::pages::Colour> avgColour; bool stdDev; };
    const Case cases[] = {
        {0, 3, std::nullopt, false}, {1, 6, calibdata::pages::ColourLightOrange, false}, {2, 8, std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R);
        Fill f(calibdata::ProcedureCode::ReplaceSensorRelative, c.R, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0});
        // The replaced sensor is number 2, and its serial appears in row 2, column 2 for every
        // trial count.
        f.in.replacedSensor = 2;
        // The replaced sensor's gains over the trials are 1.0, 1.004 and 1.008.
        for (int t = 0; t <= c.R; ++t) f.state->SensorData(1).RelTrial(t).Gain = 1.0 + 0.004 * t;
        const FieldResultsView v = f.view();
        EXPECT_EQ(v.means.size(), c.rows);
        EXPECT_EQ(v.means[2][2].text, "      G2");
        EXPECT_EQ(v.means[2][6].text, "NO");
        if (c.R >= 1) {
            // The average row sits at R + 4. For R = 1 its cell is orange because the two gains
            // differ by 0.004; for R = 2 it has no colour.
            const auto& avg = v.means[c.R + 4];
            EXPECT_EQ(avg[3].text, "Avg.");
            EXPECT_EQ(avg[5].colour, c.avgColour);
            EXPECT_TRUE(v.replacedFinalGain);
        }
        EXPECT_EQ(v.replacementStdDev.has_value(), c.stdDev);
        // From the third trial, a Std. row closes the grid. The sample deviation of 1.0, 1.004 and
        // 1.008 is sqrt(3.2e-5 / 2) = 0.0040, which is shown in orange.
        if (c.stdDev) {
            EXPECT_EQ(v.means.back()[3].text, "Std.");
            EXPECT_EQ(v.means.back()[5].text, "0.0040");
            EXPECT_EQ(v.means.back()[5].colour, calibdata::pages::ColourLightOrange);
        }
        EXPECT_EQ(v.ToleranceFlagCount, 0);
        // No sensor is outside tolerance, so the ANOVA text opens with the no-adjustment
        // conclusion.
        EXPECT_EQ(v.resultsAnova.rfind("No gain adjustments are indicated. ", 0), 0u);
    }
}

TEST(FieldResults, AnovaGridAndTheFFormatSwitch) {
    Fill f(calibdata::ProcedureCode::MonthlyRelative, 0, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0});
    f.a.SSPosition = 0.5;
    f.a.FPosition = 1000;
    // Sums of squares are always shown in E notation, and the F column is shown fixed while every
    // F is at most 1000. Row 4 is the error row with the 38 degrees of freedom from Fill. Row 7
    // gives the standard error of 0.010 in mils.
    FieldResultsView v = f.view();
    EXPECT_EQ(v.anova[1][0], "Position");
    EXPECT_EQ(v.anova[1][1], "5.00E-01");
    EXPECT_EQ(v.anova[1][4], "1000.00");
    EXPECT_EQ(v.anova[2][4], "1.00");
    EXPECT_EQ(v.anova[4][2], "38");
    EXPECT_EQ(v.anova[7][2], "Std. Error");
    EXPECT_EQ(v.anova[7][3], "0.010");
    EXPECT_EQ(v.anova[7][4], "mils");
    EXPECT_NE(v.anova[1][5].find('%'), std::string::npos);
    // A single F of 1000.5 switches every row's F to E notation, including Sensor's 1.00E+00.
    f.a.FSet = 1000.5;
    v = f.view();
    EXPECT_EQ(v.anova[1][4], "1.00E+03");
    EXPECT_EQ(v.anova[2][4], "1.00E+03");
    EXPECT_EQ(v.anova[3][4], "1.00E+00");
    // No error mean square: no F, no P, no significance text.
    f.a.FValid = false;
    f.a.MSError = 0;
    f.a.FSet = 10;
    v = f.view();
    EXPECT_EQ(v.anova[2][4], "");
    EXPECT_EQ(v.anova[2][5], "");
    EXPECT_EQ(v.resultsAnova.find("Drop set"), std::string::npos);
    EXPECT_EQ(v.standardErrorColour, calibdata::pages::ColourGreen);
}

// The limit is a standard error of 3 microns, inclusive. In metric units, MSError 9 gives exactly
// 3 and stays green, while 9.0006 is just over and turns orange. In English units, MSError is in
// mils squared, so the limit is (3/25.4)², tested just below and just above.
TEST(FieldResults, StandardErrorColourAtThreeMicrons) {
    struct Case { bool english; double msError; calibdata::pages::Colour colour; };
    const Case cases[] = {{false, 9.0, calibdata::pages::ColourGreen},
                          {false, 9.0006, calibdata::pages::ColourLightOrange},
                          {true, (3 / 25.4) * (3 / 25.4) * 0.999, calibdata::pages::ColourGreen},
                          {true, (3 / 25.4) * (3 / 25.4) * 1.001, calibdata::pages::ColourLightOrange}};
    for (const Case& c : cases) {
        Fill f(calibdata::ProcedureCode::MonthlyRelative, 0, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0});
        f.in.englishUnits = c.english;
        f.a.MSError = c.msError;
        const FieldResultsView v = f.view();
        EXPECT_EQ(v.standardErrorColour, c.colour) << c.msError;
    }
    Fill metric(calibdata::ProcedureCode::MonthlyRelative, 0, {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0});
    metric.in.englishUnits = false;
    metric.a.MSError = 9;
    const FieldResultsView v = metric.view();
    // The standard error is given in both units: 3.0 microns and 3/25.4 = 0.118 mils, with the
    // microns label first in metric.
    EXPECT_EQ(v.standardErrorText[0], "3.0");
    EXPECT_EQ(v.standardErrorText[1], "0.118");
    EXPECT_EQ(v.unitLabel[0], "microns");
}

// ---- Advice and conclusions ----------------------------------------------------------------------

const std::string kLine0Good =
    B + " Standard error of the trial is less than or equal to 3 microns. This trial appears to be acceptable.";
// Appended to the first line only while the calibration plot has not been viewed.
const std::string kReview = " Review the calibration plot for outliers or anomalies.";
const std::string kTrivial = B + " All of the adjustment ratios are between 0.997 and 1.003 inclusive, they are not "
                                 "statistically significantly different from a ratio of 1.000. The calculated "
                                 "adjustments are trivial.";

// Each case starts from none, with a 2-micron standard error and no flags, and changes one or more
// inputs. The expected lines show how each flag adds or replaces advice. Viewing the plot drops
// the review sentence and changes "are" to "were". A second trial (R = 1) changes the tolerance
// advice from verifying to agreeing.
TEST(FieldAdvice, MonthlyLinesForFlagCombinations) {
    struct Case {
        const char* name;
        AdviceInput in;
        std::vector<std::string> lines;
    };
    AdviceInput none;
    none.seMicrons = 2.0;
    AdviceInput viewed = none;
    viewed.plotViewed = true;
    AdviceInput tolFirst = none;
    tolFirst.toleranceFlags = 2;
    AdviceInput tolSecond = tolFirst;
    tolSecond.R = 1;
    AdviceInput rangeOnly = none;
    rangeOnly.rangeFlags = 1;
    AdviceInput bad = none;
    // A standard error of 3.01 exceeds 3 microns and replaces the acceptable first line. Trial
    // differences on a second trial add the rejection advice, and gain changes add the reset
    // lines.
    bad.seMicrons = 3.01;
    bad.R = 1;
    bad.trialDifferences = 1;
    bad.gainChanges = 2;
    bad.toleranceFlags = 1;
    const Case cases[] = {
        {"no flags, plot not viewed", none,
         {kLine0Good + kReview, kTrivial + " If there are no anomalies on the calibration plot, the calibration test is "
                                           "complete, and no change of the gain factors shall be made."}},
        {"no flags, plot viewed", viewed,
         {kLine0Good, kTrivial + " If there were no anomalies on the calibration plot, the calibration test is "
                                 "complete, and no change of the gain factors shall be made."}},
        {"tolerance, first trial", tolFirst,
         {kLine0Good + kReview, B + " Warning: At least one sensor is outside the 0.3% tolerance limit.\r\n",
          "  Verify these results with another trial!"}},
        {"tolerance, second trial agreeing", tolSecond,
         {kLine0Good + kReview, B + " Warning: At least one sensor is outside the 0.3% tolerance limit.\r\n",
          "  Gain Factors for each sensor in both trials agree within 0.003."}},
        {"2 % only", rangeOnly,
         {kLine0Good + kReview, kTrivial + " No change of the gain factors are recommended.",
          B + " Warning: At least one sensor is outside the 2% manufactuers recommended gain limit.",
          "  Notify Supervising Engineer after verifying with additional trial!"}},
        {"everything", bad,
         {B + " Standard error of this trial is more than 3 microns. This trial should be rejected. A review the "
              "calibration plot may help determine why the errors are too large.",
          B + " Warning: At least one sensor is outside the 0.3% tolerance limit.\r\n",
          B + " Warning: The Difference in the Relative Trail Gains is too Large",
          "For at least one sensor, the difference in the calculated gains for the two trials is greater than 0.003. "
          "Reject this set of two trials and try performing a new set. If the second attempt also exceeds the "
          "allowable difference, the Annual Calibration procedure shall be performed as soon as possible.",
          B + " RESULTS INDICATE THAT ALL SENSOR GAINS SHOULD BE RESET.",
          B + "Input ALL of Calculated Relative Gains in the FWD.",
          "After adjusting the gain settings, one more relative calibration test is recommended to confirm that all "
          "sensors are within tolerance."}},
    };
    for (const Case& c : cases) EXPECT_EQ(MonthlyTrialAdvice(c.in), c.lines) << c.name;
    // AdviceOutput puts a CRLF before each line and one more at the end.
    EXPECT_EQ(AdviceOutput({"a", "b"}), "\r\na\r\nb\r\n");
}

TEST(FieldAdvice, ReplaceLinesByTrial) {
    // With the plot viewed and only one trial, the replace advice is just the acceptable
    // standard-error line.
    AdviceInput in;
    in.seMicrons = 1;
    in.plotViewed = true;
    in.replacedSerial = "G7";
    EXPECT_EQ(ReplaceTrialAdvice(in), std::vector<std::string>{kLine0Good});
    in.R = 1;
    // Gains 0.003 and 0 differ by exactly 0.003, which counts as not within 0.003. A difference of
    // 0.0029 agrees, and the advice then names the replaced serial G7.
    in.replacedGain1 = 0.003;
    in.replacedGain2 = 0;
    EXPECT_EQ(ReplaceTrialAdvice(in),
              (std::vector<std::string>{kLine0Good,
                                        B + "The two trial Gain Factors for the replacement sensor are NOT within 0.003 of each other.",
                                        B + "If this trial is acceptable, perform additional trials.",
                                        "If the standard deviation for the trial Gain Factors for the replacement sensor is "
                                        "less than 0.003, then the trials are acceptable."}));
    in.replacedGain1 = 1.0029;
    in.replacedGain2 = 1.0;
    EXPECT_EQ(ReplaceTrialAdvice(in)[1], B + "The two trial Gain Factors for the replacement sensor agree within 0.003.");
    EXPECT_EQ(ReplaceTrialAdvice(in)[2], B + "Input the new Relative Gain for Sensor G7 in the FWD.");
    in.R = 2;
    // From the third trial the standard deviation decides. A value of 0.003 is treated as more
    // than 0.003, while 0.0029 passes and leads to the closing adjustment line.
    in.replacementStdDev = 0.003;
    EXPECT_EQ(ReplaceTrialAdvice(in),
              (std::vector<std::string>{kLine0Good,
                                        B + "The standard deviation for the trial Gain Factors for the replacement sensor is MORE than 0.003.",
                                        B + "An Annual FWD Calibration shall be performed as soon as possible."}));
    in.replacementStdDev = 0.0029;
    EXPECT_EQ(ReplaceTrialAdvice(in)[1],
              B + "The standard deviation for the trial Gain Factors for the replacement sensor is less than 0.003.");
    EXPECT_EQ(ReplaceTrialAdvice(in)[3].rfind("After adjusting the gain settings", 0), 0u);
}

TEST(FieldAdvice, ConclusionsAndTheCochranNote) {
    FieldAnalysis a;
    a.FValid = true;
    // Significance needs F strictly above the critical value. FSet of 2.5 equal to it is not
    // significant, while 2.51 is. Sensor and position conclusions appear in that order, and the
    // same closing tail follows in both cases.
    a.FSet = 2.5;  // equal to the critical value: not significant
    a.FSensor = 2.6;
    a.FPosition = 3;
    const std::string tail =
        "Review the calibration plot for anomalies. If a repeat calibration appears to be needed, you may want to "
        "condition the FWD buffers with 50+ dropsfrom height 3 or 4 before performing a new trial.  If the deflections "
        "from the last 10 drops vary by more than 1 mil (25.4 microns), repeat the calibration at a new location.\r\n";
    // A first argument of 1 opens with "Gain adjustments are indicated."; 0 opens with the
    // negative form.
    EXPECT_EQ(AnovaConclusions(1, a, 2.5),
              "Gain adjustments are indicated. "
              "Sensor number is statistically significant at the 5% level.  'Sensor number' significance may be due "
              "difference in the sensors or loose sensors in the stand during the trial. "
              "Stand position is statistically significant at the 5% level.  'Position' significance may be due a "
              "loose stand or failure to hold the stand properly during the trial. Be sure to seat the geophones "
              "properly and hold the stand vertical with moderate downward pressure. " + tail);
    a.FSet = 2.51;
    a.FSensor = a.FPosition = 0;
    EXPECT_EQ(AnovaConclusions(0, a, 2.5),
              "No gain adjustments are indicated. Drop set is statistically significant at the 5% level.  'Set' "
              "significance may be due to warming of the buffers or consolidation of pavement materials during the "
              "test. " + tail);
    const std::string head = B + " Results of Cochran Test on Significance of Variance Between Geophones\r\n"
                                 "The variance for Sensor No. 4 is significantly larger than";
    // The sensor number goes into the shared heading. The flag picks one of two endings: the
    // statistical-artifact note when true, and the seating-or-replacement note when false.
    EXPECT_EQ(CochranNote(4, true), head + " the other sensors. This could be a result of a sensor issue, but is "
                                           "possibly just an artifact of the statistical test. Please review the "
                                           "calibration plot carefully for anomalies.\r\n");
    EXPECT_EQ(CochranNote(4, false), head + " the other sensors. This could be a result of incorrect seating of the "
                                            "sensor in the stand OR an indication that this sensor is bad and needs to "
                                            "be replaced. Please review the calibration plot carefully or repeat the "
                                            "trial.\r\n");
}

}  // namespace
