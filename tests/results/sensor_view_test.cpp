// The deflection sensor view: the three states of the sensor calibration, the two final
// acceptance criteria at their bounds, the failure lines, an odd relative trial count, and
// the F test of the sensors against a fixture worked out by hand.
#include "results/Acceptance.h"
#include "results/SensorView.h"
#include "results/Views.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/PageColours.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

namespace {

using results::SensorText::AllMet;
using results::SensorText::CheckTrend;

using skmtest::Cyan;
using skmtest::Green;
using skmtest::Orange;
constexpr calibdata::pages::Colour Met = 0x80FF80;

bool shown(const results::SensorView& v, const char* name) {
    const auto* c = v.controls.find(name);
    return c && c->visible && *c->visible;
}
bool hidden(const results::SensorView& v, const char* name) {
    const auto* c = v.controls.find(name);
    return c && c->visible && !*c->visible;
}

// N sensors, two reference trials whose pairs agree, and R relative trials whose gains give
// each sensor the final gain `finalGains[s]`; initial gains 1.0.
std::unique_ptr<calibdata::CalibState> calibration(int sensors, int relTrials,
                                                   const std::vector<double>& finalGains = {}) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->NumberOfDeflectionSensors = static_cast<std::int16_t>(sensors);
    s->RefTrials = 2;
    s->RelTrials = static_cast<std::int16_t>(relTrials);
    for (int i = 0; i < sensors; ++i) {
        calibdata::SensorRec& r = s->SensorData(i);
        r.Serial = "S" + std::to_string(100 + i);
        r.InitialGain = 1.0;
        r.InterimGain = 1.0;
        r.RefTrial(0).Gain = r.RefTrial(1).Gain = 1.0;
        const double g = i < static_cast<int>(finalGains.size()) ? finalGains[i] : 1.0;
        r.FinalGain = g;
        for (int t = 0; t < relTrials; ++t) {
            r.RelTrial(t).Gain = g;
            r.RelTrial(t).Average = 10.0;
            r.RelTrial(t).Position = static_cast<std::int16_t>(i + 1);
            for (int k = 0; k < 40; ++k) r.RelTrial(t).DropData(k) = 10.0;
        }
    }
    for (int t = 0; t < relTrials; ++t) s->RelTrialStats(t).Avg = 10.0;
    return s;
}

TEST(SensorView, NoTrialsShowsHeadingsAndLeavesTheRelativeVerdict) {
    auto s = calibration(7, 0);
    s->RefTrials = 0;
    s->RelCalCriteriaMet = true;
    const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_EQ(v.refGrid.rows(), 2);
    EXPECT_EQ(v.relGrid.rows(), 2);
    EXPECT_EQ(v.refMessage, "No reference calibrations have been performed yet.");
    EXPECT_EQ(v.relMessage, "No relative calibrations have been performed yet.");
    EXPECT_EQ(v.optionColour, Orange);
    EXPECT_TRUE(s->RelCalCriteriaMet);
    EXPECT_EQ(*v.controls.find("cmdAdditionalRefTrial")->caption, "&Perform First Reference Trial");
    EXPECT_TRUE(hidden(v, "cmdDelRefCal"));
    EXPECT_TRUE(hidden(v, "cmdAcceptReference"));
}

TEST(SensorView, StateAReferenceTrialsPending) {
    auto s = calibration(7, 0);
    const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_EQ(v.optionColour, Orange);
    EXPECT_TRUE(shown(v, "cmdAcceptReference"));
    EXPECT_TRUE(shown(v, "cmdAdditionalRefTrial"));
    EXPECT_TRUE(hidden(v, "cmdReviewSensors"));
    EXPECT_TRUE(hidden(v, "cmdAdditionalRelCal"));
    EXPECT_EQ(*v.controls.find("cmdAdditionalRefTrial")->caption, "&Perform Two More Reference Trials");
    EXPECT_EQ(*v.controls.find("cmdDelRefCal")->caption, "&Delete Reference Trials");
    // The reference review's verdict and its colours.
    EXPECT_EQ(v.refMessage, "Reference Trial Acceptance Criteria Met.\r\n");
    EXPECT_EQ(s->RefCalMessages(0), v.refMessage);
    EXPECT_EQ(*v.controls.find("cmdAcceptReference")->colour, Cyan);
    // Rows: 2 headings, 7 sensors, a separator, Average and Change; the interim column.
    EXPECT_EQ(v.refGrid.rows(), 2 + 7 + 3);
    EXPECT_EQ(v.refGrid.columns(), 2 + 4);
    EXPECT_EQ(v.refGrid.at(0, 5), "   Interim   ");
    EXPECT_EQ(v.refGrid.at(2, 1), "S100");
    EXPECT_EQ(v.refGrid.at(11, 1), "Change");

    s->RefTrials = 3;
    const results::SensorView odd = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_TRUE(hidden(odd, "cmdAcceptReference"));
    EXPECT_EQ(*odd.controls.find("cmdAdditionalRefTrial")->caption, "&Perform Reference Trial 4");
    EXPECT_EQ(*odd.controls.find("cmdAcceptReference")->colour, Orange);
    EXPECT_EQ(*odd.controls.find("cmdAdditionalRefTrial")->colour, calibdata::pages::ColourLightYellow);
}

// A change that rounds to zero shows without a sign: a sensor's final gain against its
// initial one, and the reference trials' and calibration's.
TEST(SensorView, AChangeThatRoundsToZeroShowsWithoutASign) {
    auto s = calibration(7, 2, {0.9996, 1.0004});
    for (int i = 0; i < 7; ++i) s->SensorData(i).RefTrial(0).Gain = s->SensorData(i).RefTrial(1).Gain = 0.9996;
    s->RefTrialStats(0).Change = s->RefTrialStats(1).Change = -0.0004;  // as the review computed them
    const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_EQ(v.relGrid.at(2, 4), "0.0%");
    EXPECT_EQ(v.relGrid.at(3, 4), "0.0%");
    EXPECT_EQ(v.relGrid.at(v.relGrid.rows() - 1, 4), "0.0%");
    EXPECT_EQ(v.refGrid.at(11, 3), "0.0%");
    EXPECT_EQ(v.refGrid.at(11, 4), "0.0%");
}

TEST(SensorView, StateBCriteriaMetReadyToAccept) {
    auto s = calibration(7, 2);
    s->SensorRefCalComplete = true;
    const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_EQ(v.optionColour, Cyan);
    EXPECT_TRUE(s->RelCalCriteriaMet);
    EXPECT_TRUE(shown(v, "cmdReviewSensors"));
    EXPECT_TRUE(v.controls.find("cmdReviewSensors")->focus);
    EXPECT_EQ(*v.controls.find("cmdReviewSensors")->colour, Cyan);
    EXPECT_TRUE(hidden(v, "cmdAcceptReference"));
    EXPECT_TRUE(hidden(v, "cmdAdditionalRefTrial"));
    EXPECT_TRUE(shown(v, "cmdDelRefCal"));
    EXPECT_EQ(*v.controls.find("cmdDelRefCal")->caption, "&Delete Relative Trials");
    EXPECT_EQ(s->RelCalMessage, v.relMessage);
    // Identical readings: the F test has no error term and gives no line.
    EXPECT_EQ(v.relMessage, AllMet);
    EXPECT_EQ(v.relGrid.at(0, 3), " Calculated ");
    EXPECT_EQ(v.relGrid.at(10, 0), "Avg.");
    EXPECT_EQ(v.relGrid.at(11, 0), "Change");
}

TEST(SensorView, StateCAcceptedStaysGreen) {
    auto s = calibration(7, 2);
    s->SensorRefCalComplete = s->SensorRelCalComplete = true;
    const results::SensorView v = results::RunSensorView(*s, Green, true);
    EXPECT_EQ(v.optionColour, Green);
    EXPECT_EQ(v.relMessage, std::string("Sensor Calibration Completed!\r\n") + AllMet);
    EXPECT_EQ(v.relGrid.at(0, 3), " Accepted ");
    for (const char* name : {"cmdAcceptReference", "cmdAdditionalRefTrial", "cmdDelRefCal", "cmdReviewSensors",
                             "cmdAdditionalRelCal"})
        EXPECT_TRUE(hidden(v, name)) << name;
    EXPECT_TRUE(shown(v, "cmdPrintPDDX_1"));
    s->LoadCellCalComplete = true;
    const results::SensorView both = results::RunSensorView(*s, Green, true);
    EXPECT_TRUE(shown(both, "cmdPrintPDDX_0"));
    EXPECT_EQ(*both.controls.find("cmdPrintPDDX_0")->colour, Cyan);
    EXPECT_TRUE(hidden(both, "cmdPrintPDDX_2"));
}

// A calibration continued after a quit shows, on the view of what it accepted, what the
// acceptance offered before the quit: Next highlighted while the other calibration is still
// to do, else the production of both; whichever view the page runs last.
TEST(SensorView, AnAcceptedCalibrationsViewOffersWhatItsAcceptanceOffered) {
    for (const bool loadCell : {false, true})
        for (const bool sensors : {false, true}) {
            if (!loadCell && !sensors) continue;
            SCOPED_TRACE(std::string(loadCell ? "load cell accepted " : "") + (sensors ? "sensors accepted" : ""));
            auto s = calibration(7, 2);
            s->SensorRefCalComplete = true;
            s->SensorRelCalComplete = sensors;
            s->LoadCellCalComplete = loadCell;
            s->LoadCellRefTrials = 2;
            s->LoadCell.InitialGain = 1.0;
            s->LoadCell.Trial(0).Gain = s->LoadCell.Trial(1).Gain = 1.0;
            // Each accepted calibration's view against its own acceptance.
            std::vector<std::pair<results::ControlSettings, results::AcceptedPage>> shown;
            if (sensors)
                shown.emplace_back(results::RunSensorView(*s, Green, true).controls,
                                   results::RelativeAcceptedPage(loadCell));
            if (loadCell)
                shown.emplace_back(results::RunLoadCellView(*s, Green).controls,
                                   results::LoadCellAcceptedPage(sensors));
            for (const auto& [view, accepted] : shown)
                for (const char* name : {"cmdNext", "cmdPrintPDDX_0", "cmdPrintPDDX_1", "cmdPrintPDDX_2"}) {
                    const results::ControlState* offered = accepted.controls.find(name);
                    if (!offered) continue;
                    const results::ControlState* now = view.find(name);
                    ASSERT_NE(now, nullptr) << name;
                    EXPECT_EQ(now->visible, offered->visible) << name;
                    EXPECT_EQ(now->colour, offered->colour) << name;
                }
        }
}

struct CriteriaCase {
    double finalGain, initialGain;
    std::int32_t maker;
    std::int16_t status;
};

// Whether the interim file holds the sensors' acceptance: a file that gives a key twice with
// two values (in the same or another case of its name) is one that cannot be read, and holds
// none; the same value given twice is one key.
TEST(SensorView, AnInterimFileGivingAKeyTwiceWithTwoValuesHoldsNoAcceptance) {
    skmtest::TempDir dir;
    calibdata::CalibState s;
    s.ProgramFolder = dir.path();
    s.InterimFileName = "InterimCal20050305.DDX";
    const std::string good = "[Device Information]\r\nDeviceOwner=State DOT\r\n[Device Calibration]\r\n"
                             "NewSensorCalibrationCenterDate=05-Mar-2005\r\nRelCalComplete=True\r\n";
    auto write = [&](const std::string& text) {
        std::ofstream(dir.path() / s.InterimFileName, std::ios::binary | std::ios::trunc) << text;
    };
    write(good);
    EXPECT_TRUE(results::InterimHoldsSensorAcceptance(s));
    for (const auto& [key, other] : {std::pair{"NewSensorCalibrationCenterDate", "06-Mar-2005"},
                                      std::pair{"DeviceOwner", "County"}}) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, key, other)) {
            SCOPED_TRACE(v.what);
            write(v.text);
            EXPECT_EQ(results::InterimHoldsSensorAcceptance(s), !v.twoValues);
        }
    }
}

TEST(SensorView, CriteriaAtTheirBounds) {
    const CriteriaCase cases[] = {
        {0.98, 0.985, 0, 1},   {1.02, 1.015, 0, 1},  {0.9799, 0.985, 0, 2}, {1.0201, 1.015, 0, 2},
        {1.03, 1.025, 0, 2},   {1.03, 1.0, 0, 3},    {10.8, 10.0, 1, 1},    {10.8, 10.7, 0, 2},
        {10.8, 10.0, 0, 3},    {10.1, 9.0, 1, 1},    {11.5, 9.0, 1, 1},     {11.6, 11.5, 1, 2},
        {0.99788, 0.988, 0, 1}, {1.03, 0.0, 0, 3},   {1.0, 0.0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(results::FinalCriteriaStatusFor(c.finalGain, c.initialGain, c.maker), c.status)
            << c.finalGain << " " << c.initialGain << " maker " << c.maker;
    // A change of exactly 1 % meets criterion 2.
    EXPECT_TRUE(results::ChangeWithinLimit(0.99788, 0.988));
}

TEST(SensorView, FailureLinesAndCellColours) {
    // Sensor 2: 1.03 and 0.5 % (status 2, passes); sensor 3: 1.03 and 3 % (status 3).
    auto s = calibration(3, 2, {1.0, 1.03, 1.03});
    s->SensorRefCalComplete = true;
    s->SensorData(1).InitialGain = 1.03 / 1.005;
    const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_EQ(s->FinalCriteriaStatus(0), 1);
    EXPECT_EQ(s->FinalCriteriaStatus(1), 2);
    EXPECT_EQ(s->FinalCriteriaStatus(2), 3);
    EXPECT_EQ(v.relGrid.cellColours.at({3, 3}), Orange);
    EXPECT_EQ(v.relGrid.cellColours.at({3, 4}), Met);
    EXPECT_EQ(v.relGrid.cellColours.at({4, 4}), Orange);
    EXPECT_EQ(v.relGrid.at(4, 4), "3.0%");
    EXPECT_EQ(s->RelCalMessage,
              std::string(CheckTrend) + "Sensor 3:(S102) failed Final Acceptance Criteria 1 and 2.\r\n");
    EXPECT_FALSE(s->RelCalCriteriaMet);
    EXPECT_EQ(v.optionColour, Orange);
    EXPECT_FALSE(v.controls.find("cmdReviewSensors")->focus);
}

TEST(SensorView, ThreeRelativeTrialsMissOneStandPosition) {
    auto s = calibration(3, 3, {1.5, 1.5, 1.5});  // no criterion is evaluated: no failure line
    s->SensorRefCalComplete = true;
    s->RelCalCriteriaMet = true;
    const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
    EXPECT_EQ(v.relGrid.background, Orange);
    EXPECT_TRUE(v.relGrid.cellColours.empty());
    EXPECT_EQ(v.relMessage, "Missing calibration; a calibration must be done for each stand position.");
    EXPECT_FALSE(s->RelCalCriteriaMet);
    EXPECT_TRUE(v.controls.find("cmdAdditionalRelCal")->focus);
    EXPECT_EQ(*v.controls.find("cmdAdditionalRelCal")->caption, "&Perform Relative Trial 4");
}

// Two sensors, two trials, final = interim gain. Deflections:
//   sensor 1: trial 1 forty times 10, trial 2 forty times 11 (stand position 1 in both)
//   sensor 2: trial 1 forty times 12, trial 2 twenty times 12 and twenty times 14 (position 2)
// Trial means 11 and 12, M = 11.5.
//   SST      = 40(1.5²) + 40(0.5²) + 40(0.5²) + 20(0.5²) + 20(2.5²) = 90 + 10 + 10 + 5 + 125 = 240
//   SSTrial  = 40 * 2 * (0.5² + 0.5²) = 40
//   SSSensor = 40 * 2 * ((10.5 - 11.5)² + (12.5 - 11.5)²) = 160
//   SSPos    = 4 * 2 * (1² + 1²) = 16      (positions 1 and 2 hold the sensors' means)
//   SSE = 240 - 40 - 160 - 16 = 24
//   dfE = (40*2*2 - 1) - (2 - 1) - 2*(2 - 1) - 7 = 149, MSE = 24 / 149
//   F = 160 / MSE = 993.333..., P far below 0.05.
std::unique_ptr<calibdata::CalibState> handFixture() {
    auto s = std::make_unique<calibdata::CalibState>();
    s->NumberOfDeflectionSensors = 2;
    s->RelTrials = 2;
    const double values[2][2][2] = {{{10, 10}, {11, 11}}, {{12, 12}, {12, 14}}};  // [sensor][trial][first/second 20]
    for (int sn = 0; sn < 2; ++sn) {
        calibdata::SensorRec& r = s->SensorData(sn);
        r.InterimGain = r.FinalGain = 2.0;
        for (int t = 0; t < 2; ++t) {
            r.RelTrial(t).Position = static_cast<std::int16_t>(sn + 1);
            r.RelTrial(t).Average = (values[sn][t][0] + values[sn][t][1]) / 2;
            for (int k = 0; k < 40; ++k) r.RelTrial(t).DropData(k) = values[sn][t][k < 20 ? 0 : 1];
        }
    }
    s->RelTrialStats(0).Avg = 11;
    s->RelTrialStats(1).Avg = 12;
    return s;
}

TEST(ShowANOVAFinal, AgainstAFixtureWorkedOutByHand) {
    auto s = handFixture();
    const results::AnovaFinal a = results::ComputeAnovaFinal(*s);
    EXPECT_DOUBLE_EQ(a.grandMean, 11.5);
    EXPECT_DOUBLE_EQ(a.ssTotal, 240);
    EXPECT_DOUBLE_EQ(a.ssTrial, 40);
    EXPECT_DOUBLE_EQ(a.ssSensor, 160);
    EXPECT_DOUBLE_EQ(a.ssPosition, 16);
    EXPECT_DOUBLE_EQ(a.ssError, 24);
    EXPECT_EQ(a.dfError, 149);
    EXPECT_DOUBLE_EQ(a.msError, 24.0 / 149);
    EXPECT_NEAR(a.f, 993.3333333, 1e-6);
    EXPECT_LT(a.p, 1e-10);
    std::string msg = "before\r\n";
    results::ShowANOVAFinal(*s, msg);
    EXPECT_EQ(msg, "before\r\nAt least one sensor is not randomly distibuted\r\n");
}

TEST(ShowANOVAFinal, RescalesAndRoundsTheDeflectionsButNotTheGrandMean) {
    auto s = handFixture();
    // Final / interim gain 1.001: 10 -> 10.01, 11 -> 11.011 -> 11.01, 12 -> 12.012 -> 12.01,
    // 14 -> 14.014 -> 14.01. The grand mean stays the mean of the trial means, 11.5.
    for (int sn = 0; sn < 2; ++sn) s->SensorData(sn).FinalGain = 2.002;
    const results::AnovaFinal a = results::ComputeAnovaFinal(*s);
    EXPECT_DOUBLE_EQ(a.grandMean, 11.5);
    EXPECT_DOUBLE_EQ(a.ssTrial, 40);
    auto sq = [](double y) { return (y - 11.5) * (y - 11.5); };
    EXPECT_NEAR(a.ssTotal, 40 * sq(10.01) + 40 * sq(11.01) + 40 * sq(12.01) + 20 * sq(12.01) + 20 * sq(14.01), 1e-9);
    // The sensor means are rescaled but not rounded: 10.5 * 1.001 and 12.5 * 1.001.
    EXPECT_NEAR(a.ssSensor, 80 * (sq(10.5 * 1.001) + sq(12.5 * 1.001)), 1e-9);
}

TEST(ShowANOVAFinal, SensorsWithEqualMeansAreRandom) {
    auto s = handFixture();
    // Both sensors read 11 in trial 1 and 12 in trial 2, with some scatter.
    for (int sn = 0; sn < 2; ++sn)
        for (int t = 0; t < 2; ++t) {
            calibdata::RelTrialRec& r = s->SensorData(sn).RelTrial(t);
            r.Average = 11 + t;
            for (int k = 0; k < 40; ++k) r.DropData(k) = 11 + t + (k % 2 ? 0.5 : -0.5);
        }
    std::string msg;
    results::ShowANOVAFinal(*s, msg);
    EXPECT_EQ(msg, "Sensors are randomly distributed\r\n");
}

TEST(ShowANOVAFinal, OmitsTheLineWhenItCannotBeComputed) {
    {  // fewer than two trials: msg unchanged
        auto s = handFixture();
        s->RelTrials = 1;
        std::string msg = "x";
        results::ShowANOVAFinal(*s, msg);
        EXPECT_EQ(msg, "x");
    }
    {  // one sensor: no sensor degrees of freedom
        auto s = handFixture();
        s->NumberOfDeflectionSensors = 1;
        std::string msg;
        results::ShowANOVAFinal(*s, msg);
        EXPECT_EQ(msg, "");
    }
    {  // identical readings: error mean square 0
        auto s = calibration(3, 2);
        std::string msg;
        results::ShowANOVAFinal(*s, msg);
        EXPECT_EQ(msg, "");
    }
    {  // terms larger than the total: negative error mean square
        auto s = handFixture();
        s->RelTrialStats(0).Avg = 0;
        s->RelTrialStats(1).Avg = 100;
        const results::AnovaFinal a = results::ComputeAnovaFinal(*s);
        EXPECT_LT(a.msError, 0);
        EXPECT_FALSE(a.line.has_value());
    }
    {  // a sensor without an interim gain
        auto s = handFixture();
        s->SensorData(1).InterimGain = 0;
        EXPECT_FALSE(results::ComputeAnovaFinal(*s).line.has_value());
    }
}

// The columns the page reaches by position are the ones the headings name: the third
// reference trial's (the first one seen with four trials) and the relative final gain's.
TEST(SensorView, TheColumnsThePageReachesAreTheHeadingsOnes) {
    const results::GridView ref = results::FormatRefCalGrid(4);
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(ref.at(0, results::RefTrialColumn(t)), "    Trial " + std::to_string(t) + "    ");
    for (int r : {1, 2, 3}) {
        SCOPED_TRACE(r);
        const results::GridView rel = results::FormatRelCalGrid(r, false);
        EXPECT_EQ(rel.at(0, results::RelFinalGainColumn(r)), " Calculated ");
        EXPECT_EQ(rel.at(1, results::RelFinalGainColumn(r)), " Final Gain ");
    }
    for (int trials : {2, 3, 4}) {
        SCOPED_TRACE(trials);
        auto s = calibration(7, 0);
        s->RefTrials = static_cast<std::int16_t>(trials);
        for (int i = 0; i < 7; ++i)
            for (int t = 2; t < trials; ++t) s->SensorData(i).RefTrial(t).Gain = 1.0;
        const results::SensorView v = results::RunSensorView(*s, calibdata::pages::ColourWindowBackground, false);
        EXPECT_EQ(v.refGridLeftColumn, trials == 4 ? results::RefTrialColumn(3) : 0);
        if (trials == 4) {
            EXPECT_EQ(v.refGrid.at(0, v.refGridLeftColumn), "    Trial 3    ");
        }
    }
}

}  // namespace
